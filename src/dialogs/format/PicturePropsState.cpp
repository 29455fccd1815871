/*
 * Holds the editable properties of a picture item between Load, which converts its pixel measures
 * to display units, and Store, which rounds them back to whole pixels. Size is kept both as a
 * length and as a percentage of the natural size, and each setter updates its partner. When
 * proportions are locked, the side changed last drives the other, and fMakingProportional stops
 * the two sides from driving each other in turn. Replacing the picture keeps the chosen size and
 * recalculates the percentages.
 */
#include "dialogs/format/PicturePropsState.h"

#include "dialogs/format/FormatUnits.h"
#include "platform/imaging/ChromaKey.h"

#include <cmath>

namespace {

constexpr double ScreenDpi = 96;
// Border entries 1 to 5 in twips: 0.25, 0.5, 0.75, 1 and 1.5 points.
constexpr int BorderTwips[TPicturePropsState::BorderEntries] = {0, 5, 10, 15, 20, 30};

} // namespace

// Converts twips to points and then to pixels: entry 4 is 20 / 20 = 1 point, or 96 / 72 = about
// 1.33 pixels. Entry 0 and entries outside the table give 0.
double TPicturePropsState::BorderEntryWidth(int entry)
{
    if (entry < 0 || entry >= BorderEntries) {
        return 0;
    }
    return BorderTwips[entry] / 20.0 * ScreenDpi / 72.0;
}

// Pixels are counted at 96 to the inch whatever the real screen, so 48 pixels are 36 in a unit
// with 72 to the inch. ToPixels is the exact inverse apart from floating-point error, and rounding
// is left to the callers.
double TPicturePropsState::FromPixels(double pixels, TRVUnits units) const
{
    return pixels * UnitsPerInch(units) / ScreenDpi;
}

double TPicturePropsState::ToPixels(double value, TRVUnits units) const
{
    return value * ScreenDpi / UnitsPerInch(units);
}

TRVUnits TPicturePropsState::FineUnits() const
{
    return FineUnitsOf(fDisplayUnits);
}

void TPicturePropsState::Load(const TRVGraphicItemInfo &item, TRVUnits displayUnits)
{
    *this = TPicturePropsState();
    fDisplayUnits = displayUnits;
    fPicture.Image = item.Image;
    fPicture.Bytes = item.ImageBytes;
    fPicture.Format = item.ImageFormat.isEmpty() ? QByteArray("png") : item.ImageFormat;
    fTransparent = item.Transparent;
    fTransparentColor = item.TransparentColor;
    SmoothScaling = item.SmoothScaling;
    VAlign = item.VAlign;
    fShiftKind = item.VShiftAbs ? ShiftLength : ShiftPercent;
    // An absolute shift is held in pixels and needs converting, while a percentage is shown as it
    // is.
    Shift = item.VShiftAbs ? FromPixels(item.VShift, FineUnits()) : double(item.VShift);

    // A size of 0 stands for the natural size, which the fields then show.
    const int width = item.Width > 0 ? item.Width : NaturalWidth();
    const int height = item.Height > 0 ? item.Height : NaturalHeight();
    fWidth = FromPixels(width, fDisplayUnits);
    fHeight = FromPixels(height, fDisplayUnits);
    // The percentages come after the sizes because they are derived from them.
    fWidthPercent = SizeToPercent(fWidth, NaturalWidth());
    fHeightPercent = SizeToPercent(fHeight, NaturalHeight());

    Padding = FromPixels(item.Spacing, FineUnits());
    HSpacing = FromPixels(item.OuterHSpacing, FineUnits());
    VSpacing = FromPixels(item.OuterVSpacing, FineUnits());
    FillColor = item.FillColor;
    BorderColor = item.BorderColor;
    BorderEntry = item.BorderEntry;
    if (BorderEntry < 0) {
        // Older files kept the entry as the tag's number; read it once from there.
        bool number = false;
        const int fromTag = item.Tag.toInt(&number);
        BorderEntry = number ? fromTag : 0;
    }
    // An entry beyond the table becomes -1, which makes Store leave the item's border entry and
    // width untouched.
    if (BorderEntry >= BorderEntries) {
        BorderEntry = -1;
    }
    AltText = item.AltText;
    Hint = item.Hint;
}

