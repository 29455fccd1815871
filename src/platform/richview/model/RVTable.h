#pragma once

#include "platform/richview/model/RVData.h"

#include <QColor>
#include <QPointer>
#include <QString>
#include <QTextTable>

class TRVDocument;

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

    QString Tag() const;
    bool SetTag(const QString &tag);

    struct Properties
    {
        int BorderWidth = 1; // pixels
        int CellBorderWidth = 1;
        int CellPadding = 2;
        int CellSpacing = 0;
        int BestWidth = 0; // > 0 pixels, < 0 percent of the text width, 0 automatic
        QColor Color;      // invalid: none
        QColor BorderColor;
        int HAlign = 0;          // 0 left, 1 centre, 2 right
        int HeadingRowCount = 0; // rows repeated on each page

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
        int BestWidth = 0; // pixels; 0 automatic
        int BestHeight = 0;
        QColor Color; // invalid: none
        QColor BorderColor;
        int VAlign = 0;           // 0 top, 1 middle, 2 bottom
        int VisibleBorders = 0xF; // bits: left, top, right, bottom

        bool operator==(const CellProperties &other) const = default;
    };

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
    TRVDocument *fDocument = nullptr;
    TRVDocPart fPart = rvdpBody;
    QPointer<QTextTable> fTable;
};
