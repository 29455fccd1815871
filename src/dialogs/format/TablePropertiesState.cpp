/*
 * Moves table settings between a TRVTable and the fields of a properties dialog. Fill turns the
 * table and the selected cells into V, leaving a cell field empty where the cells disagree, and
 * keeps a second copy in Filled. The dialog edits V; Apply then compares V with Filled and writes
 * what differs, so untouched fields, mixed ones included, leave the table as it is. Fill must
 * therefore run first. Stored widths use one signed number: 0 is automatic, negative a percentage,
 * positive pixels.
 */
#include "dialogs/format/TablePropertiesState.h"

#include "dialogs/format/DlgInsTable.h"
#include "dialogs/format/FormatUnits.h"

#include <QTextCursor>
#include <QTextDocument>
#include <cmath>

namespace {

const QColor kBlack(0, 0, 0);

// Two decimals for display, so 1.2345 becomes 1.23. The rounding costs an untouched field nothing,
// as Apply compares two equally rounded values and then writes nothing.
double Shown(double value)
{
    return std::round(value * 100) / 100;
}

// Folds the plain and the coloured variant of a style into one type; ApplyBorderType later picks
// the variant again from the colours.
int TypeOfStyle(TRVTable::TBorderStyle style)
{
    switch (style) {
    case TRVTable::rvtbLowered:
    case TRVTable::rvtbLoweredColor:
        return TTablePropertiesState::btSunken;
    case TRVTable::rvtbRaised:
    case TRVTable::rvtbRaisedColor:
        return TTablePropertiesState::btRaised;
    case TRVTable::rvtbColor:
        break;
    }
    return TTablePropertiesState::btFlat;
}

// What the border colour boxes' "Auto" entries stand for.
TRVColor AutoDark()
{
    return TRVColor::WindowText();
}

TRVColor AutoLight()
{
    return TRVColor::ButtonHighlight();
}

// A border colour that asks for no colouring of a shaded border: black, or the box's "Auto".
bool IsPlain(const std::optional<TRVColor> &color, const TRVColor &autoColor)
{
    return !color || !color->isValid() || *color == kBlack || *color == autoColor;
}

// Sets `target` when the user changed the field and it holds a value.
template <typename T, typename Convert>
void Take(const std::optional<T> &now, const std::optional<T> &filled, Convert convert,
          auto &target)
{
    // An empty field is not written. One that was mixed and now has a value differs from its empty
    // counterpart, so it is.
    if (now && now != filled) {
        target = convert(*now);
    }
}

template <typename T> auto Same()
{
    return [](const T &value) { return value; };
}

// The main cells of the rectangle, row by row.
template <typename Visit>
void ForEachCell(const TRVTable &table, const TRVCellRect &rect, Visit visit)
{
    // A merged cell covers several positions, and only its main one is visited: if (0,0) spans two
    // columns, (0,1) resolves to (0,0) and is passed over. A merged cell whose main position lies
    // outside the rectangle is not visited at all.
    for (int r = rect.TopRow; r <= rect.BottomRow; ++r) {
        for (int c = rect.LeftCol; c <= rect.RightCol; ++c) {
            int mainRow = r;
            int mainCol = c;
            table.GetMainCell(r, c, mainRow, mainCol);
            if (mainRow == r && mainCol == c) {
                visit(r, c);
            }
        }
    }
}

} // namespace

TTablePropertiesState::TTablePropertiesState(TRVUnits displayUnits)
    : DisplayUnits(displayUnits)
    , FineUnits(FineUnitsOf(displayUnits))
{}

