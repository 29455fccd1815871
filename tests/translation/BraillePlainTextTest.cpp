#include "translation/BraillePlainText.h"

#include "common/QtPrinters.h"
#include "platform/richview/model/RVDocument.h"
#include "platform/richview/model/TVBItemInfo.h"
#include "settings/AppConfig.h"
#include "translation/BrailleConverter.h"
#include "translation/DocTranslator.h"

#include <QImage>
#include <QRandomGenerator>
#include <QTextBlock>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

// A layout with the settings of the test as the global settings, whose default table never
// translates: text passes through (the page numbers stay digits), and the pages show it as
// the upper-case cells of Braille ASCII.
class BraillePlainTextTest : public testing::Test
{
protected:
    BraillePlainTextTest()
        : fConfig(QStringLiteral("unused.config"))
        , fPrevious(AppConfig)
    {
        AppConfig = &fConfig;
        TBrailleOptions &braille = fConfig.BrailleOptions();
        braille.CPL = 10;
        braille.LPP = 5;
        braille.DefaultCode = NoTranslateTable;
        AddStyle("Normal", -1, 0);
        AddStyle("Body", -1, 0);
        AddStyle("0Bullet", 0, 0, 1, 1);
        AddStyle("1Bullet", 0, 0, 1, 1);
        AddStyle("5Bullet", 0, 0, 1, 1);
        for (int part = 0; part < rvdpCount; ++part) {
            fSource.Part(TRVDocPart(part)).Clear();
        }
    }
    ~BraillePlainTextTest() override { AppConfig = fPrevious; }

    TParaStyle &AddStyle(const QString &name, int listStyle, int firstLine, int before = 0,
                         int after = 0)
    {
        auto s = std::make_unique<TParaStyle>();
        s->Name = name;
        s->ListStyle = listStyle;
        s->FirstLine = firstLine;
        s->LineBefore = before;
        s->LineAfter = after;
        fConfig.ParaStyles().push_back(std::move(s));
        return *fConfig.ParaStyles().back();
    }

    // The text style bound to a template of that name (added when missing).
    int TemplateStyle(const QString &name)
    {
        TRVStyle &sheet = fSource.Style();
        const TRVStyleTemplate *t = sheet.StyleTemplates.FindByName(name);
        int id = t ? t->Id : -1;
        if (!t) {
            TRVStyleTemplate templ;
            templ.Name = name;
            id = sheet.StyleTemplates.Add(templ);
        }
        TFontInfo font;
        font.StyleTemplateId = id;
        return sheet.FindOrAddTextStyle(font);
    }

    void AddPara(const QString &text, const QString &styleName = QStringLiteral("Normal"))
    {
        fSource.Body().AddText(text, TemplateStyle(styleName), 0);
    }

    void AddListItem(const QString &text, int level = 0)
    {
        TRVMarkerItemInfo marker;
        marker.ListNo = BulletList();
        marker.Level = level;
        fSource.Body().AddItem(marker, 0);
        fSource.Body().AddText(text, TemplateStyle("Normal"));
    }

    int BulletList()
    {
        TRVListInfo list;
        list.Levels.append(TRVListLevel());
        list.Levels.append(TRVListLevel());
        return fSource.Style().FindOrAddListStyle(list, "Bullet");
    }

    QStringList Layout(bool wrap = true, TBrailleCopyMode brMode = bcmPrint)
    {
        TCaretPos caret;
        return Layout(caret, wrap, brMode);
    }

    QStringList Layout(TCaretPos &caret, bool wrap = true, TBrailleCopyMode brMode = bcmPrint)
    {
        fTranslator.BraillePlainText(fSource, fTarget, caret, wrap, brMode, beNone);
        QStringList lines;
        QTextDocument *doc = fTarget.TextDocument(rvdpBody);
        for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
            lines << b.text();
        }
        if (lines == QStringList{QString()}) {
            lines.clear();
        }
        return lines;
    }

    TAppConfig fConfig;
    TAppConfig *fPrevious;
    TLouisTranslator fTranslator;
    TRVDocument fSource;
    TRVDocument fTarget;
};

