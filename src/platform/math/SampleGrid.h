#pragma once

#include "platform/math/MathCatalogue.h"

#include <QList>
#include <QSize>
#include <QStringList>
#include <functional>

struct TGridCell
{
    int Row = 0;
    int Col = 0;
    bool operator==(const TGridCell &other) const = default;
};

// Which sample each cell of a sample grid shows: every range starts a new row and fills it
// from the left, so a range's last row may be short. Plain logic, no widget.
class TSampleGridLayout
{
public:
    struct TRow
    {
        int Range = 0;
        int First = 0; // sample number of column 0
        int Last = 0;  // sample number of the row's last cell
    };

    void Layout(const QList<TMathSampleRange> &ranges, int columns);
    int Columns() const { return fColumns; }
    int Rows() const { return int(fRows.size()); }
    const QList<TRow> &RowInfo() const { return fRows; }
    const QList<TMathSampleRange> &Ranges() const { return fRanges; }
    bool HasSamples() const { return !fRows.isEmpty(); }
    // The sample number of a cell; -1 for an empty cell or one outside the grid.
    int SampleAt(int row, int col) const;
    int SampleAt(const TGridCell &cell) const { return SampleAt(cell.Row, cell.Col); }
    // The column of the row's last sample; -1 outside the grid.
    int LastColumn(int row) const;
    // The cell of a sample number; (-1, -1) when the grid does not show it.
    TGridCell CellOf(int sample) const;

    // Rows for the given columns: the sum over the ranges of their samples divided by the
    // columns, rounded up.
    static int RowCount(const QList<TMathSampleRange> &ranges, int columns);

private:
    int fColumns = 1;
    QList<TRow> fRows;
    QList<TMathSampleRange> fRanges;
};

// The grid's size: as many columns of the widest sample (with a margin on both sides) as fit
// the width, and as many visible rows of the tallest as fit the height. When not every row is
// visible, the columns are counted again without the width a vertical scroll bar takes.
struct TSampleGridGeometry
{
    int Columns = 1;
    int Rows = 1;
    int VisibleRows = 1;
    bool operator==(const TSampleGridGeometry &other) const = default;
};
TSampleGridGeometry SampleGridGeometry(const QList<TMathSampleRange> &ranges, const QSize &client,
                                       const QSize &sample, int margin, int scrollBarWidth);

// The widest sample and the largest height plus depth of a list of samples, by `measure`
// (which answers width and height plus depth, or false for a sample it cannot draw).
using TSampleMeasure = std::function<bool(const QString &latex, QSize &size)>;
QSize MeasureSamples(const QStringList &samples, const TSampleMeasure &measure);

// The keyboard walk of a sample grid, run each time the selection lands on `cell` after `key`
// (a Qt key code; the selection may not have moved at the grid's edge). (hintRow, hintCol) is
// the last sample cell reached. Returns the cell the walk ends on: from an empty cell it goes
// on to a sample, at the row ends it wraps to the neighbouring row. A grid without samples
// keeps `cell`. On a sample cell (hintRow, hintCol) becomes that cell.
TGridCell WalkSampleGrid(const TSampleGridLayout &layout, int key, TGridCell cell, int &hintRow,
                         int &hintCol);
