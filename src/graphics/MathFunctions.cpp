/*
 * Compiles a formula in x from text into a postfix program and runs that program for one x at a
 * time. SetEquation gives the text to TCompiler, which emits instructions while it parses; a good
 * program replaces the stored one, a bad text only leaves a message in fLastError. Evaluate passes
 * the stored program and fX to Run, which works on a value stack and calls the function table.
 * Faults travel back as TOutcome values, and Evaluate turns them into a plottable 0 or a failed
 * point. SetEquation must have succeeded once before Evaluate can give a value.
 */
#include "graphics/MathFunctions.h"

#include <QStringView>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

// A value of the expression language: no value, a number or a Boolean.
struct TValue
{
    enum class Kind { None, Number, Boolean };
    Kind kind = Kind::None;
    // Meaningful only when kind is Number, as boolean is only for Boolean; read them through
    // AsNumber and AsBoolean, which check the kind first.
    double number = 0;
    bool boolean = false;

    static TValue None() { return {}; }
    static TValue Number(double v) { return {Kind::Number, v, false}; }
    static TValue Boolean(bool b) { return {Kind::Boolean, 0, b}; }
};

// How an evaluation ended. A division by zero and an invalid operation still give a plottable
// point (0); every other failure makes the evaluation fail.
enum class TFault { None, DivideByZero, InvalidOperation, Other };

// A default-made outcome means success. Callers test fault before they use a result, because the
// helpers that fail leave their result argument untouched.
struct TOutcome
{
    TFault fault = TFault::None;
    QString message; // only for TFault::Other
};

using TFunctionBody = TOutcome (*)(const double *args, double &result);

TOutcome Ok()
{
    return {};
}

TOutcome Fail(TFault fault)
{
    return {fault, {}};
}

// A message always means TFault::Other, so a fault made here makes Evaluate fail instead of giving
// a plottable 0.
TOutcome Fail(const QString &message)
{
    return {TFault::Other, message};
}

// The overflow message; every operation that leaves the double range ends here.
TOutcome Overflow()
{
    return Fail(QStringLiteral("Floating point overflow"));
}

// Checks a computed number: NaN is an invalid operation, an infinity an overflow (all inputs
// are finite, so an infinity can only come from leaving the range).
TOutcome Checked(double value, double &result)
{
    // NaN has to be caught here, since it would make later comparisons false without any fault. A
    // result too small for a double is not a fault: it just becomes 0 or a tiny number.
    if (std::isnan(value)) {
        return Fail(TFault::InvalidOperation);
    }
    if (std::isinf(value)) {
        return Overflow();
    }
    result = value;
    return Ok();
}

// Tests the divisor before dividing, so 5 / 0 is a division by zero and 0 / 0 an invalid
// operation. A quotient can still overflow, as 1e300 / 1e-300 does, which is why it goes through
// Checked.
TOutcome Divide(double a, double b, double &result)
{
    if (b == 0) {
        return Fail(a == 0 ? TFault::InvalidOperation : TFault::DivideByZero);
    }
    return Checked(a / b, result);
}

// The logarithm of 0 counts as a division by zero and that of a negative number as an invalid
// operation. No check is needed after std::log, as every positive finite double has a finite
// logarithm.
TOutcome NaturalLog(double a, double &result)
{
    if (a == 0) {
        return Fail(TFault::DivideByZero);
    }
    if (a < 0) {
        return Fail(TFault::InvalidOperation);
    }
    result = std::log(a);
    return Ok();
}