TEST_F(BraillePlainTextTest, ParagraphsWrapIntoLinesOfTheStyle)
{
    fConfig.SearchParaStyle("Normal")->FirstLine = 2;
    AddPara("The cat sat on the mat");
    EXPECT_EQ(Layout(), QStringList({"  THE CAT", "SAT ON THE", "MAT"}));
}

TEST_F(BraillePlainTextTest, PageNumberHeaderOnEveryPage)
{
    fConfig.GeneralOptions().HFBlankLines = 1;
    TTVBPageNumberItemInfo number;
    fSource.Part(rvdpHeader).AddItem(number, 0);
    AddPara("a");
    AddPara("b");
    AddPara("aaaaaaaa bbbbbbbb cccccccc dddddddd");
    EXPECT_EQ(Layout(), QStringList({"    1", "", "A", "B", "AAAAAAAA", "\f    2", "", "BBBBBBBB",
                                     "CCCCCCCC", "DDDDDDDD"}));
}

// A translated document without a page number in its running heads gets one in its footer,
// at the right margin of the last line of every page; a document that shows one, or whose
// footer holds text, is left as it is.
TEST_F(BraillePlainTextTest, TranslatedDocumentGetsAPageNumberAtTheFootOfEveryPage)
{
    fConfig.GeneralOptions().HFBlankLines = 1;
    AddStyle("Body", -1, 0); // the heads' paragraphs take the "Body" style
    AddPara("aaaaaaaa bbbbbbbb cccccccc dddddddd");
    ASSERT_TRUE(AddBraillePageNumber(fSource, NoTranslateTable));
    EXPECT_FALSE(AddBraillePageNumber(fSource, NoTranslateTable)) << "a second number";
    EXPECT_EQ(Layout(), QStringList({"AAAAAAAA", "BBBBBBBB", "CCCCCCCC", "", "         1",
                                     "\fDDDDDDDD", "", "", "", "         2"}));

    TRVDocument withFooter;
    withFooter.Part(rvdpFooter).AddText("footer line", 0, 0);
    EXPECT_FALSE(AddBraillePageNumber(withFooter, NoTranslateTable));
    TRVDocument withHeaderNumber;
    TTVBPageNumberItemInfo number;
    withHeaderNumber.Part(rvdpHeader).AddItem(number, 0);
    EXPECT_FALSE(AddBraillePageNumber(withHeaderNumber, NoTranslateTable));
    const TRVData footer = withHeaderNumber.Part(rvdpFooter);
    for (int i = 0; i < footer.ItemCount(); ++i) {
        EXPECT_NE(footer.GetItemStyle(i), rvsPageNumber);
    }
}

TEST_F(BraillePlainTextTest, BrlCopyHasNoHeadsAndBraCopyNoFormFeeds)
{
    TTVBPageNumberItemInfo number;
    fSource.Part(rvdpHeader).AddItem(number, 0);
    AddPara("a b c d e f g h i j");
    fConfig.BrailleOptions().CPL = 3;
    EXPECT_EQ(Layout(true, bcmBRL), QStringList({"A B", "C D", "E F", "G H", "I J"}));
    EXPECT_EQ(Layout(true, bcmBRA), QStringList({" 1", "A B", "C D", "E F", "G H", " 2", "I J"}));
    EXPECT_EQ(Layout(true, bcmBRF), QStringList({" 1", "A B", "C D", "E F", "G H", "\f 2", "I J"}));
}

TEST_F(BraillePlainTextTest, SoftLinesMakeOneTargetParagraphPerSourceParagraph)
{
    AddPara("The cat sat on the mat");
    AddPara("x");
    EXPECT_EQ(Layout(false), QStringList({"THE CAT SAT ON THE MAT", "X"}));
}

TEST_F(BraillePlainTextTest, ListRunGetsBlankLinesAroundIt)
{
    fConfig.BrailleOptions().LPP = 20;
    AddPara("Intro");
    AddListItem("one");
    AddListItem("two");
    AddPara("After");
    EXPECT_EQ(Layout(), QStringList({"INTRO", "", "_4 ONE", "_4 TWO", "", "AFTER"}));
}

TEST_F(BraillePlainTextTest, ListAtTheTopAfterABlankAndAtTheEnd)
{
    fConfig.BrailleOptions().LPP = 20;
    AddListItem("top");
    AddPara("");
    AddListItem("single");
    EXPECT_EQ(Layout(), QStringList({"_4 TOP", "", "_4 SINGLE"}))
        << "no blank line before a list at the top or after a blank, none after the end";
}

