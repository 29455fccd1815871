#include "graphics/Graphs.h"

#include "common/QtPrinters.h"

#include <QImage>
#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

bool Black(const QImage &image, int x, int y)
{
    return image.pixel(x, y) == 0xff000000;
}

// The black pixels of one row or column, as "x0-x1" runs, for short readable failures.
std::string Runs(const QImage &image, bool row, int index)
{
    std::string text;
    const int length = row ? image.width() : image.height();
    for (int i = 0; i < length; ++i) {
        if (!Black(image, row ? i : index, row ? index : i)) {
            continue;
        }
        int j = i;
        while (j + 1 < length && Black(image, row ? j + 1 : index, row ? index : j + 1)) {
            ++j;
        }
        text += (text.empty() ? "" : ",") + std::to_string(i)
                + (j > i ? "-" + std::to_string(j) : "");
        i = j;
    }
    return text;
}

std::string RowRuns(const QImage &image, int y)
{
    return Runs(image, true, y);
}

std::string ColumnRuns(const QImage &image, int x)
{
    return Runs(image, false, x);
}

bool OnlyBlackAndWhite(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (p != 0xff000000 && p != 0xffffffff) {
                return false;
            }
        }
    }
    return true;
}

TChartValues Values(std::initializer_list<const char *> texts, int firstFill = 0)
{
    TChartValues values;
    int fill = firstFill;
    for (const char *text : texts) {
        values.append({QString::fromUtf8(text), fill++ % ChartFillCount});
    }
    return values;
}

struct GraphCase
{
    const char *name;
    int fromX, toX, fromY, toY, dx, dy;
    const char *expr;
    QSize size;
    // Expected black runs: {row?, index, runs}
    std::vector<std::tuple<bool, int, std::string>> runs;
};

class GraphTest : public testing::TestWithParam<GraphCase>
{
};

TEST_P(GraphTest, DrawsTheExpectedPixels)
{
    const GraphCase &c = GetParam();
    TGraph graph;
    QImage bmp;
    QString error = "stale";
    ASSERT_TRUE(graph.DrawGraph(c.fromX, c.toX, c.fromY, c.toY, c.dx, c.dy, c.expr, bmp, error))
        << error.toStdString();
    EXPECT_TRUE(error.isEmpty());
    EXPECT_EQ(bmp.size(), c.size);
    EXPECT_TRUE(OnlyBlackAndWhite(bmp));
    for (const auto &[row, index, runs] : c.runs) {
        EXPECT_EQ(row ? RowRuns(bmp, index) : ColumnRuns(bmp, index), runs)
            << (row ? "row " : "column ") << index;
    }
}

constexpr bool Row = true;
constexpr bool Column = false;

