/*
 * Checks the conversions from stored units to model units: scaling by a fraction, rounding halves
 * away from zero and clamping to a range. The table runs each row through both the integer and the
 * floating-point form, which must give the same number. A separate test feeds the floating-point
 * functions infinities, NaN and huge values that no integer row can hold.
 */
#include "platform/os/UnitScale.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

constexpr int kIntMax = std::numeric_limits<int>::max();
constexpr int kIntMin = std::numeric_limits<int>::min();

struct ScaleCase
{
    const char *name;
    int value;
    int numerator;
    int denominator;
    TUnitRange range;
    int expected;
};

class UnitScaleTest : public testing::TestWithParam<ScaleCase>
{
};

TEST_P(UnitScaleTest, ScalesRoundsAndClamps)
{
    const ScaleCase &c = GetParam();
    EXPECT_EQ(ScaleToModel(c.value, c.numerator, c.denominator, c.range), c.expected);
    // The floating-point form agrees wherever the value is exact in a double.
    EXPECT_EQ(ScaleToModel(double(c.value), double(c.numerator), double(c.denominator), c.range),
              c.expected);
}

// Worked rows: 7/15 is 0.47 and gives 0, 8/15 is 0.53 and gives 1, -3/2 is -1.5 and gives -2, and
// 276 * 100 / 240 is exactly 115. In productBeyondInt the product is about 4.6e18 and the quotient
// about 3e15, still far beyond int, so the clamp has to come before the result is narrowed to int.
INSTANTIATE_TEST_SUITE_P(
    Values, UnitScaleTest,
    testing::Values(
        // Twips to pixels: 15 twips a pixel, halves away from zero.
        ScaleCase{"inchOfTwips", 1440, 1, 15, kModelLengths, 96},
        ScaleCase{"belowHalfRoundsDown", 7, 1, 15, kModelLengths, 0},
        ScaleCase{"aboveHalfRoundsUp", 8, 1, 15, kModelLengths, 1},
        ScaleCase{"negativeRoundsAwayFromZero", -8, 1, 15, kModelLengths, -1},
        ScaleCase{"exactHalfAwayFromZero", -3, 1, 2, kModelLengths, -2},
        // The ends of int, which negation or adding a rounding term used to overflow.
        ScaleCase{"intMaxClamped", kIntMax, 1, 15, kModelLengths, kModelLengths.Max},
        ScaleCase{"intMinClamped", kIntMin, 1, 15, kModelLengths, kModelLengths.Min},
        ScaleCase{"productBeyondInt", kIntMax, kIntMax, 1500, kModelPictureSizes,
                  kModelPictureSizes.Max},
        ScaleCase{"negativePictureSizeIsZero", kIntMin, kIntMax, 1500, kModelPictureSizes, 0},
        ScaleCase{"lineSpacingPercent", 276, 100, 240, kModelPercents, 115}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(UnitScale, FloatingPointExtremesStayInRange)
{
    constexpr double kInf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(ScaleToModel(1e300, 1.0, 15.0), kModelLengths.Max);
    EXPECT_EQ(ScaleToModel(-kInf, 1.0, 15.0), kModelLengths.Min);
    // NaN compares false with everything, so plain comparisons against the limits would let it
    // through. It counts as zero here, and where the range leaves zero out, as 5 to 10 does, the
    // lower end is the result.
    EXPECT_EQ(ScaleToModel(std::nan(""), 1.0, 15.0), 0);
    EXPECT_EQ(ScaleToModel(std::nan(""), 1.0, 1.0, TUnitRange{5, 10}), 5);
    EXPECT_EQ(FontPointsToModel(2147483647.0, 2), kMaxFontPoints);
    EXPECT_EQ(FontPointsToModel(std::nan("")), kMinFontPoints);
    // Half points are kept: 23 / 2 stays 11.5 and is not rounded to a whole size.
    EXPECT_EQ(FontPointsToModel(23, 2), 11.5);
    EXPECT_EQ(TwipsToModelMm(1440), 25.4);
    // The millimetre limit is the same size on both sides of zero.
    EXPECT_EQ(TwipsToModelMm(-1e300), -TwipsToModelMm(1e300));
    EXPECT_LT(TwipsToModelMm(1e300), 1e6);
}

} // namespace
