/*
 * Checks TranslateDoc, which turns one item list of a rich text document into another, to Braille
 * or back to print. The fixture holds a print and a Braille document and one translator; a typical
 * test fills the print body, calls Translate and reads the Braille body as short text lines, and
 * some then translate back into a third document. Expected Braille comes from a translation of the
 * single text, so the tests are about structure: styles, tags, checkpoints, tables, lists, page
 * breaks and the caret. Progress callbacks run inside the call, and the last test uses them to
 * change or close a document midway.
 */
#include "common/QtPrinters.h"
#include "platform/richview/ItemDump.h"
#include "platform/richview/model/RVDocument.h"
#include "platform/richview/model/TVBItemInfo.h"
#include "translation/BrailleConverter.h"
#include "translation/DocMarkers.h"
#include "translation/DocTranslator.h"
#include "translation/TranslationTestSupport.h"
#include "translation/internal/DocTranslation.h"

#include <QPointer>
#include <QTextDocument>
#include <QTextFrame>
#include <gtest/gtest.h>
#include <vector>

namespace {

const QString G1 = StoredTable("en-ueb-g1.ctb");
const QString G2 = StoredTable("en-ueb-g2.ctb");

// The Braille of a print text as a single translation gives it.
QString Br(const QString &text, const QString &table = G1)
{
    TLouisTranslator translator;
    return translator.TranslateText(text, cdToBraille, table, QStringLiteral("unicode.dis"));
}

// The items of a list as "P text" (paragraph start), "L text" (line start) or "- text",
// with "!" after the mark for a page break and non-text items by their style number.
QStringList Lines(const TRVData &data)
{
    QStringList lines;
    for (int i = 0; i < data.ItemCount(); ++i) {
        QString line = data.IsParaStart(i)     ? QStringLiteral("P")
                       : data.IsFromNewLine(i) ? QStringLiteral("L")
                                               : QStringLiteral("-");
        if (data.PageBreakBefore(i)) {
            line += u'!';
        }
        const int style = data.GetItemStyle(i);
        line += u' ';
        line += style >= 0 ? data.GetItemText(i) : QStringLiteral("[%1]").arg(style);
        lines.append(line);
    }
    return lines;
}

TTVBTextItemInfo TextRun(const QString &text, int styleNo = 0)
{
    TTVBTextItemInfo item(styleNo);
    item.ItemText = text;
    return item;
}

// Fills an item list (a new one holds an empty paragraph) with paragraphs of text.
void AddParagraphs(TRVData data, const QStringList &texts)
{
    // A new document or cell has one empty paragraph; without this it would stay in front and move
    // the index of what follows by one. The count is tested first, so item 0 is read only when it
    // exists. A list with content is kept and gets the texts appended.
    if (data.ItemCount() == 1 && data.GetItemText(0).isEmpty()) {
        data.Clear();
    }
    for (const QString &text : texts) {
        data.AddText(text, 0, 0);
    }
}

void SetCheckpoint(TRVData data, int itemNo, const QString &name)
{
    data.SetItemCheckpoint(itemNo, {name, QString()});
}

class TranslateDocTest : public testing::Test
{
protected:
    // Puts both bodies in a known state. Print is empty, so the first item a test adds has index
    // 0; Braille holds old text, so a comparison of its whole content also shows that the
    // translation replaced it.
    void SetUp() override
    {
        UseTestTableFolders();
        settings.BrailleOptions().DefaultCode = G1;
        settings.BrailleOptions().DisFile = QStringLiteral("unicode.dis");
        print.Body().Clear();
        braille.Body().AddText(QStringLiteral("old content"), 0, 0);
    }

    // The caret goes in as an item index of the print body and comes back in the same variable as
    // one of the Braille body. It is a member so that a test can read the result after the call.
    bool Translate(int caret = 0)
    {
        mappedCaret = caret;
        return translator.TranslateDoc(print.Body(), braille.Body(), mappedCaret, cdToBraille);
    }
    // Translates what the Braille body holds at the moment, including changes a test made after
    // Translate, into target. The mapped caret is dropped.
    bool BackTranslate(TRVDocument &target)
    {
        int caret = 0;
        target.Body().Clear();
        return translator.TranslateDoc(braille.Body(), target.Body(), caret, cdToPrint);
    }

    TSettingsScope settings;
    TRVDocument print;
    TRVDocument braille;
    // One translator serves a whole test, so a progress callback stays set for later calls until
    // another replaces it.
    TLouisTranslator translator;
    int mappedCaret = 0;
};

} // namespace

// ----- progress

struct ProgressCase
{
    const char *name;
    int items;
    std::vector<int> reportedAt; // completed values, the first 0 and the last the item count
    friend void PrintTo(const ProgressCase &c, std::ostream *os) { *os << c.name; }
};

