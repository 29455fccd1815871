/*
 * Drives a rich text editor widget through key presses, caret calls and the clipboard, and checks
 * item numbers, offsets, reported events and drawn pixels. Most tests build their content in an
 * Editor's document, then call Show, which attaches the document and gives the edit focus; hooks
 * are set after that unless loading itself is under test. Offsets in text items count from 1, so
 * "Hello " runs from 1 to 7, while an object has 0 before it and 1 after. Each test owns its
 * documents, but the clipboard is shared by the whole application. The widgets need a running
 * QApplication.
 */
#include "platform/richview/view/SRichViewEdit.h"

#include "common/QtPrinters.h"
#include "platform/richview/formats/HtmlFormat.h"
#include "platform/richview/formats/RVNativeFile.h"
#include "platform/richview/model/RVDocument.h"
#include "platform/richview/model/TVBItemInfo.h"
#include "platform/richview/view/RVPageRenderer.h"

#include <QAbstractTextDocumentLayout>
#include <QAccessible>
#include <QAccessibleTextInterface>
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QPainter>
#include <QPdfWriter>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTextTable>
#include <gtest/gtest.h>

namespace {

// An editor over a document with a monospaced text style, shown offscreen.
struct Editor
{
    // Declared before the edit on purpose: members are destroyed in reverse order, so the view
    // goes first and never outlives the document it shows in these tests.
    TRVDocument doc;
    TSRichViewEdit edit;
    // Text style numbers within this document's own style table, filled in by the constructor;
    // they mean nothing in another Editor's document.
    int mono = 0;
    int bold = 0;

    Editor()
    {
        TFontInfo font;
        font.FontName = QStringLiteral("DejaVu Sans Mono");
        font.Size = 12;
        mono = doc.Style().FindOrAddTextStyle(font);
        // The same font record is used again with only the weight changed, so the two styles are
        // alike in everything else. Tests that tell runs apart by style count on the two numbers
        // being different.
        font.Bold = true;
        bold = doc.Style().FindOrAddTextStyle(font);
        TRVPageProperties &p = doc.PageProperties();
        // Sizes are in millimetres: 100 wide less two margins of 10 leaves the 80 mm line that the
        // wrapping test counts on, and the page drawing test converts 100 by 80 and the 10 mm top
        // margin to pixels. Changing a value here changes what those tests must expect.
        p.PageWidth = 100;
        p.PageHeight = 80;
        p.LeftMargin = p.RightMargin = p.TopMargin = p.BottomMargin = 10;
        p.HeaderY = p.FooterY = 4;
        // Starts from an empty body so that the first thing a test adds becomes item 0; the item
        // numbers written in the tests depend on it.
        doc.Body().Clear();
    }

    // Shows the document once its content is built.
    void Show()
    {
        // Building the content leaves undo steps and a modified mark behind. Both are dropped
        // before the view is attached, so a test that later counts undo steps or reads Modified
        // sees only what was done through the editor.
        doc.TextDocument(rvdpBody)->clearUndoRedoStacks();
        doc.SetModified(false);
        edit.resize(600, 400);
        edit.SetDocument(&doc);
        edit.show();
        edit.setFocus();
        // Handles the pending show, resize and paint events now, so that coordinates and grabbed
        // images are taken from a widget that has its real size.
        QApplication::processEvents();
    }

    // Returned by value, yet it acts as a handle on the document's body: text added through one
    // copy is seen through another, and a copy taken before typing reads the typed text
    // afterwards.
    TRVData Body() { return doc.Body(); }
};

} // namespace

struct CaretCase
{
    const char *name;
    int itemNo;
    int offset;
    // GoogleTest finds this by argument lookup and prints the case's name when a check fails;
    // without it the report would show the raw bytes of the struct.
    friend void PrintTo(const CaretCase &c, std::ostream *os) { *os << c.name; }
};

class CaretInItems : public testing::TestWithParam<CaretCase>
{
};

// Body: "Hello " (0), "bold" (1), a page number (2), "end" (3); then "next" (4).
TEST_P(CaretInItems, ReadsBackWhereItWasPut)
{
    Editor e;
    TRVData body = e.Body();
    // A paragraph number as the last argument starts a new paragraph, and leaving it out continues
    // the current one. So "bold", the page number and "end" all join "Hello ", and "next" stands
    // alone.
    body.AddText(QStringLiteral("Hello "), e.mono, 0);
    body.AddText(QStringLiteral("bold"), e.bold);
    TTVBPageNumberItemInfo page;
    page.TextStyleNo = e.mono;
    body.AddItem(page);
    body.AddText(QStringLiteral("end"), e.mono);
    body.AddText(QStringLiteral("next"), e.mono, 0);
    e.Show();

    const CaretCase &c = GetParam();
    TRVInnerEditor *editor = e.edit.RichViewEdit();
    // The caret goes in as an item and offset, and is read back in the same terms and as a plain
    // cursor position. For "insideSecondRun" the item is 1 and the offset 2: six characters of
    // "Hello " and one of "bold" lie before it, which makes position 7.
    ASSERT_TRUE(editor->SetCaret(c.itemNo, c.offset));
    EXPECT_EQ(editor->CurItemNo(), c.itemNo);
    EXPECT_EQ(editor->OffsetInCurItem(), c.offset);
    EXPECT_EQ(e.edit.textCursor().position(), body.ItemPosition(c.itemNo, c.offset));
}

// Each case uses the one spelling of its place that reads back unchanged. The end of "bold" is
// given as item 1, offset 5, and not as item 2, offset 0, because the caret reports the earlier
// item where two items meet.
INSTANTIATE_TEST_SUITE_P(
    Places, CaretInItems,
    testing::Values(CaretCase{"startOfText", 0, 1}, CaretCase{"insideText", 0, 3},
                    CaretCase{"insideSecondRun", 1, 2},
                    // the end of a run and the start of the next are one
                    // place: the earlier run's end wins
                    CaretCase{"endOfRunBeforeObject", 1, 5}, CaretCase{"afterObject", 2, 1},
                    CaretCase{"insideRunAfterObject", 3, 2}, CaretCase{"endOfParagraph", 3, 4},
                    CaretCase{"nextParagraph", 4, 1}),
    [](const auto &info) { return std::string(info.param.name); });

