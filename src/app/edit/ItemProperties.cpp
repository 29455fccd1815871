#include "app/edit/ItemProperties.h"

#include "platform/richview/model/RVItem.h"

TItemDialogKind ItemDialogKindOf(int styleNo)
{
    switch (styleNo) {
    case rvsPageNumber:
    case rvsPageCount:
        return idkPageNumber;
    case rvsEquation:
        return idkEquation;
    case rvsBreak:
        return idkLine;
    case rvsMusic:
        return idkMusic;
    case rvsTactileGraphic:
        return idkTactileGraphic;
    case rvsPicture:
        return idkPicture;
    default:
        return idkNone;
    }
}

void TItemPropertiesDispatch::SetDialog(TItemDialogKind kind, TItemDialog dialog)
{
    if (kind == idkNone) {
        return;
    }
    if (dialog) {
        fDialogs.insert(kind, std::move(dialog));
    } else {
        fDialogs.remove(kind);
    }
}

bool TItemPropertiesDispatch::HasDialog(const TRVData &data, int itemNo) const
{
    if (!data.IsValid() || itemNo < 0 || itemNo >= data.ItemCount()) {
        return false;
    }
    return fDialogs.contains(ItemDialogKindOf(data.GetItemStyle(itemNo)));
}

bool TItemPropertiesDispatch::ShowItemPropertiesDialog(QTextEdit *editor, const TRVData &data,
                                                       int itemNo) const
{
    if (!HasDialog(data, itemNo)) {
        return true;
    }
    const TItemDialog &dialog = fDialogs.value(ItemDialogKindOf(data.GetItemStyle(itemNo)));
    return !dialog(editor, data, itemNo);
}
