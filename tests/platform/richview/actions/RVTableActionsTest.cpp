/*
 * Checks the actions that insert and delete table rows and columns, delete the whole table, and
 * set cell alignment, rotation and borders. SelectCells or CaretIn places the caret, UpdateActions
 * lets the actions see it, and Execute runs the command. Results are read by two routes: Grid
 * walks the table in the editor's text document for its shape and text, while the TRVTable handle
 * reports cell properties. Undo is then used to show that one command is one step.
 */
#include "platform/richview/actions/RVTableActions.h"

#include "ActionTestSupport.h"
#include "common/QtPrinters.h"

#include <QTextTable>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// An editor over a body holding "before", a 3 x 3 table whose cells read "rc" (row, column)
// and "after", with an empty undo history.
struct TableFixture : ActionFixture
{
    // Handle to the table as the document model sees it, used for merging and for reading cell
    // properties. Table() gives Qt's view of the same table.
    TRVTable table;

    TableFixture()
    {
        TRVData body = document.Body();
        body.Clear();
        body.AddText(QStringLiteral("before"), 0, 0);
        table = body.AddTable(3, 3);
        body.AddText(QStringLiteral("after"), 0, 0);
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 3; ++c) {
                table.TextTable()->cellAt(r, c).firstCursorPosition().insertText(
                    QStringLiteral("%1%2").arg(r).arg(c));
            }
        }
        // The steps that built the content are dropped, so an undo in a test can only take back
        // the commands of that test.
        editor->document()->clearUndoRedoStacks();
    }

    // Looks the table up afresh at every call, since a command may remove it; the result is null
    // then. Only tables directly under the root frame are found, not nested ones. SelectCells uses
    // the result unchecked, so it needs a table to be present.
    QTextTable *Table() const
    {
        for (QTextFrame *frame : editor->document()->rootFrame()->childFrames()) {
            if (auto *t = qobject_cast<QTextTable *>(frame)) {
                return t;
            }
        }
        return nullptr;
    }
    // The rows of the table as "00|01|02", empty cells empty; none without a table.
    QStringList Grid() const
    {
        QStringList rows;
        QTextTable *t = Table();
        // The null test sits in the loop condition, so a deleted table gives an empty list. That
        // is what an empty expected grid in the cases below stands for.
        for (int r = 0; t && r < t->rows(); ++r) {
            QStringList cells;
            for (int c = 0; c < t->columns(); ++c) {
                // Selects from the first to the last position inside the cell, which leaves out
                // the cell boundary. An empty cell gives an empty string, so a new row of three
                // cells reads "||".
                QTextCursor text = t->cellAt(r, c).firstCursorPosition();
                text.setPosition(t->cellAt(r, c).lastCursorPosition().position(),
                                 QTextCursor::KeepAnchor);
                cells.append(text.selectedText());
            }
            rows.append(cells.join(QLatin1Char('|')));
        }
        return rows;
    }
    // Selects the cells from (row1, col1) to (row2, col2); the caret in the second.
    void SelectCells(int row1, int col1, int row2, int col2)
    {
        // The anchor goes to the first cell and the caret to the second, so the order of the
        // arguments decides which cell is the caret's. With the same cell twice both ends meet and
        // nothing is selected, which is all CaretIn needs.
        QTextCursor cursor = Table()->cellAt(row1, col1).firstCursorPosition();
        cursor.setPosition(Table()->cellAt(row2, col2).firstCursorPosition().position(),
                           QTextCursor::KeepAnchor);
        editor->setTextCursor(cursor);
    }
    void CaretIn(int row, int col) { SelectCells(row, col, row, col); }
};

// The grid as the fixture fills it, and so what an undo has to bring back.
const QStringList kOriginal = {"00|01|02", "10|11|12", "20|21|22"};

struct LinesCase
{
    const char *name;
    // A factory rather than a ready action, because the owner exists only once the test is
    // running.
    std::function<TrvAction *(QObject *)> make;
    int row1, col1, row2, col2; // the selection; the caret alone when both ends are equal
    QStringList expected;       // empty: the table is gone
};

