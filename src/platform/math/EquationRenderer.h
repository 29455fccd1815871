#pragma once

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QHash>
#include <QRectF>
#include <QString>
#include <memory>

class QPainter;
class QSvgRenderer;
class TMathService;

// Draws equations from the SVG the math service makes of their LaTeX (QSvgRenderer), and
// measures them at a font. SVGs are cached by LaTeX, renderers by LaTeX and colour; an
// equation the service cannot draw is remembered as such and not asked for again. Colours
// the equation sets itself (mathcolor) are kept; the rest takes the given colour.
class TEquationRenderer
{
public:
    struct TMetrics
    {
        qreal Width = 0;
        qreal Height = 0; // above the baseline
        qreal Depth = 0;  // below the baseline
    };

    // `service` must outlive the renderer; null uses TMathService::Shared().
    explicit TEquationRenderer(TMathService *service = nullptr);
    ~TEquationRenderer();

    // The size in pixels at `font`, in display style or the smaller inline style; false when
    // the equation cannot be drawn.
    bool Measure(const QString &latex, const QFont &font, TMetrics &metrics, bool display = false);
    // Draws into `rect` (the equation is scaled to it); false when it cannot be drawn.
    bool Draw(QPainter *painter, const QRectF &rect, const QString &latex, const QColor &color,
              bool display = false);

    // The same for an equation given as MathML (its mathcolor attributes drawn as given).
    bool MeasureMathML(const QString &mathml, const QFont &font, TMetrics &metrics,
                       bool display = true);
    bool DrawMathML(QPainter *painter, const QRectF &rect, const QString &mathml,
                    const QColor &color, bool display = true);

    // The SVG of an equation; empty when it cannot be drawn.
    QByteArray SvgOf(const QString &latex, bool display = false);

    // The shared renderer the document drawing uses.
    static TEquationRenderer &Shared();
    static void ReleaseShared();

private:
    struct TSvg
    {
        QByteArray Svg; // empty: it cannot be drawn
        qreal WidthEx = 0;
        qreal HeightEx = 0;
        qreal DepthEx = 0;
    };
    const TSvg &Svg(const QString &source, bool display, bool mathml);
    bool MeasureSvg(const TSvg &svg, const QFont &font, TMetrics &metrics) const;
    bool DrawSvg(QPainter *painter, const QRectF &rect, const QString &key, const TSvg &svg,
                 const QColor &color);

    TMathService *fService;
    QHash<QString, TSvg> fSvgs;
    QHash<QString, std::shared_ptr<QSvgRenderer>> fRenderers;
};

// Installs the equation drawing of documents (the hook of platform/richview).
void RegisterEquationDrawing();
