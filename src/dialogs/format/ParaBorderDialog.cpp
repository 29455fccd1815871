#include "dialogs/format/ParaBorderDialog.h"

#include "dialogs/format/FormatUnits.h"
#include "settings/RVALocalize.h"

#include <cmath>

namespace {

// Widths of the list in points: 5, 10, 15, 20, 30 and 45 twips.
constexpr int kTwipWidths[] = {5, 10, 15, 20, 30, 45};

constexpr TRVParaInfoProperty kOffsetProps[]
    = {rvpiBorder_BO_Left, rvpiBorder_BO_Top, rvpiBorder_BO_Right, rvpiBorder_BO_Bottom};
constexpr TRVParaInfoProperty kPaddingProps[] = {rvpiBackground_BO_Left, rvpiBackground_BO_Top,
                                                 rvpiBackground_BO_Right, rvpiBackground_BO_Bottom};
constexpr TRVParaInfoProperty kVisibleProps[]
    = {rvpiBorder_Vis_Left, rvpiBorder_Vis_Top, rvpiBorder_Vis_Right, rvpiBorder_Vis_Bottom};

int &Side(TRVRect &rect, int side)
{
    return side == 0 ? rect.Left : side == 1 ? rect.Top : side == 2 ? rect.Right : rect.Bottom;
}

int SideOf(const TRVRect &rect, int side)
{
    return side == 0 ? rect.Left : side == 1 ? rect.Top : side == 2 ? rect.Right : rect.Bottom;
}

bool &Visible(TRVBorder &border, int side)
{
    return side == 0   ? border.VisibleLeft
           : side == 1 ? border.VisibleTop
           : side == 2 ? border.VisibleRight
                       : border.VisibleBottom;
}

bool VisibleOf(const TRVBorder &border, int side)
{
    return side == 0   ? border.VisibleLeft
           : side == 1 ? border.VisibleTop
           : side == 2 ? border.VisibleRight
                       : border.VisibleBottom;
}

} // namespace

TParaBorderDialogState::TParaBorderDialogState(TRVUnits fineUnits, TRVUnits borderUnits,
                                               TRVStyleUnits styleUnits)
    : fFineUnits(fineUnits)
    , fBorderUnits(borderUnits)
    , fStyleUnits(styleUnits)
{}

int TParaBorderDialogState::EntryWidth(int index) const
{
    if (index < 0 || index >= kWidthEntries) {
        return 0;
    }
    if (fBorderUnits == rvuPixels) {
        return GetAsRVUnitsEx(index + 1, rvuPixels, fStyleUnits);
    }
    // A hairline of a pixel document is at least one pixel wide.
    return std::max(1, ConvertToDifferentUnits(kTwipWidths[index], rvstuTwips, fStyleUnits));
}

int TParaBorderDialogState::EntryOfWidth(int width) const
{
    for (int i = 0; i < kWidthEntries; ++i) {
        if (fBorderUnits == rvuPixels) {
            if (ConvertToDifferentUnits(width, fStyleUnits, rvstuPixels) == i + 1) {
                return i;
            }
        } else if (ConvertToDifferentUnits(width, fStyleUnits, rvstuTwips) == kTwipWidths[i]) {
            return i;
        }
    }
    return -1;
}

QString TParaBorderDialogState::EntryCaption(int index) const
{
    if (fBorderUnits == rvuPixels) {
        return QStringLiteral("%1 %2").arg(index + 1).arg(UnitsCaption(rvuPixels, true));
    }
    return QStringLiteral("%1 %2").arg(FormatDialogNumber(kTwipWidths[index] / 20.0, 2),
                                       UnitsCaption(rvuPoints, true));
}

void TParaBorderDialogState::Fill(const TRVParaProperties &properties)
{
    const TParaInfo &para = properties.Para;
    const TRVBorder &border = para.Border;
    TParaBorderValues &v = Values;
    v = TParaBorderValues();
    if (properties.Has(rvpiBorder_Style)) {
        v.Style = int(border.Style);
    }
    if (properties.Has(rvpiBorder_Color)) {
        v.Color = border.Color;
    }
    if (properties.Has(rvpiBorder_Width)) {
        v.WidthIndex = EntryOfWidth(border.Width);
    }
    if (properties.Has(rvpiBorder_InternalWidth)) {
        v.InternalWidth = RVUnitsToUnits(border.InternalWidth, fStyleUnits, fBorderUnits);
    }
    for (int side = 0; side < 4; ++side) {
        if (properties.Has(kVisibleProps[side])) {
            v.Sides[side] = VisibleOf(border, side);
        }
        if (properties.Has(kOffsetProps[side])) {
            v.Offsets[side] = RVUnitsToUnits(SideOf(border.Offsets, side), fStyleUnits, fFineUnits);
        }
        if (properties.Has(kPaddingProps[side])) {
            v.Padding[side]
                = RVUnitsToUnits(SideOf(para.BackPadding, side), fStyleUnits, fFineUnits);
        }
    }
    if (properties.Has(rvpiBackground_Color)) {
        v.BackColor = para.BackColor;
    }
    if (properties.Has(rvpiBackground_Opacity)) {
        v.Opacity = para.BackOpacity / 1000.0;
    }
    fPage = TBorderPage::Border;
    LoadEdits();
}

