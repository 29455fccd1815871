#include "app/window/MainEditor.h"
#include "app/window/TVBActions.h"
#include "dialogs/format/DlgImgProp.h"
#include "editor/tabs/TabEditor.h"
#include "platform/richview/model/RVDocument.h"

void TfrmMain::WirePictureCommands()
{
    fActions.tvbItemProp->Dialogs().SetDialog(
        idkPicture, [this](QTextEdit *target, const TRVData &data, int itemNo) {
            return EditPictureItem(target, data, itemNo);
        });
}

bool TfrmMain::EditPictureItem(QTextEdit *target, const TRVData &data, int itemNo)
{
    auto *editor = qobject_cast<TSRichViewEditor *>(target);
    if (!editor) {
        editor = GetActiveEditor();
    }
    const std::unique_ptr<TCustomRVItemInfo> item = data.GetItem(itemNo);
    const auto *picture = dynamic_cast<const TRVGraphicItemInfo *>(item.get());
    if (!editor || !editor->Document() || !picture || picture->StyleNo != rvsPicture) {
        return false;
    }
    TRVGraphicItemInfo changed(*picture);
    {
        TfrmImgProp dialog(this);
        dialog.State().Load(*picture);
        dialog.ShowState();
        if (dialog.exec() != QDialog::Accepted) {
            return true;
        }
        dialog.State().Store(changed);
    }
    {
        // One undo step; the item is written only while it is still that picture.
        TRVUndoGroup undo(data, itemNo);
        TRVData place = data;
        if (itemNo < place.ItemCount() && place.GetItemStyle(itemNo) == rvsPicture) {
            place.SetItem(itemNo, changed);
        }
    }
    editor->SetModified(true);
    return true;
}
