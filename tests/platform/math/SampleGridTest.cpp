#include "platform/math/SampleGrid.h"

#include "common/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// The Greek letters: 30 small ones, then 24 capitals that start a row of their own.
const QList<TMathSampleRange> kGreek{{71, 100}, {101, 124}};

TEST(SampleGridLayout, EveryRangeStartsARow)
{
    TSampleGridLayout layout;
    layout.Layout(kGreek, 8);
    ASSERT_EQ(layout.Rows(), 7);
    EXPECT_EQ(layout.SampleAt(3, 5), 100);
    EXPECT_EQ(layout.SampleAt(3, 6), -1); // room left in the short row stays empty
    EXPECT_EQ(layout.CellOf(101), (TGridCell{4, 0}));
    EXPECT_EQ(layout.LastColumn(3), 5);
    EXPECT_EQ(layout.SampleAt(7, 0), -1);
    layout.Layout({}, 8);
    EXPECT_FALSE(layout.HasSamples());
    EXPECT_EQ(layout.SampleAt(0, 0), -1);
}

struct WalkCase
{
    const char *name;
    QList<TMathSampleRange> ranges;
    int columns;
    int key; // 0: a mouse click
    TGridCell hint;
    TGridCell landed; // where the grid's own move put the selection
    TGridCell expected;
};

class SampleGridWalkTest : public testing::TestWithParam<WalkCase>
{
};

TEST_P(SampleGridWalkTest, EndsOnASample)
{
    const WalkCase &c = GetParam();
    TSampleGridLayout layout;
    layout.Layout(c.ranges, c.columns);
    int hintRow = c.hint.Row;
    int hintCol = c.hint.Col;
    const TGridCell got = WalkSampleGrid(layout, c.key, c.landed, hintRow, hintCol);
    EXPECT_EQ(got, c.expected) << got.Row << "," << got.Col;
    if (layout.HasSamples() && layout.SampleAt(got) >= 0 && c.key != Qt::Key_Right) {
        EXPECT_EQ((TGridCell{hintRow, hintCol}), got);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Keys, SampleGridWalkTest,
    testing::Values(
        WalkCase{"moveWithinARow", kGreek, 8, Qt::Key_Right, {0, 2}, {0, 3}, {0, 3}},
        WalkCase{"rightAtRowEndWraps", kGreek, 8, Qt::Key_Right, {0, 7}, {0, 7}, {1, 0}},
        WalkCase{
            "rightIntoShortRowGapGoesToCapitals", kGreek, 8, Qt::Key_Right, {3, 5}, {3, 6}, {4, 0}},
        WalkCase{"leftOntoColumnZeroStays", kGreek, 8, Qt::Key_Left, {1, 1}, {1, 0}, {1, 0}},
        WalkCase{"leftAtRowStartGoesToRowAbove", kGreek, 8, Qt::Key_Left, {1, 0}, {1, 0}, {0, 7}},
        WalkCase{"leftFromCapitalsToShortRow", kGreek, 8, Qt::Key_Left, {4, 0}, {4, 0}, {3, 5}},
        WalkCase{"leftAtFirstCellStays", kGreek, 8, Qt::Key_Left, {0, 0}, {0, 0}, {0, 0}},
        WalkCase{"downOntoShortRowGoesToItsEnd", kGreek, 8, Qt::Key_Down, {2, 7}, {3, 7}, {3, 5}},
        WalkCase{"upOntoShortRowGoesToItsEnd", kGreek, 8, Qt::Key_Up, {4, 7}, {3, 7}, {3, 5}},
        WalkCase{"rightPastTheGridsLastSampleStepsBack",
                 kGreek,
                 7,
                 Qt::Key_Right,
                 {8, 2},
                 {8, 3},
                 {8, 2}},
        WalkCase{"clickOnAnEmptyCellGoesToTheFirst", kGreek, 8, 0, {1, 1}, {3, 7}, {0, 0}},
        WalkCase{"emptyGridKeepsTheCell", {}, 8, Qt::Key_Right, {0, 0}, {0, 1}, {0, 1}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(SampleGridWalk, RightOnTheGridsLastSampleSaysNothingNew)
{
    TSampleGridLayout layout;
    layout.Layout(kGreek, 8);
    int hintRow = 6;
    int hintCol = 7;
    EXPECT_EQ(WalkSampleGrid(layout, Qt::Key_Right, {6, 7}, hintRow, hintCol), (TGridCell{6, 7}));
    EXPECT_EQ(hintCol, -1); // the next Right speaks the cell again
}

TEST(SampleGridGeometry, ColumnsAndRowsFollowTheLargestSample)
{
    const QSize largest
        = MeasureSamples({"a", "bbb", "cc", "bad"}, [](const QString &s, QSize &size) {
              if (s == "bad") {
                  return false;
              }
              size = QSize(10 * int(s.size()), s == "cc" ? 20 : 8);
              return true;
          });
    EXPECT_EQ(largest, QSize(30, 20));
    // 400 / (30 + 2 * 5) = 10 columns; 3 + 3 rows fit in 200 / 30 = 6 visible rows.
    EXPECT_EQ(SampleGridGeometry(kGreek, QSize(400, 200), largest, 5, 20),
              (TSampleGridGeometry{10, 6, 6}));
    // Only 3 rows visible: the scroll bar takes 20 pixels, leaving 9 columns and 4 + 3 rows.
    EXPECT_EQ(SampleGridGeometry(kGreek, QSize(400, 100), largest, 5, 20),
              (TSampleGridGeometry{9, 7, 3}));
    // Too narrow for one sample still gives one column.
    EXPECT_EQ(SampleGridGeometry({{0, 1}}, QSize(10, 100), largest, 5, 20).Columns, 1);
}

} // namespace
