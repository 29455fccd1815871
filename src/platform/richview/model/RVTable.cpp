/*
 * Reads and edits a QTextTable inside a rich document: its grid, the contents of its cells, and
 * its borders, widths and backgrounds. Editing methods check their arguments, change the table
 * through Qt and then report to the document the position from which its contents changed.
 * Settings that Qt has no field for live in custom properties of the table and cell formats; those
 * of the rows form one list that has to stay in step with the grid, so row counts change through
 * InsertRows and DeleteRows. Operations on a rectangle work on whole cells, and compound edits run
 * inside a TRVTableEditBlock so that they undo as one step.
 */
#include "platform/richview/model/RVTable.h"

#include "platform/richview/model/RVDocument.h"
#include "platform/richview/model/internal/FormatProps.h"
#include "platform/richview/model/internal/Formats.h"
#include "platform/richview/model/internal/ItemCache.h"

#include <QBrush>
#include <QCollator>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextTable>
#include <QVariantList>
#include <QVariantMap>
#include <algorithm>
#include <vector>

// Gives an invalid cell for a null table or a position outside it, so callers test isValid()
// instead of checking the range themselves. Inside a nested table it still answers with the cell
// of the given table.
QTextTableCell RVCellAtPosition(const QTextTable *table, int position)
{
    if (!table || position < table->firstPosition() || position > table->lastPosition()) {
        return {};
    }
    // The table's last position holds its end mark, which belongs to no cell for Qt.
    return table->cellAt(position == table->lastPosition() ? position - 1 : position);
}

bool TRVTable::IsValid() const
{
    return fDocument && fTable;
}

int TRVTable::RowCount() const
{
    return fTable ? fTable->rows() : 0;
}

int TRVTable::ColCount() const
{
    return fTable ? fTable->columns() : 0;
}

// True only for the position where a cell starts. Qt's cellAt answers a covered position with the
// cell lying over it, whose row and column then differ from the arguments: with a cell at (0, 0)
// spanning two columns, HasCell(0, 0) is true and HasCell(0, 1) is false.
bool TRVTable::HasCell(int row, int col) const
{
    if (!fTable || row < 0 || col < 0 || row >= fTable->rows() || col >= fTable->columns()) {
        return false;
    }
    const QTextTableCell cell = fTable->cellAt(row, col);
    return cell.row() == row && cell.column() == col;
}

// A covered position gives the data of the cell lying over it, numbered by that cell's top left
// position, so every position of a merged cell leads to the same row and column. A position
// outside the grid gives default data without a document or table.
TRVData TRVTable::Cell(int row, int col) const
{
    TRVData data;
    if (!fTable || row < 0 || col < 0 || row >= fTable->rows() || col >= fTable->columns()) {
        return data;
    }
    const QTextTableCell cell = fTable->cellAt(row, col);
    data.fDocument = fDocument;
    data.fPart = fPart;
    data.fIsCell = true;
    data.fTable = fTable;
    data.fRow = cell.row();
    data.fCol = cell.column();
    return data;
}

// Outside the grid, or without a table, the arguments come back unchanged; the result alone does
// not tell that the position exists.
void TRVTable::GetMainCell(int row, int col, int &mainRow, int &mainCol) const
{
    mainRow = row;
    mainCol = col;
    if (fTable && row >= 0 && col >= 0 && row < fTable->rows() && col < fTable->columns()) {
        const QTextTableCell cell = fTable->cellAt(row, col);
        mainRow = cell.row();
        mainCol = cell.column();
    }
}

// A covered position reports the span of the cell over it, counted from that cell's own first row
// and not from the row asked for. 0 means there is no such position, while an unmerged cell gives
// 1.
int TRVTable::RowSpan(int row, int col) const
{
    return fTable && row >= 0 && col >= 0 && row < fTable->rows() && col < fTable->columns()
               ? fTable->cellAt(row, col).rowSpan()
               : 0;
}

int TRVTable::ColSpan(int row, int col) const
{
    return fTable && row >= 0 && col >= 0 && row < fTable->rows() && col < fTable->columns()
               ? fTable->cellAt(row, col).columnSpan()
               : 0;
}

namespace {

// The stored list may be absent or shorter than the table, as rows without settings need no entry.
// Padding it with empty maps makes every row number below rows() a valid index, which the callers
// rely on when they insert, erase or read by row.
QVariantList RowPropertyList(const QTextTable *table)
{
    QVariantList rows = table->format().property(RVProp::TableRowProps).toList();
    while (rows.size() < table->rows()) {
        rows.append(QVariantMap());
    }
    return rows;
}

} // namespace

// The rectangle has to lie wholly in the grid. True tells that the merge was handed to Qt, not
// that the table changed: Qt does nothing when the cell at the start already reaches further than
// the rectangle, or when the start is a covered position. CanMergeSelectedCells sorts out such
// cases beforehand.
bool TRVTable::MergeCells(int row, int col, int rowSpan, int colSpan)
{
    TRVOwnEdit own(fDocument);
    if (!fTable || row < 0 || col < 0 || rowSpan < 1 || colSpan < 1
        || row + rowSpan > fTable->rows() || col + colSpan > fTable->columns()) {
        return false;
    }
    // The position just before the table's first inner one. Changes inside the table leave it in
    // place, so it can be taken before the edit and used after it.
    const int from = fTable->firstPosition() - 1;
    fTable->mergeCells(row, col, rowSpan, colSpan);
    fDocument->ContentsChanged(fPart, from);
    return true;
}

// Works from the starting position of a cell; a covered position is refused. A cell that is not
// merged also gives true, although there is nothing for Qt to split.
bool TRVTable::UnmergeCell(int row, int col)
{
    TRVOwnEdit own(fDocument);
    if (!HasCell(row, col)) {
        return false;
    }
    const int from = fTable->firstPosition() - 1;
    fTable->splitCell(row, col, 1, 1);
    fDocument->ContentsChanged(fPart, from);
    return true;
}

// An index equal to the row count appends. New rows start without settings of their own.
bool TRVTable::InsertRows(int index, int count)
{
    TRVOwnEdit own(fDocument);
    if (!fTable || index < 0 || index > fTable->rows() || count < 1) {
        return false;
    }
    // Read before Qt changes the grid, so that the padding matches the old row count. With rows A
    // and B, InsertRows(1, 2) turns the list into A, empty, empty, B, which fits the four rows the
    // table then has. Without this step B's settings would pass to the first new row.
    QVariantList rows = RowPropertyList(fTable);
    for (int i = 0; i < count; ++i) {
        rows.insert(index, QVariantMap());
    }
    fTable->insertRows(index, count);
    EditTableFormat(fTable.data(),
                    [&](QTextTableFormat &f) { f.setProperty(RVProp::TableRowProps, rows); });
    fDocument->ContentsChanged(fPart, fTable->firstPosition() - 1);
    return true;
}

// There is no list of settings per column to keep in step, so Qt's call is enough here.
bool TRVTable::InsertCols(int index, int count)
{
    TRVOwnEdit own(fDocument);
    if (!fTable || index < 0 || index > fTable->columns() || count < 1) {
        return false;
    }
    fTable->insertColumns(index, count);
    fDocument->ContentsChanged(fPart, fTable->firstPosition() - 1);
    return true;
}