void TTablePropertiesState::Fill(const TRVTable &table, const TRVCellRect &cells)
{
    V = Values();
    Table = table.GetProperties();
    Cells = cells;
    HasCells = cells.IsValid();
    const TRVTable::Properties &p = Table;
    auto fine = [this](int pixels) { return Shown(ConvertLength(pixels, rvuPixels, FineUnits)); };
    auto display
        = [this](int pixels) { return Shown(ConvertLength(pixels, rvuPixels, DisplayUnits)); };

    // For example, -50 shows as 50 percent and -150 is capped at 100. With 0 neither branch runs
    // and the fields keep what Values() gave them.
    if (p.BestWidth < 0) {
        V.TableWidthMode = wmPercent;
        V.TableWidth = std::min(-p.BestWidth, 100);
    } else if (p.BestWidth > 0) {
        V.TableWidthMode = wmLength;
        V.TableWidth = display(p.BestWidth);
    }
    // Paddings, spacings and border widths use FineUnits, widths and heights DisplayUnits;
    // TakeTableValues and Apply must convert back from the same unit.
    V.HPadding = fine(p.CellPadding);
    V.VPadding = fine(p.CellVPadding);
    V.TableHSpacing = fine(p.BorderHSpacing);
    V.TableVSpacing = fine(p.BorderVSpacing);
    V.TableColor = p.Color;
    // Stored in thousandths of a percent: 50000 shows as 50.
    V.TableOpacity = p.Opacity / 1000.0;
    V.TableBorderWidth = fine(p.BorderWidth);
    const bool plain
        = p.BorderStyle == TRVTable::rvtbRaised || p.BorderStyle == TRVTable::rvtbLowered;
    // A plain style shows Auto in both boxes even when the table holds a valid colour.
    V.TableBorderDark = plain || !p.BorderColor.isValid() ? AutoDark() : p.BorderColor;
    V.TableBorderLight = plain || !p.BorderLightColor.isValid() ? AutoLight() : p.BorderLightColor;
    V.TableBorderType = p.BorderWidth > 0 ? TypeOfStyle(p.BorderStyle) : btNone;
    for (int side = 0; side < 4; ++side) {
        V.TableSides[side] = p.VisibleBorders & (1 << side);
    }
    V.HeadingRows = p.HeadingRowCount;
    V.DontAllowRowSplit = !p.RowsSplit;
    V.TablePicture = p.BackgroundImage;
    V.TablePicturePosition = p.BackgroundStyle;
    V.RowColors = {p.HeadingRowColor, p.LastRowColor, p.OddRowsColor, p.EvenRowsColor};
    V.RowsInBand = p.RowBandSize;
    V.ColColors = {p.FirstColumnColor, p.LastColumnColor, p.OddColumnsColor, p.EvenColumnsColor};
    V.ColsInBand = p.ColBandSize;
    // A negative spacing shows as 0; the stored number survives unless the user changes the field.
    V.CellHSpacing = fine(std::max(0, p.CellSpacing));
    V.CellVSpacing = fine(std::max(0, p.CellVSpacing));
    V.CellBorderWidth = fine(p.CellBorderWidth);
    // The filling shows the cells' style as it is: a plain raised border stays plain until
    // the user chooses a type.
    V.CellBorderType = p.CellBorderWidth > 0 ? TypeOfStyle(p.CellBorderStyle) : btNone;

    if (HasCells) {
        // The first cell fills the fields and each later one empties those it disagrees with.
        bool first = true;
        int firstBestWidth = 0;
        ForEachCell(table, cells, [&](int r, int c) {
            const TRVTable::CellProperties cell = table.GetCellProperties(r, c);
            const int mode = cell.BestWidth == 0  ? wmAuto
                             : cell.BestWidth < 0 ? wmPercent
                                                  : wmLength;
            const double width
                = cell.BestWidth < 0 ? std::min(-cell.BestWidth, 100) : display(cell.BestWidth);
            const std::array<bool, 4> sides{
                bool(cell.VisibleBorders & 1), bool(cell.VisibleBorders & 2),
                bool(cell.VisibleBorders & 4), bool(cell.VisibleBorders & 8)};
            const TRVColor dark = cell.BorderColor.isValid() ? cell.BorderColor : AutoDark();
            const TRVColor light
                = cell.BorderLightColor.isValid() ? cell.BorderLightColor : AutoLight();
            if (first) {
                first = false;
                firstBestWidth = cell.BestWidth;
                V.CellWidthMode = mode;
                if (mode != wmAuto) {
                    V.CellWidth = width;
                }
                V.CellHeight = display(cell.BestHeight);
                V.CellHeightIs = cell.IgnoreContentHeight ? 1 : 0;
                V.CellColor = cell.Color;
                V.CellOpacity = cell.Opacity / 1000.0;
                V.CellVAlign = cell.VAlign;
                V.Rotation = cell.Rotation / 90;
                V.CellBorderDark = dark;
                V.CellBorderLight = light;
                for (int side = 0; side < 4; ++side) {
                    V.CellSides[side] = sides[side];
                }
            } else {
                // Compared as stored, not as shown: -100 and -150 both show 100 percent yet count
                // as different. Mode and width are emptied together.
                if (cell.BestWidth != firstBestWidth) {
                    V.CellWidthMode.reset();
                    V.CellWidth.reset();
                }
                // Once emptied, a field stays empty: heights of 20, 30 and 20 empty it at the
                // second cell, and the third does not refill it.
                auto differ = [](auto &field, const auto &value) {
                    if (field && *field != value) {
                        field.reset();
                    }
                };
                differ(V.CellHeight, display(cell.BestHeight));
                differ(V.CellHeightIs, cell.IgnoreContentHeight ? 1 : 0);
                differ(V.CellColor, cell.Color);
                differ(V.CellOpacity, cell.Opacity / 1000.0);
                differ(V.CellVAlign, cell.VAlign);
                differ(V.Rotation, cell.Rotation / 90);
                differ(V.CellBorderDark, dark);
                differ(V.CellBorderLight, light);
                for (int side = 0; side < 4; ++side) {
                    differ(V.CellSides[side], sides[side]);
                }
            }
            // Pictures are not compared between cells; the first one found is shown with its
            // position.
            if (V.CellPicture.isNull() && !cell.BackgroundImage.isNull()) {
                V.CellPicture = cell.BackgroundImage;
                V.CellPicturePosition = cell.BackgroundStyle;
            }
        });
        bool firstRow = true;
        for (int r = cells.TopRow; r <= cells.BottomRow; ++r) {
            const TRVTable::RowProperties row = table.GetRowProperties(r);
            const int align = row.VAlign == 1 ? 1 : row.VAlign == 2 ? 2 : 0;
            if (firstRow) {
                firstRow = false;
                V.RowVAlign = align;
                V.KeepTogether = row.KeepTogether;
            } else {
                if (V.RowVAlign && *V.RowVAlign != align) {
                    V.RowVAlign.reset();
                }
                if (V.KeepTogether && *V.KeepTogether != row.KeepTogether) {
                    V.KeepTogether.reset();
                }
            }
        }
    }
    // Comes last, as Apply takes a difference between V and this copy for a change by the user.
    Filled = V;
}

