#include "platform/richview/model/RVUnits.h"

#include <QtGlobal>
#include <algorithm>
#include <cmath>

double UnitsPerInch(TRVUnits units)
{
    switch (units) {
    case rvuInches:
        return 1;
    case rvuCentimeters:
        return 2.54;
    case rvuMillimeters:
        return 25.4;
    case rvuPicas:
        return 6;
    case rvuPixels:
        return 96;
    case rvuPoints:
        return 72;
    }
    return 96;
}

double StyleUnitsPerInch(TRVStyleUnits units)
{
    switch (units) {
    case rvstuPixels:
        return 96;
    case rvstuTwips:
        return 1440;
    case rvstuEMU:
        return 914400;
    }
    return 96;
}

double RVUnitsToUnits(double value, TRVStyleUnits styleUnits, TRVUnits units)
{
    return value * UnitsPerInch(units) / StyleUnitsPerInch(styleUnits);
}

namespace {

// Rounds to the nearest whole length, held within int so that a huge value cannot wrap.
int RoundToLength(double value)
{
    constexpr double limit = 2147483647.0;
    return int(std::lround(std::clamp(value, -limit, limit)));
}

} // namespace

int GetAsRVUnitsEx(double value, TRVUnits units, TRVStyleUnits styleUnits)
{
    // Rounded at the last step only, so 12.6 points is exactly 252 twips.
    return RoundToLength(value * StyleUnitsPerInch(styleUnits) / UnitsPerInch(units));
}

int ConvertToDifferentUnits(double value, TRVStyleUnits from, TRVStyleUnits to)
{
    return RoundToLength(value * StyleUnitsPerInch(to) / StyleUnitsPerInch(from));
}