// At least one row has to remain: Qt removes the table itself when all its rows go, and the code
// after the call still uses it. Of three rows two can be deleted, three cannot.
bool TRVTable::DeleteRows(int index, int count)
{
    TRVOwnEdit own(fDocument);
    if (!fTable || index < 0 || count < 1 || index + count > fTable->rows()
        || count >= fTable->rows()) {
        return false;
    }
    QVariantList rows = RowPropertyList(fTable);
    // The padded list holds an entry for each row, so the range stays inside it even when only the
    // first rows had settings.
    rows.erase(rows.begin() + index, rows.begin() + index + count);
    fTable->removeRows(index, count);
    EditTableFormat(fTable.data(),
                    [&](QTextTableFormat &f) { f.setProperty(RVProp::TableRowProps, rows); });
    fDocument->ContentsChanged(fPart, fTable->firstPosition() - 1);
    return true;
}

// Refuses to delete all columns for the same reason as DeleteRows: Qt would remove the whole table
// with them.
bool TRVTable::DeleteCols(int index, int count)
{
    TRVOwnEdit own(fDocument);
    if (!fTable || index < 0 || count < 1 || index + count > fTable->columns()
        || count >= fTable->columns()) {
        return false;
    }
    fTable->removeColumns(index, count);
    fDocument->ContentsChanged(fPart, fTable->firstPosition() - 1);
    return true;
}

// ----- operations on a rectangle of cells

TRVTableEditBlock::TRVTableEditBlock(const QTextTable *table, int caretPosition)
    : fCursor(table->document())
{
    // Qt's undo restores the position the outermost edit block's cursor had when it began.
    const int last = table->document()->characterCount() - 1;
    // A negative caret position stands for the start of the table. The clamp keeps the position
    // inside the document, whose last valid position is its character count less one.
    fCursor.setPosition(std::clamp(caretPosition >= 0 ? caretPosition : table->firstPosition(), 0,
                                   std::max(0, last)));
    // Edit blocks nest: when a caller has one open already, this one becomes part of the same undo
    // step, and the layout is brought up to date when the outermost ends.
    fCursor.beginEditBlock();
}

// Ends the block on every way out of the method that holds it. Where a TRVOwnEdit is declared
// ahead of the block, it outlives the block, as locals are destroyed in reverse order.
TRVTableEditBlock::~TRVTableEditBlock()
{
    fCursor.endEditBlock();
}

namespace {

// True when the whole cell, spans included, lies within the rectangle; a cell that merely overlaps
// it does not count.
bool Inside(const TRVCellRect &rect, const QTextTableCell &cell)
{
    return cell.row() >= rect.TopRow && cell.row() + cell.rowSpan() - 1 <= rect.BottomRow
           && cell.column() >= rect.LeftCol
           && cell.column() + cell.columnSpan() - 1 <= rect.RightCol;
}

} // namespace

// Clips the rectangle to the grid and widens it until no cell crosses its edge. The result can be
// larger than the argument. A missing table or an invalid rectangle gives a default one, so
// callers that check IsValid() on the result need no test of the table.
TRVCellRect TRVTable::Normalized(TRVCellRect rect) const
{
    if (!fTable || !rect.IsValid()) {
        return {};
    }
    rect.TopRow = std::clamp(rect.TopRow, 0, fTable->rows() - 1);
    // The lower bound is the top row already clipped, so the bottom row cannot end up above it.
    rect.BottomRow = std::clamp(rect.BottomRow, rect.TopRow, fTable->rows() - 1);
    rect.LeftCol = std::clamp(rect.LeftCol, 0, fTable->columns() - 1);
    rect.RightCol = std::clamp(rect.RightCol, rect.LeftCol, fTable->columns() - 1);
    bool grown = true;
    // One pass may not be enough, as a cell taken in at the edge can move the top or left edge
    // back past positions already visited. Example with column 0 of rows 0 and 1: a cell over
    // columns 0-1 in row 0 moves the right edge to 1, a cell over columns 1-2 in row 1 moves it to
    // 2. The next pass finds nothing more and ends the loop. The edges only move outwards and stay
    // in the grid, so it terminates.
    while (grown) {
        grown = false;
        for (int r = rect.TopRow; r <= rect.BottomRow; ++r) {
            for (int c = rect.LeftCol; c <= rect.RightCol; ++c) {
                const QTextTableCell cell = fTable->cellAt(r, c);
                const TRVCellRect before = rect;
                rect.TopRow = std::min(rect.TopRow, cell.row());
                rect.LeftCol = std::min(rect.LeftCol, cell.column());
                rect.BottomRow = std::max(rect.BottomRow, cell.row() + cell.rowSpan() - 1);
                rect.RightCol = std::max(rect.RightCol, cell.column() + cell.columnSpan() - 1);
                grown = grown || !(before == rect);
            }
        }
    }
    return rect;
}

// Gives the selected cells of this table, or the caret's cell when the selection is not one of
// several cells in it. A null cursor, another document or a caret outside the table gives a
// default rectangle.
TRVCellRect TRVTable::SelectionBounds(const QTextCursor &cursor) const
{
    if (!fTable || cursor.isNull() || cursor.document() != fTable->document()) {
        return {};
    }
    // The current table is compared because a selection of cells may belong to a table nested in a
    // cell of this one; then the cell that holds the caret counts.
    if (cursor.hasComplexSelection() && cursor.currentTable() == fTable) {
        int firstRow = 0;
        int rows = 0;
        int firstCol = 0;
        int cols = 0;
        cursor.selectedTableCells(&firstRow, &rows, &firstCol, &cols);
        // Qt gives a start and a count, the rectangle holds inclusive edges: first row 1 with 2
        // rows becomes rows 1 to 2.
        return Normalized({firstRow, firstCol, firstRow + rows - 1, firstCol + cols - 1});
    }
    // The caret's cell: the one of this table whose frame is the innermost around the caret
    // below the table.
    const QTextTableCell cell = RVCellAtPosition(fTable, cursor.position());
    if (!cell.isValid()) {
        return {};
    }
    // Starts from the cell's first position and lets Normalized add its spans: a cell at row 0
    // that is two rows high gives rows 0 to 1.
    return Normalized({cell.row(), cell.column(), cell.row(), cell.column()});
}

// The rectangle is taken as it is, not widened. A position covered by a tall cell counts even when
// that cell starts outside the rectangle, and positions beyond the grid add nothing because
// RowSpan gives 0 there.
bool TRVTable::SelectionHasRowSpan(const TRVCellRect &rect) const
{
    if (!fTable || !rect.IsValid()) {
        return false;
    }
    for (int r = rect.TopRow; r <= rect.BottomRow; ++r) {
        for (int c = rect.LeftCol; c <= rect.RightCol; ++c) {
            if (RowSpan(r, c) > 1) {
                return true;
            }
        }
    }
    return false;
}

bool TRVTable::SelectionHasColSpan(const TRVCellRect &rect) const
{
    if (!fTable || !rect.IsValid()) {
        return false;
    }
    for (int r = rect.TopRow; r <= rect.BottomRow; ++r) {
        for (int c = rect.LeftCol; c <= rect.RightCol; ++c) {
            if (ColSpan(r, c) > 1) {
                return true;
            }
        }
    }
    return false;
}