// Opening a cell of a nested table has to open an in-place editor for each level, from the outside
// in, and moving the caret out has to close them from the inside out. The chain is walked through
// ParentEditor and every level must report its own row, column and current item.
TEST(SRichViewEdit, CaretInNestedCellsAndItsInplaceEditors)
{
    Editor e;
    TRVData body = e.Body();
    body.AddText(QStringLiteral("before"), e.mono, 0);
    TRVTable outer = body.AddTable(2, 2);
    outer.Cell(0, 0).AddText(QStringLiteral("a"), e.mono);
    TRVData outerCell = outer.Cell(1, 1);
    // Clearing the cell first makes "x" its item 0 and the nested table its item 1. The cell above
    // is not cleared, so its text continues the paragraph the cell already has.
    outerCell.Clear();
    outerCell.AddText(QStringLiteral("x"), e.mono, 0);
    TRVTable inner = outerCell.AddTable(1, 2);
    inner.Cell(0, 1).Clear();
    inner.Cell(0, 1).AddText(QStringLiteral("deep"), e.mono, 0);
    body.AddText(QStringLiteral("after"), e.mono, 0);
    e.Show();

    QStringList events;
    e.edit.SetOnCreateInplaceEditor([&](TRVInnerEditor *ed) {
        events << QStringLiteral("create %1,%2").arg(ed->Row()).arg(ed->Col());
    });
    e.edit.SetOnDestroyInplaceEditor([&](TRVInnerEditor *ed) {
        events << QStringLiteral("destroy %1,%2").arg(ed->Row()).arg(ed->Col());
    });

    // One call has to open two editors: first that of the outer cell 1,1 which holds the nested
    // table, then that of the nested cell 0,1. The event list shows this order.
    ASSERT_TRUE(e.edit.EditCell(inner, 0, 1));
    EXPECT_EQ(events, (QStringList{"create 1,1", "create 0,1"}));
    TRVInnerEditor *top = e.edit.TopLevelEditor();
    ASSERT_TRUE(top->IsCell());
    EXPECT_EQ(top->Row(), 0);
    EXPECT_EQ(top->Col(), 1);
    // The top editor counts items inside its own cell, so the text is found through the editor's
    // own Data and not through the body.
    EXPECT_EQ(top->Data().GetItemText(top->CurItemNo()), QStringLiteral("deep"));
    EXPECT_EQ(top->OffsetInCurItem(), 1);
    TRVInnerEditor *middle = top->ParentEditor();
    ASSERT_NE(middle, nullptr);
    EXPECT_EQ(middle->Row(), 1);
    EXPECT_EQ(middle->Col(), 1);
    EXPECT_EQ(middle->Data().GetItemStyle(middle->CurItemNo()), rvsTable);
    EXPECT_EQ(middle->TableItemNo(), 1);
    EXPECT_EQ(e.edit.RichViewEdit()->CurItemNo(), 1); // the outer table item
    EXPECT_EQ(e.edit.RichViewEdit()->OffsetInCurItem(), 0);
    // Starts at -1, which no cell has, so the checks below can pass only if GetEditedCell really
    // wrote the values.
    int row = -1;
    int col = -1;
    EXPECT_TRUE(e.edit.GetEditedCell(inner, row, col));
    EXPECT_EQ(row, 0);
    EXPECT_EQ(col, 1);

    // The other way: a place given in the cell's items is where the caret goes.
    ASSERT_TRUE(top->SetCaret(0, 3));
    // Offset 3 is relative to the cell's item, while the cursor position counts through the whole
    // body document. ItemPosition does the conversion, so the two agree however deep the cell
    // lies.
    EXPECT_EQ(e.edit.textCursor().position(), inner.Cell(0, 1).ItemPosition(0, 3));
    EXPECT_EQ(e.edit.TopLevelEditor()->OffsetInCurItem(), 3);

    events.clear();
    // Item 0 of the root editor is "before", outside both tables, so this single move must close
    // both in-place editors.
    e.edit.RichViewEdit()->SetCaret(0, 2);
    EXPECT_EQ(events, (QStringList{"destroy 0,1", "destroy 1,1"}));
    EXPECT_FALSE(e.edit.RichViewEdit()->InplaceEditor());
    EXPECT_FALSE(e.edit.GetEditedCell(inner, row, col));
}

// Walks the caret with arrow keys through a table of one-letter cells, where two presses of Right
// cross a cell. Enter and exit belong to the table and are raised only when the caret crosses its
// border; create and destroy belong to the cell and also occur between two cells of one table.
TEST(SRichViewEdit, ArrowsIntoAndOutOfATableRaiseTheTableEvents)
{
    Editor e;
    TRVData body = e.Body();
    body.AddText(QStringLiteral("before"), e.mono, 0);
    TRVTable table = body.AddTable(2, 2);
    table.Cell(0, 0).AddText(QStringLiteral("a"), e.mono);
    table.Cell(0, 1).AddText(QStringLiteral("b"), e.mono);
    table.Cell(1, 0).AddText(QStringLiteral("c"), e.mono);
    table.Cell(1, 1).AddText(QStringLiteral("d"), e.mono);
    body.AddText(QStringLiteral("after"), e.mono, 0);
    e.Show();

    QStringList events;
    e.edit.SetOnCreateInplaceEditor([&](TRVInnerEditor *ed) {
        events << QStringLiteral("create %1,%2").arg(ed->Row()).arg(ed->Col());
    });
    e.edit.SetOnDestroyInplaceEditor([&](TRVInnerEditor *ed) {
        events << QStringLiteral("destroy %1,%2").arg(ed->Row()).arg(ed->Col());
    });
    // The direction is recorded as its number, and the expected strings are built from the same
    // enumerators, so the test doesn't depend on their actual values.
    e.edit.SetOnEnterTable([&](const TRVTable &t, TRVEnterDirection dir) {
        EXPECT_EQ(t, table);
        events << QStringLiteral("enter %1").arg(int(dir));
    });
    e.edit.SetOnExitTable([&](const TRVTable &t, TRVCellDirection dir) {
        EXPECT_EQ(t, table);
        events << QStringLiteral("exit %1").arg(int(dir));
    });

    e.edit.RichViewEdit()->SetCaret(0, 7); // the end of "before"
    events.clear();
    QTest::keyClick(&e.edit, Qt::Key_Right);
    // The in-place editor already exists when the enter event is raised, so a handler for it can
    // use the cell's editor.
    EXPECT_EQ(events, (QStringList{"create 0,0", QStringLiteral("enter %1").arg(rvedLeft)}));

    events.clear();
    QTest::keyClick(&e.edit, Qt::Key_Right); // after "a"
    QTest::keyClick(&e.edit, Qt::Key_Right); // into (0,1): a new in-place editor, same table
    EXPECT_EQ(events, (QStringList{"destroy 0,0", "create 0,1"}));

    events.clear();
    QTest::keyClick(&e.edit, Qt::Key_Down);
    QTest::keyClick(&e.edit, Qt::Key_Down); // out below the table, to the next paragraph
    // The first Down moves from row 0 to row 1 within the table and raises no exit. The second
    // leaves it: the cell's editor is destroyed first and the exit is reported after that.
    EXPECT_EQ(events, (QStringList{"destroy 0,1", "create 1,1", "destroy 1,1",
                                   QStringLiteral("exit %1").arg(rvcdDown)}));
    EXPECT_EQ(e.edit.RichViewEdit()->CurItemNo(), 2);
    EXPECT_EQ(e.edit.RichViewEdit()->OffsetInCurItem(), 1);

    events.clear();
    QTest::keyClick(&e.edit, Qt::Key_Up); // back into the last row
    // Only the number of events and the enter direction are pinned; the column that Up lands in is
    // left open.
    EXPECT_EQ(events.size(), 2);
    EXPECT_EQ(events.value(1), QStringLiteral("enter %1").arg(rvedBottom));

    events.clear();
    e.edit.EditCell(table, 0, 0);
    QTest::keyClick(&e.edit, Qt::Key_Left); // from the start of "a" out to "before"
    // EditCell itself raises events while it moves from the last row to cell 0,0, so only the last
    // two entries, those of the Left key, are compared.
    EXPECT_EQ(events.mid(events.size() - 2),
              (QStringList{"destroy 0,0", QStringLiteral("exit %1").arg(rvcdLeft)}));
}

