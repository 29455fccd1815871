// The pages of a translated, laid-out document hold only Braille cells of the chosen encoding:
// list markers, indicators, hyphens and table rules included.

#include "common/QtPrinters.h"
#include "common/TestPaths.h"
#include "platform/richview/model/RVDocument.h"
#include "platform/richview/model/RVTable.h"
#include "platform/richview/model/TVBItemInfo.h"
#include "translation/BrailleCells.h"
#include "translation/BrailleConverter.h"
#include "translation/BraillePlainText.h"
#include "translation/TranslationTestSupport.h"

#include <QRandomGenerator>
#include <QSet>
#include <algorithm>
#include <array>
#include <gtest/gtest.h>

namespace {

const QString AsciiDisplay = QStringLiteral("en-us-brf.dis");
const QString UnicodeDisplay = QStringLiteral("unicode.dis");

// The shipped settings (indicators, table rules, styles) with a small page.
class BrailleOutputFixture
{
protected:
    BrailleOutputFixture()
    {
        UseTestTableFolders();
        fSettings.Config().LoadSettings(ShippedDataPath("TVB.config"));
        TBrailleOptions &braille = fSettings.BrailleOptions();
        braille.CPL = 20;
        braille.LPP = 12;
        braille.AsciiEncoding = AsciiDisplay;
        braille.UnicodeEncoding = UnicodeDisplay;
        UseSourceEncoding(false);
    }

    void UseSourceEncoding(bool unicode)
    {
        TBrailleOptions &braille = fSettings.BrailleOptions();
        braille.OutputCode = unicode ? 1 : 0;
        braille.DisFile = unicode ? UnicodeDisplay : AsciiDisplay;
    }

    int ListStyle(TRVListType type, const QString &format)
    {
        TRVListLevel level;
        level.ListType = type;
        level.FormatString = format;
        TRVListInfo list;
        list.Levels = {level, level};
        return fPrint.Style().FindOrAddListStyle(list, format);
    }

    void AddListItem(TRVData data, int listNo, int level, const QString &text, int textStyle = 0)
    {
        TRVMarkerItemInfo marker;
        marker.ListNo = listNo;
        marker.Level = level;
        data.AddItem(marker, 0);
        data.AddText(text, textStyle);
    }

    // The laid-out lines as the target takes them: form feeds at page starts kept.
    QStringList RawLines()
    {
        TRVDocument braille;
        int caret = -1;
        EXPECT_TRUE(fTranslator.TranslateDoc(fPrint.Body(), braille.Body(), caret, cdToBraille))
            << fTranslator.Error().toStdString();
        TCaretPos caretPos;
        QStringList lines;
        for (const TBrailleLine &line :
             LayoutBraillePages(fTranslator, braille, caretPos, true, bcmBRF, beNone)) {
            lines << line.Text;
        }
        return lines;
    }

    // The print document translated with the settings' tables, then laid out; `shownMarkers`
    // lets the Braille document show its markers in cells, as the program's Braille tabs do.
    QStringList Pages(TBrailleEncoding encoding = beNone, const TTranslationTables &conversion = {},
                      bool shownMarkers = false)
    {
        TRVDocument braille;
        int caret = -1;
        EXPECT_TRUE(fTranslator.TranslateDoc(fPrint.Body(), braille.Body(), caret, cdToBraille))
            << fTranslator.Error().toStdString();
        if (shownMarkers) {
            braille.OnTranslateMarkerText = [this](const QString &text, const QString &table) {
                return BrailleMarkerTextFor(fTranslator, text, table, fSettings.BrailleOptions());
            };
        }
        TCaretPos caretPos;
        QStringList lines;
        for (const TBrailleLine &line : LayoutBraillePages(fTranslator, braille, caretPos, true,
                                                           bcmBRF, encoding, conversion)) {
            lines << (line.Text.startsWith(u'\f') ? line.Text.mid(1) : line.Text);
        }
        return lines;
    }

