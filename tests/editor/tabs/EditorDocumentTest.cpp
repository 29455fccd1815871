#include "editor/tabs/EditorDocument.h"

#include "common/QtPrinters.h"
#include "common/TestPaths.h"
#include "editor/speech/UIStrings.h"
#include "platform/richview/formats/RVStyleSheetFile.h"
#include "platform/richview/model/RVDocument.h"
#include "translation/TocBuilder.h"

#include <QTemporaryDir>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

struct KindCase
{
    const char *name;
    TEditorDocType kind;
    bool paper, brailleFont, brailleStyle, readOnly, toc, sixKey, rulers;
    friend void PrintTo(const KindCase &c, std::ostream *os) { *os << c.name; }
};

class EditorKindTest : public testing::TestWithParam<KindCase>
{
};

TEST_P(EditorKindTest, RulesOfTheKind)
{
    const KindCase &c = GetParam();
    EXPECT_EQ(KindKeepsBraillePaper(c.kind), c.paper);
    EXPECT_EQ(KindUsesBrailleFont(c.kind), c.brailleFont);
    EXPECT_EQ(KindHasBrailleTextStyle(c.kind), c.brailleStyle);
    EXPECT_EQ(KindIsReadOnly(c.kind), c.readOnly);
    EXPECT_EQ(KindAllowsToc(c.kind), c.toc);
    EXPECT_EQ(KindFollowsSixKeyMode(c.kind), c.sixKey);
    EXPECT_EQ(KindShowsRulers(c.kind), c.rulers);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, EditorKindTest,
    testing::Values(
        KindCase{"none", dtNone, false, false, false, false, false, false, false},
        KindCase{"printRich", dtPrintRich, false, false, false, false, true, false, true},
        KindCase{"printText", dtPrintText, false, false, false, false, false, false, true},
        KindCase{"brailleRich", dtBrailleRich, true, true, false, false, true, true, true},
        KindCase{"braillePlain", dtBraillePlain, true, true, true, false, false, true, false},
        KindCase{"brailleView", dtBrailleView, true, true, true, true, false, false, false}),
    [](const auto &info) { return std::string(info.param.name); });

// A style sheet of two templates, "Normal" with a first indent and "Heading 1" in Arial.
class MergeStylesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        TRVStyleTemplateCollection sheet;
        TRVStyleTemplate normal;
        normal.Name = "Normal";
        normal.TextStyle.FontName = "Times New Roman";
        normal.ValidTextProperties = PropertyBit(rvfiFontName);
        normal.ParaStyle.FirstIndent = 24;
        normal.ValidParaProperties = PropertyBit(rvpiFirstIndent);
        sheet.Add(normal);
        TRVStyleTemplate heading;
        heading.Name = "Heading 1";
        heading.TextStyle.FontName = "Arial";
        heading.ValidTextProperties = PropertyBit(rvfiFontName);
        heading.ParaStyle.OutlineLevel = 1;
        heading.ValidParaProperties = PropertyBit(rvpiOutlineLevel);
        sheet.Add(heading);
        fileName = dir.filePath("Default.rvst");
        TRVStyleSheetFile file;
        ASSERT_TRUE(file.Save(fileName, sheet)) << file.Error().toStdString();
        doc.Body().AddText("text", 0);
        doc.SetModified(true);
    }

    QTemporaryDir dir;
    QString fileName;
    TRVDocument doc;
};

