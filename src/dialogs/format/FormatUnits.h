#pragma once

#include "platform/richview/model/RVUnits.h"

#include <QString>
#include <optional>

// The units of the formatting dialogs and the number format of their fields. Plain functions:
// no widgets. Numbers are always read and written with "." whatever the locale.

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