// a to the power b: 1 for b = 0 (also for a = 0), 0 for a = 0 and b > 0, repeated squaring
// for a whole b within 32 bits (so a negative base works there), an invalid operation for a
// negative base otherwise, else e^(b ln a).
TOutcome RaiseTo(double a, double b, double &result)
{
    if (b == 0) {
        result = 1;
        return Ok();
    }
    if (a == 0 && b > 0) {
        result = 0;
        return Ok();
    }
    if (std::trunc(b) == b && std::fabs(b) <= 2147483647.0) {
        // 64 bits hold the whole exponent and its absolute value. For b = 5, binary 101, the loop
        // multiplies power by a, squares base twice and multiplies by a^4, which gives a^5 in
        // three rounds.
        auto n = static_cast<qint64>(std::fabs(b));
        double base = a;
        double power = 1;
        while (n != 0) {
            if (n & 1) {
                power *= base;
            }
            n >>= 1;
            // The last squaring is left out because no bit remains that would use it.
            if (n != 0) {
                base *= base;
            }
        }
        // This comes before the sign of b is looked at, so 10 to the power -400 ends as an
        // overflow: the loop computes 10^400 first.
        if (std::isinf(power)) {
            return Overflow();
        }
        // A negative exponent is the reciprocal of the positive power: 2^-3 is 1 / 8. For a = 0
        // the power is 0, and Divide reports a division by zero.
        if (b < 0) {
            return Divide(1, power, result);
        }
        result = power;
        return Ok();
    }
    if (a < 0) {
        return Fail(TFault::InvalidOperation);
    }
    // Reached with a fractional or very large exponent and a >= 0. Here a = 0 means b is negative,
    // and NaturalLog reports it as a division by zero, like the whole exponents above.
    double lnA = 0;
    if (TOutcome o = NaturalLog(a, lnA); o.fault != TFault::None) {
        return o;
    }
    return Checked(std::exp(b * lnA), result);
}

TOutcome FnPower(const double *args, double &result)
{
    return RaiseTo(args[0], args[1], result);
}

// The second argument is the degree: Root(8, 3) is 8^(1/3), about 2. A negative first argument
// works only when the reciprocal of the degree is whole, as for degree -1 or 0.5; degree 0 is a
// division by zero.
TOutcome FnRoot(const double *args, double &result)
{
    double exponent = 0;
    if (TOutcome o = Divide(1, args[1], exponent); o.fault != TFault::None) {
        return o;
    }
    return RaiseTo(args[0], exponent, result);
}

// Overflows from about 710 upwards; a large negative argument gives 0 without a fault.
TOutcome FnExp(const double *args, double &result)
{
    return Checked(std::exp(args[0]), result);
}

// The second argument is the base: Log(8, 2) is ln 8 / ln 2, about 3. Base 1 has the logarithm 0,
// so Divide reports a fault for it.
TOutcome FnLog(const double *args, double &result)
{
    double lnA = 0;
    double lnB = 0;
    if (TOutcome o = NaturalLog(args[0], lnA); o.fault != TFault::None) {
        return o;
    }
    if (TOutcome o = NaturalLog(args[1], lnB); o.fault != TFault::None) {
        return o;
    }
    return Divide(lnA, lnB, result);
}

TOutcome FnLn(const double *args, double &result)
{
    return NaturalLog(args[0], result);
}

TOutcome FnSin(const double *args, double &result)
{
    return Checked(std::sin(args[0]), result);
}

TOutcome FnCos(const double *args, double &result)
{
    return Checked(std::cos(args[0]), result);
}

// Angles are in radians, as for the other trigonometric functions. Tan(pi / 2) gives a huge finite
// number, not an overflow, because pi / 2 is not exact in a double.
TOutcome FnTan(const double *args, double &result)
{
    return Checked(std::tan(args[0]), result);
}

// Taken as 1 / tan, so Cotan(0) is a division by zero, which Evaluate turns into a plotted 0.
TOutcome FnCotan(const double *args, double &result)
{
    return Divide(1, std::tan(args[0]), result);
}

// The arcsine and arccosine go through the two-argument arctangent, so that |a| > 1 is the
// square root of a negative number: an invalid operation.
TOutcome FnArcSin(const double *args, double &result)
{
    const double a = args[0];
    // This product equals 1 - a². For a = 0.5 it is 0.75, and the angle is atan2(0.5, 0.866),
    // about 0.524 or pi / 6. For a = 1 it is 0, and atan2(1, 0) still gives pi / 2.
    const double p = (a + 1) * (1 - a);
    if (std::isnan(p) || p < 0) {
        return Fail(TFault::InvalidOperation);
    }
    return Checked(std::atan2(a, std::sqrt(p)), result);
}

// The same root as in FnArcSin with the atan2 arguments swapped, which gives angles from 0 to pi:
// for a = -1 it is atan2(0, -1), which is pi.
TOutcome FnArcCos(const double *args, double &result)
{
    const double a = args[0];
    const double p = (a + 1) * (1 - a);
    if (std::isnan(p) || p < 0) {
        return Fail(TFault::InvalidOperation);
    }
    return Checked(std::atan2(std::sqrt(p), a), result);
}

TOutcome FnArcTan(const double *args, double &result)
{
    return Checked(std::atan(args[0]), result);
}

