/*
 * Draws function graphs and bar, line and pie charts as dot pictures. The drawing methods share
 * one pattern: clear fError, check the input, compute positions in 64-bit or floating-point
 * numbers, draw on a TDotCanvas no wider than the limit, and set bmp only on success. The charts
 * get their numbers from ReadValues, and the bar and line charts their rows from ComputeScale,
 * which runs a second time when values must be shrunk to fit the height.
 */
#include "graphics/Graphs.h"

#include "graphics/MathFunctions.h"
#include "graphics/internal/DotCanvas.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>

namespace {

constexpr double Int32Max = std::numeric_limits<qint32>::max();
// Charts are a page wide at most; larger limits are refused before a picture is made.
constexpr int MaxChartSide = 16384;

// The rows a bar or line chart needs and where its base line (the value 0) lies.
struct TChartScale
{
    float max = 0;
    float min = 0;
    qint64 span = 0;
};

// The maximum never falls below 0, so the base line is always part of the chart. Values 3 and -2
// give a span of 6 rows: three above the base line, the base line, and two below. For an empty
// list the minimum keeps its large start value and the span is 1.
TChartScale ComputeScale(const QList<float> &values)
{
    TChartScale scale;
    scale.max = 0;
    scale.min = 2147483648.0f;
    for (float v : values) {
        if (v > scale.max) {
            scale.max = v;
        }
        if (v < scale.min) {
            scale.min = v;
        }
    }
    scale.span = scale.min >= 0 ? NearestPixel(double(scale.max) + 1)
                                : NearestPixel(double(scale.max) - double(scale.min) + 1);
    return scale;
}

TChartFill FillOf(int index)
{
    // A fill number outside the known range is drawn solid.
    return index >= 0 && index < ChartFillCount ? TChartFill(index) : TChartFill::Solid;
}

} // namespace

bool TGraph::DrawGraph(int fromX, int toX, int fromY, int toY, int dx, int dy, const QString &expr,
                       QImage &bmp, QString &errorStr)
{
    fError.clear();
    TMathFunctions evaluator;
    evaluator.SetEquation(expr);
    bool valid = false;
    // A trial evaluation finds errors in the expression before anything is drawn.
    evaluator.Evaluate(valid);
    if (!valid) {
        errorStr = evaluator.LastError();
        fError = errorStr;
        return false;
    }
    errorStr.clear();
    dx = std::max(dx, 2);
    dy = std::max(dy, 2);
    // Computed in 64 bits, as the range times the scale can exceed an int. From -5 to 5 at 10
    // pixels a unit gives 101 columns, with x = 0 in column 50.
    const qint64 width = qint64(dx) * (qint64(toX) - fromX) + 1;
    const qint64 height = qint64(dy) * (qint64(toY) - fromY) + 1;
    if (width < 1 || height < 1) {
        errorStr = QStringLiteral("The upper end of a range lies below its lower end");
        fError = errorStr;
        return false;
    }
    // Only the top-left part survives the cut, so only that part is made and drawn.
    const int shownW = int(std::min<qint64>(width, fMaxW));
    const int shownH = int(std::min<qint64>(height, fMaxH));
    TDotCanvas canvas(shownW, shownH);
    // Column of x = 0 and row of y = 0; either lies outside the picture when its range does not
    // include 0.
    const qint64 x0 = -qint64(fromX) * dx;
    const qint64 y0 = qint64(toY) * dy;

    canvas.MoveTo(0, y0);
    canvas.LineTo(width - 1, y0);
    // Ticks stand one unit apart and stop at the last visible column, so a huge range does not
    // cost a huge loop.
    const qint64 lastTickX = std::min<qint64>(qint64(toX) - fromX, (shownW - 1) / dx);
    for (qint64 k = 0; k <= lastTickX; ++k) {
        canvas.MoveTo(k * dx, y0 - 1);
        canvas.LineTo(k * dx, y0 + 2);
    }
    canvas.MoveTo(x0, 0);
    canvas.LineTo(x0, height - 1);
    const qint64 lastTickY = std::min<qint64>(qint64(toY) - fromY, (shownH - 1) / dy);
    for (qint64 k = 0; k <= lastTickY; ++k) {
        canvas.MoveTo(x0 - 1, k * dy);
        canvas.LineTo(x0 + 2, k * dy);
    }

    // Rows grow downwards while y grows upwards: with y0 at 50 and 10 pixels a unit, y = 2 lies in
    // row 30.
    auto rowOf = [&](double y) { return NearestPixel(double(y0) - double(dy) * y); };
    evaluator.SetX(double(fromX));
    canvas.MoveTo(0, rowOf(evaluator.Evaluate(valid)));
    // x advances in single precision, as the points were always placed; the columns only
    // grow, so once a point lies right of the picture nothing later can show.
    float xs = float(fromX);
    const float step = float(1.0 / dx);
    while (double(toX) > double(xs)) {
        const float next = float(double(xs) + double(step));
        if (next == xs) {
            break; // x no longer moves at this magnitude: every later point is this one
        }
        xs = next;
        evaluator.SetX(double(xs));
        const qint64 column = NearestPixel(double(x0) + double(dx) * double(xs));
        canvas.LineTo(column, rowOf(evaluator.Evaluate(valid)));
        // Tested after drawing, so that the curve still runs out to the right edge.
        if (column >= shownW) {
            break;
        }
    }
    bmp = canvas.Image();
    return true;
}