TEST(SRichViewEdit, CellSelectionReportsEachCellOnceAndThenTheChange)
{
    Editor e;
    TRVData body = e.Body();
    body.AddText(QStringLiteral("before"), e.mono, 0);
    TRVTable table = body.AddTable(3, 3);
    body.AddText(QStringLiteral("after"), e.mono, 0);
    e.Show();

    QStringList events;
    e.edit.SetOnCellSelected([&](const TRVTable &, int r, int c, bool selected) {
        events << QStringLiteral("%1 %2,%3").arg(selected ? "on" : "off").arg(r).arg(c);
    });
    e.edit.SetOnSelectionChanged([&](const TRVTable &) { events << QStringLiteral("changed"); });

    // The last two numbers are distances from the starting cell and not sizes: row offset 0 and
    // column offset 1 from cell 1,1 select the cells 1,1 and 1,2.
    ASSERT_TRUE(e.edit.SelectCells(table, 1, 1, 0, 1));
    EXPECT_EQ(events, (QStringList{"on 1,1", "on 1,2", "changed"}));
    int row = 0;
    int col = 0;
    int rowOffs = 0;
    int colOffs = 0;
    ASSERT_TRUE(e.edit.GetCellSelection(table, row, col, rowOffs, colOffs));
    EXPECT_EQ(row, 1);
    EXPECT_EQ(col, 1);
    EXPECT_EQ(rowOffs, 0);
    EXPECT_EQ(colOffs, 1);
    EXPECT_TRUE(e.edit.IsCellSelected(table, 1, 2));
    EXPECT_FALSE(e.edit.TopLevelEditor()->IsCell()); // no cell is edited while cells are selected

    events.clear();
    ASSERT_TRUE(e.edit.SelectCells(table, 1, 1, -1, 1)); // grows upwards
    // The selection now covers rows 0 and 1 in columns 1 and 2, but the two cells of row 1 were
    // selected before and aren't reported again. A handler that toggles something per cell relies
    // on that.
    EXPECT_EQ(events, (QStringList{"on 0,1", "on 0,2", "changed"}));

    events.clear();
    // Placing the caret in the text drops the cell selection. All four cells are switched off, row
    // by row, before the one change event.
    e.edit.RichViewEdit()->SetCaret(0, 1);
    EXPECT_EQ(events, (QStringList{"off 0,1", "off 0,2", "off 1,1", "off 1,2", "changed"}));
}

TEST(SRichViewEdit, CaretLineAndColumnFollowTheLaidOutLines)
{
    Editor e;
    TRVData body = e.Body();
    // About 31 characters of 12 pt DejaVu Sans Mono fit the 80 mm text area.
    body.AddText(QStringLiteral("one"), e.mono, 0);
    // Eight groups of four letters and seven spaces make 39 characters. The first six groups with
    // their spaces take 30, and "gggg" would need 34, so the line breaks before it and the second
    // line starts at offset 31.
    body.AddText(QStringLiteral("aaaa bbbb cccc dddd eeee ffff gggg hhhh"), e.mono, 0);
    e.Show();

    TRVInnerEditor *editor = e.edit.RichViewEdit();
    editor->SetCaret(1, 33); // in "gggg" on the paragraph's second line
    int line = 0;
    int col = 0;
    e.edit.GetCaretLineCol(line, col);
    EXPECT_EQ(line, 3);
    EXPECT_EQ(col, 3);
    const QList<TRVDrawItem> drawn = e.edit.CaretLineDrawItems();
    ASSERT_EQ(drawn.size(), 1);
    EXPECT_EQ(drawn[0].Offset, 31);
    EXPECT_TRUE(drawn[0].FromNewLine);

    ASSERT_TRUE(e.edit.SetCurrentLineNo(3));
    EXPECT_EQ(editor->CurItemNo(), 1);
    EXPECT_EQ(editor->OffsetInCurItem(), 31);
    // The text has three lines, so asking for a fourth is refused by the return value.
    EXPECT_FALSE(e.edit.SetCurrentLineNo(4));

    TRVData data;
    TRVItemPos pos;
    const QRect first = e.edit.GetItemCoords(body, 0);
    ASSERT_TRUE(e.edit.ItemAtPoint(first.center(), data, pos));
    // The hit test must give back both the data that holds the item and the item's number, since a
    // number alone is not unique once cells have items of their own.
    EXPECT_EQ(data, body);
    EXPECT_EQ(pos.ItemNo, 0);
}

