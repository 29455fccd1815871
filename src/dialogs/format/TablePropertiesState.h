#pragma once

#include "platform/richview/model/RVTable.h"
#include "platform/richview/model/RVUnits.h"

#include <QColor>
#include <QImage>
#include <array>
#include <optional>

// What the table-properties dialog shows and edits, with the rules that fill it from a table
// and write it back. An empty optional is a field shown empty (or a grey box, or no choice):
// the selected cells differ there, and it is written back only once the user sets it. Apply
// writes only what differs from what Fill showed, so OK without changes changes nothing.
//
// Lengths of the model are pixels. Widths and heights show in the display unit; paddings,
// spacings and border widths in the fine unit.
struct TTablePropertiesState
{
    enum TWidthMode { wmAuto = 0, wmPercent = 1, wmLength = 2 };
    enum TBorderType { btNone = 0, btSunken = 1, btRaised = 2, btFlat = 3 };
    enum TSide { sLeft = 0, sTop = 1, sRight = 2, sBottom = 3 };

    struct Values
    {
        // page Table
        std::optional<int> TableWidthMode = wmAuto;
        std::optional<double> TableWidth; // per cent or display unit, by the mode
        std::optional<double> HPadding;
        std::optional<double> VPadding;
        std::optional<double> TableHSpacing; // between the table border and the cells
        std::optional<double> TableVSpacing;
        std::optional<TRVColor> TableColor; // none: none
        std::optional<double> TableOpacity;
        std::optional<double> TableBorderWidth;
        std::optional<TRVColor> TableBorderDark;
        std::optional<TRVColor> TableBorderLight;
        std::optional<int> TableBorderType;
        std::array<bool, 4> TableSides{true, true, true, true};
        int HeadingRows = 0;
        bool DontAllowRowSplit = false;
        QImage TablePicture;
        int TablePicturePosition = TRVTable::rvbsColor;
        // pages Rows and Columns
        std::array<std::optional<TRVColor>, 4> RowColors; // first, last, odd, even
        std::optional<int> RowsInBand;
        std::optional<int> RowVAlign; // 0 top, 1 centre, 2 bottom
        std::optional<bool> KeepTogether;
        std::array<std::optional<TRVColor>, 4> ColColors;
        std::optional<int> ColsInBand;
        // page Cells
        std::optional<int> CellWidthMode;
        std::optional<double> CellWidth;
        std::optional<double> CellHeight;
        std::optional<int> CellHeightIs; // 0 at least, 1 exactly
        std::optional<double> CellHSpacing;
        std::optional<double> CellVSpacing;
        std::optional<TRVColor> CellColor;
        std::optional<double> CellOpacity;
        std::optional<double> CellBorderWidth;
        std::optional<TRVColor> CellBorderDark;
        std::optional<TRVColor> CellBorderLight;
        std::optional<int> CellBorderType;
        std::array<std::optional<bool>, 4> CellSides;
        std::optional<int> CellVAlign; // TRVTable::TCellVAlign
        std::optional<int> Rotation;   // 0 none, 1 90, 2 180, 3 270
        QImage CellPicture;
        int CellPicturePosition = TRVTable::rvbsColor;

        bool operator==(const Values &other) const = default;
    };

    TTablePropertiesState(TRVUnits displayUnits = rvuMillimeters);

    // Fills from the table and the cells of `cells` (normalized bounds, the edited cell
    // counted); an invalid rectangle shows the table alone (HasCells false).
    void Fill(const TRVTable &table, const TRVCellRect &cells);
    // Writes what the user changed into the table and the cells Fill read, as one undo step.
    bool Apply(TRVTable &table) const;
    // The table-wide values as the defaults of new tables.
    void FillDefaults(TRVTable::Properties &defaults) const;

    // The rule of the border type: None sets the width to 0, another type on a width of 0
    // sets it to 1; the style follows the type and whether the colours are both black.
    static void ApplyBorderType(int type, const std::optional<TRVColor> &dark,
                                const std::optional<TRVColor> &light, int &width,
                                TRVTable::TBorderStyle &style, TRVColor &darkColor,
                                TRVColor &lightColor);
    // A table width from the mode and the field: nothing when the field is empty. A per-cent
    // width above 100 is 100.
    std::optional<int> ChosenWidth(const std::optional<int> &mode,
                                   const std::optional<double> &width) const;

    Values V;
    Values Filled; // as Fill left them
    bool HasCells = false;
    TRVCellRect Cells;
    TRVUnits DisplayUnits;
    TRVUnits FineUnits;
    // The table's values the dialog reads once more when writing.
    TRVTable::Properties Table;
};
