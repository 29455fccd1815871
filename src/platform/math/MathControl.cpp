/*
 * Shows one equation by keeping its source and drawing it anew at each paint. The setters that
 * affect the picture store their value and ask for a repaint; paintEvent then measures the
 * equation with the shared renderer, shrinks it if needed, centres it and draws it. Since fDrawn
 * is set while painting, Drawn() tells of the last paint, not of a source set since.
 */
#include "platform/math/MathControl.h"

#include "platform/math/EquationRenderer.h"

#include <QPainter>
#include <algorithm>

TMathControl::TMathControl(QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
}

void TMathControl::ShowLatex(const QString &latex)
{
    fSource = latex;
    fMathML = false;
    update();
}

void TMathControl::ShowMathML(const QString &mathml)
{
    fSource = mathml;
    fMathML = true;
    update();
}

void TMathControl::SetCaption(const QString &caption)
{
    fCaption = caption;
    setAccessibleName(caption);
}

void TMathControl::SetZoom(qreal zoom)
{
    fZoom = std::clamp(zoom, MinZoom, MaxZoom);
    update();
}

void TMathControl::SetDisplay(bool display)
{
    fDisplay = display;
    update();
}

void TMathControl::SetTextColor(const QColor &color)
{
    fTextColor = color.isValid() ? color : QColor(Qt::black);
    update();
}

void TMathControl::SetPointSize(qreal points)
{
    fPointSize = points > 0 ? points : 14;
    update();
}

QSize TMathControl::sizeHint() const
{
    return QSize(320, 100);
}

void TMathControl::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    fDrawn = true;
    if (fSource.trimmed().isEmpty()) {
        return;
    }
    QFont font = this->font();
    font.setPointSizeF(fPointSize * fZoom);
    TEquationRenderer &renderer = TEquationRenderer::Shared();
    TEquationRenderer::TMetrics metrics;
    // A source that cannot be measured leaves the bare background, with fDrawn false.
    fDrawn = fMathML ? renderer.MeasureMathML(fSource, font, metrics, fDisplay)
                     : renderer.Measure(fSource, font, metrics, fDisplay);
    if (!fDrawn) {
        return;
    }
    // Too wide or too high for the view: shrink to fit, keeping the proportions.
    const qreal height = metrics.Height + metrics.Depth;
    // In a view of 320 by 100, an equation of 624 by 46 gets 312 / 624 = 0.5 from the width and 2
    // from the height, so it is drawn at 0.5. The limit of 1 prevents enlarging, and the lower
    // bound of 1 on the sizes prevents a division by zero.
    const qreal scale = std::min<qreal>({1.0, (width() - 8) / std::max<qreal>(1, metrics.Width),
                                         (this->height() - 8) / std::max<qreal>(1, height)});
    const QSizeF size(metrics.Width * scale, height * scale);
    const QRectF rect(QPointF((width() - size.width()) / 2, (this->height() - size.height()) / 2),
                      size);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    fDrawn = fMathML ? renderer.DrawMathML(&painter, rect, fSource, fTextColor, fDisplay)
                     : renderer.Draw(&painter, rect, fSource, fTextColor, fDisplay);
    if (hasFocus()) {
        // The half-pixel offsets centre the one-pixel pen on whole pixels and keep the right and
        // lower sides inside the widget.
        painter.setPen(QPen(palette().highlight().color(), 1, Qt::DotLine));
        painter.drawRect(QRectF(this->rect()).adjusted(0.5, 0.5, -1.5, -1.5));
    }
}
