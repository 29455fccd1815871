#include "app/edit/DlgLineProp.h"
#include "app/edit/DlgPageNumber.h"
#include "app/window/MainEditor.h"
#include "app/window/TVBActions.h"
#include "editor/tabs/TabEditor.h"
#include "platform/richview/actions/RVControlPanel.h"

void TfrmMain::WireItemDialogs()
{
    fActions.tvbItemProp->Dialogs().SetDialog(
        idkPageNumber, [this](QTextEdit *target, const TRVData &data, int itemNo) {
            return EditPageField(target, data, itemNo);
        });
    fActions.tvbItemProp->Dialogs().SetDialog(
        idkLine, [this](QTextEdit *target, const TRVData &data, int itemNo) {
            return EditLineItem(target, data, itemNo);
        });
}

bool TfrmMain::EditPageField(QTextEdit *target, const TRVData &data, int itemNo)
{
    auto *editor = qobject_cast<TSRichViewEditor *>(target);
    if (!editor) {
        editor = GetActiveEditor();
    }
    TfrmPageNumber dialog(this);
    if (!editor || !dialog.SetItem(data, itemNo)) {
        return false;
    }
    if (dialog.exec() == TfrmPageNumber::mrOK) {
        dialog.GetItem(editor, data, itemNo);
    }
    return true;
}

bool TfrmMain::EditLineItem(QTextEdit *target, const TRVData &data, int itemNo)
{
    auto *editor = qobject_cast<TSRichViewEditor *>(target);
    if (!editor) {
        editor = GetActiveEditor();
    }
    const bool pixels = ControlPanel() && ControlPanel()->UnitsDisplay() == rvuPixels;
    TfrmLineProp dialog(this, pixels);
    if (!editor || !dialog.SetItem(data, itemNo)) {
        return false;
    }
    if (dialog.exec() == TfrmLineProp::mrOK) {
        dialog.GetItem(data, itemNo);
        editor->SetModified(true);
    }
    return true;
}
