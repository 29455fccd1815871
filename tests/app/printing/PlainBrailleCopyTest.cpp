#include "app/printing/PlainBrailleCopy.h"

#include "DocumentWindowFixture.h"
#include "app/window/TVBActions.h"
#include "common/QtPrinters.h"
#include "settings/AppConfig.h"
#include "translation/BrailleConverter.h"
#include "translation/LibLouis.h"

#include <gtest/gtest.h>

namespace {

// ----- the conversion a copy needs

struct ConversionCase
{
    TBrailleCopyMode mode;
    bool unicodeSource;
    int alwaysSaveAs;
    TBrailleEncoding expected;
};

std::string ConversionCaseName(const ConversionCase &c);

void PrintTo(const ConversionCase &c, std::ostream *os)
{
    *os << ConversionCaseName(c);
}

std::string ConversionCaseName(const ConversionCase &c)
{
    const char *mode = c.mode == bcmBRF   ? "brf"
                       : c.mode == bcmBRA ? "bra"
                       : c.mode == bcmBRL ? "brl"
                       : c.mode == bcmPEF ? "pef"
                                          : "print";
    return std::string(mode) + (c.unicodeSource ? "_unicodeSource" : "_asciiSource") + "_always"
           + std::to_string(c.alwaysSaveAs);
}

class PlainBrailleCopyConversion : public testing::TestWithParam<ConversionCase>
{
};

TEST_P(PlainBrailleCopyConversion, OptionAndTablesFollowModeSourceAndSetting)
{
    const ConversionCase &c = GetParam();
    TBrailleOptions options;
    options.AlwaysSaveAs = c.alwaysSaveAs;
    options.AsciiEncoding = QStringLiteral("en-us-brf.dis");
    options.UnicodeEncoding = QStringLiteral("unicode-without-blank.dis");
    const TPlainBrailleConversion conversion
        = PlainBrailleConversion(c.mode, c.unicodeSource, options);
    EXPECT_EQ(conversion.Option, c.expected);
    switch (c.expected) {
    case beNone:
        EXPECT_EQ(conversion.Tables.Table, QString("<NoTranslate>"));
        EXPECT_TRUE(conversion.Tables.Display.isEmpty());
        break;
    case beToAscii:
        EXPECT_EQ(conversion.Tables.Table, QString(".\\tables\\unicode-to-ascii.dis"));
        EXPECT_EQ(conversion.Tables.Display, QString("en-us-brf.dis"));
        break;
    case beToUnicode:
        // PEF lists the display table, a comma and the conversion table.
        EXPECT_EQ(conversion.Tables.Table,
                  c.mode == bcmPEF
                      ? QString("unicode-without-blank.dis,.\\tables\\ascii-to-unicode.dis")
                      : QString(".\\tables\\ascii-to-unicode.dis"));
        EXPECT_EQ(conversion.Tables.Display, QString("unicode-without-blank.dis"));
        break;
    }
    EXPECT_EQ(PlainBrailleCopyIsUnicode(conversion, c.unicodeSource),
              c.expected == beNone ? c.unicodeSource : c.expected == beToUnicode);
}

// A conversion happens only when the wanted encoding differs from the source's.
INSTANTIATE_TEST_SUITE_P(
    Modes, PlainBrailleCopyConversion,
    testing::Values(
        // Printing and embossing want Braille ASCII, whatever the setting.
        ConversionCase{bcmPrint, false, 0, beNone}, ConversionCase{bcmPrint, true, 0, beToAscii},
        ConversionCase{bcmPrint, false, 1, beNone}, ConversionCase{bcmPrint, true, 1, beToAscii},
        ConversionCase{bcmPrint, false, 2, beNone}, ConversionCase{bcmPrint, true, 2, beToAscii},
        // PEF holds Unicode Braille, whatever the setting.
        ConversionCase{bcmPEF, false, 0, beToUnicode}, ConversionCase{bcmPEF, true, 0, beNone},
        ConversionCase{bcmPEF, false, 1, beToUnicode}, ConversionCase{bcmPEF, true, 1, beNone},
        ConversionCase{bcmPEF, false, 2, beToUnicode}, ConversionCase{bcmPEF, true, 2, beNone},
        // Braille text files keep the source's encoding unless the setting forces one.
        ConversionCase{bcmBRF, false, 0, beNone}, ConversionCase{bcmBRF, true, 0, beNone},
        ConversionCase{bcmBRF, false, 1, beNone}, ConversionCase{bcmBRF, true, 1, beToAscii},
        ConversionCase{bcmBRF, false, 2, beToUnicode}, ConversionCase{bcmBRF, true, 2, beNone},
        ConversionCase{bcmBRF, true, 3, beNone}, // no such setting: no conversion
        ConversionCase{bcmBRA, false, 0, beNone}, ConversionCase{bcmBRA, true, 0, beNone},
        ConversionCase{bcmBRA, false, 1, beNone}, ConversionCase{bcmBRA, true, 1, beToAscii},
        ConversionCase{bcmBRA, false, 2, beToUnicode}, ConversionCase{bcmBRA, true, 2, beNone},
        ConversionCase{bcmBRL, false, 0, beNone}, ConversionCase{bcmBRL, true, 0, beNone},
        ConversionCase{bcmBRL, false, 1, beNone}, ConversionCase{bcmBRL, true, 1, beToAscii},
        ConversionCase{bcmBRL, false, 2, beToUnicode}, ConversionCase{bcmBRL, true, 2, beNone}),
    [](const auto &info) { return ConversionCaseName(info.param); });

// ----- the bytes of a Braille text file

TEST(PlainBrailleCopyFileBytes, LinesEndInCrLfLongLinesGoOnFormFeedsAreNoCells)
{
    EXPECT_EQ(BrailleFileBytes({"ab c", "\fabcdefg", ""}, 4, false),
              QByteArray("ab c\r\n\fabcd\r\nefg\r\n\r\n"));
    EXPECT_EQ(BrailleFileBytes({}, 4, false), QByteArray());
    // Unicode Braille: UTF-16 little-endian with its byte-order mark.
    EXPECT_EQ(BrailleFileBytes({QString::fromUtf8("⠁⠃")}, 4, true),
              QByteArray("\xFF\xFE\x01\x28\x03\x28\r\0\n\0", 10));
}

// ----- copies and Braille files made by the main window

class PlainBrailleCopyWindow : public DocumentWindowFixture
{
protected:
    void SetUp() override
    {
        DocumentWindowFixture::SetUp();
        // The conversion tables ship with the program; the display tables are liblouis's.
        SetLouisTableFolders({ShippedDataPath("tables"), LouisSystemTableFolder()});
    }

