#pragma once

#include "platform/richview/actions/RVFormatActions.h"
#include "platform/richview/model/RVColor.h"
#include "platform/richview/model/RVUnits.h"

#include <QColor>
#include <array>
#include <optional>

// What the paragraph border and background dialog edits, as plain values, with its fill and
// read-back rules and the rules that tie its fields together. TfrmParaBorderBkg shows it.
// Empty optionals and -1 are undefined values; reading back leaves them undefined.

// Sides in the order of TRVRect: left, top, right, bottom.
using TSideValues = std::array<std::optional<double>, 4>;
using TSideFlags = std::array<std::optional<bool>, 4>;

enum class TBorderPage { Border, Background };

struct TParaBorderValues
{
    int Style = -1; // TRVBorderStyle; -1 undefined
    std::optional<TRVColor> Color;
    int WidthIndex = -1;                 // entry of the width list; -1 none
    std::optional<double> InternalWidth; // border unit
    TSideFlags Sides;                    // visible sides; empty: undefined
    TSideValues Offsets;                 // fine unit
    TSideValues Padding;                 // fine unit
    std::optional<TRVColor> BackColor;   // none: no background
    std::optional<double> Opacity;       // per cent
};

class TParaBorderDialogState
{
public:
    TParaBorderDialogState(TRVUnits fineUnits, TRVUnits borderUnits, TRVStyleUnits styleUnits);

    TParaBorderValues Values;

    void Fill(const TRVParaProperties &properties);
    TRVParaProperties Read() const;

    // The width of entry `index` of the width list as a length of the style sheet.
    int EntryWidth(int index) const;
    // The entry whose width equals `width` (style-sheet units), -1 when none.
    int EntryOfWidth(int width) const;
    // The caption of a width entry ("1 px", "0.25 pt").
    QString EntryCaption(int index) const;
    static constexpr int kWidthEntries = 6;

    // Rules run after the user's choice.
    void StyleChosen(int style);
    void SideChanged(int side, bool visible);
    void ColorOrWidthChosen();
    void FillColorChosen(const QColor &color);
    bool InternalWidthEnabled() const { return Values.Style > rvbSingle; }

    // The four fields of the offsets group: the border offsets on the Border page, the
    // padding on the Background page. Edits count only after Apply.
    TSideValues Edits;
    bool Equal = false;
    TBorderPage Page() const { return fPage; }
    void ShowPage(TBorderPage page);
    void EqualChecked(bool on);
    void EditChanged(int side);
    void Apply();

    TRVUnits FineUnits() const { return fFineUnits; }
    TRVUnits BorderUnits() const { return fBorderUnits; }

private:
    void LoadEdits();

    TRVUnits fFineUnits;
    TRVUnits fBorderUnits;
    TRVStyleUnits fStyleUnits;
    TBorderPage fPage = TBorderPage::Border;
};
