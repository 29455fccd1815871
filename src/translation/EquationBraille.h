#pragma once

#include <QString>

class TLouisTranslator;
struct TMathOptions;
struct TBrailleOptions;

// The Braille of one equation as a Braille document carries it after the equation item:
// the LaTeX (line breaks removed) made MathML, read by a fresh math reader set up from
// `math`, then, for Braille ASCII output (or a code that gives print text), translated with
// `brTable` through the options' display table. Returns false and leaves `braille` empty
// when the reader refuses the expression or the math service fails; `error` then says why
// and `serviceFailed` which of the two it was.
bool MakeEquationBraille(TLouisTranslator &translator, const QString &latex,
                         const TMathOptions &math, const TBrailleOptions &options,
                         const QString &brTable, QString &braille, QString &error,
                         bool *serviceFailed = nullptr);

// The math Braille code the settings name; Nemeth when they name none.
QString EquationBrailleCode(const TMathOptions &math);

// What document translations could not do without failing: the math service missing or not
// answering, so equations got no Braille. The first such reason is kept until taken, so a
// command that runs several translations says it once, and the equations after it do not
// wait for the service again. GUI thread only.
void NoteEquationBrailleFailure(const QString &reason);
bool EquationBrailleFailed();
// Returns the kept reason (empty when there is none) and clears it.
QString TakeEquationBrailleFailure();
