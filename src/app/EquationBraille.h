#pragma once

#include <QString>

class TSRichViewEdit;
class TLouisTranslator;
struct TMathOptions;
struct TBrailleOptions;

// Re-makes the Braille of the equation item `equationItem` of the editor's body after its
// LaTeX changed, as one undo step: the first item tagged "<tvbMath>" after it (before the next
// equation) is replaced, or the Braille is added after the equation when it has none. When
// the Braille cannot be made, nothing changes, the old Braille stays and false is returned
// with `error` saying why; the caller tells the user (EquationBrailleKeptText).
bool RemakeEquationBraille(TSRichViewEdit &editor, int equationItem, TLouisTranslator &translator,
                           const TMathOptions &math, const TBrailleOptions &options,
                           QString &error);

// The message that tells the user an equation kept its old Braille, with the reason.
QString EquationBrailleKeptText(const QString &error);
