/*
 * Checks how a table of contents is found, read and inserted in a rich text document. The first
 * tests build small item lists by hand and run the reading functions on them: the range between
 * the markers, the text of a heading, the number in an anchor name and the map of anchors. The
 * later ones use a fixture with heading styles and a fake paginator, call InsertTocAt and compare
 * the resulting paragraphs, tags and checkpoints with string lists. The paginator has to be set
 * before the insertion, since page numbers in the entries come from it.
 */
#include "translation/TocBuilder.h"

#include "common/FakePaginator.h"
#include "common/QtPrinters.h"
#include "platform/richview/model/RVDocument.h"
#include "platform/richview/model/TVBItemInfo.h"
#include "translation/BrailleConverter.h"
#include "translation/DocMarkers.h"
#include "translation/TranslationTestSupport.h"

#include <QTextDocument>
#include <gtest/gtest.h>
#include <vector>

namespace {

// One item of a document built for a case: a paragraph of text (or, with `field`, a page
// number in the paragraph before), its tag and checkpoint.
struct ItemRow
{
    ItemRow(const char *text, const char *tag = "", const char *checkpoint = "", bool field = false)
        : text(QLatin1String(text))
        , tag(QLatin1String(tag))
        , checkpoint(QLatin1String(checkpoint))
        , field(field)
    {}

    QString text;
    QString tag;
    QString checkpoint;
    bool field;
};

// Replaces the content of the body with the rows in their order, so the index of a row is the
// index of its item. The handle comes by value but refers to the document, which is why the
// callers see the change.
void Build(TRVData body, const std::vector<ItemRow> &items)
{
    body.Clear();
    for (const ItemRow &row : items) {
        if (row.field) {
            TTVBPageNumberItemInfo field;
            field.Tag = row.tag;
            // Added without a paragraph number, so the field continues the paragraph of the item
            // before it; the text branch passes 0 and starts a new one.
            body.AddItem(field);
        } else {
            TTVBTextItemInfo text(0);
            text.ItemText = row.text;
            text.Tag = row.tag;
            body.AddItem(text, 0);
        }
        if (!row.checkpoint.isEmpty()) {
            body.SetItemCheckpoint(body.ItemCount() - 1, {row.checkpoint, QString()});
        }
    }
}

struct RangeCase
{
    const char *name;
    std::vector<ItemRow> items;
    bool found;
    int first;
    int last;
    friend void PrintTo(const RangeCase &c, std::ostream *os) { *os << c.name; }
};

class FindTocRangeTest : public testing::TestWithParam<RangeCase>
{
};

} // namespace

TEST_P(FindTocRangeTest, FindsTheTableBetweenItsMarkers)
{
    const RangeCase &c = GetParam();
    TRVDocument doc;
    Build(doc.Body(), c.items);
    // No case expects 99, so a function that left first alone would be caught, also when there is
    // no table to find.
    int first = 99;
    int last = 99;
    EXPECT_EQ(FindTocRange(doc.Body(), first, last), c.found);
    EXPECT_EQ(first, c.first);
    if (c.found) {
        EXPECT_EQ(last, c.last);
    }
}

