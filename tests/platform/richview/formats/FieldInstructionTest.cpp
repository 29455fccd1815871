/*
 * Checks how the instruction text of a word processor field is split into words and turned into a
 * kind, a number format and a link target. One parameterised test runs ParseFieldInstruction over
 * a table of instructions and compares the three results of each row, and a second test looks at
 * the word splitting alone. The last test goes the other way round: it builds a sequence
 * instruction, parses it and expects the name and number format it started from.
 */
#include "platform/richview/formats/internal/FieldInstruction.h"

#include "common/QtPrinters.h"

#include <gtest/gtest.h>

struct InstructionCase
{
    const char *name;
    QString instr;
    TRVFieldInstruction::Kind kind;
    TRVPageNumberType numberType;
    QString linkTarget;
    // A friend is found by argument-dependent lookup, so a failing case is reported by its name
    // and not as raw bytes.
    friend void PrintTo(const InstructionCase &c, std::ostream *os) { *os << c.name; }
};

class FieldInstructionParse : public testing::TestWithParam<InstructionCase>
{
};

// Each row states all three results, so a page field also proves that it yields no link target,
// and a link that its number format stays decimal.
TEST_P(FieldInstructionParse, GivesKindFormatAndTarget)
{
    const InstructionCase &c = GetParam();
    const TRVFieldInstruction parsed = ParseFieldInstruction(c.instr);
    EXPECT_EQ(parsed.FieldKind, c.kind);
    EXPECT_EQ(parsed.NumberType, c.numberType);
    EXPECT_EQ(parsed.LinkTarget, c.linkTarget);
}

// The first format word with a meaning counts: MERGEFORMAT is passed over, ROMAN gives upper-case
// numerals and the later roman is ignored. In a hyperlink \t takes the next word as its argument,
// \h takes none and \l gives the anchor, so "a b.htm" and "part 2" join as a b.htm#part 2. SEQ
// followed straight by a switch has no name and falls to Other. The last argument makes the test
// names, which may hold only letters, digits and underscores and must differ.
INSTANTIATE_TEST_SUITE_P(
    Instructions, FieldInstructionParse,
    testing::Values(
        InstructionCase{"page", " PAGE ", TRVFieldInstruction::PageNumber, rvpntDecimal, {}},
        InstructionCase{
            "nameInLowerCase", "page", TRVFieldInstruction::PageNumber, rvpntDecimal, {}},
        InstructionCase{"mergeFormatSaysNothing",
                        "PAGE   \\* MERGEFORMAT",
                        TRVFieldInstruction::PageNumber,
                        rvpntDecimal,
                        {}},
        InstructionCase{"numPagesRoman",
                        " NUMPAGES \\* roman ",
                        TRVFieldInstruction::PageCount,
                        rvpntLowerRoman,
                        {}},
        InstructionCase{"formatAgainstTheSwitch",
                        "PAGE \\*ALPHABETIC",
                        TRVFieldInstruction::PageNumber,
                        rvpntUpperAlpha,
                        {}},
        InstructionCase{"firstKnownFormatCounts",
                        "PAGE \\* MERGEFORMAT \\* ROMAN \\* roman",
                        TRVFieldInstruction::PageNumber,
                        rvpntUpperRoman,
                        {}},
        InstructionCase{"sectionPagesCountPages",
                        "SECTIONPAGES",
                        TRVFieldInstruction::PageCount,
                        rvpntDecimal,
                        {}},
        InstructionCase{"hyperlink", "HYPERLINK \"https://example.org/docs\"",
                        TRVFieldInstruction::Link, rvpntDecimal, "https://example.org/docs"},
        InstructionCase{"hyperlinkTipIsNoAddress",
                        " HYPERLINK \"https://example.com/a\" \\o \"tip\" ",
                        TRVFieldInstruction::Link, rvpntDecimal, "https://example.com/a"},
        InstructionCase{"hyperlinkSwitchesBeforeTheAddress",
                        "HYPERLINK \\t \"_blank\" \\h \"a b.htm\" \\l \"part 2\"",
                        TRVFieldInstruction::Link, rvpntDecimal, "a b.htm#part 2"},
        InstructionCase{"hyperlinkToAnAnchorOnly", "HYPERLINK \\l \"_Toc100\"",
                        TRVFieldInstruction::Link, rvpntDecimal, "#_Toc100"},
        InstructionCase{
            "otherField", " PAGEREF _Toc100 \\h ", TRVFieldInstruction::Other, rvpntDecimal, {}},
        InstructionCase{
            "sequence", " SEQ Figure \\* ARABIC ", TRVFieldInstruction::Sequence, rvpntDecimal, {}},
        InstructionCase{"sequenceRoman",
                        "SEQ Table \\* ROMAN",
                        TRVFieldInstruction::Sequence,
                        rvpntUpperRoman,
                        {}},
        InstructionCase{"sequenceWithoutName",
                        " SEQ \\* ARABIC ",
                        TRVFieldInstruction::Other,
                        rvpntDecimal,
                        {}},
        InstructionCase{"pageWithDashes",
                        " PAGE \\* ArabicDash ",
                        TRVFieldInstruction::PageNumber,
                        rvpntDecimalDash,
                        {}},
        InstructionCase{"empty", "", TRVFieldInstruction::Other, rvpntDecimal, {}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(FieldInstruction, QuotedWordsKeepTheirBlanksAndLoseTheirQuotes)
{
    // A run of blanks separates words once, but an empty pair of quotes is a word of its own, so
    // this gives five words, the fourth empty.
    EXPECT_EQ(FieldInstructionWords(" HYPERLINK  \"a b\" \\l \"\" x"),
              (QStringList{"HYPERLINK", "a b", "\\l", "", "x"}));
}

// What the writers put into a file reads back as the same sequence, names with blanks too.
TEST(FieldInstruction, SequenceInstructionReadsBack)
{
    for (const auto &[name, type] : {std::pair{QStringLiteral("Figure"), rvpntDecimal},
                                     std::pair{QStringLiteral("My table"), rvpntLowerAlpha},
                                     std::pair{QStringLiteral("Plate"), rvpntUpperRoman}}) {
        // The blank in "My table" is the hard case: without quotes in the instruction the word
        // splitting would break the name in two and SeqName would not match.
        const TRVFieldInstruction parsed = ParseFieldInstruction(SequenceInstruction(name, type));
        EXPECT_EQ(parsed.FieldKind, TRVFieldInstruction::Sequence) << name.toStdString();
        EXPECT_EQ(parsed.SeqName, name);
        EXPECT_EQ(parsed.NumberType, type) << name.toStdString();
    }
}
