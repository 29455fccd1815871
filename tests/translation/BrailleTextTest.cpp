#include "translation/BrailleText.h"

#include "common/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

const QString CRLF = QStringLiteral("\r\n");
const QString Soft = QStringLiteral("\u0002\u0003");

TParaStyle Style(int firstLine, int leftIndent = 0, int rightIndent = 0, int listStyle = -1)
{
    TParaStyle style;
    style.ListStyle = listStyle;
    style.FirstLine = firstLine;
    style.LeftIndent = leftIndent;
    style.RightIndent = rightIndent;
    return style;
}

struct WrapCase
{
    const char *name;
    TParaStyle style;
    int level;
    int alignment;
    QString text;
    int width;
    QString expected;
    QChar hyphen = QChar();
    bool hardLines = true;
    int deepest = -1;
    friend void PrintTo(const WrapCase &c, std::ostream *os) { *os << c.name; }
};

class WrapBrailleTextTest : public testing::TestWithParam<WrapCase>
{
};

TEST_P(WrapBrailleTextTest, LaysOutTheLines)
{
    const WrapCase &c = GetParam();
    TWrapContext context;
    context.Hyphen = c.hyphen;
    context.HardLines = c.hardLines;
    context.DeepestListLevel = c.deepest;
    context.TocGuideDot = QStringLiteral("g");
    context.TocListIndent = 2;
    EXPECT_EQ(WrapBrailleText(context, c.style, c.alignment, c.level, c.text, c.width,
                              c.hardLines ? CRLF : Soft),
              c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WrapBrailleTextTest,
    testing::Values(
        // The worked examples of line building: first-line indent 2, width 10.
        WrapCase{"catFirstLineIndent", Style(2), -1, baLeft, "The cat sat on the mat", 10,
                 "  The cat\r\nsat on the\r\nmat"},
        WrapCase{"catWithHyphen", Style(2), -1, baLeft, "The cat sat on the mat", 10,
                 "  The cat\r\nsat on the\r\nmat", QChar(u'-')},
        WrapCase{"longWordHyphenated", Style(2), -1, baLeft, "Extraordinary", 10,
                 "  Extraor-\r\ndinary", QChar(u'-')},
        WrapCase{"longWordCutWithoutHyphen", Style(2), -1, baLeft, "Extraordinary", 10,
                 "  Extraord\r\ninary"},
        // Soft lines keep the space at which a line was broken.
        WrapCase{"softLinesKeepTheSpace", Style(0), -1, baLeft, "The cat sat", 7,
                 "The cat " + Soft + "sat", QChar(), false},
        // A style with a left indent keeps hard line ends even with soft lines.
        WrapCase{"softLinesIndentedStyleKeepsHardEnds", Style(0, 2), -1, baLeft, "The cat sat", 7,
                 "The cat \r\n  sat", QChar(), false},
        WrapCase{"emptyText", Style(2), -1, baLeft, "", 10, ""},
        WrapCase{"exactWidthWithLineEndInText", Style(0), -1, baLeft, "abcdefghij\r\nklm", 10,
                 "abcdefghij\r\nklm"},
        WrapCase{"lineBreakRestartsTheCount", Style(0), -1, baLeft, "abc\r\nabcdefgh ij", 10,
                 "abc\r\nabcdefgh\r\nij"},
        WrapCase{"continuationHasNoFirstLineIndent", Style(4, 2), -1, baLeft,
                 QStringLiteral("\u27FFaaa bbb ccc"), 8, "aaa bbb\r\n  ccc"},
        WrapCase{"verbatimPassesUnindented", Style(4, 2), -1, baCenter,
                 QStringLiteral("\u27FDab\r\ncd\r\n"), 1 << 30, "ab\r\ncd\r\n"},
        WrapCase{"centredWithinTheReducedWidth", Style(0, 0, 2), -1, baCenter, "ab", 10, "   ab"},
        WrapCase{"rightAligned", Style(0), -1, baRight, "ab", 6, "    ab"},
        WrapCase{"listItemsAreNeverCentred", Style(0, 0, 0, 0), 0, baCenter, "ab", 10, "ab",
                 QChar(), true, 0},
        // Standard list indentation: level 2 starts in cell 5, runover lines in cell 7.
        WrapCase{"listLevelTwoOfThree", Style(0, 0, 0, 0), 2, baLeft, "aa bb cc dd", 10,
                 "    aa bb\r\n      cc\r\n      dd", QChar(), true, 2},
        WrapCase{"listLevelZeroOfThree", Style(0, 0, 0, 0), 0, baLeft, "aa bb cc dd", 10,
                 "aa bb cc\r\n      dd", QChar(), true, 2},
        WrapCase{"customListStyleUsesItsIndents", Style(1, 3, 0, 1), 0, baLeft, "aa bb cc", 8,
                 " aa bb\r\n   cc", QChar(), true, 0},
        // An indentation as wide as the line would never reach the text: dropped.
        WrapCase{"furtherIndentNotNarrowerThanWidth", Style(0, 10), -1, baLeft, "aaaa bbbb cccc",
                 10, "aaaa bbbb\r\ncccc"},
        WrapCase{"firstIndentWiderThanWidth", Style(12), -1, baLeft, "ab", 10,
                 "          \r\n  ab"},
        WrapCase{"narrowLineWithHyphenEnds", Style(0), -1, baLeft, "abc", 1, "a\r\nb\r\nc",
                 QChar(u'-')},
        // With a hyphen character a word is divided only between letters a reader still
        // reads as they were: never one letter left, never an indicator or a contraction's
        // first cell parted from the cell it governs, never inside a number; where no such
        // place is on the line the word moves whole.
        WrapCase{"hyphenNeverLeavesOneLetter", Style(0), -1, baLeft, "A LINE", 4, "A\r\nLINE",
                 QChar(u'-')},
        WrapCase{"hyphenKeepsCapitalSignWithItsLetter", Style(0), -1, baLeft, "AB ,TEACHER", 5,
                 "AB\r\n,TEA-\r\nCHER", QChar(u'-')},
        WrapCase{"hyphenKeepsEmphasisIndicatorWhole", Style(0), -1, baLeft, "AB ^1WORDS4", 5,
                 "AB\r\n^1WO-\r\nRDS4", QChar(u'-')},
        WrapCase{"hyphenKeepsTwoCellContractionWhole", Style(0), -1, baLeft, "AB CD^WQRS", 7,
                 "AB\r\nCD^WQRS", QChar(u'-')},
        WrapCase{"hyphenNeverInsideANumber", Style(0), -1, baLeft, "A #ABCD", 5, "A\r\n#ABCD",
                 QChar(u'-')},
        WrapCase{"hyphenKeepsCapitalsWordWhole", Style(0), -1, baLeft, "A ,,ABCDEF", 7,
                 "A\r\n,,ABCDE\r\nF", QChar(u'-')},
        WrapCase{"hyphenInUnicodeCells", Style(0), -1, baLeft,
                 QStringLiteral("\u2801\u2803 \u2820\u281E\u2811\u2801\u2809\u2813\u2811\u2817"), 5,
                 QStringLiteral("\u2801\u2803\r\n\u2820\u281E\u2811\u2801\u2824\r\n"
                                "\u2809\u2813\u2811\u2817"),
                 QChar(u'\u2824')},
        // Without a hyphen character words move whole; only a word longer than the line is
        // cut.
        WrapCase{"noHyphenMovesTheWordWhole", Style(0), -1, baLeft, "THE QUIET STATION", 8,
                 "THE\r\nQUIET\r\nSTATION"},
        WrapCase{"doubleSpaceAfterAFullLine", Style(0), -1, baLeft, "abcde  fg", 5, "abcde\r\nfg"},
        WrapCase{"tocTopLevelLeader", Style(0), 100, baLeft, "Intro\t", 12, "Intro       "},
        WrapCase{"tocWrappedTitleIndentsRunover", Style(0), 102, baLeft, "aaaa bbbb cccc\t", 12,
                 "  aaaa bbbb\r\n  cccc gggg "}),
    [](const auto &info) { return std::string(info.param.name); });

struct LeaderCase
{
    const char *name;
    QString line;
    int level;
    int width;
    QString expected;
    friend void PrintTo(const LeaderCase &c, std::ostream *os) { *os << c.name; }
};

class FillTocLeaderTest : public testing::TestWithParam<LeaderCase>
{
};

TEST_P(FillTocLeaderTest, FillsTheWidth)
{
    const LeaderCase &c = GetParam();
    TWrapContext context;
    context.TocGuideDot = QStringLiteral("g");
    context.TocListIndent = 2;
    EXPECT_EQ(FillTocLeader(context, c.line, c.level, c.width), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FillTocLeaderTest,
    testing::Values(LeaderCase{"topLevelSpaces", "Title\t", 100, 12, "Title       "},
                    LeaderCase{"levelTwoGuideDots", "  Title\t", 102, 14, "  Title ggggg "},
                    LeaderCase{"fewerThanSixFreeCellsSpaces", "Title\t", 102, 10, "Title     "},
                    LeaderCase{"titleFillsTheWidthOneSpace", "Title\t", 102, 6, "Title "},
                    LeaderCase{"titleTooLongUnchanged", "Title\t", 102, 4, "Title\t"},
                    LeaderCase{"emptyTitleStartsWithFill", "\t", 102, 8, "ggggggg "},
                    LeaderCase{"caretMarkTakesNoCell", QStringLiteral("Title\t\u0100"), 100, 12,
                               QStringLiteral("Title       \u0100")}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(BrailleText, CountsHardAndSoftLineEnds)
{
    EXPECT_EQ(CountBrailleLines("a\r\nb" + Soft + "c\r\n"), 3);
    EXPECT_EQ(CountBrailleLines(""), 0);
    EXPECT_EQ(RepeatString("ab", 2), "abab");
    EXPECT_EQ(RepeatString("ab", -1), "");
    EXPECT_EQ(RepeatFirstChar("xy", 3), "xxx");
    EXPECT_EQ(RepeatFirstChar("", 3), "");
}

} // namespace
