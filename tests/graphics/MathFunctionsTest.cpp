#include "graphics/MathFunctions.h"

#include "common/QtPrinters.h"

#include <QRandomGenerator>
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <optional>

namespace {

constexpr double Pi = std::numbers::pi;

struct EvalCase
{
    const char *name;
    const char *equation;
    std::optional<double> x;
    double expected;
    bool valid;
    const char *error; // LastError() afterwards; nullptr: any non-empty text
};

class MathFunctionsTest : public testing::TestWithParam<EvalCase>
{
};

TEST_P(MathFunctionsTest, EvaluatesToTheValueAndValidity)
{
    const EvalCase &c = GetParam();
    TMathFunctions evaluator;
    evaluator.SetEquation(QString::fromUtf8(c.equation));
    evaluator.SetX(c.x);
    bool valid = !c.valid;
    const double value = evaluator.Evaluate(valid);
    EXPECT_EQ(valid, c.valid);
    EXPECT_NEAR(value, c.expected, 1e-12);
    if (c.error) {
        EXPECT_EQ(evaluator.LastError(), QString::fromUtf8(c.error));
    } else {
        EXPECT_FALSE(evaluator.LastError().isEmpty());
    }
}

// Division by zero and invalid operations give a point on the axis (0, valid); every other
// failure makes the evaluation fail with a message.
INSTANTIATE_TEST_SUITE_P(
    Cases, MathFunctionsTest,
    testing::Values(
        EvalCase{"LogBaseComesSecond", "Log(8,2)", {}, 3, true, ""},
        EvalCase{"LogOfX", "Log(x,2)", 32.0, 5, true, ""},
        EvalCase{"CubeRoot", "Root(27,3)", {}, 3, true, ""},
        EvalCase{"SquareRootOfX", "Root(x,2)", 2.0, std::sqrt(2.0), true, ""},
        EvalCase{"NegativeBaseWholePower", "Power(-2,3)", {}, -8, true, ""},
        EvalCase{"ZeroToTheZero", "Power(0,0)", {}, 1, true, ""},
        EvalCase{"NegativeWholePower", "Power(2,-2)", {}, 0.25, true, ""},
        EvalCase{"NegativeBaseFractionalPower", "Power(-8,0.5)", {}, 0, true, ""},
        EvalCase{"RootOfNegativeIsNotWhole", "Root(-8,3)", {}, 0, true, ""},
        EvalCase{"ZerothRoot", "Root(x,0)", 5.0, 0, true, ""},
        EvalCase{"ZeroToANegativePower", "Power(0,-1)", {}, 0, true, ""},
        EvalCase{"CotanOfZero", "Cotan(0)", {}, 0, true, ""},
        EvalCase{"LnOfZero", "Ln(0)", {}, 0, true, ""},
        EvalCase{"LnOfNegative", "Ln(-1)", {}, 0, true, ""},
        EvalCase{"ArcSinOutsideItsRange", "ArcSin(2)", {}, 0, true, ""},
        EvalCase{"LogToBaseOne", "Log(x,1)", 4.0, 0, true, ""},
        EvalCase{"ArcSinOfOne", "ArcSin(1)", {}, Pi / 2, true, ""},
        EvalCase{"ArcCosOfZero", "ArcCos(0)", {}, Pi / 2, true, ""},
        EvalCase{"ArcCotanOfZero", "ArcCotan(0)", {}, Pi / 2, true, ""},
        EvalCase{"ArcCotanOfMinusOne", "ArcCotan(-1)", {}, -Pi / 4, true, ""},
        EvalCase{"CaseOfNamesIsFree", "SIN(pi/2) + cotan(PI/4)", {}, 2, true, ""},
        EvalCase{"PrecedenceAndUnaryMinus", "-2*3+12/4/3--1", {}, -4, true, ""},
        EvalCase{"ExponentLiteral", "1.5e2 - .5E+1", {}, 145, true, ""},
        EvalCase{"DivisionByZeroDeepInside", "Sin(1 + 1/(x-x)) * 7", 3.0, 0, true, ""},
        EvalCase{"ExpOverflow", "Exp(1000)", {}, 0, false, "Floating point overflow"},
        EvalCase{"MultiplicationOverflow", "1e300*1e300", {}, 0, false, "Floating point overflow"},
        EvalCase{"WholePowerOverflow", "Power(10,400)", {}, 0, false, "Floating point overflow"},
        EvalCase{"NoArgument", "Sin()", {}, 0, false, "Expected 1 arguments, but received 0"},
        EvalCase{
            "TooFewArguments", "Power(x)", {}, 0, false, "Expected 2 arguments, but received 1"},
        EvalCase{"TooManyArguments", "Ln(x,2)", 1.0, 0, false,
                 "Expected 1 arguments, but received 2"},
        EvalCase{"NoValueInFunction", "Sin(x)", {}, 0, true, ""},
        EvalCase{"NoValueTimesNoValue", "x*x", {}, 0, true, ""},
        EvalCase{"OneOverNoValue", "1/x", {}, 0, true, ""},
        EvalCase{"LnOfNoValue", "Ln(x)", {}, 0, true, ""},
        EvalCase{"NilReadsAsZero", "nil + 2", {}, 2, true, ""},
        EvalCase{"BooleanResultIsNoNumber", "x > 1 and not False", 2.0, 0, false, nullptr},
        EvalCase{"BooleanArgument", "Sin(True)", {}, 0, false, nullptr},
        EvalCase{"BooleanArithmetic", "True + 1", {}, 0, false, nullptr},
        EvalCase{"NumberInLogic", "1 and True", {}, 0, false, nullptr}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(MathFunctions, FreshEvaluatorHasNoEquation)
{
    TMathFunctions evaluator;
    bool valid = true;
    EXPECT_EQ(evaluator.Evaluate(valid), 0);
    EXPECT_FALSE(valid);
    EXPECT_EQ(evaluator.LastError(), "Equation is empty");
}

TEST(MathFunctions, FailedCompileKeepsItsMessageAndThePreviousEquation)
{
    TMathFunctions evaluator;
    evaluator.SetEquation("Sin(x");
    EXPECT_TRUE(evaluator.Equation().isEmpty());
    const QString message = evaluator.LastError();
    EXPECT_FALSE(message.isEmpty());
    bool valid = true;
    EXPECT_EQ(evaluator.Evaluate(valid), 0);
    EXPECT_FALSE(valid);
    EXPECT_EQ(evaluator.LastError(), message);

    evaluator.SetEquation("x+1");
    evaluator.SetEquation("x+");
    EXPECT_EQ(evaluator.Equation(), "x+1");
    evaluator.SetX(1.0);
    EXPECT_EQ(evaluator.Evaluate(valid), 2);
    EXPECT_TRUE(valid);
    EXPECT_TRUE(evaluator.LastError().isEmpty());
}

TEST(MathFunctions, ReadsTheCurrentXOnEveryEvaluation)
{
    TMathFunctions evaluator;
    evaluator.SetEquation("Power(x,2)");
    bool valid = false;
    for (double x : {-3.0, 0.5, 4.0}) {
        evaluator.SetX(x);
        EXPECT_DOUBLE_EQ(evaluator.Evaluate(valid), x * x);
        EXPECT_TRUE(valid);
    }
}

TEST(MathFunctions, RefusesUnknownNamesAndMalformedTextAtCompile)
{
    for (const char *text : {"foo(x)", "y + 1", "Sin", "x(2)", "2 ** 3", "(1", "1)", "Log(x,)", "",
                             "1e999", "3 # 4", "1..2"}) {
        TMathFunctions evaluator;
        evaluator.SetEquation(QString::fromUtf8(text));
        EXPECT_TRUE(evaluator.Equation().isEmpty()) << text;
        EXPECT_FALSE(evaluator.LastError().isEmpty()) << text;
    }
}

TEST(MathFunctions, BoundsLengthAndNesting)
{
    TMathFunctions evaluator;
    const int depth = TMathFunctions::MaxEquationDepth;
    // Each level of parentheses is one level of nesting; the outermost expression is one too.
    evaluator.SetEquation(QString(depth - 1, u'(') + "1" + QString(depth - 1, u')'));
    EXPECT_FALSE(evaluator.Equation().isEmpty()) << evaluator.LastError().toStdString();
    evaluator.SetEquation(QString(depth, u'(') + "2" + QString(depth, u')'));
    EXPECT_EQ(evaluator.Equation().front(), u'(');
    EXPECT_TRUE(evaluator.Equation().contains(u'1'));
    EXPECT_FALSE(evaluator.LastError().isEmpty());

    TMathFunctions unary;
    unary.SetEquation(QString(depth + 1, u'-') + "1");
    EXPECT_TRUE(unary.Equation().isEmpty());

    TMathFunctions longText;
    longText.SetEquation(QString("1+").repeated(TMathFunctions::MaxEquationLength / 2) + "1");
    EXPECT_TRUE(longText.Equation().isEmpty());
    EXPECT_FALSE(longText.LastError().isEmpty());
}

// Text a user could paste: every input ends in a message or a value, never in a crash or a
// hang.
TEST(MathFunctions, HostileInputGivesAnErrorOrAValue)
{
    QStringList inputs{QString(100000, u'('),
                       QString(1 << 20, u'x'),
                       QString("Sin(").repeated(1000) + "x",
                       "1e999",
                       "-1e999",
                       "1e-999",
                       "unknownName",
                       "Power(Power(Power(10,10),10),10)",
                       QString("x*").repeated(2000) + "x",
                       QString("not ").repeated(300) + "True",
                       QStringLiteral(u"Sin(x)\u00a0+\u2212 1"),
                       QString::fromUtf8("\xff\xfe\x00\x01", 4)};
    QRandomGenerator random(1234);
    const QString alphabet = "0123456789.eE+-*/=<>(),xXpiPI SinLogArcnotandor\t\n";
    for (int i = 0; i < 2000; ++i) {
        QString text;
        const int length = int(random.bounded(60));
        for (int k = 0; k < length; ++k) {
            text += random.bounded(4) == 0 ? QChar(char16_t(random.bounded(0x10000)))
                                           : alphabet[random.bounded(int(alphabet.size()))];
        }
        inputs << text;
    }
    for (const QString &text : inputs) {
        TMathFunctions evaluator;
        evaluator.SetEquation(text);
        for (std::optional<double> x : {std::optional<double>(), std::optional<double>(2.5)}) {
            evaluator.SetX(x);
            bool valid = false;
            const double value = evaluator.Evaluate(valid);
            EXPECT_TRUE(std::isfinite(value));
            EXPECT_TRUE(valid || !evaluator.LastError().isEmpty());
        }
    }
}

} // namespace
