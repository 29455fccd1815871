#pragma once

#include <QString>

class TMathService;

// Error codes of reading an equation: 0 none, 1 to 44 the LaTeX reader's errors, 45 MathML
// that cannot be read, 46 any other error (30 is kept for Office math with a wrong root).
enum TMathErrorCode {
    meNone = 0,
    meMissingCloseBrace = 1,
    meUndefinedControlSequence = 3,
    meDoubleExponent = 9,
    meOmmlInvalidRoot = 30,
    meInvalidMathML = 45,
    meOther = 46,
    meLast = 46,
};

// The text of an error code in the program's language; "unknown error" beyond 46.
QString MathErrorText(int code);

// One equation as the document keeps it: its LaTeX, and its MathML made by the math service.
// A plain value object; every conversion asks the service (and may start it). Never throws.
class TMathEquation
{
public:
    // `service` must outlive the equation; null uses TMathService::Shared().
    explicit TMathEquation(TMathService *service = nullptr);

    // Reads LaTeX. On an error returns false and gives its code, text and the position
    // (characters read) where reading stopped; the equation then holds the source as text
    // in an <merror>, so nothing of it is lost.
    bool FromLatex(const QString &latex, int &errorCode, QString &errorText, int &position);
    bool FromLatex(const QString &latex);
    // FromLatex after every line break is removed.
    bool FromLatexSingleline(const QString &latex);
    bool FromMathML(const QString &mathml);

    // The LaTeX: as it was read (native), or made from the MathML; `singleLine` drops line
    // breaks. Empty when the service cannot convert.
    QString AsLatex(bool singleLine = false) const;
    // The MathML, with an XML declaration when asked. Office-style markup is not written.
    QString AsMathML(bool xmlHeader = false) const;
    // The equation as plain text: its leaves in reading order.
    QString GetText() const;
    // Whether `latex` reads without an error (the equation itself is not changed).
    bool IsCorrectLatex(const QString &latex) const;

    int ErrorCode() const { return fErrorCode; }
    const QString &Error() const { return fError; }
    int ErrorPosition() const { return fErrorPosition; }

private:
    TMathService &Service() const;
    void SetError(int code, const QString &text, int position);

    TMathService *fService;
    QString fLatex;
    QString fMathML;
    int fErrorCode = meNone;
    QString fError;
    int fErrorPosition = 0;
};
