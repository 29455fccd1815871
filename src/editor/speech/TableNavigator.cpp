#include "editor/speech/TableNavigator.h"

#include "editor/internal/SpokenFormat.h"
#include "editor/speech/EditorReaders.h"
#include "editor/speech/ReaderHost.h"
#include "editor/speech/UIStrings.h"
#include "editor/tabs/KeyboardShortcut.h"
#include "platform/richview/view/SRichViewEdit.h"
#include "settings/JNSpeaker.h"

#include <QPointer>
#include <algorithm>

TTableNavigator::TTableNavigator(IReaderHost &host, TEditorReaders &readers)
    : fHost(host)
    , fEditor(host.ReaderEdit())
    , fReaders(readers)
{}

TRVTable TTableNavigator::CurrentTable() const
{
    TRVInnerEditor *editor = fEditor.TopLevelEditor();
    if (!editor) {
        return {};
    }
    const TRVData data = editor->Data();
    const int itemNo = editor->CurItemNo();
    if (itemNo >= 0 && itemNo < data.ItemCount() && data.GetItemStyle(itemNo) == rvsTable) {
        return data.GetTable(itemNo);
    }
    return editor->IsCell() ? editor->Table() : TRVTable();
}

TRVTable TTableNavigator::EditedTable() const
{
    TRVInnerEditor *editor = fEditor.TopLevelEditor();
    return editor && editor->IsCell() ? editor->Table() : TRVTable();
}

bool TTableNavigator::GotoCell(int cellPos, int &r, int &c)
{
    r = -1;
    c = -1;
    const TRVTable table = EditedTable();
    if (cellPos < tnFirstCol || cellPos > tnStay || !table.IsValid()
        || !fEditor.GetEditedCell(table, r, c)) {
        r = c = -1;
        return false;
    }
    switch (cellPos) {
    case tnFirstCol:
        c = 0;
        break;
    case tnLastCol:
        c = table.ColCount() - 1;
        break;
    case tnFirstRow:
        r = 0;
        break;
    case tnLastRow:
        r = table.RowCount() - 1;
        break;
    case tnDown:
        r += table.RowSpan(r, c);
        break;
    case tnUp:
        r -= 1;
        break;
    case tnRight:
        c += table.ColSpan(r, c);
        break;
    case tnLeft:
        c -= 1;
        break;
    default:
        break;
    }
    if (r >= 0 && r < table.RowCount() && c >= 0 && c < table.ColCount()) {
        // A position covered by a merged block is its main cell.
        int mainRow = r;
        int mainCol = c;
        table.GetMainCell(r, c, mainRow, mainCol);
        r = mainRow;
        c = mainCol;
        fEditor.EditCell(table, r, c);
        return true;
    }
    if (r >= table.RowCount()) {
        r = -2;
    }
    if (c >= table.ColCount()) {
        c = -2;
    }
    return true;
}

void TTableNavigator::PostTableNav(int code)
{
    // The move and its speech come after the key release that asked for them has been handled.
    QPointer<TSRichViewEdit> guard(&fEditor);
    QMetaObject::invokeMethod(
        &fEditor,
        [this, guard, code] {
            if (guard) {
                TableNav(code);
            }
        },
        Qt::QueuedConnection);
}

void TTableNavigator::TableNav(int code)
{
    int r = -1;
    int c = -1;
    if (!GotoCell(code, r, c)) {
        return;
    }
    // The move speaks the position itself; the pending cell announcement would repeat it.
    fPending.clear();
    const TUIStrings &s = fHost.UIStrings();
    const bool columnPart = code == tnFirstCol || code == tnLastCol || code == tnRight
                            || code == tnLeft || code == tnStay;
    const bool rowPart = code == tnFirstRow || code == tnLastRow || code == tnDown || code == tnUp
                         || code == tnStay;
    QString text;
    if (r >= 0 && c >= 0) {
        text = fReaders.AllText();
        if (rowPart) {
            text = SpokenFormat(QStringLiteral("%s, %s %d, "), {text, s.stRow, r + 1});
        }
        if (columnPart) {
            text = SpokenFormat(QStringLiteral("%s, %s %d, "), {text, s.stColumn, c + 1});
        }
    } else if (r == -1) {
        text = SpokenFormat(QStringLiteral("%s %d, "), {s.stTopColumn, c + 1});
    } else if (r == -2) {
        text = SpokenFormat(QStringLiteral("%s %d, "), {s.stBottomColumn, c + 1});
    } else if (c == -1) {
        text = SpokenFormat(QStringLiteral("%s %d, "), {s.stBeginRow, r + 1});
    } else {
        text = SpokenFormat(QStringLiteral("%s %d, "), {s.stEndRow, r + 1});
    }
    ScreenReader().SpeakText(text);
}

bool TTableNavigator::SelectCells(int cellPos)
{
    const TRVTable table = CurrentTable();
    if (cellPos < 1 || cellPos > 4 || !table.IsValid()) {
        return false;
    }
    int row = 0;
    int col = 0;
    int rowOffs = 0;
    int colOffs = 0;
    if (!fEditor.GetEditedCell(table, row, col)
        && !fEditor.GetCellSelection(table, row, col, rowOffs, colOffs)) {
        return false;
    }
    switch (cellPos) {
    case 1:
        colOffs = -col;
        break;
    case 2:
        colOffs = table.ColCount() - col - 1;
        break;
    case 3:
        rowOffs = -row;
        break;
    default:
        rowOffs = table.RowCount() - row - 1;
        break;
    }
    return fEditor.SelectCells(table, row, col, rowOffs, colOffs);
}