TEST(SRichViewEdit, PagesFollowPageBreaksAndTheCaret)
{
    Editor e;
    TRVData body = e.Body();
    body.AddText(QStringLiteral("first"), e.mono, 0);
    body.AddText(QStringLiteral("second"), e.mono, 0);
    body.AddText(QStringLiteral("third"), e.mono, 0);
    e.Show();
    int pageCountEvents = 0;
    int pageEvents = 0;
    e.edit.SetOnPageCountChanged([&] { ++pageCountEvents; });
    e.edit.SetOnCurrentPageChange([&] { ++pageEvents; });
    EXPECT_EQ(e.edit.PageCount(), 1);

    // Breaks before items 2 and 1 put each of the three paragraphs on a page of its own. The count
    // is read straight away, with no event processing in between.
    body.SetPageBreakBefore(2, true);
    body.SetPageBreakBefore(1, true);
    EXPECT_EQ(e.edit.PageCount(), 3);
    // Two breaks may be reported separately or together, so only the least number of events is
    // required.
    EXPECT_GE(pageCountEvents, 1);
    EXPECT_EQ(e.edit.GetPageNo(body, 2, 1), 3);

    // Pages count from 1, so page 2 starts with item 1, and going there moves the caret to it. The
    // page event is counted before the refused call for page 4.
    ASSERT_TRUE(e.edit.SetCurPage(2));
    EXPECT_EQ(e.edit.CurrentPage(), 2);
    EXPECT_EQ(e.edit.RichViewEdit()->CurItemNo(), 1);
    EXPECT_EQ(pageEvents, 1);
    EXPECT_FALSE(e.edit.SetCurPage(4));
    EXPECT_EQ(e.edit.LastPageNo(), 3);
}

// The modified state compares the current point in the undo history with the point marked as
// saved. Going away from that point in either direction counts as a change, and coming back to it
// clears the state.
TEST(SRichViewEdit, ModifiedFollowsTheSavePointNotTheUndoStack)
{
    Editor e;
    e.Body().AddText(QStringLiteral("text"), e.mono, 0);
    e.Show();
    int changes = 0;
    e.edit.SetOnChange([&] { ++changes; });
    EXPECT_FALSE(e.edit.Modified());

    e.edit.RichViewEdit()->GoBottom();
    QTest::keyClicks(&e.edit, QStringLiteral("ab"));
    EXPECT_TRUE(e.edit.Modified());
    EXPECT_GE(changes, 1);
    e.edit.SetModified(false); // saved
    QTest::keyClick(&e.edit, Qt::Key_Return);
    EXPECT_TRUE(e.edit.Modified());

    e.edit.undo();
    EXPECT_FALSE(e.edit.Modified()); // back at the save point, with undo steps left
    EXPECT_TRUE(e.edit.document()->isUndoAvailable());
    e.edit.redo();
    EXPECT_TRUE(e.edit.Modified());
    // The first undo takes back the Return and lands on the save point; the second takes back
    // typing done before it, so the text differs from what was saved although less has been done
    // to it.
    e.edit.undo();
    e.edit.undo();
    EXPECT_TRUE(e.edit.Modified()); // before the save point is a change too
}

TEST(SRichViewEdit, KeysCanBeTakenAndLeavingTheDocumentIsReported)
{
    Editor e;
    e.Body().AddText(QStringLiteral("text"), e.mono, 0);
    e.Show();
    QList<int> getOuts;
    QList<int> keysUp;
    e.edit.SetOnCaretGetOut([&](TRVGetOutDirection dir) { getOuts << dir; });
    // The key is passed by reference, and setting it to 0 takes it from the editor: the x never
    // reaches the text. Other keys pass through unchanged.
    e.edit.SetOnKeyDown([](int &key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_X) {
            key = 0;
        }
    });
    e.edit.SetOnKeyUp([&](int &key, Qt::KeyboardModifiers) { keysUp << key; });

    e.edit.RichViewEdit()->GoTop();
    // At the very start of the document neither Left nor Up has anywhere to go, and Right has none
    // at the end. Each such press is reported once with its direction, in the order pressed.
    QTest::keyClick(&e.edit, Qt::Key_Left);
    QTest::keyClick(&e.edit, Qt::Key_Up);
    QTest::keyClick(&e.edit, Qt::Key_X);
    EXPECT_EQ(e.Body().GetItemText(0), QStringLiteral("text"));
    e.edit.RichViewEdit()->GoBottom();
    QTest::keyClick(&e.edit, Qt::Key_Right);
    EXPECT_EQ(getOuts, (QList<int>{rvdLeft, rvdUp, rvdRight}));
    // Taking the key on the way down doesn't silence its release: the key-up hook still receives
    // it with its original value.
    EXPECT_TRUE(keysUp.contains(Qt::Key_X));
}

TEST(SRichViewEdit, HeaderEditingSwapsTheActiveEditorAndKeepsEachCaret)
{
    Editor e;
    e.Body().AddText(QStringLiteral("body text"), e.mono, 0);
    e.Show();
    int changes = 0;
    e.edit.SetOnChangeActiveEditor([&] { ++changes; });
    // A place in the middle of the body, neither its start nor its end, so that a caret reset
    // during the swap would show up at the end of the test.
    e.edit.RichViewEdit()->SetCaret(0, 5);

    e.edit.StartEditing(rvdpHeader);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(e.edit.ActivePart(), rvdpHeader);
    // The widget really shows another QTextDocument now, so anything that holds on to document()
    // has to read it again after a swap.
    EXPECT_EQ(e.edit.document(), e.doc.TextDocument(rvdpHeader));
    QTest::keyClicks(&e.edit, QStringLiteral("Title"));
    EXPECT_EQ(e.doc.Part(rvdpHeader).GetItemText(0), QStringLiteral("Title"));
    EXPECT_EQ(e.edit.ActiveEditor()->CurItemNo(), 0);
    EXPECT_EQ(e.edit.ActiveEditor()->OffsetInCurItem(), 6);

    e.edit.StartEditing(rvdpBody);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(e.edit.RichViewEdit()->OffsetInCurItem(), 5);
    EXPECT_EQ(e.Body().GetItemText(0), QStringLiteral("body text"));
    EXPECT_EQ(e.edit.PageCount(), 1); // pagination survives the swaps
    // The typing took place in the header and the body is active again, so the modified state has
    // to cover the parts of the document that aren't being edited.
    EXPECT_TRUE(e.edit.Modified());
}