TrvAction *Insert(QObject *owner, TrvActionTableInsertLines::TPlace place)
{
    // The owner deletes the action. In the test it is declared after the fixture, so the actions
    // are gone before the panel and the editor are.
    return new TrvActionTableInsertLines(owner, nullptr, place);
}
TrvAction *Delete(QObject *owner, TrvActionTableDeleteLines::TPart part)
{
    return new TrvActionTableDeleteLines(owner, nullptr, part);
}

} // namespace

class TableLineActions : public testing::TestWithParam<LinesCase>
{
};

TEST_P(TableLineActions, ChangeTheSelectedLinesInOneUndoStep)
{
    const LinesCase &c = GetParam();
    TableFixture f;
    QObject owner;
    TrvAction *action = c.make(&owner);
    if (c.row1 == c.row2 && c.col1 == c.col2) {
        f.CaretIn(c.row1, c.col1);
    } else {
        f.SelectCells(c.row1, c.col1, c.row2, c.col2);
    }
    f.panel.UpdateActions();
    ASSERT_TRUE(action->Execute());
    EXPECT_EQ(f.Grid(), c.expected);
    EXPECT_TRUE(f.editor->toPlainText().startsWith(QStringLiteral("before")));
    EXPECT_TRUE(f.editor->toPlainText().endsWith(QStringLiteral("after")));
    // When the table is meant to be gone, the caret has no table to stay in, so the check is
    // skipped.
    if (!c.expected.isEmpty()) {
        EXPECT_NE(f.editor->textCursor().currentTable(), nullptr) << "the caret left the table";
    }
    f.editor->undo();
    EXPECT_EQ(f.Grid(), kOriginal);
    // Undo leaves the caret at the table, not at the top of the document.
    const int caret = f.editor->textCursor().position();
    // One position of slack on either side accepts a caret just before or just after the table.
    // The top of the document still fails, as the six characters of "before" lie between it and
    // the table.
    EXPECT_GE(caret, f.Table()->firstPosition() - 1);
    EXPECT_LE(caret, f.Table()->lastPosition() + 1);
}

using P = TrvActionTableInsertLines;
using D = TrvActionTableDeleteLines;

