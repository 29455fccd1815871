#include "FuzzEntries.h"
#include "FuzzInput.h"
#include "platform/math/MathEquation.h"

// Only what is read here: the conversions to LaTeX and Braille run in the math service.
bool FuzzMathml(const QByteArray &file)
{
    TMathEquation equation;
    const bool ok = equation.FromMathML(QString::fromUtf8(file));
    return Explained(ok, equation.Error()) && (!ok || !equation.AsMathML().isEmpty());
}