TEST(SRichViewEdit, AddressesBecomeLinksAndLinksLeadToCheckpoints)
{
    Editor e;
    TRVData body = e.Body();
    body.AddText(QStringLiteral("intro"), e.mono, 0);
    body.SetItemCheckpoint(0, TRVCheckpointInfo{QStringLiteral("intro"), QString()});
    // An empty second paragraph for the typing below, so the checkpoint's paragraph stays as it
    // is.
    body.AddText(QString(), e.mono, 0);
    e.Show();

    e.edit.RichViewEdit()->GoBottom();
    QTest::keyClicks(&e.edit, QStringLiteral("see www.example.com"));
    // Called with the caret right behind the address, before the space is typed. It splits the run
    // so that "see " stays plain, and the text typed next must not carry on the link.
    ASSERT_TRUE(e.edit.DetectURL());
    QTest::keyClicks(&e.edit, QStringLiteral(" ok"));
    ASSERT_EQ(body.ItemCount(), 4);
    EXPECT_EQ(body.GetItemText(1), QStringLiteral("see "));
    EXPECT_EQ(body.GetItemText(2), QStringLiteral("www.example.com"));
    EXPECT_TRUE(e.edit.IsHyperlink(body, 2));
    // The address lacks a scheme, so one is added to the tag while the visible text stays as
    // typed.
    EXPECT_EQ(body.GetItemTag(2), QStringLiteral("http://www.example.com"));
    EXPECT_EQ(body.GetItemText(3), QStringLiteral(" ok"));
    EXPECT_FALSE(e.edit.IsHyperlink(body, 3));
    EXPECT_FALSE(e.edit.DetectURL()); // "ok" is no address

    // A target starting with # is looked up among the checkpoint names, and the caret moves to the
    // item that has the name. An unknown name returns false.
    ASSERT_TRUE(e.edit.GoToLink(QStringLiteral("#intro")));
    EXPECT_EQ(e.edit.RichViewEdit()->CurItemNo(), 0);
    EXPECT_FALSE(e.edit.GoToLink(QStringLiteral("#nowhere")));
}

TEST(SRichViewEdit, InsertedItemsAreReportedOnLoadAndPaste)
{
    Editor e;
    TRVData body = e.Body();
    body.AddText(QStringLiteral("page "), e.mono, 0);
    TTVBPageNumberItemInfo page;
    page.TextStyleNo = e.mono;
    body.AddItem(page);
    QList<int> inserted;
    // Set before Show, unlike the other hooks, because attaching the document is what raises the
    // first reports.
    e.edit.SetOnItemAction([&](TRVItemAction action, const TRVData &data, int itemNo) {
        EXPECT_EQ(action, rviaInserting);
        inserted << data.GetItemStyle(itemNo);
    });
    e.Show();
    EXPECT_TRUE(inserted.contains(rvsPageNumber));

    inserted.clear();
    // "page " has five characters, so offset 6 is its end, and offset 1 of item 1 is behind the
    // page number; only the object lies between them.
    e.edit.RichViewEdit()->SetSelectionBounds(0, 6, 1, 1); // the page number alone
    e.edit.copy();
    e.edit.RichViewEdit()->GoTop();
    e.edit.paste();
    // On paste the list must match exactly: one report for the one item, and none for text that
    // was already there.
    EXPECT_EQ(inserted, QList<int>{rvsPageNumber});
    ASSERT_EQ(body.ItemCount(), 3);
    EXPECT_EQ(body.GetItemStyle(0), rvsPageNumber); // it kept what makes it a page number
}

TEST(SRichViewEdit, OffersQtsAccessibleTextWithTheDocumentsText)
{
    Editor e;
    e.Body().AddText(QStringLiteral("Readable text"), e.mono, 0);
    e.Show();
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(&e.edit);
    ASSERT_NE(iface, nullptr);
    QAccessibleTextInterface *text = iface->textInterface();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(0, text->characterCount()), QStringLiteral("Readable text"));
    e.edit.RichViewEdit()->SetCaret(0, 5);
    // Qt's accessible cursor counts from 0 and the editor's offset from 1, so offset 5 in the
    // first item is position 4.
    EXPECT_EQ(text->cursorPosition(), 4);
    EXPECT_NE(iface->editableTextInterface(), nullptr);
}

// Follows a document from disk to view to PDF: a source is saved and read back into a fresh
// document, its header is edited in the view, and the view's own layout is handed to the page
// renderer. The page break and the checkpoint on the second paragraph show that both survive the
// file.
TEST(SRichViewEdit, OpensANativeDocumentEditsItsHeaderAndPrintsPageTwo)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("demo.tvd"));
    {
        Editor source;
        TRVData body = source.Body();
        body.AddText(QStringLiteral("Chapter one"), source.mono, 0);
        body.AddText(QStringLiteral("Chapter two"), source.mono, 0);
        body.SetPageBreakBefore(1, true);
        body.SetItemCheckpoint(1, TRVCheckpointInfo{QStringLiteral("two"), QString()});
        TRVNativeFile native;
        ASSERT_TRUE(native.Save(file, source.doc)) << native.Error().toStdString();
    }

    TRVDocument doc;
    TRVNativeFile native;
    ASSERT_TRUE(native.Load(file, doc)) << native.Error().toStdString();
    TSRichViewEdit edit;
    edit.resize(600, 400);
    edit.SetDocument(&doc);
    edit.show();
    ASSERT_EQ(edit.PageCount(), 2);

    // The header gets a line with the page number, typed where a user types it.
    edit.StartEditing(rvdpHeader);
    QTest::keyClicks(&edit, QStringLiteral("Page "));
    TRVData header = doc.Part(rvdpHeader);
    // Added through the model while the header is the active part, so it goes behind the typed
    // text that the editor has just put into the same document.
    header.AddItem(TTVBPageNumberItemInfo());
    edit.StartEditing(rvdpBody);
    EXPECT_EQ(header.GetItemText(0), QStringLiteral("Page "));
    EXPECT_TRUE(edit.Modified());

    // Built on the layout owned by the edit, so the edit has to stay alive and keep its document
    // as long as the renderer is used.
    TRVPageRenderer renderer(*edit.Layout());
    QStringList checkpoints;
    renderer.SetOnCheckpointDrawn([&](const TRVData &, int, const TRVCheckpointInfo &cp,
                                      const QRectF &) { checkpoints << cp.Name; });
    const QString pdfFile = dir.filePath(QStringLiteral("page2.pdf"));
    {
        QPdfWriter pdf(pdfFile);
        ASSERT_TRUE(renderer.Print(pdf, 2, 2)) << renderer.Error().toStdString();
    }
    // Printing only page 2 reports only the checkpoint drawn there.
    EXPECT_EQ(checkpoints, QStringList{QStringLiteral("two")});
    QFile written(pdfFile);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.readAll().startsWith("%PDF"));

    // The header's page number follows the page: the header bands of pages 1 and 2 differ,
    // and each has ink.
    const double dpi = 96;
    auto headerBand = [&](int page) {
        // A page of 100 by 80 mm at 96 dpi becomes 378 by 302 pixels, and the 10 mm top band that
        // holds the header becomes 38 pixels high.
        QImage image(qRound(100 / 25.4 * dpi), qRound(80 / 25.4 * dpi), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        renderer.DrawPage(painter, page, dpi);
        painter.end();
        return image.copy(0, 0, image.width(), qRound(10 / 25.4 * dpi));
    };
    const QImage first = headerBand(1);
    const QImage second = headerBand(2);
    EXPECT_NE(first, second);
    int ink = 0;
    for (int y = 0; y < second.height(); ++y) {
        for (int x = 0; x < second.width(); ++x) {
            // Adds 1 for each dark pixel in page 2's band, so two bands that differ for some other
            // reason but carry no text would still fail.
            ink += qGray(second.pixel(x, y)) < 128;
        }
    }
    EXPECT_GT(ink, 20);
}