// Writes the state back into an existing item. Shift, the spacings and the border entry are
// skipped when undefined, so the item keeps its own values there.
void TPicturePropsState::Store(TRVGraphicItemInfo &item) const
{
    // The image data is replaced only after a successful ChangePicture or RemoveBackground.
    if (fPictureChanged) {
        item.Image = fPicture.Image;
        item.ImageBytes = fPicture.Bytes;
        item.ImageFormat = fPicture.Format;
    }
    item.Transparent = fTransparent;
    item.TransparentColor = fTransparentColor;
    item.VAlign = VAlign;
    const TRVUnits sizeUnits = SizeUnits();
    // An empty field is stored as 0, which stands for the natural size. A natural size that Load
    // put into the field is stored as an explicit number instead.
    item.Width = fWidth ? int(std::lround(ToPixels(*fWidth, sizeUnits))) : 0;
    item.Height = fHeight ? int(std::lround(ToPixels(*fHeight, sizeUnits))) : 0;
    if (Shift) {
        item.VShiftAbs = fShiftKind == ShiftLength;
        item.VShift = item.VShiftAbs ? int(std::lround(ToPixels(*Shift, FineUnits())))
                                     : int(std::lround(*Shift));
    }
    if (Padding) {
        item.Spacing = int(std::lround(ToPixels(*Padding, FineUnits())));
    }
    if (HSpacing) {
        item.OuterHSpacing = int(std::lround(ToPixels(*HSpacing, FineUnits())));
    }
    if (VSpacing) {
        item.OuterVSpacing = int(std::lround(ToPixels(*VSpacing, FineUnits())));
    }
    item.AltText = AltText;
    item.Hint = Hint;
    item.FillColor = FillColor;
    item.BorderColor = BorderColor;
    if (BorderEntry >= 0) {
        item.BorderEntry = BorderEntry;
        // The width is derived from the entry, so the two must be written together to agree.
        item.BorderWidth = BorderEntryWidth(BorderEntry);
    }
    item.SmoothScaling = SmoothScaling;
}

TPictureStatus TPicturePropsState::ChangePicture(const QString &fileName)
{
    // The file is loaded into a local picture, so a failed load leaves the current one and its
    // sizes as they were.
    TPicture picture;
    const TPictureStatus status = LoadPictureFile(fileName, picture);
    if (status != TPictureStatus::Ok) {
        return status;
    }
    fPicture = std::move(picture);
    fPictureChanged = true;
    // The size stays and only its relation to the new natural size changes: a width of 200 pixels
    // is 200 per cent of a 100-pixel picture but 50 per cent of a 400-pixel one.
    fWidthPercent = SizeToPercent(fWidth, NaturalWidth());
    fHeightPercent = SizeToPercent(fHeight, NaturalHeight());
    return TPictureStatus::Ok;
}

bool TPicturePropsState::RemoveBackground()
{
    TPicture result;
    // The result goes into a separate picture, so the current one survives when the removal fails.
    if (!RemovePictureBackground(fPicture, result)) {
        return false;
    }
    fPicture = std::move(result);
    fPictureChanged = true;
    fWidthPercent = SizeToPercent(fWidth, NaturalWidth());
    fHeightPercent = SizeToPercent(fHeight, NaturalHeight());
    return true;
}

// No percentage exists without a natural size, and the early return also prevents a division by
// zero. An empty size counts as the natural one, so it gives 100. A size of 150 pixels against a
// natural 200 gives 75.
std::optional<int> TPicturePropsState::SizeToPercent(const std::optional<double> &size,
                                                     int natural) const
{
    if (natural == 0) {
        return std::nullopt;
    }
    if (!size) {
        return 100;
    }
    const double pixels = fSizeInPixels ? *size : ToPixels(*size, fDisplayUnits);
    return int(std::lround(pixels * 100 / natural));
}

std::optional<double> TPicturePropsState::PercentToSize(const std::optional<int> &percent,
                                                        int natural) const
{
    // Rounds to whole pixels before converting to the display unit, so 33 per cent of 50 pixels is
    // 16.5 and becomes 17. An empty percentage counts as 100.
    const double pixels = std::round(percent.value_or(100) * double(natural) / 100);
    return fSizeInPixels ? pixels : FromPixels(pixels, fDisplayUnits);
}

void TPicturePropsState::SetWidth(const std::optional<double> &width)
{
    fWidth = width;
    fWidthPercent = SizeToPercent(fWidth, NaturalWidth());
    // Must be set before ApplyProportional, which reads it to choose the leading side.
    fLastChangedIsHeight = false;
    ApplyProportional();
}

void TPicturePropsState::SetHeight(const std::optional<double> &height)
{
    fHeight = height;
    fHeightPercent = SizeToPercent(fHeight, NaturalHeight());
    fLastChangedIsHeight = true;
    ApplyProportional();
}

