/*
 * Converts numbers to the model's units so that every result is finite and within its range.
 * Out-of-range input is clamped and NaN gets a fixed result, so callers need no checks of their
 * own.
 */
#include "platform/os/UnitScale.h"

#include <algorithm>
#include <cmath>

int ScaleToModel(int value, int numerator, int denominator, TUnitRange range)
{
    Q_ASSERT(denominator > 0);
    // Release builds drop the assertion, and a zero would make the division below fail.
    if (denominator <= 0) {
        return ClampToModel(0, range);
    }
    // Two int factors cannot overflow 64 bits.
    const qint64 product = qint64(value) * numerator;
    qint64 quotient = product / denominator;
    const qint64 remainder = product % denominator;
    // Division cuts towards zero, so half or more moves one step outwards: -1/2 has quotient 0 and
    // remainder -1 and gives -1. The sign comes from the product because the quotient may be 0.
    if (2 * (remainder < 0 ? -remainder : remainder) >= denominator) {
        quotient += product < 0 ? -1 : 1;
    }
    return int(std::clamp<qint64>(quotient, range.Min, range.Max));
}

int ScaleToModel(double value, double numerator, double denominator, TUnitRange range)
{
    Q_ASSERT(denominator > 0);
    const double scaled = value * numerator / denominator;
    // NaN would fail both range comparisons and reach lround.
    if (std::isnan(scaled)) {
        return ClampToModel(0, range);
    }
    // Compared before rounding: lround of a value outside long is unspecified.
    if (scaled <= range.Min) {
        return range.Min;
    }
    if (scaled >= range.Max) {
        return range.Max;
    }
    return int(std::lround(scaled));
}

double TwipsToModelMm(double twips)
{
    // A pixel is 15 twips (1440 / 96).
    constexpr double kMaxTwips = kModelLengths.Max * 15.0;
    if (std::isnan(twips)) {
        return 0;
    }
    // Rounds in tenths of a millimetre: 1440 twips are 254 tenths, so 25.4.
    return std::round(std::clamp(twips, -kMaxTwips, kMaxTwips) * 254.0 / 1440.0) / 10.0;
}

double FontPointsToModel(double value, double denominator)
{
    Q_ASSERT(denominator > 0);
    const double points = value / denominator;
    return std::isnan(points) ? kMinFontPoints : std::clamp(points, kMinFontPoints, kMaxFontPoints);
}