TEST_F(BraillePlainTextTest, NestedListRunoverLinesStartRightOfTheDeepestItem)
{
    fConfig.BrailleOptions().LPP = 20;
    AddListItem("aaa bbb ccc", 0);
    AddListItem("ddd eee fff", 1);
    EXPECT_EQ(Layout(), QStringList({"_4 AAA BBB", "    CCC", "  _4 DDD", "    EEE", "    FFF"}));
}

TEST_F(BraillePlainTextTest, CaretLandsOnItsTargetLineAndColumn)
{
    AddPara("The cat sat on the mat");
    TCaretPos caret;
    caret.ItemNo = 0;
    caret.Offset = 9; // before "sat"
    const QStringList lines = Layout(caret);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(caret.ItemNo, 1);
    EXPECT_EQ(caret.Offset, 1);
    EXPECT_EQ(lines[1], "SAT ON THE");
}

TEST_F(BraillePlainTextTest, TactileGraphicLinesAreTaggedForTheEmbosser)
{
    fConfig.BrailleOptions().LPP = 25;
    AddPara("ab");
    QImage picture(24, 40, QImage::Format_RGB32);
    picture.fill(Qt::black);
    TTVBGraphicItemInfo graphic(picture, rvvaBaseline);
    graphic.GraphicRes = 2;
    fSource.Body().AddItem(graphic, 0);
    AddPara("cd");
    const QStringList lines = Layout();
    ASSERT_GE(lines.size(), 5);

    const TRVData body = fTarget.Body();
    QStringList tags;
    int beginRes = -1;
    for (int i = 0; i < body.ItemCount(); ++i) {
        const auto item = body.GetItem(i);
        const auto *text = dynamic_cast<const TTVBTextItemInfo *>(item.get());
        ASSERT_NE(text, nullptr);
        tags << (text->NewTag.isEmpty() ? QStringLiteral("-") : text->NewTag);
        if (text->NewTag == QLatin1String("BeginPic")) {
            beginRes = text->GraphicRes;
        }
        EXPECT_FALSE(text->ItemText.contains(QChar(0x27FA))
                     || text->ItemText.contains(QChar(0x27F9)))
            << "line " << i;
    }
    // The text lines around the picture carry no tag; the picture's first and last do.
    const QString expected = QStringLiteral("- BeginPic ")
                             + QStringList(lines.size() - 4, QStringLiteral("-")).join(' ')
                             + QStringLiteral(" EndPic -");
    EXPECT_EQ(tags.join(' '), expected);
    EXPECT_EQ(beginRes, 2);
}

TEST_F(BraillePlainTextTest, EmptySourceGivesEmptyTargetAndTwoProgressReports)
{
    int reports = 0;
    fTranslator.SetOnTranslating([&reports](QObject *, const QString &, int, int) { ++reports; });
    EXPECT_EQ(Layout(), QStringList());
    EXPECT_EQ(reports, 2);
}

TEST_F(BraillePlainTextTest, TableOfContentsShowsTheBraillePagesOfItsHeadings)
{
    fConfig.BrailleOptions().CPL = 16;
    fConfig.TOCOptions().RightSubtitle = "pg";
    TRVData body = fSource.Body();
    AddPara("Contents");
    body.SetItemCheckpoint(0, {"<tvbToc", QString()});
    for (int n = 1; n <= 2; ++n) {
        TTVBTextItemInfo entry(TemplateStyle("Normal"));
        entry.ItemText = QStringLiteral("Chap %1").arg(n);
        entry.Tag = QStringLiteral("#tvbToc%1").arg(n);
        entry.NewTag = "0";
        body.AddItem(entry, 0);
        body.AddTab(0);
        body.AddText("1", TemplateStyle("Normal"));
    }
    body.SetItemCheckpoint(body.ItemCount() - 1, {"tvbToc>", QString()});
    for (int n = 1; n <= 2; ++n) {
        AddPara(QStringLiteral("Chap %1").arg(n));
        body.SetItemCheckpoint(body.ItemCount() - 1,
                               {QStringLiteral("tvbToc%1").arg(n), QString()});
        body.SetPageBreakBefore(body.ItemCount() - 1, true);
        AddPara("text");
    }
    EXPECT_EQ(Layout(), QStringList({"CONTENTS", "CHAP 1       2", "CHAP 2       3", "", "",
                                     "\fCHAP 1", "TEXT", "", "", "", "\fCHAP 2", "TEXT"}));
}

