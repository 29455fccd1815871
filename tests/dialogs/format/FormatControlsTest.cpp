#include "dialogs/format/FormatControls.h"

#include "common/QtPrinters.h"
#include "common/ScopedLocalizer.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

TEST(FormatUnits, NumbersUseAPointAndDropTrailingZeros)
{
    EXPECT_EQ(FormatDialogNumber(25.5, 2), QString("25.5"));
    EXPECT_EQ(FormatDialogNumber(10, 2), QString("10"));
    EXPECT_EQ(FormatDialogNumber(0.25, 3), QString("0.25"));
    EXPECT_EQ(FormatDialogNumber(-0.001, 2), QString("0"));
    EXPECT_EQ(ParseDialogNumber("12.6"), 12.6);
    EXPECT_EQ(ParseDialogNumber("12,6"), std::nullopt);
    EXPECT_EQ(ParseDialogNumber(""), std::nullopt);
    EXPECT_EQ(FineUnitsOf(rvuMillimeters), rvuPoints);
    EXPECT_EQ(FineUnitsOf(rvuPixels), rvuPixels);
    EXPECT_EQ(BorderUnitsOf(rvuMillimeters, true), rvuPixels);
}

struct UnitCase
{
    const char *name;
    double value;
    TRVUnits units;
    TRVStyleUnits styleUnits;
    int styleLength; // the value as a style-sheet length, rounded
};

void PrintTo(const UnitCase &c, std::ostream *os)
{
    *os << c.name;
}

class FormatUnitsConversion : public testing::TestWithParam<UnitCase>
{
};

TEST_P(FormatUnitsConversion, ToStyleLengthsAndBack)
{
    const UnitCase &c = GetParam();
    EXPECT_EQ(GetAsRVUnitsEx(c.value, c.units, c.styleUnits), c.styleLength);
    EXPECT_NEAR(RVUnitsToUnits(c.styleLength, c.styleUnits, c.units), c.value, 0.5);
}

INSTANTIATE_TEST_SUITE_P(
    Units, FormatUnitsConversion,
    testing::Values(UnitCase{"inchInPixels", 1, rvuInches, rvstuPixels, 96},
                    UnitCase{"pointsInTwips", 12.6, rvuPoints, rvstuTwips, 252},
                    UnitCase{"pointsInPixels", 12.6, rvuPoints, rvstuPixels, 17},
                    UnitCase{"millimetresInTwips", 25.4, rvuMillimeters, rvstuTwips, 1440},
                    UnitCase{"centimetresInEMU", 1, rvuCentimeters, rvstuEMU, 360000},
                    UnitCase{"picasInPixels", 6, rvuPicas, rvstuPixels, 96},
                    UnitCase{"pixelsInEMU", 1, rvuPixels, rvstuEMU, 9525}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(FormatUnits, StyleSheetsConvertBetweenTheirUnits)
{
    EXPECT_EQ(ConvertToDifferentUnits(96, rvstuPixels, rvstuTwips), 1440);
    EXPECT_EQ(ConvertToDifferentUnits(1440, rvstuTwips, rvstuEMU), 914400);
    EXPECT_EQ(ConvertToDifferentUnits(9525, rvstuEMU, rvstuPixels), 1);
    // Exactly 12.6 points stays exact in twips, and in points again.
    EXPECT_DOUBLE_EQ(RVUnitsToUnits(252, rvstuTwips, rvuPoints), 12.6);
}

TEST(RVSpinEdit, EmptyIsIndeterminateAndTypingIsClampedOnLeaving)
{
    TRVSpinEdit spin;
    spin.SetupForUnits(rvuMillimeters, 0);
    EXPECT_TRUE(spin.Indeterminate());
    EXPECT_EQ(spin.Maximum(), 550);
    int changes = 0;
    spin.SetOnChange([&](QObject *) { ++changes; });

    spin.show();
    spin.setFocus();
    QTest::keyClicks(&spin, "25.5");
    EXPECT_EQ(spin.Value(), 25.5);
    EXPECT_GT(changes, 0);
    spin.findChild<QLineEdit *>()->selectAll();
    QTest::keyClick(&spin, Qt::Key_Delete);
    EXPECT_TRUE(spin.Indeterminate());

    QTest::keyClicks(&spin, "999");
    QTest::keyClick(&spin, Qt::Key_Return);
    EXPECT_EQ(spin.Value(), 550.0);
    EXPECT_EQ(spin.text(), QString("550"));

    // A step from an empty field starts at the minimum.
    spin.SetIndeterminate();
    spin.stepBy(1);
    EXPECT_EQ(spin.Value(), 0.0);
    spin.stepBy(2);
    EXPECT_EQ(spin.Value(), 2.0);

    // Pixels take whole numbers; the minimum marker means minus the maximum.
    spin.SetupForUnits(rvuPixels, kMinusMaximum);
    EXPECT_EQ(spin.Minimum(), -2100);
    spin.SetValue(3.4);
    EXPECT_EQ(spin.Value(), 3.0);
}

TEST(FormatControls, CheckBoxesKeepTheirGreyState)
{
    QCheckBox box;
    SetCheckValue(&box, std::nullopt);
    EXPECT_EQ(CheckValue(&box), std::nullopt);
    SetCheckValue(&box, true);
    EXPECT_EQ(CheckValue(&box), true);
    SetCheckValue(&box, false);
    EXPECT_EQ(CheckValue(&box), false);
}

TEST(FormatControls, ColourBoxShowsUnchangedAndKeepsAnUnlistedColour)
{
    TScopedLocalizer english;
    TRVColorBox box;
    box.Setup("Color", TAutoColor::WindowText);
    EXPECT_EQ(box.Value(), QColor(Qt::black));

    // Mixed: nothing comes back until a colour is picked.
    box.SetValue(std::nullopt);
    EXPECT_EQ(box.Value(), std::nullopt);
    EXPECT_EQ(box.accessibleName(), QString("Color unchanged"));

    // A colour of none of the 41 entries shows as its own entry and is given back as it is.
    const QColor imported(18, 52, 86);
    box.SetValue(imported);
    EXPECT_EQ(box.Value(), imported);
    EXPECT_EQ(box.currentText(), QString("R: 18, G: 52, B: 86"));

    // "Auto" of a background box means no colour.
    TRVColorBox back;
    back.Setup("Background", TAutoColor::None);
    EXPECT_EQ(back.Value(), QColor());
}