// A rectangle can be merged when it lies in the grid, cuts through no cell and is not a single
// cell already. The second condition is tested by normalizing: if that changes the rectangle, some
// cell crossed its edge.
bool TRVTable::CanMergeSelectedCells(const TRVCellRect &rect) const
{
    if (!fTable || !rect.IsValid() || rect.BottomRow >= fTable->rows()
        || rect.RightCol >= fTable->columns() || !(Normalized(rect) == rect)) {
        return false;
    }
    const QTextTableCell first = fTable->cellAt(rect.TopRow, rect.LeftCol);
    // When both spans of the top left cell equal the size of the rectangle, that cell fills it and
    // nothing is left to merge. An unmerged cell selected alone ends here too, with 1 and 1.
    return first.rowSpan() != rect.RowCount() || first.columnSpan() != rect.ColCount();
}

bool TRVTable::MergeSelectedCells(const TRVCellRect &rect)
{
    if (!CanMergeSelectedCells(rect)) {
        return false;
    }
    return MergeCells(rect.TopRow, rect.LeftCol, rect.RowCount(), rect.ColCount());
}

bool TRVTable::SplitSelectedCellsVertically(const TRVCellRect &rect, int count)
{
    return SplitSelectedCells(rect, count, true);
}

bool TRVTable::SplitSelectedCellsHorizontally(const TRVCellRect &rect, int count)
{
    return SplitSelectedCells(rect, count, false);
}

// Splits the cells of the rectangle into `count` parts by adding lines to the grid and merging
// around them. The spans are recorded first, since all later steps are worked out from the grid as
// it was. A missing table shows as an invalid rectangle.
bool TRVTable::SplitSelectedCells(const TRVCellRect &selection, int count, bool intoColumns)
{
    TRVOwnEdit own(fDocument);
    const TRVCellRect rect = Normalized(selection);
    if (!rect.IsValid() || count < 2) {
        return false;
    }
    // Seen along the split axis ("lines" are columns for a vertical split, rows otherwise).
    const int first = intoColumns ? rect.LeftCol : rect.TopRow;
    const int last = intoColumns ? rect.RightCol : rect.BottomRow;
    struct Span
    {
        int Row, Col, RowSpan, ColSpan;
        bool Inside;
    };
    // Every cell reaching into the split lines is unmerged, the new lines inserted, and the
    // cells merged again at their new places: a cell of the rectangle as `count` cells as
    // long as itself, a cell beside the rectangle as one cell over all the new lines.
    std::vector<Span> spans;
    for (int r = 0; r < fTable->rows(); ++r) {
        for (int c = 0; c < fTable->columns(); ++c) {
            const QTextTableCell cell = fTable->cellAt(r, c);
            // Covered positions are passed over, so a merged cell is recorded once, at its start.
            if (cell.row() != r || cell.column() != c) {
                continue;
            }
            const int from = intoColumns ? c : r;
            const int to = from + (intoColumns ? cell.columnSpan() : cell.rowSpan()) - 1;
            // The whole table is searched, not just the rectangle: a cell above or beside it that
            // shares a split line has to be stretched over the new lines, or it would leave extra
            // cells in its row or column.
            if (to >= first && from <= last) {
                spans.push_back({r, c, cell.rowSpan(), cell.columnSpan(), Inside(rect, cell)});
            }
        }
    }
    TRVTableEditBlock block(fTable);
    const int changedFrom = fTable->firstPosition() - 1;
    for (const Span &span : spans) {
        if (span.RowSpan > 1 || span.ColSpan > 1) {
            // Qt lengthens a cell when lines are inserted in the middle of it. With the cells cut
            // to single positions first, an inserted line brings a cell of its own at each
            // crossing, which the merges below can group freely.
            fTable->splitCell(span.Row, span.Col, 1, 1);
        }
    }
    // Runs from the last line to the first, so that an insertion does not shift the lines still to
    // be handled. `count` - 1 lines follow each split line.
    for (int line = last; line >= first; --line) {
        if (intoColumns) {
            fTable->insertColumns(line + 1, count - 1);
        } else {
            // Goes through InsertRows rather than Qt, so that the list of row settings grows with
            // the grid.
            InsertRows(line + 1, count - 1);
        }
    }
    auto moved = [&](int line) {
        if (line <= first) {
            return line;
        }
        return line <= last ? first + (line - first) * count
                            : line + (last - first + 1) * (count - 1);
    };
    // A target of one position needs no merge and is left out.
    auto merge = [&](int row, int col, int rowSpan, int colSpan) {
        if (rowSpan > 1 || colSpan > 1) {
            fTable->mergeCells(row, col, rowSpan, colSpan);
        }
    };
    for (const Span &span : spans) {
        const int start = intoColumns ? span.Col : span.Row;
        const int length = intoColumns ? span.ColSpan : span.RowSpan;
        const int newStart = moved(start);
        const int end = start + length - 1;
        const int newEnd = moved(end) + (end >= first && end <= last ? count - 1 : 0);
        if (span.Inside) {
            for (int k = 0; k < count; ++k) {
                const int at = newStart + k * length;
                if (intoColumns) {
                    merge(span.Row, at, span.RowSpan, length);
                } else {
                    merge(at, span.Col, length, span.ColSpan);
                }
            }
        } else if (intoColumns) {
            merge(span.Row, newStart, span.RowSpan, newEnd - newStart + 1);
        } else {
            merge(newStart, span.Col, newEnd - newStart + 1, span.ColSpan);
        }
    }
    fDocument->ContentsChanged(fPart, changedFrom);
    return true;
}

// `rows` cuts the row spans to 1 and `cols` the column spans; with both, the cells end up single.
// The grid keeps its size, so the rectangle stays valid while the loop edits. Returns false when
// no cell had a span to cut, and then the document is not told of a change.
bool TRVTable::UnmergeSelectedCells(const TRVCellRect &selection, bool rows, bool cols)
{
    TRVOwnEdit own(fDocument);
    const TRVCellRect rect = Normalized(selection);
    if (!rect.IsValid() || (!rows && !cols)) {
        return false;
    }
    TRVTableEditBlock block(fTable);
    const int from = fTable->firstPosition() - 1;
    bool changed = false;
    for (int r = rect.TopRow; r <= rect.BottomRow; ++r) {
        for (int c = rect.LeftCol; c <= rect.RightCol; ++c) {
            const QTextTableCell cell = fTable->cellAt(r, c);
            if (cell.row() != r || cell.column() != c) {
                continue;
            }
            const int oldRows = cell.rowSpan();
            const int oldCols = cell.columnSpan();
            const int rowSpan = rows ? 1 : oldRows;
            const int colSpan = cols ? 1 : oldCols;
            // Nothing to cut in the directions asked for. The pieces made further down are also
            // passed over here when the loop reaches them.
            if (rowSpan == oldRows && colSpan == oldCols) {
                continue;
            }
            // Qt cuts every freed position into a cell of its own: the rows (columns) that
            // stay merged are joined again.
            fTable->splitCell(r, c, rowSpan, colSpan);
            // Rejoins the lower rows when only the row spans were cut. A cell of 2 rows by 3
            // columns keeps 1 by 3 at its start, and its second row, now three single cells, is
            // merged to 1 by 3 as well. With both directions cut, neither this loop nor the next
            // one runs.
            for (int k = 1; k < oldRows && rowSpan == 1 && colSpan > 1; ++k) {
                fTable->mergeCells(r + k, c, 1, colSpan);
            }
            // The same across: when only column spans were cut, the columns to the right of the
            // first get their full height back.
            for (int k = 1; k < oldCols && colSpan == 1 && rowSpan > 1; ++k) {
                fTable->mergeCells(r, c + k, rowSpan, 1);
            }
            changed = true;
        }
    }
    if (changed) {
        fDocument->ContentsChanged(fPart, from);
    }
    return changed;
}