TOutcome FnArcCotan(const double *args, double &result)
{
    const double a = args[0];
    // Close to 0 the reciprocal would be huge or a division by zero, so the limit pi / 2 is used,
    // for tiny negative values too. Other negative arguments give negative angles: ArcCotan(-1) is
    // -pi / 4.
    if (std::fabs(a) <= 1e-12) {
        result = std::numbers::pi / 2;
        return Ok();
    }
    return Checked(std::atan(1 / a), result);
}

// One callable function. Its body reads exactly argumentCount numbers and checks nothing about
// them, so Call must have compared the counts before.
struct TFunction
{
    const char *name;
    int argumentCount;
    TFunctionBody body;
};

// TInstruction::function is an index into this table. Call keeps the arguments in an array of two
// numbers, so a function with three would need that array enlarged. Names are matched without
// regard to case.
constexpr std::array<TFunction, 13> Functions{{
    {"Power", 2, FnPower},
    {"Root", 2, FnRoot},
    {"Exp", 1, FnExp},
    {"Log", 2, FnLog},
    {"Ln", 1, FnLn},
    {"Sin", 1, FnSin},
    {"Cos", 1, FnCos},
    {"Tan", 1, FnTan},
    {"Cotan", 1, FnCotan},
    {"ArcSin", 1, FnArcSin},
    {"ArcCos", 1, FnArcCos},
    {"ArcTan", 1, FnArcTan},
    {"ArcCotan", 1, FnArcCotan},
}};

// Compiled form: a postfix program run over a value stack, so that evaluating never recurses.
enum class TOp {
    Push,     // push `value`
    PushX,    // push the current x
    Negate,   // - a
    Not,      // not a
    Add,      // a + b
    Subtract, // a - b
    Multiply, // a * b
    Divide,   // a / b
    Equal,
    NotEqual,
    Less,
    Greater,
    LessEqual,
    GreaterEqual,
    And,
    Or,
    Xor,
    Call, // `function` with the top `argumentCount` values
};

// value is used only by Push, and function and argumentCount only by Call. The compiler fills the
// fields by position, so their order matters.
struct TInstruction
{
    TOp op = TOp::Push;
    TValue value;
    int function = 0;
    int argumentCount = 0;
};

// The sign as the user typed it, for error messages. Pushes and calls have none and give an empty
// string.
QString OperatorName(TOp op)
{
    switch (op) {
    case TOp::Negate:
        return QStringLiteral("-");
    case TOp::Not:
        return QStringLiteral("not");
    case TOp::Add:
        return QStringLiteral("+");
    case TOp::Subtract:
        return QStringLiteral("-");
    case TOp::Multiply:
        return QStringLiteral("*");
    case TOp::Divide:
        return QStringLiteral("/");
    case TOp::Equal:
        return QStringLiteral("=");
    case TOp::NotEqual:
        return QStringLiteral("<>");
    case TOp::Less:
        return QStringLiteral("<");
    case TOp::Greater:
        return QStringLiteral(">");
    case TOp::LessEqual:
        return QStringLiteral("<=");
    case TOp::GreaterEqual:
        return QStringLiteral(">=");
    case TOp::And:
        return QStringLiteral("and");
    case TOp::Or:
        return QStringLiteral("or");
    case TOp::Xor:
        return QStringLiteral("xor");
    default:
        return {};
    }
}

enum class TTokenKind { End, Number, Name, Symbol };

// The text is a view, not a copy: it points into the equation or at a symbol literal, so the
// equation string must outlive the compiler.
struct TToken
{
    TTokenKind kind = TTokenKind::End;
    QStringView text;
    int position = 0; // 1-based, for messages
    double number = 0;
};

// Only ASCII letters and the underscore start a name; an accented letter ends up as an unexpected
// character in Next.
bool IsNameStart(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_';
}

bool IsNamePart(QChar c)
{
    return IsNameStart(c) || (c >= u'0' && c <= u'9');
}

bool IsDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Recursive-descent compiler from text to the postfix program. Every level of parentheses,
// call arguments and prefix operators counts towards the depth bound, which keeps the
// recursion of the compiler itself bounded.
class TCompiler
{
public:
    explicit TCompiler(QStringView text)
        : fText(text)
    {}

