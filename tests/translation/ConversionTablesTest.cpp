#include "common/QtPrinters.h"
#include "translation/LibLouis.h"
#include "translation/QtgGraphic.h"
#include "translation/TranslationTestSupport.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

// The program's conversion tables between Braille ASCII and Unicode Braille, checked cell by
// cell against the system's en-us-brf.dis, which defines Braille ASCII.

namespace {

struct TCell
{
    QString ascii; // one character
    int bits = 0;  // dot n in bit n - 1
    QString Unicode() const { return QString(QChar(char16_t(0x2800 + bits))); }
};

// The 64 cells of en-us-brf.dis, in its order.
QList<TCell> BrfCells()
{
    QFile file(LouisSystemTableFolder() + "/en-us-brf.dis");
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QList<TCell> cells;
    const QRegularExpression rule("^display\\s+(\\S+)\\s+([0-9]+)\\s*$");
    for (const QByteArray &raw : file.readAll().split('\n')) {
        const auto match = rule.match(QString::fromLatin1(raw));
        if (!match.hasMatch()) {
            continue;
        }
        TCell cell;
        const QString ch = match.captured(1);
        cell.ascii = ch == "\\s" ? " " : ch == "\\\\" ? "\\" : ch;
        for (const QChar dot : match.captured(2)) {
            if (dot != '0') {
                cell.bits |= 1 << (dot.digitValue() - 1);
            }
        }
        cells.append(cell);
    }
    return cells;
}

const QString AsciiToUnicode
    = QStringLiteral(".\\tables\\unicode.dis,.\\tables\\ascii-to-unicode.dis");
const QString UnicodeToAscii
    = QStringLiteral(".\\tables\\en-us-brf.dis,.\\tables\\unicode-to-ascii.dis");

class ConversionTablesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        UseTestTableFolders();
        cells = BrfCells();
        ASSERT_EQ(cells.size(), 64);
    }
    QList<TCell> cells;
};

} // namespace

TEST_F(ConversionTablesTest, AsciiToUnicodeGivesTheCellOfEveryCharacterAndBack)
{
    QString ascii;
    QString unicode;
    for (const TCell &cell : cells) {
        SCOPED_TRACE(cell.ascii.toStdString());
        EXPECT_EQ(LouisTranslate(AsciiToUnicode, cell.ascii), cell.Unicode());
        EXPECT_EQ(LouisBackTranslate(AsciiToUnicode, cell.Unicode()), cell.ascii);
        ascii += cell.ascii;
        unicode += cell.Unicode();
    }
    // All cells in one line, the space among them.
    EXPECT_EQ(LouisTranslate(AsciiToUnicode, ascii), unicode);
    EXPECT_EQ(LouisBackTranslate(AsciiToUnicode, unicode), ascii);
    EXPECT_EQ(LouisLastErrorCode(), louisOk);
}

TEST_F(ConversionTablesTest, UnicodeToAsciiGivesTheCharacterOfEveryCellAndBack)
{
    QString ascii;
    QString unicode;
    for (const TCell &cell : cells) {
        SCOPED_TRACE(cell.ascii.toStdString());
        EXPECT_EQ(LouisTranslate(UnicodeToAscii, cell.Unicode()), cell.ascii);
        EXPECT_EQ(LouisBackTranslate(UnicodeToAscii, cell.ascii), cell.Unicode());
        ascii += cell.ascii;
        unicode += cell.Unicode();
    }
    EXPECT_EQ(LouisTranslate(UnicodeToAscii, unicode), ascii);
    EXPECT_EQ(LouisBackTranslate(UnicodeToAscii, ascii), unicode);
}

TEST_F(ConversionTablesTest, LowerCaseBrailleAsciiReadsAsTheUpperCaseCell)
{
    // The lower half of Braille ASCII, 0x60 to 0x7E, mirrors 0x40 to 0x5E.
    for (const TCell &cell : cells) {
        const char16_t c = cell.ascii.at(0).unicode();
        if (c < 0x40 || c > 0x5E) {
            continue;
        }
        const QString lower(QChar(char16_t(c + 0x20)));
        SCOPED_TRACE(lower.toStdString());
        EXPECT_EQ(LouisTranslate(AsciiToUnicode, lower), cell.Unicode());
    }
}

TEST_F(ConversionTablesTest, SpacesAndBlankCellsStayApart)
{
    EXPECT_EQ(LouisTranslate(AsciiToUnicode, "A  B"), QString::fromUtf8("⠁⠀⠀⠃"));
    EXPECT_EQ(LouisTranslate(".\\tables\\unicode-without-blank.dis,.\\tables\\ascii-to-unicode.dis",
                             "A  B"),
              QString::fromUtf8("⠁  ⠃"));
    EXPECT_EQ(LouisTranslate(UnicodeToAscii, QString::fromUtf8("⠁⠀ ⠃")), QString("A  B"));
}

// The lower-case display table gives exactly the Braille ASCII of the dot-group conversions.
TEST_F(ConversionTablesTest, LowerCaseDisplayTableMatchesBrailleAsciiChars)
{
    const QString list = ".\\tables\\en-us-lowercase-brf.dis,.\\tables\\unicode-to-ascii.dis";
    QString unicode;
    QString expected;
    for (int bits = 0; bits < 64; ++bits) {
        unicode += QChar(char16_t(0x2800 + bits));
        expected += QChar(BrailleAsciiChars[bits]);
    }
    EXPECT_EQ(LouisTranslate(list, unicode), expected);
    EXPECT_EQ(LouisBackTranslate(list, expected), unicode);
}
