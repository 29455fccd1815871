#pragma once

#include "platform/richview/model/RVTable.h"

#include <QColor>
#include <QString>

class QTextEdit;
class TRVAControlPanel;
class TrvAction;
class TrvActionInsertTable;

// The dialogs and table work behind the program's table and object commands. Each Run*
// shows its dialog modally over the editor's window and returns whether the document
// changed (or, for the choosers, whether the user chose).

// What the insert-table dialog gave: BestWidth in the program unit.
struct TInsertTableChoice
{
    int Rows = 0;
    int Columns = 0;
    int BestWidth = 0;
    bool Remember = false;
};
// False on Cancel. Starts from the given size and width; the width that fills the editor is
// its text width less 10 pixels.
bool RunInsertTableDialog(TRVAControlPanel *panel, QTextEdit *editor, int rows, int columns,
                          int bestWidth, TInsertTableChoice &choice);

// The separator of table-to-text from the item list: a line break ("\n"), a tab, "; " or
// ", ". False on Cancel.
bool ChooseTableTextSeparator(QTextEdit *editor, QString &separator);

bool RunSplitCells(QTextEdit *editor);
// Refuses, with an error box through the panel, rows crossed by a merged cell.
bool RunTableSort(TRVAControlPanel *panel, QTextEdit *editor);
// The object-position dialog on the object at the caret (or the one selected object).
bool RunObjectPosition(QTextEdit *editor);
// The table-properties dialog on the table at the caret and its selected cells (or the cell
// holding the caret); one undo step. With "use for new tables" ticked the insert-table
// command `insertTable` (when given) takes the table-wide values as its defaults.
bool RunTableProperties(TRVAControlPanel *panel, QTextEdit *editor,
                        TrvActionInsertTable *insertTable);
// The fill-colour dialog: a background colour for the text, the paragraphs, the selected
// cells or the table at the caret, among the targets `allowed` (bits of the target numbers).
// Beeps through the panel when no target is allowed.
bool RunFillColor(TRVAControlPanel *panel, QTextEdit *editor, int allowed);

// The Braille layouts a table can be marked with, kept in its tag.
enum TTableLayout { tlRowList = 0, tlCellList = 1, tlColumns = 2 };
// Writes the layout's tag and shows it in the borders: red, green or blue. Cells sharing
// their borders get the colour themselves; otherwise the table and its cell borders do.
// One undo step.
bool ApplyTableLayout(TRVTable &table, TTableLayout layout);
QColor TableLayoutColor(TTableLayout layout);
