#include "app/edit/TableCommands.h"

#include "dialogs/format/DlgFillColor.h"
#include "dialogs/format/DlgInsTable.h"
#include "dialogs/format/DlgItemList.h"
#include "dialogs/format/DlgObjPosition.h"
#include "dialogs/format/DlgSplitCells.h"
#include "dialogs/format/DlgTableProp.h"
#include "dialogs/format/DlgTableSort.h"
#include "platform/richview/actions/RVActionUI.h"
#include "platform/richview/actions/RVControlPanel.h"
#include "platform/richview/actions/RVFormatActions.h"
#include "platform/richview/actions/RVInsertActions.h"
#include "platform/richview/actions/RVTableActions.h"
#include "platform/richview/model/RVDocument.h"
#include "settings/RVALocalize.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

namespace {

enum : int {
    kMsgErrorTitle = 341,     // rvam_err_Title
    kMsgSeparatorTitle = 955, // rvam_cd_Title
    kMsgSeparatorLabel = 956, // rvam_cd_Label
    kMsgLineBreak = 957,      // rvam_cd_LineBreak, then Tab, Semicolon and Comma
    kMsgCannotSort = 961,     // rvam_ts_CannotSort
};

QWidget *OwnerOf(QTextEdit *editor)
{
    return TrvAction::DialogOwner(editor);
}

} // namespace

bool RunInsertTableDialog(TRVAControlPanel *panel, QTextEdit *editor, int rows, int columns,
                          int bestWidth, TInsertTableChoice &choice)
{
    const TRVUnits display = panel ? panel->UnitsDisplay() : rvuMillimeters;
    const TRVUnits program = panel ? panel->UnitsProgram() : rvuPixels;
    const double textWidth = editor && editor->document()->textWidth() > 0
                                 ? editor->document()->textWidth()
                                 : (editor ? editor->viewport()->width() : 0);
    const double optimal = ConvertLength(std::max(0.0, textWidth - 10), rvuPixels, program);
    TfrmInsertTable dialog(OwnerOf(editor), display, program);
    dialog.Init(rows, columns, bestWidth, optimal);
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    choice = {dialog.Rows(), dialog.Columns(), dialog.BestWidth(), dialog.Remember()};
    return true;
}

bool ChooseTableTextSeparator(QTextEdit *editor, QString &separator)
{
    QStringList items;
    for (int k = 0; k < 4; ++k) {
        items.append(GetLocalizedMessage(kMsgLineBreak + k));
    }
    const int index = TfrmItemList::Choose(OwnerOf(editor), GetLocalizedMessage(kMsgSeparatorTitle),
                                           GetLocalizedMessage(kMsgSeparatorLabel), items);
    static const char *const kSeparators[] = {"\n", "\t", "; ", ", "};
    if (index < 0 || index >= 4) {
        return false;
    }
    separator = QString::fromLatin1(kSeparators[index]);
    return true;
}

bool RunSplitCells(QTextEdit *editor)
{
    TRVTable table = RVCurrentTable(editor);
    if (!table.IsValid()) {
        return false;
    }
    const TRVCellRect rect = table.SelectionBounds(editor->textCursor());
    TfrmSplitCells dialog(OwnerOf(editor));
    if (!dialog.State().SetItem(table, rect)) {
        return false;
    }
    dialog.ShowState();
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    bool changed = false;
    {
        const TRVTableEditBlock block(table.TextTable(), editor->textCursor().position());
        changed = dialog.State().GetItem(table, rect);
    }
    if (changed) {
        editor->setTextCursor(
            table.TextTable()->cellAt(rect.TopRow, rect.LeftCol).firstCursorPosition());
    }
    return changed;
}

