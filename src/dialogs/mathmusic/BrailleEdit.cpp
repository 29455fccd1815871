#include "dialogs/mathmusic/BrailleEdit.h"

#include "editor/tabs/BrailleSixKeys.h"

TBrailleEdit::TBrailleEdit(QWidget *parent)
    : QLineEdit(parent)
{}

void TBrailleEdit::SetSixKeyMode(int mode)
{
    if (mode == fSixKeyMode) {
        return;
    }
    fSixKeyMode = mode;
    SetSixKeyInput(this, mode, true);
}
