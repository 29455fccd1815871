/*
 * Checks tables inside a document: inserting them into text, aligning their cells, and merging,
 * splitting, unmerging, deleting and sorting. Results are compared as lists of strings, either a
 * dump of all items with nested cells or a grid of the cell texts. The reshaping tests share a
 * fixture that builds a fresh 3 x 3 table with a merged corner for each test. Undo goes through
 * the body's QTextDocument, where a single step has to take back a whole operation.
 */
#include "platform/richview/model/RVTable.h"

#include "ItemDump.h"
#include "common/QtPrinters.h"
#include "platform/richview/model/RVDocument.h"

#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

// "Lead|tail" in one paragraph of the centred paragraph style 1.
struct ParagraphDoc
{
    TRVDocument doc;
    // The number of the centred style in doc. It is 1, as 0 is already taken, and shows as p1 in
    // the dumps.
    int centred;

    ParagraphDoc()
    {
        TParaInfo para;
        para.Alignment = rvaCenter;
        centred = doc.Style().FindOrAddParaStyle(para);
        // A new body already holds an item. Clearing it first makes the text item 0, which the
        // insert positions rely on.
        doc.Body().Clear();
        doc.Body().AddText(QStringLiteral("Leadtail"), 0, centred);
    }
};

// The rows of a table as "text text | text ..." with "^" for a covered position.
QStringList Grid(const TRVTable &table)
{
    QStringList rows;
    for (int r = 0; r < table.RowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < table.ColCount(); ++c) {
            // A position covered by a merged cell holds no cell of its own, so it gets the mark
            // without being asked for a text.
            cells.append(table.HasCell(r, c) ? table.CellText(r, c) : QStringLiteral("^"));
        }
        // An empty cell adds an empty string, which shows as a doubled, leading or trailing space:
        // "a  c" is a, an empty cell and c.
        rows.append(cells.join(QLatin1Char(' ')));
    }
    return rows;
}

} // namespace

struct InsertAtCase
{
    const char *name;
    int offset; // in "Leadtail", from 1
    QStringList items;
};

class RVTableInsertAt : public testing::TestWithParam<InsertAtCase>
{
};

TEST_P(RVTableInsertAt, SplitsTheParagraphAndUndoesInOneStep)
{
    const InsertAtCase &c = GetParam();
    ParagraphDoc d;
    TRVData body = d.doc.Body();
    const QStringList original = DumpItems(body);
    // The position is item 0 and a place before the character of that number: 5 lies between
    // "Lead" and "tail", and 9 lies behind the last of the eight characters.
    TRVTable table = body.InsertTable({0, c.offset}, 1, 2);
    ASSERT_TRUE(table.IsValid());
    EXPECT_EQ(DumpItems(body), c.items);
    // One undo has to remove the table and join the text again. A split left behind would show as
    // two text items.
    d.doc.TextDocument(rvdpBody)->undo();
    EXPECT_EQ(DumpItems(body), original);
}