bool RunTableSort(TRVAControlPanel *panel, QTextEdit *editor)
{
    TRVTable table = RVCurrentTable(editor);
    if (!table.IsValid()) {
        return false;
    }
    const QTextCursor caret = editor->textCursor();
    const TRVCellRect selected = table.SelectionBounds(caret);
    // Without a selection of cells the whole table is sorted.
    int firstRow = 0;
    int lastRow = table.RowCount() - 1;
    if (caret.hasComplexSelection() && selected.IsValid()) {
        firstRow = selected.TopRow;
        lastRow = selected.BottomRow;
    }
    if (!table.CanSortRows(firstRow, lastRow)) {
        if (panel) {
            panel->UI().MessageBox(OwnerOf(editor), GetLocalizedMessage(kMsgCannotSort),
                                   GetLocalizedMessage(kMsgErrorTitle), rvmbOK | rvmbIconError);
        }
        return false;
    }
    TfrmTableSort dialog(OwnerOf(editor));
    TTableSortState &state = dialog.State();
    for (int c = 0; c < table.ColCount(); ++c) {
        QString entry = QString::number(c + 1);
        const QString text = table.HasCell(0, c) ? table.CellText(0, c) : QString();
        if (!text.isEmpty()) {
            entry += QStringLiteral(": ") + text.section(QLatin1Char('\n'), 0, 0);
            if (text.contains(QLatin1Char('\n'))) {
                entry += QStringLiteral("...");
            }
        }
        state.Columns.append(entry);
    }
    state.Col = selected.IsValid() ? selected.LeftCol : 0;
    const int heading = table.GetProperties().HeadingRowCount;
    if (firstRow < heading) {
        state.HeadingForced = true;
        state.FirstRow = heading - 1;
    } else {
        state.FirstRow = firstRow;
    }
    state.LastRow = lastRow;
    dialog.ShowState();
    if (dialog.exec() != QDialog::Accepted || state.SortFrom() > state.LastRow) {
        return false;
    }
    TRVTableSortOptions options;
    options.Col = state.Col;
    options.Ascending = state.Ascending;
    options.CaseSensitive = state.CaseSensitive;
    options.Numbers = state.Numbers;
    const TRVTableEditBlock block(table.TextTable(), caret.position());
    return table.SortRows(state.SortFrom(), state.LastRow, options);
}

bool RunObjectPosition(QTextEdit *editor)
{
    TRVVAlign align = rvvaBaseline;
    if (!TrvActionVAlign::GetItemVAlign(editor, align)) {
        return false;
    }
    TfrmObjPosition dialog(OwnerOf(editor));
    dialog.SetVAlign(align);
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    return TrvActionVAlign::SetItemVAlign(editor, dialog.GetVAlign());
}

bool RunTableProperties(TRVAControlPanel *panel, QTextEdit *editor,
                        TrvActionInsertTable *insertTable)
{
    TRVTable table = RVCurrentTable(editor);
    if (!table.IsValid()) {
        return false;
    }
    TfrmTableProperties dialog(OwnerOf(editor), panel ? panel->UnitsDisplay() : rvuMillimeters);
    dialog.State().Fill(table, table.SelectionBounds(editor->textCursor()));
    dialog.ShowState();
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    bool changed = false;
    {
        const TRVTableEditBlock block(table.TextTable(), editor->textCursor().position());
        changed = dialog.State().Apply(table);
    }
    if (dialog.IsDefaultChecked() && insertTable) {
        TRVTable::Properties defaults = insertTable->Defaults.value_or(TRVTable::Properties());
        dialog.State().FillDefaults(defaults);
        insertTable->Defaults = defaults;
        const TRVUnits program = panel ? panel->UnitsProgram() : rvuPixels;
        insertTable->BestWidth = defaults.BestWidth > 0
                                     ? qRound(ConvertLength(defaults.BestWidth, rvuPixels, program))
                                     : defaults.BestWidth;
    }
    return changed;
}