// Gives the signed width to store, or nothing when it should stay as it is. Rounding is followed
// by a lower limit of 1, because 0 would mean automatic: 45.6 percent gives -46, 0 percent gives
// -1 and a length of 0 gives 1 pixel.
std::optional<int> TTablePropertiesState::ChosenWidth(const std::optional<int> &mode,
                                                      const std::optional<double> &width) const
{
    if (!mode) {
        return std::nullopt;
    }
    if (*mode == wmAuto) {
        return 0;
    }
    if (!width) {
        return std::nullopt;
    }
    if (*mode == wmPercent) {
        return -std::clamp(int(std::lround(*width)), 1, 100);
    }
    return std::max(1, int(std::lround(ConvertLength(*width, DisplayUnits, rvuPixels))));
}

void TTablePropertiesState::ApplyBorderType(int type, const std::optional<TRVColor> &dark,
                                            const std::optional<TRVColor> &light, int &width,
                                            TRVTable::TBorderStyle &style, TRVColor &darkColor,
                                            TRVColor &lightColor)
{
    // No border is stored as width 0; style and colours are left alone.
    if (type == btNone) {
        width = 0;
        return;
    }
    // A type chosen for a border without width needs some width, or Fill would read it back as
    // btNone.
    if (width == 0) {
        width = 1;
    }
    // Both colours must be plain for the plain variant. With a red dark colour and an Auto light
    // one the coloured style is chosen and both are written, an empty one as its Auto colour.
    const bool black = IsPlain(dark, AutoDark()) && IsPlain(light, AutoLight());
    switch (type) {
    case btSunken:
        style = black ? TRVTable::rvtbLowered : TRVTable::rvtbLoweredColor;
        break;
    case btRaised:
        style = black ? TRVTable::rvtbRaised : TRVTable::rvtbRaisedColor;
        break;
    default:
        style = TRVTable::rvtbColor;
        // A flat border takes a single colour, so the light one is not written, and an empty dark
        // one leaves the stored colour.
        if (dark) {
            darkColor = *dark;
        }
        return;
    }
    if (!black) {
        darkColor = dark.value_or(AutoDark());
        lightColor = light.value_or(AutoLight());
    }
}

