#pragma once

#include <QString>
#include <memory>
#include <optional>

// Compiles one expression in x (the graph tool's function text) and evaluates it again and
// again for successive values of x. The grammar: numbers with "." and an optional exponent,
// x, Pi, True, False, nil, unary minus, + - * /, = <> < > <= >=, and, or, xor, not,
// parentheses and calls of Power, Root, Exp, Log, Ln, Sin, Cos, Tan, Cotan, ArcSin, ArcCos,
// ArcTan and ArcCotan; names are matched without regard to case.
//
// It reads text a user typed: nothing leaves it but a value and LastError(). Text longer than
// MaxEquationLength or nested deeper than MaxEquationDepth does not compile.
class TMathFunctions
{
public:
    static constexpr int MaxEquationLength = 4096;
    static constexpr int MaxEquationDepth = 256;

    TMathFunctions();
    ~TMathFunctions();
    TMathFunctions(const TMathFunctions &) = delete;
    TMathFunctions &operator=(const TMathFunctions &) = delete;

    // The text compiled last; empty until a compile succeeds.
    const QString &Equation() const { return fEquation; }
    // Compiles `text`. On failure LastError() holds the message and the equation compiled
    // before stays.
    void SetEquation(const QString &text);

    const QString &LastError() const { return fLastError; }

    // The variable x: no value (a fresh evaluator) or a number.
    const std::optional<double> &X() const { return fX; }
    void SetX(std::optional<double> x) { fX = x; }

    // Evaluates the equation with the current x. A division by zero or an invalid operation
    // anywhere gives 0 with `valid` true; any other failure (overflow, a wrong argument count,
    // a value of the wrong kind, no equation) gives 0 with `valid` false and the message in
    // LastError(). A result with no value reads as 0.
    double Evaluate(bool &valid);

private:
    struct TProgram;

    std::unique_ptr<TProgram> fCompiled;
    QString fLastError;
    QString fEquation;
    std::optional<double> fX;
};
