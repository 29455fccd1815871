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
    EXPECT_EQ(box.Value(), TRVColor::WindowText());

    // Black is a named colour of its own, apart from the window-text colour of "Auto".
    box.SetValue(TRVColor(Qt::black));
    EXPECT_EQ(box.currentIndex(), 1);
    EXPECT_EQ(box.Value(), TRVColor(Qt::black));
    box.SetValue(TRVColor::WindowText());
    EXPECT_EQ(box.currentIndex(), 0);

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
    EXPECT_EQ(back.Value(), TRVColor::None());
}
