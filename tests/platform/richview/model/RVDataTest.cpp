#include "platform/richview/model/RVData.h"

#include "ItemDump.h"
#include "common/FakePaginator.h"
#include "common/QtPrinters.h"
#include "platform/richview/model/RVDocument.h"
#include "platform/richview/model/TVBItemInfo.h"

#include <QAbstractTextDocumentLayout>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextObjectInterface>
#include <gtest/gtest.h>

namespace {

// A document with a bold text style 1 and a centred paragraph style 1.
struct Doc
{
    TRVDocument doc;
    int bold;
    int centred;

    Doc()
    {
        TFontInfo font;
        font.Bold = true;
        bold = doc.Style().FindOrAddTextStyle(font);
        TParaInfo para;
        para.Alignment = rvaCenter;
        centred = doc.Style().FindOrAddParaStyle(para);
        doc.Body().Clear();
    }
    TRVData Body() { return doc.Body(); }
};

} // namespace

TEST(RVData, NewDocumentHasOneEmptyItemAndClearLeavesNone)
{
    TRVDocument doc;
    EXPECT_EQ(doc.Body().ItemCount(), 1);
    EXPECT_EQ(doc.Body().GetItemText(0), QString());
    doc.Body().Clear();
    EXPECT_EQ(doc.Body().ItemCount(), 0);
    doc.Body().AddText(QString(), 0, 0);
    EXPECT_EQ(DumpItems(doc.Body()), QStringList{"P  s0 p0 ''"});
}

TEST(RVData, ItemsOfRunsTabsObjectsAndParagraphs)
{
    Doc d;
    TRVData body = d.Body();
    body.AddText("Bold ", d.bold, d.centred);
    body.AddText("plain\tafter tab", 0);
    TTVBPageNumberItemInfo page;
    page.TextStyleNo = d.bold;
    body.AddItem(page);
    body.AddText("end\r\nnext line", 0);
    body.AddText("third", 0, 0);

    EXPECT_EQ(DumpItems(body), (QStringList{
                                   "P  s1 p1 'Bold '",
                                   "-  s0 p1 'plain'",
                                   "-  s-12 p1 ts0",
                                   "-  s0 p1 'after tab'",
                                   "-  s-208 p1 ts1 NumberType=0",
                                   "-  s0 p1 'end'",
                                   "P  s0 p1 'next line'",
                                   "P  s0 p0 'third'",
                               }));
    EXPECT_EQ(body.GetFirstParaItem(4), 0);
    EXPECT_EQ(body.GetLastParaItem(1), 5);
    EXPECT_EQ(body.GetLastParaItem(7), 7);
}

TEST(RVData, AddParagraphModeOffStartsLinesInsteadOfParagraphs)
{
    Doc d;
    TRVData body = d.Body();
    body.AddText("first", 0, 0);
    body.SetAddParagraphMode(false);
    body.AddText("second", 0, 0);
    body.SetAddParagraphMode(true);
    body.AddText("third", 0, 0);
    EXPECT_EQ(DumpItems(body),
              (QStringList{"P  s0 p0 'first'", "L  s0 p0 'second'", "P  s0 p0 'third'"}));
    EXPECT_TRUE(body.IsFromNewLine(1));
    EXPECT_FALSE(body.IsParaStart(1));

    // A line start becomes a paragraph start and back.
    ASSERT_TRUE(body.SetItemSameAsPrev(1, false));
    EXPECT_TRUE(body.IsParaStart(1));
    ASSERT_TRUE(body.SetItemSameAsPrev(2, true));
    EXPECT_EQ(DumpItems(body), (QStringList{"P  s0 p0 'first'", "P  s0 p0 'secondthird'"}));
}

TEST(RVData, JoiningParagraphsKeepsTheFirstParagraphsStyle)
{
    Doc d;
    TRVData body = d.Body();
    body.AddText("a", 0, d.centred);
    body.AddText("b", d.bold, 0);
    ASSERT_TRUE(body.SetItemSameAsPrev(1, true));
    EXPECT_EQ(DumpItems(body), (QStringList{"P  s0 p1 'a'", "-  s1 p1 'b'"}));
}

struct OffsetCase
{
    const char *name;
    int itemNo;
    int offset;
    int position;   // expected document position
    int backItemNo; // where the position maps back to
    int backOffset;
    friend void PrintTo(const OffsetCase &c, std::ostream *os) { *os << c.name; }
};

