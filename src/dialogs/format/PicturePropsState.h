#pragma once

#include "platform/imaging/PictureFile.h"
#include "platform/richview/model/RVItem.h"
#include "platform/richview/model/RVUnits.h"

#include <QColor>
#include <QString>
#include <optional>

// What the picture-properties dialog edits, with its rules: size in the display units or in
// pixels with percentages of the natural size (optionally proportional), the vertical shift
// in per cent or as a length, the frame, the texts, and the picture itself (replaced or its
// background removed, on the dialog's copy only). Plain logic: no widgets.
class TPicturePropsState
{
public:
    static constexpr int ShiftPercent = 0;
    static constexpr int ShiftLength = 1;
    static constexpr int BorderEntries = 6;

    // Fills the state from a picture item; lengths are shown in `displayUnits`, small lengths
    // in the fine units of FineUnitsOf(displayUnits).
    void Load(const TRVGraphicItemInfo &item, TRVUnits displayUnits = rvuMillimeters);
    // Writes the state into the item: the picture only when it was replaced or changed. The
    // item's tag is left alone.
    void Store(TRVGraphicItemInfo &item) const;

    // ----- the picture
    const TPicture &Picture() const { return fPicture; }
    bool PictureChanged() const { return fPictureChanged; }
    int NaturalWidth() const { return fPicture.Image.width(); }
    int NaturalHeight() const { return fPicture.Image.height(); }
    // Replaces the picture by a file; the size fields keep their values. Anything but Ok
    // leaves the state as it was.
    TPictureStatus ChangePicture(const QString &fileName);
    // Removes the background by its border colour; the natural size follows the result
    // (a wide picture is scaled down), so later percentages are right. False for formats that
    // have no background to remove (vector pictures, icons).
    bool RemoveBackground();

    // ----- size: Width and Height in pixels when SizeInPixels(), else in the display units;
    // empty stands for the natural size.
    TRVUnits DisplayUnits() const { return fDisplayUnits; }
    TRVUnits SizeUnits() const { return fSizeInPixels ? rvuPixels : fDisplayUnits; }
    bool SizeInPixels() const { return fSizeInPixels; }
    void SetSizeInPixels(bool pixels);
    const std::optional<double> &Width() const { return fWidth; }
    const std::optional<double> &Height() const { return fHeight; }
    const std::optional<int> &WidthPercent() const { return fWidthPercent; }
    const std::optional<int> &HeightPercent() const { return fHeightPercent; }
    void SetWidth(const std::optional<double> &width);
    void SetHeight(const std::optional<double> &height);
    void SetWidthPercent(const std::optional<int> &percent);
    void SetHeightPercent(const std::optional<int> &percent);
    bool Proportional() const { return fProportional; }
    void SetProportional(bool on);
    // Both percentages to 100: the natural size.
    void Reset();

    // ----- vertical alignment and shift: the shift is in per cent of the picture's height or
    // a length in the fine units.
    TRVVAlign VAlign = rvvaBaseline;
    bool ShiftEnabled() const { return VAlign != rvvaLeft && VAlign != rvvaRight; }
    int ShiftKind() const { return fShiftKind; }
    void SetShiftKind(int kind);
    std::optional<double> Shift;

    // ----- appearance: lengths in the fine units
    TRVUnits FineUnits() const;
    std::optional<double> Padding;
    std::optional<double> HSpacing;
    std::optional<double> VSpacing;
    TRVColor FillColor;   // none: no fill
    TRVColor BorderColor; // none: the text colour
    int BorderEntry = 0;  // 0 to 5; -1: none chosen
    // The width of a border entry in pixels: 0, then 0.25, 0.5, 0.75, 1 and 1.5 points.
    static double BorderEntryWidth(int entry);

    QString AltText;
    QString Hint;
    bool SmoothScaling = true;

private:
    double FromPixels(double pixels, TRVUnits units) const;
    double ToPixels(double value, TRVUnits units) const;
    std::optional<int> SizeToPercent(const std::optional<double> &size, int natural) const;
    std::optional<double> PercentToSize(const std::optional<int> &percent, int natural) const;
    void ApplyProportional();

    TPicture fPicture;
    bool fPictureChanged = false;
    bool fTransparent = false;
    QColor fTransparentColor;
    TRVUnits fDisplayUnits = rvuMillimeters;
    bool fSizeInPixels = false;
    std::optional<double> fWidth;
    std::optional<double> fHeight;
    std::optional<int> fWidthPercent;
    std::optional<int> fHeightPercent;
    bool fProportional = true;
    bool fMakingProportional = false;
    bool fLastChangedIsHeight = false;
    int fShiftKind = ShiftPercent;
};
