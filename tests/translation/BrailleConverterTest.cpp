#include "translation/BrailleConverter.h"

#include "common/QtPrinters.h"
#include "platform/richview/model/RVData.h"
#include "platform/richview/model/RVDocument.h"
#include "platform/richview/model/TVBItemInfo.h"
#include "settings/AppOptions.h"
#include "translation/TranslationTestSupport.h"

#include <gtest/gtest.h>

namespace {

const QString G1 = StoredTable("en-ueb-g1.ctb");
const QString G2 = StoredTable("en-ueb-g2.ctb");
// "knowledge" tells the grades apart (one cell in grade 2); the display tables tell Unicode
// Braille from Braille ASCII.
const QString Word = QStringLiteral("knowledge");
const QString G2Unicode = QString::fromUtf8("⠅");
const QString G1Unicode = QString::fromUtf8("⠅⠝⠕⠺⠇⠑⠙⠛⠑");
const QString G2Ascii = QStringLiteral("K");

struct TableChoiceCase
{
    const char *name;
    QString brTable; // argument
    QString display; // argument
    QString expected;
    friend void PrintTo(const TableChoiceCase &c, std::ostream *os) { *os << c.name; }
};

// Settings that would give other tables: the translation never reads them.
class TableChoiceTest : public testing::TestWithParam<TableChoiceCase>
{
protected:
    void SetUp() override
    {
        UseTestTableFolders();
        settings.BrailleOptions().DefaultCode = G1;
        settings.BrailleOptions().DisFile = "en-us-brf.dis";
    }
    TSettingsScope settings;
};

} // namespace

