#pragma once

// Measuring units of lengths shown to the user (numbers as the language file's unit captions
// use them).
enum TRVUnits {
    rvuInches = 0,
    rvuCentimeters = 1,
    rvuMillimeters = 2,
    rvuPicas = 3,
    rvuPixels = 4,
    rvuPoints = 5
};

// The unit a style sheet keeps its lengths in. Documents in the editor use pixels (96 per
// inch); a style sheet held apart (a dialog's sample, an imported sheet) may use twips or EMU.
enum TRVStyleUnits { rvstuPixels = 0, rvstuTwips = 1, rvstuEMU = 2 };

// How many of each unit make an inch.
double UnitsPerInch(TRVUnits units);
double StyleUnitsPerInch(TRVStyleUnits units);

// A style-sheet length `value` in `units`: no rounding.
double RVUnitsToUnits(double value, TRVStyleUnits styleUnits, TRVUnits units);
// A length in `units` as a style-sheet length, rounded to a whole number.
int GetAsRVUnitsEx(double value, TRVUnits units, TRVStyleUnits styleUnits);
// A style-sheet length in other style-sheet units, rounded to a whole number.
int ConvertToDifferentUnits(double value, TRVStyleUnits from, TRVStyleUnits to);
