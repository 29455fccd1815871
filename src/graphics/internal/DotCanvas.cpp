#include "graphics/internal/DotCanvas.h"

#include <QBrush>
#include <QPainter>
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace {

constexpr QRgb Black = 0xff000000;
constexpr QRgb White = 0xffffffff;
constexpr qint64 PositionLimit = qint64(1) << 61;

// Qt's hatch brushes repeat every 8 pixels from the picture's origin; one tile of each is
// painted once and read per pixel, which keeps fills of any shape aligned alike.
using THatchTile = std::array<std::array<bool, 8>, 8>;

const THatchTile &HatchTile(TChartFill fill)
{
    static const std::array<THatchTile, ChartFillCount> tiles = [] {
        std::array<THatchTile, ChartFillCount> result{};
        const Qt::BrushStyle styles[ChartFillCount]
            = {Qt::SolidPattern, Qt::NoBrush,      Qt::HorPattern,   Qt::VerPattern,
               Qt::FDiagPattern, Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
        for (int i = 0; i < ChartFillCount; ++i) {
            QImage tile(8, 8, QImage::Format_RGB32);
            tile.fill(White);
            {
                QPainter painter(&tile);
                painter.setRenderHint(QPainter::Antialiasing, false);
                painter.fillRect(tile.rect(), QBrush(Qt::black, styles[i]));
            }
            for (int y = 0; y < 8; ++y) {
                for (int x = 0; x < 8; ++x) {
                    result[i][y][x] = qGray(tile.pixel(x, y)) < 128;
                }
            }
        }
        return result;
    }();
    const int index = int(fill);
    return tiles[index >= 0 && index < ChartFillCount ? index : 0];
}

qint64 Abs(qint64 v)
{
    return v < 0 ? -v : v;
}

// The minor coordinate after `step` steps along the major axis of a line whose extents are
// `major` and `minor` (both >= 0, major > 0): step * minor / major rounded half up. The
// product can pass 64 bits when a position lies far outside the picture.
qint64 MinorOffset(qint64 step, qint64 major, qint64 minor)
{
    const __int128 numerator = __int128(2) * step * minor + major;
    return qint64(numerator / (__int128(2) * major));
}

} // namespace

qint64 NearestPixel(double v)
{
    if (!(v > -double(PositionLimit))) {
        return -PositionLimit;
    }
    if (v > double(PositionLimit)) {
        return PositionLimit;
    }
    return qint64(std::nearbyint(v));
}

TDotCanvas::TDotCanvas(int width, int height)
    : fImage(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32)
{
    fImage.fill(White);
}

void TDotCanvas::SetPixel(qint64 x, qint64 y)
{
    if (Inside(x, y)) {
        fImage.setPixel(int(x), int(y), Black);
    }
}

void TDotCanvas::MoveTo(qint64 x, qint64 y)
{
    fX = std::clamp(x, -PositionLimit, PositionLimit);
    fY = std::clamp(y, -PositionLimit, PositionLimit);
}

void TDotCanvas::LineTo(qint64 x, qint64 y)
{
    x = std::clamp(x, -PositionLimit, PositionLimit);
    y = std::clamp(y, -PositionLimit, PositionLimit);
    const qint64 x0 = fX;
    const qint64 y0 = fY;
    fX = x;
    fY = y;
    const qint64 adx = Abs(x - x0);
    const qint64 ady = Abs(y - y0);
    const int sx = x < x0 ? -1 : 1;
    const int sy = y < y0 ? -1 : 1;
    if (adx == 0 && ady == 0) {
        return;
    }
    // Only the steps whose major coordinate lies inside the picture are walked.
    const bool xMajor = adx >= ady;
    const qint64 major = xMajor ? adx : ady;
    const qint64 minor = xMajor ? ady : adx;
    const qint64 start = xMajor ? x0 : y0;
    const int majorSign = xMajor ? sx : sy;
    const qint64 limit = xMajor ? fImage.width() : fImage.height();
    qint64 first = 0;
    qint64 last = major - 1;
    if (majorSign > 0) {
        first = std::max(first, -start);
        last = std::min(last, limit - 1 - start);
    } else {
        first = std::max(first, start - (limit - 1));
        last = std::min(last, start);
    }
    for (qint64 i = first; i <= last; ++i) {
        const qint64 along = start + majorSign * i;
        const qint64 across = MinorOffset(i, major, minor);
        if (xMajor) {
            SetPixel(along, y0 + sy * across);
        } else {
            SetPixel(x0 + sx * across, along);
        }
    }
}

bool TDotCanvas::FillPixel(TChartFill fill, int x, int y)
{
    return HatchTile(fill)[y & 7][x & 7];
}

void TDotCanvas::Rectangle(qint64 x1, qint64 y1, qint64 x2, qint64 y2, TChartFill fill)
{
    if (x2 <= x1 || y2 <= y1) {
        return;
    }
    const qint64 left = std::max<qint64>(x1, 0);
    const qint64 right = std::min<qint64>(x2 - 1, fImage.width() - 1);
    const qint64 top = std::max<qint64>(y1, 0);
    const qint64 bottom = std::min<qint64>(y2 - 1, fImage.height() - 1);
    for (qint64 y = top; y <= bottom; ++y) {
        for (qint64 x = left; x <= right; ++x) {
            const bool edge = x == x1 || x == x2 - 1 || y == y1 || y == y2 - 1;
            if (edge || FillPixel(fill, int(x), int(y))) {
                fImage.setPixel(int(x), int(y), Black);
            }
        }
    }
}

void TDotCanvas::Pie(int d, QPoint start, QPoint end, bool fullWhenClosed, TChartFill fill)
{
    if (d < 1) {
        return;
    }
    // Continuous coordinates: pixel (i, j) covers [i, i + 1) x [j, j + 1), so the circle in
    // the box (0, 0) to (d, d) has its centre at d / 2 and pixel centres lie at i + 0.5.
    const double c = d / 2.0;
    const double radius2 = c * c;
    auto angleOf = [c](double x, double y) { return std::atan2(c - y, x - c); };
    constexpr double twoPi = 2 * std::numbers::pi;
    const double from = angleOf(start.x(), start.y());
    double sweep = std::fmod(angleOf(end.x(), end.y()) - from + 2 * twoPi, twoPi);
    if (sweep < 1e-9) {
        sweep = fullWhenClosed ? twoPi : 0;
    }
    auto insideCircle = [&](int i, int j) {
        const double px = i + 0.5 - c;
        const double py = j + 0.5 - c;
        return px * px + py * py <= radius2;
    };
    auto insideSector = [&](int i, int j) {
        const double a = std::fmod(angleOf(i + 0.5, j + 0.5) - from + 2 * twoPi, twoPi);
        return a <= sweep + 1e-9;
    };
    const int size = std::min({d, fImage.width(), fImage.height()});
    for (int j = 0; j < size; ++j) {
        for (int i = 0; i < size; ++i) {
            if (!insideCircle(i, j) || !insideSector(i, j)) {
                continue;
            }
            const bool arc = !insideCircle(i - 1, j) || !insideCircle(i + 1, j)
                             || !insideCircle(i, j - 1) || !insideCircle(i, j + 1);
            if (arc || FillPixel(fill, i, j)) {
                fImage.setPixel(i, j, Black);
            }
        }
    }
    const int r = d / 2;
    MoveTo(r, r);
    LineTo(start.x(), start.y());
    MoveTo(r, r);
    LineTo(end.x(), end.y());
}