    bool Compile(std::vector<TInstruction> &program, QString &error)
    {
        if (!Next()) {
            error = fError;
            return false;
        }
        if (fToken.kind == TTokenKind::End) {
            error = QStringLiteral("Expression expected");
            return false;
        }
        if (!ParseExpression()) {
            error = fError;
            return false;
        }
        if (fToken.kind != TTokenKind::End) {
            error = Unexpected();
            return false;
        }
        program = std::move(fProgram);
        return true;
    }

private:
    // Reads the token at fPos into fToken, the single token of lookahead that all the Parse
    // methods test. On failure fError is set and fToken is not usable, so callers must stop at
    // once.
    bool Next()
    {
        while (fPos < fText.size() && fText[fPos].isSpace()) {
            ++fPos;
        }
        fToken = TToken{};
        fToken.position = int(fPos) + 1;
        if (fPos >= fText.size()) {
            fToken.kind = TTokenKind::End;
            return true;
        }
        const qsizetype start = fPos;
        const QChar c = fText[fPos];
        // A point starts a number only when a digit follows: ".5" is a number, a lone "." is an
        // unexpected character.
        if (IsDigit(c) || (c == u'.' && fPos + 1 < fText.size() && IsDigit(fText[fPos + 1]))) {
            return ReadNumber(start);
        }
        if (IsNameStart(c)) {
            while (fPos < fText.size() && IsNamePart(fText[fPos])) {
                ++fPos;
            }
            fToken.kind = TTokenKind::Name;
            fToken.text = fText.mid(start, fPos - start);
            return true;
        }
        // Tried before the single characters, otherwise "<=" would be read as "<" followed by "=".
        static constexpr QStringView twoCharSymbols[] = {u"<>", u"<=", u">="};
        for (QStringView symbol : twoCharSymbols) {
            if (fText.mid(fPos).startsWith(symbol)) {
                fPos += 2;
                fToken.kind = TTokenKind::Symbol;
                fToken.text = symbol;
                return true;
            }
        }
        if (QStringView(u"+-*/=<>(),").contains(c)) {
            ++fPos;
            fToken.kind = TTokenKind::Symbol;
            fToken.text = fText.mid(start, 1);
            return true;
        }
        // A character that cannot be displayed is shown by its code, for example U+0007.
        const QString shown = c.isPrint()
                                  ? QString(c)
                                  : QStringLiteral("U+%1").arg(c.unicode(), 4, 16, QChar(u'0'));
        fError = QStringLiteral("Unexpected character %1 at position %2")
                     .arg(shown)
                     .arg(fToken.position);
        return false;
    }

    // Takes digits, an optional fraction and an optional exponent, beginning at the current
    // position. The sign is not part of the number; ParseUnary handles it.
    bool ReadNumber(qsizetype start)
    {
        while (fPos < fText.size() && IsDigit(fText[fPos])) {
            ++fPos;
        }
        if (fPos < fText.size() && fText[fPos] == u'.') {
            ++fPos;
            while (fPos < fText.size() && IsDigit(fText[fPos])) {
                ++fPos;
            }
        }
        if (fPos < fText.size() && (fText[fPos] == u'e' || fText[fPos] == u'E')) {
            // Looks ahead with p and moves fPos only if a digit follows. In "2e" the number is
            // thus 2 and "e" becomes a name of its own, which the parser then rejects.
            qsizetype p = fPos + 1;
            if (p < fText.size() && (fText[p] == u'+' || fText[p] == u'-')) {
                ++p;
            }
            if (p < fText.size() && IsDigit(fText[p])) {
                fPos = p;
                while (fPos < fText.size() && IsDigit(fText[fPos])) {
                    ++fPos;
                }
            }
        }
        fToken.kind = TTokenKind::Number;
        fToken.text = fText.mid(start, fPos - start);
        bool ok = false;
        fToken.number = fToken.text.toString().toDouble(&ok);
        // Refuses a literal outside the double range, such as 1e999, which keeps the rule that the
        // calculations start from finite numbers.
        if (!ok || !std::isfinite(fToken.number)) {
            fError = QStringLiteral("\"%1\" is not a valid number").arg(fToken.text);
            return false;
        }
        return true;
    }

    bool IsSymbol(QStringView symbol) const
    {
        return fToken.kind == TTokenKind::Symbol && fToken.text == symbol;
    }

    bool IsKeyword(QStringView keyword) const
    {
        return fToken.kind == TTokenKind::Name
               && fToken.text.compare(keyword, Qt::CaseInsensitive) == 0;
    }

