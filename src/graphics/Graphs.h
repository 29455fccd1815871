#pragma once

#include <QImage>
#include <QList>
#include <QString>

// Fill styles of chart bars and pie sectors, by the index the chart dialog stores.
enum class TChartFill {
    Solid = 0,
    Clear = 1, // no fill: only the outline
    Horizontal = 2,
    Vertical = 3,
    FDiagonal = 4,
    BDiagonal = 5,
    Cross = 6,
    DiagCross = 7,
};
inline constexpr int ChartFillCount = 8;

// One entry of a chart's value list: the number as the user typed it and its fill style index.
struct TChartValue
{
    QString Text;
    int FillStyle = 0;
};
using TChartValues = QList<TChartValue>;

// Draws function graphs and line, bar and pie charts in black on white, one pixel per tactile
// dot, with no antialiasing and no texts. Every call gives `bmp` a new size and contents
// (QImage::Format_RGB32, only pure black and white). Positions are computed in 64 bits and
// only what survives the size limits is drawn, so no range makes a large bitmap.
//
// Where no picture can be drawn (a reversed range, an empty line chart, a pie of zeros, a
// value that is no number, a span beyond 32 bits) a call returns false with Error() set and
// leaves `bmp` as it was.
class TGraph
{
public:
    TGraph() = default;

    // The graph of y = expr(x) from fromX to toX and fromY to toY, dx and dy pixels per unit
    // (at least 2), with both axes and a tick at each whole unit, cut to MaxH x MaxW.
    // `errorStr` receives the evaluator's message when the expression fails its check.
    bool DrawGraph(int fromX, int toX, int fromY, int toY, int dx, int dy, const QString &expr,
                   QImage &bmp, QString &errorStr);
    // Bars of barW pixels on a base line; `dir` 0 is the only orientation. At most w wide,
    // scaled to about h high.
    bool BarChart(int w, int h, QImage &bmp, int barW, int dir, const TChartValues &values);
    // Points 12 pixels apart joined by lines, at most w wide, scaled to about h high.
    bool LineChart(int w, int h, QImage &bmp, const TChartValues &values);
    // A pie of diameter d (at most MaxW), sectors counter-clockwise from three o'clock.
    // Rewrites each entry's text as its angle in degrees (a leading "-" is dropped first).
    bool PieChart(int d, QImage &bmp, TChartValues &values);

    int MaxH() const { return fMaxH; }
    int MaxW() const { return fMaxW; }

    const QString &Error() const { return fError; } // empty after a success

private:
    bool ReadValues(const TChartValues &values, QList<float> &numbers);

    int fMaxH = 75;
    int fMaxW = 75;
    QString fError;
};
