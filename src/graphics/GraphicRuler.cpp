/*
 * Paints a scale of dots whose position follows the zoom and origin given to SetScale, plus a
 * translucent bar over the dot given to SetMark. The setters only store their values and request a
 * repaint; paintEvent works out the ticks, numbers and bar afresh from them.
 */
#include "graphics/GraphicRuler.h"

#include <QPainter>
#include <QPalette>

TGraphicRuler::TGraphicRuler(Qt::Orientation orientation, QWidget *parent)
    : QWidget(parent)
    , fOrientation(orientation)
{
    setObjectName(orientation == Qt::Horizontal ? "rulHorizontal" : "rulVertical");
    setAccessibleName(orientation == Qt::Horizontal ? QStringLiteral("Horizontal ruler")
                                                    : QStringLiteral("Vertical ruler"));
    setFocusPolicy(Qt::NoFocus);
    if (orientation == Qt::Horizontal) {
        setFixedHeight(Thickness);
    } else {
        setFixedWidth(Thickness);
    }
}

void TGraphicRuler::SetScale(int zoom, int origin)
{
    if (zoom == fZoom && origin == fOrigin) {
        return;
    }
    // paintEvent divides by the zoom, so it must not fall below 1.
    fZoom = std::max(zoom, 1);
    fOrigin = origin;
    update();
}

void TGraphicRuler::SetMark(int dot)
{
    if (dot != fMark) {
        fMark = dot;
        update();
    }
}

QSize TGraphicRuler::sizeHint() const
{
    return fOrientation == Qt::Horizontal ? QSize(100, Thickness) : QSize(Thickness, 100);
}

void TGraphicRuler::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Button));
    painter.setPen(palette().color(QPalette::ButtonText));
    const bool across = fOrientation == Qt::Horizontal;
    const int length = across ? width() : height();
    // Ticks closer than three screen pixels blur into a bar: then every fifth dot gets one,
    // and numbers go to every fiftieth when ten dots leave too little room for them.
    const int tickStep = fZoom >= 3 ? 1 : 5;
    // Numbers thin out at the same zoom as the ticks: at 3 ten dots take 30 pixels and get a
    // number, at 2 they take only 20.
    const int labelStep = fZoom * 10 >= 24 ? 10 : 50;
    // A scrolled view has a negative origin: at origin -83 and zoom 8 this gives dot 10, drawn at
    // -3.
    const int first = std::max(0, (-fOrigin) / fZoom);
    QFont small = font();
    small.setPixelSize(9);
    painter.setFont(small);
    // Starting on a multiple of tickStep keeps the ticks on round dots while scrolling: with a
    // step of 5 and first 43 the loop begins at 40.
    for (int dot = first - first % tickStep;; dot += tickStep) {
        const int at = fOrigin + dot * fZoom;
        if (at > length) {
            break;
        }
        const bool labelled = dot % labelStep == 0;
        const int tick = labelled ? Thickness - 2 : (dot % 5 == 0 ? Thickness / 2 : Thickness / 4);
        if (across) {
            painter.drawLine(at, Thickness - tick, at, Thickness - 1);
        } else {
            painter.drawLine(Thickness - tick, at, Thickness - 1, at);
        }
        if (labelled) {
            const QString number = QString::number(dot);
            if (across) {
                painter.drawText(at + 2, 10, number);
            } else {
                // The vertical ruler turns its numbers by 90 degrees, so that they run along the
                // ruler and fit its width.
                painter.save();
                painter.translate(10, at + 2);
                painter.rotate(90);
                painter.drawText(0, 0, number);
                painter.restore();
            }
        }
    }
    if (fMark >= 0) {
        const int at = fOrigin + fMark * fZoom;
        // At zoom 1 the bar is still two pixels wide, to stay visible.
        const QRect mark = across ? QRect(at, 0, std::max(fZoom, 2), Thickness)
                                  : QRect(0, at, Thickness, std::max(fZoom, 2));
        painter.fillRect(mark, QColor(0, 90, 200, 90));
    }
}
