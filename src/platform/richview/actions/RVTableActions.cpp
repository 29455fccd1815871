/*
 * Carries out the table commands: selecting parts, adding and deleting rows or columns, changing
 * cell properties, converting a table to text and inserting a new one. Commands that edit an
 * existing table find it with RVCurrentTable, once in UpdateTarget to enable the action and again
 * in ExecuteTarget before the edit. The cell property commands share one loop over the selected
 * rectangle, in which a subclass decides just the change to a cell and the check mark. Edits read
 * the bounds of the selection first, because changing the table moves positions, and place the
 * caret last.
 */
#include "platform/richview/actions/RVTableActions.h"

#include "platform/richview/actions/internal/ActionEdit.h"
#include "platform/richview/model/RVDocument.h"

#include <QTextCursor>
#include <QTextEdit>
#include <QTextTable>
#include <algorithm>

// Finds the table through the cell that holds the caret, which is the moving end of a selection.
// An invalid table comes back when the caret is in no cell, so callers test IsValid. The editor
// must not be null.
TRVTable RVCurrentTable(QTextEdit *editor)
{
    const TRVLocation location = LocateInEditor(editor, editor->textCursor().position());
    if (!location.Data.IsValid() || !location.Data.IsCell()) {
        return {};
    }
    return location.Data.ParentTable();
}

// ----- TrvActionTableCell

void TrvActionTableCell::ExecuteTarget(QTextEdit *target)
{
    // The table is looked up again and not taken from UpdateTarget, as the caret may have moved
    // since. The result of ApplyToTable is not passed on.
    TRVTable table = RVCurrentTable(target);
    if (table.IsValid() && CanApplyToTable(table)) {
        ApplyToTable(target, table);
    }
}

// Applies the same two table tests as ExecuteTarget and adds CanEdit, so an enabled action finds
// something to work on as long as the caret stays put.
void TrvActionTableCell::UpdateTarget(QTextEdit *target)
{
    const TRVTable table = RVCurrentTable(target);
    setEnabled(CanEdit(target) && table.IsValid() && CanApplyToTable(table));
}

// ----- selecting

TrvActionTableSelect::TrvActionTableSelect(QObject *parent, TRVAControlPanel *panel, TPart part)
    : TrvAction(parent, panel)
    , fPart(part)
{}

// Asks for a table at the caret and makes no editing check, since selecting changes no text.
bool TrvActionTableSelect::HandlesTarget(QTextEdit *target) const
{
    return target && target->textCursor().currentTable() != nullptr;
}

// Works out a rectangle of cells from the selection or the caret cell, widens it to whole rows,
// whole columns or the whole table, and selects from its first to its last cell. rvtsCell leaves
// early, because it selects text inside one cell and not a rectangle.
void TrvActionTableSelect::ExecuteTarget(QTextEdit *target)
{
    QTextCursor cursor = target->textCursor();
    QTextTable *table = cursor.currentTable();
    if (!table) {
        return;
    }
    int firstRow = 0;
    int rowCount = 0;
    int firstCol = 0;
    int colCount = 0;
    // A complex selection is Qt's term for one that covers several cells. Otherwise the caret's
    // cell is the rectangle, with its spans: a cell in row 1 that spans two rows gives firstRow 1
    // and rowCount 2, so the last row is 1 + 2 - 1 = 2.
    if (cursor.hasComplexSelection()) {
        cursor.selectedTableCells(&firstRow, &rowCount, &firstCol, &colCount);
    } else {
        const QTextTableCell cell = RVCellAtPosition(table, cursor.position());
        firstRow = cell.row();
        firstCol = cell.column();
        rowCount = cell.rowSpan();
        colCount = cell.columnSpan();
    }
    int fromRow = firstRow;
    int toRow = firstRow + rowCount - 1;
    int fromCol = firstCol;
    int toCol = firstCol + colCount - 1;
    switch (fPart) {
    case rvtsTable:
        fromRow = 0;
        toRow = table->rows() - 1;
        fromCol = 0;
        toCol = table->columns() - 1;
        break;
    // The row range stays as found and the columns are opened to the full width: in a table of
    // four columns they run from 0 to 3.
    case rvtsRows:
        fromCol = 0;
        toCol = table->columns() - 1;
        break;
    case rvtsCols:
        fromRow = 0;
        toRow = table->rows() - 1;
        break;
    // Anchor and caret stay in one cell, so Qt treats this as an ordinary text selection. An empty
    // cell gives an empty selection.
    case rvtsCell: {
        const QTextTableCell cell = RVCellAtPosition(table, cursor.position());
        cursor.setPosition(cell.firstPosition());
        cursor.setPosition(cell.lastPosition(), QTextCursor::KeepAnchor);
        target->setTextCursor(cursor);
        return;
    }
    }
    // The anchor goes to the start of the first cell and the caret to the end of the last one; Qt
    // turns a selection between two cells into the rectangle they span. If both corners are the
    // same cell, just its text is selected.
    cursor.setPosition(table->cellAt(fromRow, fromCol).firstPosition());
    cursor.setPosition(table->cellAt(toRow, toCol).lastPosition(), QTextCursor::KeepAnchor);
    target->setTextCursor(cursor);
}