// The table and both halves of the text keep the centred style p1, while the new cells start with
// an empty text in p0. At either end of the paragraph no empty text is left beside the table.
INSTANTIATE_TEST_SUITE_P(
    Places, RVTableInsertAt,
    testing::Values(InsertAtCase{"middle",
                                 5,
                                 {"P  s0 p1 'Lead'", "P  s-60 p1 ts0", "  [0,0] span 1x1",
                                  "    P  s0 p0 ''", "  [0,1] span 1x1", "    P  s0 p0 ''",
                                  "P  s0 p1 'tail'"}},
                    InsertAtCase{"paragraphStart",
                                 1,
                                 {"P  s-60 p1 ts0", "  [0,0] span 1x1", "    P  s0 p0 ''",
                                  "  [0,1] span 1x1", "    P  s0 p0 ''", "P  s0 p1 'Leadtail'"}},
                    InsertAtCase{"paragraphEnd",
                                 9,
                                 {"P  s0 p1 'Leadtail'", "P  s-60 p1 ts0", "  [0,0] span 1x1",
                                  "    P  s0 p0 ''", "  [0,1] span 1x1", "    P  s0 p0 ''"}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(RVTable, InsertsIntoAHeaderAndNestsInACell)
{
    TRVDocument doc;
    TRVData header = doc.Part(rvdpHeader);
    header.Clear();
    header.AddText(QStringLiteral("Head"), 0, 0);
    // Place 3 lies before the "a", so the text splits into "He" and "ad".
    ASSERT_TRUE(header.InsertTable({0, 3}, 1, 1).IsValid());
    EXPECT_EQ(DumpItems(header), (QStringList{"P  s0 p0 'He'", "P  s-60 p0 ts0", "  [0,0] span 1x1",
                                              "    P  s0 p0 ''", "P  s0 p0 'ad'"}));
    // The body still has just its initial item, so the insert went to the header alone.
    EXPECT_EQ(doc.Body().ItemCount(), 1);

    TRVData body = doc.Body();
    body.Clear();
    TRVTable outer = body.AddTable(1, 1);
    TRVData cell = outer.Cell(0, 0);
    cell.Clear();
    cell.AddText(QStringLiteral("ab"), 0, 0);
    // The cell's content takes a table just as the body does; here it goes between "a" and "b".
    TRVTable inner = cell.InsertTable({0, 2}, 2, 1);
    ASSERT_TRUE(inner.IsValid());
    EXPECT_EQ(DumpItems(cell),
              (QStringList{"P  s0 p0 'a'", "P  s-60 p0 ts0", "  [0,0] span 1x1", "    P  s0 p0 ''",
                           "  [1,0] span 1x1", "    P  s0 p0 ''", "P  s0 p0 'b'"}));
    // Takes back the inner table only. The outer table and the text typed into its cell have to
    // survive, so the cell is read through the outer table again.
    doc.TextDocument(rvdpBody)->undo();
    EXPECT_EQ(DumpItems(outer.Cell(0, 0)), QStringList{"P  s0 p0 'ab'"});
}

// A cell on Default takes its row's vertical alignment, also when the row's changes later;
// the row's change is one undo step with its cells.
TEST(RVTable, CellsOnDefaultFollowTheirRowsAlignment)
{
    TRVDocument doc;
    TRVData body = doc.Body();
    body.Clear();
    TRVTable table = body.AddTable(1, 2);
    for (int c = 0; c < 2; ++c) {
        // The properties are read, changed in one field and written back, so the others keep their
        // values.
        TRVTable::CellProperties cell = table.GetCellProperties(0, c);
        cell.VAlign = c == 0 ? TRVTable::rvcVDefault : TRVTable::rvcTop;
        ASSERT_TRUE(table.SetCellProperties(0, c, cell));
    }
    // Reads the alignment from the Qt cell format, which the layout works with. This shows whether
    // the row's value really reached the cell.
    auto aligned
        = [&](int col) { return table.TextTable()->cellAt(0, col).format().verticalAlignment(); };
    TRVTable::RowProperties row = table.GetRowProperties(0);
    row.VAlign = TRVTable::rvcBottom;
    ASSERT_TRUE(table.SetRowProperties(0, row));
    EXPECT_EQ(aligned(0), QTextCharFormat::AlignBottom);
    // The second cell has an alignment of its own, which wins over the row's.
    EXPECT_EQ(aligned(1), QTextCharFormat::AlignTop);

    doc.TextDocument(rvdpBody)->undo();
    // Top is what the row had before the change. The same undo has to reset the row's property and
    // the format of the cell that follows it.
    EXPECT_EQ(table.GetRowProperties(0).VAlign, TRVTable::rvcTop);
    EXPECT_EQ(aligned(0), QTextCharFormat::AlignTop);
}

// A 3 x 3 table "a".."i" whose top-left 2 x 2 cells are merged into one holding "a".
class RVTableOperations : public testing::Test
{
protected:
    void SetUp() override
    {
        fDoc.Body().Clear();
        fTable = fDoc.Body().AddTable(3, 3);
        const char *texts = "abcdefghi";
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 3; ++c) {
                TRVData cell = fTable.Cell(r, c);
                cell.Clear();
                // The letters run row by row: row 1, column 2 is index 1 * 3 + 2 = 5, which is
                // "f".
                cell.AddText(QString(QLatin1Char(texts[r * 3 + c])), 0, 0);
            }
        }
        // Merging joins the texts; the merged cell keeps only "a".
        for (const auto &[r, c] : {std::pair{0, 1}, std::pair{1, 0}, std::pair{1, 1}}) {
            fTable.Cell(r, c).Clear();
        }
        // The last two numbers are a size, two rows by two columns. In a TRVCellRect they are the
        // last row and the last column instead. A failure here keeps googletest from running the
        // test body.
        ASSERT_TRUE(fTable.MergeCells(0, 0, 2, 2));
        TRVData merged = fTable.Cell(0, 0);
        merged.Clear();
        merged.AddText(QStringLiteral("a"), 0, 0);
    }

    // Declared before the table handle and so destroyed after it.
    TRVDocument fDoc;
    TRVTable fTable;
};

TEST_F(RVTableOperations, StartsAsTheFixtureSays)
{
    // The merged cell sits at row 0, column 0 and covers three more positions, hence the three
    // marks.
    EXPECT_EQ(Grid(fTable), (QStringList{"a ^ c", "^ ^ f", "g h i"}));
}

TEST_F(RVTableOperations, SelectionBoundsCountTheEditedCellAndWidenOverMerges)
{
    QTextCursor caret(fDoc.TextDocument(rvdpBody));
    caret.setPosition(fTable.Cell(0, 0).ItemPosition(0, 1));
    // Without a selection the cell holding the caret counts, and as that is the merged one, the
    // bounds take in its rows 0 to 1 and columns 0 to 1.
    EXPECT_EQ(fTable.SelectionBounds(caret), (TRVCellRect{0, 0, 1, 1}));
    // From "f" to "h": the merged cell is reached by the rectangle, which grows over it.
    QTextCursor cells(fDoc.TextDocument(rvdpBody));
    cells.setPosition(fTable.Cell(1, 2).ItemPosition(0, 1));
    cells.setPosition(fTable.Cell(2, 1).ItemPosition(0, 1), QTextCursor::KeepAnchor);
    // "f" is at row 1, column 2 and "h" at row 2, column 1, so the plain rectangle is rows 1 to 2
    // and columns 1 to 2. It touches the merged cell at row 1, column 1 and grows to the whole
    // table.
    EXPECT_EQ(fTable.SelectionBounds(cells), (TRVCellRect{0, 0, 2, 2}));
    EXPECT_EQ(fTable.Normalized({1, 1, 2, 2}), (TRVCellRect{0, 0, 2, 2}));

    EXPECT_TRUE(fTable.SelectionHasRowSpan({0, 0, 1, 1}));
    EXPECT_TRUE(fTable.SelectionHasColSpan({0, 0, 1, 1}));
    EXPECT_FALSE(fTable.SelectionHasRowSpan({2, 0, 2, 2}));
    EXPECT_TRUE(fTable.CanMergeSelectedCells({2, 0, 2, 2}));
    EXPECT_FALSE(fTable.CanMergeSelectedCells({0, 0, 1, 1})); // already one cell
    EXPECT_FALSE(fTable.CanMergeSelectedCells({1, 1, 2, 2})); // crosses the merged cell
}

struct OperationCase
{
    const char *name;
    // Returns false when the table refuses, which ends the test before the grids are compared.
    std::function<bool(TRVTable &)> operation;
    QStringList grid;
};

// Uses WithParamInterface because TestWithParam brings its own testing::Test base, which the
// fixture already has.
class RVTableOperationCases : public RVTableOperations,
                              public testing::WithParamInterface<OperationCase>
{
};

// The split-cells dialog runs several operations as one step: they nest in an undo group.
TEST_P(RVTableOperationCases, ReshapesTheTableAndUndoesWithItsGroup)
{
    const OperationCase &c = GetParam();
    const QStringList before = Grid(fTable);
    {
        // The group ends with this block, before undo() is called. Everything inside, such as the
        // clearing, merging and deleting of the last cases, then goes back as one step.
        TRVUndoGroup group(fDoc);
        ASSERT_TRUE(c.operation(fTable));
    }
    EXPECT_EQ(Grid(fTable), c.grid);
    // The steps of SetUp lie below this one on the undo stack, so a single undo has to land
    // exactly on the fixture's table.
    fDoc.TextDocument(rvdpBody)->undo();
    EXPECT_EQ(Grid(fTable), before);
}

INSTANTIATE_TEST_SUITE_P(
    Operations, RVTableOperationCases,
    testing::Values(
        OperationCase{"splitOneCellIntoColumns",
                      [](TRVTable &t) {
                          // Cell "i" is cut in two and the table gains a column. "c" and "f" widen
                          // over it, and the new cell is empty, so the last row ends in a space.
                          return t.SplitSelectedCellsVertically({2, 2, 2, 2}, 2);
                      },
                      {"a ^ c ^", "^ ^ f ^", "g h i "}},
        OperationCase{"splitMergedCellIntoRows",
                      [](TRVTable &t) {
                          // Both rows of the merged cell are cut in two, which makes four. "a"
                          // keeps the upper two, an empty cell takes the lower two, and "c" and
                          // "f" now span two rows each.
                          return t.SplitSelectedCellsHorizontally({0, 0, 1, 1}, 2);
                      },
                      {"a ^ c", "^ ^ ^", " ^ f", "^ ^ ^", "g h i"}},
        OperationCase{"unmergeBoth",
                      [](TRVTable &t) {
                          // Naming the merged cell's own position is enough. "a" stays there and
                          // the other three positions get empty cells.
                          return t.UnmergeSelectedCells({0, 0, 0, 0}, true, true);
                      },
                      {"a  c", "  f", "g h i"}},
        OperationCase{"unmergeRowsOnly",
                      [](TRVTable &t) {
                          // The first flag splits by rows: each of the two rows keeps a cell that
                          // is two columns wide.
                          return t.UnmergeSelectedCells({0, 0, 0, 0}, true, false);
                      },
                      {"a ^ c", " ^ f", "g h i"}},
        OperationCase{"unmergeColumnsOnly",
                      [](TRVTable &t) {
                          // The second flag splits by columns: each of the two columns keeps a
                          // cell that is two rows high.
                          return t.UnmergeSelectedCells({0, 0, 0, 0}, false, true);
                      },
                      {"a  c", "^ ^ f", "g h i"}},
        OperationCase{"mergeLastRow",
                      [](TRVTable &t) {
                          // "g h i" is now the text of one cell, in which the three texts come
                          // together, and the marks stand for the two positions it covers.
                          return t.MergeSelectedCells({2, 0, 2, 2});
                      },
                      {"a ^ c", "^ ^ f", "g h i ^ ^"}},
        // After merging column 2 of the first two rows, row 1 holds no cell of its own.
        OperationCase{"deleteEmptyRow",
                      [](TRVTable &t) {
                          // Emptying "f" first leaves "c" as the only text of the merged cell.
                          // Once row 1 is deleted, "a" is one row high and still two columns wide.
                          t.Cell(1, 2).Clear();
                          return t.MergeSelectedCells({0, 2, 1, 2}) && t.DeleteEmptyRows();
                      },
                      {"a ^ c", "g h i"}},
        OperationCase{"deleteEmptyColumn",
                      [](TRVTable &t) {
                          // With "h" merged into "g", column 1 is covered all the way down, by "a"
                          // in the first two rows and by "g" in the last. Deleting it leaves "a"
                          // one column wide.
                          t.Cell(2, 1).Clear();
                          return t.MergeSelectedCells({2, 0, 2, 1}) && t.DeleteEmptyCols();
                      },
                      {"a c", "^ f", "g i"}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(RVTableOperations, SortRefusesRowsCrossedByAMergedCell)
{
    // The merged cell reaches from row 0 into row 1, so row 1 cannot move on its own. The refused
    // sort must also leave the grid as it was.
    EXPECT_FALSE(fTable.CanSortRows(1, 2));
    EXPECT_FALSE(fTable.SortRows(1, 2, {}));
    EXPECT_EQ(Grid(fTable), (QStringList{"a ^ c", "^ ^ f", "g h i"}));
}

struct SortCase
{
    const char *name;
    TRVTableSortOptions options;
    // Each entry is written as key/original row, taken from columns 0 and 1.
    QStringList column; // the sort column's texts, top to bottom, after sorting
};

class RVTableSort : public testing::TestWithParam<SortCase>
{
};

TEST_P(RVTableSort, OrdersTheRowsBelowTheHeading)
{
    const SortCase &c = GetParam();
    TRVDocument doc;
    doc.Body().Clear();
    // Column 0 keys, column 1 the row's original place, so stability shows.
    const QStringList keys{"Key", "b", "10", "B", "9", "a"};
    TRVTable table = doc.Body().AddTable(keys.size(), 2);
    for (int r = 0; r < keys.size(); ++r) {
        table.Cell(r, 0).Clear();
        table.Cell(r, 0).AddText(keys.at(r), 0, 0);
        table.Cell(r, 1).Clear();
        table.Cell(r, 1).AddText(QString::number(r), 0, 0);
    }
    // Sorting starts at row 1, so the heading in row 0 stays on top.
    ASSERT_TRUE(table.SortRows(1, keys.size() - 1, c.options));
    QStringList column;
    for (int r = 0; r < table.RowCount(); ++r) {
        column.append(table.CellText(r, 0) + QLatin1Char('/') + table.CellText(r, 1));
    }
    EXPECT_EQ(column, c.column);
}

// As text "10" comes before "9". "b/1" stays ahead of "B/3" in descending order too, so equal keys
// keep their order instead of being reversed. In number order the texts that are no numbers come
// first, in their original order 1, 3, 5, and then 9 and 10.
INSTANTIATE_TEST_SUITE_P(Orders, RVTableSort,
                         testing::Values(SortCase{"textIgnoringCaseIsStable",
                                                  {0, true, false, false},
                                                  {"Key/0", "10/2", "9/4", "a/5", "b/1", "B/3"}},
                                         SortCase{"textDescending",
                                                  {0, false, false, false},
                                                  {"Key/0", "b/1", "B/3", "a/5", "9/4", "10/2"}},
                                         SortCase{"numbersAscending",
                                                  {0, true, false, true},
                                                  {"Key/0", "b/1", "B/3", "a/5", "9/4", "10/2"}},
                                         SortCase{"bySecondColumnDescending",
                                                  {1, false, false, true},
                                                  {"Key/0", "a/5", "9/4", "B/3", "10/2", "b/1"}}),
                         [](const auto &info) { return std::string(info.param.name); });
