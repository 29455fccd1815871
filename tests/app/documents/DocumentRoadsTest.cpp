#include "app/documents/DocumentRoads.h"

#include "app/window/MainWindowLogic.h"
#include "common/QtPrinters.h"
#include "editor/tabs/EditorDocument.h"
#include "platform/richview/formats/RVTextFile.h"
#include "platform/richview/model/LouisTableInfo.h"
#include "platform/richview/model/RVDocument.h"
#include "platform/richview/model/TVBItemInfo.h"

#include <gtest/gtest.h>

namespace {

// Which road a row asks.
enum TRoad { rdByName, rdByDialog, rdDispatch, rdSave };

struct RoadCase
{
    const char *name;
    TRoad road;
    QString fileName;
    int input; // rdDispatch: the dialog's custom line; rdSave: the document kind
    QString expected;
    friend void PrintTo(const RoadCase &c, std::ostream *os) { *os << c.name; }
};

QString Describe(const RoadCase &c)
{
    switch (c.road) {
    case rdByName:
    case rdByDialog: {
        const TOpenRoad road
            = c.road == rdByName ? OpenRoadByName(c.fileName) : OpenRoadByDialog(c.fileName);
        if (c.road == rdByDialog) {
            return QStringLiteral("kind %1 add %2").arg(road.DocType).arg(road.AddMode);
        }
        return QStringLiteral("kind %1 format %2 index %3")
            .arg(road.DocType)
            .arg(int(road.Format))
            .arg(road.CustomFilterIndex);
    }
    case rdDispatch: {
        const TDispatchChoice choice = DispatchChoiceOf(c.input, c.fileName);
        return QStringLiteral("index %1 reader %2")
            .arg(choice.CustomFilterIndex)
            .arg(choice.Reader);
    }
    case rdSave:
        return QStringLiteral("route %1").arg(SaveRouteOf(c.fileName, c.input));
    }
    return QString();
}

class FileDispatcherRoads : public testing::TestWithParam<RoadCase>
{
};

TEST_P(FileDispatcherRoads, ChoosesKindReaderAndWriterByLowerCaseExtension)
{
    const RoadCase &c = GetParam();
    EXPECT_EQ(Describe(c), c.expected);
}

// Readers: drDocx 8, drText 6, drBrf 1, drNative 0. Routes: srNative 2, srBrailleFile 3,
// srRefused 4, srNotOurs 5, srPdf 0, srPlainBrailleFile 6.
INSTANTIATE_TEST_SUITE_P(
    Extensions, FileDispatcherRoads,
    testing::Values(
        RoadCase{"unknownExtensionIsReadAsWord", rdDispatch, "/d/notes.xyz", 1, "index 1 reader 8"},
        // Upper case names the same formats as lower case, on every road.
        RoadCase{"upperCaseBrfIsABrailleFile", rdDispatch, "/d/BOOK.BRF", 1, "index 6 reader 1"},
        RoadCase{"upperCaseBrfByNameIsPlainBraille", rdByName, "/d/BOOK.BRF", 0,
                 "kind 3 format 6 index 6"},
        RoadCase{"textByDialogIsPlainPrint", rdByDialog, "/d/a.txt", 0, "kind 1 add 0"},
        RoadCase{"textByNameIsRichPrintReadAutomatically", rdByName, "/d/a.txt", 0,
                 "kind 0 format 5 index 2"},
        RoadCase{"textThroughAllFilesUsesTheTextReader", rdDispatch, "/d/a.TXT", 1,
                 "index 1 reader 6"},
        RoadCase{"brailleTemplateByNameIsRichBraille", rdByName, "/d/t.tvbt", 0,
                 "kind 2 format 6 index 3"},
        RoadCase{"brailleDocumentByDialogCountsBackTranslations", rdByDialog, "/d/b.tvb", 0,
                 "kind 2 add 2"},
        RoadCase{"wordByName", rdByName, "/d/w.DOCX", 0, "kind 0 format 7 index 0"},
        RoadCase{"noExtensionByNameIsTheProgramsOwn", rdByName, "/d.x/plain", 0,
                 "kind 0 format 6 index 2"},
        RoadCase{"templateLineReadsNative", rdDispatch, "/d/t.tvdt", 4, "index 4 reader 0"},
        RoadCase{"nativeSavedWhateverTheCase", rdSave, "/d/a.TVD", 0, "route 2"},
        RoadCase{"brailleFileFromRichBraille", rdSave, "/d/a.Brf", 2, "route 3"},
        RoadCase{"brailleFileFromPrintIsRefused", rdSave, "/d/a.brf", 0, "route 4"},
        RoadCase{"brailleFileFromPlainBraille", rdSave, "/d/a.BRL", 3, "route 6"},
        RoadCase{"wordIsNotTheHandlersToWrite", rdSave, "/d/a.docx", 0, "route 5"},
        RoadCase{"pdfExport", rdSave, "/d/a.PDF", 0, "route 0"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(FileDispatcher, SaveListsFollowTheKind)
{
    const TSaveLists print = SaveListsForKind(dtPrintRich);
    EXPECT_EQ(print.DefaultExt, QString(".tvd"));
    EXPECT_TRUE(print.SetCustomDefaultFormat);
    EXPECT_EQ(print.CustomMessages, (QList<int>{357, 359, 365, 366}));
    EXPECT_EQ(SaveListsForKind(dtPrintText).CustomMessages, QList<int>{357});
    const TSaveLists braille = SaveListsForKind(dtBrailleRich);
    EXPECT_EQ(braille.SaveAsFilter, RVFilterBit(ffeTextUnicode) | RVFilterBit(ffeCustom));
    EXPECT_EQ(braille.CustomMessages, (QList<int>{358, 360, 361, 362, 363, 364}));
    EXPECT_EQ(SaveListsForKind(dtBraillePlain).DefaultExt, QString(".brf"));
    // A Braille view changes nothing.
    const TSaveLists view = SaveListsForKind(dtBrailleView);
    EXPECT_FALSE(view.SetDefaultExt || view.SetFilter || view.SetCustomDefaultFormat);
    EXPECT_EQ(OpenListMessages(), (QList<int>{356, 357, 358, 359, 360, 361, 362, 363, 364, 366}));
}

TEST(FileDispatcher, TextIsUtf16ThenUtf8ThenWindows1252)
{
    int codePage = 0;
    EXPECT_EQ(DecodeTextFile(QByteArray("caf\xC3\xA9 \xE2\xA0\x90"), codePage),
              QString::fromUtf8("café ⠐"));
    EXPECT_EQ(codePage, kCodePageUtf8);
    // 0xE9 alone is no UTF-8: the Windows code page reads it, and 0x80 is the euro sign.
    EXPECT_EQ(DecodeTextFile(QByteArray("caf\xE9 \x80"), codePage), QString::fromUtf8("café €"));
    EXPECT_EQ(codePage, kCodePageAnsi);
    EXPECT_EQ(DecodeTextFile(QByteArray("\xFF\xFE\x61\x00\x10\x28", 6), codePage),
              QString::fromUtf8("a⠐"));
    EXPECT_EQ(codePage, kCodePageUtf16);
}

TEST(FileDispatcher, UnicodeBrailleIsAnyTextAtOrAboveU2800)
{
    TRVDocument unicode;
    unicode.Body().AddText(QString::fromUtf8("ab⠐"), 0);
    EXPECT_TRUE(HasUnicodeBraille(unicode.Body()));
    TRVDocument ascii;
    ascii.Body().AddText(QStringLiteral(",ab c"), 0);
    EXPECT_FALSE(HasUnicodeBraille(ascii.Body()));
}

TEST(DocumentTabsRecent, TheNewestFirstAtMostNine)
{
    QStringList recent;
    for (int i = 1; i <= 10; ++i) {
        recent = AddRecentFile(recent, QStringLiteral("/d/%1.tvd").arg(i));
    }
    ASSERT_EQ(recent.size(), 9);
    EXPECT_EQ(recent.first(), QString("/d/10.tvd"));
    EXPECT_EQ(recent.last(), QString("/d/2.tvd")); // the oldest went
    recent = AddRecentFile(recent, QStringLiteral("/d/8.tvd"));
    EXPECT_EQ(recent.size(), 9);
    EXPECT_EQ(recent.mid(0, 3), (QStringList{"/d/8.tvd", "/d/10.tvd", "/d/9.tvd"}));
}

struct CaptionCase
{
    const char *name;
    QString fileName;
    int docType;
    QString expected;
    friend void PrintTo(const CaptionCase &c, std::ostream *os) { *os << c.name; }
};

class EditorEventsCaption : public testing::TestWithParam<CaptionCase>
{
};

TEST_P(EditorEventsCaption, NamesFileKindAndFolder)
{
    EXPECT_EQ(MainWindowCaption(GetParam().fileName, GetParam().docType), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Captions, EditorEventsCaption,
                         testing::Values(CaptionCase{"noDocument", QString(), dtNone,
                                                     "Tavren Braille"},
                                         CaptionCase{"unnamedPrint", "Document1.tvd", dtPrintRich,
                                                     "Document1.tvd - Print - Tavren Braille"},
                                         CaptionCase{"plainText", "/home/u/a.txt", dtPrintText,
                                                     "a.txt - Print - /home/u - Tavren Braille"},
                                         CaptionCase{"braille", "/b/c.brf", dtBraillePlain,
                                                     "c.brf - Braille - /b - Tavren Braille"},
                                         CaptionCase{"brailleView", "View.tvb", dtBrailleView,
                                                     "View.tvb - Braille - Tavren Braille"}),
                         [](const auto &info) { return std::string(info.param.name); });

struct BarCase
{
    const char *name;
    int mode;
    QString expected;
    friend void PrintTo(const BarCase &c, std::ostream *os) { *os << c.name; }
};

class EditorEventsTranslationBar : public testing::TestWithParam<BarCase>
{
};

TEST_P(EditorEventsTranslationBar, ShowsTheSelectedPartsOnePerLine)
{
    // The word translates to nothing: its line stays, empty.
    EXPECT_EQ(TranslationBarText(GetParam().mode, "c", "", "line"), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Modes, EditorEventsTranslationBar,
                         testing::Values(BarCase{"character", 1, "c"}, BarCase{"word", 2, ""},
                                         BarCase{"characterAndWord", 3, "c\n"},
                                         BarCase{"line", 4, "line"},
                                         BarCase{"characterAndLine", 5, "c\nline"},
                                         BarCase{"wordAndLine", 6, "\nline"},
                                         BarCase{"all", 7, "c\n\nline"}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(EditorEvents, FindSixKeyModeByKindModeAndEncoding)
{
    EXPECT_EQ(FindSixKeyMode(dtPrintRich, 1, false), 0);
    EXPECT_EQ(FindSixKeyMode(dtBrailleRich, 0, true), 0);
    EXPECT_EQ(FindSixKeyMode(dtBrailleRich, 1, false), 1);
    EXPECT_EQ(FindSixKeyMode(dtBraillePlain, 1, true), 2);
    EXPECT_EQ(FindSixKeyMode(dtBrailleView, 2, false), 3);
    EXPECT_EQ(FindSixKeyMode(dtBrailleRich, 2, true), 4);
}

QString TableOfItem(const TRVData &data, int itemNo)
{
    const std::unique_ptr<TCustomRVItemInfo> item = data.GetItem(itemNo);
    const auto *text = dynamic_cast<const TTVBTextItemInfo *>(item.get());
    return text ? text->LouisTable.FileName : QStringLiteral("(no text)");
}

TEST(EditorEvents, MusicLibraryCodesAndStyleSamplePairs)
{
    EXPECT_EQ(MusicLibraryErrorText(-12), QString("xml parser bi loi"));
    EXPECT_EQ(MusicLibraryErrorText(0), QString("Thanh cong"));
    EXPECT_TRUE(MusicLibraryErrorText(-2).isEmpty());
    // "3" then "4" is one pair: only the item is spoken; "4" then "5" is not.
    EXPECT_TRUE(StyleTagsArePair("4", "3"));
    EXPECT_TRUE(StyleTagsArePair("7", "8"));
    EXPECT_FALSE(StyleTagsArePair("5", "4"));
    EXPECT_FALSE(StyleTagsArePair("1", "1"));
    EXPECT_FALSE(StyleTagsArePair("1", "-1"));
}

TEST(MenusByKindTables, NoTranslationMarksTheItemsOfATableCell)
{
    TRVDocument document;
    TRVData body = document.Body();
    body.AddText(QStringLiteral("before"), 0);
    TRVTable table = body.AddTable(1, 2);
    table.Cell(0, 1).AddText(QStringLiteral("cell"), 0);
    const int tableItem = body.ItemCount() - 1;
    ASSERT_EQ(body.GetItemStyle(tableItem), rvsTable);
    TLouisTableInfo none;
    none.FileName = QStringLiteral("<NoTranslate>");
    MarkSelectionTable(body, tableItem, tableItem, none);
    const TRVData cell = body.GetTable(tableItem).Cell(0, 1);
    ASSERT_EQ(cell.ItemCount(), 1);
    EXPECT_EQ(TableOfItem(cell, 0), QString("<NoTranslate>"));
    // Outside the range nothing changes.
    EXPECT_EQ(TableOfItem(body, 0), QString());
}

TEST(MenusByKindTables, APartlySelectedFirstItemIsLeftOut)
{
    TRVDocument document;
    TRVData body = document.Body();
    body.AddText(QStringLiteral("ab"), 0);
    QTextCharFormat bold = document.TextStyleFormat(0);
    bold.setFontWeight(QFont::Bold);
    const int boldStyle = document.TextStyleOfFormat(bold);
    body.AddText(QStringLiteral("cd"), boldStyle, -1);
    ASSERT_EQ(body.ItemCount(), 2);
    int first = -1;
    int last = -1;
    // From the middle of "ab" to the end of "cd": only "cd".
    ASSERT_TRUE(SelectionItemRange(body, 0, 2, 1, 3, first, last));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(last, 1);
    // From the start of "ab": both.
    ASSERT_TRUE(SelectionItemRange(body, 0, body.GetOffsBeforeItem(0), 1, 3, first, last));
    EXPECT_EQ(first, 0);
    // Inside one item only: nothing whole is selected.
    EXPECT_FALSE(SelectionItemRange(body, 0, 2, 0, 3, first, last));
}

} // namespace