TrvActionTableSelectTable::TrvActionTableSelectTable(QObject *parent, TRVAControlPanel *panel)
    : TrvActionTableSelect(parent, panel, rvtsTable)
{
    // The call passes the key of the text, the caption with & before its access key, and a hint
    // whose short and long parts are divided by a bar. The other constructors here follow the same
    // form.
    SetCaptionKey(QStringLiteral("rvam_act_TableSelectTable"), QStringLiteral("Select &Table"),
                  QStringLiteral("Select Table|Selects the whole table"));
}

TrvActionTableSelectRows::TrvActionTableSelectRows(QObject *parent, TRVAControlPanel *panel)
    : TrvActionTableSelect(parent, panel, rvtsRows)
{
    SetCaptionKey(QStringLiteral("rvam_act_TableSelectRows"), QStringLiteral("Select &Rows"),
                  QStringLiteral("Select Rows|Selects the rows of the selected cells"));
}

TrvActionTableSelectCols::TrvActionTableSelectCols(QObject *parent, TRVAControlPanel *panel)
    : TrvActionTableSelect(parent, panel, rvtsCols)
{
    SetCaptionKey(QStringLiteral("rvam_act_TableSelectCols"), QStringLiteral("Select &Columns"),
                  QStringLiteral("Select Columns|Selects the columns of the selected cells"));
}

TrvActionTableSelectCell::TrvActionTableSelectCell(QObject *parent, TRVAControlPanel *panel)
    : TrvActionTableSelect(parent, panel, rvtsCell)
{
    // The access key is E because C is taken by the columns; the four select commands use T, R, C
    // and E.
    SetCaptionKey(QStringLiteral("rvam_act_TableSelectCell"), QStringLiteral("Select C&ell"),
                  QStringLiteral("Select Cell|Selects the content of the current cell"));
}

// ----- rows, columns and cells

namespace {

// The cell holding the caret (the moving end of a selection), as its main cell.
QTextTableCell CaretCell(QTextEdit *editor, const TRVTable &table)
{
    return RVCellAtPosition(table.TextTable(), editor->textCursor().position());
}

// Clamps the wanted cell into the table as it is now, so that callers can pass a row or column
// from before a deletion: after rows 3 and 4 of five rows are deleted, row 3 becomes row 2, the
// last one. The table must have at least one row and one column, as std::clamp needs a valid
// range.
void PutCaretInCell(QTextEdit *editor, const TRVTable &table, int row, int col)
{
    QTextTable *t = table.TextTable();
    const QTextTableCell cell
        = t->cellAt(std::clamp(row, 0, t->rows() - 1), std::clamp(col, 0, t->columns() - 1));
    if (cell.isValid()) {
        editor->setTextCursor(cell.firstCursorPosition());
    }
}

} // namespace

TrvActionTableInsertLines::TrvActionTableInsertLines(QObject *parent, TRVAControlPanel *panel,
                                                     TPlace place)
    : TrvActionTableCell(parent, panel)
    , fPlace(place)
{
    // The place is fixed for the life of the action, so one switch here picks the caption and
    // another in ApplyToTable the edit. A new place needs a branch in both.
    switch (place) {
    case rvtlRowsAbove:
        SetCaptionKey(QStringLiteral("rvam_act_TableInsRowsAbove"), QStringLiteral("Rows &Above"),
                      QStringLiteral("Insert Rows Above|Inserts rows above the selected cells"));
        break;
    case rvtlRowsBelow:
        SetCaptionKey(QStringLiteral("rvam_act_TableInsRowsBelow"), QStringLiteral("Rows &Below"),
                      QStringLiteral("Insert Rows Below|Inserts rows below the selected cells"));
        break;
    case rvtlColsLeft:
        SetCaptionKey(
            QStringLiteral("rvam_act_TableInsColLeft"), QStringLiteral("Columns to the &Left"),
            QStringLiteral("Insert Columns Left|Inserts columns left of the selected cells"));
        break;
    case rvtlColsRight:
        SetCaptionKey(
            QStringLiteral("rvam_act_TableInsColRight"), QStringLiteral("Columns to the &Right"),
            QStringLiteral("Insert Columns Right|Inserts columns right of the selected cells"));
        break;
    }
}

