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

// Cases of the writer's own: each row names the rule of the technical code it follows.
INSTANTIATE_TEST_SUITE_P(
    Cases, UebMathTest,
    testing::Values(
        // numeric fractions: one numeric indicator, the simple fraction line
        UebCase{"numericFraction", "<mfrac><mn>1</mn><mn>2</mn></mfrac>", "⠼⠁⠌⠃"},
        UebCase{"mixedNumber", "<mn>1</mn><mfrac><mn>1</mn><mn>2</mn></mfrac>", "⠼⠁⠼⠁⠌⠃"},
        // general fractions: open, line and close indicators; "of" and "with" next to
        // letters need grade 1
        UebCase{"generalFraction",
                "<mfrac><mrow><mi>a</mi><mo>+</mo><mi>b</mi></mrow><mi>c</mi></mfrac>",
                "⠰⠰⠷⠁⠐⠖⠃⠨⠌⠉⠾"},
        UebCase{"numberFraction",
                "<mfrac><mrow><mn>1</mn><mo>+</mo><mn>2</mn></mrow><mn>3</mn></mfrac>",
                "⠷⠼⠁⠐⠖⠼⠃⠨⠌⠼⠉⠾"},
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
        // a comma between numbers in a list is no part of either
        UebCase{"listComma", "<mn>1</mn><mo>,</mo><mn>2</mn>", "⠼⠁⠂⠼⠃"},
        // a single letter standing alone takes the grade 1 indicator (not a, i, o)
        UebCase{"loneLetter", "<mi>x</mi>", "⠰⠭"}, UebCase{"loneA", "<mi>a</mi>", "⠁"},
        UebCase{"equationOfLine", "<mi>y</mi><mo>=</mo><mn>2</mn><mi>x</mi>", "⠰⠽⠀⠐⠶⠀⠼⠃⠭"},
        UebCase{"capitalAlone", "<mi>B</mi>", "⠰⠠⠃"},
        // Greek letters
        UebCase{"greekSum", "<mi>α</mi><mo>+</mo><mi>β</mi>", "⠨⠁⠐⠖⠨⠃"},
        UebCase{"areaOfCircle", "<mi>π</mi><msup><mi>r</mi><mn>2</mn></msup>", "⠨⠏⠗⠰⠔⠼⠃"},
        // level indicators apply to the next item; more than one item is grouped
        UebCase{"groupedIndex",
                "<msup><mi>x</mi><mrow><mi>n</mi><mo>+</mo><mn>1</mn></mrow></msup>", "⠭⠰⠔⠣⠝⠐⠖⠼⠁⠜"},
        UebCase{"negativeIndex", "<msup><mi>x</mi><mrow><mo>−</mo><mn>1</mn></mrow></msup>",
                "⠭⠰⠔⠣⠐⠤⠼⠁⠜"},
        // a level sign after a digit cannot read as a contraction
        UebCase{"subAndSuperscript", "<msubsup><mi>x</mi><mn>1</mn><mn>2</mn></msubsup>",
                "⠭⠰⠢⠼⠁⠔⠼⠃"},
        UebCase{"bracketSquared",
                "<msup><mrow><mo>(</mo><mi>a</mi><mo>+</mo><mi>b</mi><mo>)</mo></mrow>"
                "<mn>2</mn></msup>",
                "⠐⠣⠁⠐⠖⠃⠐⠜⠔⠼⠃"},
        // roots: radical and its termination; an index after a level indicator
        UebCase{"rootOfNumber", "<msqrt><mn>2</mn></msqrt>", "⠩⠼⠃⠬"},
        UebCase{"rootOfSum", "<msqrt><mi>x</mi><mo>+</mo><mn>1</mn></msqrt>", "⠰⠩⠭⠐⠖⠼⠁⠬"},
        UebCase{"cubeRootOfNumber", "<mroot><mn>8</mn><mn>3</mn></mroot>", "⠩⠔⠼⠉⠼⠓⠬"},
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
                "⠨⠣⠣⠼⠁⠀⠼⠚⠜⠣⠐⠤⠼⠃⠀⠼⠉⠜⠨⠜"},
        // print spacing: a space wide enough to see is kept, typesetting's thin spacing is not
        UebCase{"thinSpaceKept", "<mn>25</mn><mspace width='0.167em'/><mi>km</mi>", "⠼⠃⠑⠀⠅⠍"},
        UebCase{"hairSpaceDropped", "<mn>2</mn><mspace width='0.05em'/><mi>x</mi>", "⠼⠃⠭"},
        UebCase{"noBreakSpaceInText", "<mn>5</mn><mtext>\u00A0kg</mtext>", "⠼⠑⠀⠅⠛"},
        UebCase{"spacedWordsInText",
                "<mi>x</mi><mo>&gt;</mo><mn>0</mn><mtext> and </mtext><mi>y</mi><mo>&lt;</mo>"
                "<mn>1</mn>",
                "⠰⠭⠀⠈⠜⠀⠼⠚⠀⠯⠀⠰⠽⠀⠈⠣⠀⠼⠁"},
        // capitals: two or more take the capitals word indicator, its terminator before small
        // letters in the same sequence
        UebCase{"capitalsWordThenSmall", "<mi>A</mi><mi>B</mi><mi>c</mi>", "⠠⠠⠁⠃⠠⠄⠉"},
        UebCase{"capitalsBrokenBySign", "<mi>A</mi><mi>B</mi><mo>+</mo><mi>C</mi>", "⠠⠠⠁⠃⠐⠖⠠⠉"},
        // limits stand directly below and above the operator
        UebCase{"limitBelow",
                "<munder><mi>lim</mi><mrow><mi>n</mi><mo>→</mo><mi>∞</mi></mrow></munder>"
                "<msub><mi>a</mi><mi>n</mi></msub>",
                "⠰⠰⠇⠊⠍⠐⠢⠣⠝⠳⠕⠼⠿⠜⠁⠢⠝"},
        // typeforms: the bold symbol indicator for one symbol, bold word and terminator for more
        UebCase{"boldLetter", "<mi mathvariant='bold'>v</mi><mo>+</mo><mi>w</mi>", "⠘⠆⠧⠐⠖⠺"},
        UebCase{"boldNumber", "<mn mathvariant='bold'>25</mn><mo>+</mo><mn>1</mn>", "⠘⠂⠼⠃⠑⠘⠄⠐⠖⠼⠁"},
        UebCase{"scriptLetter", "<mi mathvariant='script'>L</mi>", "⠈⠆⠠⠇"},
        // a letter before a comma or full stop still stands alone
        UebCase{"lettersInAList", "<mi>x</mi><mo>,</mo><mspace width='0.3em'/><mi>y</mi>",
                "⠰⠭⠂⠀⠰⠽"},
        // relations are comparison signs; the integral sign takes grade 1 before its limits
        UebCase{"elementOf", "<mi>x</mi><mo>∈</mo><mi>A</mi>", "⠰⠭⠀⠘⠑⠀⠠⠁"},
        UebCase{
            "integralLimits",
            "<msubsup><mo>∫</mo><mn>0</mn><mn>1</mn></msubsup><msup><mi>x</mi><mn>2</mn></msup>",
            "⠰⠰⠮⠢⠼⠚⠔⠼⠁⠭⠔⠼⠃"},
        UebCase{"sumScripts", "<msubsup><mo>∑</mo><mi>k</mi><mi>n</mi></msubsup>", "⠰⠰⠠⠨⠎⠢⠅⠔⠝"},
        // a bar over a single letter is the line-over sign after it
        UebCase{"barOver", "<mover><mi>x</mi><mo>¯</mo></mover>", "⠭⠱"},
        // scripts before the base are written before it, subscript first
        UebCase{"preScripts",
                "<mmultiscripts><mi>C</mi><mprescripts/><mn>6</mn><mn>14</mn></mmultiscripts>",
                "⠰⠰⠢⠼⠋⠔⠼⠁⠙⠠⠉"}),
    [](const testing::TestParamInfo<UebCase> &info) { return std::string(info.param.name); });