    // Paragraphs, emphasis, links, headings, both kinds of list and tables of every layout,
    // with words long enough to be hyphenated.
    void GenerateDocument(quint32 seed)
    {
        QRandomGenerator random(seed);
        auto words = [&random](int count) {
            static const QStringList pool{"the",
                                          "cat",
                                          "and",
                                          "with",
                                          "Braille",
                                          "12",
                                          "3.5",
                                          "(on)",
                                          "it's",
                                          "page-turner",
                                          "uncharacteristically",
                                          "extraordinarily",
                                          "Pneumonoultramicroscopicsilicovolcanoconiosis",
                                          QStringLiteral("no\u00A0break"),
                                          QStringLiteral("snow\u2603man"),
                                          "a;b"};
            QStringList list;
            for (int i = 0; i < count; ++i) {
                list << pool.at(int(random.bounded(pool.size())));
            }
            return list.join(u' ');
        };
        TRVStyle &sheet = fPrint.Style();
        TFontInfo bold;
        bold.Bold = true;
        TFontInfo italic;
        italic.Italic = true;
        TFontInfo link;
        link.Jump = true;
        link.Underline = true;
        const int styles[] = {0, sheet.FindOrAddTextStyle(bold), sheet.FindOrAddTextStyle(italic)};
        const int linkStyle = sheet.FindOrAddTextStyle(link);
        const int bullets = ListStyle(rvlstBullet, QStringLiteral("\u2022"));
        const int numbers = ListStyle(rvlstDecimal, QStringLiteral("%0:s."));
        const int letters = ListStyle(rvlstLowerAlpha, QStringLiteral("(%0:s)"));

        TRVData body = fPrint.Body();
        body.Clear();
        for (int i = 0; i < 60; ++i) {
            switch (random.bounded(6)) {
            case 0: {
                const int list = std::array{bullets, numbers, letters}[random.bounded(3)];
                for (int n = int(random.bounded(1, 4)); n > 0; --n) {
                    AddListItem(body, list, int(random.bounded(2)), words(4),
                                styles[random.bounded(3)]);
                }
                break;
            }
            case 1: {
                TRVTable table = body.AddTable(int(random.bounded(2, 4)), 2, 0);
                table.SetTag(QString::number(random.bounded(3)));
                for (int r = 0; r < table.RowCount(); ++r) {
                    table.Cell(r, 0).AddText(words(1), 0);
                    table.Cell(r, 1).AddText(r == 1 ? QString() : words(3), 0);
                }
                break;
            }
            case 2: {
                TTVBTextItemInfo run(linkStyle);
                run.ItemText = words(2);
                run.Tag = QStringLiteral("https://example.org/");
                body.AddText(words(2), 0, 0);
                body.AddItem(run, -1);
                break;
            }
            default:
                body.AddText(words(3), styles[random.bounded(3)], 0);
                body.AddText(words(int(random.bounded(2, 12))), styles[random.bounded(3)]);
                break;
            }
        }
    }