// Adds as many rows or columns as the selection covers. With rows 1 and 2 selected, inserting
// above means two rows at index 1, and inserting below means two rows at index 2 + 1 = 3.
bool TrvActionTableInsertLines::ApplyToTable(QTextEdit *editor, TRVTable &table)
{
    const TRVCellRect rect = table.SelectionBounds(editor->textCursor());
    if (!rect.IsValid()) {
        return false;
    }
    // Stays open until the method returns, so it encloses the insertion. It is given the caret
    // position from before the edit.
    TRVTableEditBlock group(table.TextTable(), editor->textCursor().position());
    switch (fPlace) {
    case rvtlRowsAbove:
        return table.InsertRows(rect.TopRow, rect.RowCount());
    case rvtlRowsBelow:
        return table.InsertRows(rect.BottomRow + 1, rect.RowCount());
    case rvtlColsLeft:
        return table.InsertCols(rect.LeftCol, rect.ColCount());
    case rvtlColsRight:
        return table.InsertCols(rect.RightCol + 1, rect.ColCount());
    }
    // Reached just by a value outside the enum; the four places return above.
    return false;
}

TrvActionTableDeleteLines::TrvActionTableDeleteLines(QObject *parent, TRVAControlPanel *panel,
                                                     TPart part)
    : TrvActionTableCell(parent, panel)
    , fPart(part)
{
    switch (part) {
    case rvtdRows:
        SetCaptionKey(QStringLiteral("rvam_act_TableDeleteRows"), QStringLiteral("&Rows"),
                      QStringLiteral("Delete Rows|Deletes the rows of the selected cells"));
        break;
    case rvtdCols:
        SetCaptionKey(QStringLiteral("rvam_act_TableDeleteCols"), QStringLiteral("&Columns"),
                      QStringLiteral("Delete Columns|Deletes the columns of the selected cells"));
        break;
    case rvtdTable:
        SetCaptionKey(QStringLiteral("rvam_act_TableDeleteTable"), QStringLiteral("&Table"),
                      QStringLiteral("Delete Table|Deletes the table at the caret"));
        break;
    }
}