// The indexes follow from the rows: in currentMarkers the title is item 1, "One" 2, its page
// number 3 and "Two", which holds the end marker, 4, so the range is 1 to 4. In lostEnd the
// untagged "Chapter" at 4 ends the range at 3, and the tagged "Three" behind it does not extend
// it. Without a start marker the range begins at the first entry tag, while an end marker alone
// makes no table.
INSTANTIATE_TEST_SUITE_P(
    Markers, FindTocRangeTest,
    testing::Values(
        RangeCase{"currentMarkers",
                  {{"before"},
                   {"Contents", "", "<tvbToc"},
                   {"One", "#tvbToc1"},
                   {"", "#tvbToc1", "", true},
                   {"Two", "#tvbToc2", "tvbToc>"},
                   {"after"}},
                  true,
                  1,
                  4},
        RangeCase{"legacyMarkers",
                  {{"Contents", "", "begintoc"}, {"One", "#tvbToc1", "endtoc"}, {"after"}},
                  true,
                  0,
                  1},
        // Entries whose end checkpoint was lost: the first text item without an entry tag
        // ends the range; the page-number field in between does not.
        RangeCase{"lostEnd",
                  {{"Contents", "", "<tvbToc"},
                   {"One", "#tvbToc1"},
                   {"", "", "", true},
                   {"Two", "#tvbToc2"},
                   {"Chapter"},
                   {"Three", "#tvbToc3"}},
                  true,
                  0,
                  3},
        RangeCase{"lostEndAtDocumentEnd",
                  {{"text"}, {"Contents", "", "<tvbToc"}, {"One", "#tvbToc1"}},
                  true,
                  1,
                  2},
        RangeCase{"startFromFirstEntryTag",
                  {{"text"}, {"One", "#tvbToc1"}, {"Two", "#tvbToc2", "tvbToc>"}, {"after"}},
                  true,
                  1,
                  2},
        RangeCase{"noTable", {{"text"}, {"more"}}, false, -1, -1},
        RangeCase{"endWithoutStart", {{"text"}, {"last", "", "tvbToc>"}}, false, -1, -1}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(TocBuilder, HeadingTextJoinsTheParagraphsItems)
{
    TRVDocument doc;
    TRVData body = doc.Body();
    body.Clear();
    TRVListInfo list;
    TRVListLevel level;
    level.ListType = rvlstDecimal;
    level.FormatString = QStringLiteral("%0:s.");
    list.Levels.append(level);
    const int listNo = doc.Style().FindOrAddListStyle(list, QStringLiteral("Numbering"));
    TRVMarkerItemInfo marker;
    marker.ListNo = listNo;
    body.AddItem(marker);
    // AddText splits at the tab, so the body holds the marker 0, "Getting" 1, the tab 2, "started"
    // 3 and the score 4. The next paragraph begins at item 5 and must not become part of the
    // heading.
    body.AddText(QStringLiteral("Getting\tstarted"), 0);
    TTVBMusicItemInfo score;
    score.Text = QStringLiteral(" (score)");
    body.AddItem(score);
    body.AddText(QStringLiteral("next paragraph"), 0, 0);

    EXPECT_EQ(GetHeadingText(body, 0), QStringLiteral("1. Getting started (score)"));
    // Reading starts at the item given, not at the start of its paragraph: from item 2 the marker
    // and "Getting" are left out, and the tab gives the leading space.
    EXPECT_EQ(GetHeadingText(body, 2), QStringLiteral(" started (score)"));
}

// Anything but a positive number that fits an int gives -1. Zero is refused too: "#tvbToc0" is the
// tag of the line with the column titles, which belongs to no heading. The last name is refused
// because its number is too large.
TEST(TocBuilder, HeadingNumberReadsOnlyDigitsAfterThePrefix)
{
    EXPECT_EQ(TocHeadingNumber(QStringLiteral("tvbToc12")), 12);
    for (const char *name : {"tvbToc", "tvbToc0", "tvbToc>", "<tvbToc", "tvbToc1a", "tvbToc 1",
                             "tvbToc+1", "Intro", "tvbToc99999999999"}) {
        EXPECT_EQ(TocHeadingNumber(QLatin1String(name)), -1) << name;
    }
}

TEST(TocBuilder, AnchorsNameTheHeadingOfEveryEntry)
{
    TRVDocument doc;
    Build(doc.Body(), {{"Contents", "", "<tvbToc"},
                       {"Left", "#tvbToc0"},
                       {"One", "#tvbToc1"},
                       {"Kept bookmark", "#Intro"},
                       {"Three", "#tvbToc3", "tvbToc>"},
                       {"Body text", "#elsewhere"}});
    const QHash<QString, int> anchors = CollectTocAnchors(doc.Body());
    // The value is the place of the entry in the table, counted from 1. "#tvbToc0" is skipped
    // without being counted, so "One" is 1, the bookmark "Intro" counts as 2 and "Three" is 3. The
    // tag after the end marker lies outside the range and is not collected.
    EXPECT_EQ(anchors, (QHash<QString, int>{{"tvbToc1", 1}, {"Intro", 2}, {"tvbToc3", 3}}));

    TRVDocument none;
    Build(none.Body(), {{"text", "#somewhere"}});
    EXPECT_TRUE(CollectTocAnchors(none.Body()).isEmpty());
}

// ----- inserting a table of contents

namespace {

const QString G1 = StoredTable("en-ueb-g1.ctb");

QString Br(const QString &text)
{
    TLouisTranslator translator;
    return translator.TranslateText(text, cdToBraille, G1, QStringLiteral("unicode.dis"));
}

// The paragraphs of a list as "text|tag" lines, "!" in front for a page break, a tab as
// "\t"; and the checkpoints as "item:name".
QStringList Paragraphs(const TRVData &data)
{
    QStringList lines;
    for (int i = 0; i < data.ItemCount(); ++i) {
        if (data.IsParaStart(i)) {
            lines.append(data.PageBreakBefore(i) ? QStringLiteral("!") : QString());
        }
        const int style = data.GetItemStyle(i);
        lines.last() += style >= 0 ? data.GetItemText(i) : style == rvsTab ? "\t" : "[obj]";
        const QString tag = data.GetItemTag(i);
        // Just the tag of a paragraph's last item is shown; a tag on an earlier item does not
        // appear in the result.
        if (!tag.isEmpty() && (i + 1 == data.ItemCount() || data.IsParaStart(i + 1))) {
            lines.last() += u'|' + tag;
        }
    }
    return lines;
}

QStringList Checkpoints(const TRVData &data)
{
    QStringList names;
    for (const TRVCheckpointEntry &entry : data.GetCheckpoints()) {
        names.append(QStringLiteral("%1:%2").arg(entry.ItemNo).arg(entry.Checkpoint.Name));
    }
    return names;
}

// A document with heading paragraph styles for levels 1 to 3, a fake paginator over its body
// and the settings of a table of contents.
class InsertTocTest : public testing::Test
{
protected:
    InsertTocTest()
        : paginator(doc.TextDocument(rvdpBody))
    {
        UseTestTableFolders();
        settings.BrailleOptions().DefaultCode = G1;
        settings.BrailleOptions().DisFile = QStringLiteral("unicode.dis");
        settings.Config().TOCOptions().ShowPrintPage = true;
        doc.SetPaginator(&paginator);
        doc.Body().Clear();
        for (int level = 1; level <= 3; ++level) {
            TParaInfo para;
            para.OutlineLevel = level;
            headingPara[level] = doc.Style().FindOrAddParaStyle(para);
        }
        TFontInfo font;
        font.Bold = true;
        font.Color = Qt::darkBlue;
        headingFont = doc.Style().FindOrAddTextStyle(font);
    }

    // Appends a heading; the outline level of its paragraph style is what makes it one. With
    // printPage left at 0 the print table shows the page from the paginator. A number given here
    // is what the Braille table shows as the print page, next to the Braille page from the
    // paginator.
    void Heading(const QString &text, int level = 1, int printPage = 0)
    {
        TTVBTextItemInfo item(headingFont);
        item.ItemText = text;
        item.PrintPageNo = printPage;
        doc.Body().AddItem(item, headingPara[level]);
    }
    void Text(const QString &text, bool pageBreak = false)
    {
        doc.Body().AddText(text, 0, 0);
        if (pageBreak) {
            doc.Body().SetPageBreakBefore(doc.Body().ItemCount() - 1, true);
        }
    }
    // The entry paragraphs of the table: "text|tag".
    QStringList Entries()
    {
        int first = -1;
        int last = -1;
        EXPECT_TRUE(FindTocRange(doc.Body(), first, last));
        QStringList lines;
        for (int i = first; i <= last; ++i) {
            // Keeps the tagged items that start a paragraph, so the title and the page numbers
            // give no lines of their own. GetHeadingText turns the tab into a space: an entry
            // reads "Intro 2|#tvbToc1" here but has "\t" in Paragraphs.
            if (doc.Body().GetItemTag(i).startsWith(u'#') && doc.Body().IsParaStart(i)) {
                QString line = GetHeadingText(doc.Body(), i);
                line += u'|' + doc.Body().GetItemTag(i);
                lines.append(line);
            }
        }
        return lines;
    }

    TSettingsScope settings;
    TRVDocument doc;
    TFakePaginator paginator;
    int headingPara[4] = {0, 0, 0, 0};
    int headingFont = 0;
};

} // namespace

TEST_F(InsertTocTest, PrintTableAtTheStartLinksEveryHeadingWithItsPage)
{
    Heading("Intro");
    Text("text a");
    Heading("Details", 2);
    Heading("Deep", 3); // below the levels asked for
    Text("text b");
    Heading("Next", 1);
    doc.Body().SetPageBreakBefore(doc.Body().ItemCount() - 1, true);
    const QStringList before = Paragraphs(doc.Body());

    // Levels 1 and 2 are asked for at item 0. The table fills page 1 and the text after it starts
    // page 2, so "Intro" and "Details" show 2, and "Next", which has its own break, shows 3.
    // "Deep" gets neither an entry nor an anchor.
    ASSERT_TRUE(InsertTocAt(doc, 2, 0, "Contents", ".", dtPrintRich));
    TRVData body = doc.Body();
    EXPECT_EQ(Paragraphs(body), (QStringList{"Contents", "Intro\t2|#tvbToc1", "Details\t2|#tvbToc2",
                                             "Next\t3|#tvbToc3", "!Intro", "text a", "Details",
                                             "Deep", "text b", "!Next"}));
    // The title is one item and an entry three (text, tab, page number), so three entries end at
    // item 9 and the first heading moves to item 10. Anchor numbers follow the listed headings:
    // "Details" at 12 is 2 and "Next" at 15 is 3, with "Deep" at 13 passed over.
    EXPECT_EQ(Checkpoints(body),
              (QStringList{"0:<tvbToc", "9:tvbToc>", "10:tvbToc1", "12:tvbToc2", "15:tvbToc3"}));
    int first = -1;
    int last = -1;
    ASSERT_TRUE(FindTocRange(body, first, last));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(last, 9);

    // The title is centred in the headings' font; entries are links with their level, and
    // the headings keep their print page for a translation.
    const TRVStyle &style = doc.Style();
    EXPECT_EQ(style.ParaStyle(body.GetItemPara(0)).Alignment, rvaCenter);
    EXPECT_FALSE(style.TextStyle(body.GetItemStyle(0)).Bold);
    const TFontInfo &entryFont = style.TextStyle(body.GetItemStyle(1));
    EXPECT_TRUE(entryFont.Jump);
    EXPECT_EQ(entryFont.Color, QColor(Qt::darkBlue));
    const TParaInfo &entryPara = style.ParaStyle(body.GetItemPara(4));
    EXPECT_EQ(entryPara.LeftIndent, 24);
    ASSERT_EQ(entryPara.Tabs.size(), 1);
    EXPECT_EQ(entryPara.Tabs.at(0).Align, rvtaRight);
    EXPECT_EQ(entryPara.Tabs.at(0).Leader, QStringLiteral("."));
    auto run = [&](int i) { return dynamic_cast<TTVBTextItemInfo &>(*body.GetItem(i)); };
    EXPECT_EQ(run(4).NewTag, QStringLiteral("2"));
    EXPECT_EQ(run(4).PrintPageNo, 2);
    EXPECT_EQ(run(12).PrintPageNo, 2);
    EXPECT_EQ(run(15).PrintPageNo, 3);

    // One undo takes it all back.
    body.TextDocument()->undo();
    EXPECT_EQ(Paragraphs(doc.Body()), before);
    EXPECT_TRUE(Checkpoints(doc.Body()).isEmpty());
}

TEST_F(InsertTocTest, ATableOfThreePagesMovesTheHeadingsAfterItByTwo)
{
    TFakePaginator threePerPage(doc.TextDocument(rvdpBody), 3);
    doc.SetPaginator(&threePerPage);
    for (int k = 1; k <= 7; ++k) {
        Heading(QStringLiteral("Part %1").arg(k));
        Text(QStringLiteral("text %1").arg(k));
    }
    // Eight paragraphs at three to a page need three pages, where a table of one page would put
    // "Part 1" on page 2. The entries must therefore hold the numbers that apply once the table
    // has its full length, and "Part 1" shows 4.
    ASSERT_TRUE(InsertTocAt(doc, 1, 0, "Contents", ".", dtPrintRich));
    // Title and seven entries: three pages. Every entry shows the page its heading is on.
    TRVData body = doc.Body();
    int first = -1;
    int last = -1;
    ASSERT_TRUE(FindTocRange(body, first, last));
    EXPECT_EQ(threePerPage.PageOfPosition(body.ItemPosition(last, 1)), 3);
    const QHash<QString, int> anchors = CollectTocAnchors(body);
    ASSERT_EQ(anchors.size(), 7);
    for (int i = first; i <= last; ++i) {
        const QString tag = body.GetItemTag(i);
        if (!tag.startsWith(u'#') || body.IsParaStart(i)) {
            continue; // the page numbers only
        }
        const int heading = body.FindCheckpointByName(tag.mid(1));
        ASSERT_GE(heading, 0) << tag.toStdString();
        EXPECT_EQ(body.GetItemText(i).toInt(), body.GetItemPageNo(heading, 1)) << tag.toStdString();
    }
    EXPECT_EQ(Entries().first(), QStringLiteral("Part 1 4|#tvbToc1"));
}

TEST_F(InsertTocTest, BrailleEntriesShowPrintAndBraillePagesInBraille)
{
    // The page digits are turned into Braille, while the prefixes "p" and "b" go in as they are.
    // "Intro" gets print page 5 from its heading and Braille page 1 from the paginator, in this
    // order and without a space between them.
    settings.Config().TOCOptions().ShowPrintNumberInBraille = true;
    settings.Config().TOCOptions().PrintPrefix = QStringLiteral("p");
    settings.Config().TOCOptions().BraillePrefix = QStringLiteral("b");
    Text("Preface");
    Heading("Intro", 1, 5);
    Text("text");
    Heading("Later", 1, 9);
    doc.Body().SetPageBreakBefore(doc.Body().ItemCount() - 1, true);

    // The title text is cut at "|" into the title and the two words of a column line, which gets
    // the tag "#tvbToc0". The position is one past the last item, so the table is appended and the
    // headings stay on pages 1 and 2.
    ASSERT_TRUE(
        InsertTocAt(doc, 1, doc.Body().ItemCount(), "Contents|Title|Page", "", dtBrailleRich));
    TRVData body = doc.Body();
    // At the end, on a page of its own (page 3): the headings before it keep their pages.
    EXPECT_EQ(Paragraphs(body), (QStringList{"Preface", "Intro", "text", "!Later", "!Contents",
                                             "Title\tPage|#tvbToc0",
                                             "Intro\tp" + Br("5") + "b" + Br("1") + "|#tvbToc1",
                                             "Later\tp" + Br("9") + "b" + Br("2") + "|#tvbToc2"}));
    EXPECT_EQ(Checkpoints(body),
              (QStringList{"1:tvbToc1", "3:tvbToc2", "4:<tvbToc", "7:<tvbToc", "13:tvbToc>"}));
    auto run = [&](int i) { return dynamic_cast<TTVBTextItemInfo &>(*body.GetItem(i)); };
    EXPECT_EQ(run(5).NewTag, QStringLiteral("0"));
    EXPECT_EQ(run(8).NewTag, QStringLiteral("1"));
    EXPECT_EQ(run(8).PrintPageNo, 5);
}

TEST_F(InsertTocTest, WithoutPageNumbersEntriesAreTitlesOnly)
{
    settings.Config().TOCOptions().ShowPrintPage = false;
    Heading("Intro");
    Text("text");
    ASSERT_TRUE(InsertTocAt(doc, 1, 1, "", ".", dtPrintRich));
    // No title: the start marker goes on the first entry. Inserted inside the document, the
    // table and the paragraph after it each start a page.
    EXPECT_EQ(Paragraphs(doc.Body()), (QStringList{"Intro", "!Intro|#tvbToc1", "!text"}));
    // One entry of one item: its end marker stands for both; the entry tag finds the start.
    EXPECT_EQ(Checkpoints(doc.Body()), (QStringList{"0:tvbToc1", "1:tvbToc>"}));
    EXPECT_EQ(Entries(), QStringList{"Intro|#tvbToc1"});
}

TEST_F(InsertTocTest, AHeadingWithABookmarkIsLinkedByIt)
{
    Heading("Intro");
    doc.Body().SetItemCheckpoint(0, {"Introduction", QString()});
    Heading("Next");
    ASSERT_TRUE(InsertTocAt(doc, 1, 0, "Contents", ".", dtPrintRich));
    // The heading's own checkpoint becomes the link target and is not renamed. It still uses up
    // number 1, so the next heading gets tvbToc2 and not tvbToc1.
    EXPECT_EQ(Entries(), (QStringList{"Intro 2|#Introduction", "Next 2|#tvbToc2"}));
    EXPECT_EQ(CollectTocAnchors(doc.Body()),
              (QHash<QString, int>{{"Introduction", 1}, {"tvbToc2", 2}}));
    EXPECT_GE(doc.Body().FindCheckpointByName("Introduction"), 0);
}

TEST_F(InsertTocTest, RebuildingAfterHeadingsChangedLeavesEachAnchorOnce)
{
    // The anchors of an earlier table; since then a heading came before them and "Beta"
    // became body text.
    Heading("New first");
    Heading("Alpha");
    Text("Beta");
    Heading("Gamma");
    // Names of this form count as anchors of an earlier table, not as bookmarks to keep, and are
    // given out again by position. "Alpha" goes from tvbToc1 to tvbToc2, which "Beta" holds here,
    // so the old names have to be removed or two items would share one.
    doc.Body().SetItemCheckpoint(1, {"tvbToc1", QString()});
    doc.Body().SetItemCheckpoint(2, {"tvbToc2", QString()});
    doc.Body().SetItemCheckpoint(3, {"tvbToc3", QString()});

    ASSERT_TRUE(InsertTocAt(doc, 1, 0, "Contents", ".", dtPrintRich));
    EXPECT_EQ(Entries(),
              (QStringList{"New first 2|#tvbToc1", "Alpha 2|#tvbToc2", "Gamma 2|#tvbToc3"}));
    const TRVData body = doc.Body();
    EXPECT_EQ(Checkpoints(body),
              (QStringList{"0:<tvbToc", "9:tvbToc>", "10:tvbToc1", "11:tvbToc2", "13:tvbToc3"}));
    EXPECT_EQ(body.GetItemText(11), QStringLiteral("Alpha"));
    EXPECT_EQ(body.GetItemText(13), QStringLiteral("Gamma"));
}

TEST_F(InsertTocTest, NoHeadingInsertsOnlyTheRoom)
{
    Text("just text");
    Text("more");
    // The result tells whether a table was made, not whether the document changed: the empty
    // paragraph on its own page stays, and "more" starts the page after it.
    EXPECT_FALSE(InsertTocAt(doc, 3, 1, "Contents", ".", dtPrintRich));
    EXPECT_EQ(Paragraphs(doc.Body()), (QStringList{"just text", "!", "!more"}));
    EXPECT_FALSE(InsertTocAt(doc, 0, 0, "Contents", ".", dtPrintRich));
}

TEST_F(InsertTocTest, TheTableBeforeAListParagraphIsNoListItem)
{
    TRVListInfo list;
    TRVListLevel level;
    level.ListType = rvlstDecimal;
    level.FormatString = QStringLiteral("%0:s.");
    list.Levels.append(level);
    TRVMarkerItemInfo marker;
    marker.ListNo = doc.Style().FindOrAddListStyle(list, QStringLiteral("Numbering"));
    Heading("Intro");
    doc.Body().AddItem(marker);
    doc.Body().AddText("item", 0);

    ASSERT_TRUE(InsertTocAt(doc, 1, 1, "Contents", ".", dtPrintRich));
    EXPECT_EQ(Paragraphs(doc.Body()),
              (QStringList{"Intro", "!Contents", "Intro\t1|#tvbToc1", "![obj]item"}));
    EXPECT_NE(doc.Body().GetItemStyle(1), rvsListMarker);
    // The marker is the last item but one. Its number is still "1.", so the table took no number
    // from the list.
    EXPECT_EQ(doc.Body().GetMarkerText(doc.Body().ItemCount() - 2), QStringLiteral("1."));
}
