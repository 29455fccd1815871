#pragma once

#include "graphics/Graphs.h"

#include <QImage>
#include <QtGlobal>

// Pixel-exact drawing in black on a white QImage, for the renderer. Coordinates are 64-bit and
// may lie far outside the picture: only the pixels inside it are visited, so a line of 10^12
// pixels costs no more than the part of it that shows.
class TDotCanvas
{
public:
    // A white picture of width x height (both at least 1), QImage::Format_RGB32.
    TDotCanvas(int width, int height);

    const QImage &Image() const { return fImage; }

    void MoveTo(qint64 x, qint64 y);
    // A line from the current point that covers its start pixel but not (x, y), which becomes
    // the current point.
    void LineTo(qint64 x, qint64 y);
    // Columns x1 to x2 - 1 and rows y1 to y2 - 1: the outline in black, the inside with `fill`.
    void Rectangle(qint64 x1, qint64 y1, qint64 x2, qint64 y2, TChartFill fill);
    // The sector of the circle inscribed in (0, 0) to (d, d), counter-clockwise from the ray
    // towards `start` to the ray towards `end`, by pixel-centre inclusion, with its arc and both
    // radii in black. `fullWhenClosed` draws the whole circle when both rays coincide.
    void Pie(int d, QPoint start, QPoint end, bool fullWhenClosed, TChartFill fill);

    void SetPixel(qint64 x, qint64 y);

private:
    bool Inside(qint64 x, qint64 y) const
    {
        return x >= 0 && y >= 0 && x < fImage.width() && y < fImage.height();
    }
    // Whether the brush of `fill` paints pixel (x, y) black.
    static bool FillPixel(TChartFill fill, int x, int y);

    QImage fImage;
    qint64 fX = 0;
    qint64 fY = 0;
};

// The nearest integer to v, ties to the even one, held within +-2^61 so that differences of
// two positions still fit in 64 bits.
qint64 NearestPixel(double v);
