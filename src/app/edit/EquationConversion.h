#pragma once

#include <QList>
#include <QString>
#include <functional>

class TSRichViewEdit;

// Turning LaTeX written between dollar signs, and MathML written as <math> elements, into
// equation items.

// A text item of the range scanned: its item number and text.
struct TEquationTextItem
{
    int ItemNo = 0;
    QString Text;
};

// A run to convert: from the place before its first character (its opening dollar sign or
// the "<" of "<math") to the place after its last (the closing dollar sign or the ">" of
// "</math>"), in item offsets (a text's first place is 1); Source is the text between the
// dollar signs, or the whole element.
struct TEquationRun
{
    int StartItem = 0;
    int StartOffset = 1;
    int EndItem = 0;
    int EndOffset = 1;
    QString Source;
    bool operator==(const TEquationRun &other) const = default;
};

// The runs of the items, scanned from the last character of the last item back to the first
// of the first (`items` come last first); runs come in that order, so replacing each in turn
// leaves the places of those still to come as they were. Two dollar signs with nothing between
// them give a run with an empty source; a closing dollar sign without an opening one gives
// nothing.
QList<TEquationRun> FindEquationRuns(const QList<TEquationTextItem> &items);

// Converts the runs of the selection's items (without a selection: of the caret's paragraphs)
// in the editor's current list: each run that reads as MathML, else as LaTeX on one line,
// becomes a display equation in its place, as its own undo step. `tone` is called after each
// equation with a frequency 5 Hz above the last, starting at startFrequency + 5. Returns how
// many equations were made.
int ConvertToEquations(TSRichViewEdit &editor, int startFrequency,
                       const std::function<void(int frequency)> &tone);
