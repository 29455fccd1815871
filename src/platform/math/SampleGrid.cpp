#include "platform/math/SampleGrid.h"

#include <Qt>
#include <algorithm>

void TSampleGridLayout::Layout(const QList<TMathSampleRange> &ranges, int columns)
{
    fColumns = std::max(1, columns);
    fRanges = ranges;
    fRows.clear();
    for (int r = 0; r < ranges.size(); ++r) {
        const TMathSampleRange &range = ranges.at(r);
        for (int first = range.First; first <= range.Last; first += fColumns) {
            fRows.append({r, first, std::min(range.Last, first + fColumns - 1)});
        }
    }
}

int TSampleGridLayout::SampleAt(int row, int col) const
{
    if (row < 0 || row >= fRows.size() || col < 0 || col >= fColumns) {
        return -1;
    }
    const TRow &info = fRows.at(row);
    const int sample = info.First + col;
    return sample <= info.Last ? sample : -1;
}

int TSampleGridLayout::LastColumn(int row) const
{
    if (row < 0 || row >= fRows.size()) {
        return -1;
    }
    return fRows.at(row).Last - fRows.at(row).First;
}

TGridCell TSampleGridLayout::CellOf(int sample) const
{
    for (int row = 0; row < fRows.size(); ++row) {
        if (sample >= fRows.at(row).First && sample <= fRows.at(row).Last) {
            return {row, sample - fRows.at(row).First};
        }
    }
    return {-1, -1};
}

int TSampleGridLayout::RowCount(const QList<TMathSampleRange> &ranges, int columns)
{
    const int perRow = std::max(1, columns);
    int rows = 0;
    for (const TMathSampleRange &range : ranges) {
        rows += (std::max(0, range.Count()) + perRow - 1) / perRow;
    }
    return rows;
}

TSampleGridGeometry SampleGridGeometry(const QList<TMathSampleRange> &ranges, const QSize &client,
                                       const QSize &sample, int margin, int scrollBarWidth)
{
    auto columnsFor
        = [&](int width) { return std::max(1, width / std::max(1, 2 * margin + sample.width())); };
    TSampleGridGeometry geometry;
    geometry.Columns = columnsFor(client.width());
    geometry.Rows = std::max(1, TSampleGridLayout::RowCount(ranges, geometry.Columns));
    geometry.VisibleRows = std::max(1, client.height() / std::max(1, 2 * margin + sample.height()));
    if (geometry.VisibleRows < geometry.Rows) {
        geometry.Columns = columnsFor(client.width() - scrollBarWidth);
        geometry.Rows = std::max(1, TSampleGridLayout::RowCount(ranges, geometry.Columns));
    } else {
        geometry.VisibleRows = geometry.Rows;
    }
    return geometry;
}

QSize MeasureSamples(const QStringList &samples, const TSampleMeasure &measure)
{
    QSize largest(0, 0);
    for (const QString &sample : samples) {
        QSize size;
        if (measure(sample, size)) {
            largest = largest.expandedTo(size);
        }
    }
    return largest;
}

TGridCell WalkSampleGrid(const TSampleGridLayout &layout, int key, TGridCell cell, int &hintRow,
                         int &hintCol)
{
    if (!layout.HasSamples()) {
        return cell;
    }
    const int lastCol = layout.Columns() - 1;
    const int lastRow = layout.Rows() - 1;
    // Each step either reaches a sample or moves closer to one; the bound only guards
    // against a layout that breaks that.
    for (int step = 0; step <= layout.Rows() * layout.Columns() + 2; ++step) {
        const bool empty = layout.SampleAt(cell) < 0;
        if (key == Qt::Key_Left && hintCol == 0 && cell == TGridCell{hintRow, 0} && hintRow > 0) {
            const TSampleGridLayout::TRow &above = layout.RowInfo().at(hintRow - 1);
            cell = {hintRow - 1, above.Last - above.First};
            hintCol = -1;
            continue;
        }
        if (key == Qt::Key_Right && (empty || (cell.Col == lastCol && hintCol == lastCol))) {
            hintCol = -1;
            if (cell.Row < lastRow) {
                cell = {cell.Row + 1, 0};
                continue;
            }
            if (empty) {
                cell = {cell.Row, cell.Col - 1};
                continue;
            }
            // At the grid's last sample Right goes nowhere, and says nothing new.
            return cell;
        }
        if ((key == Qt::Key_Up || key == Qt::Key_Down) && empty
            && layout.LastColumn(cell.Row) >= 0) {
            cell = {cell.Row, layout.LastColumn(cell.Row)};
            continue;
        }
        if (empty) {
            cell = {0, 0};
            continue;
        }
        break;
    }
    if (layout.SampleAt(cell) >= 0) {
        hintRow = cell.Row;
        hintCol = cell.Col;
    }
    return cell;
}