// Cases of the Rules of Unified English Braille (RUEB, 2013) and of the ICEB Guidelines for
// Technical Material (GTM, 2008): each row cites the book and the section whose rule it shows
// (by number where the rule has one, else the section and the rule's name) and the print it
// writes, in a grade 2 context (the equations of a document sit in contracted text).
// `known` names a failure not yet mended, with its reason; such rows are reported, not checked.
struct RuleBookCase
{
    const char *name;
    const char *rule;
    const char *mathml;
    const char *braille;
    const char *known = nullptr;
};

class UebRuleBook : public testing::TestWithParam<RuleBookCase>
{
};

TEST_P(UebRuleBook, FollowsTheExample)
{
    const RuleBookCase &c = GetParam();
    const QString got = Ueb(QString::fromUtf8(c.mathml));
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
    Examples, UebRuleBook,
    testing::Values(
        RuleBookCase{"superscriptAfterLetter", "RUEB 11.4.2, GTM §7: x squared",
                     "<msup><mi>x</mi><mn>2</mn></msup>", "⠭⠰⠔⠼⠃"},
        RuleBookCase{"subscriptAfterLetter", "RUEB 11.4.2, GTM §7: x sub 1",
                     "<msub><mi>x</mi><mn>1</mn></msub>", "⠭⠰⠢⠼⠁"},
        RuleBookCase{"superscriptAfterNumber", "RUEB 11.4.1, GTM §7: 2 cubed",
                     "<msup><mn>2</mn><mn>3</mn></msup>", "⠼⠃⠔⠼⠉"},
        RuleBookCase{"twoSquares",
                     "RUEB 11.4.2 and §5 word indicator, GTM §7: x squared plus y squared",
                     "<msup><mi>x</mi><mn>2</mn></msup><mo>+</mo><msup><mi>y</mi><mn>2</mn></msup>",
                     "⠰⠰⠭⠔⠼⠃⠐⠖⠽⠔⠼⠃"},
        RuleBookCase{"groupedExponent", "RUEB 11.4.1, 11.4.3: e to the x plus y",
                     "<msup><mi>e</mi><mrow><mi>x</mi><mo>+</mo><mi>y</mi></mrow></msup>",
                     "⠑⠰⠔⠣⠭⠐⠖⠽⠜"},
        RuleBookCase{"numericFraction", "RUEB 11.3.1: one half",
                     "<mfrac><mn>1</mn><mn>2</mn></mfrac>", "⠼⠁⠌⠃"},
        RuleBookCase{"mixedNumber", "RUEB 11.3.2: two unspaced numeric items, 1 and a half",
                     "<mn>1</mn><mfrac><mn>1</mn><mn>2</mn></mfrac>", "⠼⠁⠼⠁⠌⠃"},
        RuleBookCase{"generalFraction", "RUEB 11.3.4, GTM 6.4: a over b",
                     "<mfrac><mi>a</mi><mi>b</mi></mfrac>", "⠰⠰⠷⠁⠨⠌⠃⠾"},
        RuleBookCase{"rootOfNumber", "RUEB 11.5: square root of 2", "<msqrt><mn>2</mn></msqrt>",
                     "⠩⠼⠃⠬"},
        RuleBookCase{"rootOfSquares", "RUEB 11.5, 11.4.2: root of x squared plus y squared",
                     "<msqrt><msup><mi>x</mi><mn>2</mn></msup><mo>+</mo>"
                     "<msup><mi>y</mi><mn>2</mn></msup></msqrt>",
                     "⠰⠰⠩⠭⠔⠼⠃⠐⠖⠽⠔⠼⠃⠬"},
        RuleBookCase{"decimal", "RUEB §6 decimal point in numeric mode: 5.72",
                     "<mn>5</mn><mo>.</mo><mn>72</mn>", "⠼⠑⠲⠛⠃"},
        RuleBookCase{"decimalFraction", "RUEB §6 decimal point opening a number: .5", "<mn>.5</mn>",
                     "⠼⠲⠑"},
        RuleBookCase{"numericSpace", "RUEB §6 numeric space: 1 000 000",
                     "<mn>1\u2009000\u2009000</mn>", "⠼⠁⠐⠚⠚⠚⠐⠚⠚⠚"},
        RuleBookCase{"letterAfterNumber", "RUEB §6 a-j after a number: 4a", "<mn>4</mn><mi>a</mi>",
                     "⠼⠙⠰⠁"},
        RuleBookCase{"letterAfterNumberKJ", "RUEB §6 k-z after a number: 4x",
                     "<mn>4</mn><mi>x</mi>", "⠼⠙⠭"},
        RuleBookCase{"unitSpaced", "RUEB §6, §11 print spacing followed: 25 km",
                     "<mn>25</mn><mtext>\u00A0km</mtext>", "⠼⠃⠑⠀⠅⠍"},
        RuleBookCase{"standingAlone", "RUEB §5 letter standing alone: x = 5",
                     "<mi>x</mi><mo>=</mo><mn>5</mn>", "⠰⠭⠀⠐⠶⠀⠼⠑"},
        RuleBookCase{"grade1Passage", "RUEB §5 grade 1 passage: x = y = z",
                     "<mi>x</mi><mo>=</mo><mi>y</mi><mo>=</mo><mi>z</mi>", "⠰⠰⠰⠭⠀⠐⠶⠀⠽⠀⠐⠶⠀⠵⠰⠄"},
        RuleBookCase{"capitalsWord", "RUEB §8 capitals word indicator: ABC",
                     "<mi>A</mi><mi>B</mi><mi>C</mi>", "⠠⠠⠁⠃⠉"},
        RuleBookCase{"greekLetters", "RUEB §4 Greek letters: alpha plus beta",
                     "<mi>α</mi><mo>+</mo><mi>β</mi>", "⠨⠁⠐⠖⠨⠃"},
        RuleBookCase{"operationUnspaced", "RUEB §3, §11 operation and comparison signs: 3 + 4 = 7",
                     "<mn>3</mn><mo>+</mo><mn>4</mn><mo>=</mo><mn>7</mn>", "⠼⠉⠐⠖⠼⠙⠀⠐⠶⠀⠼⠛"},
        RuleBookCase{"sumLimits", "RUEB §11 directly below and above, GTM §7: sum over k to n",
                     "<munderover><mo>∑</mo><mi>k</mi><mi>n</mi></munderover>"
                     "<msub><mi>a</mi><mi>k</mi></msub>",
                     "⠠⠨⠎⠐⠢⠅⠐⠔⠝⠁⠰⠢⠅"},
        RuleBookCase{"simultaneousScripts",
                     "GTM 7.7 simultaneous scripts, subscript first: x sub i squared",
                     "<msubsup><mi>x</mi><mi>i</mi><mn>2</mn></msubsup>", "⠰⠰⠭⠢⠊⠔⠼⠃"},
        RuleBookCase{"wordsInMath", "RUEB §10 contractions in words, §5 letters alone: x and y",
                     "<mi>x</mi><mtext> and </mtext><mi>y</mi>", "⠰⠭⠀⠯⠀⠰⠽"}),
    [](const testing::TestParamInfo<RuleBookCase> &info) { return std::string(info.param.name); });

