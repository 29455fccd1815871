// The pages of a translated, laid-out document hold only Braille cells of the chosen encoding:
// list markers, indicators, hyphens and table rules included.

#include "common/QtPrinters.h"
#include "common/TestPaths.h"
#include "platform/richview/model/RVDocument.h"
#include "platform/richview/model/RVTable.h"
#include "platform/richview/model/TVBItemInfo.h"
#include "translation/BrailleConverter.h"
#include "translation/BraillePlainText.h"
#include "translation/TranslationTestSupport.h"

#include <QRandomGenerator>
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
protected:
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
};

// Braille ASCII: the 64 cells, their letters in either case.
bool IsCell(QChar c, bool unicode)
{
    const char16_t u = c.unicode();
    return unicode ? u >= 0x2800 && u <= 0x28FF : u >= 0x20 && u <= 0x7E;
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

} // namespace
