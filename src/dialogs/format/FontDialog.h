#pragma once

#include "dialogs/format/FormatUnits.h"
#include "platform/richview/actions/RVFormatActions.h"
#include "platform/richview/model/RVColor.h"

#include <QColor>
#include <QFontDatabase>
#include <QList>
#include <QString>
#include <optional>

// What the font dialog edits, as plain values, with its fill and read-back rules and the
// rules that tie its fields together. TfrmFont shows these values; this class never touches
// a widget or a document. An empty optional, an empty text or -1 is an undefined property
// (mixed in the selection): it shows as a grey box, an empty field or no selection, and
// reading back leaves it undefined.

// The direction radios beside the spacing and offset fields.
enum class TFontDirection { None, Expanded, Condensed };
enum class TShiftDirection { None, Up, Down };

struct TFontDialogValues
{
    QString FontName;                  // empty: undefined
    QString SizeText;                  // points as typed ("10.5"); empty: undefined
    int Charset = -1;                  // Windows character set; -1 undefined
    std::optional<TRVColor> Color;     // text colour
    std::optional<TRVColor> BackColor; // none: no background
    std::optional<bool> Bold;
    std::optional<bool> Italic;
    std::optional<bool> Strike;
    std::optional<bool> Overline;
    std::optional<bool> AllCaps;
    int Underline = 0;                      // 0 none, 1 to 13 the underline type + 1, -1 undefined
    std::optional<TRVColor> UnderlineColor; // none: the text colour
    std::optional<double> Spacing;          // fine unit, never negative
    TFontDirection SpacingDirection = TFontDirection::None;
    std::optional<int> Shift; // per cent, 0 to 500
    TShiftDirection ShiftDirection = TShiftDirection::None;
    std::optional<int> CharScale; // per cent, 20 to 500
    int Script = -1;              // TRVSubSuperScript; -1 undefined
};

// One entry of the script list: a Windows character set, the writing system that stands for
// it here and its name in the language file.
struct TCharsetEntry
{
    int Charset;
    QFontDatabase::WritingSystem WritingSystem;
    const char *Key;
    const char *DefaultName;
};
// The fixed table of character sets; the first entry is the default character set (1).
const QList<TCharsetEntry> &CharsetTable();
// The character sets a font can show, the default one first.
QList<int> CharsetsOfFont(const QString &family);
QString CharsetName(int charset);

class TFontDialogState
{
public:
    // Lengths are shown in `fineUnits`; the document keeps them in `styleUnits`.
    TFontDialogState(TRVUnits fineUnits, TRVStyleUnits styleUnits);

    TFontDialogValues Values;

    // Takes the selection's properties: the valid ones are shown, the others undefined.
    void Fill(const TRVFontProperties &properties);
    // The properties to apply: only those the dialog leaves defined. The colour boxes give
    // their colour only when one is shown (not for "unchanged").
    TRVFontProperties Read() const;

    // Rules that tie the fields together, run after the user's edit of the named field.
    void SpacingEdited();
    void SpacingDirectionChosen();
    void ShiftEdited();
    void ShiftDirectionChosen();
    bool UnderlineColorEnabled() const { return Values.Underline != 0; }

    // The size the sample uses: the whole points of the size text within 1 to 100, 10 when
    // the text is no whole number. The size text itself is never changed by it.
    int SampleSize() const;
    // The size in points that a size text stands for, to the half point; nothing for an
    // empty text or one that is no number.
    static std::optional<double> SizeOfText(const QString &text);

    TRVUnits FineUnits() const { return fFineUnits; }
    std::optional<int> CharSpacing() const;

private:
    TRVUnits fFineUnits;
    TRVStyleUnits fStyleUnits;
};