    QString Unexpected() const
    {
        if (fToken.kind == TTokenKind::End) {
            return QStringLiteral("Unexpected end of expression");
        }
        return QStringLiteral("Unexpected \"%1\" at position %2")
            .arg(fToken.text)
            .arg(fToken.position);
    }

    // Returns false so that a parse method can report and leave in one statement.
    bool Fail(const QString &message)
    {
        fError = message;
        return false;
    }

    // Goes down one level. Each caller lowers fDepth again on success; after a failure the whole
    // compilation ends, so the count need not be restored. The outermost expression already counts
    // as level 1.
    bool Enter()
    {
        if (++fDepth > TMathFunctions::MaxEquationDepth) {
            return Fail(QStringLiteral("The expression is nested more than %1 levels deep")
                            .arg(TMathFunctions::MaxEquationDepth));
        }
        return true;
    }

    // Operands are emitted before their operator, so "1 + 2 * 3" becomes push 1, push 2, push 3,
    // multiply, add.
    void Emit(TOp op) { fProgram.push_back({op, {}, 0, 0}); }

    // or, xor < and < not < comparisons < + - < * / < unary minus
    bool ParseExpression()
    {
        if (!Enter() || !ParseAnd()) {
            return false;
        }
        // The loop makes operators of equal rank group from the left: "a or b xor c" is (a or b)
        // xor c. The lower levels follow the same pattern.
        while (IsKeyword(u"or") || IsKeyword(u"xor")) {
            const TOp op = IsKeyword(u"or") ? TOp::Or : TOp::Xor;
            if (!Next() || !ParseAnd()) {
                return false;
            }
            Emit(op);
        }
        --fDepth;
        return true;
    }

    bool ParseAnd()
    {
        if (!ParseNot()) {
            return false;
        }
        while (IsKeyword(u"and")) {
            if (!Next() || !ParseNot()) {
                return false;
            }
            Emit(TOp::And);
        }
        return true;
    }

    // Stands above the comparisons, so "not x = 1" means not (x = 1). It calls itself to allow
    // "not not", and each one counts towards the depth bound.
    bool ParseNot()
    {
        if (!IsKeyword(u"not")) {
            return ParseComparison();
        }
        if (!Enter() || !Next() || !ParseNot()) {
            return false;
        }
        Emit(TOp::Not);
        --fDepth;
        return true;
    }

    bool ParseComparison()
    {
        if (!ParseSum()) {
            return false;
        }
        // A chain such as "1 < 2 < 3" compiles as (1 < 2) < 3, but fails when evaluated, because a
        // Boolean is then compared with a number.
        for (;;) {
            TOp op;
            if (IsSymbol(u"=")) {
                op = TOp::Equal;
            } else if (IsSymbol(u"<>")) {
                op = TOp::NotEqual;
            } else if (IsSymbol(u"<")) {
                op = TOp::Less;
            } else if (IsSymbol(u">")) {
                op = TOp::Greater;
            } else if (IsSymbol(u"<=")) {
                op = TOp::LessEqual;
            } else if (IsSymbol(u">=")) {
                op = TOp::GreaterEqual;
            } else {
                return true;
            }
            if (!Next() || !ParseSum()) {
                return false;
            }
            Emit(op);
        }
    }

    bool ParseSum()
    {
        if (!ParseProduct()) {
            return false;
        }
        while (IsSymbol(u"+") || IsSymbol(u"-")) {
            const TOp op = IsSymbol(u"+") ? TOp::Add : TOp::Subtract;
            if (!Next() || !ParseProduct()) {
                return false;
            }
            Emit(op);
        }
        return true;
    }

    bool ParseProduct()
    {
        if (!ParseUnary()) {
            return false;
        }
        while (IsSymbol(u"*") || IsSymbol(u"/")) {
            const TOp op = IsSymbol(u"*") ? TOp::Multiply : TOp::Divide;
            if (!Next() || !ParseUnary()) {
                return false;
            }
            Emit(op);
        }
        return true;
    }

    // Binds tighter than the product, so "-x * y" is (-x) * y, and "2 * -3" needs no parentheses.
    bool ParseUnary()
    {
        if (!IsSymbol(u"-") && !IsSymbol(u"+")) {
            return ParsePrimary();
        }
        const bool negate = IsSymbol(u"-");
        if (!Enter() || !Next() || !ParseUnary()) {
            return false;
        }
        // A plus sign emits nothing, so its operand passes through unchanged, whatever its kind.
        if (negate) {
            Emit(TOp::Negate);
        }
        --fDepth;
        return true;
    }

