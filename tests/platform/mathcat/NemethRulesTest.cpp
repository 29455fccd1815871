#include "platform/mathcat/NemethRules.h"

#include "common/MathServiceSetup.h"
#include "common/QtPrinters.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

namespace {

QString Adjust(const char *cells, const char *mathml, bool whole = true)
{
    pugi::xml_document document;
    if (!document.load_string(mathml)) {
        return QStringLiteral("<bad xml>");
    }
    return AdjustNemeth(QString::fromUtf8(cells), document.document_element(), whole);
}

// The rules applied to the engine's cells, given the cells it writes for each print.
TEST(NemethRules, MendTheEnginesCells)
{
    const struct
    {
        const char *what;
        const char *engine;
        const char *mathml;
        const char *expected;
    } cases[] = {
        // plus then minus reads as plus-or-minus without the multipurpose indicator
        {"plus minus", "⠭⠬⠤⠽", "<math><mi>x</mi><mo>+</mo><mo>−</mo><mi>y</mi></math>", "⠭⠬⠐⠤⠽"},
        {"minus plus", "⠭⠤⠬⠽", "<math><mi>x</mi><mo>-</mo><mo>+</mo><mi>y</mi></math>", "⠭⠤⠐⠬⠽"},
        {"plus-or-minus untouched", "⠭⠬⠤⠽", "<math><mi>x</mi><mo>±</mo><mi>y</mi></math>", "⠭⠬⠤⠽"},
        {"both in one", "⠁⠬⠤⠃⠬⠤⠉",
         "<math><mi>a</mi><mo>±</mo><mi>b</mi><mo>+</mo><mo>−</mo><mi>c</mi></math>", "⠁⠬⠤⠃⠬⠐⠤⠉"},
        {"signs apart", "⠭⠬⠽⠤⠵", "<math><mi>x</mi><mo>+</mo><mi>y</mi><mo>−</mo><mi>z</mi></math>",
         "⠭⠬⠽⠤⠵"},
        // mod is one word between spaces
        {"mod spelled", "⠁⠍⠐⠕⠐⠙⠀⠃", "<math><mi>a</mi><mo>mod</mo><mi>b</mi></math>", "⠁⠀⠍⠕⠙⠀⠃"},
        {"mod spaced", "⠁⠀⠍⠐⠕⠐⠙⠀⠃", "<math><mi>a</mi><mo>mod</mo><mi>b</mi></math>", "⠁⠀⠍⠕⠙⠀⠃"},
        // primes stand before the superscript
        {"prime squared", "⠭⠘⠄⠼⠆",
         "<math><msup><mi>x</mi><mrow><mo>′</mo><mn>2</mn></mrow></msup></math>", "⠭⠄⠘⠆"},
        {"two primes cubed", "⠋⠘⠄⠄⠼⠒⠐⠷⠭⠾",
         "<math><msup><mi>f</mi><mrow><mo>″</mo><mn>3</mn></mrow></msup><mo>(</mo><mi>x</mi>"
         "<mo>)</mo></math>",
         "⠋⠄⠄⠘⠒⠐⠷⠭⠾"},
        // a single letter that is the whole expression takes the English-letter indicator
        {"lone letter", "⠭", "<math><mi>x</mi></math>", "⠰⠭"},
        {"lone capital", "⠠⠭", "<math><mi>X</mi></math>", "⠰⠠⠭"},
        {"lone Greek letter", "⠨⠁", "<math><mi>α</mi></math>", "⠨⠁"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Adjust(c.engine, c.mathml), QString::fromUtf8(c.expected));
    }
    // A letter that is a part of a larger expression is not alone.
    EXPECT_EQ(Adjust("⠭", "<mi>x</mi>", false), QStringLiteral("⠭"));
}

// Cases of the Nemeth Code (1972 revision), each citing the rule it shows by name, through the
// whole path of the reader (the speech engine and the rules above). `known` names a failure not yet
// mended, with its reason; such rows are reported, not checked.
struct NemethCase
{
    const char *name;
    const char *rule;
    const char *mathml;
    const char *braille;
    const char *known = nullptr;
};

class NemethRuleBook : public testing::TestWithParam<NemethCase>
{
protected:
    void SetUp() override
    {
        SKIP_WITHOUT_NODE();
        ASSERT_FALSE(fReader.SetRulesDir(MathRulesFolder()).isEmpty());
        fReader.SetPreference(QStringLiteral("BrailleCode"), QStringLiteral("Nemeth"));
    }
    TScopedMathService fService;
    TMathReader fReader;
};

TEST_P(NemethRuleBook, FollowsTheExample)
{
    const NemethCase &c = GetParam();
    ASSERT_FALSE(
        fReader.SetMathML(QStringLiteral("<math>%1</math>").arg(QString::fromUtf8(c.mathml)))
            .isEmpty())
        << fReader.GetError().toStdString();
    const QString got = fReader.GetBraille(QString());
    if (c.known) {
        if (got != QString::fromUtf8(c.braille)) {
            GTEST_SKIP() << "known failure (" << c.rule << "): " << c.known;
        }
        ADD_FAILURE() << c.rule << " is marked as a known failure but now passes";
        return;
    }
    EXPECT_EQ(got, QString::fromUtf8(c.braille)) << c.rule;
}

INSTANTIATE_TEST_SUITE_P(
    Examples, NemethRuleBook,
    testing::Values(
        NemethCase{"superscript", "Nemeth, level indicators: x squared",
                   "<msup><mi>x</mi><mn>2</mn></msup>", "⠭⠘⠆"},
        NemethCase{"numericSubscript", "Nemeth, numeric subscripts: H2O",
                   "<msub><mi>H</mi><mn>2</mn></msub><mi>O</mi>", "⠠⠓⠆⠠⠕"},
        NemethCase{"simpleFraction", "Nemeth, fraction indicators: one half",
                   "<mfrac><mn>1</mn><mn>2</mn></mfrac>", "⠹⠂⠌⠆⠼"},
        NemethCase{"radical", "Nemeth, radical and termination: root of x",
                   "<msqrt><mi>x</mi></msqrt>", "⠜⠭⠻"},
        NemethCase{"plusOrMinus", "Nemeth, signs of operation: x plus or minus y",
                   "<mi>x</mi><mo>±</mo><mi>y</mi>", "⠭⠬⠤⠽"},
        NemethCase{"plusThenMinus",
                   "Nemeth, multipurpose indicator between adjacent signs: x plus minus y",
                   "<mi>x</mi><mo>+</mo><mo>−</mo><mi>y</mi>", "⠭⠬⠐⠤⠽"},
        NemethCase{"negativeAtStart", "Nemeth, numeric indicator after a leading minus: -2",
                   "<mo>−</mo><mn>2</mn>", "⠤⠼⠆"},
        NemethCase{"plusNegativeNumber",
                   "Nemeth, multipurpose indicator; no numeric indicator after an unspaced minus: "
                   "1 + -2",
                   "<mn>1</mn><mo>+</mo><mo>−</mo><mn>2</mn>", "⠼⠂⠬⠐⠤⠆",
                   "the engine writes a numeric indicator after every minus before a digit"},
        NemethCase{"mathComma", "Nemeth, mathematical comma: x, y",
                   "<mi>x</mi><mo>,</mo><mi>y</mi>", "⠭⠠⠀⠽"},
        NemethCase{"punctuationIndicator", "Nemeth, punctuation indicator: x.",
                   "<mi>x</mi><mo>.</mo>", "⠭⠸⠲"},
        NemethCase{"loneLetter", "Nemeth, English-letter indicator, a letter standing alone: x",
                   "<mi>x</mi>", "⠰⠭"},
        NemethCase{"modAbbreviation", "Nemeth, abbreviated function names: a mod b",
                   "<mi>a</mi><mo>mod</mo><mi>b</mi>", "⠁⠀⠍⠕⠙⠀⠃"},
        NemethCase{"primeThenSuperscript", "Nemeth, prime before a superscript: x prime squared",
                   "<msup><mi>x</mi><mrow><mo>′</mo><mn>2</mn></mrow></msup>", "⠭⠄⠘⠆"},
        NemethCase{"primeThenSubscript", "Nemeth, prime before a subscript: x prime sub 1",
                   "<msubsup><mi>x</mi><mn>1</mn><mo>′</mo></msubsup>", "⠭⠄⠂"},
        NemethCase{"sineFunction", "Nemeth, abbreviated function names: sin x",
                   "<mi>sin</mi><mo>\u2061</mo><mi>x</mi>", "⠎⠊⠝⠀⠭"}),
    [](const testing::TestParamInfo<NemethCase> &info) { return std::string(info.param.name); });

} // namespace
