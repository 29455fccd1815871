/*
 * Checks how a message pattern is filled from a list of arguments. Each row of the table at the
 * end is one run of the single parameterized test, which passes the row's pattern, arguments and
 * placeholder kind to FillText and compares the whole result. A new rule needs only a new row.
 */
#include "platform/os/TextFill.h"

#include "common/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

struct FillCase
{
    const char *name; // the row's name in CTest
    QString pattern;
    QStringList args;
    QString expected;
    // Rows that leave this out have both %s and %d filled; only the NumberOnly row sets it.
    TFillPlaceholders placeholders = TFillPlaceholders::TextAndNumber;

    // GoogleTest finds this by argument lookup and prints the row's name on failure instead of its
    // raw bytes.
    friend void PrintTo(const FillCase &c, std::ostream *os) { *os << c.name; }
};

class TextFill : public testing::TestWithParam<FillCase>
{
};

TEST_P(TextFill, FillsThePatternByItsRules)
{
    const FillCase &c = GetParam();
    EXPECT_EQ(FillText(c.pattern, c.args, c.placeholders), c.expected);
}

// Row names become part of the test names, so they must be unique and hold only letters, digits or
// underscores. In "%%s %s" the first two characters are used up as one percent sign, so the s
// after them is plain text and "x" goes to the later %s. In the NumberOnly row %s is passed over
// without using an argument, so "1" still reaches %d.
INSTANTIATE_TEST_SUITE_P(
    Patterns, TextFill,
    testing::Values(FillCase{"placeholdersInOrder",
                             "Line %d, column %d of %s",
                             {"3", "7", "a.tvd"},
                             "Line 3, column 7 of a.tvd"},
                    FillCase{"numberPlaceholderTakesText", "Page %d", {"iv"}, "Page iv"},
                    FillCase{"missingArgumentKeepsPlaceholder", "%s to %s", {"a"}, "a to %s"},
                    FillCase{"noArgumentsKeepsEveryPlaceholder", "Save %s?", {}, "Save %s?"},
                    FillCase{"doublePercentGivesOne", "100%% of %s", {"x"}, "100% of x"},
                    FillCase{"doublePercentBeforeLetterIsNoPlaceholder", "%%s %s", {"x"}, "%s x"},
                    FillCase{"otherPercentsStay", "50% %n %", {"x"}, "50% %n %"},
                    FillCase{"noPlaceholderReturnedAsIs", "Plain text.", {"x"}, "Plain text."},
                    FillCase{"extraArgumentsDropped", "Open %s", {"a", "b"}, "Open a"},
                    FillCase{"placeholderInsideArgumentNotExpanded",
                             "%s then %s",
                             {"%s %d", "b"},
                             "%s %d then b"},
                    FillCase{"emptyArgumentFillsWithNothing", "\"%s\"", {""}, "\"\""},
                    FillCase{"emptyPattern", "", {"x"}, ""},
                    FillCase{"numberOnlyKeepsTextPlaceholder",
                             "%s %n %d.tvb",
                             {"1"},
                             "%s %n 1.tvb",
                             TFillPlaceholders::NumberOnly}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