// Deletes a row or column in which no cell starts, one that exists merely because cells from
// earlier lines span over it. It returns false when a cell starts in the line, before anything is
// changed. It opens no edit block, so the caller has to hold one for the cuts, the deletion and
// the merges to undo together.
bool TRVTable::DeleteEmptyLine(int line, bool row)
{
    // Qt leaves its grid stale when every cell of a removed row or column spans over it: the
    // covering cells are cut at the line first, so that it holds cells of its own, and
    // joined again over the lines after it.
    struct Cover
    {
        int Row, Col, RowSpan, ColSpan;
    };
    std::vector<Cover> covers;
    const int across = row ? fTable->columns() : fTable->rows();
    for (int k = 0; k < across; ++k) {
        const QTextTableCell cell = row ? fTable->cellAt(line, k) : fTable->cellAt(k, line);
        const int start = row ? cell.row() : cell.column();
        if (start == line) {
            return false; // a cell starts here: the line is not empty
        }
        const Cover cover{cell.row(), cell.column(), cell.rowSpan(), cell.columnSpan()};
        // A cell that covers the line at several positions is met once for each of them; comparing
        // its starting position keeps it in the list once.
        if (std::none_of(covers.begin(), covers.end(), [&](const Cover &c) {
                return c.Row == cover.Row && c.Col == cover.Col;
            })) {
            covers.push_back(cover);
        }
    }
    for (const Cover &c : covers) {
        if (row) {
            fTable->splitCell(c.Row, c.Col, line - c.Row, c.ColSpan);
        } else {
            fTable->splitCell(c.Row, c.Col, c.RowSpan, line - c.Col);
        }
    }
    // Uses the methods of the class, so that the deletion of a row takes its settings out of the
    // list as well.
    if (!(row ? DeleteRows(line, 1) : DeleteCols(line, 1))) {
        return false;
    }
    for (const Cover &c : covers) {
        // The old span less the deleted line. It is merged again only if lines of the cell
        // followed the deleted one: for rows 1 to 4 cut at 3 the span is 3, more than the 2 rows
        // kept, so three rows are joined. Had the cell ended at row 3, the span would be 2 and the
        // cell is already right.
        const int span = (row ? c.RowSpan : c.ColSpan) - 1;
        if (span > line - (row ? c.Row : c.Col)) {
            if (row) {
                fTable->mergeCells(c.Row, c.Col, span, c.ColSpan);
            } else {
                fTable->mergeCells(c.Row, c.Col, c.RowSpan, span);
            }
        }
    }
    return true;
}

// Removes the rows that no cell starts in and tells whether there were any. The cells over them
// get shorter, their contents stay.
bool TRVTable::DeleteEmptyRows()
{
    TRVOwnEdit own(fDocument);
    if (!fTable) {
        return false;
    }
    TRVTableEditBlock block(fTable);
    bool deleted = false;
    // Runs upwards, so that a deletion does not renumber the rows still to be checked. Row 0 is
    // left out because no cell can reach it from above: it always holds the start of a cell.
    for (int r = fTable->rows() - 1; r > 0; --r) {
        // The call stands before `deleted`, since the other way round || would stop checking rows
        // after the first success.
        deleted = DeleteEmptyLine(r, true) || deleted;
    }
    if (deleted) {
        fDocument->ContentsChanged(fPart, fTable->firstPosition() - 1);
    }
    return deleted;
}

bool TRVTable::DeleteEmptyCols()
{
    TRVOwnEdit own(fDocument);
    if (!fTable) {
        return false;
    }
    TRVTableEditBlock block(fTable);
    bool deleted = false;
    for (int c = fTable->columns() - 1; c > 0; --c) {
        deleted = DeleteEmptyLine(c, false) || deleted;
    }
    if (deleted) {
        fDocument->ContentsChanged(fPart, fTable->firstPosition() - 1);
    }
    return deleted;
}

// A covered position gives the text of the cell over it, and a position outside the grid an empty
// string.
QString TRVTable::CellText(int row, int col) const
{
    if (!fTable || row < 0 || col < 0 || row >= fTable->rows() || col >= fTable->columns()) {
        return QString();
    }
    const QTextTableCell cell = fTable->cellAt(row, col);
    QTextCursor cursor(fTable->document());
    cursor.setPosition(cell.firstPosition());
    cursor.setPosition(cell.lastPosition(), QTextCursor::KeepAnchor);
    QString text = cursor.selectedText();
    // Qt's selectedText separates paragraphs with U+2029; callers get ordinary line breaks
    // instead.
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return text;
}

// Rows can change places only if no cell ties one to another. A tall cell that starts above
// firstRow is found as well, because cellAt gives the covering cell together with its span. Cells
// spanning columns do not hinder sorting.
bool TRVTable::CanSortRows(int firstRow, int lastRow) const
{
    if (!fTable || firstRow < 0 || lastRow >= fTable->rows() || firstRow > lastRow) {
        return false;
    }
    for (int r = firstRow; r <= lastRow; ++r) {
        for (int c = 0; c < fTable->columns(); ++c) {
            if (fTable->cellAt(r, c).rowSpan() > 1) {
                return false;
            }
        }
    }
    return true;
}

namespace {

// A copy of one cell, detached from the table. The first paragraph's format is kept apart because
// the contents are put back into the paragraph an emptied cell still has, which needs that format
// set on it.
struct SortedCell
{
    int Col;
    int ColSpan;
    QTextCharFormat Format;
    QTextBlockFormat FirstBlock;
    QTextDocumentFragment Content;
};

// All that moves with a row: its cells and its entry in the list of row settings, next to the two
// forms of the sort key.
struct SortedRow
{
    QString Key;
    double Number = 0;
    QVariant Properties;
    std::vector<SortedCell> Cells;
};

// Selects the whole contents of a cell without the marks that bound it, so that copying or
// removing the selection leaves the grid alone. In an empty cell the selection is empty.
QTextCursor CellSelection(const QTextTableCell &cell, QTextDocument *doc)
{
    QTextCursor cursor(doc);
    cursor.setPosition(cell.firstPosition());
    cursor.setPosition(cell.lastPosition(), QTextCursor::KeepAnchor);
    return cursor;
}

} // namespace