    // A new rich Braille document in the encoding of `outputCode` holding `text`.
    TSRichViewEditor *NewBrailleDocument(int outputCode, const QString &text)
    {
        AppConfig->BrailleOptions().OutputCode = outputCode;
        fWindow->MenuItem("mnuNewBraille")->trigger();
        Type(text);
        return Active();
    }

    static QString Text(const TSRichViewEditor &tab)
    {
        return tab.Document()->TextDocument(rvdpBody)->toPlainText();
    }
};

TEST_F(PlainBrailleCopyWindow, AHiddenPlainCopyInTheWantedEncodingWithTheSourcesFlag)
{
    MakeWindow();
    TSRichViewEditor *source = NewBrailleDocument(0, QStringLiteral("abc"));
    ASSERT_TRUE(source->Modified());
    TLouisTranslator &translator = *fWindow->Translator();
    const QString before = translator.TranslateText("ab", cdToBraille, "en-us-g1.ctb", QString());

    std::unique_ptr<TSRichViewEditor> pef = fWindow->MakePlainBrailleCopy(*source, bcmPEF);
    EXPECT_EQ(pef->DocType(), dtBraillePlain);
    EXPECT_FALSE(pef->isVisible());
    EXPECT_TRUE(pef->BrailleUnicode());
    EXPECT_TRUE(Text(*pef).contains(QString::fromUtf8("⠁⠃⠉"))) << Text(*pef).toStdString();
    EXPECT_TRUE(pef->Modified());
    // The conversion tables went with that one layout: a later translation is as before.
    EXPECT_EQ(translator.TranslateText("ab", cdToBraille, "en-us-g1.ctb", QString()), before);

    source->SetModified(false);
    std::unique_ptr<TSRichViewEditor> print = fWindow->MakePrintBrailleCopy(*source);
    EXPECT_FALSE(print->BrailleUnicode());
    // Pages show the upper-case cells of Braille ASCII.
    EXPECT_TRUE(Text(*print).contains("ABC")) << Text(*print).toStdString();
    EXPECT_FALSE(print->Modified());
    // The source is left as it was, and stays the active document.
    EXPECT_EQ(Text(*source), QString("abc"));
    EXPECT_EQ(Active(), source);
    EXPECT_EQ(Tabs()->Count(), 1);
}

TEST_F(PlainBrailleCopyWindow, SavingAsBrfWritesPagesOfBrailleAsciiLines)
{
    MakeWindow();
    AppConfig->BrailleOptions().AlwaysSaveAs = 0;
    QStringList words;
    for (int i = 0; i < 40; ++i) {
        words.append(QStringLiteral("abc"));
    }
    NewBrailleDocument(0, words.join(' '));
    AppConfig->BrailleOptions().CPL = 10;
    AppConfig->BrailleOptions().LPP = 4;
    fWindow->SetSaveListsForKind(dtBrailleRich);
    fUI.FileAnswers.push_back({Doc("book.brf"), 0});
    fWindow->MenuItem("mnuSaveAs")->trigger();

    const QByteArray bytes = ReadBytes(Doc("book.brf"));
    ASSERT_FALSE(bytes.isEmpty());
    EXPECT_TRUE(bytes.contains('\f'));
    const QList<QByteArray> lines = bytes.split('\n');
    EXPECT_TRUE(lines.last().isEmpty()); // every line ends with CR LF
    for (QByteArray line : lines.mid(0, lines.size() - 1)) {
        ASSERT_TRUE(line.endsWith('\r'));
        line.chop(1);
        if (line.startsWith('\f')) {
            line.remove(0, 1);
        }
        EXPECT_LE(line.size(), 10) << line.toStdString();
        for (const char byte : line) {
            EXPECT_TRUE(byte >= 0x20 && byte < 0x7F) << int(byte);
        }
    }
    EXPECT_TRUE(bytes.contains("ABC ABC"));
    QDir docs(QFileInfo(Doc("book.brf")).path());
    EXPECT_EQ(docs.entryList(QDir::Files), QStringList{"book.brf"}); // no temporary file left

    // The written file takes the rich tab's place.
    QApplication::processEvents();
    EXPECT_TRUE(fMessages.isEmpty()) << fMessages.value(0).Text.toStdString();
    ASSERT_EQ(Tabs()->Count(), 1);
    EXPECT_EQ(Active()->DocType(), dtBraillePlain);
    EXPECT_EQ(Active()->FileName(), Doc("book.brf"));
    EXPECT_TRUE(Text(*Active()).contains("ABC ABC")) << Text(*Active()).toStdString();
}

// An upper-case extension is the same Braille file.
TEST_F(PlainBrailleCopyWindow, SavingAsBrlOpensThePlainFileAndClosesTheRichTab)
{
    MakeWindow();
    AppConfig->BrailleOptions().AlwaysSaveAs = 0;
    NewBrailleDocument(1, QString::fromUtf8("⠁⠃ ⠉"));
    fWindow->SetSaveListsForKind(dtBrailleRich);
    fUI.FileAnswers.push_back({Doc("BOOK.BRL"), 0});
    fWindow->Actions().tvbSaveAsFile->SaveDocAs(Active());
    EXPECT_TRUE(fMessages.isEmpty()) << fMessages.value(0).Text.toStdString();

    // Unicode Braille stays Unicode Braille: UTF-16 with its mark, the blank as the empty
    // cell.
    const QByteArray bytes = ReadBytes(Doc("BOOK.BRL"));
    EXPECT_TRUE(bytes.startsWith("\xFF\xFE"));
    EXPECT_TRUE(QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.constData() + 2),
                                   (bytes.size() - 2) / 2)
                    .contains(QString::fromUtf8("⠁⠃⠀⠉")));

    // The rich tab goes once the save has returned.
    QApplication::processEvents();
    ASSERT_EQ(Tabs()->Count(), 1);
    EXPECT_EQ(Active()->DocType(), dtBraillePlain);
    EXPECT_EQ(Active()->FileName(), Doc("BOOK.BRL"));
    EXPECT_TRUE(Active()->BrailleUnicode());
    EXPECT_TRUE(Text(*Active()).contains(QString::fromUtf8("⠁⠃⠀⠉")));
    EXPECT_FALSE(Active()->Modified());
}

