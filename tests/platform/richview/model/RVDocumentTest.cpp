#include "platform/richview/model/RVDocument.h"

#include "ItemDump.h"
#include "common/QtPrinters.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kTables = 12;

// A body of paragraphs with a 2 x 2 table after every second one, each cell holding a line.
void FillWithTables(TRVDocument &doc)
{
    TRVData body = doc.Body();
    body.Clear();
    for (int t = 0; t < kTables; ++t) {
        body.AddText(QStringLiteral("para %1a").arg(t), 0, 0);
        body.AddText(QStringLiteral("para %1b").arg(t), 0, 0);
        TRVTable table = body.AddTable(2, 2);
        for (int r = 0; r < 2; ++r) {
            for (int c = 0; c < 2; ++c) {
                TRVData cell = table.Cell(r, c);
                cell.Clear();
                cell.AddText(QStringLiteral("t%1 r%2 c%3").arg(t).arg(r).arg(c), 0, 0);
            }
        }
    }
    body.AddText(QStringLiteral("end"), 0, 0);
}

std::vector<TRVTable> Tables(const TRVData &body)
{
    std::vector<TRVTable> tables;
    for (int i = 0; i < body.ItemCount(); ++i) {
        if (body.GetItemStyle(i) == rvsTable) {
            tables.push_back(body.GetTable(i));
        }
    }
    return tables;
}

// Reads every cell, so that each table has cached items an edit elsewhere could leave stale.
void ReadAllCells(const TRVData &body)
{
    for (const TRVTable &table : Tables(body)) {
        for (int r = 0; r < table.RowCount(); ++r) {
            for (int c = 0; c < table.ColCount(); ++c) {
                if (table.HasCell(r, c)) {
                    const TRVData cell = table.Cell(r, c);
                    for (int i = 0; i < cell.ItemCount(); ++i) {
                        cell.GetItemText(i);
                    }
                }
            }
        }
    }
}

// One random edit: through the model inside a cell or in the body, a table's rows, or an
// edit made with a bare cursor as the editor makes it.
void RandomEdit(TRVDocument &doc, std::mt19937 &random)
{
    TRVData body = doc.Body();
    const std::vector<TRVTable> tables = Tables(body);
    auto pick
        = [&random](int count) { return std::uniform_int_distribution<int>(0, count - 1)(random); };
    const TRVTable table = tables.at(std::size_t(pick(int(tables.size()))));
    TRVData cell = table.Cell(pick(table.RowCount()), pick(table.ColCount()));
    switch (pick(8)) {
    case 0:
        cell.AddText(QStringLiteral("added"), 0, pick(2) == 0 ? 0 : -1);
        break;
    case 1:
        cell.SetItemText(0, QStringLiteral("replaced %1").arg(pick(1000)));
        break;
    case 2: {
        body.AddText(QStringLiteral("new paragraph"), 0, 0);
        int before = pick(body.ItemCount());
        if (body.GetItemStyle(before) == rvsTable) {
            ++before; // before the paragraph after the table
        }
        body.InsertItemsFrom(body, 0, 0, before);
        break;
    }
    case 3: {
        const int item = pick(body.ItemCount());
        if (body.GetItemStyle(item) >= 0) {
            body.DeleteRange({item, body.GetOffsBeforeItem(item)},
                             {item, body.GetOffsAfterItem(item)});
        }
        break;
    }
    case 4:
        TRVTable(table).InsertRows(pick(table.RowCount() + 1), 1);
        break;
    case 6: {
        // A run's tag: a neighbour of the same style and tag then joins it into one item.
        static const char *const tags[] = {"", "a", "b"};
        TRVData list = pick(2) == 0 ? body : cell;
        const int item = pick(list.ItemCount());
        if (list.GetItemStyle(item) >= 0) {
            list.SetItemTag(item, QString::fromLatin1(tags[pick(3)]));
        }
        break;
    }
    case 5: {
        QTextCursor cursor(doc.TextDocument(rvdpBody));
        cursor.setPosition(pick(doc.TextDocument(rvdpBody)->characterCount()));
        cursor.insertText(QStringLiteral("typed"));
        break;
    }
    default: {
        const int last = cell.ItemCount() - 1;
        cell.DeleteRange({0, cell.GetOffsBeforeItem(0)}, {last, cell.GetOffsAfterItem(last)});
        break;
    }
    }
}

struct CacheCase
{
    const char *name;
    unsigned seed;
    bool laidOut; // Qt then reports each edit's range
};

class RVDocumentCaches : public testing::TestWithParam<CacheCase>
{
};

