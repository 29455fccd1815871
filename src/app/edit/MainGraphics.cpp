#include "app/window/MainEditor.h"
#include "app/window/TVBActions.h"
#include "editor/tabs/TabEditor.h"
#include "graphics/MainGraphic.h"
#include "platform/richview/model/RVDocument.h"
#include "platform/richview/model/TVBItemInfo.h"

void TfrmMain::WireGraphicCommands()
{
    fActions.tvbItemProp->Dialogs().SetDialog(
        idkTactileGraphic, [this](QTextEdit *editor, TRVData data, int itemNo) {
            return EditTactileGraphicItem(editor, data, itemNo);
        });
}

bool TfrmMain::EditTactileGraphicItem(QTextEdit *target, const TRVData &data, int itemNo)
{
    auto *editor = qobject_cast<TSRichViewEditor *>(target);
    if (!editor) {
        editor = GetActiveEditor();
    }
    const std::unique_ptr<TCustomRVItemInfo> item = data.GetItem(itemNo);
    const auto *graphic = dynamic_cast<const TTVBGraphicItemInfo *>(item.get());
    if (!editor || !editor->Document() || !graphic) {
        return false;
    }
    TTVBGraphicItemInfo changed(*graphic);
    {
        TfrmMainGraph window(this);
        if (!window.SetItem(*graphic)) {
            return true;
        }
        if (window.exec() != QDialog::Accepted) {
            editor->setFocus();
            return true;
        }
        window.GetItem(changed);
    }
    editor->activateWindow();
    editor->setFocus();
    // The new picture and its size replace the item as one step of the document's undo.
    TRVUndoGroup undo(data, itemNo);
    TRVData place = data;
    editor->SetSelection(place, itemNo, place.GetOffsBeforeItem(itemNo), itemNo,
                         place.GetOffsAfterItem(itemNo));
    editor->InsertItem(changed);
    return true;
}
