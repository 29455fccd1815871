#pragma once

#include "translation/BrailleText.h"

#include <QString>
#include <vector>

class TAppConfig;

// One cell of a table as the Braille layout sees it: its finished text (paragraphs joined by
// CR LF), its spans and its displayed width (any unit; only the proportions count).
struct TLayoutCell
{
    QString Text;
    int RowSpan = 1;
    int ColSpan = 1;
    int Width = 100;
};

// A table as a plain grid of cells. A position covered by a merged cell has no cell of its
// own; the cell covering it is found with GetMainCell.
class TLayoutGrid
{
public:
    TLayoutGrid(int rows, int cols);

    int RowCount() const { return fRows; }
    int ColCount() const { return fCols; }
    // Places a cell at its top-left position; its spans cover the positions to its right
    // and below.
    void SetCell(int row, int col, const TLayoutCell &cell);
    bool HasCell(int row, int col) const;
    const TLayoutCell *Cell(int row, int col) const; // null where there is no cell of its own
    // The top-left position of the cell covering (row, col); false when none covers it.
    bool GetMainCell(int row, int col, int &mainRow, int &mainCol) const;

private:
    int Index(int row, int col) const { return row * fCols + col; }

    int fRows;
    int fCols;
    std::vector<TLayoutCell> fCells;
    std::vector<bool> fHas;
};

// The page layout's state the table layouts read.
struct TTableLayoutContext
{
    const TAppConfig *Config = nullptr; // table options and paragraph styles
    TWrapContext Wrap;
    int CPL = 0;
    QString LineBreak;             // CR LF with hard lines, the soft line end with soft lines
    bool CaretTakesNoCell = false; // the caret mark hides no character (it ends a run)
};

// The three Braille layouts of a table; every line ends with CR LF and every separator line
// inside the table follows the row mark, so that the page layout may break or keep rows.
QString LayoutRowList(const TTableLayoutContext &context, const TLayoutGrid &grid);
QString LayoutCellList(const TTableLayoutContext &context, const TLayoutGrid &grid);
QString LayoutColumnTable(const TTableLayoutContext &context, const TLayoutGrid &grid);
// The layout a table asks for: its tag read as a number (0 when not a number), else the
// settings' table type. 0 row list, 1 cell list, any other value columns.
int TableLayoutKind(const QString &tag, int defaultType);

// A cell's text fitted into columns of `width` cells: short lines padded with spaces, or
// with a space and guide dots from the fifth free cell on; long lines broken at a space or
// cut. `caretOwnsCell` says that a caret mark ending a line hides no character, so it takes
// no cell.
QString FitCellToColumn(const QString &text, const QString &fill, int width,
                        bool caretOwnsCell = false);

// The style name of the cells of column `col` in the cell-list layout. Columns after the
// second take names derived from the second style's "Level AA-BB": AA and BB grow by 2 per
// column while both are at most 9. `derived` carries the numbers along a row; reset it to
// {-1, -1} at every row. A second style not of that form is used as it stands.
struct TLevelNumbers
{
    int First = -1;
    int Second = -1;
};
QString CellListStyleName(const TTableOptions &options, int col, TLevelNumbers &derived);

// The text of an empty cell, or of one holding only the caret mark: the blank-cell
// indicator in front.
QString CellTextOrBlank(const QString &text, const QString &blankCellDot);