// Copies all rows out, sorts the copies and writes them back in order. The rows cannot be moved
// one by one, because writing one would overwrite contents that a later one still needs. The
// number of rows does not change; their cells are emptied and filled again.
bool TRVTable::SortRows(int firstRow, int lastRow, const TRVTableSortOptions &options)
{
    TRVOwnEdit own(fDocument);
    if (!CanSortRows(firstRow, lastRow) || options.Col < 0 || options.Col >= fTable->columns()) {
        return false;
    }
    QTextDocument *doc = fTable->document();
    const QVariantList rowProps = RowPropertyList(fTable);
    std::vector<SortedRow> rows;
    for (int r = firstRow; r <= lastRow; ++r) {
        SortedRow row;
        // When the sort column is covered by a wide cell in this row, the text of that cell is the
        // key.
        row.Key = CellText(r, options.Col);
        bool ok = false;
        // Text that is no number becomes 0 and sorts among the numbers as such: "5", "abc" and
        // "-1" come out ascending as -1, abc, 5. The conversion follows the C locale, so "1,5"
        // counts as 0 too.
        row.Number = row.Key.trimmed().toDouble(&ok);
        row.Properties = rowProps.at(r);
        for (int c = 0; c < fTable->columns(); ++c) {
            const QTextTableCell cell = fTable->cellAt(r, c);
            if (cell.column() != c) {
                continue;
            }
            const QTextCursor content = CellSelection(cell, doc);
            row.Cells.push_back({c, cell.columnSpan(), cell.format(),
                                 cell.firstCursorPosition().blockFormat(),
                                 QTextDocumentFragment(content)});
        }
        rows.push_back(std::move(row));
    }
    QCollator collator;
    collator.setCaseSensitivity(options.CaseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive);
    // Digits are compared as characters in a text sort, which puts "10" before "9"; ordering by
    // value is what the Numbers option is for.
    collator.setNumericMode(false);
    // Descending order swaps the comparison instead of negating it. Equal keys are then less in
    // neither direction, as the sort requires, and with the stable sort such rows keep their
    // present order both ways.
    auto less = [&](const SortedRow &a, const SortedRow &b) {
        if (options.Numbers) {
            return options.Ascending ? a.Number < b.Number : b.Number < a.Number;
        }
        const int order = collator.compare(a.Key, b.Key);
        return options.Ascending ? order < 0 : order > 0;
    };
    std::stable_sort(rows.begin(), rows.end(), less);

    TRVTableEditBlock block(fTable);
    const int from = fTable->firstPosition() - 1;
    // Starts from the full list, so that the entries of rows outside the sorted range are written
    // back as they were.
    QVariantList newProps = rowProps;
    for (int i = 0; i < int(rows.size()); ++i) {
        const int r = firstRow + i;
        for (int c = 0; c < fTable->columns(); ++c) {
            const QTextTableCell cell = fTable->cellAt(r, c);
            if (cell.column() == c && cell.columnSpan() > 1) {
                // The target row may be merged differently from the row that moves in, so its wide
                // cells are cut to single ones before it takes the new arrangement.
                fTable->splitCell(r, c, 1, 1);
            }
        }
        for (int c = 0; c < fTable->columns(); ++c) {
            // Emptied before the merges below: Qt joins the contents of cells it merges, and old
            // text would end up in the new cell.
            CellSelection(fTable->cellAt(r, c), doc).removeSelectedText();
        }
        for (const SortedCell &sorted : rows.at(i).Cells) {
            if (sorted.ColSpan > 1) {
                fTable->mergeCells(r, sorted.Col, 1, sorted.ColSpan);
            }
            // Fetched after the merge, which changes the grid, so that format and contents go to
            // the cell as it now stands.
            QTextTableCell cell = fTable->cellAt(r, sorted.Col);
            cell.setFormat(sorted.Format);
            QTextCursor cursor = cell.firstCursorPosition();
            cursor.setBlockFormat(sorted.FirstBlock);
            // Noted before the insertion, which moves the cursor to the end of the new contents;
            // the two positions bound what was inserted. Tables nested in the contents are created
            // anew by Qt, hence the call to NoteNewTables for that range.
            const int start = cursor.position();
            cursor.insertFragment(sorted.Content);
            fDocument->NoteNewTables(fPart, fTable.data(), start, cursor.position());
        }
        newProps[r] = rows.at(i).Properties;
    }
    EditTableFormat(fTable.data(),
                    [&](QTextTableFormat &f) { f.setProperty(RVProp::TableRowProps, newProps); });
    fDocument->ContentsChanged(fPart, from);
    return true;
}

QString TRVTable::Tag() const
{
    return fTable ? fTable->format().stringProperty(RVProp::TableTag) : QString();
}

bool TRVTable::SetTag(const QString &tag)
{
    TRVOwnEdit own(fDocument);
    if (!fTable) {
        return false;
    }
    EditTableFormat(fTable.data(),
                    [&](QTextTableFormat &f) { SetOrClear(f, RVProp::TableTag, tag); });
    fDocument->ContentsChanged(fPart, fTable->firstPosition() - 1);
    return true;
}

namespace {

// The properties Qt's formats have no field for, kept in one map under these names.
TRVColor MapColor(const QVariantMap &map, const char *name)
{
    return TRVColor::FromVariant(map.value(QLatin1String(name)));
}

// The fallback stands for a missing entry only; a stored 0 is returned as 0.
int MapInt(const QVariantMap &map, const char *name, int fallback)
{
    const QVariant value = map.value(QLatin1String(name));
    return value.isValid() ? value.toInt() : fallback;
}

// "None" is stored by leaving the entry out, so a map filled from empty has no trace of an unset
// colour, and MapColor then passes an invalid variant to FromVariant.
void PutColor(QVariantMap &map, const char *name, const TRVColor &color)
{
    if (color.isValid()) {
        map.insert(QLatin1String(name), color.ToVariant());
    }
}

// A background colour drawn with its opacity.
QBrush BackgroundBrush(QColor color, int opacity)
{
    // Opacity is in thousandths of a per cent: 50000 gives an alpha of 0.5. Values outside the
    // range are clipped, and an alpha the colour already has is replaced.
    color.setAlphaF(std::clamp(opacity, 0, 100000) / 100000.0);
    return QBrush(color);
}

// Any other value, the default one included, gives top. Callers therefore have to replace a cell's
// default by the value of its row before they ask.
QTextCharFormat::VerticalAlignment QtCellAlignment(int vAlign)
{
    return vAlign == TRVTable::rvcMiddle   ? QTextCharFormat::AlignMiddle
           : vAlign == TRVTable::rvcBottom ? QTextCharFormat::AlignBottom
                                           : QTextCharFormat::AlignTop;
}

// Decides who paints the colour behind a table or cell: Qt when no picture is shown, the views
// otherwise. An image kept with the style rvbsColor does not count as shown.
bool ShowsPicture(const QImage &image, TRVTable::TBackgroundStyle style)
{
    return !image.isNull() && style != TRVTable::rvbsColor;
}

QTextFrameFormat::BorderStyle QtBorderStyle(TRVTable::TBorderStyle style)
{
    switch (style) {
    case TRVTable::rvtbRaised:
    case TRVTable::rvtbRaisedColor:
        return QTextFrameFormat::BorderStyle_Outset;
    case TRVTable::rvtbLowered:
    case TRVTable::rvtbLoweredColor:
        return QTextFrameFormat::BorderStyle_Inset;
    case TRVTable::rvtbColor:
        break;
    }
    return QTextFrameFormat::BorderStyle_Solid;
}

// Qt draws a cell's own border colour only on sides with a style of the cell's own: each
// visible side gets the table's cell border width and style, in the cell's colour or else
// the table's; a hidden side has none and leaves the edge to its neighbour.
void ApplyCellBorders(QTextTableCellFormat &f, const TRVTable::Properties &table)
{
    // A format without the property shows all four sides. The bits are 1 left, 2 top, 4 right and
    // 8 bottom, so 5 stands for left and right.
    const int visible = f.hasProperty(RVProp::CellVisibleBorders)
                            ? f.intProperty(RVProp::CellVisibleBorders)
                            : 0xF;
    // Visible sides and colour are read from the format passed in, so a caller that changes them
    // has to store both in it before this call.
    const TRVColor own = TRVColor::FromVariant(f.property(RVProp::CellBorderColor));
    const TRVColor color = own.isValid()                     ? own
                           : table.CellBorderColor.isValid() ? table.CellBorderColor
                           : table.BorderColor.isValid()     ? table.BorderColor
                                                             : TRVColor(Qt::black);
    const int width = std::max(0, table.CellBorderWidth);
    const QTextFrameFormat::BorderStyle style = QtBorderStyle(table.CellBorderStyle);
    auto side = [&](int bit) { return visible & bit ? width : 0; };
    // A border width of 0 also means no style, so that a visible side without width does not take
    // the edge from its neighbour.
    auto kind = [&](int bit) {
        return visible & bit && width > 0 ? style : QTextFrameFormat::BorderStyle_None;
    };
    f.setLeftBorder(side(1));
    f.setTopBorder(side(2));
    f.setRightBorder(side(4));
    f.setBottomBorder(side(8));
    f.setLeftBorderStyle(kind(1));
    f.setTopBorderStyle(kind(2));
    f.setRightBorderStyle(kind(4));
    f.setBottomBorderStyle(kind(8));
    f.setBorderBrush(color.ToQColor());
}

} // namespace