// Deletes the selected rows or columns, or the table itself when nothing of it would be left.
// Returns false when the selection gives no valid rectangle or the table refuses the deletion.
bool TrvActionTableDeleteLines::ApplyToTable(QTextEdit *editor, TRVTable &table)
{
    const TRVCellRect rect = table.SelectionBounds(editor->textCursor());
    if (!rect.IsValid()) {
        return false;
    }
    // With three rows and a selection over rows 0 to 2, deleting rows has RowCount 3 >= 3 and
    // removes the table as a whole. Past this test fPart is rvtdRows or rvtdCols and at least one
    // line remains.
    const bool wholeTable = fPart == rvtdTable
                            || (fPart == rvtdRows && rect.RowCount() >= table.RowCount())
                            || (fPart == rvtdCols && rect.ColCount() >= table.ColCount());
    if (wholeTable) {
        QTextTable *t = table.TextTable();
        QTextCursor cursor(t->document());
        // firstPosition and lastPosition lie inside the table's frame. One step further on both
        // sides takes in the frame's boundary characters, without which just the contents of the
        // cells would go and an empty table would stay.
        cursor.setPosition(t->firstPosition() - 1);
        cursor.setPosition(t->lastPosition() + 1, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        // Hands the cursor, now at the place where the table was, to the editor.
        editor->setTextCursor(cursor);
        return true;
    }
    // Declared outside the inner block, so that the edit block can close before the caret is
    // moved.
    bool deleted = false;
    {
        TRVTableEditBlock group(table.TextTable(), editor->textCursor().position());
        deleted = fPart == rvtdRows ? table.DeleteRows(rect.TopRow, rect.RowCount())
                                    : table.DeleteCols(rect.LeftCol, rect.ColCount());
    }
    // The caret stays in the table, where the deleted lines were.
    if (deleted) {
        PutCaretInCell(editor, table, rect.TopRow, rect.LeftCol);
    }
    return deleted;
}

// Runs Change of the subclass on each cell of the selected rectangle and writes back the ones that
// differ. The result is true when at least one cell was changed.
bool TrvActionTableCellProperty::ApplyToTable(QTextEdit *editor, TRVTable &table)
{
    const TRVCellRect rect = table.SelectionBounds(editor->textCursor());
    const QTextTableCell caret = CaretCell(editor, table);
    if (!rect.IsValid() || !caret.isValid()) {
        return false;
    }
    // Read before the loop, because the loop can change the caret's own cell. Change gets this
    // unaltered copy each time, so a toggle goes the same way for the whole selection.
    const TRVTable::CellProperties caretCell = table.GetCellProperties(caret.row(), caret.column());
    TRVTableEditBlock group(table.TextTable(), editor->textCursor().position());
    bool changed = false;
    for (int r = rect.TopRow; r <= rect.BottomRow; ++r) {
        for (int c = rect.LeftCol; c <= rect.RightCol; ++c) {
            if (!table.HasCell(r, c)) {
                continue; // covered by a merged cell
            }
            TRVTable::CellProperties cell = table.GetCellProperties(r, c);
            const TRVTable::CellProperties before = cell;
            Change(cell, caretCell);
            // A cell that has the wanted value already is not written, so applying the same
            // setting twice leaves nothing to change.
            if (!(cell == before)) {
                // SetCellProperties stands on the left of ||, so it runs for every differing cell.
                // With changed on the left, the calls after the first success would be skipped.
                changed = table.SetCellProperties(r, c, cell) || changed;
            }
        }
    }
    return changed;
}

// Lets the base class set the enabled state, then takes the check mark from the caret's cell
// alone; other selected cells may differ. A caret outside a table or an action that is not
// checkable gives no mark.
void TrvActionTableCellProperty::UpdateTarget(QTextEdit *target)
{
    TrvActionTableCell::UpdateTarget(target);
    const TRVTable table = RVCurrentTable(target);
    const QTextTableCell caret = table.IsValid() ? CaretCell(target, table) : QTextTableCell();
    setChecked(isCheckable() && caret.isValid()
               && IsChecked(table.GetCellProperties(caret.row(), caret.column())));
}

TrvActionTableCellVAlign::TrvActionTableCellVAlign(QObject *parent, TRVAControlPanel *panel,
                                                   TRVTable::TCellVAlign align)
    : TrvActionTableCellProperty(parent, panel)
    , fAlign(align)
{
    // The mark shows which alignment the caret's cell has. Qt flips a checkable action when it is
    // clicked, and UpdateTarget sets the mark again from the cell.
    setCheckable(true);
    switch (align) {
    case TRVTable::rvcTop:
        SetCaptionKey(QStringLiteral("rvam_act_TableCellVAlignTop"), QStringLiteral("&Top"),
                      QStringLiteral("Align Top|Puts the contents of the cells at their top"));
        break;
    case TRVTable::rvcMiddle:
        SetCaptionKey(
            QStringLiteral("rvam_act_TableCellVAlignMiddle"), QStringLiteral("&Middle"),
            QStringLiteral("Align Middle|Puts the contents of the cells in their middle"));
        break;
    case TRVTable::rvcBottom:
        SetCaptionKey(
            QStringLiteral("rvam_act_TableCellVAlignBottom"), QStringLiteral("&Bottom"),
            QStringLiteral("Align Bottom|Puts the contents of the cells at their bottom"));
        break;
    case TRVTable::rvcVDefault:
        SetCaptionKey(QStringLiteral("rvam_act_TableCellVAlignDefault"), QStringLiteral("&Default"),
                      QStringLiteral("Default Alignment|Aligns the cells as their rows"));
        break;
    }
}

// Sets a fixed value and so ignores the caret's cell. Choosing the alignment that is already set
// does not clear it.
void TrvActionTableCellVAlign::Change(TRVTable::CellProperties &cell,
                                      const TRVTable::CellProperties &) const
{
    cell.VAlign = fAlign;
}

bool TrvActionTableCellVAlign::IsChecked(const TRVTable::CellProperties &cell) const
{
    return cell.VAlign == fAlign;
}

TrvActionTableCellBorders::TrvActionTableCellBorders(QObject *parent, TRVAControlPanel *panel,
                                                     TSides sides)
    : TrvActionTableCellProperty(parent, panel)
    , fSides(sides)
{
    // One side is a toggle; all and none are plain commands.
    setCheckable(sides != rvcbAll && sides != rvcbNone);
    // The same value chooses the caption here and serves as the bit mask in Change and IsChecked.
    switch (sides) {
    case rvcbLeft:
        SetCaptionKey(QStringLiteral("rvam_act_TableCellLeftBorder"),
                      QStringLiteral("&Left Border"),
                      QStringLiteral("Left Border|Shows or hides the left border of the cells"));
        break;
    case rvcbTop:
        SetCaptionKey(QStringLiteral("rvam_act_TableCellTopBorder"), QStringLiteral("&Top Border"),
                      QStringLiteral("Top Border|Shows or hides the top border of the cells"));
        break;
    case rvcbRight:
        SetCaptionKey(QStringLiteral("rvam_act_TableCellRightBorder"),
                      QStringLiteral("&Right Border"),
                      QStringLiteral("Right Border|Shows or hides the right border of the cells"));
        break;
    case rvcbBottom:
        SetCaptionKey(
            QStringLiteral("rvam_act_TableCellBottomBorder"), QStringLiteral("&Bottom Border"),
            QStringLiteral("Bottom Border|Shows or hides the bottom border of the cells"));
        break;
    case rvcbAll:
        SetCaptionKey(QStringLiteral("rvam_act_TableCellAllBorders"),
                      QStringLiteral("&All Borders"),
                      QStringLiteral("All Borders|Shows every border of the cells"));
        break;
    case rvcbNone:
        SetCaptionKey(QStringLiteral("rvam_act_TableCellNoBorders"), QStringLiteral("&No Borders"),
                      QStringLiteral("No Borders|Hides every border of the cells"));
        break;
    }
}

// All and none replace the whole set of sides. A single side goes by the caret's cell: if that
// cell shows its left border, the left border is hidden in every selected cell, also where others
// differ, and if not, it is shown in every one. The remaining sides of a cell keep their state.
void TrvActionTableCellBorders::Change(TRVTable::CellProperties &cell,
                                       const TRVTable::CellProperties &caretCell) const
{
    if (fSides == rvcbAll || fSides == rvcbNone) {
        cell.VisibleBorders = fSides;
    } else if (caretCell.VisibleBorders & fSides) {
        // Clears just this side's bit. A cell that did not have it stays as it was and is not
        // written.
        cell.VisibleBorders &= ~fSides;
    } else {
        cell.VisibleBorders |= fSides;
    }
}

// Matters for the single sides; all and none are not checkable, so UpdateTarget does not ask for
// them.
bool TrvActionTableCellBorders::IsChecked(const TRVTable::CellProperties &cell) const
{
    return (cell.VisibleBorders & fSides) != 0;
}

TrvActionTableCellRotation::TrvActionTableCellRotation(QObject *parent, TRVAControlPanel *panel,
                                                       int degrees)
    : TrvActionTableCellProperty(parent, panel)
    , fDegrees(degrees)
{
    setCheckable(true);
    switch (degrees) {
    case 90:
        SetCaptionKey(QStringLiteral("rvam_act_TableCellRotation90"), QStringLiteral("&90 Degrees"),
                      QStringLiteral("Rotate 90 Degrees|Turns the contents of the cells by 90 "
                                     "degrees"));
        break;
    case 180:
        SetCaptionKey(
            QStringLiteral("rvam_act_TableCellRotation180"), QStringLiteral("&180 Degrees"),
            QStringLiteral("Rotate 180 Degrees|Turns the contents of the cells by 180 degrees"));
        break;
    case 270:
        SetCaptionKey(
            QStringLiteral("rvam_act_TableCellRotation270"), QStringLiteral("&270 Degrees"),
            QStringLiteral("Rotate 270 Degrees|Turns the contents of the cells by 270 degrees"));
        break;
    // Takes 0 and any other angle without a caption of its own. fDegrees keeps the number as
    // given, so callers should pass 0, 90, 180 or 270.
    default:
        SetCaptionKey(QStringLiteral("rvam_act_TableCellRotationNone"),
                      QStringLiteral("&No Rotation"),
                      QStringLiteral("No Rotation|Shows the contents of the cells upright"));
        break;
    }
}

void TrvActionTableCellRotation::Change(TRVTable::CellProperties &cell,
                                        const TRVTable::CellProperties &) const
{
    cell.Rotation = fDegrees;
}

// An exact comparison, so of the four standard rotation actions at most one is marked for a cell.
bool TrvActionTableCellRotation::IsChecked(const TRVTable::CellProperties &cell) const
{
    return cell.Rotation == fDegrees;
}

// ----- table dialogs

void TrvTableDialogAction::ExecuteTarget(QTextEdit *target)
{
    // A caret outside a table opens no dialog. What ShowDialog returns is not used here, unlike in
    // the conversion to text below.
    if (RVCurrentTable(target).IsValid()) {
        ShowDialog(target);
    }
}

// Needs a dialog to show besides an editable table, since these actions do nothing without one.
void TrvTableDialogAction::UpdateTarget(QTextEdit *target)
{
    setEnabled(CanEdit(target) && CanShowDialog() && RVCurrentTable(target).IsValid());
}

TrvActionTableProperties::TrvActionTableProperties(QObject *parent, TRVAControlPanel *panel)
    : TrvTableDialogAction(parent, panel)
{
    // This class and the two after it set just their texts; running and enabling come from
    // TrvTableDialogAction.
    SetCaptionKey(QStringLiteral("rvam_act_TableProperties"),
                  QStringLiteral("Table &Properties..."),
                  QStringLiteral("Table Properties|Changes the table at the caret"));
}

TrvActionTableSplitCells::TrvActionTableSplitCells(QObject *parent, TRVAControlPanel *panel)
    : TrvTableDialogAction(parent, panel)
{
    SetCaptionKey(QStringLiteral("rvam_act_TableSplitCells"), QStringLiteral("Split &Cells..."),
                  QStringLiteral("Split Cells|Splits the selected cells"));
}

TrvActionTableSort::TrvActionTableSort(QObject *parent, TRVAControlPanel *panel)
    : TrvTableDialogAction(parent, panel)
{
    SetCaptionKey(QStringLiteral("rvam_act_TableSort"), QStringLiteral("S&ort..."),
                  QStringLiteral("Sort|Sorts the rows of the table"));
}

// ----- table to text

TrvActionTableToText::TrvActionTableToText(QObject *parent, TRVAControlPanel *panel)
    : TrvTableDialogAction(parent, panel)
{
    SetCaptionKey(QStringLiteral("rvam_act_TableToText"), QStringLiteral("Convert to Te&xt..."),
                  QStringLiteral("Convert to Text|Replaces the table by its text"));
}

// Replaces the table at the caret by one paragraph per row, with the cell texts joined by
// separator. Returns false and changes nothing when there is no table or the editor is read-only.
bool TrvActionTableToText::ConvertTableToText(QTextEdit *editor, const QString &separator)
{
    QTextCursor caret = editor->textCursor();
    QTextTable *table = caret.currentTable();
    if (!table || editor->isReadOnly()) {
        return false;
    }
    // The text is collected completely before the edit starts, because removing the table also
    // ends its cells.
    QStringList lines;
    for (int row = 0; row < table->rows(); ++row) {
        QStringList cells;
        for (int col = 0; col < table->columns(); ++col) {
            const QTextTableCell cell = table->cellAt(row, col);
            // A position covered by a merged cell has no text of its own.
            if (cell.row() != row || cell.column() != col) {
                // Such a position adds no separator either: if the first of three columns is
                // merged with the second, the row gives two texts and one separator.
                continue;
            }
            QTextCursor text(editor->document());
            text.setPosition(cell.firstPosition());
            text.setPosition(cell.lastPosition(), QTextCursor::KeepAnchor);
            QString cellText = text.selectedText();
            // selectedText marks a paragraph break with U+2029. It becomes a space, so a cell with
            // the paragraphs "a" and "b" gives "a b" and the row stays on one line.
            cellText.replace(QChar::ParagraphSeparator, QLatin1Char(' '));
            // This character stands in the text for an embedded object such as a picture, which
            // has no plain text.
            cellText.remove(QChar::ObjectReplacementCharacter);
            cells.append(cellText);
        }
        // A row whose positions are all covered by merged cells from above still adds a line, an
        // empty one.
        lines.append(cells.join(separator));
    }
    QTextCursor cursor = editor->textCursor();
    cursor.clearSelection(); // undo brings the caret back here, in the table
    // Removal, new paragraph and insertion are held together here, so that one undo brings the
    // table back.
    cursor.beginEditBlock();
    // One position beyond the table on both sides, as when deleting a whole table, so that the
    // frame goes along with its cells.
    cursor.setPosition(table->firstPosition() - 1);
    cursor.setPosition(table->lastPosition() + 1, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    // The table's rows become paragraphs of their own, not the end of the one before.
    if (!cursor.atBlockStart()) {
        cursor.insertBlock();
    }
    // insertText starts a new block at each line feed, which turns the joined lines into
    // paragraphs.
    cursor.insertText(lines.join(QLatin1Char('\n')));
    cursor.endEditBlock();
    editor->setTextCursor(cursor);
    return true;
}

// Asks for the separator when a dialog is available and stops if ShowDialog returns false. Without
// a dialog the current Separator is used. The qualified call takes the check of TrvDialogAction
// itself and passes by any override.
void TrvActionTableToText::ExecuteTarget(QTextEdit *target)
{
    if (!RVCurrentTable(target).IsValid()) {
        return;
    }
    if (!TrvDialogAction::CanShowDialog() || ShowDialog(target)) {
        ConvertTableToText(target, Separator);
    }
}

// Does not ask for a dialog, unlike the base class, because the conversion can also run without
// one.
void TrvActionTableToText::UpdateTarget(QTextEdit *target)
{
    setEnabled(CanEdit(target) && RVCurrentTable(target).IsValid());
}

// ----- insert table

TrvActionInsertTable::TrvActionInsertTable(QObject *parent, TRVAControlPanel *panel)
    : TrvDialogAction(parent, panel)
{
    SetCaptionKey(QStringLiteral("rvam_act_InsertTable"), QStringLiteral("&Table..."),
                  QStringLiteral("Insert Table|Inserts a table"));
}

// Puts a table at the caret in place of any selected text and moves the caret into its first cell.
// An editor without a TRVDocument gets the table by way of a temporary document. False means that
// the size was below 1 x 1, the editor can't be edited or no table could be made.
bool TrvActionInsertTable::InsertTable(QTextEdit *editor, int rows, int cols)
{
    if (rows < 1 || cols < 1 || !CanEdit(editor)) {
        return false;
    }
    TRVDocument *document = DocumentOf(editor);
    if (!document) {
        TRVDocument scratch;
        TRVData body = scratch.Body();
        // Empties the temporary document first, so that the table is all that is inserted.
        body.Clear();
        body.AddTable(rows, cols);
        InsertDocumentAtCaret(editor, scratch);
        return true;
    }
    QTextCursor caret = editor->textCursor();
    if (caret.hasSelection()) {
        // The selection has to go before the place is looked up, because removing text moves the
        // positions after it. The editor gets the collapsed cursor as its caret.
        caret.removeSelectedText();
        editor->setTextCursor(caret);
    }
    TRVLocation location = LocateInEditor(editor, caret.position());
    if (!location.Data.IsValid()) {
        return false;
    }
    // Declared outside the block, so that the table can still be used after the undo group has
    // closed.
    TRVTable table;
    {
        TRVUndoGroup group(*document, PartOfEditor(editor), caret.position());
        table = location.Data.InsertTable(location.Pos, rows, cols);
        // With neither a width nor defaults given, the table keeps the properties it was made
        // with. Otherwise it starts from Defaults, or from its own properties without them, and
        // BestWidth replaces the width in either case.
        if (table.IsValid() && (BestWidth != 0 || Defaults)) {
            TRVTable::Properties properties = Defaults.value_or(table.GetProperties());
            properties.BestWidth = BestWidth;
            table.SetProperties(properties);
        }
    }
    if (!table.IsValid()) {
        return false;
    }
    editor->setTextCursor(table.TextTable()->cellAt(0, 0).firstCursorPosition());
    return true;
}

void TrvActionInsertTable::ExecuteTarget(QTextEdit *target)
{
    // RowCount and ColCount are read after the dialog has closed, so values it sets are the ones
    // used. Without a dialog the table is inserted right away with the current ones.
    if (!TrvDialogAction::CanShowDialog() || ShowDialog(target)) {
        InsertTable(target, RowCount, ColCount);
    }
}

// Compiled with this file, so build trees configured before the file existed link it.
#include "moc_RVTableActions.cpp"