TRVParaProperties TParaBorderDialogState::Read() const
{
    const TParaBorderValues &v = Values;
    TRVParaProperties result;
    TParaInfo &para = result.Para;
    TRVBorder &border = para.Border;
    if (v.Style >= rvbNone && v.Style <= rvbThickOutside) {
        border.Style = TRVBorderStyle(v.Style);
        result.Set(rvpiBorder_Style);
    }
    if (v.WidthIndex >= 0) {
        border.Width = EntryWidth(v.WidthIndex);
        result.Set(rvpiBorder_Width);
    }
    if (v.Color) {
        border.Color = *v.Color;
        result.Set(rvpiBorder_Color);
    }
    if (v.InternalWidth) {
        border.InternalWidth = GetAsRVUnitsEx(*v.InternalWidth, fBorderUnits, fStyleUnits);
        result.Set(rvpiBorder_InternalWidth);
    }
    for (int side = 0; side < 4; ++side) {
        // An unchecked side comes back hidden; a grey one stays undefined.
        if (v.Sides[side]) {
            Visible(border, side) = *v.Sides[side];
            result.Set(kVisibleProps[side]);
        }
        if (v.Offsets[side]) {
            Side(border.Offsets, side) = GetAsRVUnitsEx(*v.Offsets[side], fFineUnits, fStyleUnits);
            result.Set(kOffsetProps[side]);
        }
        if (v.Padding[side]) {
            Side(para.BackPadding, side)
                = GetAsRVUnitsEx(*v.Padding[side], fFineUnits, fStyleUnits);
            result.Set(kPaddingProps[side]);
        }
    }
    if (v.BackColor) {
        para.BackColor = *v.BackColor;
        result.Set(rvpiBackground_Color);
    }
    if (v.Opacity) {
        para.BackOpacity = int(std::lround(*v.Opacity * 1000));
        result.Set(rvpiBackground_Opacity);
    }
    return result;
}

void TParaBorderDialogState::StyleChosen(int style)
{
    Values.Style = style;
    for (std::optional<bool> &side : Values.Sides) {
        side = style != rvbNone;
    }
}

void TParaBorderDialogState::SideChanged(int side, bool visible)
{
    Values.Sides[side] = visible;
    if (visible && Values.Style <= rvbNone) {
        Values.Style = rvbSingle;
    }
}

void TParaBorderDialogState::ColorOrWidthChosen()
{
    if (Values.Style <= rvbNone) {
        Values.Style = rvbSingle;
    }
}

void TParaBorderDialogState::FillColorChosen(const QColor &color)
{
    if (!Values.Opacity) {
        Values.Opacity = 100;
    }
    Values.BackColor = color;
}

void TParaBorderDialogState::LoadEdits()
{
    Edits = fPage == TBorderPage::Border ? Values.Offsets : Values.Padding;
    Equal = Edits[0] == Edits[1] && Edits[0] == Edits[2] && Edits[0] == Edits[3];
}

void TParaBorderDialogState::ShowPage(TBorderPage page)
{
    // Edits not applied are dropped.
    fPage = page;
    LoadEdits();
}

void TParaBorderDialogState::EqualChecked(bool on)
{
    Equal = on;
    if (!on) {
        return;
    }
    long sum = 0;
    for (const std::optional<double> &edit : Edits) {
        sum += std::lround(edit.value_or(0));
    }
    const double average = double(sum / 4);
    for (std::optional<double> &edit : Edits) {
        edit = average;
    }
}

void TParaBorderDialogState::EditChanged(int side)
{
    if (!Equal) {
        return;
    }
    for (std::optional<double> &edit : Edits) {
        edit = Edits[side];
    }
}

void TParaBorderDialogState::Apply()
{
    if (fPage == TBorderPage::Background) {
        Values.Padding = Edits;
        return;
    }
    Values.Offsets = Edits;
    if (Values.Style <= rvbNone) {
        Values.Style = rvbSingle;
    }
}
