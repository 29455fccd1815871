#pragma once

#include "platform/richview/actions/RVControlPanel.h"

#include <QString>
#include <optional>

// The units of the formatting dialogs and the number format of their fields. Plain functions:
// no widgets. Numbers are always read and written with "." whatever the locale.

// The unit a style sheet keeps its lengths in: the editor's documents use pixels (96 per
// inch); a sheet held apart (a dialog's sample, an imported sheet) may use twips or EMU.
enum TRVStyleUnits { rvstuPixels = 0, rvstuTwips = 1, rvstuEMU = 2 };

// How many of each unit make an inch.
double UnitsPerInch(TRVUnits units);
double StyleUnitsPerInch(TRVStyleUnits units);
// A style-sheet length `value` in `units`: no rounding.
double RVUnitsToUnits(double value, TRVStyleUnits styleUnits, TRVUnits units);
// A length in `units` as a style-sheet length, rounded to a whole number at the last step.
int GetAsRVUnitsEx(double value, TRVUnits units, TRVStyleUnits styleUnits);
// A style-sheet length in other style-sheet units, rounded to a whole number.
int ConvertToDifferentUnits(double value, TRVStyleUnits from, TRVStyleUnits to);

// Digits, step and maximum of a length field in one unit. Pixels take whole numbers.
struct TSpinUnitSetup
{
    int Digits;
    double Increment;
    double Maximum;
    bool IntegerValue;
};
TSpinUnitSetup SpinSetupOf(TRVUnits units);

// A minimum that stands for "minus the unit's maximum" in the set-up of a length field.
constexpr double kMinusMaximum = -2147483647.0;

// The unit of small lengths (paddings, spacings, line heights): pixels when the display unit
// is pixels, points otherwise.
TRVUnits FineUnitsOf(TRVUnits displayUnits);
// The unit of border widths: pixels when borders are counted in pixels or the display unit is
// pixels, points otherwise.
TRVUnits BorderUnitsOf(TRVUnits displayUnits, bool pixelBorders);

// `value` with at most `digits` decimals, trailing zeros and a trailing "." dropped ("25.5",
// "10").
QString FormatDialogNumber(double value, int digits);
// The number in `text` ("10.5"); nothing for an empty text or one that is no number.
std::optional<double> ParseDialogNumber(const QString &text);

// "caption (unit)" with the unit's short name, as the captions of length fields read.
QString CaptionWithShortUnit(const QString &caption, TRVUnits units);