// The number of lines inserted follows the selection: rows 0 and 1 are selected in the second
// case, so two empty rows appear below row 1. Columns show up as extra separators: "00||01|02" has
// an empty cell before "01", and "00|01|02|" has one at the end. Selecting a single column across
// rows 0 to 2 and deleting rows leaves no row, so the table itself goes. The names become part of
// the test names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Lines, TableLineActions,
    testing::Values(
        LinesCase{"rowAboveTheCaret",
                  [](QObject *o) { return Insert(o, P::rvtlRowsAbove); },
                  1,
                  1,
                  1,
                  1,
                  {"00|01|02", "||", "10|11|12", "20|21|22"}},
        LinesCase{"twoRowsBelowTwoSelected",
                  [](QObject *o) { return Insert(o, P::rvtlRowsBelow); },
                  0,
                  0,
                  1,
                  0,
                  {"00|01|02", "10|11|12", "||", "||", "20|21|22"}},
        LinesCase{"columnLeftOfTheCaret",
                  [](QObject *o) { return Insert(o, P::rvtlColsLeft); },
                  1,
                  1,
                  1,
                  1,
                  {"00||01|02", "10||11|12", "20||21|22"}},
        LinesCase{"columnRightOfTheLastColumn",
                  [](QObject *o) { return Insert(o, P::rvtlColsRight); },
                  0,
                  2,
                  0,
                  2,
                  {"00|01|02|", "10|11|12|", "20|21|22|"}},
        LinesCase{"theCaretsRow",
                  [](QObject *o) { return Delete(o, D::rvtdRows); },
                  1,
                  1,
                  1,
                  1,
                  {"00|01|02", "20|21|22"}},
        LinesCase{"twoSelectedColumns",
                  [](QObject *o) { return Delete(o, D::rvtdCols); },
                  0,
                  0,
                  2,
                  1,
                  {"02", "12", "22"}},
        LinesCase{"everyRowDeletesTheTable",
                  [](QObject *o) { return Delete(o, D::rvtdRows); },
                  0,
                  1,
                  2,
                  1,
                  {}},
        LinesCase{"theTable", [](QObject *o) { return Delete(o, D::rvtdTable); }, 2, 2, 2, 2, {}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(TableCellActions, ChangeEverySelectedCellInOneUndoStepAndShowTheCaretCell)
{
    TableFixture f;
    QObject owner;
    TrvActionTableCellVAlign middle(&owner, nullptr, TRVTable::rvcMiddle);
    TrvActionTableCellRotation turned(&owner, nullptr, 90);
    TrvActionTableCellBorders left(&owner, nullptr, TrvActionTableCellBorders::rvcbLeft);
    TrvActionTableCellBorders none(&owner, nullptr, TrvActionTableCellBorders::rvcbNone);
    f.SelectCells(0, 0, 1, 1);
    f.panel.UpdateActions();
    // The toggles show the state of the cell holding the caret, here (1, 1). It still has the
    // defaults: aligned to the top, with all its borders visible.
    EXPECT_FALSE(middle.isChecked());
    EXPECT_TRUE(left.isChecked());
    ASSERT_TRUE(middle.Execute());
    ASSERT_TRUE(turned.Execute());
    // The left border was on, so this turns it off in the four selected cells. Their mask goes
    // from 0xF to 0xE, the left border being the lowest bit.
    ASSERT_TRUE(left.Execute());
    f.panel.UpdateActions();
    EXPECT_TRUE(middle.isChecked());
    EXPECT_TRUE(turned.isChecked());
    EXPECT_FALSE(left.isChecked());
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            SCOPED_TRACE(QStringLiteral("cell %1, %2").arg(r).arg(c).toStdString());
            // The selection ran from (0, 0) to (1, 1), so rows and columns 0 and 1 are changed.
            // The other five cells must keep their defaults.
            const bool selected = r < 2 && c < 2;
            const TRVTable::CellProperties cell = f.table.GetCellProperties(r, c);
            EXPECT_EQ(cell.VAlign, selected ? TRVTable::rvcMiddle : TRVTable::rvcTop);
            EXPECT_EQ(cell.Rotation, selected ? 90 : 0);
            EXPECT_EQ(cell.VisibleBorders, selected ? 0xE : 0xF);
        }
    }
    // The toggle turns every cell the way the caret's cell goes, whatever each had.
    f.SelectCells(2, 0, 1, 0);
    f.panel.UpdateActions();
    // The caret is in (1, 0), whose left border was turned off above, while the anchor cell (2, 0)
    // still has its own. The caret's cell decides, so the command turns the border on in both.
    EXPECT_FALSE(left.isChecked());
    ASSERT_TRUE(left.Execute());
    EXPECT_EQ(f.table.GetCellProperties(1, 0).VisibleBorders, 0xF);
    EXPECT_EQ(f.table.GetCellProperties(2, 0).VisibleBorders, 0xF);
    f.editor->undo();
    // Undo gives each cell back its own mask, 0xE and 0xF, rather than one common value.
    EXPECT_EQ(f.table.GetCellProperties(1, 0).VisibleBorders, 0xE);
    EXPECT_EQ(f.table.GetCellProperties(2, 0).VisibleBorders, 0xF);

    f.CaretIn(2, 2);
    ASSERT_TRUE(none.Execute());
    EXPECT_EQ(f.table.GetCellProperties(2, 2).VisibleBorders, 0);
    f.editor->undo();
    EXPECT_EQ(f.table.GetCellProperties(2, 2).VisibleBorders, 0xF);
    // Each command was one step: three more undos bring back the first look.
    f.editor->undo();
    f.editor->undo();
    f.editor->undo();
    // Compares with default properties as a whole, so alignment, rotation and borders must all
    // have been taken back.
    EXPECT_EQ(f.table.GetCellProperties(0, 0), TRVTable::CellProperties());
    EXPECT_EQ(f.Grid(), kOriginal);
}