// A heading that already had a bookmark keeps it; its entry links to that bookmark and still
// shows the heading's Braille page.
TEST_F(BraillePlainTextTest, TableOfContentsFindsTheHeadingsOwnBookmark)
{
    fConfig.BrailleOptions().CPL = 16;
    fConfig.TOCOptions().RightSubtitle = "pg";
    TRVData body = fSource.Body();
    const QStringList anchors{"tvbToc1", "intro"};
    AddPara("Contents");
    body.SetItemCheckpoint(0, {"<tvbToc", QString()});
    for (int n = 1; n <= 2; ++n) {
        TTVBTextItemInfo entry(TemplateStyle("Normal"));
        entry.ItemText = QStringLiteral("Chap %1").arg(n);
        entry.Tag = QLatin1Char('#') + anchors.at(n - 1);
        entry.NewTag = "0";
        body.AddItem(entry, 0);
        body.AddTab(0);
        body.AddText("1", TemplateStyle("Normal"));
    }
    body.SetItemCheckpoint(body.ItemCount() - 1, {"tvbToc>", QString()});
    for (int n = 1; n <= 2; ++n) {
        AddPara(QStringLiteral("Chap %1").arg(n));
        body.SetItemCheckpoint(body.ItemCount() - 1, {anchors.at(n - 1), QString()});
        body.SetPageBreakBefore(body.ItemCount() - 1, true);
        AddPara("text");
    }
    EXPECT_EQ(Layout(), QStringList({"CONTENTS", "CHAP 1       2", "CHAP 2       3", "", "",
                                     "\fCHAP 1", "TEXT", "", "", "", "\fCHAP 2", "TEXT"}));
}

// The lines reach their target while the layout runs, not all at its end: at the last
// progress report only the last line is still held, or with a table of contents every line
// from its first entry on (the contents are rebuilt at the end, page numbers found).
TEST_F(BraillePlainTextTest, LinesReachTheTargetWhileTheLayoutRuns)
{
    fConfig.BrailleOptions().CPL = 16;
    fConfig.TOCOptions().RightSubtitle = "pg";
    TRVData body = fSource.Body();
    for (int n = 1; n <= 12; ++n) {
        AddPara(QStringLiteral("p%1").arg(n));
    }
    auto layout = [this](int &heldAtEnd) {
        QStringList lines;
        fTranslator.SetOnTranslating([&](QObject *, const QString &, int done, int total) {
            if (done == total) {
                heldAtEnd = -int(lines.size());
            }
        });
        TCaretPos caret;
        LayoutBraillePages(fTranslator, fSource, caret, true, bcmPrint, beNone, {},
                           [&lines](TBrailleLine &line) { lines << line.Text; });
        heldAtEnd += int(lines.size());
        return lines;
    };
    int held = 0;
    EXPECT_EQ(layout(held).size(), 12);
    EXPECT_EQ(held, 1);

    AddPara("Contents");
    body.SetItemCheckpoint(body.ItemCount() - 1, {"<tvbToc", QString()});
    TTVBTextItemInfo entry(TemplateStyle("Normal"));
    entry.ItemText = QStringLiteral("Chap 1");
    entry.Tag = QStringLiteral("#tvbToc1");
    entry.NewTag = "0";
    body.AddItem(entry, 0);
    body.AddTab(0);
    body.AddText("1", TemplateStyle("Normal"));
    body.SetItemCheckpoint(body.ItemCount() - 1, {"tvbToc>", QString()});
    AddPara("Chap 1");
    body.SetItemCheckpoint(body.ItemCount() - 1, {"tvbToc1", QString()});
    body.SetPageBreakBefore(body.ItemCount() - 1, true);
    AddPara("text");
    EXPECT_EQ(layout(held),
              QStringList({"P1", "P2", "P3", "P4", "P5", "\fP6", "P7", "P8", "P9", "P10", "\fP11",
                           "P12", "CONTENTS", "CHAP 1       4", "", "\fCHAP 1", "TEXT"}));
    EXPECT_EQ(held, 4); // from the entry on
}