bool TGraph::ReadValues(const TChartValues &values, QList<float> &numbers)
{
    numbers.clear();
    numbers.reserve(values.size());
    for (const TChartValue &value : values) {
        bool ok = false;
        const double number = value.Text.toDouble(&ok);
        // The text may also spell an infinity or a NaN, which parse without error. The range is
        // checked while the number is still a double, because converting one too large for a float
        // is undefined.
        if (!ok || !std::isfinite(number) || std::fabs(number) > double(FLT_MAX)) {
            fError = QStringLiteral("\"%1\" is not a number").arg(value.Text);
            return false;
        }
        numbers.append(float(number));
    }
    return true;
}

bool TGraph::BarChart(int w, int h, QImage &bmp, int barW, int dir, const TChartValues &values)
{
    fError.clear();
    if (w < 1 || h < 1 || w > MaxChartSide || h > MaxChartSide || barW < 1 || barW > MaxChartSide
        || dir != 0) {
        fError = QStringLiteral("The chart size is out of range");
        return false;
    }
    QList<float> numbers;
    if (!ReadValues(values, numbers)) {
        return false;
    }
    TChartScale scale = ComputeScale(numbers);
    if (scale.span > Int32Max) {
        fError = QStringLiteral("The values are too far apart for a chart");
        return false;
    }
    if (scale.span > h) {
        for (float &v : numbers) {
            // Shrinks the values in proportion: with h at 100, values 300 and -99 span 400 rows
            // and become 75 and -24.75. The scale is then computed again, as the bars are placed
            // by its maximum.
            v = float(double(v) * h / double(scale.span));
        }
        scale = ComputeScale(numbers);
    }
    const qint64 gap = barW / 2;
    const qint64 n = numbers.size();
    // A gap stands before, between and after the bars: three bars of 10 with gaps of 5 take 50
    // columns. A bar width of 1 gives no gap.
    const qint64 width = n * barW + (n + 1) * gap;
    TDotCanvas canvas(int(std::min<qint64>(width, w)), int(scale.span));
    const double max = scale.max;
    qint64 x = gap;
    for (int i = 0; i < n && x < w; ++i) {
        const double v = numbers[i];
        const TChartFill fill = FillOf(values[i].FillStyle);
        // Both kinds of bar include the base row. With a maximum of 3, the value 3 runs from 0 to
        // 4 and the value -2 from 3 to 6.
        if (v >= 0) {
            canvas.Rectangle(x, NearestPixel(max - v), x + barW, NearestPixel(max + 1), fill);
        } else {
            canvas.Rectangle(x, NearestPixel(max), x + barW, NearestPixel(max - v + 1), fill);
        }
        x += barW + gap;
    }
    // The axes are drawn last, over the bars: down the left edge to the base line, then along it.
    canvas.MoveTo(0, 0);
    canvas.LineTo(0, NearestPixel(max));
    canvas.LineTo(width - 1, NearestPixel(max));
    bmp = canvas.Image();
    return true;
}