    bool ParsePrimary()
    {
        if (fToken.kind == TTokenKind::Number) {
            fProgram.push_back({TOp::Push, TValue::Number(fToken.number), 0, 0});
            return Next();
        }
        // Parentheses emit no instruction; the order of the emitted program already carries the
        // grouping.
        if (IsSymbol(u"(")) {
            if (!Next() || !ParseExpression()) {
                return false;
            }
            if (!IsSymbol(u")")) {
                return Fail(
                    fToken.kind == TTokenKind::End
                        ? QStringLiteral("\")\" expected at the end of the expression")
                        : QStringLiteral("\")\" expected at position %1").arg(fToken.position));
            }
            return Next();
        }
        if (fToken.kind == TTokenKind::Name) {
            return ParseName();
        }
        return Fail(Unexpected());
    }

    bool ParseName()
    {
        // Copied because Next overwrites fToken, and the name is needed once it is known whether
        // "(" follows.
        const TToken name = fToken;
        if (!Next()) {
            return false;
        }
        const bool call = IsSymbol(u"(");
        for (int i = 0; i < int(Functions.size()); ++i) {
            if (name.text.compare(QLatin1String(Functions[i].name), Qt::CaseInsensitive) != 0) {
                continue;
            }
            if (!call) {
                return Fail(QStringLiteral("The function \"%1\" needs its arguments in "
                                           "parentheses")
                                .arg(QLatin1String(Functions[i].name)));
            }
            return ParseCall(i);
        }
        // Comes after the table search, so "x(2)" is reported as no function instead of being read
        // as a product.
        if (call) {
            return Fail(QStringLiteral("\"%1\" is no function").arg(name.text));
        }
        auto is
            = [&](QStringView word) { return name.text.compare(word, Qt::CaseInsensitive) == 0; };
        if (is(u"x")) {
            Emit(TOp::PushX);
        } else if (is(u"pi")) {
            fProgram.push_back({TOp::Push, TValue::Number(std::numbers::pi), 0, 0});
        } else if (is(u"true") || is(u"false")) {
            fProgram.push_back({TOp::Push, TValue::Boolean(is(u"true")), 0, 0});
        } else if (is(u"nil")) {
            // No value counts as 0 for an operator but passes through a function: nil + 1 is 1,
            // while Sin(nil) is again no value.
            fProgram.push_back({TOp::Push, TValue::None(), 0, 0});
        } else {
            return Fail(QStringLiteral("Unknown name \"%1\"").arg(name.text));
        }
        return true;
    }

    // The argument count is checked when the call is evaluated, as a call may be written with
    // any number of arguments.
    bool ParseCall(int function)
    {
        if (!Next()) {
            return false;
        }
        int count = 0;
        // An empty list is accepted with count 0, so "Sin()" compiles and fails only in Call.
        // After a comma an expression is required, so "Power(2,)" is refused here.
        if (!IsSymbol(u")")) {
            for (;;) {
                if (!ParseExpression()) {
                    return false;
                }
                ++count;
                if (!IsSymbol(u",")) {
                    break;
                }
                if (!Next()) {
                    return false;
                }
            }
            if (!IsSymbol(u")")) {
                return Fail(fToken.kind == TTokenKind::End
                                ? QStringLiteral("\")\" expected at the end of the expression")
                                : QStringLiteral("\",\" or \")\" expected at position %1")
                                      .arg(fToken.position));
            }
        }
        fProgram.push_back({TOp::Call, {}, function, count});
        return Next();
    }

    // The state serves a single compilation: fPos and fDepth are never reset, and Compile moves
    // fProgram out at the end.
    QStringView fText;
    qsizetype fPos = 0;
    TToken fToken;
    int fDepth = 0;
    QString fError;
    std::vector<TInstruction> fProgram;
};

// Operators read no value as 0 (numbers) or false (Booleans).
bool AsNumber(const TValue &v, double &number)
{
    if (v.kind == TValue::Kind::Boolean) {
        return false;
    }
    number = v.kind == TValue::Kind::Number ? v.number : 0;
    return true;
}

bool AsBoolean(const TValue &v, bool &boolean)
{
    if (v.kind == TValue::Kind::Number) {
        return false;
    }
    boolean = v.kind == TValue::Kind::Boolean && v.boolean;
    return true;
}

