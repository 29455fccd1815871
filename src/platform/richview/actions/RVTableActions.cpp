#include "platform/richview/actions/RVTableActions.h"

#include "platform/richview/actions/internal/ActionEdit.h"
#include "platform/richview/model/RVDocument.h"

#include <QTextCursor>
#include <QTextEdit>
#include <QTextTable>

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
    TRVTable table = RVCurrentTable(target);
    if (table.IsValid() && CanApplyToTable(table)) {
        ApplyToTable(target, table);
    }
}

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

bool TrvActionTableSelect::HandlesTarget(QTextEdit *target) const
{
    return target && target->textCursor().currentTable() != nullptr;
}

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
    if (cursor.hasComplexSelection()) {
        cursor.selectedTableCells(&firstRow, &rowCount, &firstCol, &colCount);
    } else {
        const QTextTableCell cell = table->cellAt(cursor.position());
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
    case rvtsRows:
        fromCol = 0;
        toCol = table->columns() - 1;
        break;
    case rvtsCols:
        fromRow = 0;
        toRow = table->rows() - 1;
        break;
    case rvtsCell: {
        const QTextTableCell cell = table->cellAt(cursor.position());
        cursor.setPosition(cell.firstPosition());
        cursor.setPosition(cell.lastPosition(), QTextCursor::KeepAnchor);
        target->setTextCursor(cursor);
        return;
    }
    }
    cursor.setPosition(table->cellAt(fromRow, fromCol).firstPosition());
    cursor.setPosition(table->cellAt(toRow, toCol).lastPosition(), QTextCursor::KeepAnchor);
    target->setTextCursor(cursor);
}

TrvActionTableSelectTable::TrvActionTableSelectTable(QObject *parent, TRVAControlPanel *panel)
    : TrvActionTableSelect(parent, panel, rvtsTable)
{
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
    SetCaptionKey(QStringLiteral("rvam_act_TableSelectCell"), QStringLiteral("Select C&ell"),
                  QStringLiteral("Select Cell|Selects the content of the current cell"));
}

// ----- table dialogs

void TrvTableDialogAction::ExecuteTarget(QTextEdit *target)
{
    if (RVCurrentTable(target).IsValid()) {
        ShowDialog(target);
    }
}

void TrvTableDialogAction::UpdateTarget(QTextEdit *target)
{
    setEnabled(CanEdit(target) && CanShowDialog() && RVCurrentTable(target).IsValid());
}

TrvActionTableProperties::TrvActionTableProperties(QObject *parent, TRVAControlPanel *panel)
    : TrvTableDialogAction(parent, panel)
{
    SetCaptionKey(QStringLiteral("rvam_act_TableProperties"),
                  QStringLiteral("Table &Properties..."),
                  QStringLiteral("Table Properties|Changes the table at the caret"));
}

TrvActionTableSplitCells::TrvActionTableSplitCells(QObject *parent, TRVAControlPanel *panel)
    : TrvTableDialogAction(parent, panel)
{
    SetCaptionKey(QStringLiteral("rvam_act_TableSplitCells"), QStringLiteral("&Split Cells..."),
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

bool TrvActionTableToText::ConvertTableToText(QTextEdit *editor, const QString &separator)
{
    QTextCursor caret = editor->textCursor();
    QTextTable *table = caret.currentTable();
    if (!table || editor->isReadOnly()) {
        return false;
    }
    QStringList lines;
    for (int row = 0; row < table->rows(); ++row) {
        QStringList cells;
        for (int col = 0; col < table->columns(); ++col) {
            const QTextTableCell cell = table->cellAt(row, col);
            // A position covered by a merged cell has no text of its own.
            if (cell.row() != row || cell.column() != col) {
                continue;
            }
            QTextCursor text(editor->document());
            text.setPosition(cell.firstPosition());
            text.setPosition(cell.lastPosition(), QTextCursor::KeepAnchor);
            QString cellText = text.selectedText();
            cellText.replace(QChar::ParagraphSeparator, QLatin1Char(' '));
            cellText.remove(QChar::ObjectReplacementCharacter);
            cells.append(cellText);
        }
        lines.append(cells.join(separator));
    }
    QTextCursor cursor(editor->document());
    cursor.beginEditBlock();
    cursor.setPosition(table->firstPosition() - 1);
    cursor.setPosition(table->lastPosition() + 1, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    // The table's rows become paragraphs of their own, not the end of the one before.
    if (!cursor.atBlockStart()) {
        cursor.insertBlock();
    }
    cursor.insertText(lines.join(QLatin1Char('\n')));
    cursor.endEditBlock();
    editor->setTextCursor(cursor);
    return true;
}

void TrvActionTableToText::ExecuteTarget(QTextEdit *target)
{
    if (!RVCurrentTable(target).IsValid()) {
        return;
    }
    if (!TrvDialogAction::CanShowDialog() || ShowDialog(target)) {
        ConvertTableToText(target, Separator);
    }
}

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

bool TrvActionInsertTable::InsertTable(QTextEdit *editor, int rows, int cols)
{
    if (rows < 1 || cols < 1 || !CanEdit(editor)) {
        return false;
    }
    TRVDocument *document = DocumentOf(editor);
    if (!document) {
        TRVDocument scratch;
        TRVData body = scratch.Body();
        body.Clear();
        body.AddTable(rows, cols);
        InsertDocumentAtCaret(editor, scratch);
        return true;
    }
    QTextCursor caret = editor->textCursor();
    if (caret.hasSelection()) {
        caret.removeSelectedText();
        editor->setTextCursor(caret);
    }
    TRVLocation location = LocateInEditor(editor, caret.position());
    if (!location.Data.IsValid()) {
        return false;
    }
    TRVTable table;
    {
        TRVUndoGroup group(*document, PartOfEditor(editor));
        table = location.Data.InsertTable(location.Pos, rows, cols);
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
    if (!TrvDialogAction::CanShowDialog() || ShowDialog(target)) {
        InsertTable(target, RowCount, ColCount);
    }
}

// Compiled with this file, so build trees configured before the file existed link it.
#include "moc_RVTableActions.cpp"
