#include "editor/speech/TableNavigator.h"

#include "common/QtPrinters.h"
#include "common/RecordingSpeaker.h"
#include "editor/SpeechFixture.h"
#include "editor/speech/EditorReaders.h"

#include <QCoreApplication>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// "before", a table of 4 rows and 3 columns, "after". Cell (0,0) spans rows 1 and 2, and
// (1,2) is a block over rows 2 to 4 of the last column. Each cell holds "a" and its position.
struct TTableDoc : TSpeechDoc
{
    TRVTable table;

    TTableDoc(int rows = 4, int cols = 3, bool merged = true)
    {
        Para("before");
        table = Body().AddTable(rows, cols);
        if (merged) {
            table.MergeCells(0, 0, 2, 1);
            table.MergeCells(1, 2, 3, 1);
        }
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < cols; ++c) {
                if (table.HasCell(r, c)) {
                    TRVData cell = table.Cell(r, c);
                    cell.Clear();
                    cell.AddText(QStringLiteral("a%1%2").arg(r).arg(c), 0, 0);
                }
            }
        }
        Para("after");
        editor.show();
    }

    void Edit(int row, int col) { editor.EditCell(table, row, col); }
    QPair<int, int> Edited() const
    {
        int r = -1;
        int c = -1;
        editor.GetEditedCell(table, r, c);
        return {r, c};
    }
};

struct NavCase
{
    const char *name;
    int row;
    int col;
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    QString spoken;
    int toRow;
    int toCol;
};

class TableNavigatorTest : public testing::TestWithParam<NavCase>
{
};

TEST_P(TableNavigatorTest, MovesAfterTheKeyAndSpeaksTheCellOrTheEdge)
{
    const NavCase &c = GetParam();
    TTableDoc doc;
    doc.Edit(c.row, c.col);
    TScopedScreenReader speech;
    QTest::keyClick(&doc.editor, c.key, c.mods);
    EXPECT_EQ(speech.Spoken(), QStringList()) << "nothing before the event loop runs";
    QCoreApplication::processEvents();
    EXPECT_EQ(speech.Spoken(), QStringList{c.spoken});
    EXPECT_EQ(doc.Edited(), qMakePair(c.toRow, c.toCol));
}

constexpr Qt::KeyboardModifiers kAlt = Qt::AltModifier;