namespace {

// The table-wide values the user changed, written over `p`.
void TakeTableValues(const TTablePropertiesState &s, TRVTable::Properties &p)
{
    const auto &v = s.V;
    const auto &f = s.Filled;
    auto pixels = [&s](double fine) {
        return std::max(0, int(std::lround(ConvertLength(fine, s.FineUnits, rvuPixels))));
    };
    // Mode and width make up one stored number, so a change of either rewrites it; ChosenWidth may
    // still answer that there is nothing to write.
    if (v.TableWidthMode != f.TableWidthMode || v.TableWidth != f.TableWidth) {
        if (const std::optional<int> width = s.ChosenWidth(v.TableWidthMode, v.TableWidth)) {
            p.BestWidth = *width;
        }
    }
    Take(v.HPadding, f.HPadding, pixels, p.CellPadding);
    Take(v.VPadding, f.VPadding, pixels, p.CellVPadding);
    Take(v.TableHSpacing, f.TableHSpacing, pixels, p.BorderHSpacing);
    Take(v.TableVSpacing, f.TableVSpacing, pixels, p.BorderVSpacing);
    Take(v.TableColor, f.TableColor, Same<TRVColor>(), p.Color);
    Take(
        v.TableOpacity, f.TableOpacity,
        [](double percent) { return int(std::lround(percent)) * 1000; }, p.Opacity);
    if (v.TablePicture != f.TablePicture || v.TablePicturePosition != f.TablePicturePosition) {
        p.BackgroundImage = v.TablePicture;
        p.BackgroundStyle = TRVTable::TBackgroundStyle(v.TablePicturePosition);
    }
    Take(v.TableBorderWidth, f.TableBorderWidth, pixels, p.BorderWidth);
    // Runs after the width has been taken, since it may overrule it: btNone sets 0 and another
    // type raises 0 to 1. A changed colour alone is enough to run it, because the colours decide
    // between the plain and the coloured style.
    if (v.TableBorderType
        && (v.TableBorderType != f.TableBorderType || v.TableBorderDark != f.TableBorderDark
            || v.TableBorderLight != f.TableBorderLight)) {
        TTablePropertiesState::ApplyBorderType(*v.TableBorderType, v.TableBorderDark,
                                               v.TableBorderLight, p.BorderWidth, p.BorderStyle,
                                               p.BorderColor, p.BorderLightColor);
    }
    if (v.TableSides != f.TableSides) {
        // Rebuilt from nothing, one bit per side: sides 0 and 3 give 1 | 8 = 9.
        p.VisibleBorders = 0;
        for (int side = 0; side < 4; ++side) {
            p.VisibleBorders |= v.TableSides[side] ? 1 << side : 0;
        }
    }
    if (v.HeadingRows != f.HeadingRows) {
        p.HeadingRowCount = v.HeadingRows;
    }
    if (v.DontAllowRowSplit != f.DontAllowRowSplit) {
        p.RowsSplit = !v.DontAllowRowSplit;
    }
    // Same order as the lists Fill puts into RowColors and ColColors; a mismatch would write a
    // colour to the wrong band.
    TRVColor *rows[] = {&p.HeadingRowColor, &p.LastRowColor, &p.OddRowsColor, &p.EvenRowsColor};
    TRVColor *cols[]
        = {&p.FirstColumnColor, &p.LastColumnColor, &p.OddColumnsColor, &p.EvenColumnsColor};
    for (int k = 0; k < 4; ++k) {
        Take(v.RowColors[k], f.RowColors[k], Same<TRVColor>(), *rows[k]);
        Take(v.ColColors[k], f.ColColors[k], Same<TRVColor>(), *cols[k]);
    }
    Take(v.RowsInBand, f.RowsInBand, Same<int>(), p.RowBandSize);
    Take(v.ColsInBand, f.ColsInBand, Same<int>(), p.ColBandSize);
    Take(v.CellHSpacing, f.CellHSpacing, pixels, p.CellSpacing);
    Take(v.CellVSpacing, f.CellVSpacing, pixels, p.CellVSpacing);
    Take(v.CellBorderWidth, f.CellBorderWidth, pixels, p.CellBorderWidth);
    // Unlike the table's border, a changed colour alone does not touch the style here; the colours
    // only help choose it when the type changes.
    if (v.CellBorderType && v.CellBorderType != f.CellBorderType) {
        // The colours go to the selected cells; the table keeps its own.
        TRVColor dark = p.CellBorderColor;
        TRVColor light = p.CellBorderLightColor;
        TTablePropertiesState::ApplyBorderType(*v.CellBorderType, v.CellBorderDark,
                                               v.CellBorderLight, p.CellBorderWidth,
                                               p.CellBorderStyle, dark, light);
    }
}

} // namespace