TOutcome WrongOperands(TOp op)
{
    return Fail(QStringLiteral("The operator \"%1\" cannot be applied to these operands")
                    .arg(OperatorName(op)));
}

TOutcome Arithmetic(TOp op, const TValue &left, const TValue &right, TValue &result)
{
    double a = 0;
    double b = 0;
    if (!AsNumber(left, a) || !AsNumber(right, b)) {
        return WrongOperands(op);
    }
    // Stays 0 when the operation fails; Run then returns on the fault before anything reads the
    // result.
    double r = 0;
    TOutcome o;
    switch (op) {
    case TOp::Add:
        o = Checked(a + b, r);
        break;
    case TOp::Subtract:
        o = Checked(a - b, r);
        break;
    case TOp::Multiply:
        o = Checked(a * b, r);
        break;
    default:
        o = Divide(a, b, r);
        break;
    }
    result = TValue::Number(r);
    return o;
}

// Numbers compare with numbers (no value as 0) and Booleans with Booleans (false < true).
TOutcome Compare(TOp op, const TValue &left, const TValue &right, TValue &result)
{
    const bool leftBoolean = left.kind == TValue::Kind::Boolean;
    const bool rightBoolean = right.kind == TValue::Kind::Boolean;
    if (leftBoolean != rightBoolean) {
        return WrongOperands(op);
    }
    double a = 0;
    double b = 0;
    if (leftBoolean) {
        a = left.boolean ? 1 : 0;
        b = right.boolean ? 1 : 0;
    } else {
        // Neither call can fail, because Booleans were sorted out above. The comparison that
        // follows is exact, without a tolerance, so rounding can make "=" false.
        AsNumber(left, a);
        AsNumber(right, b);
    }
    bool r = false;
    switch (op) {
    case TOp::Equal:
        r = a == b;
        break;
    case TOp::NotEqual:
        r = a != b;
        break;
    case TOp::Less:
        r = a < b;
        break;
    case TOp::Greater:
        r = a > b;
        break;
    case TOp::LessEqual:
        r = a <= b;
        break;
    default:
        r = a >= b;
        break;
    }
    result = TValue::Boolean(r);
    return Ok();
}

// Both sides have already been evaluated, so nothing is short-circuited: "x = 0 or 1 / x > 2" at x
// = 0 ends with the division by zero.
TOutcome Logic(TOp op, const TValue &left, const TValue &right, TValue &result)
{
    bool a = false;
    bool b = false;
    if (!AsBoolean(left, a) || !AsBoolean(right, b)) {
        return WrongOperands(op);
    }
    switch (op) {
    case TOp::And:
        result = TValue::Boolean(a && b);
        break;
    case TOp::Or:
        result = TValue::Boolean(a || b);
        break;
    default:
        result = TValue::Boolean(a != b);
        break;
    }
    return Ok();
}

// The functions check their argument count first, then give no value when an argument has
// none, and only then read the arguments as numbers.
TOutcome Call(const TFunction &function, const TValue *args, int count, TValue &result)
{
    if (count != function.argumentCount) {
        return Fail(QStringLiteral("Expected %1 arguments, but received %2")
                        .arg(function.argumentCount)
                        .arg(count));
    }
    // Looks through all the arguments before the kinds are checked, so Power(nil, true) gives no
    // value and not an error.
    for (int i = 0; i < count; ++i) {
        if (args[i].kind == TValue::Kind::None) {
            result = TValue::None();
            return Ok();
        }
    }
    // Large enough because the count now equals the table entry, which is at most 2.
    double numbers[2] = {0, 0};
    for (int i = 0; i < count; ++i) {
        if (args[i].kind != TValue::Kind::Number) {
            return Fail(QStringLiteral("Argument %1 of %2 is not a number")
                            .arg(i + 1)
                            .arg(QLatin1String(function.name)));
        }
        numbers[i] = args[i].number;
    }
    double r = 0;
    const TOutcome o = function.body(numbers, r);
    result = TValue::Number(r);
    return o;
}