class TranslateDocProgress : public TranslateDocTest,
                             public testing::WithParamInterface<ProgressCase>
{
};

TEST_P(TranslateDocProgress, ReportsInStepsOfTheBodysSize)
{
    const ProgressCase &c = GetParam();
    for (int i = 0; i < c.items; ++i) {
        print.Body().AddText(QStringLiteral("a"), 0, 0);
    }
    ASSERT_EQ(print.Body().ItemCount(), c.items);
    std::vector<int> reported;
    translator.SetOnTranslating([&](QObject *sender, const QString &msg, int completed, int total) {
        EXPECT_EQ(sender, &translator);
        EXPECT_EQ(msg, QString());
        EXPECT_EQ(total, c.items);
        reported.push_back(completed);
    });
    ASSERT_TRUE(Translate());
    // The percentage rounds halves to the even number. With 400 items, 82 done is 20.5 %, which
    // gives 20 and is not more than the step; 83 gives 21 and is reported. The next report needs
    // more than 41, and 166 is 41.5 %, which gives 42. With 10 items, 5 done is exactly 20 above
    // the 30 % reported at 3, so the next report waits for 6. The full count is reported even when
    // it is less than a step away.
    EXPECT_EQ(reported, c.reportedAt);
}

// Steps of 20 % up to 500 items, 10 % below 1000 and 15 % from 1000 on; a report comes when
// the rounded percentage has moved more than a step since the last one.
INSTANTIATE_TEST_SUITE_P(
    Schedule, TranslateDocProgress,
    testing::Values(ProgressCase{"items400", 400, {0, 83, 166, 251, 334, 400}},
                    ProgressCase{
                        "items700", 700, {0, 74, 151, 228, 305, 382, 459, 536, 613, 690, 700}},
                    ProgressCase{"items1000", 1000, {0, 155, 315, 475, 635, 795, 955, 1000}},
                    ProgressCase{"items10", 10, {0, 3, 6, 9, 10}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(TranslateDocTest, HeadersFootersAndCellsReportNoProgress)
{
    print.Part(rvdpHeader).Clear();
    print.Part(rvdpHeader).AddText(QStringLiteral("header"), 0, 0);
    print.Part(rvdpFooter).Clear();
    print.Part(rvdpFooter).AddText(QStringLiteral("footer"), 0, 0);
    print.Body().AddText(QStringLiteral("before"), 0, 0);
    TRVTable table = print.Body().AddTable(2, 2);
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 2; ++c) {
            table.Cell(r, c).Clear();
            AddParagraphs(table.Cell(r, c), {"x", "y", "z"});
        }
    }
    print.Body().AddText(QStringLiteral("after"), 0, 0);

    std::vector<std::pair<int, int>> reported;
    translator.SetOnTranslating([&](QObject *, const QString &, int completed, int total) {
        reported.emplace_back(completed, total);
    });
    // This value is no item index of the header, and it has to come back unchanged.
    int caret = -2;
    ASSERT_TRUE(translator.TranslateDoc(print.Part(rvdpHeader), braille.Part(rvdpHeader), caret,
                                        cdToBraille));
    EXPECT_EQ(caret, -2);
    caret = -3;
    ASSERT_TRUE(translator.TranslateDoc(print.Part(rvdpFooter), braille.Part(rvdpFooter), caret,
                                        cdToBraille));
    EXPECT_TRUE(reported.empty());
    EXPECT_EQ(Lines(braille.Part(rvdpHeader)), QStringList{"P " + Br("header")});

    // The callback from above is still set. The twelve paragraphs in the cells would show as a
    // larger total or as further reports. With three items, one item is 33 % and above the step,
    // so the counts from 0 to 3 come once each.
    ASSERT_TRUE(Translate());
    // Only the body's three items are counted: the cells report nothing of their own.
    EXPECT_EQ(reported, (std::vector<std::pair<int, int>>{{0, 3}, {1, 3}, {2, 3}, {3, 3}}));
}

// ----- regions made by an earlier translation

TEST_F(TranslateDocTest, TableOfContentsBecomesOnePlaceholderAndTakesNoPageBreak)
{
    TRVData body = print.Body();
    AddParagraphs(body, {"before", "Contents", "One", "Two", "Chapter", "next"});
    SetCheckpoint(body, 1, TocStartCheckpoint);
    body.SetItemTag(2, "#tvbToc1");
    body.SetItemTag(3, "#tvbToc2");
    SetCheckpoint(body, 3, TocEndCheckpoint);
    body.SetPageBreakBefore(4, true);
    body.SetPageBreakBefore(5, true);

    // Items 1 to 3 become the one empty paragraph. The break before "Chapter" goes with the table,
    // since inserting a table before text sets such a break, while the one before "next" belongs
    // to the text and stays. The caret is on item 2, "One".
    ASSERT_TRUE(Translate(2));
    EXPECT_EQ(Lines(braille.Body()),
              (QStringList{"P " + Br("before"), "P ", "P " + Br("Chapter"), "P! " + Br("next")}));
    const auto placeholder = braille.Body().GetItemCheckpoint(1);
    ASSERT_TRUE(placeholder);
    // The placeholder keeps the start marker, so the place of the table can still be found in the
    // Braille document.
    EXPECT_EQ(placeholder->Name, TocStartCheckpoint);
    EXPECT_EQ(mappedCaret, 1); // a caret in the table of contents lands on its placeholder
}

TEST_F(TranslateDocTest, OlderAndEndlessTablesOfContentsAreSkippedToo)
{
    TRVData body = print.Body();
    AddParagraphs(body, {"Contents", "One", "after", "Again", "Entry", "tail"});
    SetCheckpoint(body, 0, LegacyTocStartCheckpoint);
    SetCheckpoint(body, 1, LegacyTocEndCheckpoint);
    // A second table whose end checkpoint was lost ends before the first untagged text.
    SetCheckpoint(body, 3, TocStartCheckpoint);
    body.SetItemTag(4, "#tvbToc1");

    // Items 0 and 1 are the older table, 3 and 4 the one without an end; "tail" at 5 has no entry
    // tag and stops the skipping. Each table leaves its own placeholder.
    ASSERT_TRUE(Translate());
    EXPECT_EQ(Lines(braille.Body()),
              (QStringList{"P ", "P " + Br("after"), "P ", "P " + Br("tail")}));
}

TEST_F(TranslateDocTest, BrailleOfScoresAndEquationsIsLeftOutOnce)
{
    TRVData body = print.Body();
    AddParagraphs(body, {"a", "line 1", "line 2", "line 3", "b", "line 4", "line 5", "c", "lonely",
                         "d", "math", "e"});
    SetCheckpoint(body, 1, MusicStartCheckpoint);
    SetCheckpoint(body, 3, MusicEndCheckpoint);
    SetCheckpoint(body, 5, MusicStartCheckpoint);
    SetCheckpoint(body, 6, MusicEndCheckpoint);
    SetCheckpoint(body, 8, MusicStartCheckpoint); // no end: only this line goes
    body.SetItemTag(10, MathTag);

    // Unlike a table of contents, these regions leave no placeholder. Items 1 to 3 and 5 to 6 go
    // with their markers, item 8 goes alone since no end follows, and item 10 goes by its tag. If
    // the start without an end ran on, "d" and "e" would be lost.
    ASSERT_TRUE(Translate());
    EXPECT_EQ(Lines(braille.Body()), (QStringList{"P " + Br("a"), "P " + Br("b"), "P " + Br("c"),
                                                  "P " + Br("d"), "P " + Br("e")}));
}

// ----- text runs

TEST_F(TranslateDocTest, RunsUseTheirOwnTablesAndKeepThem)
{
    TRVData body = print.Body();
    TTVBTextItemInfo own = TextRun("knowledge");
    // "knowledge" has a contraction in G2, so the two tables give different Braille and a run
    // translated with the wrong one would show.
    own.LouisTable.Init(G2, "[", "]");
    body.AddItem(own, 0);
    TTVBTextItemInfo untranslated = TextRun(" knowledge");
    untranslated.LouisTable.Init(NoTranslateTable, QString(), QString());
    untranslated.Tag = "kept tag";
    body.AddItem(untranslated);
    body.AddItem(TextRun(" knowledge"));

    ASSERT_TRUE(Translate());
    TRVData target = braille.Body();
    ASSERT_EQ(target.ItemCount(), 3);
    // The brackets stay in the table info of the run and are not put into its text.
    EXPECT_EQ(target.GetItemText(0), Br("knowledge", G2));
    EXPECT_EQ(target.GetItemText(1), QStringLiteral(" knowledge"));
    EXPECT_EQ(target.GetItemText(2), Br(" knowledge", G1));
    auto table
        = [&](int i) { return dynamic_cast<TTVBTextItemInfo &>(*target.GetItem(i)).LouisTable; };
    EXPECT_EQ(table(0), own.LouisTable);
    EXPECT_EQ(table(1).FileName, NoTranslateTable);
    EXPECT_EQ(target.GetItemTag(1), QStringLiteral("kept tag"));
    // A run without a table of its own takes the one it was translated with.
    EXPECT_EQ(table(2), (TLouisTableInfo{G1, QString(), QString()}));
}

TEST_F(TranslateDocTest, StylesFollowTheTemplatesOfTheTargetByNameInTheBrailleFont)
{
    TRVStyleTemplate heading;
    heading.Name = "Heading 1";
    heading.ParaStyle.OutlineLevel = 1;
    const int printHeading = print.Style().StyleTemplates.Add(heading);
    TRVStyleTemplate other;
    other.Name = "Other";
    // "Other" is added before the heading template so that the heading has a different id in the
    // two documents. Ids are local to a document, and copying the print id would pick the wrong
    // template.
    braille.Style().StyleTemplates.Add(other);
    const int brailleHeading = braille.Style().StyleTemplates.Add(heading);
    ASSERT_NE(printHeading, brailleHeading);

    TFontInfo font;
    font.Bold = true;
    font.ParaStyleTemplateId = printHeading;
    const int headingFont = print.Style().FindOrAddTextStyle(font);
    TParaInfo para;
    para.OutlineLevel = 1;
    para.Alignment = rvaCenter;
    para.StyleTemplateId = printHeading;
    const int headingPara = print.Style().FindOrAddParaStyle(para);
    TTVBTextItemInfo title = TextRun("Chapter", headingFont);
    title.PrintPageNo = 3;
    print.Body().AddItem(title, headingPara);
    TTVBTextItemInfo text = TextRun("text");
    text.PrintPageNo = 5;
    print.Body().AddItem(text, 0);

    ASSERT_TRUE(Translate());
    TRVData target = braille.Body();
    ASSERT_EQ(target.ItemCount(), 2);
    const TFontInfo &targetFont = braille.Style().TextStyle(target.GetItemStyle(0));
    EXPECT_EQ(targetFont.FontName, BrailleFontName);
    EXPECT_TRUE(targetFont.Bold);
    EXPECT_EQ(targetFont.ParaStyleTemplateId, brailleHeading);
    const TParaInfo &targetPara = braille.Style().ParaStyle(target.GetItemPara(0));
    EXPECT_EQ(targetPara.StyleTemplateId, brailleHeading);
    EXPECT_EQ(targetPara.OutlineLevel, 1);
    EXPECT_EQ(targetPara.Alignment, rvaCenter);
    // A heading carries its print page; other runs do not.
    EXPECT_EQ(dynamic_cast<TTVBTextItemInfo &>(*target.GetItem(0)).PrintPageNo, 3);
    EXPECT_EQ(dynamic_cast<TTVBTextItemInfo &>(*target.GetItem(1)).PrintPageNo, 0);

    TRVDocument back;
    ASSERT_TRUE(BackTranslate(back));
    EXPECT_EQ(back.Style().TextStyle(back.Body().GetItemStyle(0)).FontName, PrintFontName);
    EXPECT_EQ(back.Body().GetItemText(0), QStringLiteral("Chapter"));
}

// ----- hyperlinks

struct LinkCase
{
    const char *name;
    const char *text;
    const char *target;
    const char *brailleTarget; // the print text whose Braille the link keeps; null: as it is
    bool ownAddress;           // the Braille document drops the link
    friend void PrintTo(const LinkCase &c, std::ostream *os) { *os << c.name; }
};

// Every document has the style template "Hyperlink" that marks links.
class TranslateDocLinks : public TranslateDocTest, public testing::WithParamInterface<LinkCase>
{
protected:
    static int AddLinkTemplate(TRVDocument &doc)
    {
        TRVStyleTemplate link;
        link.Name = "Hyperlink";
        link.Kind = rvstkText;
        return doc.Style().StyleTemplates.Add(link);
    }
    void SetUp() override
    {
        TranslateDocTest::SetUp();
        AddLinkTemplate(braille);
        AddLinkTemplate(back);
    }
    void AddLink(const QString &text, const QString &target)
    {
        TFontInfo font;
        font.Jump = true;
        font.StyleTemplateId = AddLinkTemplate(print);
        TTVBTextItemInfo run = TextRun(text, print.Style().FindOrAddTextStyle(font));
        run.Tag = target;
        print.Body().AddItem(run, 0);
    }

    TRVDocument back;
};

// A link whose text is its address gets an empty tag in Braille, so the address is not shown
// twice; another text keeps the target as Braille, and a link to a checkpoint keeps it in print.
// The mail link with another text has no "mailto:" in its Braille tag and must have it again after
// the way back.
TEST_P(TranslateDocLinks, BrailleShowsTheTargetOnceAndPrintGetsItBack)
{
    const LinkCase &c = GetParam();
    AddLink(c.text, c.target);
    ASSERT_TRUE(Translate());
    const QString expected = c.ownAddress      ? QString()
                             : c.brailleTarget ? Br(c.brailleTarget)
                                               : QString(c.target);
    EXPECT_EQ(braille.Body().GetItemTag(0), expected);

    ASSERT_TRUE(BackTranslate(back));
    // For a link that shows its own address the Braille tag is empty, yet the print target must
    // return in full, even with a scheme that the link text does not have.
    EXPECT_EQ(back.Body().GetItemTag(0), QString(c.target));
    EXPECT_EQ(back.Body().GetItemText(0), QString(c.text));
}

INSTANTIATE_TEST_SUITE_P(
    Targets, TranslateDocLinks,
    testing::Values(
        LinkCase{"textIsTheAddress", "www.example.com", "www.example.com", nullptr, true},
        LinkCase{"textLacksTheScheme", "www.example.com", "http://www.example.com", nullptr, true},
        LinkCase{"otherText", "our site", "http://www.example.com", "http://www.example.com",
                 false},
        LinkCase{"mailToOwnAddress", "me@example.com", "mailto:me@example.com", nullptr, true},
        LinkCase{"mailToOtherText", "write to me", "mailto:me@example.com", "me@example.com",
                 false},
        // Checkpoint names are not translated, so links to them stay as they are.
        LinkCase{"linkToCheckpoint", "see the intro", "#intro", nullptr, false},
        LinkCase{"noTarget", "plain", "", nullptr, false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(TranslateDocLinks, AnEditedBrailleTargetIsBackTranslated)
{
    AddLink("our site", "http://www.example.com");
    ASSERT_TRUE(Translate());
    // The new tag must win over the print target of the first translation; without this change, a
    // translator that just remembered the old target would pass the round trip too.
    braille.Body().SetItemTag(0, Br("http://other.org"));

    ASSERT_TRUE(BackTranslate(back));
    EXPECT_EQ(back.Body().GetItemTag(0), QStringLiteral("http://other.org"));
}

// ----- paragraphs, page breaks, tabs, fields, tables and lists

TEST_F(TranslateDocTest, PageBreaksAreCarriedUnlessIgnored)
{
    TRVData body = print.Body();
    AddParagraphs(body, {"a", "b", "c"});
    body.AddItem(TRVTabItemInfo(), 0);
    body.AddText("indented", 0);
    body.AddText("second line", 0, 0);
    body.SetPageBreakBefore(0, true); // never carried: nothing comes before it
    body.SetPageBreakBefore(2, true);
    body.SetPageBreakBefore(3, true);
    ASSERT_EQ(Lines(body),
              (QStringList{"P! a", "P b", "P! c", "P! [-12]", "- indented", "P second line"}));
    // A line break inside a paragraph stays one.
    TRVDocument lines;
    lines.Body().Clear();
    lines.Body().AddText("first", 0, 0);
    // With the mode off, AddText with a paragraph number begins a new line in the same paragraph.
    // It is set through one Body() handle and holds for the next, so it belongs to the document
    // and not to the handle.
    lines.Body().SetAddParagraphMode(false);
    lines.Body().AddText("second", 0, 0);
    ASSERT_TRUE(lines.Body().IsFromNewLine(1));
    // The target's page setup is the editor's: it survives the translation.
    braille.TextDocument(rvdpBody)->setPageSize(QSizeF(500, 700));

    ASSERT_TRUE(Translate());
    EXPECT_EQ(braille.TextDocument(rvdpBody)->pageSize(), QSizeF(500, 700));
    EXPECT_EQ(Lines(braille.Body()),
              (QStringList{"P " + Br("a"), "P " + Br("b"), "P! " + Br("c"), "P! [-12]",
                           "- " + Br("indented"), "P " + Br("second line")}));

    int caret = 0;
    ASSERT_TRUE(translator.TranslateDoc(lines.Body(), braille.Body(), caret, cdToBraille));
    EXPECT_EQ(Lines(braille.Body()), (QStringList{"P " + Br("first"), "L " + Br("second")}));

    settings.Config().GeneralOptions().IgnorePageBreaks = true;
    ASSERT_TRUE(Translate());
    for (const QString &line : Lines(braille.Body())) {
        EXPECT_FALSE(line.startsWith("P!")) << line.toStdString();
    }
}

TEST_F(TranslateDocTest, PageFieldsTakeTheCurrentTable)
{
    TTVBPageNumberItemInfo number;
    number.NumberType = rvpntUpperRoman;
    number.PrintPageNo = 4;
    // This field has a table of its own and keeps it; the page count below has none and gets G1,
    // the default. The print page set on this field is not carried over.
    number.LouisTable.Init(G2, QString(), QString());
    print.Body().AddText("Page ", 0, 0);
    print.Body().AddItem(number);
    TTVBPageCountItemInfo count;
    print.Body().AddItem(count);

    ASSERT_TRUE(Translate());
    TRVData target = braille.Body();
    ASSERT_EQ(Lines(target), (QStringList{"P " + Br("Page "), "- [-208]", "- [-209]"}));
    const auto field = target.GetItem(1);
    const auto &page = dynamic_cast<const TTVBPageNumberItemInfo &>(*field);
    EXPECT_EQ(page.NumberType, rvpntUpperRoman);
    EXPECT_EQ(page.LouisTable.FileName, G2);
    EXPECT_EQ(page.PrintPageNo, 0);
    // The cast works because the page count item derives from the page number item; it would throw
    // otherwise.
    EXPECT_EQ(dynamic_cast<const TTVBPageNumberItemInfo &>(*target.GetItem(2)).LouisTable.FileName,
              G1);
    EXPECT_EQ(braille.Style().TextStyle(field->TextStyleNo).FontName, BrailleFontName);
}

TEST_F(TranslateDocTest, TablesAreTranslatedCellByCellKeepingMergedCells)
{
    TRVData body = print.Body();
    body.AddText("before", 0, 0);
    TRVTable table = body.AddTable(2, 2);
    // Joins the two cells of row 0 before they are filled. Cell (0, 1) no longer exists after
    // this, and the title cell spans two columns.
    table.MergeCells(0, 0, 1, 2);
    AddParagraphs(table.Cell(0, 0), {"Title"});
    AddParagraphs(table.Cell(1, 0), {"left"});
    AddParagraphs(table.Cell(1, 1), {"right", "more"});
    table.SetTag("grid");
    SetCheckpoint(body, 1, "table");
    body.AddText("after", 0, 0);

    ASSERT_TRUE(Translate(1));
    TRVData target = braille.Body();
    ASSERT_EQ(Lines(target), (QStringList{"P " + Br("before"), "P [-60]", "P " + Br("after")}));
    EXPECT_EQ(mappedCaret, 1);
    EXPECT_EQ(target.GetItemTag(1), QStringLiteral("grid"));
    EXPECT_EQ(target.GetItemCheckpoint(1)->Name, QStringLiteral("table"));
    const TRVTable copy = target.GetTable(1);
    EXPECT_EQ(copy.ColSpan(0, 0), 2);
    EXPECT_FALSE(copy.HasCell(0, 1));
    EXPECT_EQ(Lines(copy.Cell(0, 0)), QStringList{"P " + Br("Title")});
    EXPECT_EQ(Lines(copy.Cell(1, 0)), QStringList{"P " + Br("left")});
    EXPECT_EQ(Lines(copy.Cell(1, 1)), (QStringList{"P " + Br("right"), "P " + Br("more")}));
    EXPECT_EQ(braille.Style().TextStyle(copy.Cell(1, 1).GetItemStyle(0)).FontName, BrailleFontName);
}

// The target is built in one edit block: its tables, one inside a cell among them, read as a
// fresh copy's do, with the checkpoints and page breaks set while it was built; Qt's tree of
// frames holds them again, and the build left no step to undo.
TEST_F(TranslateDocTest, NestedTablesReadAsAFreshCopyAndLeaveNoUndoStep)
{
    TRVData body = print.Body();
    body.AddText("before", 0, 0);
    TRVTable outer = body.AddTable(2, 2);
    AddParagraphs(outer.Cell(0, 0), {"a"});
    // This cell gets "b" as item 0, the inner table as item 1 and "f" as item 2. The checkpoint
    // and the page break set through this handle use these indexes and not those of the body.
    TRVData cell = outer.Cell(0, 1);
    AddParagraphs(cell, {"b"});
    TRVTable inner = cell.AddTable(1, 2);
    AddParagraphs(inner.Cell(0, 0), {"c"});
    AddParagraphs(inner.Cell(0, 1), {"d", "e"});
    SetCheckpoint(cell, 1, "inner");
    cell.AddText("f", 0, 0);
    cell.SetPageBreakBefore(2, true);
    body.AddText("between", 0, 0);
    body.SetPageBreakBefore(2, true);
    TRVTable second = body.AddTable(1, 1);
    AddParagraphs(second.Cell(0, 0), {"g"});
    SetCheckpoint(body, 3, "second");
    body.AddText("after", 0, 0);
    QTextDocument *target = braille.TextDocument(rvdpBody);
    // Undo has to be on before the call, so that finding it on at the end, with nothing to undo,
    // shows that the translation gave the setting back.
    ASSERT_TRUE(target->isUndoRedoEnabled());

    ASSERT_TRUE(Translate());
    TRVDocument fresh;
    fresh.Assign(braille);
    EXPECT_EQ(DumpItems(braille.Body()), DumpItems(fresh.Body()));
    const TRVData copied = braille.Body();
    ASSERT_EQ(Lines(copied), (QStringList{"P " + Br("before"), "P [-60]", "P! " + Br("between"),
                                          "P [-60]", "P " + Br("after")}));
    EXPECT_EQ(copied.GetItemCheckpoint(3)->Name, QStringLiteral("second"));
    const TRVData copiedCell = copied.GetTable(1).Cell(0, 1);
    EXPECT_EQ(Lines(copiedCell), (QStringList{"P " + Br("b"), "P [-60]", "P! " + Br("f")}));
    EXPECT_EQ(copiedCell.GetItemCheckpoint(1)->Name, QStringLiteral("inner"));
    EXPECT_EQ(Lines(copiedCell.GetTable(1).Cell(0, 1)),
              (QStringList{"P " + Br("d"), "P " + Br("e")}));
    // These are the two tables of the body; the inner one is a child of the outer table's frame
    // and is not counted here.
    EXPECT_EQ(target->rootFrame()->childFrames().size(), 2);
    EXPECT_FALSE(target->isUndoAvailable());
    EXPECT_TRUE(target->isUndoRedoEnabled());
}

TEST_F(TranslateDocTest, ListsKeepTheirMarkersAndNumbers)
{
    TRVListInfo list;
    TRVListLevel level;
    level.ListType = rvlstDecimal;
    level.FormatString = "%0:s.";
    list.Levels.append(level);
    const int listNo = print.Style().FindOrAddListStyle(list, "Numbering");
    for (const char *text : {"first", "second"}) {
        TRVMarkerItemInfo marker;
        marker.ListNo = listNo;
        print.Body().AddItem(marker);
        // There is no paragraph number, so the text goes on in the marker's paragraph; with one it
        // would start a paragraph outside the list item.
        print.Body().AddText(text, 0);
    }

    ASSERT_TRUE(Translate());
    TRVData target = braille.Body();
    ASSERT_EQ(Lines(target),
              (QStringList{"P [-11]", "- " + Br("first"), "P [-11]", "- " + Br("second")}));
    EXPECT_EQ(target.GetMarkerText(0), QStringLiteral("1."));
    EXPECT_EQ(target.GetMarkerText(2), QStringLiteral("2."));
    const auto marker = target.GetItem(2);
    const TRVListInfo &targetList
        = braille.Style().ListStyles.at(dynamic_cast<TRVMarkerItemInfo &>(*marker).ListNo);
    EXPECT_EQ(targetList.Levels.at(0).Font.FontName, BrailleFontName);
}

// ----- the caret

struct CaretCase
{
    const char *name;
    int caret;
    int mapped;
    friend void PrintTo(const CaretCase &c, std::ostream *os) { *os << c.name; }
};

class TranslateDocCaret : public TranslateDocTest, public testing::WithParamInterface<CaretCase>
{
};

// The Braille body holds "first" 0, "second" 1, "third" 2, " bold" 3, the placeholder 4 and "last"
// 5. The rule at print item 2 gives no Braille, so a caret on it maps to the item before, 1. Caret
// 6, inside the table of contents, lands on the placeholder 4, and 99, which is no item, comes
// back as it is.
TEST_P(TranslateDocCaret, MapsToTheLastTargetItemOfTheCaretItem)
{
    TRVData body = print.Body();
    TFontInfo bold;
    bold.Bold = true;
    const int boldStyle = print.Style().FindOrAddTextStyle(bold);
    body.AddText("first", 0, 0);  // 0
    body.AddText("second", 0, 0); // 1
    TRVBreakItemInfo rule;        // 2: not translated
    body.AddItem(rule);
    body.AddText("third", 0, 0);                      // 3
    body.AddText(" bold", boldStyle);                 // 4
    AddParagraphs(body, {"Contents", "One", "last"}); // 5, 6, 7
    SetCheckpoint(body, 5, TocStartCheckpoint);
    body.SetItemTag(6, "#tvbToc1");
    SetCheckpoint(body, 6, TocEndCheckpoint);

    ASSERT_TRUE(Translate(GetParam().caret));
    ASSERT_EQ(Lines(braille.Body()),
              (QStringList{"P " + Br("first"), "P " + Br("second"), "P " + Br("third"),
                           "- " + Br(" bold"), "P ", "P " + Br("last")}));
    EXPECT_EQ(mappedCaret, GetParam().mapped);
}

INSTANTIATE_TEST_SUITE_P(Items, TranslateDocCaret,
                         testing::Values(CaretCase{"text", 1, 1}, CaretCase{"droppedItem", 2, 1},
                                         CaretCase{"secondRun", 4, 3},
                                         CaretCase{"insideContents", 6, 4},
                                         CaretCase{"lastItem", 7, 5}, CaretCase{"noItem", 99, 99}),
                         [](const auto &info) { return std::string(info.param.name); });

// ----- a round trip

TEST_F(TranslateDocTest, UncontractedRoundTripGivesThePrintBack)
{
    // The body mixes what could get lost on the way: capitals, digits and punctuation, a tab, a
    // page number field and a run that is not translated.
    TRVData body = print.Body();
    body.AddText("Chapter 1", 0, 0);
    body.AddText("The cat sat on the mat.\tThen it left.", 0, 0);
    body.AddText("Page ", 0, 0);
    body.AddItem(TTVBPageNumberItemInfo());
    TTVBTextItemInfo code = TextRun("x = y + 2;");
    code.LouisTable.Init(NoTranslateTable, QString(), QString());
    body.AddItem(code, 0);
    body.AddText("We met on 12 May 2023, at home.", 0, 0);

    ASSERT_TRUE(Translate());
    // Makes sure the Braille differs from the print, so a translation that did nothing could not
    // pass the round trip.
    EXPECT_NE(Lines(braille.Body()), Lines(body));
    TRVDocument back;
    ASSERT_TRUE(BackTranslate(back));
    EXPECT_EQ(Lines(back.Body()), Lines(body));
}

// ----- errors

TEST_F(TranslateDocTest, RefusesATargetThatHoldsOrIsTheSource)
{
    AddParagraphs(print.Body(), {"text"});
    TRVTable table = print.Body().AddTable(1, 1);
    AddParagraphs(table.Cell(0, 0), {"cell"});
    const QStringList before = Lines(print.Body());

    int caret = 0;
    // The old content of a target is replaced, so a target that is the source, holds it or lies
    // inside it would destroy the text being read. The calls here cover these three cases, and the
    // unchanged lines below show that they are refused before anything is cleared.
    EXPECT_FALSE(translator.TranslateDoc(print.Body(), print.Body(), caret, cdToBraille));
    EXPECT_EQ(translator.ErrorCode(), tdeSameDocument);
    EXPECT_FALSE(translator.Error().isEmpty());
    EXPECT_FALSE(translator.TranslateDoc(table.Cell(0, 0), print.Body(), caret, cdToBraille));
    EXPECT_FALSE(translator.TranslateDoc(print.Body(), table.Cell(0, 0), caret, cdToBraille));
    EXPECT_EQ(Lines(print.Body()), before);
    EXPECT_EQ(Lines(table.Cell(0, 0)), QStringList{"P cell"});

    // A null source is handled differently: the call fails, but the target ends up empty, where
    // SetUp had put a text.
    EXPECT_FALSE(translator.TranslateDoc(TRVData(), braille.Body(), caret, cdToBraille));
    EXPECT_EQ(translator.ErrorCode(), tdeNoDocument);
    EXPECT_EQ(braille.Body().ItemCount(), 0);
}

TEST_F(TranslateDocTest, ADocumentChangedOrClosedDuringProgressLeavesTheTargetEmpty)
{
    // Ten items give the reports 0, 3, 6, 9 and 10, so the callback below is sure to see the value
    // 6 it waits for.
    AddParagraphs(print.Body(), {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"});
    translator.SetOnTranslating([&](QObject *, const QString &, int completed, int) {
        if (completed == 6) {
            print.Body().AddText("typed meanwhile", 0, 0);
        }
    });
    EXPECT_FALSE(Translate());
    EXPECT_EQ(translator.ErrorCode(), tdeSourceChanged);
    EXPECT_EQ(braille.Body().ItemCount(), 0);

    // Made with new because the callback deletes it while TranslateDoc is still at work on its
    // body.
    auto *closing = new TRVDocument;
    // Replaces the first callback, so the source is not changed again. The source has eleven items
    // by now; 3 of 11 is 27 %, above the step of 20, so the value 3 is still reported.
    translator.SetOnTranslating([&](QObject *, const QString &, int completed, int) {
        if (completed == 3) {
            delete closing;
        }
    });
    int caret = 0;
    QPointer<TRVDocument> guard(closing);
    EXPECT_FALSE(translator.TranslateDoc(print.Body(), closing->Body(), caret, cdToBraille));
    EXPECT_EQ(translator.ErrorCode(), tdeDocumentClosed);
    // Qt clears the guard when the object is destroyed, so this shows that the callback ran and
    // the document was gone, and that the call did not fail earlier for another reason.
    EXPECT_TRUE(guard.isNull());
}