// The document is deleted while its footer is being edited. The edit has to let go of both
// document and layout and remain a working widget: typing then still has somewhere to go but marks
// nothing as modified.
TEST(SRichViewEdit, ADocumentMayGoBeforeItsEditor)
{
    auto doc = std::make_unique<TRVDocument>();
    doc->Body().AddText(QStringLiteral("gone soon"), 0, 0);
    TSRichViewEdit edit;
    edit.SetDocument(doc.get());
    edit.StartEditing(rvdpFooter);
    doc.reset();
    EXPECT_EQ(edit.Document(), nullptr);
    EXPECT_EQ(edit.Layout(), nullptr);
    QTest::keyClicks(&edit, QStringLiteral("still works"));
    EXPECT_FALSE(edit.Modified());
}

TEST(SRichViewEdit, InsertedItemsAreOneUndoStepAndTypingAfterThemIsPlainText)
{
    Editor e;
    TRVData body = e.Body();
    body.AddText(QStringLiteral("ab"), e.mono, 0);
    e.Show();
    // Offset 2 lies between "a" and "b", so the insertion has to split the run into "a", the field
    // and "b".
    e.edit.RichViewEdit()->SetCaret(0, 2);
    TTVBPageNumberItemInfo page;
    page.TextStyleNo = e.mono;
    page.Tag = QStringLiteral("field");
    ASSERT_TRUE(e.edit.InsertItem(page));
    QTest::keyClicks(&e.edit, QStringLiteral("x"));
    ASSERT_EQ(body.ItemCount(), 3);
    EXPECT_EQ(body.GetItemStyle(1), rvsPageNumber);
    // The typed x joins the "b" behind the field instead of forming an item of its own, and it
    // doesn't pick up the field's tag, which would otherwise spread to plain text.
    EXPECT_EQ(body.GetItemText(2), QStringLiteral("xb"));
    EXPECT_EQ(body.GetItemTag(2), QString());

    // The carriage return and line feed count as one paragraph break: "two" is the very next item
    // and starts a paragraph, with no empty one in between. The whole insertion is taken back by a
    // single undo.
    ASSERT_TRUE(e.edit.InsertText(QStringLiteral("one\r\ntwo"), e.bold));
    EXPECT_EQ(body.GetItemText(3), QStringLiteral("one"));
    EXPECT_EQ(body.GetItemStyle(3), e.bold);
    EXPECT_EQ(body.GetItemText(4), QStringLiteral("two"));
    EXPECT_TRUE(body.IsParaStart(4));
    e.edit.undo();
    EXPECT_EQ(body.GetItemText(2), QStringLiteral("xb"));
    e.edit.undo(); // the typed x
    e.edit.undo(); // the field
    // With the field gone the two halves have the same style again and read as one item.
    EXPECT_EQ(body.ItemCount(), 1);
    EXPECT_EQ(body.GetItemText(0), QStringLiteral("ab"));
}

// A symbol in a font of its own is kept from typing: the caret beside it types in the style
// of the paragraph's text before it, else after it.
TEST(SRichViewEdit, TypingBesideAKeptSymbolTakesTheStyleOfTheTextAround)
{
    Editor e;
    TFontInfo font = e.doc.Style().TextStyle(e.mono);
    font.FontName = QStringLiteral("DejaVu Sans");
    // This flag marks the style as one that typing shouldn't switch to; the font name also
    // differs, so the symbol remains a run of its own.
    font.Protection = rvprDoNotAutoSwitch;
    const int symbol = e.doc.Style().FindOrAddTextStyle(font);
    TRVData body = e.Body();
    body.AddText(QStringLiteral("ab"), e.mono, 0);
    body.AddText(QStringLiteral("\u263A"), symbol);
    body.AddText(QStringLiteral("cd"), e.bold);
    body.AddText(QStringLiteral("\u263A"), symbol, 0);
    body.AddText(QStringLiteral("ef"), e.bold);
    e.Show();
    // Reads the style number from the format the widget would use for the next typed character, so
    // the choice can be checked without changing the text.
    const auto typingStyle = [&e] { return e.doc.TextStyleOfFormat(e.edit.currentCharFormat()); };

    e.edit.RichViewEdit()->SetCaret(1, 1);
    EXPECT_EQ(typingStyle(), e.mono) << "after the symbol: the text before it";
    e.edit.RichViewEdit()->SetCaret(3, 0);
    EXPECT_EQ(typingStyle(), e.bold) << "a paragraph that starts with it: the text after it";
    e.edit.RichViewEdit()->SetCaret(0, 1);
    EXPECT_EQ(typingStyle(), e.mono) << "other text keeps its own style";
}