bool TTablePropertiesState::Apply(TRVTable &table) const
{
    if (!table.IsValid()) {
        return false;
    }
    // Lives until the return, so all the writes below fall inside one block.
    const TRVTableEditBlock block(table.TextTable());
    const TRVTable::Properties before = table.GetProperties();
    TRVTable::Properties p = before;
    TakeTableValues(*this, p);
    bool changed = false;
    if (!(p == before)) {
        changed = table.SetProperties(p);
    }
    if (HasCells) {
        const Values &v = V;
        const Values &f = Filled;
        auto display = [this](double value) {
            return std::max(0, int(std::lround(ConvertLength(value, DisplayUnits, rvuPixels))));
        };
        // Black is stored as an invalid colour, which Fill reads back as the dark or light Auto
        // colour.
        auto ownColor = [](const TRVColor &color) {
            return color.isValid() && color != kBlack ? color : TRVColor();
        };
        ForEachCell(table, Cells, [&](int r, int c) {
            // Each cell starts from its own properties, so fields the user left alone keep their
            // differences from cell to cell.
            const TRVTable::CellProperties old = table.GetCellProperties(r, c);
            TRVTable::CellProperties cell = old;
            if (v.CellWidthMode != f.CellWidthMode || v.CellWidth != f.CellWidth) {
                if (const std::optional<int> width = ChosenWidth(v.CellWidthMode, v.CellWidth)) {
                    cell.BestWidth = *width;
                }
            }
            Take(
                v.CellHeightIs, f.CellHeightIs, [](int is) { return is == 1; },
                cell.IgnoreContentHeight);
            Take(v.CellHeight, f.CellHeight, display, cell.BestHeight);
            Take(v.CellColor, f.CellColor, Same<TRVColor>(), cell.Color);
            Take(
                v.CellOpacity, f.CellOpacity,
                [](double percent) { return int(std::lround(percent)) * 1000; }, cell.Opacity);
            Take(v.CellVAlign, f.CellVAlign, Same<int>(), cell.VAlign);
            Take(
                v.Rotation, f.Rotation, [](int index) { return index * 90; }, cell.Rotation);
            for (int side = 0; side < 4; ++side) {
                // Changes one bit and keeps the others, as sides may be mixed: switching side 1
                // off turns a mask of 15 into 13.
                if (v.CellSides[side] && v.CellSides[side] != f.CellSides[side]) {
                    cell.VisibleBorders = *v.CellSides[side] ? cell.VisibleBorders | (1 << side)
                                                             : cell.VisibleBorders & ~(1 << side);
                }
            }
            Take(v.CellBorderDark, f.CellBorderDark, ownColor, cell.BorderColor);
            Take(v.CellBorderLight, f.CellBorderLight, ownColor, cell.BorderLightColor);
            // A picture goes to every selected cell only once the user opened, cleared or
            // positioned one.
            if (v.CellPicture != f.CellPicture || v.CellPicturePosition != f.CellPicturePosition) {
                cell.BackgroundImage = v.CellPicture;
                cell.BackgroundStyle = TRVTable::TBackgroundStyle(v.CellPicturePosition);
            }
            if (!(cell == old)) {
                // The call stands before the ||; the other way round, it would be skipped once
                // changed is true.
                changed = table.SetCellProperties(r, c, cell) || changed;
            }
        });
        for (int r = Cells.TopRow; r <= Cells.BottomRow; ++r) {
            const TRVTable::RowProperties old = table.GetRowProperties(r);
            TRVTable::RowProperties row = old;
            Take(v.RowVAlign, f.RowVAlign, Same<int>(), row.VAlign);
            Take(v.KeepTogether, f.KeepTogether, Same<bool>(), row.KeepTogether);
            if (!(row == old)) {
                changed = table.SetRowProperties(r, row) || changed;
            }
        }
    }
    return changed;
}

// Works from the properties Fill stored, not from the live table, with the user's changes laid
// over them as in Apply.
void TTablePropertiesState::FillDefaults(TRVTable::Properties &defaults) const
{
    // Every table-wide value shown, changed or not, becomes a default: start from the table
    // as the dialog wrote it.
    TRVTable::Properties p = Table;
    TakeTableValues(*this, p);
    // The alignment is not handed on: the caller's own is put in before the whole structure is
    // replaced.
    p.HAlign = defaults.HAlign;
    defaults = p;
}