// A character the code has no sign for: never a liblouis escape nor a cell of eight dots.
TEST(UebMath, UndefinedCharacterIsATranscriberDefinedSymbol)
{
    const QString cells = Ueb(QStringLiteral("<mi>a</mi><mo>⨁</mo><mi>b</mi>"));
    EXPECT_EQ(cells, QStringLiteral("⠁⠈⠼⠃"));
    for (QChar c : cells) {
        EXPECT_TRUE(c.unicode() >= 0x2800 && c.unicode() <= 0x283F) << cells.toStdString();
    }
}

TEST(UebMath, GradeOneIndicatorsKeepNodeRanges)
{
    pugi::xml_document document;
    ASSERT_TRUE(document.load_string("<math id='0'><mi id='1'>x</mi><mo id='2'>=</mo>"
                                     "<mi id='3'>y</mi><mo id='4'>=</mo><mi id='5'>z</mi></math>"));
    TUebMathTranslator translator;
    const TUebMathTranslator::TResult result = translator.Translate(document.document_element());
    ASSERT_EQ(result.Cells, QStringLiteral("⠰⠰⠰⠭⠀⠐⠶⠀⠽⠀⠐⠶⠀⠵⠰⠄"));
    EXPECT_EQ(result.Ranges.value("0"), qMakePair(0, int(result.Cells.size())));
    EXPECT_EQ(result.Cells.mid(result.Ranges.value("3").first, 1), QStringLiteral("⠽"));
    EXPECT_EQ(result.Cells.mid(result.Ranges.value("5").first, 1), QStringLiteral("⠵"));
}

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