void TPicturePropsState::SetWidthPercent(const std::optional<int> &percent)
{
    if (NaturalWidth() == 0) {
        return;
    }
    SetWidth(PercentToSize(percent, NaturalWidth()));
    // SetWidth has just recalculated the percentage from the rounded size. For a natural width of
    // 3, 50 per cent gives 2 pixels and so 67, and this line restores the 50 that was entered.
    fWidthPercent = percent;
    if (fProportional && !fMakingProportional && NaturalHeight() != 0) {
        fMakingProportional = true;
        // Replaces the height that SetWidth derived by proportion, so both sides follow from the
        // same percentage and show the same number.
        fHeight = PercentToSize(percent, NaturalHeight());
        fHeightPercent = percent;
        fMakingProportional = false;
    }
}

void TPicturePropsState::SetHeightPercent(const std::optional<int> &percent)
{
    if (NaturalHeight() == 0) {
        return;
    }
    SetHeight(PercentToSize(percent, NaturalHeight()));
    fHeightPercent = percent;
    if (fProportional && !fMakingProportional && NaturalWidth() != 0) {
        fMakingProportional = true;
        fWidth = PercentToSize(percent, NaturalWidth());
        fWidthPercent = percent;
        fMakingProportional = false;
    }
}

void TPicturePropsState::SetProportional(bool on)
{
    fProportional = on;
    // Turning the lock on adjusts the sizes at once, led by the side changed last.
    ApplyProportional();
}

// Sets the other side directly rather than through its setter, so fLastChangedIsHeight keeps
// naming the side the user changed. It does nothing when both sides are empty.
void TPicturePropsState::ApplyProportional()
{
    if (!fProportional || fMakingProportional || (!fWidth && !fHeight)) {
        return;
    }
    // With one field empty the other one leads.
    bool lastIsHeight = fLastChangedIsHeight;
    if (!fWidth || !fHeight) {
        lastIsHeight = fHeight.has_value();
    }
    const int naturalLast = lastIsHeight ? NaturalHeight() : NaturalWidth();
    const int naturalOther = lastIsHeight ? NaturalWidth() : NaturalHeight();
    if (naturalLast <= 0) {
        return;
    }
    fMakingProportional = true;
    // The ratio of the natural sizes has no unit, so this works in pixels and display units alike.
    // For a natural 400 by 200, a width of 100 gives a height of 100 * 200 / 400 = 50.
    const double other = *(lastIsHeight ? fHeight : fWidth) * naturalOther / naturalLast;
    if (lastIsHeight) {
        fWidth = other;
        fWidthPercent = SizeToPercent(fWidth, NaturalWidth());
    } else {
        fHeight = other;
        fHeightPercent = SizeToPercent(fHeight, NaturalHeight());
    }
    fMakingProportional = false;
}

void TPicturePropsState::Reset()
{
    // With the flag set, each call below changes its own side only, so the second cannot disturb
    // the first even when proportions are locked.
    fMakingProportional = true;
    SetWidthPercent(100);
    SetHeightPercent(100);
    fMakingProportional = false;
}

void TPicturePropsState::SetSizeInPixels(bool pixels)
{
    if (pixels == fSizeInPixels) {
        return;
    }
    if (pixels) {
        if (fWidth) {
            fWidth = std::round(ToPixels(*fWidth, fDisplayUnits));
        }
        if (fHeight) {
            fHeight = std::round(ToPixels(*fHeight, fDisplayUnits));
        }
    } else {
        if (fWidth && NaturalWidth() != 0) {
            fWidth = FromPixels(std::round(*fWidth), fDisplayUnits);
        }
        if (fHeight && NaturalHeight() != 0) {
            fHeight = FromPixels(std::round(*fHeight), fDisplayUnits);
        }
    }
    // Switched after the conversions and before the percentages, because SizeToPercent reads this
    // flag to know which unit the sizes are in.
    fSizeInPixels = pixels;
    fWidthPercent = SizeToPercent(fWidth, NaturalWidth());
    fHeightPercent = SizeToPercent(fHeight, NaturalHeight());
}

// Converts the shift so that it keeps its extent when the kind changes. Percentages refer to the
// natural height: with 200 pixels, 25 per cent becomes the length of 50 pixels, and that length
// turns back into 25. Without a natural height the kind stays as it is.
void TPicturePropsState::SetShiftKind(int kind)
{
    if (NaturalHeight() == 0 || kind == fShiftKind) {
        return;
    }
    const double height = NaturalHeight();
    if (Shift) {
        if (kind == ShiftLength) {
            Shift = FromPixels(std::round(*Shift * height / 100), FineUnits());
        } else {
            Shift = double(std::lround(*Shift * 100 / FromPixels(height, FineUnits())));
        }
    }
    fShiftKind = kind;
}