// A picture file from a file manager becomes a picture keeping the file's bytes; an address
// of a picture elsewhere goes in as its text, and nothing is fetched.
TEST(SRichViewEdit, PastedLocalPictureFilesBecomePicturesAndOtherAddressesText)
{
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("dot.png"));
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(png));
    QFile file(png);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The bytes are read back from disk to compare with what the pasted item keeps; an image
    // encoded afresh could look the same and still differ here.
    const QByteArray bytes = file.readAll();

    Editor e;
    TRVData body = e.Body();
    body.AddText(QStringLiteral("ab"), e.mono, 0);
    e.Show();
    e.edit.RichViewEdit()->SetCaret(0, 3); // after "ab"
    auto *local = new QMimeData;
    local->setUrls({QUrl::fromLocalFile(png)});
    // The clipboard takes ownership of the mime data, so it is created with new and not deleted
    // here.
    QGuiApplication::clipboard()->setMimeData(local);
    e.edit.paste();
    ASSERT_EQ(body.ItemCount(), 2);
    // Kept in a variable because the plain pointer below borrows from it and is valid only while
    // this holds the item.
    const auto item = body.GetItem(1);
    const auto *picture = dynamic_cast<const TRVGraphicItemInfo *>(item.get());
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->ImageBytes, bytes);
    EXPECT_EQ(picture->Image.size(), QSize(3, 2));
    EXPECT_EQ(picture->TextStyleNo, e.mono);

    auto *remote = new QMimeData;
    const QString address = QStringLiteral("https://example.org/dot.png");
    remote->setUrls({QUrl(address)});
    // Carries the address both as a URL and as text. Since the URL names no local file, the text
    // is what ends up in the document.
    remote->setText(address);
    QGuiApplication::clipboard()->setMimeData(remote);
    e.edit.paste();
    EXPECT_EQ(body.GetItemText(body.ItemCount() - 1), address);
}

TEST(SRichViewEdit, ReadOnlyKeepsTheCaretButRefusesEdits)
{
    Editor e;
    e.Body().AddText(QStringLiteral("fixed"), e.mono, 0);
    e.Show();
    e.edit.SetReadOnly(true);
    e.edit.RichViewEdit()->GoTop();
    QTest::keyClick(&e.edit, Qt::Key_Right);
    QTest::keyClick(&e.edit, Qt::Key_Right);
    // From offset 1 two presses lead to 3: moving the caret is still allowed in read-only mode.
    EXPECT_EQ(e.edit.RichViewEdit()->OffsetInCurItem(), 3);
    QTest::keyClicks(&e.edit, QStringLiteral("zz"));
    // The ban also covers calls from code and not just typing, and it is reported through the
    // return value.
    EXPECT_FALSE(e.edit.InsertText(QStringLiteral("no")));
    EXPECT_EQ(e.Body().GetItemText(0), QStringLiteral("fixed"));
    EXPECT_FALSE(e.edit.Modified());
}

TEST(SRichViewEdit, RightToLeftLaysTheLinesOutFromTheRight)
{
    Editor e;
    e.Body().AddText(QStringLiteral("short"), e.mono, 0);
    e.Show();
    // The area between the margins of page 1, taken before the direction changes; the line must
    // move from its left edge to its right edge. One unit of tolerance allows for rounding.
    const QRectF text = e.edit.Layout()->TextRect(1);
    EXPECT_NEAR(e.edit.Layout()->ItemRect(e.Body(), 0).left(), text.left(), 1);
    e.edit.SetBiDiMode(rvbdRightToLeft);
    EXPECT_EQ(e.edit.BiDiMode(), rvbdRightToLeft);
    EXPECT_NEAR(e.edit.Layout()->ItemRect(e.Body(), 0).right(), text.right(), 1);
    // The direction is treated as a setting of the view here and doesn't count as a change of the
    // document.
    EXPECT_FALSE(e.edit.Modified());
}

// A file read into a document that a view already shows replaces its content in place: the
// first paragraph must be laid out and drawn like the others, not kept as an empty line.
TEST(SRichViewEdit, DrawsTheFirstParagraphOfAFileReadIntoAShownDocument)
{
    Editor e;
    e.Body().AddText(QStringLiteral("placeholder"), e.mono, 0);
    e.Show();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.html"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<html><body><p>First paragraph.</p><p>Second paragraph.</p></body></html>");
    file.close();
    TRVHtmlReader reader;
    ASSERT_TRUE(reader.LoadFromFile(path, e.doc));
    // Lets the view repaint with the new content before it is grabbed.
    QApplication::processEvents();

    const QImage image = e.edit.viewport()->grab().toImage();
    QTextDocument *text = e.doc.TextDocument(rvdpBody);
    // Block rectangles are in document coordinates and the grabbed image shows the viewport, so
    // the scroll position is subtracted to match them.
    const QPointF offset(-e.edit.horizontalScrollBar()->value(),
                         -e.edit.verticalScrollBar()->value());
    for (QTextBlock block = text->begin(); block.isValid(); block = block.next()) {
        SCOPED_TRACE(block.text().toStdString());
        // A block that was never laid out has no lines; stopping here tells that apart from text
        // that was laid out but not drawn.
        ASSERT_GT(block.layout()->lineCount(), 0);
        // Rounded outwards to whole pixels and clipped to the image, since reading a pixel outside
        // it is invalid. A paragraph out of view gives an empty rectangle and so fails the count
        // below.
        const QRect rect = text->documentLayout()
                               ->blockBoundingRect(block)
                               .translated(offset)
                               .toAlignedRect()
                               .intersected(image.rect());
        int dark = 0;
        for (int y = rect.top(); y <= rect.bottom(); ++y) {
            for (int x = rect.left(); x <= rect.right(); ++x) {
                dark += qGray(image.pixel(x, y)) < 100 ? 1 : 0;
            }
        }
        EXPECT_GT(dark, 50);
    }
}

