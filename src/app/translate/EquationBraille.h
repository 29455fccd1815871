#pragma once

#include <QString>

class TSRichViewEdit;
class TRVMathItemInfo;
class TLouisTranslator;
class TMathCat;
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

// Inserts the equation `item` at the caret as one undo step. In a Braille document the
// equation is hidden (unless the document shows hidden objects) and its Braille follows it as
// a text item tagged "<tvbMath>"; when the Braille cannot be made the equation comes alone and
// `error` says why (the insertion is still a success). False when nothing was inserted.
struct TEquationInsertion
{
    bool BrailleDocument = false;
    bool ShowHiddenObjects = false;
};
bool InsertEquationItem(TSRichViewEdit &editor, const TRVMathItemInfo &item,
                        const TEquationInsertion &where, TLouisTranslator &translator,
                        const TMathOptions &math, const TBrailleOptions &options, QString &error);

// Gives the reader the math settings in the order the reader takes them: rules folder, Braille
// code (UEB when the settings name none), drop numbers, navigation highlight, speech language,
// style and verbosity, sound, impairment, rate, pause, subject, chemistry, navigation mode and
// its resets, overview, navigation verbosity and zooming out.
void ApplyMathOptions(TMathCat &reader, const TMathOptions &math);