TRVTable::Properties TRVTable::GetProperties() const
{
    return fTable ? PropertiesOf(fTable->format()) : Properties();
}

// The reverse of the writing in SetProperties. Fields with a counterpart in Qt are read from
// there, the rest from custom properties and the TableExtra map, with fallbacks for tables that
// have none of them. A value added here has to be written there too, or it is lost with the next
// change.
TRVTable::Properties TRVTable::PropertiesOf(const QTextTableFormat &f)
{
    Properties p;
    p.BorderWidth = qRound(f.border());
    // A missing property means a width of 1, while a stored 0 stays 0; intProperty alone would
    // give 0 for both.
    p.CellBorderWidth = f.hasProperty(RVProp::TableCellBorderWidth)
                            ? f.intProperty(RVProp::TableCellBorderWidth)
                            : 1;
    p.CellPadding = qRound(f.cellPadding());
    p.CellSpacing = qRound(f.cellSpacing());
    p.BestWidth = f.intProperty(RVProp::TableBestWidth);
    if (f.hasProperty(RVProp::TableColor)) {
        p.Color = TRVColor::FromVariant(f.property(RVProp::TableColor));
    }
    if (f.hasProperty(RVProp::TableBorderColor)) {
        p.BorderColor = TRVColor::FromVariant(f.property(RVProp::TableBorderColor));
    }
    if (f.hasProperty(RVProp::TableCellBorderColor)) {
        p.CellBorderColor = TRVColor::FromVariant(f.property(RVProp::TableCellBorderColor));
    }
    p.HAlign = f.intProperty(RVProp::TableHAlign);
    p.HeadingRowCount = f.headerRowCount();
    const QVariantMap x = f.property(RVProp::TableExtra).toMap();
    // Without an entry of its own the vertical padding equals the horizontal one just read, so the
    // order of these lines matters.
    p.CellVPadding = MapInt(x, "CellVPadding", p.CellPadding);
    if (f.hasProperty(RVProp::TableExtra)) {
        // The map holds the spacing as it was set, while Qt's field has negative values raised to
        // 0. A spacing of -1 is read back as -1 this way. It comes before the vertical spacing,
        // which falls back on the result.
        p.CellSpacing = MapInt(x, "CellSpacing", p.CellSpacing);
    }
    p.CellVSpacing = MapInt(x, "CellVSpacing", p.CellSpacing);
    p.BorderHSpacing = MapInt(x, "BorderHSpacing", 0);
    p.BorderVSpacing = MapInt(x, "BorderVSpacing", 0);
    p.Opacity = MapInt(x, "Opacity", 100000);
    p.BorderLightColor = MapColor(x, "BorderLightColor");
    p.BorderStyle = TBorderStyle(MapInt(x, "BorderStyle", rvtbColor));
    p.VisibleBorders = MapInt(x, "VisibleBorders", 0xF);
    p.CellBorderLightColor = MapColor(x, "CellBorderLightColor");
    p.CellBorderStyle = TBorderStyle(MapInt(x, "CellBorderStyle", rvtbColor));
    p.BackgroundImage = x.value(QStringLiteral("BackgroundImage")).value<QImage>();
    p.BackgroundStyle = TBackgroundStyle(MapInt(x, "BackgroundStyle", rvbsColor));
    p.RowsSplit = MapInt(x, "RowsSplit", 1) != 0;
    p.HeadingRowColor = MapColor(x, "HeadingRowColor");
    p.LastRowColor = MapColor(x, "LastRowColor");
    p.OddRowsColor = MapColor(x, "OddRowsColor");
    p.EvenRowsColor = MapColor(x, "EvenRowsColor");
    p.FirstColumnColor = MapColor(x, "FirstColumnColor");
    p.LastColumnColor = MapColor(x, "LastColumnColor");
    p.OddColumnsColor = MapColor(x, "OddColumnsColor");
    p.EvenColumnsColor = MapColor(x, "EvenColumnsColor");
    p.RowBandSize = MapInt(x, "RowBandSize", 1);
    p.ColBandSize = MapInt(x, "ColBandSize", 1);
    return p;
}

