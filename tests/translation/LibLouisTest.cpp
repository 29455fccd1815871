#include "translation/LibLouis.h"

#include "common/QtPrinters.h"
#include "common/TestPaths.h"
#include "platform/musiclib/MusicLibrary.h"
#include "translation/TranslationTestSupport.h"

#include <QFile>
#include <gtest/gtest.h>
#include <liblouis/liblouis.h>
#include <vector>

namespace {

const QString UebG2 = QStringLiteral(".\\tables\\unicode.dis,.\\tables\\en-ueb-g2.ctb");
const QString BrfG1 = QStringLiteral(".\\tables\\en-us-brf.dis,.\\tables\\en-ueb-g1.ctb");

class LibLouisTest : public testing::Test
{
protected:
    void SetUp() override { UseTestTableFolders(); }
};

// liblouis called directly with a buffer far larger than any output: what the bridge must give.
QString ReferenceTranslation(const QString &tableList, const QString &text)
{
    QByteArray tables;
    EXPECT_TRUE(ResolveLouisTableList(tableList, tables, nullptr));
    const QList<uint> input = text.toUcs4();
    int inLength = int(input.size());
    int outLength = inLength * 64 + 64;
    std::vector<widechar> output(size_t(outLength), 0);
    EXPECT_EQ(lou_translateString(tables.constData(), input.constData(), &inLength, output.data(),
                                  &outLength, nullptr, nullptr, 0),
              1);
    EXPECT_EQ(inLength, int(input.size()));
    return UCS4ToUnicodeString(output.data(), outLength);
}

} // namespace

TEST_F(LibLouisTest, EmptyTableListOrTextGivesEmptyWithoutError)
{
    EXPECT_EQ(LouisTranslate(QString(), "hello"), QString());
    EXPECT_EQ(LouisTranslate(UebG2, QString()), QString());
    EXPECT_EQ(LouisBackTranslate(UebG2, QString()), QString());
    EXPECT_EQ(LouisLastErrorCode(), louisOk);
}

TEST_F(LibLouisTest, TranslatesAndBackTranslatesThroughStoredTablePaths)
{
    EXPECT_EQ(LouisTranslate(UebG2, "hello"), QString::fromUtf8("⠓⠑⠇⠇⠕"));
    EXPECT_EQ(LouisLastErrorCode(), louisOk);
    EXPECT_EQ(LouisBackTranslate(UebG2, QString::fromUtf8("⠓⠑⠇⠇⠕")), QString("hello"));
    EXPECT_EQ(LouisTranslate(BrfG1, "Hello"), QString(",HELLO"));
}

TEST_F(LibLouisTest, ProgramTablesComeBeforeTheSystemTables)
{
    QByteArray resolved;
    ASSERT_TRUE(
        ResolveLouisTableList(".\\tables\\ascii-to-unicode.dis,en-us-brf.dis", resolved, nullptr));
    EXPECT_EQ(QString::fromLocal8Bit(resolved), ShippedDataPath("tables/ascii-to-unicode.dis") + ","
                                                    + LouisSystemTableFolder() + "/en-us-brf.dis");
}

TEST_F(LibLouisTest, StoredNamesAreFoundIgnoringCase)
{
    EXPECT_EQ(LouisTranslate(".\\Tables\\UNICODE.dis,.\\tables\\En-Ueb-G2.ctb", "hello"),
              QString::fromUtf8("⠓⠑⠇⠇⠕"));
}

struct RefusedTableCase
{
    const char *name;
    QString tableList;
    QString missing;
    friend void PrintTo(const RefusedTableCase &c, std::ostream *os) { *os << c.name; }
};

class RefusedTableListTest : public testing::TestWithParam<RefusedTableCase>
{
protected:
    void SetUp() override { UseTestTableFolders(); }
};