TEST_F(MergeStylesTest, BraillePlainGetsTheBrailleFontAndNoFirstIndent)
{
    QString error;
    ASSERT_TRUE(MergeStylesFromFile(doc, dtBraillePlain, fileName, error));
    const TRVStyleTemplateCollection &t = doc.Style().StyleTemplates;
    ASSERT_EQ(t.Count(), 2);
    for (const TRVStyleTemplate &templ : t.Items()) {
        EXPECT_EQ(templ.TextStyle.FontName, QString("TVBraille 6 dots"))
            << templ.Name.toStdString();
        EXPECT_TRUE(templ.DefinesText(rvfiFontName));
    }
    EXPECT_EQ(t.Item(0).ParaStyle.FirstIndent, 0);
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(MergeStylesTest, BrailleRichKeepsTheFirstIndentAndPrintKeepsFonts)
{
    QString error;
    ASSERT_TRUE(MergeStylesFromFile(doc, dtBrailleRich, fileName, error));
    EXPECT_EQ(doc.Style().StyleTemplates.Item(0).ParaStyle.FirstIndent, 24);
    EXPECT_EQ(doc.Style().StyleTemplates.Item(1).TextStyle.FontName, QString("TVBraille 6 dots"));

    TRVDocument print;
    print.SetModified(true);
    ASSERT_TRUE(MergeStylesFromFile(print, dtPrintRich, fileName, error));
    EXPECT_EQ(print.Style().StyleTemplates.Item(1).TextStyle.FontName, QString("Arial"));
    EXPECT_EQ(print.Style().StyleTemplates.Item(0).ParaStyle.FirstIndent, 24);
    EXPECT_FALSE(print.IsModified());
}

TEST_F(MergeStylesTest, AnUnreadableSheetIsReportedAndChangesNothing)
{
    QString error;
    EXPECT_FALSE(MergeStylesFromFile(doc, dtBraillePlain, dir.filePath("missing.rvst"), error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(doc.Style().StyleTemplates.Count(), 0);
    EXPECT_TRUE(doc.IsModified());
}

TEST(EditorDocument, TheShippedSheetMergedTwiceLeavesOneOfEachTemplate)
{
    const QString shipped = ShippedDataPath("Default.rvst");
    TRVDocument doc;
    QString error;
    ASSERT_TRUE(MergeStylesFromFile(doc, dtPrintRich, shipped, error)) << error.toStdString();
    const TRVStyleTemplateCollection once = doc.Style().StyleTemplates;
    ASSERT_TRUE(MergeStylesFromFile(doc, dtPrintRich, shipped, error)) << error.toStdString();
    EXPECT_EQ(doc.Style().StyleTemplates, once);
    EXPECT_EQ(once.Item(0).Name, QString("Normal"));
    for (const char *name : {"heading 1", "heading 9", "Body", "Hyperlink"}) {
        EXPECT_NE(once.FindByName(name), nullptr) << name;
    }
    EXPECT_FALSE(doc.TextDocument(rvdpBody)->isUndoAvailable());
}

TEST(EditorDocument, ASheetInTwipsArrivesInTheDocumentsUnit)
{
    QTemporaryDir dir;
    TRVStyleTemplateCollection sheet;
    TRVStyleTemplate quote;
    quote.Name = "Quote";
    quote.ParaStyle.LeftIndent = 720; // half an inch
    quote.ValidParaProperties = PropertyBit(rvpiLeftIndent);
    sheet.Add(quote);
    const QString fileName = dir.filePath("twips.rvst");
    ASSERT_TRUE(TRVStyleSheetFile().Save(fileName, sheet, rvstuTwips));
    TRVDocument doc;
    QString error;
    ASSERT_TRUE(MergeStylesFromFile(doc, dtPrintRich, fileName, error)) << error.toStdString();
    EXPECT_EQ(doc.Style().StyleTemplates.FindByName("Quote")->ParaStyle.LeftIndent, 48);
}

TEST(EditorDocument, BrailleTextStyleReplacesTheTextStylesOfANewDocument)
{
    TRVDocument doc;
    TFontInfo bold;
    bold.Bold = true;
    doc.Style().FindOrAddTextStyle(bold);
    SetBrailleTextStyle(doc);
    ASSERT_EQ(doc.Style().TextStyles.size(), 1);
    EXPECT_EQ(doc.Style().TextStyles.at(0).FontName, QString("TVBraille 6 dots"));
    EXPECT_EQ(doc.Style().TextStyles.at(0).Size, 20.0);
}

TEST(EditorDocument, PartIsEmptyOnlyWithOneEmptyTextRun)
{
    TRVDocument doc;
    EXPECT_TRUE(PartIsEmpty(doc.Body()));
    doc.Part(rvdpHeader).AddText("Title", 0);
    EXPECT_FALSE(PartIsEmpty(doc.Part(rvdpHeader)));
    doc.Body().AddTab(0);
    EXPECT_FALSE(PartIsEmpty(doc.Body()));
}

// Body: "Intro", the table of contents (two entries between its checkpoints), then a
// heading on a new page that carries the anchor of the first entry.
class TocDoc : public testing::Test
{
protected:
    void SetUp() override
    {
        TParaInfo h1;
        h1.OutlineLevel = 1;
        heading = doc.Style().FindOrAddParaStyle(h1);
        TRVData body = doc.Body();
        body.Clear();
        body.AddText("Intro", 0, 0);         // 0
        body.AddText("Contents", 0, 0);      // 1 <tvbToc
        body.AddText("Chapter", 0, 0);       // 2 tvbToc>
        body.AddText("Chapter", 0, heading); // 3
        body.AddText("Body text", 0, 0);     // 4
        body.SetItemCheckpoint(1, {"<tvbToc", ""});
        body.SetItemTag(2, "#tvbToc1");
        body.SetItemCheckpoint(2, {"tvbToc>", ""});
        body.SetItemCheckpoint(3, {"tvbToc1", ""});
        body.SetPageBreakBefore(1, true);
        body.SetPageBreakBefore(3, true);
    }

    TRVDocument doc;
    int heading = 0;
};

TEST_F(TocDoc, DeleteRemovesTheRangeTheAnchorsAndTheFollowingPageBreak)
{
    TRVData body = doc.Body();
    TRVItemPos from, to;
    ASSERT_TRUE(PrepareTocSelection(body, from, to));
    EXPECT_EQ(from, (TRVItemPos{1, 1}));
    EXPECT_EQ(to, (TRVItemPos{2, 8}));
    EXPECT_FALSE(body.PageBreakBefore(1));
    EXPECT_FALSE(body.PageBreakBefore(3));
    ASSERT_TRUE(DeleteTocRange(body, from, to, true));
    EXPECT_EQ(doc.Style().ParaStyle(body.GetItemPara(2)).OutlineLevel, 1);

    QStringList texts;
    for (int i = 0; i < body.ItemCount(); ++i) {
        texts << body.GetItemText(i);
    }
    EXPECT_EQ(texts, (QStringList{"Intro", "", "Chapter", "Body text"}));
    EXPECT_FALSE(body.GetItemCheckpoint(2).has_value()) << "the heading's anchor goes too";
    EXPECT_FALSE(body.PageBreakBefore(2));
    int first = -1, last = -1;
    EXPECT_FALSE(FindTocRange(body, first, last));
}

TEST_F(TocDoc, ATocAtTheEndIsSelectedFromTheEndOfTheItemBefore)
{
    TRVData body = doc.Body();
    body.RemoveItemCheckpoint(2);
    body.SetItemCheckpoint(4, {"tvbToc>", ""});
    TRVItemPos from, to;
    ASSERT_TRUE(PrepareTocSelection(body, from, to));
    EXPECT_EQ(from, (TRVItemPos{0, 6}));
    EXPECT_EQ(to, (TRVItemPos{4, 10}));
}

TEST_F(TocDoc, NoTocNoSelection)
{
    TRVDocument plain;
    TRVItemPos from, to;
    EXPECT_FALSE(PrepareTocSelection(plain.Body(), from, to));
}

TEST_F(TocDoc, HeadingsAreFoundByLevelAlsoInsideTableCells)
{
    TRVDocument cells;
    TParaInfo h2;
    h2.OutlineLevel = 2;
    const int level2 = cells.Style().FindOrAddParaStyle(h2);
    TRVData body = cells.Body();
    body.AddText("plain", 0, 0);
    TRVTable table = body.AddTable(2, 2, 0);
    table.Cell(1, 1).Clear();
    table.Cell(1, 1).AddText("In a cell", 0, level2);
    EXPECT_TRUE(HasTocHeading(body, 2));
    EXPECT_FALSE(HasTocHeading(body, 1));
    EXPECT_FALSE(HasTocHeading(body, 0)) << "levels below 1 count as 1";
    EXPECT_TRUE(HasTocHeading(doc.Body(), 0));
}

TEST(MSWToc, EntriesFoundWithoutRegardToCaseAndEndBeforeTheNextPage)
{
    TRVDocument doc;
    TRVData body = doc.Body();
    body.Clear();
    body.AddText("Title", 0, 0);   // 0
    body.AddText("One", 0, 0);     // 1
    body.AddText("Two", 0, 0);     // 2
    body.AddText("Three", 0, 0);   // 3
    body.AddText("", 0, 0);        // 4
    body.AddText("Chapter", 0, 0); // 5, on a new page
    body.AddText("#_Toc1", 0, 0);  // 6: a later link, not an entry
    body.SetItemTag(1, "#_Toc100");
    body.SetItemTag(2, "#_TOC200");
    body.SetItemTag(3, "#_toc300");
    body.SetItemTag(6, "#_Toc400");
    body.SetPageBreakBefore(5, true);
    TParaInfo centred;
    centred.Alignment = rvaCenter;
    const int chapterPara = doc.Style().FindOrAddParaStyle(centred);
    body.SetItemPara(5, chapterPara);

    int first = -1, last = -1;
    ASSERT_TRUE(FindMSWTocRange(body, first, last));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(last, 4);

    TRVItemPos from, to;
    ASSERT_TRUE(PrepareMSWTocSelection(body, from, to));
    EXPECT_EQ(from, (TRVItemPos{1, 1}));
    EXPECT_EQ(to, (TRVItemPos{5, 1}));
    EXPECT_FALSE(body.PageBreakBefore(5));
    ASSERT_TRUE(DeleteTocRange(body, from, to, false));
    EXPECT_EQ(body.GetItemText(1), QString("Chapter")) << "the next page's content stays";
    EXPECT_EQ(body.GetItemPara(1), chapterPara) << "with its own paragraph style";

    TRVDocument single;
    single.Body().AddText("One", 0, 0);
    single.Body().SetItemTag(1, "#_Toc1");
    EXPECT_FALSE(FindMSWTocRange(single.Body(), first, last));
}

TEST(EditorDocument, WordDelimitersByKind)
{
    EXPECT_TRUE(IsWordDelimiter(dtPrintRich, QChar(',')));
    EXPECT_TRUE(IsWordDelimiter(dtPrintRich, QChar(' ')));
    EXPECT_FALSE(IsWordDelimiter(dtPrintRich, QChar('a')));
    for (TEditorDocType kind : {dtPrintText, dtBrailleRich, dtBraillePlain, dtBrailleView}) {
        EXPECT_FALSE(IsWordDelimiter(kind, QChar(','))) << kind;
        EXPECT_FALSE(IsWordDelimiter(kind, QChar('.'))) << kind;
        EXPECT_TRUE(IsWordDelimiter(kind, QChar(' '))) << kind;
    }
}

TEST(EditorDocument, CharNamesComeFromTheSpokenWords)
{
    TUIStrings s;
    s.stMultiplication = "times";
    const std::pair<char16_t, QString> names[] = {
        {0x0000, s.stNewLine},   {0x000D, s.stNewLine},    {0x0009, s.stTab},
        {0x0020, s.stSpace},     {u'!', s.stExcMrk},       {u'"', s.stQuotMrk},
        {u'\'', s.stApostrophe}, {u'(', s.stLParenthesis}, {u')', s.stRParenthesis},
        {u'*', s.stAsterisk},    {u',', s.stComma},        {u'-', s.stMinus},
        {u'.', s.stDot},         {u'/', s.stSlash},        {u':', s.stColon},
        {u';', s.stSemicolon},   {u'?', s.stQuesMrk},      {0x00A2, s.stCent},
        {0x00A3, s.stPound},     {0x00A5, s.stYen},        {0x00A7, s.stSection},
        {0x00A9, s.stCopyright}, {0x00AE, s.stRegistered}, {0x00D7, QString("times")},
        {0x00F7, s.stDivision},  {u'a', QString("a")},     {0x2801, QString(QChar(0x2801))},
    };
    for (const auto &[ch, name] : names) {
        EXPECT_EQ(CharName(s, QChar(ch)), name) << int(ch);
    }
}

TEST(EditorDocument, TrimLineBreakOnlyTrimsLinesEndingInCrLf)
{
    EXPECT_EQ(TrimLineBreak("abc  \r\n"), QString("abc"));
    EXPECT_EQ(TrimLineBreak("abc\x0c\r\n"), QString("abc"));
    EXPECT_EQ(TrimLineBreak("abc  \n"), QString("abc  \n"));
    EXPECT_EQ(TrimLineBreak("abc  "), QString("abc  "));
    EXPECT_EQ(TrimLineBreak("   \r\n"), QString());
    EXPECT_EQ(TrimLineBreak(""), QString());
}

} // namespace