// Writes the whole set of properties, not just those that differ; to change one, start from
// GetProperties. Cells are updated first, then the table's format, all in one undo step.
bool TRVTable::SetProperties(const Properties &p)
{
    TRVOwnEdit own(fDocument);
    if (!fTable) {
        return false;
    }
    TRVTableEditBlock block(fTable.data());
    // Taken once, ahead of the loop: the loop changes paddings and borders, not pictures, so the
    // answer still holds when the background is chosen below.
    const bool anyCellPicture = AnyCellShowsPicture();
    // Qt pads a table's cells alike on all sides, so the paddings go on each cell, with the
    // cell border widths. Cells inserted later copy them from their neighbours.
    for (int r = 0; r < fTable->rows(); ++r) {
        for (int c = 0; c < fTable->columns(); ++c) {
            QTextTableCell cell = fTable->cellAt(r, c);
            // A merged cell is handled once, at its starting position.
            if (cell.row() != r || cell.column() != c) {
                continue;
            }
            const QTextTableCellFormat before = cell.format().toTableCellFormat();
            QTextTableCellFormat f = before;
            f.setTopPadding(p.CellVPadding);
            f.setBottomPadding(p.CellVPadding);
            f.setLeftPadding(p.CellPadding);
            f.setRightPadding(p.CellPadding);
            ApplyCellBorders(f, p);
            // A cell that already looks as required is not written, which spares the document a
            // format change for it.
            if (f != before) {
                cell.setFormat(f);
            }
        }
    }
    EditTableFormat(fTable.data(), [&](QTextTableFormat &f) {
        f.setBorder(p.BorderWidth);
        f.setProperty(RVProp::TableCellBorderWidth, p.CellBorderWidth);
        f.setCellPadding(p.CellPadding);
        // Cells sharing their borders are drawn as one collapsed grid.
        f.setCellSpacing(std::max(0, p.CellSpacing));
        // A spacing of 0 or less means shared borders: -1 gives Qt a spacing of 0 together with
        // collapsed borders. The value itself is kept in the map below.
        f.setBorderCollapse(p.CellSpacing <= 0);
        // Qt keeps one space between the frame and the cells for all four sides.
        f.setPadding(std::max(p.BorderHSpacing, p.BorderVSpacing));
        f.setBorderStyle(QtBorderStyle(p.BorderStyle));
        f.setProperty(RVProp::TableBestWidth, p.BestWidth);
        // The sign carries the unit: 300 is a fixed width of 300, -50 is 50 per cent of the space
        // available, and 0 leaves the width to the layout, for which a width set earlier has to be
        // cleared.
        if (p.BestWidth > 0) {
            f.setWidth(QTextLength(QTextLength::FixedLength, p.BestWidth));
        } else if (p.BestWidth < 0) {
            f.setWidth(QTextLength(QTextLength::PercentageLength, -p.BestWidth));
        } else {
            f.clearProperty(QTextFormat::FrameWidth);
        }
        if (p.Color.isValid()) {
            f.setProperty(RVProp::TableColor, p.Color.ToVariant());
        } else {
            f.clearProperty(RVProp::TableColor);
        }
        // Under a picture the views draw the colour themselves, before the picture; Qt
        // would draw it over the pictures of the cells.
        if (p.Color.isValid() && !ShowsPicture(p.BackgroundImage, p.BackgroundStyle)
            && !anyCellPicture) {
            f.setBackground(BackgroundBrush(p.Color, p.Opacity));
        } else {
            f.clearBackground();
        }
        if (p.BorderColor.isValid()) {
            f.setProperty(RVProp::TableBorderColor, p.BorderColor.ToVariant());
            f.setBorderBrush(p.BorderColor.ToQColor());
        } else {
            f.clearProperty(RVProp::TableBorderColor);
            f.clearProperty(QTextFormat::FrameBorderBrush);
        }
        if (p.CellBorderColor.isValid()) {
            f.setProperty(RVProp::TableCellBorderColor, p.CellBorderColor.ToVariant());
        } else {
            f.clearProperty(RVProp::TableCellBorderColor);
        }
        f.setProperty(RVProp::TableHAlign, p.HAlign);
        // 1 centres the table and 2 puts it at the right; other values count as left for Qt, while
        // the property keeps the number as given.
        f.setAlignment(p.HAlign == 1   ? Qt::AlignHCenter
                       : p.HAlign == 2 ? Qt::AlignRight
                                       : Qt::AlignLeft);
        f.setHeaderRowCount(p.HeadingRowCount);
        // Built from empty rather than from the stored map, so that a colour or picture no longer
        // set disappears with its entry.
        QVariantMap x;
        x.insert(QStringLiteral("CellVPadding"), p.CellVPadding);
        x.insert(QStringLiteral("CellSpacing"), p.CellSpacing);
        x.insert(QStringLiteral("CellVSpacing"), p.CellVSpacing);
        x.insert(QStringLiteral("BorderHSpacing"), p.BorderHSpacing);
        x.insert(QStringLiteral("BorderVSpacing"), p.BorderVSpacing);
        x.insert(QStringLiteral("Opacity"), p.Opacity);
        PutColor(x, "BorderLightColor", p.BorderLightColor);
        x.insert(QStringLiteral("BorderStyle"), int(p.BorderStyle));
        x.insert(QStringLiteral("VisibleBorders"), p.VisibleBorders);
        PutColor(x, "CellBorderLightColor", p.CellBorderLightColor);
        x.insert(QStringLiteral("CellBorderStyle"), int(p.CellBorderStyle));
        if (!p.BackgroundImage.isNull()) {
            x.insert(QStringLiteral("BackgroundImage"), p.BackgroundImage);
        }
        x.insert(QStringLiteral("BackgroundStyle"), int(p.BackgroundStyle));
        x.insert(QStringLiteral("RowsSplit"), p.RowsSplit ? 1 : 0);
        PutColor(x, "HeadingRowColor", p.HeadingRowColor);
        PutColor(x, "LastRowColor", p.LastRowColor);
        PutColor(x, "OddRowsColor", p.OddRowsColor);
        PutColor(x, "EvenRowsColor", p.EvenRowsColor);
        PutColor(x, "FirstColumnColor", p.FirstColumnColor);
        PutColor(x, "LastColumnColor", p.LastColumnColor);
        PutColor(x, "OddColumnsColor", p.OddColumnsColor);
        PutColor(x, "EvenColumnsColor", p.EvenColumnsColor);
        x.insert(QStringLiteral("RowBandSize"), p.RowBandSize);
        x.insert(QStringLiteral("ColBandSize"), p.ColBandSize);
        f.setProperty(RVProp::TableExtra, x);
    });
    fDocument->ContentsChanged(fPart, fTable->firstPosition() - 1);
    return true;
}

// Missing entries read as false and 0, which is also what a row without settings gives.
TRVTable::RowProperties TRVTable::GetRowProperties(int row) const
{
    RowProperties p;
    if (!fTable || row < 0 || row >= fTable->rows()) {
        return p;
    }
    const QVariantMap map = RowPropertyList(fTable).at(row).toMap();
    p.KeepTogether = map.value(QStringLiteral("KeepTogether")).toBool();
    p.PageBreakBefore = map.value(QStringLiteral("PageBreakBefore")).toBool();
    p.MinHeight = map.value(QStringLiteral("MinHeight")).toInt();
    p.VAlign = map.value(QStringLiteral("VAlign")).toInt();
    return p;
}

// Replaces the row's settings as a whole and passes its vertical alignment on to the cells that
// have none of their own.
bool TRVTable::SetRowProperties(int row, const RowProperties &p)
{
    TRVOwnEdit own(fDocument);
    if (!fTable || row < 0 || row >= fTable->rows()) {
        return false;
    }
    QVariantList rows = RowPropertyList(fTable);
    QVariantMap map;
    map.insert(QStringLiteral("KeepTogether"), p.KeepTogether);
    map.insert(QStringLiteral("PageBreakBefore"), p.PageBreakBefore);
    map.insert(QStringLiteral("MinHeight"), p.MinHeight);
    map.insert(QStringLiteral("VAlign"), p.VAlign);
    rows[row] = map;
    TRVTableEditBlock block(fTable.data());
    EditTableFormat(fTable.data(),
                    [&](QTextTableFormat &f) { f.setProperty(RVProp::TableRowProps, rows); });
    // The cells on Default follow their row.
    for (int c = 0; c < fTable->columns(); ++c) {
        QTextTableCell cell = fTable->cellAt(row, c);
        QTextTableCellFormat f = cell.format().toTableCellFormat();
        // Left alone are covered positions, cells with an alignment of their own and cells already
        // aligned this way. A cell over several rows follows the one it starts in.
        if (cell.row() != row || cell.column() != c
            || f.intProperty(RVProp::CellVAlign) != rvcVDefault
            || f.verticalAlignment() == QtCellAlignment(p.VAlign)) {
            continue;
        }
        f.setVerticalAlignment(QtCellAlignment(p.VAlign));
        cell.setFormat(f);
    }
    fDocument->ContentsChanged(fPart, fTable->firstPosition() - 1);
    return true;
}

