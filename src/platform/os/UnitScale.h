#pragma once

#include <QtGlobal>

// The span a converted value is clamped to.
struct TUnitRange
{
    int Min;
    int Max;
};

// Lengths in the model's pixels (96 per inch), about 26 m either way: far beyond any page, and
// small enough that sums of lengths and their conversion back to twips stay inside int.
inline constexpr TUnitRange kModelLengths{-100'000, 100'000};
// Picture sizes in pixels; width times height stays inside int.
inline constexpr TUnitRange kModelPictureSizes{0, 20'000};
// Percentages (line spacing, relative widths).
inline constexpr TUnitRange kModelPercents{0, 10'000};

// A number read from a file, converted to the model's unit: value * numerator / denominator,
// rounded to the nearest (halves away from zero) and clamped to `range`. Computed in 64 bits,
// so no value a file can hold overflows; out-of-range values give the range's end, and the
// document still opens. The denominator must be positive.
int ScaleToModel(int value, int numerator, int denominator, TUnitRange range = kModelLengths);
// The same for numbers read as floating point; NaN gives 0 clamped to the range.
int ScaleToModel(double value, double numerator, double denominator,
                 TUnitRange range = kModelLengths);
// Twips (1440 per inch) as millimetres kept to a tenth, for page sizes and margins; a length
// beyond the model's range is taken at its end.
double TwipsToModelMm(double twips);
// A number already in the model's unit, clamped.
inline int ClampToModel(int value, TUnitRange range = kModelLengths)
{
    return qBound(range.Min, value, range.Max);
}

// Font sizes in points, clamped from the smallest to the largest a word processor offers.
inline constexpr double kMinFontPoints = 1;
inline constexpr double kMaxFontPoints = 1638;
// value / denominator points (2 for half-points), clamped; NaN gives the smallest size.
double FontPointsToModel(double value, double denominator = 1);