// A list in the Braille font gets no marker from Qt, which would draw print digits in a cell
// font: the editor draws the marker's shown text, as the document's hook gives it.
TEST(SRichViewEdit, DrawsTheShownMarkersOfListsInTheBrailleFont)
{
    // Runs once with no shown text and once with "XX". The first pass makes sure that the strip
    // stays blank when the hook gives nothing, so the dark pixels of the second can come only from
    // the marker drawn by the editor.
    for (const QString &shown : {QString(), QStringLiteral("XX")}) {
        SCOPED_TRACE(shown.toStdString());
        Editor e;
        TRVListLevel level;
        level.ListType = rvlstDecimal;
        level.FormatString = QStringLiteral("%0:s.");
        level.Font.FontName = RVBrailleFontName;
        // Leaves room to the left of the text, which is the strip examined below.
        level.LeftIndent = 60;
        TRVListInfo list;
        list.Levels = {level};
        TRVMarkerItemInfo marker;
        marker.ListNo = e.doc.Style().FindOrAddListStyle(list, QStringLiteral("Numbering"));
        e.Body().AddItem(marker, 0);
        e.Body().AddText(QStringLiteral("text"), e.mono);
        // The hook refers to the loop variable; that holds because the editor and its document are
        // destroyed at the end of each pass. It is set before Show so that the first painting
        // already uses it.
        e.doc.OnTranslateMarkerText = [&shown](const QString &, const QString &) { return shown; };
        e.Show();

        const QImage image = e.edit.viewport()->grab().toImage();
        QTextDocument *text = e.doc.TextDocument(rvdpBody);
        const QTextBlock block = text->begin();
        const QPointF offset(-e.edit.horizontalScrollBar()->value(),
                             -e.edit.verticalScrollBar()->value());
        const QRectF blockRect
            = text->documentLayout()->blockBoundingRect(block).translated(offset);
        const QTextLine line = block.layout()->lineAt(0);
        // The strip before the first line's text, as high as that line.
        const QRect strip
            = QRectF(blockRect.left(), blockRect.top() + line.y(), line.x() - 1, line.height())
                  .toAlignedRect()
                  .intersected(image.rect());
        int dark = 0;
        for (int y = strip.top(); y <= strip.bottom(); ++y) {
            for (int x = strip.left(); x <= strip.right(); ++x) {
                dark += qGray(image.pixel(x, y)) < 100 ? 1 : 0;
            }
        }
        EXPECT_EQ(dark > 10, !shown.isEmpty()) << dark;
    }
}

namespace {

// Sends a move with no button pressed straight to the viewport, the child widget that receives a
// scroll area's mouse events. Delivery is immediate, so the result can be checked on the next line
// and the event can live on the stack.
void MoveMouse(TSRichViewEdit &edit, const QPoint &point)
{
    QMouseEvent move(QEvent::MouseMove, point, edit.viewport()->mapToGlobal(point), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(edit.viewport(), &move);
}

// Counts exact matches only, so the blended pixels at the edges of letters are left out and
// callers ask for just a few text pixels. The area is clipped to the image, and an empty one gives
// 0.
int CountPixels(const QImage &image, const QRect &rect, QRgb color)
{
    int count = 0;
    const QRect area = rect.intersected(image.rect());
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            count += image.pixel(x, y) == color ? 1 : 0;
        }
    }
    return count;
}

} // namespace

// The link under the mouse, from the first half of its first character on, is drawn in its
// style's hover look until the mouse moves off it or leaves the editor; a link style without
// a hover look stays as it is. The document and its history are left alone.
TEST(SRichViewEdit, TheLinkUnderTheMouseShowsItsHoverLook)
{
    Editor e;
    TFontInfo link = e.doc.Style().TextStyle(e.mono);
    link.Jump = true;
    link.Color = Qt::blue;
    link.HoverColor = Qt::red;
    link.HoverBackColor = Qt::yellow;
    link.HoverUnderline = true;
    const int hovered = e.doc.Style().FindOrAddTextStyle(link);
    // Resets the three hover settings but keeps the rest, so the second style is still a link and
    // differs only in having no hover look.
    link.HoverColor = TRVColor();
    link.HoverBackColor = TRVColor();
    link.HoverUnderline = false;
    const int bare = e.doc.Style().FindOrAddTextStyle(link);
    TRVData body = e.Body();
    body.AddText(QStringLiteral("ab"), e.mono, 0);
    body.AddText(QStringLiteral("link"), hovered);
    body.AddText(QStringLiteral("bare"), bare, 0);
    e.Show();

    const QRect linkRect = e.edit.GetItemCoords(body, 1);
    const QRect plainRect = e.edit.GetItemCoords(body, 0);
    ASSERT_FALSE(linkRect.isEmpty());
    // Points at the last pixels of "b", right beside the link. The nearest caret place there is
    // already the link's start, so a test by caret position alone would light the link up too
    // early.
    MoveMouse(e.edit, QPoint(plainRect.right() - 1, plainRect.center().y()));
    EXPECT_TRUE(e.edit.extraSelections().isEmpty());

    MoveMouse(e.edit, QPoint(linkRect.left() + 2, linkRect.center().y()));
    ASSERT_EQ(e.edit.extraSelections().size(), 1);
    const QTextEdit::ExtraSelection hover = e.edit.extraSelections().front();
    // The highlight spans the whole run and not just the character under the mouse: "ab" takes
    // positions 0 to 2, so "link" is selected from 2 to 6.
    EXPECT_EQ(hover.cursor.selectionStart(), body.ItemPosition(1, body.GetOffsBeforeItem(1)));
    EXPECT_EQ(hover.cursor.selectionEnd(), body.ItemPosition(1, body.GetOffsAfterItem(1)));
    EXPECT_TRUE(hover.format.fontUnderline());
    QImage image = e.edit.viewport()->grab().toImage();
    // Yellow is the background and covers more pixels than the thin red strokes of the letters,
    // hence the higher limit.
    EXPECT_GT(CountPixels(image, linkRect, qRgb(255, 255, 0)), 20);
    EXPECT_GT(CountPixels(image, linkRect, qRgb(255, 0, 0)), 5);

    // Off the link the look goes; over a link without a hover look nothing is drawn.
    MoveMouse(e.edit, QPoint(plainRect.left() + 2, plainRect.center().y()));
    EXPECT_TRUE(e.edit.extraSelections().isEmpty());
    image = e.edit.viewport()->grab().toImage();
    // Checks the drawn pixels as well as the selection list, since an old highlight could stay on
    // screen if the area weren't repainted.
    EXPECT_EQ(CountPixels(image, linkRect, qRgb(255, 255, 0)), 0);
    const QRect bareRect = e.edit.GetItemCoords(body, 2);
    MoveMouse(e.edit, bareRect.center());
    EXPECT_TRUE(e.edit.extraSelections().isEmpty());

    MoveMouse(e.edit, linkRect.center());
    EXPECT_EQ(e.edit.extraSelections().size(), 1);
    // Leaving the widget brings no further mouse move, so this event has to clear the look by
    // itself.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(e.edit.viewport(), &leave);
    EXPECT_TRUE(e.edit.extraSelections().isEmpty());

    EXPECT_FALSE(e.edit.Modified());
    // Extra selections are painted by the view and are no part of the document, so hovering may
    // not add an undo step.
    EXPECT_EQ(e.doc.TextDocument(rvdpBody)->availableUndoSteps(), 0);
}