// Every line at most CPL cells and every page exactly LPP lines, over a generated document
// of some two hundred pages with running heads, lists, tables, page breaks and blank lines.
TEST_F(BraillePlainTextTest, GeneratedDocumentKeepsThePageGeometry)
{
    const int cpl = 32;
    const int lpp = 25;
    fConfig.BrailleOptions().CPL = cpl;
    fConfig.BrailleOptions().LPP = lpp;
    fConfig.GeneralOptions().HFBlankLines = 1;
    fConfig.GeneralOptions().RemoveTopBlankLines = true;
    fConfig.GeneralOptions().HyphenChar = "-";
    fConfig.TableOptions().MidLine = "-";
    fConfig.TableOptions().KeepWithNext = true;
    fConfig.TableOptions().RowListOptions.FirstCellDot = "1";
    fConfig.TableOptions().RowListOptions.ColumnSpaces = 2;
    fConfig.SearchParaStyle("Normal")->FirstLine = 2;
    TParaStyle &heading = AddStyle("heading 1", -1, 4, 1, 1);
    heading.BeginSymbol = ",,";
    {
        TTVBPageNumberItemInfo number;
        fSource.Part(rvdpHeader).AddItem(number, 0);
        fSource.Part(rvdpFooter).AddText("footer line", 0, 0);
    }
    const int keepPara = fSource.Style().FindOrAddParaStyle([] {
        TParaInfo para;
        para.KeepLinesTogether = true;
        return para;
    }());

    QRandomGenerator random(11);
    auto words = [&random](int count) {
        QStringList list;
        for (int i = 0; i < count; ++i) {
            list << QString(int(random.bounded(1, 12)), QChar(u'a' + random.bounded(26)));
        }
        return list.join(' ');
    };
    TRVData body = fSource.Body();
    for (int i = 0; i < 1000; ++i) {
        const int kind = int(random.bounded(20));
        if (kind == 0) {
            AddPara(words(4), "heading 1");
            body.SetPageBreakBefore(body.ItemCount() - 1, random.bounded(2) == 0);
        } else if (kind == 1) {
            AddPara(QString());
        } else if (kind <= 3) {
            AddListItem(words(int(random.bounded(3, 12))), int(random.bounded(2)));
        } else if (kind == 4) {
            TRVTable table = body.AddTable(int(random.bounded(2, 6)), 2, 0);
            table.SetTag("0");
            for (int r = 0; r < table.RowCount(); ++r) {
                table.Cell(r, 0).AddText(words(2), 0);
                table.Cell(r, 1).AddText(words(int(random.bounded(1, 10))), 0);
            }
        } else if (kind == 5) {
            fSource.Body().AddText(words(int(random.bounded(20, 60))), TemplateStyle("Normal"),
                                   keepPara);
        } else {
            AddPara(words(int(random.bounded(5, 40))));
        }
    }

    const QStringList lines = Layout();
    QList<QStringList> pages{{}};
    for (const QString &line : lines) {
        if (line.startsWith(u'\f')) {
            pages.append(QStringList());
        }
        pages.last() << (line.startsWith(u'\f') ? line.mid(1) : line);
    }
    EXPECT_GE(pages.size(), 200);
    for (int p = 0; p < pages.size(); ++p) {
        EXPECT_EQ(pages[p].size(), lpp) << "page " << p + 1;
        EXPECT_EQ(pages[p].last(), "FOOTER LINE") << "page " << p + 1;
        for (const QString &line : pages[p]) {
            EXPECT_LE(line.size(), cpl) << line.toStdString();
        }
    }

    // Soft lines count the same lines: with a footer the total is whole pages.
    TCaretPos caret;
    int displayLines = 0;
    for (const TBrailleLine &line :
         LayoutBraillePages(fTranslator, fSource, caret, false, bcmPrint, beNone)) {
        displayLines += line.DisplayLines;
    }
    EXPECT_EQ(displayLines, pages.size() * lpp);
}

} // namespace
