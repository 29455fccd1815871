#pragma once

#include "platform/richview/model/RVData.h"
#include "platform/richview/view/SRichViewEdit.h"

#include <QString>
#include <QStringList>

class IReaderHost;
class TEditorReaders;

// Table navigation codes: the cell moves of the table keys.
enum TTableNavCode {
    tnFirstCol = 1,
    tnLastCol = 2,
    tnFirstRow = 3,
    tnLastRow = 4,
    tnDown = 5,
    tnUp = 6,
    tnRight = 7,
    tnLeft = 8,
    tnStay = 9
};

// Cell moves, cell selections and the spoken reading of tables in a document editor, with the
// handlers of the editor's table events that announce entering and leaving a table and keep
// the list of selected cells. The handlers serve every table of the editor, loaded or pasted.
// Owned by the editor; speaks through the global screen reader.
class TTableNavigator
{
public:
    TTableNavigator(IReaderHost &host, TEditorReaders &readers);

    // Moves the edited cell by a navigation code (1 to 9). r and c are the new cell, or -1
    // (above or left of the table) or -2 (below or right of it) where the move leaves the
    // table, the caret then staying. False, nothing moved, without an edited cell.
    bool GotoCell(int cellPos, int &r, int &c);
    // Runs the move later from the event loop, then speaks the new cell or the edge reached.
    void PostTableNav(int code);
    void TableNav(int code);
    // Extends the cell selection to the first (1) or last (2) column, or the first (3) or last
    // (4) row. False outside a table.
    bool SelectCells(int cellPos);

    // The innermost table at or around the caret; invalid when there is none.
    TRVTable CurrentTable() const;
    // The table whose cell is being edited by the innermost cell editor; invalid outside cells.
    TRVTable EditedTable() const;

    QString GetCellText(const TRVTable &table) const;
    QString GetRowText(const TRVTable &table) const;
    QString GetColumnText(const TRVTable &table) const;
    QString GetTableText(const TRVTable &table) const;
    // The text of one cell: its items' texts joined without a separator.
    QString CellText(const TRVTable &table, int row, int col) const;

    // The prefix the next reading starts with, set on entering or leaving a table.
    QString &Pending() { return fPending; }
    // The lines of the selected cells, sorted by position ("000007=a row 2 column 3").
    const QStringList &SelectedCellText() const { return fSelectedCellText; }

    // ----- handlers of the editor's table events
    void CreateInplaceEditor(TRVInnerEditor *editor);
    void EnterTable(const TRVTable &table, TRVEnterDirection dir);
    void ExitTable(const TRVTable &table, TRVCellDirection dir);
    void CellSelected(const TRVTable &table, int row, int col, bool selected);
    void SelectionChanged(const TRVTable &table);

private:
    IReaderHost &fHost;
    TSRichViewEdit &fEditor; // the host's widget
    TEditorReaders &fReaders;
    QString fPending;
    QStringList fSelectedCellText;
    QStringList fNewSelectedCellText;
};
