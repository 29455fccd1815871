#pragma once

#include "platform/richview/model/RVColor.h"
#include "platform/richview/model/RVData.h"

#include <QColor>
#include <QImage>
#include <QPointer>
#include <QString>
#include <QTextCursor>
#include <QTextTable>

class QTextCursor;
class TRVDocument;

// The cell of `table` that holds a caret place: the end of the last cell counts as inside
// it, where QTextTable::cellAt finds no cell. Invalid outside the table.
QTextTableCell RVCellAtPosition(const QTextTable *table, int position);

// A rectangle of table positions, bounds included; invalid with a negative row.
struct TRVCellRect
{
    int TopRow = -1;
    int LeftCol = -1;
    int BottomRow = -1;
    int RightCol = -1;

    bool IsValid() const { return TopRow >= 0 && LeftCol >= 0; }
    int RowCount() const { return BottomRow - TopRow + 1; }
    int ColCount() const { return RightCol - LeftCol + 1; }
    bool operator==(const TRVCellRect &other) const = default;
};

// How SortRows compares the cells of the sort column.
struct TRVTableSortOptions
{
    int Col = 0;
    bool Ascending = true;
    bool CaseSensitive = false;
    bool Numbers = false; // as numbers; a text that is no number counts as 0
};

// A table item. A handle like TRVData: valid while the table exists.
class TRVTable
{
public:
    TRVTable() = default;

    bool IsValid() const;
    TRVDocument *Document() const { return fDocument; }
    QTextTable *TextTable() const { return fTable.data(); }

    int RowCount() const;
    int ColCount() const;
    // False where the position is covered by a merged cell (or is outside the table).
    bool HasCell(int row, int col) const;
    // The item list of the cell at (row, col); for a covered position that of the merged
    // cell covering it. Invalid outside the table.
    TRVData Cell(int row, int col) const;
    // The top-left position of the cell covering (row, col); (row, col) itself when it has a
    // cell of its own.
    void GetMainCell(int row, int col, int &mainRow, int &mainCol) const;
    int RowSpan(int row, int col) const; // of the cell covering (row, col)
    int ColSpan(int row, int col) const;
    bool MergeCells(int row, int col, int rowSpan, int colSpan);
    bool UnmergeCell(int row, int col);
    bool InsertRows(int index, int count);
    bool InsertCols(int index, int count);
    bool DeleteRows(int index, int count);
    bool DeleteCols(int index, int count);

    // ----- operations on a rectangle of cells; each is one undo step
    // The cells a cursor in this table selects: the bounds of its selected cells, or of the
    // cell holding the caret, widened until no merged cell crosses them. Invalid when the
    // cursor is not in this table itself.
    TRVCellRect SelectionBounds(const QTextCursor &cursor) const;
    // The rectangle widened until no merged cell crosses its edges.
    TRVCellRect Normalized(TRVCellRect rect) const;
    // Whether a cell in the rectangle spans several rows (columns).
    bool SelectionHasRowSpan(const TRVCellRect &rect) const;
    bool SelectionHasColSpan(const TRVCellRect &rect) const;
    // More than one cell, and no merged cell crossing the edges.
    bool CanMergeSelectedCells(const TRVCellRect &rect) const;
    bool MergeSelectedCells(const TRVCellRect &rect);
    // Every column of the rectangle becomes `count` columns (rows for the horizontal
    // split); the cells outside the rectangle widen to cover the new ones.
    bool SplitSelectedCellsVertically(const TRVCellRect &rect, int count);
    bool SplitSelectedCellsHorizontally(const TRVCellRect &rect, int count);
    // Gives the merged cells of the rectangle back their rows and/or columns.
    bool UnmergeSelectedCells(const TRVCellRect &rect, bool rows, bool cols);
    // Deletes the rows (columns) where no cell starts: all their positions are covered by
    // cells of other rows (columns). True when one was deleted.
    bool DeleteEmptyRows();
    bool DeleteEmptyCols();
    // Whether the rows firstRow..lastRow can be reordered: no merged cell spans rows there.
    bool CanSortRows(int firstRow, int lastRow) const;
    // Sorts the rows firstRow..lastRow by the text of a column; equal rows keep their order.
    // False, changing nothing, when CanSortRows says no or the column is outside the table.
    bool SortRows(int firstRow, int lastRow, const TRVTableSortOptions &options);
    // The text of the cell covering (row, col), paragraphs joined by "\n".
    QString CellText(int row, int col) const;

    QString Tag() const;
    bool SetTag(const QString &tag);

    // Border styles: plain raised and lowered borders draw in the system's shades; the
    // coloured ones in the dark and light colours.
    enum TBorderStyle {
        rvtbRaised = 0,
        rvtbLowered = 1,
        rvtbColor = 2,
        rvtbRaisedColor = 3,
        rvtbLoweredColor = 4
    };
    // Where a background picture goes.
    enum TBackgroundStyle { rvbsColor = 0, rvbsStretched = 1, rvbsTiled = 2, rvbsCentered = 3 };
    // Cell contents from the top, middle or bottom, or the row's alignment (Default).
    enum TCellVAlign { rvcTop = 0, rvcMiddle = 1, rvcBottom = 2, rvcVDefault = 3 };