// The cached item lists after random edits read the same as those of a fresh copy, whose
// every list is built from scratch.
TEST_P(RVDocumentCaches, MatchAFreshBuildAfterRandomEdits)
{
    const CacheCase &c = GetParam();
    TRVDocument doc;
    FillWithTables(doc);
    if (c.laidOut) {
        doc.DocumentLayout(rvdpBody);
    }
    std::mt19937 random(c.seed);
    for (int round = 0; round < 40; ++round) {
        ReadAllCells(doc.Body());
        RandomEdit(doc, random);
        if (round % 8 == 7) {
            TRVDocument fresh;
            fresh.Assign(doc);
            ASSERT_EQ(DumpItems(doc.Body()), DumpItems(fresh.Body())) << "round " << round;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Edits, RVDocumentCaches,
                         testing::Values(CacheCase{"seed1", 1, false}, CacheCase{"seed2", 2, false},
                                         CacheCase{"seed3", 3, false},
                                         CacheCase{"seed1LaidOut", 1, true},
                                         CacheCase{"seed4LaidOut", 4, true}),
                         [](const auto &info) { return std::string(info.param.name); });

// Additions at the end keep the items before the last paragraph: after every kind of
// addition, read at once, the list reads as a fresh copy's does.
TEST(RVDocumentCaches, MatchAFreshBuildWhileItemsAreAdded)
{
    TRVDocument doc;
    TFontInfo boldFont;
    boldFont.Bold = true;
    const int bold = doc.Style().FindOrAddTextStyle(boldFont);
    TRVListInfo numbered;
    TRVListLevel level;
    level.ListType = rvlstDecimal;
    level.FormatString = QStringLiteral("%0:s.");
    numbered.Levels.append(level);
    const int listNo = doc.Style().FindOrAddListStyle(numbered, QStringLiteral("1"));
    TRVData body = doc.Body();
    body.Clear();
    auto tagLast = [&body](const char *tag) {
        body.SetItemTag(body.ItemCount() - 1, QString::fromLatin1(tag));
    };
    auto addMarker = [&body, listNo] {
        TRVMarkerItemInfo marker;
        marker.ListNo = listNo;
        body.AddItem(marker);
    };
    const std::vector<std::pair<const char *, std::function<void()>>> steps = {
        {"paragraph", [&] { body.AddText(QStringLiteral("first"), 0, 0); }},
        {"run of the same style", [&] { body.AddText(QStringLiteral(" joined"), 0); }},
        {"run going on", [&] { body.AddText(QStringLiteral(" bold"), bold); }},
        {"tag of the last run", [&] { tagLast("t"); }},
        {"untagged run after the tagged one", [&] { body.AddText(QStringLiteral(" more"), bold); }},
        {"tab", [&] { body.AddTab(0); }},
        {"run after the tab", [&] { body.AddText(QStringLiteral("after tab"), 0); }},
        {"list marker", addMarker},
        {"list text", [&] { body.AddText(QStringLiteral("one"), 0); }},
        {"second marker", addMarker},
        {"break", [&] { body.AddItem(TRVBreakItemInfo()); }},
        {"empty paragraph", [&] { body.AddText(QString(), 0, 0); }},
        {"text in the empty paragraph", [&] { body.AddText(QStringLiteral("filled"), 0); }},
        {"table",
         [&] {
             TRVTable table = body.AddTable(1, 2);
             TRVData cell = table.Cell(0, 1);
             cell.Clear();
             cell.AddText(QStringLiteral("cell"), 0, 0);
         }},
        // The table's list entry was read before; the paragraph makes the table longer.
        {"paragraph in the table's last cell",
         [&] {
             body.GetTable(body.ItemCount() - 1).Cell(0, 1).AddText(QStringLiteral("more"), 0, 0);
         }},
        {"paragraph after the table", [&] { body.AddText(QStringLiteral("after"), 0, 0); }},
        {"new line in the last paragraph",
         [&] {
             body.SetAddParagraphMode(false);
             body.AddText(QStringLiteral("line"), bold, 0);
             body.SetAddParagraphMode(true);
         }},
        {"run on the new line", [&] { body.AddText(QStringLiteral(" goes on"), bold); }},
        {"text of several paragraphs", [&] { body.AddText(QStringLiteral("a\r\nb\nc"), 0); }},
        {"tagged paragraph",
         [&] {
             body.AddText(QStringLiteral("tail"), bold, 0);
             tagLast("u");
         }},
    };
    for (const auto &[name, step] : steps) {
        step();
        TRVDocument fresh;
        fresh.Assign(doc);
        ASSERT_EQ(DumpItems(doc.Body()), DumpItems(fresh.Body())) << "after the " << name;
    }
}

// A part built in one bulk edit reads as a fresh copy while the edit block is open and after
// it ends: tables copied or added meanwhile (one inside a copied cell, one added to a cell),
// and edits inside their cells after the cells' items were read.
TEST(RVDocumentCaches, MatchAFreshBuildThroughABulkEdit)
{
    TRVDocument source;
    TRVData sourceBody = source.Body();
    sourceBody.Clear();
    const TRVTable outer = sourceBody.AddTable(2, 2);
    TRVData outerCell = outer.Cell(0, 1);
    outerCell.Clear();
    outerCell.AddText(QStringLiteral("outer"), 0, 0);
    const TRVTable inner = outerCell.AddTable(1, 2);
    inner.Cell(0, 1).AddText(QStringLiteral("inner"), 0, 0);
    outerCell.AddText(QStringLiteral("after inner"), 0, 0);

    TRVDocument doc;
    TRVData body = doc.Body();
    body.Clear();
    TRVTable copy;
    // The copy's cell (0, 1) holds its own copy of the inner table as item 1.
    auto copiedInnerCell = [&copy] { return copy.Cell(0, 1).GetTable(1).Cell(0, 1); };
    const std::vector<std::pair<const char *, std::function<void()>>> steps = {
        {"paragraph", [&] { body.AddText(QStringLiteral("first"), 0, 0); }},
        {"copied table", [&] { copy = body.AddTableCopy(sourceBody.GetTable(0), 0); }},
        {"paragraph after it", [&] { body.AddText(QStringLiteral("between"), 0, 0); }},
        {"text in the copied inner table",
         [&] { copiedInnerCell().AddText(QStringLiteral("typed"), 0, 0); }},
        {"table added to a cell of the copy",
         [&] {
             TRVData cell = copy.Cell(1, 0);
             cell.AddTable(1, 1).Cell(0, 0).AddText(QStringLiteral("deep"), 0, 0);
             cell.AddText(QStringLiteral("after deep"), 0, 0);
         }},
        {"checkpoint on that table",
         [&] {
             TRVData cell = copy.Cell(1, 0);
             cell.SetItemCheckpoint(cell.ItemCount() - 2, {QStringLiteral("cp"), QString()});
         }},
        {"cell holding the inner copy emptied", [&] { copy.Cell(0, 1).Clear(); }},
        {"second copy", [&] { body.AddTableCopy(sourceBody.GetTable(0), 0); }},
        {"text in the second copy's inner table",
         [&] {
             body.GetTable(body.ItemCount() - 1)
                 .Cell(0, 1)
                 .GetTable(1)
                 .Cell(0, 0)
                 .AddText(QStringLiteral("typed too"), 0, 0);
         }},
        {"paragraph at the end", [&] { body.AddText(QStringLiteral("end"), 0, 0); }},
    };
    auto matchFresh = [&doc](const std::string &when) {
        TRVDocument fresh;
        fresh.Assign(doc);
        EXPECT_EQ(DumpItems(doc.Body()), DumpItems(fresh.Body())) << when;
    };
    {
        const TRVBulkEdit bulk(&doc, rvdpBody);
        for (const auto &[name, step] : steps) {
            step();
            matchFresh(std::string("after the ") + name);
        }
    }
    matchFresh("after the bulk edit");
    // Qt's own tree of frames holds the tables again.
    EXPECT_EQ(doc.TextDocument(rvdpBody)->rootFrame()->childFrames().size(), 2);
}

// A run's new tag keeps the items where its neighbours stay apart, and joins the runs that
// now read alike into one, as a fresh build does.
TEST(RVDocumentCaches, ATagChangeJoinsRunsThatNowReadAlike)
{
    TRVDocument doc;
    TRVData body = doc.Body();
    body.Clear();
    const char *const tags[] = {"a", "b", "c"};
    for (int i = 0; i < 3; ++i) {
        body.AddText(QStringLiteral("run%1 ").arg(i), 0, i == 0 ? 0 : -1);
        body.SetItemTag(i, QString::fromLatin1(tags[i]));
    }
    ASSERT_EQ(body.ItemCount(), 3);
    const struct
    {
        int item;
        const char *tag;
        int count;
    } steps[] = {{1, "x", 3}, {1, "a", 2}, {0, "c", 1}, {0, "d", 1}};
    for (const auto &step : steps) {
        body.SetItemTag(step.item, QString::fromLatin1(step.tag));
        TRVDocument fresh;
        fresh.Assign(doc);
        ASSERT_EQ(DumpItems(body), DumpItems(fresh.Body())) << "tag " << step.tag;
        EXPECT_EQ(body.ItemCount(), step.count) << "tag " << step.tag;
    }
}

} // namespace

TEST(RVDocumentLists, ApplyWithAStartValueAndRemoveAreOneUndoStepEach)
{
    TRVDocument doc;
    TRVData body = doc.Body();
    body.Clear();
    for (const char *text : {"before", "one", "two", "three", "after"}) {
        body.AddText(QString::fromLatin1(text), 0, 0);
    }
    TRVListInfo numbered;
    TRVListLevel level;
    level.ListType = rvlstDecimal;
    level.FormatString = QStringLiteral("%0:s.");
    numbered.Levels.append(level);
    const int listNo = doc.Style().FindOrAddListStyle(numbered, QStringLiteral("1"));
    QTextDocument *text = doc.TextDocument(rvdpBody);
    const int from = text->findBlockByNumber(1).position();
    const int to = text->findBlockByNumber(3).position() + 2;
    const auto markers = [&body] {
        QStringList shown;
        for (int i = 0; i < body.ItemCount(); ++i) {
            if (body.GetItemStyle(i) == rvsListMarker) {
                shown.append(body.GetMarkerText(i));
            }
        }
        return shown;
    };

    EXPECT_FALSE(doc.ApplyListStyle(rvdpBody, from, to, listNo + 1, 0, 1, false));
    ASSERT_TRUE(doc.ApplyListStyle(rvdpBody, from, to, listNo, 0, 4, true));
    EXPECT_EQ(markers(), (QStringList{"4.", "5.", "6."}));
    EXPECT_TRUE(doc.IsListStyleUsed(listNo));
    EXPECT_FALSE(text->firstBlock().textList());
    EXPECT_FALSE(text->lastBlock().textList());

    text->undo();
    EXPECT_EQ(markers(), QStringList());
    text->redo();
    EXPECT_EQ(markers(), (QStringList{"4.", "5.", "6."}));

    doc.RemoveLists(rvdpBody, from, to);
    EXPECT_EQ(markers(), QStringList());
    EXPECT_FALSE(doc.IsListStyleUsed(listNo));
    text->undo();
    EXPECT_EQ(markers(), (QStringList{"4.", "5.", "6."}));
}

// Style numbers are read back from the formats the part stores, and formats are written from
// the style records; both follow a style record edited in place and a part cleared and
// filled again.
TEST(RVDocumentStyles, ItemStylesFollowStyleRecordsEditedInPlaceAndAClearedPart)
{
    TRVDocument doc;
    TRVData body = doc.Body();
    body.Clear();
    TFontInfo bold;
    bold.Bold = true;
    const int boldNo = doc.Style().FindOrAddTextStyle(bold);
    body.AddText(QStringLiteral("plain"), 0, 0);
    body.AddText(QStringLiteral("bold"), boldNo);
    ASSERT_EQ(body.GetItemStyle(1), boldNo);

    // The record no longer matches the run's format: the run reads as a style equal to it.
    TFontInfo italic;
    italic.Italic = true;
    doc.Style().TextStyles[boldNo] = italic;
    const int readBack = body.GetItemStyle(1);
    EXPECT_NE(readBack, boldNo);
    EXPECT_TRUE(doc.Style().TextStyle(readBack) == bold);

    // New text in the edited style is written from the record as it is now.
    body.Clear();
    body.AddText(QStringLiteral("italic"), boldNo, 0);
    EXPECT_EQ(body.GetItemStyle(0), boldNo);
    EXPECT_TRUE(doc.Style().TextStyle(body.GetItemTextStyle(0)) == italic);
}

TEST(RVDocumentBackground, AChangeIsOneUndoStepThatMarksTheDocumentModified)
{
    TRVDocument doc;
    doc.Body().AddText(QStringLiteral("text"), 0, 0);
    doc.SetModified(false);
    int changes = 0;
    QObject::connect(&doc, &TRVDocument::BackgroundChanged, [&changes] { ++changes; });

    TRVBackground background;
    background.Color = QColor(Qt::yellow);
    background.Image = QImage(4, 4, QImage::Format_RGB32);
    background.Style = rvbgCentered;
    doc.ChangeBackground(background);
    EXPECT_EQ(doc.Background(), background);
    EXPECT_TRUE(doc.IsModified());

    QTextDocument *text = doc.TextDocument(rvdpBody);
    ASSERT_TRUE(text->isUndoAvailable());
    text->undo();
    EXPECT_EQ(doc.Background(), TRVBackground());
    EXPECT_FALSE(doc.IsModified()) << "undone back to the saved state";
    text->redo();
    EXPECT_EQ(doc.Background(), background);
    EXPECT_EQ(changes, 3);

    // The same background again is no change and no undo step.
    text->clearUndoRedoStacks();
    doc.ChangeBackground(background);
    EXPECT_FALSE(text->isUndoAvailable());
}