class RVDataOffsets : public testing::TestWithParam<OffsetCase>
{
};

// "ab" (bold) "cd" <tab> <page number> | "ef"
TEST_P(RVDataOffsets, MapToPositionsAndBack)
{
    Doc d;
    TRVData body = d.Body();
    body.AddText("ab", d.bold, 0);
    body.AddText("cd", 0);
    body.AddTab(0);
    body.AddItem(TTVBPageNumberItemInfo());
    body.AddText("ef", 0, 0);
    const OffsetCase &c = GetParam();
    EXPECT_EQ(body.ItemPosition(c.itemNo, c.offset), c.position);
    EXPECT_EQ(body.PositionToItem(c.position), (TRVItemPos{c.backItemNo, c.backOffset}));
}

INSTANTIATE_TEST_SUITE_P(Items, RVDataOffsets,
                         testing::Values(OffsetCase{"textStart", 0, 1, 0, 0, 1},
                                         OffsetCase{"textEnd", 0, 3, 2, 0, 3},
                                         OffsetCase{"nextRunStartIsPreviousRunEnd", 1, 1, 2, 0, 3},
                                         OffsetCase{"insideSecondRun", 1, 2, 3, 1, 2},
                                         OffsetCase{"beforeTabIsRunEnd", 2, 0, 4, 1, 3},
                                         OffsetCase{"afterTab", 2, 1, 5, 2, 1},
                                         OffsetCase{"afterObject", 3, 1, 6, 3, 1},
                                         OffsetCase{"nextParagraph", 4, 1, 7, 4, 1},
                                         OffsetCase{"offsetBeyondRunIsClamped", 4, 9, 9, 4, 3}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(RVData, OffsetsBeforeAndAfterItems)
{
    Doc d;
    TRVData body = d.Body();
    body.AddText("abc", 0, 0);
    body.AddTab(0);
    EXPECT_EQ(body.GetOffsBeforeItem(0), 1);
    EXPECT_EQ(body.GetOffsAfterItem(0), 4);
    EXPECT_EQ(body.GetOffsBeforeItem(1), 0);
    EXPECT_EQ(body.GetOffsAfterItem(1), 1);
}

TEST(RVData, CheckpointsAreFoundEnumeratedAndRemoved)
{
    Doc d;
    TRVData body = d.Body();
    body.AddText("one", 0, 0);
    body.AddText("two", d.bold);
    body.AddText(QString(), 0, 0);
    TRVMarkerItemInfo marker;
    body.AddItem(marker, 0);
    body.AddText("listed", 0);

    ASSERT_TRUE(body.SetItemCheckpoint(1, {"<tvbToc", "t1"}));
    ASSERT_TRUE(body.SetItemCheckpoint(2, {"empty", QString()}));
    ASSERT_TRUE(body.SetItemCheckpoint(3, {"marker", "m"}));
    // The checkpoint sits on the run's first character; the run stays one item.
    EXPECT_EQ(body.ItemCount(), 5);
    EXPECT_EQ(body.GetItemText(1), "two");
    EXPECT_EQ(body.FindCheckpointByName("<tvbToc"), 1);
    EXPECT_EQ(body.FindCheckpointByName("marker"), 3);
    EXPECT_EQ(body.FindCheckpointByName("missing"), -1);
    const QList<TRVCheckpointEntry> all = body.GetCheckpoints();
    ASSERT_EQ(all.size(), 3);
    EXPECT_EQ(all.at(0).ItemNo, 1);
    EXPECT_EQ(all.at(0).Checkpoint, (TRVCheckpointInfo{"<tvbToc", "t1"}));
    EXPECT_EQ(all.at(1).ItemNo, 2);
    EXPECT_EQ(all.at(2).Checkpoint.Tag, "m");

    ASSERT_TRUE(body.RemoveItemCheckpoint(1));
    EXPECT_EQ(body.FindCheckpointByName("<tvbToc"), -1);
    EXPECT_EQ(body.GetItemText(1), "two");
    EXPECT_EQ(body.GetCheckpoints().size(), 2);
}

TEST(RVData, CheckpointSurvivesTypingAfterIt)
{
    Doc d;
    TRVData body = d.Body();
    body.AddText("abc", 0, 0);
    body.SetItemCheckpoint(0, {"cp", QString()});
    QTextCursor cursor(d.doc.TextDocument(rvdpBody));
    cursor.setPosition(2);
    cursor.insertText("X");
    EXPECT_EQ(body.ItemCount(), 1);
    EXPECT_EQ(body.GetItemText(0), "abXc");
    EXPECT_EQ(body.FindCheckpointByName("cp"), 0);
}

TEST(RVData, TagsHiddenAndPageBreaks)
{
    Doc d;
    TRVData body = d.Body();
    body.AddText("a", 0, 0);
    body.AddText("b", d.bold, 0);
    body.AddText("c", 0);
    ASSERT_TRUE(body.SetItemTag(1, "#tvbToc1"));
    ASSERT_TRUE(body.SetItemHidden(2, true));
    ASSERT_TRUE(body.SetPageBreakBefore(1, true));
    EXPECT_FALSE(body.SetPageBreakBefore(2, true)) << "only paragraph starts take a page break";
    EXPECT_EQ(DumpItems(body),
              (QStringList{"P  s0 p0 'a'", "P! s1 p0 'b' tag='#tvbToc1'", "-  s0 p0 'c' hidden"}));
}

TEST(RVData, StyleNumbersComeFromTheStyleSheetAndUnknownFormatsAreAdded)
{
    Doc d;
    TRVData body = d.Body();
    body.AddText("x", d.bold, 0);
    EXPECT_EQ(body.GetItemStyle(0), d.bold);
    // Text formatted outside the model gets a style of its own.
    QTextCursor cursor(d.doc.TextDocument(rvdpBody));
    cursor.movePosition(QTextCursor::End);
    QTextCharFormat italic = d.doc.TextStyleFormat(0);
    italic.setFontItalic(true);
    cursor.insertText("y", italic);
    const int count = int(d.doc.Style().TextStyles.size());
    const int styleNo = body.GetItemStyle(1);
    EXPECT_EQ(styleNo, count);
    EXPECT_EQ(d.doc.Style().TextStyles.size(), count + 1);
    EXPECT_TRUE(d.doc.Style().TextStyles.at(styleNo).Italic);
    TFontInfo same = d.doc.Style().TextStyles.at(styleNo);
    EXPECT_EQ(d.doc.Style().FindOrAddTextStyle(same), styleNo);
}

TEST(RVData, ChangingATextStyleRestylesItsRunsOnly)
{
    Doc d;
    TRVData body = d.Body();
    TTVBTextItemInfo run(d.bold);
    run.ItemText = "bold";
    run.LouisTable.Init(".\\tables\\en-us-g1.ctb", "", "");
    body.AddItem(run, 0);
    body.AddText(" plain", 0);
    TFontInfo font = d.doc.Style().TextStyles.at(d.bold);
    font.FontName = "TVBraille 6 dots";
    d.doc.ChangeTextStyle(d.bold, font);
    EXPECT_EQ(body.GetItemStyle(0), d.bold);
    EXPECT_EQ(d.doc.Style().TextStyles.at(d.bold).FontName, "TVBraille 6 dots");
    EXPECT_EQ(body.GetItemStyle(1), 0);
    auto item = body.GetItem(0);
    EXPECT_EQ(static_cast<TTVBTextItemInfo &>(*item).LouisTable.FileName,
              ".\\tables\\en-us-g1.ctb");
}

TEST(RVData, ListMarkersAreItemsAndNumberThemselves)
{
    Doc d;
    TRVListInfo list;
    TRVListLevel level;
    level.ListType = rvlstDecimal;
    level.FormatString = "%0:s.";
    list.Levels.append(level);
    level.ListType = rvlstLowerRoman;
    level.FormatString = "%0:s.%1:s";
    list.Levels.append(level);
    const int listNo = d.doc.Style().FindOrAddListStyle(list, "Numbering");
    TRVData body = d.Body();
    auto addItem = [&](int lvl, bool reset, const QString &text) {
        TRVMarkerItemInfo marker;
        marker.ListNo = listNo;
        marker.Level = lvl;
        marker.Reset = reset;
        marker.StartFrom = 5;
        body.AddItem(marker, 0);
        body.AddText(text, 0);
    };
    addItem(0, false, "one");
    addItem(1, false, "one.i");
    addItem(1, false, "one.ii");
    addItem(0, false, "two");
    addItem(1, false, "two.i");
    body.AddText("plain", 0, 0);
    addItem(0, true, "restart");
    addItem(0, false, QString());

    QStringList markers;
    for (int i = 0; i < body.ItemCount(); ++i) {
        if (body.GetItemStyle(i) == rvsListMarker) {
            markers.append(body.GetMarkerText(i));
            EXPECT_TRUE(body.IsParaStart(i));
            EXPECT_TRUE(i + 1 == body.ItemCount() || !body.IsParaStart(i + 1));
        }
    }
    EXPECT_EQ(markers, (QStringList{"1.", "1.i", "1.ii", "2.", "2.i", "5.", "6."}));
    // An empty list paragraph is its marker alone, so the marker is the last item added.
    EXPECT_EQ(body.GetItemStyle(body.ItemCount() - 1), rvsListMarker);

    d.doc.OnTranslateMarkerText
        = [](const QString &number, const QString &) { return "<" + number + ">"; };
    EXPECT_EQ(body.GetMarkerText(0), "<1.>");
}

TEST(RVData, TablesAreItemsWithCellsOfTheirOwn)
{
    Doc d;
    TRVData body = d.Body();
    body.AddText("before", 0, 0);
    TRVTable table = body.AddTable(2, 3, d.centred);
    body.AddText("after", 0, 0);
    ASSERT_TRUE(table.IsValid());
    table.Cell(0, 0).Clear();
    table.Cell(0, 0).AddText("a", 0, 0);
    table.Cell(0, 0).AddText("b", d.bold, 0);
    ASSERT_TRUE(table.MergeCells(0, 1, 2, 2));
    TRVData merged = table.Cell(0, 1);
    merged.Clear();
    merged.AddText("wide", 0, 0);
    table.Cell(1, 0).Clear();
    TRVTable inner = table.Cell(1, 0).AddTable(1, 1);
    inner.Cell(0, 0).Clear();
    inner.Cell(0, 0).AddText("nested", 0, 0);

    EXPECT_EQ(DumpItems(body), (QStringList{
                                   "P  s0 p0 'before'",
                                   "P  s-60 p1 ts0",
                                   "  [0,0] span 1x1",
                                   "    P  s0 p0 'a'",
                                   "    P  s1 p0 'b'",
                                   "  [0,1] span 2x2",
                                   "    P  s0 p0 'wide'",
                                   "  [0,2] covered",
                                   "  [1,0] span 1x1",
                                   "    P  s-60 p0 ts0",
                                   "      [0,0] span 1x1",
                                   "        P  s0 p0 'nested'",
                                   "  [1,1] covered",
                                   "  [1,2] covered",
                                   "P  s0 p0 'after'",
                               }));
    int mainRow = -1;
    int mainCol = -1;
    table.GetMainCell(1, 2, mainRow, mainCol);
    EXPECT_EQ(mainRow, 0);
    EXPECT_EQ(mainCol, 1);
    EXPECT_EQ(table.Cell(1, 2), merged);

    // A position inside the nested cell is located through both tables.
    const int position = inner.Cell(0, 0).ItemPosition(0, 3);
    const TRVLocation location = d.doc.Locate(rvdpBody, position);
    EXPECT_EQ(location.Data, inner.Cell(0, 0));
    EXPECT_EQ(location.Pos, (TRVItemPos{0, 3}));
    EXPECT_EQ(location.TableItemNo, 1);
    EXPECT_EQ(location.Row, 1);
    EXPECT_EQ(location.Col, 0);
    // Before and after the table item.
    EXPECT_EQ(body.PositionToItem(body.ItemPosition(1, 1)), (TRVItemPos{1, 1}));
    EXPECT_EQ(body.ItemPosition(2, 1), body.ItemPosition(1, 1));
}

TEST(RVData, TableAtTheStartAndEndLeavesNoEmptyItems)
{
    Doc d;
    TRVData body = d.Body();
    body.AddTable(1, 1);
    body.AddTable(1, 2);
    EXPECT_EQ(DumpItems(body), (QStringList{"P  s-60 p0 ts0", "  [0,0] span 1x1", "    P  s0 p0 ''",
                                            "P  s-60 p0 ts0", "  [0,0] span 1x1", "    P  s0 p0 ''",
                                            "  [0,1] span 1x1", "    P  s0 p0 ''"}));
    body.AddText("tail", 0, -1);
    EXPECT_EQ(body.ItemCount(), 3);
    EXPECT_TRUE(body.IsParaStart(2));
}

TEST(RVData, TableCopyIsDeepAndCarriesStylesIntoAnotherDocument)
{
    Doc source;
    TRVData body = source.Body();
    TRVTable table = body.AddTable(2, 2);
    table.SetTag("1");
    table.MergeCells(0, 0, 1, 2);
    table.Cell(0, 0).Clear();
    table.Cell(0, 0).AddText("head", source.bold, 0);
    TRVTable::CellProperties cell;
    cell.BestWidth = 120;
    cell.Color = Qt::yellow;
    table.SetCellProperties(1, 1, cell);
    TRVTable::RowProperties row;
    row.KeepTogether = true;
    table.SetRowProperties(1, row);

    TRVDocument target;
    target.Body().Clear();
    TRVTable copy = target.Body().AddTableCopy(table);
    ASSERT_TRUE(copy.IsValid());
    EXPECT_EQ(DumpItems(target.Body()), DumpItems(body));
    EXPECT_EQ(copy.Tag(), "1");
    EXPECT_EQ(copy.GetCellProperties(1, 1), cell);
    EXPECT_EQ(copy.GetRowProperties(1), row);
    EXPECT_EQ(copy.CellWidth(1, 1), 120);
    EXPECT_TRUE(target.Style().TextStyles.at(copy.Cell(0, 0).GetItemStyle(0)).Bold);

    // Refilling the copy leaves the source alone.
    copy.Cell(0, 0).Clear();
    copy.Cell(0, 0).AddText("new", 0, 0);
    EXPECT_EQ(table.Cell(0, 0).GetItemText(0), "head");
}

TEST(RVData, InsertItemsFromCopiesWholeParagraphs)
{
    Doc source;
    source.Body().AddText("one", source.bold, source.centred);
    source.Body().AddText("two", 0, 0);
    Doc target;
    target.Body().AddText("first", 0, 0);
    target.Body().AddText("last", 0, 0);
    ASSERT_TRUE(target.Body().InsertItemsFrom(source.Body(), 0, 1, 1));
    EXPECT_EQ(DumpItems(target.Body()), (QStringList{"P  s0 p0 'first'", "P  s1 p1 'one'",
                                                     "P  s0 p0 'two'", "P  s0 p0 'last'"}));
    ASSERT_TRUE(target.Body().InsertItemsFrom(source.Body(), 1, 1, target.Body().ItemCount()));
    EXPECT_EQ(target.Body().GetItemText(4), "two");
    EXPECT_TRUE(target.Body().IsParaStart(4));
}

TEST(RVData, DeleteRangeJoinsParagraphsAsTypingDoes)
{
    Doc d;
    TRVData body = d.Body();
    body.AddText("abc", 0, 0);
    body.AddText("def", 0, 0);
    ASSERT_TRUE(body.DeleteRange({0, 3}, {1, 2}));
    EXPECT_EQ(DumpItems(body), QStringList{"P  s0 p0 'abef'"});
}

TEST(RVData, PagesComeFromThePaginator)
{
    Doc d;
    TRVData body = d.Body();
    body.AddText("page one", 0, 0);
    body.AddText("page two", 0, 0);
    body.SetPageBreakBefore(1, true);
    EXPECT_EQ(body.GetItemPageNo(1, 1), 1) << "no paginator: everything is on page 1";
    TFakePaginator paginator(d.doc.TextDocument(rvdpBody));
    d.doc.SetPaginator(&paginator);
    EXPECT_EQ(body.GetItemPageNo(0, 1), 1);
    EXPECT_EQ(body.GetItemPageNo(1, 1), 2);
    EXPECT_EQ(paginator.PageCount(), 2);
}

TEST(RVData, UndoGroupUndoesACommandInOneStep)
{
    Doc d;
    TRVData body = d.Body();
    body.AddText("keep", 0, 0);
    QTextDocument *text = d.doc.TextDocument(rvdpBody);
    text->clearUndoRedoStacks();
    {
        TRVUndoGroup group(d.doc);
        body.AddText("one", 0, 0);
        body.AddText("two", 0, 0);
        body.SetItemTag(1, "t");
        EXPECT_EQ(body.ItemCount(), 3) << "the item view follows edits inside the group";
    }
    text->undo();
    EXPECT_EQ(DumpItems(body), QStringList{"P  s0 p0 'keep'"});
}

TEST(RVData, HeadersAndFootersAreItemListsOfTheirOwn)
{
    TRVDocument doc;
    TRVData header = doc.Part(rvdpHeader);
    header.Clear();
    header.AddText("Title", 0, 0);
    header.AddItem(TTVBPageNumberItemInfo());
    EXPECT_EQ(header.ItemCount(), 2);
    EXPECT_EQ(doc.Body().ItemCount(), 1);
    EXPECT_EQ(doc.Part(rvdpEvenPageFooter).ItemCount(), 1);
    EXPECT_NE(doc.TextDocument(rvdpHeader), doc.TextDocument(rvdpBody));
}

TEST(RVData, PartsWithALayoutFollowOutsideEditsAndMeasureObjects)
{
    Doc d;
    TRVData body = d.Body();
    body.AddText("ab", 0, 0);
    TRVGraphicItemInfo picture;
    picture.Image = QImage(30, 20, QImage::Format_RGB32);
    body.AddItem(picture);
    TTVBMusicItemInfo music;
    music.Text = "Score";
    music.Hidden = true;
    body.AddItem(music);
    QAbstractTextDocumentLayout *layout = d.doc.DocumentLayout(rvdpBody);
    ASSERT_NE(layout, nullptr);
    QTextDocument *text = d.doc.TextDocument(rvdpBody);
    QTextCursor at(text);
    at.setPosition(3);
    QTextObjectInterface *handler = layout->handlerForObject(at.charFormat().objectType());
    ASSERT_NE(handler, nullptr);
    at.setPosition(3);
    EXPECT_EQ(handler->intrinsicSize(text, 2, at.charFormat()), QSizeF(30, 20));
    at.setPosition(4);
    EXPECT_EQ(handler->intrinsicSize(text, 3, at.charFormat()), QSizeF(0, 0))
        << "hidden items take no room";

    QTextCursor cursor(text);
    cursor.setPosition(1);
    cursor.insertText("X");
    EXPECT_EQ(body.GetItemText(0), "aXb");
    text->undo();
    EXPECT_EQ(body.GetItemText(0), "ab");
}

// Word files make the bullets of a whole document one list, and a numbered list may go on
// after other paragraphs: every item keeps its marker and the numbers count on through the
// whole list, however long, in the item view and as Qt shows them.
TEST(RVData, LongContinuedListsKeepEveryMarkerAndTheirNumbers)
{
    TRVDocument doc;
    TRVListInfo bullets;
    TRVListLevel bullet;
    bullet.ListType = rvlstBullet;
    bullet.FormatString = QStringLiteral("\u2022");
    bullets.Levels.append(bullet);
    TRVListInfo numbers;
    TRVListLevel number;
    number.ListType = rvlstDecimal;
    number.FormatString = QStringLiteral("%0:s.");
    numbers.Levels.append(number);
    const int bulletList = doc.Style().FindOrAddListStyle(bullets, QStringLiteral("Bullets"));
    const int numberList = doc.Style().FindOrAddListStyle(numbers, QStringLiteral("Numbering"));
    TRVData body = doc.Body();
    constexpr int kItems = 150;
    for (int i = 0; i < kItems; ++i) {
        for (const int listNo : {bulletList, numberList}) {
            body.AddText(QStringLiteral("text"), 0, 0);
            TRVMarkerItemInfo marker;
            marker.ListNo = listNo;
            body.AddItem(marker, 0);
            body.AddText(QStringLiteral("item"), 0, -1);
        }
    }
    int bulletCount = 0;
    int numberCount = 0;
    QTextDocument *text = doc.TextDocument(rvdpBody);
    for (int i = 0; i < body.ItemCount(); ++i) {
        if (body.GetItemStyle(i) != rvsListMarker) {
            continue;
        }
        const QTextBlock block = text->findBlock(body.ItemPosition(i, 0));
        ASSERT_NE(block.textList(), nullptr) << i;
        if (body.GetMarkerText(i) == QStringLiteral("\u2022")) {
            ++bulletCount;
        } else {
            ++numberCount;
            EXPECT_EQ(body.GetMarkerText(i), QString::number(numberCount) + u'.');
            EXPECT_EQ(block.textList()->itemText(block), QString::number(numberCount) + u'.');
        }
    }
    EXPECT_EQ(bulletCount, kItems);
    EXPECT_EQ(numberCount, kItems);
}
