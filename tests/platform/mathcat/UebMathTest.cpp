#include "platform/mathcat/UebMath.h"

#include "common/QtPrinters.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

namespace {

struct UebCase
{
    const char *name;
    const char *mathml; // the content of <math>
    const char *braille;
};

QString Ueb(const QString &content)
{
    pugi::xml_document document;
    const QByteArray xml
        = (QStringLiteral("<math>") + content + QStringLiteral("</math>")).toUtf8();
    if (!document.load_buffer(xml.constData(), size_t(xml.size()))) {
        return QStringLiteral("<bad xml>");
    }
    TUebMathTranslator translator;
    return translator.Translate(document.document_element()).Cells;
}

class UebMathTest : public testing::TestWithParam<UebCase>
{
};

TEST_P(UebMathTest, WritesTheTechnicalRules)
{
    const UebCase &c = GetParam();
    EXPECT_EQ(Ueb(QString::fromUtf8(c.mathml)), QString::fromUtf8(c.braille));
}

// Each row names the rule of the technical code it follows.
INSTANTIATE_TEST_SUITE_P(
    Cases, UebMathTest,
    testing::Values(
        // numeric fractions: one numeric indicator, the simple fraction line
        UebCase{"numericFraction", "<mfrac><mn>1</mn><mn>2</mn></mfrac>", "⠼⠁⠌⠃"},
        UebCase{"mixedNumber", "<mn>1</mn><mfrac><mn>1</mn><mn>2</mn></mfrac>", "⠼⠁⠼⠁⠌⠃"},
        // general fractions: open, line and close indicators
        UebCase{"generalFraction",
                "<mfrac><mrow><mi>a</mi><mo>+</mo><mi>b</mi></mrow><mi>c</mi></mfrac>",
                "⠷⠁⠐⠖⠃⠨⠌⠉⠾"},
        UebCase{"letterFraction", "<mfrac><mi>x</mi><mi>y</mi></mfrac>", "⠷⠭⠨⠌⠽⠾"},
        // operation signs touch; comparison signs stand between spaces
        UebCase{"sum", "<mn>3</mn><mo>+</mo><mn>4</mn><mo>=</mo><mn>7</mn>", "⠼⠉⠐⠖⠼⠙⠀⠐⠶⠀⠼⠛"},
        UebCase{"times", "<mn>2</mn><mo>×</mo><mn>3</mn>", "⠼⠃⠐⠦⠼⠉"},
        UebCase{"divide", "<mn>6</mn><mo>÷</mo><mn>2</mn>", "⠼⠋⠐⠌⠼⠃"},
        UebCase{"minusSign", "<mi>x</mi><mo>−</mo><mn>1</mn>", "⠭⠐⠤⠼⠁"},
        UebCase{"hyphenAsMinus", "<mi>x</mi><mo>-</mo><mn>1</mn>", "⠭⠐⠤⠼⠁"},
        UebCase{"lessOrEqual", "<mi>x</mi><mo>≤</mo><mn>5</mn>", "⠰⠭⠀⠸⠈⠣⠀⠼⠑"},
        UebCase{"notEqual", "<mi>a</mi><mo>≠</mo><mi>b</mi>", "⠁⠀⠐⠶⠈⠱⠀⠰⠃"},
        // numeric mode: decimal point and comma stay in it; a to j after it take grade 1
        UebCase{"decimal", "<mn>3.14</mn>", "⠼⠉⠲⠁⠙"},
        UebCase{"thousands", "<mn>1,000</mn>", "⠼⠁⠂⠚⠚⠚"},
        UebCase{"numberThenX", "<mn>2</mn><mi>x</mi>", "⠼⠃⠭"},
        UebCase{"numberThenA", "<mn>2</mn><mi>a</mi>", "⠼⠃⠰⠁"},
        // a single letter standing alone takes the grade 1 indicator (not a, i, o)
        UebCase{"loneLetter", "<mi>x</mi>", "⠰⠭"}, UebCase{"loneA", "<mi>a</mi>", "⠁"},
        UebCase{"equationOfLine", "<mi>y</mi><mo>=</mo><mn>2</mn><mi>x</mi>", "⠰⠽⠀⠐⠶⠀⠼⠃⠭"},
        UebCase{"capitalAlone", "<mi>B</mi>", "⠰⠠⠃"},
        // Greek letters
        UebCase{"greekSum", "<mi>α</mi><mo>+</mo><mi>β</mi>", "⠨⠁⠐⠖⠨⠃"},
        UebCase{"areaOfCircle", "<mi>π</mi><msup><mi>r</mi><mn>2</mn></msup>", "⠨⠏⠗⠔⠼⠃"},
        // level indicators apply to the next item; more than one item is grouped
        UebCase{"square", "<msup><mi>x</mi><mn>2</mn></msup>", "⠭⠔⠼⠃"},
        UebCase{"groupedIndex",
                "<msup><mi>x</mi><mrow><mi>n</mi><mo>+</mo><mn>1</mn></mrow></msup>", "⠭⠔⠣⠝⠐⠖⠼⠁⠜"},
        UebCase{"negativeIndex", "<msup><mi>x</mi><mrow><mo>−</mo><mn>1</mn></mrow></msup>",
                "⠭⠔⠣⠐⠤⠼⠁⠜"},
        UebCase{"subscript", "<msub><mi>x</mi><mn>1</mn></msub>", "⠭⠢⠼⠁"},
        UebCase{"subAndSuperscript", "<msubsup><mi>x</mi><mn>1</mn><mn>2</mn></msubsup>",
                "⠭⠢⠼⠁⠔⠼⠃"},
        // roots: radical and its termination; an index after a level indicator
        UebCase{"squareRoot", "<msqrt><mi>x</mi></msqrt>", "⠩⠭⠬"},
        UebCase{"rootOfSum", "<msqrt><mi>x</mi><mo>+</mo><mn>1</mn></msqrt>", "⠩⠭⠐⠖⠼⠁⠬"},
        UebCase{"cubeRoot", "<mroot><mi>x</mi><mn>3</mn></mroot>", "⠩⠔⠼⠉⠭⠬"},
        // brackets
        UebCase{"roundBrackets",
                "<mn>2</mn><mrow><mo>(</mo><mi>x</mi><mo>+</mo><mn>1</mn><mo>)</mo></mrow>",
                "⠼⠃⠐⠣⠭⠐⠖⠼⠁⠐⠜"},
        UebCase{"squareBrackets", "<mo>[</mo><mi>x</mi><mo>]</mo>", "⠨⠣⠭⠨⠜"},
        UebCase{"braces", "<mo>{</mo><mi>x</mi><mo>}</mo>", "⠸⠣⠭⠸⠜"},
        UebCase{"fenced", "<mfenced><mi>a</mi><mi>b</mi></mfenced>", "⠐⠣⠁⠂⠃⠐⠜"},
        // function names are followed by a space
        UebCase{"sine", "<mi>sin</mi><mo>\u2061</mo><mi>θ</mi>", "⠎⠊⠝⠀⠨⠹"},
        // matrices written linearly: each row grouped, entries set apart by a space
        UebCase{"letterMatrix",
                "<mrow><mo>(</mo><mtable><mtr><mtd><mi>a</mi></mtd><mtd><mi>b</mi></mtd></mtr>"
                "<mtr><mtd><mi>c</mi></mtd><mtd><mi>d</mi></mtd></mtr></mtable><mo>)</mo></mrow>",
                "⠐⠣⠣⠁⠀⠃⠜⠣⠉⠀⠙⠜⠐⠜"},
        UebCase{"numberMatrix",
                "<mrow><mo>[</mo><mtable><mtr><mtd><mn>1</mn></mtd><mtd><mn>0</mn></mtd></mtr>"
                "<mtr><mtd><mo>−</mo><mn>2</mn></mtd><mtd><mn>3</mn></mtd></mtr></mtable>"
                "<mo>]</mo></mrow>",
                "⠨⠣⠣⠼⠁⠀⠼⠚⠜⠣⠐⠤⠼⠃⠀⠼⠉⠜⠨⠜"}),
    [](const testing::TestParamInfo<UebCase> &info) { return std::string(info.param.name); });

TEST(UebMath, RecordsTheCellsOfEveryNode)
{
    pugi::xml_document document;
    const char *xml = "<math id='0'><mi id='1'>x</mi><mo id='2'>+</mo>"
                      "<mfrac id='3'><mn id='4'>1</mn><mn id='5'>2</mn></mfrac></math>";
    ASSERT_TRUE(document.load_string(xml));
    TUebMathTranslator translator;
    const TUebMathTranslator::TResult result = translator.Translate(document.document_element());
    ASSERT_EQ(result.Cells, QStringLiteral("⠭⠐⠖⠼⠁⠌⠃"));
    const QHash<QString, QPair<int, int>> expected{{"0", {0, 7}}, {"1", {0, 1}}, {"2", {1, 3}},
                                                   {"3", {3, 7}}, {"4", {3, 5}}, {"5", {6, 7}}};
    EXPECT_EQ(result.Ranges, expected);
}

TEST(UebMath, LoneLetterIndicatorBelongsToTheLetter)
{
    pugi::xml_document document;
    ASSERT_TRUE(document.load_string("<math id='0'><mi id='1'>y</mi><mo id='2'>=</mo>"
                                     "<mn id='3'>2</mn></math>"));
    TUebMathTranslator translator;
    const TUebMathTranslator::TResult result = translator.Translate(document.document_element());
    ASSERT_EQ(result.Cells, QStringLiteral("⠰⠽⠀⠐⠶⠀⠼⠃"));
    EXPECT_EQ(result.Ranges.value("1"), qMakePair(0, 2));
    EXPECT_EQ(result.Ranges.value("3"), qMakePair(6, 8));
}

} // namespace