INSTANTIATE_TEST_SUITE_P(
    Moves, TableNavigatorTest,
    testing::Values(
        NavCase{"right", 0, 1, Qt::Key_Right, kAlt, "a02, column 3, ", 0, 2},
        NavCase{"rightAtTheRowEnd", 0, 2, Qt::Key_Right, kAlt, "end of row 1, ", 0, 2},
        NavCase{"leftAtTheRowStart", 2, 0, Qt::Key_Left, kAlt, "beginning of row 3, ", 2, 0},
        NavCase{"leftIntoARowSpanLandsOnItsMainCell", 1, 1, Qt::Key_Left, kAlt, "a00, column 1, ",
                0, 0},
        NavCase{"upAtTheTop", 0, 1, Qt::Key_Up, kAlt, "top of column 2, ", 0, 1},
        NavCase{"downSkipsTheRowsASpanCovers", 0, 0, Qt::Key_Down, kAlt, "a20, row 3, ", 2, 0},
        NavCase{"downAtTheBottomOfABlock", 1, 2, Qt::Key_Down, kAlt, "bottom of column 3, ", 1, 2},
        NavCase{"rightIntoAThreeRowBlock", 2, 1, Qt::Key_Right, kAlt, "a12, column 3, ", 1, 2},
        NavCase{"firstColumn", 3, 1, Qt::Key_Home, kAlt, "a30, column 1, ", 3, 0},
        NavCase{"lastColumnIntoTheBlock", 3, 0, Qt::Key_End, kAlt, "a12, column 3, ", 1, 2},
        NavCase{"firstRow", 2, 1, Qt::Key_PageUp, kAlt, "a01, row 1, ", 0, 1},
        NavCase{"lastRow", 0, 1, Qt::Key_PageDown, kAlt, "a31, row 4, ", 3, 1}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(TableNavigator, RowColumnAndTableReadEachMergedBlockOnce)
{
    TTableDoc doc;
    TTableNavigator &nav = doc.editor.TableNavigator();
    EXPECT_EQ(nav.GetRowText(doc.table), "") << "no cell in editing";
    doc.Edit(2, 1);
    EXPECT_EQ(nav.GetRowText(doc.table), "a20, row 3 column 1. a21, row 3 column 2. ");
    EXPECT_EQ(nav.GetColumnText(doc.table),
              "a01, row 1 column 2. a11, row 2 column 2. a21, row 3 column 2. "
              "a31, row 4 column 2. ");
    EXPECT_EQ(nav.GetCellText(doc.table), "a21, row 3 column 2");
    doc.Edit(1, 2);
    EXPECT_EQ(nav.GetRowText(doc.table), "a11, row 2 column 2. a12, row 2 column 3. ");
    EXPECT_EQ(nav.GetTableText(doc.table),
              "a00, row 1 column 1. a01, row 1 column 2. a02, row 1 column 3. "
              "a11, row 2 column 2. a12, row 2 column 3. "
              "a20, row 3 column 1. a21, row 3 column 2. "
              "a30, row 4 column 1. a31, row 4 column 2. ");
}

TEST(TableNavigator, SelectingCellsSpeaksTheChangeAndSelectionTextReadsOnlyTheCurrentCells)
{
    TTableDoc doc;
    const Qt::KeyboardModifiers shiftAlt = Qt::ShiftModifier | Qt::AltModifier;
    doc.Edit(2, 1);
    TScopedScreenReader speech;
    QTest::keyClick(&doc.editor, Qt::Key_PageDown, shiftAlt);
    EXPECT_EQ(speech.Spoken(),
              QStringList{"selected\r\na21 row 3 column 2\r\na31 row 4 column 2\r\n"});
    EXPECT_EQ(doc.editor.Readers().SelectionText(), "a21 row 3 column 2. a31 row 4 column 2. ");

    // An arrow ends the selection in the cell beside its moving end.
    QTest::keyClick(&doc.editor, Qt::Key_Left);
    EXPECT_EQ(doc.Edited(), qMakePair(3, 0));
    EXPECT_TRUE(doc.editor.TableNavigator().SelectedCellText().isEmpty());

    doc.Edit(0, 1);
    QTest::keyClick(&doc.editor, Qt::Key_End, shiftAlt);
    EXPECT_EQ(doc.editor.Readers().SelectionText(), "a01 row 1 column 2. a02 row 1 column 3. ");
}

TEST(TableNavigator, EnteringAndLeavingAreAnnouncedWithTheNextReading)
{
    TTableDoc doc;
    doc.Caret(0, 1);
    TScopedScreenReader speech;
    QTest::keyClick(&doc.editor, Qt::Key_Down);
    QTest::keyClick(&doc.editor, Qt::Key_Right, Qt::ShiftModifier | Qt::ControlModifier);
    doc.Edit(3, 1);
    QTest::keyClick(&doc.editor, Qt::Key_Down);
    QTest::keyClick(&doc.editor, Qt::Key_Up);
    const QStringList spoken = speech.Spoken();
    ASSERT_EQ(spoken.size(), 4) << spoken.join('|').toStdString();
    EXPECT_EQ(spoken.at(0), "page 1, table with 4 rows, 3 columns, row 1 column 1, a00");
    EXPECT_EQ(spoken.at(2), "out of table, after") << "the line, not the whole document";
}

TEST(TableNavigator, TabReadsTheCellThenTheRowWhenItChangedThenTheColumn)
{
    TTableDoc doc(2, 2, false);
    doc.Edit(0, 0);
    TScopedScreenReader speech;
    QTest::keyClick(&doc.editor, Qt::Key_Tab);
    QTest::keyClick(&doc.editor, Qt::Key_Tab);
    EXPECT_EQ(speech.Spoken(), (QStringList{"page 1, a01, column 2", "a10, row 2, column 1"}));
}

} // namespace
