#include "platform/math/EquationRenderer.h"

#include "platform/mathcat/MathService.h"
#include "platform/richview/model/EquationDrawing.h"

#include <QFontMetricsF>
#include <QJsonObject>
#include <QPainter>
#include <QSvgRenderer>

namespace {

// Caches grow with the distinct equations drawn; a document rarely holds this many.
constexpr int kMaxCached = 2000;

std::unique_ptr<TEquationRenderer> &SharedHolder()
{
    static std::unique_ptr<TEquationRenderer> holder;
    return holder;
}

} // namespace

TEquationRenderer::TEquationRenderer(TMathService *service)
    : fService(service)
{}

TEquationRenderer::~TEquationRenderer() = default;

TEquationRenderer &TEquationRenderer::Shared()
{
    std::unique_ptr<TEquationRenderer> &holder = SharedHolder();
    if (!holder) {
        holder = std::make_unique<TEquationRenderer>();
    }
    return *holder;
}

void TEquationRenderer::ReleaseShared()
{
    SharedHolder().reset();
}

const TEquationRenderer::TSvg &TEquationRenderer::Svg(const QString &latex)
{
    const auto found = fSvgs.constFind(latex);
    if (found != fSvgs.constEnd()) {
        return *found;
    }
    if (fSvgs.size() >= kMaxCached) {
        fSvgs.clear();
        fRenderers.clear();
    }
    TMathService &service = fService ? *fService : TMathService::Shared();
    const QJsonObject result = service
                                   .Call({{QStringLiteral("cmd"), QStringLiteral("tex2svg")},
                                          {QStringLiteral("latex"), latex}})
                                   .toObject();
    TSvg svg;
    if (!result.isEmpty()) {
        svg.Svg = result.value(QStringLiteral("svg")).toString().toUtf8();
        svg.WidthEx = result.value(QStringLiteral("width")).toDouble();
        svg.HeightEx = result.value(QStringLiteral("height")).toDouble();
        svg.DepthEx = result.value(QStringLiteral("depth")).toDouble();
    }
    return *fSvgs.insert(latex, svg);
}

bool TEquationRenderer::Measure(const QString &latex, const QFont &font, TMetrics &metrics)
{
    const TSvg &svg = Svg(latex);
    if (svg.Svg.isEmpty()) {
        return false;
    }
    const qreal ex = QFontMetricsF(font).xHeight();
    metrics.Width = svg.WidthEx * ex;
    metrics.Height = svg.HeightEx * ex;
    metrics.Depth = svg.DepthEx * ex;
    return true;
}

bool TEquationRenderer::Draw(QPainter *painter, const QRectF &rect, const QString &latex,
                             const QColor &color)
{
    const TSvg &svg = Svg(latex);
    if (svg.Svg.isEmpty()) {
        return false;
    }
    const QString key = color.name(QColor::HexArgb) + QLatin1Char('|') + latex;
    std::shared_ptr<QSvgRenderer> renderer = fRenderers.value(key);
    if (!renderer) {
        QByteArray coloured = svg.Svg;
        coloured.replace("currentColor", color.name().toLatin1());
        renderer = std::make_shared<QSvgRenderer>(coloured);
        if (!renderer->isValid()) {
            return false;
        }
        fRenderers.insert(key, renderer);
    }
    renderer->render(painter, rect);
    return true;
}

void RegisterEquationDrawing()
{
    SetEquationDrawing(
        [](const QString &latex, const QFont &font) {
            TEquationRenderer::TMetrics metrics;
            if (!TEquationRenderer::Shared().Measure(latex, font, metrics)) {
                return QSizeF();
            }
            return QSizeF(metrics.Width, metrics.Height + metrics.Depth);
        },
        [](QPainter *painter, const QRectF &rect, const QString &latex, const QFont &,
           const QColor &color) {
            return TEquationRenderer::Shared().Draw(painter, rect, latex, color);
        });
}