TRVTable::CellProperties TRVTable::GetCellProperties(int row, int col) const
{
    if (!fTable || row < 0 || col < 0 || row >= fTable->rows() || col >= fTable->columns()) {
        return CellProperties();
    }
    return CellPropertiesOf(fTable->cellAt(row, col).format());
}

// The reverse of the writing in SetCellProperties. It takes a bare format, so AnyCellShowsPicture
// can use it as well as the getter. Missing properties mean all four borders visible, full opacity
// and no picture.
TRVTable::CellProperties TRVTable::CellPropertiesOf(const QTextFormat &f)
{
    CellProperties p;
    p.BestWidth = f.intProperty(RVProp::CellBestWidth);
    p.BestHeight = f.intProperty(RVProp::CellBestHeight);
    if (f.hasProperty(RVProp::CellColor)) {
        p.Color = TRVColor::FromVariant(f.property(RVProp::CellColor));
    }
    if (f.hasProperty(RVProp::CellBorderColor)) {
        p.BorderColor = TRVColor::FromVariant(f.property(RVProp::CellBorderColor));
    }
    p.VAlign = f.intProperty(RVProp::CellVAlign);
    p.VisibleBorders = f.hasProperty(RVProp::CellVisibleBorders)
                           ? f.intProperty(RVProp::CellVisibleBorders)
                           : 0xF;
    const QVariantMap x = f.property(RVProp::CellExtra).toMap();
    p.IgnoreContentHeight = MapInt(x, "IgnoreContentHeight", 0) != 0;
    p.Opacity = MapInt(x, "Opacity", 100000);
    p.BorderLightColor = MapColor(x, "BorderLightColor");
    p.Rotation = MapInt(x, "Rotation", 0);
    p.BackgroundImage = x.value(QStringLiteral("BackgroundImage")).value<QImage>();
    p.BackgroundStyle = TBackgroundStyle(MapInt(x, "BackgroundStyle", rvbsColor));
    return p;
}

// A covered position changes the cell lying over it. The settings are replaced as a whole, and `f`
// is a copy: the table changes when it is handed to setFormat further down.
bool TRVTable::SetCellProperties(int row, int col, const CellProperties &p)
{
    TRVOwnEdit own(fDocument);
    if (!fTable || row < 0 || col < 0 || row >= fTable->rows() || col >= fTable->columns()) {
        return false;
    }
    QTextTableCell cell = fTable->cellAt(row, col);
    QTextTableCellFormat f = cell.format().toTableCellFormat();
    f.setProperty(RVProp::CellBestWidth, p.BestWidth);
    f.setProperty(RVProp::CellBestHeight, p.BestHeight);
    // Cell formats are merged by Qt, so "none" is written as an invalid colour value. Under a
    // picture the views draw the colour themselves, before the picture.
    f.setProperty(RVProp::CellColor, p.Color.ToVariant());
    f.setBackground(p.Color.isValid() && !ShowsPicture(p.BackgroundImage, p.BackgroundStyle)
                        ? BackgroundBrush(p.Color, p.Opacity)
                        : QBrush(Qt::NoBrush));
    f.setProperty(RVProp::CellBorderColor, p.BorderColor.ToVariant());
    f.setProperty(RVProp::CellVAlign, p.VAlign);
    // A cell on Default is aligned as its row.
    f.setVerticalAlignment(
        QtCellAlignment(p.VAlign == rvcVDefault ? GetRowProperties(row).VAlign : p.VAlign));
    f.setProperty(RVProp::CellVisibleBorders, p.VisibleBorders);
    // Has to follow the lines that store the border colour and the visible sides, since it reads
    // both from `f`. Width, style and the fallback colours come from the table.
    ApplyCellBorders(f, GetProperties());
    QVariantMap x;
    x.insert(QStringLiteral("IgnoreContentHeight"), p.IgnoreContentHeight ? 1 : 0);
    x.insert(QStringLiteral("Opacity"), p.Opacity);
    PutColor(x, "BorderLightColor", p.BorderLightColor);
    x.insert(QStringLiteral("Rotation"), p.Rotation);
    if (!p.BackgroundImage.isNull()) {
        x.insert(QStringLiteral("BackgroundImage"), p.BackgroundImage);
    }
    x.insert(QStringLiteral("BackgroundStyle"), int(p.BackgroundStyle));
    f.setProperty(RVProp::CellExtra, x);
    TRVTableEditBlock block(fTable.data());
    // The old state, read before the new format is set; the comparison below needs both.
    const CellProperties before = CellPropertiesOf(cell.format());
    cell.setFormat(f);
    // The table's colour goes under the cells' pictures: the views draw it then, not Qt.
    if (ShowsPicture(before.BackgroundImage, before.BackgroundStyle)
        != ShowsPicture(p.BackgroundImage, p.BackgroundStyle)) {
        // Reached only if the cell gained or lost a shown picture, as nothing else in a cell
        // changes who paints the table's colour.
        const Properties table = GetProperties();
        // Asked after the cell has its new format. When this cell lost the last picture in the
        // table, no cell shows one any more and the colour goes back to Qt; while another one
        // remains, the views keep drawing it.
        const bool qtDrawsColor = table.Color.isValid()
                                  && !ShowsPicture(table.BackgroundImage, table.BackgroundStyle)
                                  && !AnyCellShowsPicture();
        EditTableFormat(fTable.data(), [&](QTextTableFormat &tf) {
            if (qtDrawsColor) {
                tf.setBackground(BackgroundBrush(table.Color, table.Opacity));
            } else {
                tf.clearBackground();
            }
        });
    }
    fDocument->ContentsChanged(fPart, fTable->firstPosition() - 1);
    return true;
}

// Needs a table: it is used without a test, so callers have to check first. It reads the formats
// as they are at that moment, which makes the place of the call matter in SetCellProperties.
bool TRVTable::AnyCellShowsPicture() const
{
    for (int r = 0; r < fTable->rows(); ++r) {
        for (int c = 0; c < fTable->columns(); ++c) {
            const CellProperties cell = CellPropertiesOf(fTable->cellAt(r, c).format());
            if (ShowsPicture(cell.BackgroundImage, cell.BackgroundStyle)) {
                return true;
            }
        }
    }
    return false;
}

// Prefers the cell's own width when that is above 0, else adds up the columns it spans; outside
// the grid it gives 0. A column without an entry, or of variable length, counts as 100: a cell
// over a column fixed at 80 and one without an entry is 180 wide.
int TRVTable::CellWidth(int row, int col) const
{
    if (!fTable || row < 0 || col < 0 || row >= fTable->rows() || col >= fTable->columns()) {
        return 0;
    }
    const QTextTableCell cell = fTable->cellAt(row, col);
    const int best = cell.format().intProperty(RVProp::CellBestWidth);
    if (best > 0) {
        return best;
    }
    const QList<QTextLength> widths = fTable->format().columnWidthConstraints();
    int width = 0;
    for (int c = cell.column(); c < cell.column() + cell.columnSpan(); ++c) {
        if (c < widths.size() && widths.at(c).type() != QTextLength::VariableLength) {
            width += qRound(widths.at(c).rawValue());
        } else {
            width += 100;
        }
    }
    return width;
}