TEST_P(TableChoiceTest, TranslatesWithTheGivenTablesOnly)
{
    const TableChoiceCase &c = GetParam();
    TLouisTranslator translator;
    EXPECT_EQ(translator.TranslateText(Word, cdToBraille, c.brTable, c.display), c.expected);
    EXPECT_EQ(translator.TranslateText(Word, cdToBraille, TTranslationTables{c.brTable, c.display}),
              c.expected);
    EXPECT_EQ(translator.ErrorCode(), 0) << translator.Error().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Tables, TableChoiceTest,
    testing::Values(TableChoiceCase{"givenTable", G2, "unicode.dis", G2Unicode},
                    TableChoiceCase{"noTableLeavesTextAlone", "", "unicode.dis", Word},
                    TableChoiceCase{"noTranslateTable", "<NoTranslate>", "unicode.dis", Word},
                    TableChoiceCase{"noTranslateWithoutDisplay", "<NoTranslate>", "", Word},
                    TableChoiceCase{"givenDisplay", G2, "en-us-brf.dis", G2Ascii},
                    TableChoiceCase{"otherGradeAndDisplay", G1, "unicode.dis", G1Unicode}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(LouisTranslator, NoTranslateComesBackUnchangedInBothDirections)
{
    TLouisTranslator translator;
    const QString braille = QString::fromUtf8("⠓⠑⠇⠇⠕");
    EXPECT_EQ(translator.TranslateText("hello", cdToBraille, "<NoTranslate>", "unicode.dis"),
              QString("hello"));
    EXPECT_EQ(translator.TranslateText(braille, cdToPrint, "<NoTranslate>", "unicode.dis"),
              braille);
    // The name is compared exactly.
    EXPECT_EQ(translator.TranslateText("hello", cdToBraille, "<notranslate>", ""), QString());
    EXPECT_NE(translator.ErrorCode(), 0);
}

TEST(LouisTranslator, EmptyTextGivesEmptyForEveryTable)
{
    UseTestTableFolders();
    TSettingsScope settings;
    settings.BrailleOptions().DefaultCode = G2;
    settings.BrailleOptions().DisFile = "unicode.dis";
    TLouisTranslator translator;
    for (const QString &table : {G2, QString("<NoTranslate>"), QString()}) {
        EXPECT_EQ(translator.TranslateText(QString(), cdToBraille, table, QString()), QString());
        EXPECT_EQ(translator.TranslateText(QString(), cdToPrint, table, QString()), QString());
    }
    EXPECT_EQ(translator.ErrorCode(), 0);
}

TEST(LouisTranslator, BackTranslatesWhenConvertToIsNotOne)
{
    UseTestTableFolders();
    TLouisTranslator translator;
    for (const int convertTo : {0, 2, -1}) {
        EXPECT_EQ(
            translator.TranslateText(G2Unicode, TConvertDirection(convertTo), G2, "unicode.dis"),
            Word);
    }
}

TEST(LouisTranslator, FailedTranslationIsReportedAndTheNextSuccessClearsIt)
{
    UseTestTableFolders();
    TLouisTranslator translator;
    EXPECT_EQ(
        translator.TranslateText(Word, cdToBraille, StoredTable("xx-none.ctb"), "unicode.dis"),
        QString());
    EXPECT_EQ(translator.ErrorCode(), louisTableNotFound);
    EXPECT_TRUE(translator.Error().contains("xx-none.ctb")) << translator.Error().toStdString();

    EXPECT_EQ(translator.TranslateText(Word, cdToBraille, G2, "unicode.dis"), G2Unicode);
    EXPECT_EQ(translator.ErrorCode(), 0);
    EXPECT_EQ(translator.Error(), QString());
}

struct TableListCase
{
    const char *name;
    QString brTable;
    QString display;
    QString expected;
    friend void PrintTo(const TableListCase &c, std::ostream *os) { *os << c.name; }
};

class TableListTest : public testing::TestWithParam<TableListCase>
{
};

// The display table is named in the translation table's folder, and listed first.
TEST_P(TableListTest, DisplayTableInTheTranslationTablesFolder)
{
    const TableListCase &c = GetParam();
    EXPECT_EQ(MakeTableList(c.brTable, c.display), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Composition, TableListTest,
    testing::Values(
        TableListCase{"storedPath", ".\\tables\\en-us-g1.ctb", "unicode.dis",
                      ".\\tables\\unicode.dis,.\\tables\\en-us-g1.ctb"},
        TableListCase{"bareName", "en-us-g1.ctb", "unicode.dis", "unicode.dis,en-us-g1.ctb"},
        TableListCase{"slashPath", "tables/en-us-g1.ctb", "unicode.dis",
                      "tables/unicode.dis,tables/en-us-g1.ctb"},
        TableListCase{"noDisplayTable", ".\\tables\\en-us-g1.ctb", "", ".\\tables\\en-us-g1.ctb"},
        TableListCase{
            "conversionList", "unicode.dis,.\\tables\\ascii-to-unicode.dis", "unicode.dis",
            "unicode.dis,.\\tables\\unicode.dis,unicode.dis,.\\tables\\ascii-to-unicode.dis"}),
    [](const auto &info) { return std::string(info.param.name); });

// Saving Braille ASCII as PEF names a display table, a comma and the conversion table as the
// translation table; the composed list still translates.
TEST(LouisTranslator, ConversionTableListTranslates)
{
    UseTestTableFolders();
    TLouisTranslator translator;
    EXPECT_EQ(translator.TranslateText("AB C", cdToBraille,
                                       "unicode-without-blank.dis,.\\tables\\ascii-to-unicode.dis",
                                       "unicode-without-blank.dis"),
              QString::fromUtf8("⠁⠃ ⠉"));
    EXPECT_EQ(translator.TranslateText(QString::fromUtf8("⠁⠃⠀⠉"), cdToBraille,
                                       ".\\tables\\unicode-to-ascii.dis", "en-us-brf.dis"),
              QString("AB C"));
}

// What a printed text holds besides words: a no-break space is a blank, and a character the
// table cannot translate gets the undefined-character sign (dots 4, 46, 126) in the display
// table's cells, never liblouis's escape of its code. (A letter standing alone takes the
// grade 1 indicator, as UEB 5.7 asks.)
struct UntranslatableCase
{
    const char *name;
    QString text;
    const char *display;
    QString expected;
    friend void PrintTo(const UntranslatableCase &c, std::ostream *os) { *os << c.name; }
};

class UntranslatableTest : public testing::TestWithParam<UntranslatableCase>
{
protected:
    void SetUp() override { UseTestTableFolders(); }
};

TEST_P(UntranslatableTest, GivesBrailleCellsOnly)
{
    const UntranslatableCase &c = GetParam();
    TLouisTranslator translator;
    EXPECT_EQ(translator.TranslateText(c.text, cdToBraille, G2, QString::fromLatin1(c.display)),
              c.expected);
    EXPECT_EQ(translator.ErrorCode(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, UntranslatableTest,
    testing::Values(UntranslatableCase{"noBreakSpaceIsABlank", QStringLiteral("a\u00A0b"),
                                       "en-us-brf.dis", QStringLiteral("A ;B")},
                    UntranslatableCase{"narrowNoBreakSpaceIsABlank", QStringLiteral("a\u202Fb"),
                                       "en-us-brf.dis", QStringLiteral("A ;B")},
                    UntranslatableCase{"undefinedInAscii", QStringLiteral("x \u2603 y"),
                                       "en-us-brf.dis", QStringLiteral(";X @.< ;Y")},
                    UntranslatableCase{
                        "undefinedInUnicode", QStringLiteral("x \u2603 y"), "unicode.dis",
                        QStringLiteral("\u2830\u282D\u2800\u2808\u2828\u2823\u2800\u2830\u283D")},
                    UntranslatableCase{"undefinedOutsideTheBasicPlane",
                                       QStringLiteral("a \U0001F600"), "en-us-brf.dis",
                                       QStringLiteral("A @.<")}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(LouisTranslator, VersionDropsTheLibraryPrefix)
{
    TLouisTranslator translator;
    EXPECT_FALSE(translator.Version().isEmpty());
    EXPECT_FALSE(translator.Version().contains("liblouis-"));
    EXPECT_EQ(StripLouisPrefix("liblouis-3.24.0"), QString("3.24.0"));
    EXPECT_EQ(StripLouisPrefix("3.24.0"), QString("3.24.0"));
    EXPECT_EQ(StripLouisPrefix("Liblouis-3"), QString("Liblouis-3"));
}

TEST(BrailleConverterText, CountWordsSeparatesAtBlanksAndBlankCells)
{
    EXPECT_EQ(CountWords(""), 0);
    EXPECT_EQ(CountWords("  \t\r\n"), 0);
    EXPECT_EQ(CountWords("one two\tthree\r\nfour"), 4);
    EXPECT_EQ(CountWords(QString::fromUtf8("⠁⠃⠀⠉ ⠙")), 3);
    EXPECT_EQ(CountWords(QString::fromUtf8("a,b;c\u00A0d")), 1); // other marks join words
}

TEST(BrailleConverterText, TrimmingTakesOnlySpaces)
{
    EXPECT_EQ(TrimLeadingSpaces("  \tab "), QString("\tab "));
    EXPECT_EQ(TrimLeadingSpaces("    "), QString());
    EXPECT_EQ(TrimTrailingSpaces(" ab  "), QString(" ab"));
    EXPECT_EQ(TrimTrailingSpaces("ab  \t"), QString("ab  \t"));
    EXPECT_EQ(TrimTrailingSpaces("   "), QString());
    EXPECT_EQ(ToUTF8(QString::fromUtf8("⠁é")), QByteArray("\xE2\xA0\x81\xC3\xA9"));
}

namespace {

// A body of: "hello world" in grade 1, a picture, "knowledge" in the translator's table,
// "<keep>" never translated.
class RangeTranslationTest : public testing::Test
{
protected:
    void SetUp() override
    {
        UseTestTableFolders();
        body = doc.Body();
        body.Clear();
        AddRun("hello world", G1);
        body.AddItem(TRVGraphicItemInfo());
        AddRun(Word, QString());
        AddRun("<keep>", "<NoTranslate>");
        ASSERT_EQ(body.ItemCount(), 4);
        options.DefaultCode = G2;
        options.DisFile = "unicode.dis";
        options.OutputCode = 1;
    }

    void AddRun(const QString &text, const QString &table)
    {
        TTVBTextItemInfo run;
        run.ItemText = text;
        run.LouisTable.Init(table, "", "");
        body.AddItem(run, body.ItemCount() == 0 ? 0 : -1);
    }

    QString Unicode(const QString &text, const QString &table)
    {
        return LouisTranslate(MakeTableList(table, "unicode.dis"), text);
    }

    TRVDocument doc;
    TRVData body;
    TBrailleOptions options;
    TLouisTranslator translator;
};

} // namespace

TEST_F(RangeTranslationTest, EachRunWithItsOwnTableJoinedDirectly)
{
    const QString expected
        = Unicode("hello world", G1) + Unicode(Word, G2) + "<keep>"; // nothing for the picture
    EXPECT_EQ(translator.TranslateText(body, 0, 3, 1, 7, cdToBraille, options), expected);
    EXPECT_EQ(translator.ErrorCode(), 0);
    // Exchanged item numbers visit the same items; the offsets stay where they were given.
    EXPECT_EQ(translator.TranslateText(body, 3, 0, 1, 7, cdToBraille, options), expected);
    // Item numbers outside the list are brought inside it.
    EXPECT_EQ(translator.TranslateText(body, -4, 99, 1, 7, cdToBraille, options), expected);
}

TEST_F(RangeTranslationTest, OffsetsCutTheFirstAndLastItems)
{
    // From before "world" to before "ledge".
    EXPECT_EQ(translator.TranslateText(body, 0, 2, 7, 5, cdToBraille, options),
              Unicode("world", G1) + Unicode("know", G2));
    // Within one item: the characters before offset offs2.
    EXPECT_EQ(translator.TranslateText(body, 0, 0, 1, 6, cdToBraille, options),
              Unicode("hello", G1));
    EXPECT_EQ(translator.TranslateText(body, 0, 0, 7, 6, cdToBraille, options), QString());
}

TEST_F(RangeTranslationTest, AsciiOutputGoesThroughTheStockUnicodeTable)
{
    options.DisFile = "en-us-brf.dis";
    options.OutputCode = 0;
    EXPECT_EQ(translator.TranslateText(body, 2, 2, 1, 10, cdToBraille, options), G2Unicode);
    options.OutputCode = 1;
    EXPECT_EQ(translator.TranslateText(body, 2, 2, 1, 10, cdToBraille, options), G2Ascii);
}

TEST_F(RangeTranslationTest, WithoutADisplayTableTheTablesStandAlone)
{
    options.DisFile.clear();
    EXPECT_EQ(translator.TranslateText(body, 2, 2, 1, 10, cdToBraille, options),
              LouisTranslate(G2, Word));
    EXPECT_FALSE(translator.TranslateText(body, 2, 2, 1, 10, cdToBraille, options).isEmpty());
}

TEST_F(RangeTranslationTest, BackTranslatesEachRun)
{
    body.Clear();
    AddRun(G2Unicode, QString());
    AddRun(QString::fromUtf8("⠓⠑⠇⠇⠕"), G1);
    EXPECT_EQ(translator.TranslateText(body, 0, 1, 1, 6, cdToPrint, options), Word + "hello");
}

TEST_F(RangeTranslationTest, FailedRunAddsNothingAndIsReported)
{
    body.Clear();
    AddRun("hello", StoredTable("xx-none.ctb"));
    AddRun(Word, QString());
    EXPECT_EQ(translator.TranslateText(body, 0, 1, 1, 10, cdToBraille, options), G2Unicode);
    EXPECT_EQ(translator.ErrorCode(), louisTableNotFound);
    EXPECT_TRUE(translator.Error().contains("xx-none.ctb"));
}