namespace {

// The colour every cell of the rectangle has; nothing when they differ.
std::optional<QColor> CommonCellColor(const TRVTable &table, const TRVCellRect &rect)
{
    std::optional<QColor> common;
    for (int r = rect.TopRow; r <= rect.BottomRow; ++r) {
        for (int c = rect.LeftCol; c <= rect.RightCol; ++c) {
            if (!table.HasCell(r, c)) {
                continue;
            }
            const QColor color = table.GetCellProperties(r, c).Color;
            if (common && *common != color) {
                return std::nullopt;
            }
            common = color;
        }
    }
    return common;
}

} // namespace

bool RunFillColor(TRVAControlPanel *panel, QTextEdit *editor, int allowed)
{
    if (!editor) {
        return false;
    }
    const TRVUnits fine = panel ? panel->FineUnits() : rvuPoints;
    const TRVDocument *document = TrvAction::DocumentOf(editor);
    const TRVStyleUnits styleUnits = document ? document->Style().Units : rvstuPixels;
    TfrmFillColor dialog(OwnerOf(editor), fine);
    TFillColorState &state = dialog.State();
    auto allows = [allowed](int target) { return (allowed & (1 << target)) != 0; };
    const QTextCursor caret = editor->textCursor();
    TRVTable table = RVCurrentTable(editor);
    const bool cellsSelected = table.IsValid() && caret.hasComplexSelection();
    const TRVCellRect rect = table.IsValid() ? table.SelectionBounds(caret) : TRVCellRect();
    for (int target : {int(TFillColorState::fcText), int(TFillColorState::fcParagraph)}) {
        if (allows(target)) {
            state.Targets.append(target);
        }
    }
    if (cellsSelected && allows(TFillColorState::fcCell)) {
        state.Targets.append(TFillColorState::fcCell);
    }
    if (table.IsValid() && allows(TFillColorState::fcTable)) {
        state.Targets.append(TFillColorState::fcTable);
    }
    if (state.Targets.isEmpty()) {
        if (panel) {
            panel->UI().Beep();
        }
        return false;
    }
    const TRVFontProperties font = RVFontPropertiesOfSelection(editor);
    const TRVParaProperties para = RVParaPropertiesOfSelection(editor);
    if (para.Has(rvpiBackground_Opacity)) {
        state.DefOpacities[TFillColorState::fcParagraph] = para.Para.BackOpacity;
    }
    if (cellsSelected) {
        int common = -2;
        for (int r = rect.TopRow; r <= rect.BottomRow; ++r) {
            for (int c = rect.LeftCol; c <= rect.RightCol; ++c) {
                if (table.HasCell(r, c)) {
                    const int opacity = table.GetCellProperties(r, c).Opacity;
                    common = common == -2 || common == opacity ? opacity : -1;
                }
            }
        }
        state.DefOpacities[TFillColorState::fcCell] = std::max(common, -1);
    }
    if (table.IsValid()) {
        state.DefOpacities[TFillColorState::fcTable] = table.GetProperties().Opacity;
    }
    const TRVRect &padding = para.Para.BackPadding;
    state.SetPadding(padding,
                     {para.Has(rvpiBackground_BO_Left), para.Has(rvpiBackground_BO_Top),
                      para.Has(rvpiBackground_BO_Right), para.Has(rvpiBackground_BO_Bottom)},
                     styleUnits, fine);
    // The target the selection suggests, with its colour when all of it shares one.
    if (state.Targets.contains(TFillColorState::fcCell)) {
        state.Target = TFillColorState::fcCell;
        state.Color = CommonCellColor(table, rect);
    } else if (caret.hasSelection() && state.Targets.contains(TFillColorState::fcText)) {
        state.Target = TFillColorState::fcText;
        if (font.Has(rvfiBackColor)) {
            state.Color = font.Font.BackColor;
        }
    } else if (state.Targets.contains(TFillColorState::fcParagraph)) {
        state.Target = TFillColorState::fcParagraph;
        if (para.Has(rvpiBackground_Color)) {
            state.Color = para.Para.BackColor;
        }
    } else {
        state.Target = state.Targets.first();
        if (state.Target == TFillColorState::fcTable) {
            state.Color = table.GetProperties().Color;
        }
    }
    state.UpdateOpacity();
    dialog.ShowState();
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    switch (state.Target) {
    case TFillColorState::fcText:
        if (state.Color) {
            TRVFontProperties apply;
            apply.Font.BackColor = *state.Color;
            apply.Set(rvfiBackColor);
            RVApplyFontProperties(editor, apply);
        }
        return state.Color.has_value();
    case TFillColorState::fcParagraph: {
        TRVParaProperties apply;
        if (state.Color) {
            apply.Para.BackColor = *state.Color;
            apply.Set(rvpiBackground_Color);
        }
        if (state.OpacityValue() >= 0) {
            apply.Para.BackOpacity = state.OpacityValue();
            apply.Set(rvpiBackground_Opacity);
        }
        std::array<bool, 4> known{};
        state.GetPadding(apply.Para.BackPadding, known, styleUnits, fine);
        const TRVParaInfoProperty sides[] = {rvpiBackground_BO_Left, rvpiBackground_BO_Top,
                                             rvpiBackground_BO_Right, rvpiBackground_BO_Bottom};
        for (int k = 0; k < 4; ++k) {
            apply.Set(sides[k], known[k]);
        }
        RVApplyParaProperties(editor, apply);
        return true;
    }
    case TFillColorState::fcCell: {
        if (!state.Color && state.OpacityValue() < 0) {
            return false;
        }
        const TRVTableEditBlock block(table.TextTable(), caret.position());
        for (int r = rect.TopRow; r <= rect.BottomRow; ++r) {
            for (int c = rect.LeftCol; c <= rect.RightCol; ++c) {
                if (table.HasCell(r, c)) {
                    TRVTable::CellProperties cell = table.GetCellProperties(r, c);
                    cell.Color = state.Color.value_or(cell.Color);
                    if (state.OpacityValue() >= 0) {
                        cell.Opacity = state.OpacityValue();
                    }
                    table.SetCellProperties(r, c, cell);
                }
            }
        }
        return true;
    }
    case TFillColorState::fcTable: {
        if (!state.Color && state.OpacityValue() < 0) {
            return false;
        }
        TRVTable::Properties properties = table.GetProperties();
        properties.Color = state.Color.value_or(properties.Color);
        if (state.OpacityValue() >= 0) {
            properties.Opacity = state.OpacityValue();
        }
        const TRVTableEditBlock block(table.TextTable(), caret.position());
        return table.SetProperties(properties);
    }
    default:
        return false;
    }
}

QColor TableLayoutColor(TTableLayout layout)
{
    switch (layout) {
    case tlRowList:
        return QColor(255, 0, 0);
    case tlCellList:
        return QColor(0, 128, 0);
    case tlColumns:
        return QColor(0, 0, 255);
    }
    return QColor();
}

bool ApplyTableLayout(TRVTable &table, TTableLayout layout)
{
    if (!table.IsValid()) {
        return false;
    }
    const QColor color = TableLayoutColor(layout);
    const TRVTableEditBlock block(table.TextTable());
    table.SetTag(QString::number(int(layout)));
    TRVTable::Properties properties = table.GetProperties();
    if (properties.CellSpacing <= 0) {
        for (int r = 0; r < table.RowCount(); ++r) {
            for (int c = 0; c < table.ColCount(); ++c) {
                if (!table.HasCell(r, c)) {
                    continue; // covered by a merged cell
                }
                TRVTable::CellProperties cell = table.GetCellProperties(r, c);
                cell.BorderColor = color;
                table.SetCellProperties(r, c, cell);
            }
        }
    } else {
        properties.BorderColor = color;
        properties.CellBorderColor = color;
        table.SetProperties(properties);
    }
    return true;
}