    TSettingsScope fSettings;
    TLouisTranslator fTranslator;
    TRVDocument fPrint;
};

// ----- list markers

struct MarkerCase
{
    const char *name;
    const char *table;
    bool unicode;
    TRVListType type;
    QString format;
    QString expected; // the first line: marker, space, text
};

class ListMarkerCells : public BrailleOutputFixture, public testing::TestWithParam<MarkerCase>
{
};

TEST_P(ListMarkerCells, MarkerIsBrailleOfTheTableFollowedByASpace)
{
    const MarkerCase &c = GetParam();
    fSettings.BrailleOptions().DefaultCode = StoredTable(c.table);
    UseSourceEncoding(c.unicode);
    fPrint.Body().Clear();
    AddListItem(fPrint.Body(), ListStyle(c.type, c.format), 0, QStringLiteral("a"));
    const QStringList pages = Pages();
    ASSERT_FALSE(pages.isEmpty());
    EXPECT_EQ(pages.first().trimmed(), c.expected);
    // A document that shows its markers in cells is laid out from the print marker all the
    // same, not translated twice.
    const QStringList shown = Pages(beNone, {}, true);
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown.first().trimmed(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, ListMarkerCells,
    testing::Values(
        // UEB: the numeric indicator before the digit, dots 256 for the full stop.
        MarkerCase{"uebNumber", "en-ueb-g2.ctb", false, rvlstDecimal, "%0:s.", "#A4 A"},
        MarkerCase{"uebNumberUnicode", "en-ueb-g2.ctb", true, rvlstDecimal, "%0:s.",
                   QStringLiteral("\u283C\u2801\u2832\u2800\u2801")},
        MarkerCase{"uebLetter", "en-ueb-g2.ctb", false, rvlstUpperAlpha, "%0:s)", ",A\"> A"},
        MarkerCase{"uebBullet", "en-ueb-g2.ctb", false, rvlstBullet, QStringLiteral("\u2022"),
                   "_4 A"},
        MarkerCase{"uebBulletUnicode", "en-ueb-g2.ctb", true, rvlstBullet, QStringLiteral("\u2022"),
                   QStringLiteral("\u2838\u2832\u2800\u2801")},
        // A table without a bullet sign gets the common one, not the character's escape.
        MarkerCase{"bulletOfATableWithoutOne", "es-g1.ctb", false, rvlstBullet,
                   QStringLiteral("\u2022"), "_4 A"}),
    [](const auto &info) { return std::string(info.param.name); });

// ----- every character a cell

struct PurityCase
{
    const char *name;
    const char *table;
    bool sourceUnicode;
    TBrailleEncoding encoding;
};

class BrailleOutputPurity : public BrailleOutputFixture, public testing::TestWithParam<PurityCase>
{
};

// Braille ASCII: the 64 upper-case cells; Unicode Braille: the six-dot patterns.
bool IsCell(QChar c, bool unicode)
{
    return IsPageCell(c, unicode ? pcUnicode6 : pcAscii);
}

TEST_P(BrailleOutputPurity, EveryCharacterOfEveryPageIsACellOfTheEncoding)
{
    const PurityCase &c = GetParam();
    fSettings.BrailleOptions().DefaultCode = StoredTable(c.table);
    UseSourceEncoding(c.sourceUnicode);
    TTranslationTables conversion;
    if (c.encoding == beToAscii) {
        conversion = {kUnicodeToAsciiTable, AsciiDisplay};
    } else if (c.encoding == beToUnicode) {
        conversion = {kAsciiToUnicodeTable, UnicodeDisplay};
    }
    const bool unicode = c.encoding == beToUnicode || (c.encoding == beNone && c.sourceUnicode);
    for (quint32 seed = 1; seed <= 3; ++seed) {
        GenerateDocument(seed);
        const QStringList pages = Pages(c.encoding, conversion);
        ASSERT_GT(pages.size(), 20);
        for (const QString &line : pages) {
            for (qsizetype i = 0; i < line.size(); ++i) {
                ASSERT_TRUE(IsCell(line.at(i), unicode))
                    << "seed " << seed << ", U+" << std::hex << int(line.at(i).unicode())
                    << " at column " << std::dec << i + 1 << " of \"" << line.toStdString() << "\"";
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Encodings, BrailleOutputPurity,
    testing::Values(PurityCase{"asciiUeb", "en-ueb-g2.ctb", false, beNone},
                    PurityCase{"unicodeUeb", "en-ueb-g2.ctb", true, beNone},
                    PurityCase{"asciiToUnicodeUeb", "en-ueb-g2.ctb", false, beToUnicode},
                    PurityCase{"unicodeToAsciiUeb", "en-ueb-g2.ctb", true, beToAscii},
                    PurityCase{"asciiEbae", "en-us-g2.ctb", false, beNone},
                    PurityCase{"unicodeSpanish", "es-g1.ctb", true, beNone}),
    [](const auto &info) { return std::string(info.param.name); });

// ----- one line into the cells of its page

struct PageCellsCase
{
    const char *name;
    QString line;
    TPageCells cells;
    QString expected;
};

class PageCellsTest : public testing::TestWithParam<PageCellsCase>
{
};

TEST_P(PageCellsTest, KeepsTheWidthAndGivesOnlyCellsOfThePage)
{
    const PageCellsCase &c = GetParam();
    EXPECT_EQ(ToPageCells(c.line, c.cells), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, PageCellsTest,
    testing::Values(PageCellsCase{"lowerCaseSignsBecomeTheirCells", QStringLiteral("ggg n/a ,p#b"),
                                  pcAscii, QStringLiteral("GGG N/A ,P#B")},
                    PageCellsCase{"lowerCaseCompanions", QStringLiteral("`{|}~"), pcAscii,
                                  QStringLiteral("@[\\]^")},
                    PageCellsCase{"unicodeCellsOnAnAsciiPage", QStringLiteral("\u2801\u2800\u283F"),
                                  pcAscii, QStringLiteral("A =")},
                    PageCellsCase{"asciiCellsOnAUnicodePage", QStringLiteral("a ,B"), pcUnicode6,
                                  QStringLiteral("\u2801\u2800\u2820\u2803")},
                    PageCellsCase{"noBreakSpaceIsTheBlank", QStringLiteral("A\u00A0B"), pcAscii,
                                  QStringLiteral("A B")},
                    PageCellsCase{"eightDotCellLosesDotsSevenAndEight", QStringLiteral("\u28C1"),
                                  pcUnicode6, QStringLiteral("\u2801")},
                    PageCellsCase{"eightDotCellStaysOnAnEightDotPage", QStringLiteral("\u28C1"),
                                  pcUnicode8, QStringLiteral("\u28C1")},
                    PageCellsCase{"otherCharacterIsDotsFour", QStringLiteral("A\u00E9"), pcAscii,
                                  QStringLiteral("A@")},
                    PageCellsCase{"formFeedAndLineEndsStay", QStringLiteral("\fa\r\n"), pcUnicode6,
                                  QStringLiteral("\f\u2801\r\n")}),
    [](const auto &info) { return std::string(info.param.name); });

// ----- pages laid out before, shown or written again

struct LaidOutCase
{
    const char *name;
    QStringList paragraphs;
    int cpl;
    int lpp;
    QStringList expected;
};

class LaidOutParagraphs : public testing::TestWithParam<LaidOutCase>
{
};

TEST_P(LaidOutParagraphs, BreakAsTheLayoutBrokeThem)
{
    const LaidOutCase &c = GetParam();
    EXPECT_EQ(SplitLaidOutParagraphs(c.paragraphs, c.cpl, c.lpp, true), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LaidOutParagraphs,
    testing::Values(
        // A soft-line paragraph keeps the blank it was broken at: the lines come back.
        LaidOutCase{"softLinesComeBack",
                    {"THE CAT SAT ON THE MAT"},
                    10,
                    25,
                    {"THE CAT", "SAT ON THE", "MAT"}},
        // Lines already laid out are neither indented nor wrapped again.
        LaidOutCase{"indentedLinesStay",
                    {"  ,A PARA", "    _4 ITEM", "      #A"},
                    12,
                    25,
                    {"  ,A PARA", "    _4 ITEM", "      #A"}},
        LaidOutCase{
            "indentedLongWordIsCutNotEmptied", {"  ABCDEFGHIJKL"}, 10, 25, {"  ABCDEFGH", "IJKL"}},
        // Pages are counted again; the old page marks go.
        LaidOutCase{"formFeedsAtPageStarts",
                    {"A", "\fB", "C", "D", "E"},
                    10,
                    2,
                    {"A", "B", "\fC", "D", "\fE"}},
        LaidOutCase{"unicodeBlank",
                    {QStringLiteral("\u2801\u2800\u2803")},
                    2,
                    25,
                    {QStringLiteral("\u2801"), QStringLiteral("\u2803")}}),
    [](const auto &info) { return std::string(info.param.name); });

// ----- the geometry of the pages

struct GeometryCase
{
    const char *name;
    bool unicode;
    int cpl;
    int lpp;
    const char *hyphen; // the setting, in Braille ASCII; empty as shipped
};

class BraillePageGeometry : public BrailleOutputFixture, public testing::TestWithParam<GeometryCase>
{
protected:
    // The words of the pages: blank-separated runs of cells.
    static QStringList Words(const QString &line, bool unicode)
    {
        QString text = line;
        text.remove(QLatin1Char('\f'));
        if (unicode) {
            text.replace(QChar(0x2800), QLatin1Char(' '));
        }
        return text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    }
};

// Over generated documents: every line fits the width, every page but the last holds exactly
// the lines per page, every character is a cell of the encoding, and words are divided only
// as the hyphen setting allows.
TEST_P(BraillePageGeometry, PagesKeepTheirSizeCellsAndWords)
{
    const GeometryCase &c = GetParam();
    fSettings.BrailleOptions().DefaultCode = StoredTable("en-ueb-g2.ctb");
    UseSourceEncoding(c.unicode);
    fSettings.Config().GeneralOptions().HyphenChar = QString::fromLatin1(c.hyphen);
    const bool hyphenated = *c.hyphen != 0;
    const QChar hyphen = hyphenated ? (c.unicode ? ToUnicodeCell(QLatin1Char(c.hyphen[0]))
                                                 : QChar(QLatin1Char(c.hyphen[0])))
                                    : QChar();
    for (quint32 seed = 1; seed <= 3; ++seed) {
        GenerateDocument(seed);
        // The words of the document: laid out on lines too wide to divide any of them.
        fSettings.BrailleOptions().CPL = 4000;
        fSettings.BrailleOptions().LPP = 4000;
        QSet<QString> known;
        for (const QString &line : RawLines()) {
            for (const QString &word : Words(line, c.unicode)) {
                known.insert(word);
            }
        }
        fSettings.BrailleOptions().CPL = c.cpl;
        fSettings.BrailleOptions().LPP = c.lpp;
        const QStringList lines = RawLines();
        ASSERT_GT(lines.size(), c.lpp);

        int pageLines = 0;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const QString &line = lines.at(i);
            const std::string where = QStringLiteral("seed %1, line %2: \"%3\"")
                                          .arg(seed)
                                          .arg(i)
                                          .arg(line)
                                          .toStdString();
            if (line.startsWith(QLatin1Char('\f'))) {
                EXPECT_EQ(pageLines, c.lpp) << where;
                pageLines = 0;
            }
            ++pageLines;
            const QString cells = line.startsWith(QLatin1Char('\f')) ? line.mid(1) : line;
            EXPECT_LE(cells.size(), c.cpl) << where;
            for (const QChar ch : cells) {
                ASSERT_TRUE(IsCell(ch, c.unicode))
                    << where << " U+" << std::hex << int(ch.unicode());
            }
        }
        EXPECT_LE(pageLines, c.lpp);

        // A word that is not one of the document's is a part of a divided one: allowed only
        // for a word longer than a line (cut at the width) and, with a hyphen character, where
        // a hyphen ends the line after two letters and two letters start the next.
        for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
            const QStringList words = Words(lines.at(i), c.unicode);
            const QStringList next = Words(lines.at(i + 1), c.unicode);
            if (words.isEmpty() || next.isEmpty()) {
                continue;
            }
            const QString last = words.last();
            // Rules and leaders are as long as their line: no words.
            const bool rule = last.count(last.back()) >= last.size() - 1;
            if (known.contains(last) || rule) {
                continue;
            }
            const std::string where = QStringLiteral("seed %1, lines %2-%3: \"%4\" / \"%5\"")
                                          .arg(seed)
                                          .arg(i)
                                          .arg(i + 1)
                                          .arg(lines.at(i), lines.at(i + 1))
                                          .toStdString();
            // A word longer than its line (or a table column, at least half a line less
            // its separator) is cut where the line is full: any piece of such a word.
            const bool cutAtWidth
                = last.size() >= 2
                  && std::any_of(known.begin(), known.end(), [&](const QString &w) {
                         return w.size() > last.size() && w.size() >= c.cpl / 2 - 1
                                && w.contains(last);
                     });
            if (!hyphenated) {
                EXPECT_TRUE(cutAtWidth) << "divided word at " << where;
                continue;
            }
            // The rest of a word divided on the line before.
            const QStringList before = i > 0 ? Words(lines.at(i - 1), c.unicode) : QStringList();
            const bool rest
                = words.size() == 1 && !before.isEmpty() && before.last().endsWith(hyphen);
            if ((cutAtWidth || rest) && !last.endsWith(hyphen)) {
                continue;
            }
            ASSERT_TRUE(last.endsWith(hyphen)) << "divided without a hyphen at " << where;
            const QString first = next.first();
            const auto letter = [](QChar ch) {
                const QChar a = ToAsciiCell(ch);
                return a >= QLatin1Char('A') && a <= QLatin1Char('Z');
            };
            ASSERT_GE(last.size(), 3) << where;
            ASSERT_GE(first.size(), 2) << where;
            EXPECT_TRUE(letter(last.at(last.size() - 2)) && letter(last.at(last.size() - 3))
                        && letter(first.at(0)) && letter(first.at(1)))
                << "indicator or single letter divided at " << where;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Pages, BraillePageGeometry,
                         testing::Values(GeometryCase{"ascii40x25", false, 40, 25, ""},
                                         GeometryCase{"ascii20x12", false, 20, 12, ""},
                                         GeometryCase{"unicode40x25", true, 40, 25, ""},
                                         GeometryCase{"unicode20x12", true, 20, 12, ""},
                                         GeometryCase{"asciiHyphenated20x12", false, 20, 12, "-"},
                                         GeometryCase{"unicodeHyphenated32x25", true, 32, 25, "-"}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