// Only existing files of the table folders reach liblouis: a name can't point elsewhere, and
// text that is not a table name can't slip in behind a comma.
TEST_P(RefusedTableListTest, NamesNoTableAndIsReported)
{
    const RefusedTableCase &c = GetParam();
    QByteArray resolved;
    QString missing;
    EXPECT_FALSE(ResolveLouisTableList(c.tableList, resolved, &missing));
    EXPECT_EQ(missing, c.missing);

    EXPECT_EQ(LouisTranslate(c.tableList, "hello"), QString());
    EXPECT_EQ(LouisLastErrorCode(), louisTableNotFound);
    EXPECT_TRUE(LouisLastError().contains(c.missing)) << LouisLastError().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Tables, RefusedTableListTest,
    testing::Values(RefusedTableCase{"missingFile", ".\\tables\\xx-none.ctb",
                                     ".\\tables\\xx-none.ctb"},
                    RefusedTableCase{"secondOfTwoMissing", "unicode.dis,.\\tables\\xx-none.ctb",
                                     ".\\tables\\xx-none.ctb"},
                    RefusedTableCase{"emptyEntry", "unicode.dis,", ""},
                    RefusedTableCase{"parentFolder", "..\\liblouis\\tables\\en-ueb-g2.ctb",
                                     "..\\liblouis\\tables\\en-ueb-g2.ctb"},
                    RefusedTableCase{"otherFolder", ".\\Lang\\TVB.English", ".\\Lang\\TVB.English"},
                    RefusedTableCase{"absolutePath", "/usr/share/liblouis/tables/en-ueb-g2.ctb",
                                     "/usr/share/liblouis/tables/en-ueb-g2.ctb"},
                    RefusedTableCase{"userText", "unicode.dis,hello world", "hello world"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(LibLouisTest, TableThatDoesNotCompileIsReportedAndNothingGoesToStderr)
{
    testing::internal::CaptureStderr();
    const QString result = LouisTranslate("broken-test.ctb", "abc");
    const std::string stderrText = testing::internal::GetCapturedStderr();

    EXPECT_EQ(result, QString());
    EXPECT_EQ(LouisLastErrorCode(), louisTranslationFailed);
    EXPECT_TRUE(LouisLastError().contains("nosuchopcode")) << LouisLastError().toStdString();
    EXPECT_EQ(stderrText, "");

    // The next call starts clean.
    EXPECT_EQ(LouisTranslate(UebG2, "hello"), QString::fromUtf8("⠓⠑⠇⠇⠕"));
    EXPECT_EQ(LouisLastErrorCode(), louisOk);
    EXPECT_EQ(LouisLastError(), QString());
}

// With an output buffer of twice the input, liblouis used to stop early and report success.
// Undefined characters grow to eight cells each, symbols to several, so this paragraph comes
// out more than twice as long as it went in and used to lose its end.
TEST_F(LibLouisTest, LongGrade2ParagraphComesOutComplete)
{
    QString paragraph = "Grade 2 contracts words such as knowledge, children and people; ";
    for (int i = 0; i < 20; ++i) {
        paragraph += QString::fromUtf8("中文 ≤ ≥ ± × ÷ ");
    }
    paragraph += "and this is the very end.";

    const QString result = LouisTranslate(UebG2, paragraph);
    EXPECT_EQ(LouisLastErrorCode(), louisOk);
    EXPECT_GT(result.size(), 2 * paragraph.size());
    EXPECT_EQ(result, ReferenceTranslation(UebG2, paragraph));
    EXPECT_TRUE(result.endsWith(LouisTranslate(UebG2, "this is the very end.")))
        << result.right(40).toStdString();
}

// A single cell that back-translates to a whole word outgrows five times the input.
TEST_F(LibLouisTest, BackTranslationLongerThanFiveTimesComesOutComplete)
{
    EXPECT_EQ(LouisBackTranslate(UebG2, QString::fromUtf8("⠏")), QString("people"));
    EXPECT_EQ(LouisBackTranslate(UebG2, QString::fromUtf8("⠏ ⠏")), QString("people people"));
}

TEST_F(LibLouisTest, CharacterAboveFFFFTravelsAsOneCodePointBothWays)
{
    // In: liblouis names an undefined character by its code point; two surrogates would show
    // as two escapes.
    EXPECT_EQ(LouisTranslate(BrfG1, QString::fromUtf8("x😀y")), QString("X'\\YAFFJJ'Y"));
    // Out: a display character above U+FFFF comes back as a surrogate pair.
    EXPECT_EQ(LouisTranslate("astral-test.dis", QString::fromUtf8("a 😀")),
              QString::fromUtf8("𝐀 𝐀"));
    EXPECT_EQ(LouisBackTranslate("astral-test.dis", QString::fromUtf8("𝐀")),
              QString::fromUtf8("😀"));
}

TEST_F(LibLouisTest, UndefinedCharacterKeepsItsCodeInTheOutput)
{
    EXPECT_EQ(LouisTranslate(BrfG1, QString::fromUtf8("x中y")), QString("X'\\XDEBD'Y"));
    EXPECT_EQ(LouisLastErrorCode(), louisOk);
}

TEST(LibLouis, UCS4ToUnicodeStringMakesSurrogatePairs)
{
    EXPECT_EQ(UCS4ToUnicodeString(QList<uint>{0x41, 0x1F600, 0x2800, 0x10FFFF}),
              QString("A") + QChar(0xD83D) + QChar(0xDE00) + QChar(0x2800) + QChar(0xDBFF)
                  + QChar(0xDFFF));
    EXPECT_EQ(UCS4ToUnicodeString(QList<uint>{}), QString());
}

TEST_F(LibLouisTest, TablesLoadAgainAfterLouisFree)
{
    EXPECT_EQ(LouisTranslate(UebG2, "hello"), QString::fromUtf8("⠓⠑⠇⠇⠕"));
    LouisFree();
    EXPECT_EQ(LouisTranslate(UebG2, "hello"), QString::fromUtf8("⠓⠑⠇⠇⠕"));
}

// liblouis is not thread-safe. The music library translates a score's words on its worker
// thread while the GUI thread goes on translating text with other tables: both must come out
// as they do alone (the sanitizer build reports any overlap of the two).
TEST_F(LibLouisTest, MusicAndTextTranslateAtOnceAsTheyDoAlone)
{
    QFile score(FixturePath(QStringLiteral("../music/Unclaimed_Gift.musicxml")));
    ASSERT_TRUE(score.open(QIODevice::ReadOnly));
    const QByteArray xml = score.readAll();
    TMusicLibrary library(LouisTableFolders());
    const auto translateMusic
        = [&] { return library.tv_mxl_translate_text(xml.constData(), int(xml.size()), "all"); };
    const auto musicResult = [&] {
        const int length = library.tv_mxl_translate_status();
        QByteArray buffer(qMax(length, 0), '\0');
        const int copied = library.tv_mxl_get_translated_text(buffer.data(), 0, length);
        return copied < 0 ? QString() : QString::fromUtf8(buffer.left(copied));
    };
    const QStringList texts{"The quick brown fox jumps over the lazy dog.",
                            "Knowledge, children and people: 1234 times!"};
    QStringList textsAlone;
    for (const QString &text : texts) {
        textsAlone.append(LouisTranslate(UebG2, text));
        textsAlone.append(LouisTranslate(BrfG1, text));
    }
    ASSERT_EQ(translateMusic(), 0);
    library.WaitForTranslation();
    const QString musicAlone = musicResult();
    ASSERT_FALSE(musicAlone.isEmpty());

    int textRuns = 0;
    int wrongTexts = 0;
    for (int round = 0; round < 3; ++round) {
        ASSERT_EQ(translateMusic(), 0);
        while (library.tv_mxl_translate_status() == mlcRunning) {
            for (qsizetype i = 0; i < texts.size(); ++i) {
                wrongTexts += LouisTranslate(UebG2, texts.at(i)) != textsAlone.at(2 * i);
                wrongTexts += LouisTranslate(BrfG1, texts.at(i)) != textsAlone.at(2 * i + 1);
            }
            ++textRuns;
        }
        library.WaitForTranslation();
        EXPECT_EQ(musicResult(), musicAlone) << "round " << round;
    }
    EXPECT_GT(textRuns, 0);
    EXPECT_EQ(wrongTexts, 0);
}