TEST(TableCellActions, CellsCoveredByAMergedCellAreLeftAlone)
{
    TableFixture f;
    ASSERT_TRUE(f.table.MergeCells(0, 0, 2, 2));
    QObject owner;
    TrvActionTableCellRotation turned(&owner, nullptr, 270);
    f.CaretIn(0, 0);
    f.panel.UpdateActions();
    ASSERT_TRUE(turned.Execute());
    // With only a caret in the merged cell, the command has that one cell to turn; the cells read
    // below must keep a rotation of 0.
    EXPECT_EQ(f.table.GetCellProperties(0, 0).Rotation, 270);
    EXPECT_EQ(f.table.GetCellProperties(0, 2).Rotation, 0);
    EXPECT_EQ(f.table.GetCellProperties(2, 0).Rotation, 0);
}

TEST(TableCellActions, AreOffOutsideATableAndInAReadOnlyEditor)
{
    TableFixture f;
    QObject owner;
    TrvActionTableInsertLines rows(&owner, nullptr, TrvActionTableInsertLines::rvtlRowsAbove);
    TrvActionTableCellVAlign bottom(&owner, nullptr, TRVTable::rvcBottom);
    // The start of the document lies in "before", outside the table.
    f.editor->moveCursor(QTextCursor::Start);
    f.panel.UpdateActions();
    EXPECT_FALSE(rows.isEnabled());
    EXPECT_FALSE(bottom.isEnabled());
    f.CaretIn(1, 1);
    f.panel.UpdateActions();
    EXPECT_TRUE(rows.isEnabled());
    // The caret stays in cell (1, 1), so being read-only is the only reason left for the actions
    // to go off.
    f.editor->setReadOnly(true);
    f.panel.UpdateActions();
    EXPECT_FALSE(rows.isEnabled());
    // Called directly, a disabled action must refuse by returning false and leave the document as
    // it was.
    EXPECT_FALSE(bottom.Execute());
    EXPECT_EQ(f.Grid(), kOriginal);
}

// Typing in the last cell leaves the caret on the table's last position, which Qt counts in
// no cell: the caret is still in that cell for the model and the commands.
TEST(TableCellActions, TheEndOfTheLastCellIsInTheTable)
{
    TableFixture f;
    QTextCursor typing = f.Table()->cellAt(2, 2).lastCursorPosition();
    f.editor->setTextCursor(typing);
    f.editor->insertPlainText(QStringLiteral("!"));
    // The rest of the test means something only if the caret really is at this boundary, so it
    // stops here otherwise.
    ASSERT_EQ(f.editor->textCursor().position(), f.Table()->lastPosition());
    const TRVLocation location = f.document.Locate(rvdpBody, f.editor->textCursor().position());
    // Row and column are compared as one pair. The extra parentheses are needed because the macro
    // would otherwise split its arguments at the commas inside the braces.
    EXPECT_EQ((QList<int>{location.Row, location.Col}), (QList<int>{2, 2}));
    EXPECT_TRUE(location.Data.IsCell());

    QObject owner;
    TrvActionTableCellVAlign bottom(&owner, nullptr, TRVTable::rvcBottom);
    TrvActionTableToText toText(&owner);
    f.panel.UpdateActions();
    EXPECT_TRUE(toText.isEnabled());
    ASSERT_TRUE(bottom.Execute());
    // The command must reach the cell just typed in and no further: its neighbour (2, 1) keeps the
    // top alignment.
    EXPECT_EQ(f.table.GetCellProperties(2, 2).VAlign, TRVTable::rvcBottom);
    EXPECT_EQ(f.table.GetCellProperties(2, 1).VAlign, TRVTable::rvcTop);
}