QString TTableNavigator::CellText(const TRVTable &table, int row, int col) const
{
    const TRVData cell = table.Cell(row, col);
    QString text;
    for (int item = 0; item < cell.ItemCount(); ++item) {
        if (cell.GetItemStyle(item) >= 0) {
            text += cell.GetItemText(item);
        }
    }
    return text;
}

QString TTableNavigator::GetCellText(const TRVTable &table) const
{
    int r = -1;
    int c = -1;
    if (!table.IsValid() || !fEditor.GetEditedCell(table, r, c)) {
        return {};
    }
    const TUIStrings &s = fHost.UIStrings();
    return SpokenFormat(QStringLiteral("%s, %s %d %s %d"),
                        {fReaders.AllText(), s.stRow, r + 1, s.stColumn, c + 1});
}

namespace {

// One cell of a row, column or table reading; a position covered by a merged block adds
// nothing, so each block is read once, at its main cell.
QString CellLine(const TTableNavigator &nav, const TUIStrings &s, const TRVTable &table, int r,
                 int c)
{
    if (!table.HasCell(r, c)) {
        return {};
    }
    return SpokenFormat(QStringLiteral("%s, %s %d %s %d. "),
                        {nav.CellText(table, r, c), s.stRow, r + 1, s.stColumn, c + 1});
}

} // namespace

QString TTableNavigator::GetRowText(const TRVTable &table) const
{
    int r = -1;
    int c = -1;
    if (!table.IsValid() || !fEditor.GetEditedCell(table, r, c)) {
        return {};
    }
    QString text;
    for (int i = 0; i < table.ColCount(); ++i) {
        text += CellLine(*this, fHost.UIStrings(), table, r, i);
    }
    return text;
}

QString TTableNavigator::GetColumnText(const TRVTable &table) const
{
    int r = -1;
    int c = -1;
    if (!table.IsValid() || !fEditor.GetEditedCell(table, r, c)) {
        return {};
    }
    QString text;
    for (int i = 0; i < table.RowCount(); ++i) {
        text += CellLine(*this, fHost.UIStrings(), table, i, c);
    }
    return text;
}

QString TTableNavigator::GetTableText(const TRVTable &table) const
{
    if (!table.IsValid()) {
        return {};
    }
    QString text;
    for (int r = 0; r < table.RowCount(); ++r) {
        for (int c = 0; c < table.ColCount(); ++c) {
            text += CellLine(*this, fHost.UIStrings(), table, r, c);
        }
    }
    return text;
}

void TTableNavigator::CreateInplaceEditor(TRVInnerEditor *editor)
{
    if (!editor) {
        return;
    }
    const TUIStrings &s = fHost.UIStrings();
    fPending = SpokenFormat(QStringLiteral("%s %d %s %d, "),
                            {s.stRow, editor->Row() + 1, s.stColumn, editor->Col() + 1});
}

void TTableNavigator::EnterTable(const TRVTable &table, TRVEnterDirection dir)
{
    Q_UNUSED(
        dir); // the caret already stands at the end of the last cell when entered from the right
    if (!table.IsValid()) {
        return;
    }
    const QString size
        = SpokenFormat(fHost.UIStrings().stBeginTable, {table.RowCount(), table.ColCount()});
    fPending = SpokenFormat(QStringLiteral("%s, %s"), {size, fPending});
}

void TTableNavigator::ExitTable(const TRVTable &table, TRVCellDirection dir)
{
    Q_UNUSED(table);
    Q_UNUSED(dir); // the caret has left at the table's neighbour in the direction of the move
    fSelectedCellText.clear();
    fNewSelectedCellText.clear();
    fPending = fHost.UIStrings().stEndTable + QStringLiteral(", ");
}

void TTableNavigator::CellSelected(const TRVTable &table, int row, int col, bool selected)
{
    if (!table.IsValid() || !table.HasCell(row, col)) {
        return;
    }
    const TUIStrings &s = fHost.UIStrings();
    const QString line
        = SpokenFormat(QStringLiteral("%s %s %d %s %d"),
                       {CellText(table, row, col), s.stRow, row + 1, s.stColumn, col + 1});
    const QString key
        = SpokenFormat(QStringLiteral("%.6d=%s"), {table.ColCount() * row + col, line});
    const auto at = std::lower_bound(fSelectedCellText.begin(), fSelectedCellText.end(), key);
    if (selected) {
        if (at == fSelectedCellText.end() || *at != key) {
            fSelectedCellText.insert(at, key);
        }
        if (fNewSelectedCellText.isEmpty()) {
            fNewSelectedCellText.append(s.stSelected);
        }
    } else {
        if (at != fSelectedCellText.end() && *at == key) {
            fSelectedCellText.erase(at);
        }
        if (fNewSelectedCellText.isEmpty()) {
            fNewSelectedCellText.append(s.stUnselected);
        }
    }
    fNewSelectedCellText.append(line);
}

void TTableNavigator::SelectionChanged(const TRVTable &table)
{
    int row = 0;
    int col = 0;
    int rowOffs = 0;
    int colOffs = 0;
    if (!fEditor.GetCellSelection(table, row, col, rowOffs, colOffs)) {
        // The cell selection has ended: none of its cells is selected any more.
        fSelectedCellText.clear();
    }
    if (fNewSelectedCellText.isEmpty()) {
        return;
    }
    QString text;
    for (const QString &line : std::as_const(fNewSelectedCellText)) {
        text += line + QStringLiteral("\r\n");
    }
    fNewSelectedCellText.clear();
    ScreenReader().SpeakText(text);
}