// Relies on TCompiler: the program is not empty, every instruction finds its operands on the
// stack, and one value is left at the end. For "2 * x - 1" with x = 3 the stack goes 2; 2, 3; 6;
// 6, 1; 5.
TOutcome Run(const std::vector<TInstruction> &program, const std::optional<double> &x,
             TValue &result)
{
    std::vector<TValue> stack;
    // An instruction adds at most one value, so the stack never outgrows this reservation.
    stack.reserve(program.size());
    for (const TInstruction &instruction : program) {
        TOutcome o;
        switch (instruction.op) {
        case TOp::Push:
            stack.push_back(instruction.value);
            continue;
        case TOp::PushX:
            // Without an x the variable is no value, so "x + 1" gives 1 and "Sin(x)" no value.
            stack.push_back(x ? TValue::Number(*x) : TValue::None());
            continue;
        case TOp::Negate: {
            double a = 0;
            if (!AsNumber(stack.back(), a)) {
                return WrongOperands(instruction.op);
            }
            stack.back() = TValue::Number(-a);
            continue;
        }
        case TOp::Not: {
            bool a = false;
            if (!AsBoolean(stack.back(), a)) {
                return WrongOperands(instruction.op);
            }
            stack.back() = TValue::Boolean(!a);
            continue;
        }
        case TOp::Call: {
            const int count = instruction.argumentCount;
            TValue value;
            // The arguments are the topmost count values in the order written, so the pointer goes
            // to the first of them. They are removed only after the call has read them.
            o = Call(Functions[instruction.function], stack.data() + stack.size() - count, count,
                     value);
            stack.resize(stack.size() - count);
            stack.push_back(value);
            break;
        }
        default: {
            // The right operand was pushed last and comes off first. The left one is copied
            // because the result is written over its place on the stack.
            const TValue right = stack.back();
            stack.pop_back();
            const TValue left = stack.back();
            switch (instruction.op) {
            case TOp::Add:
            case TOp::Subtract:
            case TOp::Multiply:
            case TOp::Divide:
                o = Arithmetic(instruction.op, left, right, stack.back());
                break;
            case TOp::And:
            case TOp::Or:
            case TOp::Xor:
                o = Logic(instruction.op, left, right, stack.back());
                break;
            default:
                o = Compare(instruction.op, left, right, stack.back());
                break;
            }
            break;
        }
        }
        // The first fault ends the run, so one division by zero inside a larger formula decides
        // the outcome of the whole.
        if (o.fault != TFault::None) {
            return o;
        }
    }
    result = stack.back();
    return Ok();
}

} // namespace

struct TMathFunctions::TProgram
{
    std::vector<TInstruction> instructions;
};

TMathFunctions::TMathFunctions() = default;

// Defined here, where TProgram is a complete type, so that the compiled program can be destroyed.
TMathFunctions::~TMathFunctions() = default;

// On failure the earlier equation and its program stay in force and only fLastError changes. Read
// the message before calling Evaluate, which clears it when it can run the earlier program.
void TMathFunctions::SetEquation(const QString &text)
{
    if (text.size() > MaxEquationLength) {
        fLastError
            = QStringLiteral("The expression is longer than %1 characters").arg(MaxEquationLength);
        return;
    }
    auto program = std::make_unique<TProgram>();
    QString error;
    // Compiles into a fresh program, so that a text failing halfway cannot damage the stored one.
    // An empty text fails too, with "Expression expected".
    if (!TCompiler(text).Compile(program->instructions, error)) {
        fLastError = error;
        return;
    }
    fCompiled = std::move(program);
    fEquation = text;
}

double TMathFunctions::Evaluate(bool &valid)
{
    valid = false;
    if (fEquation.isEmpty() || !fCompiled) {
        // Keeps a message left by SetEquation, which tells more than that the equation is empty.
        if (fLastError.isEmpty()) {
            fLastError = QStringLiteral("Equation is empty");
        }
        return 0;
    }
    fLastError.clear();
    TValue result;
    const TOutcome o = Run(fCompiled->instructions, fX, result);
    // The point counts as valid and fLastError stays empty: 1 / x gives 0 at x = 0, so a plot can
    // go on. An overflow is treated as a failure below.
    if (o.fault == TFault::DivideByZero || o.fault == TFault::InvalidOperation) {
        valid = true;
        return 0;
    }
    if (o.fault == TFault::Other) {
        fLastError = o.message;
        return 0;
    }
    // A formula such as "x > 1" compiles and runs but cannot be plotted.
    if (result.kind == TValue::Kind::Boolean) {
        fLastError = QStringLiteral("The result is not a number");
        return 0;
    }
    valid = true;
    // No value, for example from "Sin(nil)", is also a valid 0.
    return result.kind == TValue::Kind::Number ? result.number : 0;
}