    // Lengths in pixels; opacities in thousandths of a per cent (100000 opaque).
    struct Properties
    {
        int BorderWidth = 1; // pixels
        int CellBorderWidth = 1;
        int CellPadding = 2;    // across
        int CellVPadding = 2;   // down
        int CellSpacing = 0;    // across; -1: the cells share their borders
        int CellVSpacing = 0;   // down
        int BorderHSpacing = 0; // between the table border and the cells
        int BorderVSpacing = 0;
        int BestWidth = 0; // > 0 pixels, < 0 percent of the text width, 0 automatic
        TRVColor Color;    // none: no fill
        int Opacity = 100000;
        TRVColor BorderColor; // dark; none: the default
        TRVColor BorderLightColor;
        TBorderStyle BorderStyle = rvtbColor;
        int VisibleBorders = 0xF; // bits: left, top, right, bottom
        TRVColor CellBorderColor; // of cells without a border colour of their own
        TRVColor CellBorderLightColor;
        TBorderStyle CellBorderStyle = rvtbColor;
        QImage BackgroundImage;
        TBackgroundStyle BackgroundStyle = rvbsColor;
        int HAlign = 0;          // 0 left, 1 centre, 2 right
        int HeadingRowCount = 0; // rows repeated on each page
        bool RowsSplit = true;   // rows may break across pages
        // Default cell colours of rows and columns; none: no fill.
        TRVColor HeadingRowColor;
        TRVColor LastRowColor;
        TRVColor OddRowsColor;
        TRVColor EvenRowsColor;
        TRVColor FirstColumnColor;
        TRVColor LastColumnColor;
        TRVColor OddColumnsColor;
        TRVColor EvenColumnsColor;
        int RowBandSize = 1;
        int ColBandSize = 1;

        bool operator==(const Properties &other) const = default;
    };
    struct RowProperties
    {
        bool KeepTogether = false;
        bool PageBreakBefore = false;
        int MinHeight = 0; // pixels; 0 automatic
        int VAlign = 0;    // 0 top, 1 middle, 2 bottom

        bool operator==(const RowProperties &other) const = default;
    };
    struct CellProperties
    {
        int BestWidth = 0; // pixels, < 0 per cent; 0 automatic
        int BestHeight = 0;
        bool IgnoreContentHeight = false; // BestHeight is exact
        TRVColor Color;                   // none: no fill
        int Opacity = 100000;
        TRVColor BorderColor; // none: the table's
        TRVColor BorderLightColor;
        int VAlign = 0;           // TCellVAlign
        int VisibleBorders = 0xF; // bits: left, top, right, bottom
        int Rotation = 0;         // 0, 90, 180 or 270 degrees
        QImage BackgroundImage;
        TBackgroundStyle BackgroundStyle = rvbsColor;

        bool operator==(const CellProperties &other) const = default;
    };

    // The properties a table or cell format holds; for views that draw what Qt cannot.
    static Properties PropertiesOf(const QTextTableFormat &format);
    static CellProperties CellPropertiesOf(const QTextFormat &format);

    Properties GetProperties() const;
    bool SetProperties(const Properties &properties);
    RowProperties GetRowProperties(int row) const;
    bool SetRowProperties(int row, const RowProperties &properties);
    CellProperties GetCellProperties(int row, int col) const; // of the covering cell
    bool SetCellProperties(int row, int col, const CellProperties &properties);
    // The width of the cell at (row, col) for proportional layouts: its BestWidth when set,
    // else the column's share of the table's width constraints, else 100 per column spanned.
    int CellWidth(int row, int col) const;

    bool operator==(const TRVTable &other) const = default;

private:
    friend class TRVData;
    friend class TRVDocument;
    bool SplitSelectedCells(const TRVCellRect &selection, int count, bool intoColumns);
    bool DeleteEmptyLine(int line, bool row);
    bool AnyCellShowsPicture() const;

    TRVDocument *fDocument = nullptr;
    TRVDocPart fPart = rvdpBody;
    QPointer<QTextTable> fTable;
};

// One undo step of edits on a table, nesting into a caller's step. Undo puts the caret back
// where the step began: at `caretPosition` (the editor's caret when the command started) or,
// without one, at the start of the table's first cell; never at the top of the document.
class TRVTableEditBlock
{
public:
    explicit TRVTableEditBlock(const QTextTable *table, int caretPosition = -1);
    ~TRVTableEditBlock();
    TRVTableEditBlock(const TRVTableEditBlock &) = delete;
    TRVTableEditBlock &operator=(const TRVTableEditBlock &) = delete;

private:
    QTextCursor fCursor;
};
