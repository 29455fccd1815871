#include "app/MainEditor.h"
#include "app/TVBActions.h"
#include "editor/TabEditor.h"

void TfrmMain::WireMusicCommands()
{
    // The properties of a score are its score information.
    fActions.tvbItemProp->Dialogs().SetDialog(idkMusic, [this](QTextEdit *target,
                                                               const TRVData &data, int itemNo) {
        auto *editor = qobject_cast<TSRichViewEditor *>(target);
        if (!editor) {
            editor = GetActiveEditor();
        }
        if (!editor || !editor->Document() || data.Part() != rvdpBody) {
            return false;
        }
        static_cast<TTVBActionScoreInfo *>(fActions.tvbScoreInfo)->ShowScoreInfo(editor, itemNo);
        return true;
    });
}