// A plain Braille document is already in lines: it writes them as they are. A print document
// is no Braille file and says so.
TEST_F(PlainBrailleCopyWindow, APlainDocumentWritesItsLinesAPrintDocumentIsRefused)
{
    ASSERT_TRUE(WriteBytes(Doc("a.brl"), QByteArray(",ab c")));
    MakeWindow();
    ASSERT_NE(fWindow->OpenDocumentFile(Doc("a.brl")), nullptr);
    ASSERT_EQ(Active()->DocType(), dtBraillePlain);
    Type(" d");
    fUI.FileAnswers.push_back({Doc("a.brf"), 0});
    ASSERT_TRUE(fWindow->mnuSaveClick(true)) << fUI.Messages.value(0).toStdString();
    EXPECT_EQ(ReadBytes(Doc("a.brf")), QByteArray(",ab c d\r\n"));
    EXPECT_EQ(Active()->FileName(), Doc("a.brf"));
    EXPECT_FALSE(Active()->Modified());

    fWindow->Action("rvaNew")->trigger();
    Type("print");
    fUI.FileAnswers.push_back({Doc("p.brf"), 0});
    fUI.MessageAnswers = {rvmrOK};
    EXPECT_FALSE(fWindow->mnuSaveClick(true));
    ASSERT_EQ(fUI.Messages.size(), 1);
    EXPECT_TRUE(fUI.Messages.first().contains("Only a Braille document"));
    EXPECT_FALSE(QFileInfo::exists(Doc("p.brf")));
    EXPECT_EQ(Active()->FileName(), QString("Document1.tvd"));
}

// PEF holds Unicode Braille whatever the settings say, and ".PEF" is a PEF file.
TEST_F(PlainBrailleCopyWindow, SavingAsPefWritesUnicodeBraille)
{
    MakeWindow();
    AppConfig->BrailleOptions().AlwaysSaveAs = 1;
    NewBrailleDocument(0, QStringLiteral("abc"));
    fUI.FileAnswers.push_back({Doc("BOOK.PEF"), 0});
    fWindow->MenuItem("mnuSaveAs")->trigger();
    EXPECT_TRUE(fUI.Messages.isEmpty()) << fUI.Messages.value(0).toStdString();
    const QString pef = QString::fromUtf8(ReadBytes(Doc("BOOK.PEF")));
    EXPECT_TRUE(pef.contains(QString::fromUtf8("⠁⠃⠉"))) << pef.toStdString();
    QApplication::processEvents();
    ASSERT_EQ(Tabs()->Count(), 1);
    EXPECT_EQ(Active()->DocType(), dtBraillePlain);
    EXPECT_EQ(Active()->FileName(), Doc("BOOK.PEF"));
}

} // namespace
