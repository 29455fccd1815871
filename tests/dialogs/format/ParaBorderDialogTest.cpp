/*
 * Tests the state behind the paragraph border and background dialog without creating any widgets.
 * Fill loads paragraph properties into the shown values, the event methods change those values as
 * the controls would, and Read turns them back into properties, marking only the defined ones. The
 * four side distances are edited in a separate buffer that reaches the values of the current page
 * through Apply. The same rules must hold for the border page and the background page.
 */
#include "dialogs/format/ParaBorderDialog.h"

#include "common/QtPrinters.h"
#include "common/ScopedLocalizer.h"

#include <gtest/gtest.h>

namespace {

// Marks every property as defined. One less than the bit behind the last property has all lower
// bits set; with three properties that would be 8 - 1 = 7, binary 111.
TRVParaProperties AllValid(const TParaInfo &para)
{
    TRVParaProperties properties;
    properties.Para = para;
    properties.Valid = PropertyBit(kParaPropertyCount) - 1;
    return properties;
}

} // namespace

TEST(ParaBorderDialogState, BorderAndBackgroundGoThroughUnchanged)
{
    TParaInfo para;
    para.Border.Style = rvbDouble;
    para.Border.Color = QColor(0, 0, 128);
    para.Border.Width = 1; // 15 twips
    para.Border.InternalWidth = 2;
    para.Border.Offsets = {4, 4, 8, 8};
    para.Border.VisibleTop = false;
    para.BackColor = QColor(255, 255, 0);
    para.BackOpacity = 40000;
    para.BackPadding = {2, 2, 2, 2};
    TParaBorderDialogState state(rvuPoints, rvuPoints, rvstuPixels);
    state.Fill(AllValid(para));
    // 15 twips is the third width entry, 0.75 points.
    EXPECT_EQ(state.Values.WidthIndex, 2);
    // Opacity is stored in thousandths of a per cent, so 40000 shows as 40.
    EXPECT_EQ(state.Values.Opacity, 40.0);
    const TRVParaProperties read = state.Read();
    EXPECT_EQ(read.Para.Border, para.Border);
    EXPECT_EQ(read.Para.BackColor, para.BackColor);
    EXPECT_EQ(read.Para.BackOpacity, para.BackOpacity);
    EXPECT_EQ(read.Para.BackPadding, para.BackPadding);
}

TEST(ParaBorderDialogState, SidesFollowTheStyleAndUncheckedSidesComeBackHidden)
{
    TParaBorderDialogState state(rvuPoints, rvuPoints, rvstuPixels);
    state.Fill(TRVParaProperties());
    // Undefined sides stay undefined.
    EXPECT_FALSE(state.Read().Has(rvpiBorder_Vis_Left));
    // Choosing a visible style while the sides are undefined checks them, so that the border
    // appears at all.
    state.StyleChosen(rvbDouble);
    EXPECT_EQ(state.Values.Sides[0], true);
    EXPECT_TRUE(state.InternalWidthEnabled());
    // Sides are indexed from the left: 0 is left and 1 is top. An unchecked side is still defined,
    // with the value hidden, which differs from an undefined one.
    state.SideChanged(1, false);
    const TRVParaProperties read = state.Read();
    EXPECT_TRUE(read.Has(rvpiBorder_Vis_Top));
    EXPECT_FALSE(read.Para.Border.VisibleTop);
    EXPECT_TRUE(read.Para.Border.VisibleLeft);
    state.StyleChosen(rvbNone);
    EXPECT_EQ(state.Values.Sides[2], false);
    // A colour while the style is None selects Single; the sides stay unchecked.
    state.Values.Color = QColor(255, 0, 0);
    // The colour is written to the values first; this call then reacts to it, as the control's
    // handler would.
    state.ColorOrWidthChosen();
    EXPECT_EQ(state.Values.Style, int(rvbSingle));
    EXPECT_EQ(state.Values.Sides[2], false);
}

TEST(ParaBorderDialogState, EqualValuesAverageAndCopy)
{
    TParaBorderDialogState state(rvuPoints, rvuPoints, rvstuPixels);
    state.Fill(TRVParaProperties());
    state.Edits = {4.0, 6.0, 8.0, 10.0};
    // Turning the option on replaces all four values by their mean, (4 + 6 + 8 + 10) / 4 = 7.
    state.EqualChecked(true);
    EXPECT_EQ(state.Edits, (TSideValues{7.0, 7.0, 7.0, 7.0}));
    state.Edits[2] = 3.0;
    // From now on the edited side is copied to the other three.
    state.EditChanged(2);
    EXPECT_EQ(state.Edits, (TSideValues{3.0, 3.0, 3.0, 3.0}));
    // Edits not applied are dropped when the page changes.
    state.ShowPage(TBorderPage::Background);
    EXPECT_EQ(state.Values.Offsets[0], std::nullopt);
    state.Edits = {1.0, 1.0, 1.0, 1.0};
    // Apply writes to the page being shown, so the numbers become the background's padding and the
    // border's offsets stay undefined.
    state.Apply();
    EXPECT_EQ(state.Values.Padding[3], 1.0);
    EXPECT_TRUE(state.Read().Has(rvpiBackground_BO_Bottom));
    EXPECT_FALSE(state.Read().Has(rvpiBorder_BO_Bottom));
}

TEST(ParaBorderDialogState, BackgroundColourAndOpacity)
{
    TParaBorderDialogState state(rvuPoints, rvuPoints, rvstuPixels);
    TRVParaProperties mixed;
    state.Fill(mixed);
    // A mixed background is not overwritten unless the user picks a colour.
    EXPECT_FALSE(state.Read().Has(rvpiBackground_Color));
    state.FillColorChosen(QColor(0, 255, 0));
    // Picking a colour while the opacity is undefined makes it fully opaque, so the new colour is
    // visible.
    EXPECT_EQ(state.Values.Opacity, 100.0);
    state.Values.Opacity = 50;
    const TRVParaProperties read = state.Read();
    EXPECT_EQ(read.Para.BackOpacity, 50000);
    EXPECT_EQ(read.Para.BackColor, QColor(0, 255, 0));
}

TEST(ParaBorderDialogState, WidthEntriesInPointsAndPixels)
{
    TScopedLocalizer english;
    TParaBorderDialogState points(rvuPoints, rvuPoints, rvstuTwips);
    // Widths are in the unit of the document, here twips: 0.25 points * 20 = 5. A width between
    // the entries, such as 7, has no entry and gives -1.
    EXPECT_EQ(points.EntryWidth(0), 5);
    EXPECT_EQ(points.EntryOfWidth(45), 5);
    EXPECT_EQ(points.EntryOfWidth(7), -1);
    EXPECT_EQ(points.EntryCaption(0), QString("0.25 pt"));
    TParaBorderDialogState pixels(rvuPixels, rvuPixels, rvstuPixels);
    // In pixels the entries count up from one, so entry 2 is 3 pixels wide.
    EXPECT_EQ(pixels.EntryWidth(2), 3);
    EXPECT_EQ(pixels.EntryOfWidth(3), 2);
    EXPECT_EQ(pixels.EntryCaption(2), QString("3 px"));
}