bool TGraph::LineChart(int w, int h, QImage &bmp, const TChartValues &values)
{
    fError.clear();
    if (w < 1 || h < 1 || w > MaxChartSide || h > MaxChartSide) {
        fError = QStringLiteral("The chart size is out of range");
        return false;
    }
    // The first point is read without a loop, so an empty list has to be refused here.
    if (values.isEmpty()) {
        fError = QStringLiteral("A line chart needs at least one value");
        return false;
    }
    QList<float> numbers;
    if (!ReadValues(values, numbers)) {
        return false;
    }
    TChartScale scale = ComputeScale(numbers);
    if (scale.span > Int32Max) {
        fError = QStringLiteral("The values are too far apart for a chart");
        return false;
    }
    if (scale.span > h) {
        for (float &v : numbers) {
            v = float(double(v) * h / double(scale.span));
        }
        scale = ComputeScale(numbers);
    }
    constexpr qint64 slot = 8;
    constexpr qint64 gap = slot / 2;
    const qint64 n = numbers.size();
    // Points lie 12 columns apart from column 4 on: three values use columns 4, 16 and 28 of a
    // 40-column chart.
    const qint64 width = (slot + gap) * n + gap;
    TDotCanvas canvas(int(std::min<qint64>(width, w)), int(scale.span));
    const double max = scale.max;
    // The first point never takes the extra row that later negative values take.
    canvas.MoveTo(gap, NearestPixel(max - double(numbers[0])));
    for (qint64 i = 1; i < n; ++i) {
        const double b = numbers[i];
        const qint64 column = gap + (slot + gap) * i;
        canvas.LineTo(column, b >= 0 ? NearestPixel(max - b) : NearestPixel(max - b + 1));
        // The line to the first point beyond the limit is still drawn, so that it reaches the
        // picture's edge.
        if (column >= w) {
            break;
        }
    }
    canvas.MoveTo(0, 0);
    canvas.LineTo(0, NearestPixel(max));
    canvas.LineTo(width - 1, NearestPixel(max));
    bmp = canvas.Image();
    return true;
}

bool TGraph::PieChart(int d, QImage &bmp, TChartValues &values)
{
    fError.clear();
    d = std::min(d, fMaxW);
    if (d < 1) {
        fError = QStringLiteral("The chart size is out of range");
        return false;
    }
    // The list is rewritten only when the pie can be drawn.
    TChartValues entries = values;
    for (TChartValue &entry : entries) {
        // A leading minus is dropped, so "-30" counts as 30.
        if (entry.Text.startsWith(u'-')) {
            entry.Text.remove(0, 1);
        }
    }
    QList<float> numbers;
    if (!ReadValues(entries, numbers)) {
        return false;
    }
    float sum = 0;
    for (float v : numbers) {
        sum += v;
    }
    // A sum of floats can overflow to infinity even when each value is finite.
    if (!(sum > 0) || !std::isfinite(sum)) {
        fError = QStringLiteral("The values of a pie chart must add up to more than 0");
        return false;
    }
    for (qsizetype i = 0; i < entries.size(); ++i) {
        // The caller's texts become the angles in degrees: values 1, 1 and 2 turn into 90, 90 and
        // 180.
        numbers[i] = float(double(numbers[i]) * 360 / double(sum));
        entries[i].Text = QString::number(double(numbers[i]), 'g', 15);
    }

    const int r = d / 2;
    TDotCanvas canvas(d, d);
    // The first slice starts at the rightmost point, angle 0.
    QPoint start(2 * r, r);
    float running = 0;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        running += numbers[i];
        const float t = float(double(running) * double(0.017453292f));
        // Subtracting the sine makes the slices run anticlockwise: with a radius of 50, 90 degrees
        // ends at (50, 0), the top.
        const QPoint end(int(NearestPixel(r * std::cos(double(t)))) + r,
                         r - int(NearestPixel(r * std::sin(double(t)))));
        // Two points on the circle bound both a slice and the rest of the pie, so a slice of half
        // the circle or more is marked as such.
        canvas.Pie(d, start, end, numbers[i] >= 180, FillOf(entries[i].FillStyle));
        start = end;
    }
    values = entries;
    bmp = canvas.Image();
    return true;
}
