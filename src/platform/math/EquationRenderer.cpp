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

const TEquationRenderer::TSvg &TEquationRenderer::Svg(const QString &source, bool display,
                                                      bool mathml)
{
    const QString key = (mathml ? QStringLiteral("M") : QStringLiteral("T"))
                        + (display ? QStringLiteral("D|") : QStringLiteral("I|")) + source;
    const auto found = fSvgs.constFind(key);
    if (found != fSvgs.constEnd()) {
        return *found;
    }
    if (fSvgs.size() >= kMaxCached) {
        fSvgs.clear();
        fRenderers.clear();
    }
    TMathService &service = fService ? *fService : TMathService::Shared();
    const QJsonObject request
        = mathml ? QJsonObject{{QStringLiteral("cmd"), QStringLiteral("mml2svg")},
                               {QStringLiteral("mathml"), source},
                               {QStringLiteral("display"), display}}
                 : QJsonObject{{QStringLiteral("cmd"), QStringLiteral("tex2svg")},
                               {QStringLiteral("latex"), source},
                               {QStringLiteral("display"), display}};
    const QJsonObject result = service.Call(request).toObject();
    TSvg svg;
    if (!result.isEmpty()) {
        svg.Svg = result.value(QStringLiteral("svg")).toString().toUtf8();
        svg.WidthEx = result.value(QStringLiteral("width")).toDouble();
        svg.HeightEx = result.value(QStringLiteral("height")).toDouble();
        svg.DepthEx = result.value(QStringLiteral("depth")).toDouble();
    }
    return *fSvgs.insert(key, svg);
}

bool TEquationRenderer::MeasureSvg(const TSvg &svg, const QFont &font, TMetrics &metrics) const
{
    if (svg.Svg.isEmpty()) {
        return false;
    }
    const qreal ex = QFontMetricsF(font).xHeight();
    metrics.Width = svg.WidthEx * ex;
    metrics.Height = svg.HeightEx * ex;
    metrics.Depth = svg.DepthEx * ex;
    return true;
}

bool TEquationRenderer::DrawSvg(QPainter *painter, const QRectF &rect, const QString &key,
                                const TSvg &svg, const QColor &color)
{
    if (svg.Svg.isEmpty()) {
        return false;
    }
    const QString colorKey = color.name(QColor::HexArgb) + QLatin1Char('|') + key;
    std::shared_ptr<QSvgRenderer> renderer = fRenderers.value(colorKey);
    if (!renderer) {
        QByteArray coloured = svg.Svg;
        coloured.replace("currentColor", color.name().toLatin1());
        renderer = std::make_shared<QSvgRenderer>(coloured);
        if (!renderer->isValid()) {
            return false;
        }
        fRenderers.insert(colorKey, renderer);
    }
    renderer->render(painter, rect);
    return true;
}

bool TEquationRenderer::Measure(const QString &latex, const QFont &font, TMetrics &metrics,
                                bool display)
{
    return MeasureSvg(Svg(latex, display, false), font, metrics);
}

bool TEquationRenderer::Draw(QPainter *painter, const QRectF &rect, const QString &latex,
                             const QColor &color, bool display)
{
    return DrawSvg(painter, rect, (display ? QStringLiteral("TD|") : QStringLiteral("TI|")) + latex,
                   Svg(latex, display, false), color);
}

QByteArray TEquationRenderer::SvgOf(const QString &latex, bool display)
{
    return Svg(latex, display, false).Svg;
}

bool TEquationRenderer::MeasureMathML(const QString &mathml, const QFont &font, TMetrics &metrics,
                                      bool display)
{
    return MeasureSvg(Svg(mathml, display, true), font, metrics);
}

bool TEquationRenderer::DrawMathML(QPainter *painter, const QRectF &rect, const QString &mathml,
                                   const QColor &color, bool display)
{
    return DrawSvg(painter, rect,
                   (display ? QStringLiteral("MD|") : QStringLiteral("MI|")) + mathml,
                   Svg(mathml, display, true), color);
}

void RegisterEquationDrawing()
{
    SetEquationDrawing(
        [](const QString &latex, const QFont &font, bool display, TEquationBox &box) {
            TEquationRenderer::TMetrics metrics;
            if (!TEquationRenderer::Shared().Measure(latex, font, metrics, display)) {
                return false;
            }
            box = {metrics.Width, metrics.Height, metrics.Depth};
            return true;
        },
        [](QPainter *painter, const QRectF &rect, const QString &latex, const QFont &,
           const QColor &color, bool display) {
            return TEquationRenderer::Shared().Draw(painter, rect, latex, color, display);
        });
}
