#pragma once

#include "platform/richview/model/RVData.h"

#include <QHash>
#include <functional>

class QTextEdit;

// Which of the program's dialogs edits an item of a document, by the item's kind.
enum TItemDialogKind {
    idkNone,           // the rich-text pack's own handling
    idkPageNumber,     // page numbers and page counts
    idkEquation,       // the insert-equation dialog, and on request the math editor
    idkLine,           // horizontal lines
    idkMusic,          // the score information of a music item
    idkTactileGraphic, // the tactile graphics editor
    idkPicture,        // the picture-properties dialog
};

// The dialog kind of an item of that style number.
TItemDialogKind ItemDialogKindOf(int styleNo);

// The item-properties dialogs of the main window, one per dialog kind. A kind without a
// dialog leaves the item-properties command disabled on its items. Holds no widgets itself:
// each dialog is a function that the window sets when that dialog exists.
class TItemPropertiesDispatch
{
public:
    // Shows the dialog for the item and writes an accepted change back; returns whether it
    // showed a dialog (the pack's own handling then stays out).
    using TItemDialog = std::function<bool(QTextEdit *editor, TRVData data, int itemNo)>;

    void SetDialog(TItemDialogKind kind, TItemDialog dialog);
    bool HasDialog(const TRVData &data, int itemNo) const;
    // DoDefault of the pack's handling: true when no dialog of the program's was shown.
    bool ShowItemPropertiesDialog(QTextEdit *editor, const TRVData &data, int itemNo) const;

private:
    QHash<int, TItemDialog> fDialogs;
};
