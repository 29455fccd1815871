#include "platform/math/MathEquation.h"

#include "common/MathServiceSetup.h"
#include "common/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

class MathEquationTest : public testing::Test
{
protected:
    void SetUp() override { SKIP_WITHOUT_NODE(); }
    TScopedMathService fService;
};

TEST_F(MathEquationTest, LatexErrorsGiveTheirCodePositionAndKeepTheSource)
{
    const struct
    {
        const char *latex;
        int code;
        int position; // -1: not checked
    } cases[] = {
        {"\\frac{a}{b", meMissingCloseBrace, 10},     {"x^2^3", meDoubleExponent, 5},
        {"a+\\foo x", meUndefinedControlSequence, 7}, {"\\left( x", 7, -1},
        {"\\begin{nosuch}x\\end{nosuch}", 16, -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.latex);
        TMathEquation equation;
        int code = 0;
        int position = 0;
        QString text;
        EXPECT_FALSE(equation.FromLatex(QString::fromUtf8(c.latex), code, text, position));
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(text, MathErrorText(c.code));
        if (c.position >= 0) {
            EXPECT_EQ(position, c.position);
        }
        const QString mathml = equation.AsMathML();
        EXPECT_TRUE(mathml.contains(QStringLiteral("<merror>"))) << mathml.toStdString();
        EXPECT_TRUE(mathml.contains(QString::fromUtf8(c.latex).toHtmlEscaped()));
        EXPECT_FALSE(equation.IsCorrectLatex(QString::fromUtf8(c.latex)));
    }
    EXPECT_EQ(MathErrorText(47), QStringLiteral("unknown error"));
}

TEST_F(MathEquationTest, ReadsTheDialectOfTheEquationEditor)
{
    const struct
    {
        const char *latex;
        const char *expected; // in the MathML
    } cases[] = {
        {"\\Alpha+\\Beta", "&#x391;"},       {"a \\coloneq b", "&#x2254;"},
        {"\\rightangle ABC", "&#x221F;"},    {"\\placeholder{}+1", "<mi>&#x25FB;</mi>"},
        {"\\color{default}x", "<mi>x</mi>"}, {"\\matrix[2,2]{a&b\\\\c&d}", "<mtable"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.latex);
        TMathEquation equation;
        ASSERT_TRUE(equation.FromLatex(QString::fromUtf8(c.latex)))
            << equation.Error().toStdString();
        EXPECT_TRUE(equation.AsMathML().contains(QString::fromUtf8(c.expected)))
            << equation.AsMathML().toStdString();
    }
}

TEST_F(MathEquationTest, MathMLAndLatexRoundTrip)
{
    TMathEquation fromLatex;
    ASSERT_TRUE(fromLatex.FromLatexSingleline(QStringLiteral("\\frac{1}{2}\r\n+\\sqrt{x}")));
    EXPECT_EQ(fromLatex.AsLatex(), QStringLiteral("\\frac{1}{2}+\\sqrt{x}"));
    EXPECT_EQ(fromLatex.GetText(), QStringLiteral("12+x"));
    EXPECT_FALSE(fromLatex.AsMathML().startsWith(QStringLiteral("<?xml")));
    EXPECT_TRUE(fromLatex.AsMathML(true).startsWith(QStringLiteral("<?xml")));

    TMathEquation fromMathML;
    ASSERT_TRUE(fromMathML.FromMathML(fromLatex.AsMathML()));
    EXPECT_EQ(fromMathML.AsLatex().remove(QLatin1Char(' ')),
              QStringLiteral("\\frac{1}{2}+\\sqrt{x}"));

    EXPECT_FALSE(fromMathML.FromMathML(QStringLiteral("<mrow><mi>x</mi></mrow>")));
    EXPECT_EQ(fromMathML.ErrorCode(), meInvalidMathML);
}

} // namespace