INSTANTIATE_TEST_SUITE_P(
    Graphs, GraphTest,
    testing::Values(
        // The defaults: 81 x 81 cut to 75 x 75, axes at 40, ticks every 4 pixels; y = 0 lies on
        // the x axis, so row 39 holds only the ticks of the x axis and the y axis.
        GraphCase{"DefaultRangeCutTo75",
                  -10,
                  10,
                  -10,
                  10,
                  4,
                  4,
                  "0",
                  {75, 75},
                  {{Row, 40, "0-74"},
                   {Row, 39, "0,4,8,12,16,20,24,28,32,36,40,44,48,52,56,60,64,68,72"},
                   {Column, 40, "0-74"},
                   {Column, 41, "0,4,8,12,16,20,24,28,32,36,40,44,48,52,56,60,64,68,72"}}},
        // y = x runs from the bottom left (cut off) to the top right through the origin.
        GraphCase{"DiagonalThroughTheOrigin",
                  -10,
                  10,
                  -10,
                  10,
                  4,
                  4,
                  "x",
                  {75, 75},
                  {{Column, 50, "30,40"}, {Column, 30, "40,50"}}},
        // Points with x <= 0 lie on the axis; the curve leaves it at x = 0 for x = 0.25 (row
        // 46), then climbs.
        GraphCase{"LnLeavesTheAxisAtZero",
                  -10,
                  10,
                  -10,
                  10,
                  4,
                  4,
                  "Ln(x)",
                  {75, 75},
                  {{Column, 30, "40"},
                   {Column, 41, "0,4,8,12,16,20,24,28,32,36,40,43-46,48,52,56,60,64,68,72"}}},
        GraphCase{"DxOneDrawsAsTwo", -10, 10, -10, 10, 1, 4, "0", {41, 75}, {{Row, 40, "0-40"}}},
        GraphCase{"DxZeroDrawsAsTwo", -10, 10, -10, 10, 0, 4, "0", {41, 75}, {}},
        // Column 0 shows x = 2; the y axis lies left of the picture.
        GraphCase{"YAxisOutsideTheRange",
                  2,
                  6,
                  -10,
                  10,
                  4,
                  4,
                  "0",
                  {17, 75},
                  {{Column, 0, "39-41"}, {Column, 1, "40"}}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(Graph, HugeRangesDrawOnlyWhatShows)
{
    TGraph graph;
    QImage bmp;
    QString error;
    // A billion units each way: x no longer advances in single precision at -10^9, and both
    // axes lie far outside the picture.
    ASSERT_TRUE(
        graph.DrawGraph(-1000000000, 1000000000, -1000000000, 1000000000, 4, 4, "x", bmp, error));
    EXPECT_EQ(bmp.size(), QSize(75, 75));
    EXPECT_EQ(RowRuns(bmp, 0), "");

    // From 0 to 10^9 the points leave the picture after 75 columns, and a curve of amplitude
    // 10^12 crosses it from far above to far below.
    ASSERT_TRUE(graph.DrawGraph(0, 1000000000, -1000000000, 10, 4, 4, "Sin(x)*1e12", bmp, error))
        << error.toStdString();
    EXPECT_EQ(bmp.size(), QSize(75, 75));
    EXPECT_EQ(RowRuns(bmp, 40), "0-74");
    EXPECT_EQ(ColumnRuns(bmp, 0), "0-74");
    int curvePixels = 0;
    for (int x = 1; x < 75; ++x) {
        const std::string runs = ColumnRuns(bmp, x);
        curvePixels += int(std::count(runs.begin(), runs.end(), '-'));
    }
    EXPECT_GT(curvePixels, 10) << "runs of the curve in the columns right of the y axis";
}

TEST(Graph, FailedCheckOrReversedRangeLeavesTheBitmap)
{
    TGraph graph;
    QImage bmp(5, 5, QImage::Format_RGB32);
    bmp.fill(Qt::red);
    const QImage before = bmp;
    QString error;
    EXPECT_FALSE(graph.DrawGraph(-10, 10, -10, 10, 4, 4, "Power(x)", bmp, error));
    EXPECT_EQ(error, "Expected 2 arguments, but received 1");
    EXPECT_FALSE(graph.DrawGraph(10, -10, -10, 10, 4, 4, "x", bmp, error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(bmp, before);
}

TEST(BarChart, PositiveAndNegativeBarsOnTheBaseLine)
{
    TGraph graph;
    QImage bmp;
    ASSERT_TRUE(graph.BarChart(70, 70, bmp, 10, 0, Values({"5", "-3"})));
    EXPECT_EQ(bmp.size(), QSize(35, 9));
    EXPECT_EQ(ColumnRuns(bmp, 0), "0-5");
    EXPECT_EQ(RowRuns(bmp, 5), "0-33");
    // Solid first bar: columns 5 to 14, rows 0 to 5.
    EXPECT_EQ(RowRuns(bmp, 2), "0,5-14");
    EXPECT_EQ(ColumnRuns(bmp, 9), "0-5");
    // The second bar is "Clear": only its outline, columns 20 to 29, rows 5 to 8.
    EXPECT_EQ(RowRuns(bmp, 8), "20-29");
    EXPECT_EQ(RowRuns(bmp, 7), "20,29");
    EXPECT_EQ(ColumnRuns(bmp, 20), "5-8");
}

TEST(BarChart, TallValuesAreScaledToTheHeight)
{
    TGraph graph;
    QImage bmp;
    ASSERT_TRUE(graph.BarChart(70, 70, bmp, 10, 0, Values({"10", "200"})));
    EXPECT_EQ(bmp.height(), 71);
    EXPECT_EQ(ColumnRuns(bmp, 5), "66-70");
    EXPECT_EQ(ColumnRuns(bmp, 20), "0-70");
}

TEST(BarChart, EmptyListHoldsOnlyTheBaseLine)
{
    TGraph graph;
    QImage bmp;
    ASSERT_TRUE(graph.BarChart(70, 70, bmp, 10, 0, {}));
    EXPECT_EQ(bmp.size(), QSize(5, 1));
    EXPECT_EQ(RowRuns(bmp, 0), "0-3");
}

TEST(BarChart, WidthIsCutToTheLimit)
{
    TGraph graph;
    QImage bmp;
    TChartValues many;
    for (int i = 0; i < 100000; ++i) {
        many.append({"1", 0});
    }
    ASSERT_TRUE(graph.BarChart(40, 70, bmp, 10, 0, many));
    EXPECT_EQ(bmp.size(), QSize(40, 2));
}

TEST(LineChart, LaterNegativePointsTakeAnExtraRow)
{
    TGraph graph;
    QImage bmp;
    ASSERT_TRUE(graph.LineChart(100, 70, bmp, Values({"3", "5", "-2"})));
    EXPECT_EQ(bmp.size(), QSize(40, 8));
    EXPECT_TRUE(Black(bmp, 4, 2));
    EXPECT_TRUE(Black(bmp, 16, 0));
    // The line towards (28, 8) reaches the last row; (28, 8) itself lies below the picture.
    EXPECT_EQ(ColumnRuns(bmp, 27), "5,7");
    EXPECT_EQ(RowRuns(bmp, 5), "0-38");
}

struct PieCase
{
    const char *name;
    int diameter;
    std::vector<const char *> values;
    QSize size;
    std::vector<const char *> angles;
};

class PieChartTest : public testing::TestWithParam<PieCase>
{
};

TEST_P(PieChartTest, RewritesTheValuesAsAngles)
{
    const PieCase &c = GetParam();
    TChartValues values;
    for (const char *v : c.values) {
        values.append({v, 0});
    }
    TGraph graph;
    QImage bmp;
    ASSERT_TRUE(graph.PieChart(c.diameter, bmp, values)) << graph.Error().toStdString();
    EXPECT_EQ(bmp.size(), c.size);
    QStringList angles;
    for (const TChartValue &v : values) {
        angles << v.Text;
    }
    QStringList expected;
    for (const char *a : c.angles) {
        expected << a;
    }
    EXPECT_EQ(angles, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Pies, PieChartTest,
    testing::Values(
        PieCase{"QuarterQuarterHalf", 70, {"1", "1", "2"}, {70, 70}, {"90", "90", "180"}},
        PieCase{"NegativeCountsByMagnitude", 70, {"-1", "1"}, {70, 70}, {"180", "180"}},
        PieCase{"DiameterAtMost75", 100, {"3"}, {75, 75}, {"360"}},
        PieCase{"Thirds", 40, {"1", "1", "1"}, {40, 40}, {"120", "120", "120"}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(PieChart, SectorsFollowCounterClockwiseWithTheirFills)
{
    TGraph graph;
    QImage bmp;
    TChartValues values = Values({"1", "1", "2"}); // Solid, Clear, Horizontal
    ASSERT_TRUE(graph.PieChart(70, bmp, values));
    // Upper right quarter solid, upper left only outlined, lower half hatched in rows.
    EXPECT_TRUE(Black(bmp, 50, 20));
    EXPECT_TRUE(Black(bmp, 40, 10));
    EXPECT_FALSE(Black(bmp, 20, 20));
    EXPECT_FALSE(Black(bmp, 30, 10));
    EXPECT_TRUE(Black(bmp, 35, 10)) << "the radius towards (35, 0)";
    EXPECT_TRUE(Black(bmp, 10, 35)) << "the radius towards (0, 35)";
    int hatchRows = 0;
    int emptyRows = 0;
    for (int y = 40; y < 60; ++y) {
        int black = 0;
        for (int x = 20; x <= 50; ++x) {
            black += Black(bmp, x, y) ? 1 : 0;
        }
        hatchRows += black == 31 ? 1 : 0;
        emptyRows += black == 0 ? 1 : 0;
    }
    EXPECT_GT(hatchRows, 0);
    EXPECT_GT(emptyRows, hatchRows);
    // The circle's left edge: pixel centres within the radius 35 of (35, 35).
    EXPECT_EQ(ColumnRuns(bmp, 0), "29-40");
}

// Cases with no picture to draw are refused with a message, never drawn or crashed on.
TEST(Charts, UndrawableValuesAreRefusedAndChangeNothing)
{
    TGraph graph;
    QImage bmp(3, 3, QImage::Format_RGB32);
    bmp.fill(Qt::red);
    const QImage before = bmp;
    EXPECT_FALSE(graph.LineChart(70, 70, bmp, {}));
    EXPECT_FALSE(graph.Error().isEmpty());
    EXPECT_FALSE(graph.BarChart(70, 70, bmp, 10, 0, Values({"1.2.3"})));
    EXPECT_FALSE(graph.BarChart(70, 70, bmp, 10, 0, Values({"."})));
    EXPECT_FALSE(graph.LineChart(70, 70, bmp, Values({"1e39"})));
    EXPECT_FALSE(graph.BarChart(70, 70, bmp, 10, 0, Values({"3e9", "-3e9"})));
    EXPECT_FALSE(graph.BarChart(0, 70, bmp, 10, 0, Values({"1"})));
    TChartValues zeros = Values({"0", "-0"});
    EXPECT_FALSE(graph.PieChart(70, bmp, zeros));
    EXPECT_EQ(zeros[1].Text, "-0") << "a refused pie leaves its list";
    EXPECT_EQ(bmp, before);
}

} // namespace
