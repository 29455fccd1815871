#include "app/window/MainEditor.h"
#include "app/window/TVBActions.h"
#include "dialogs/mathmusic/DlgMusicNav.h"
#include "dialogs/mathmusic/MusicNavLibrary.h"
#include "editor/tabs/TabEditor.h"
#include "platform/musiclib/MusicLibrary.h"
#include "platform/richview/model/TVBItemInfo.h"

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
    fActions.tvbNavMode->SetMusicNavDialog(
        [this](TTVBActionNavMode *, const TRVData &data, int itemNo) {
            const std::unique_ptr<TCustomRVItemInfo> item = data.GetItem(itemNo);
            if (const auto *music = dynamic_cast<const TTVBMusicItemInfo *>(item.get())) {
                ShowMusicNavigation(*music);
            }
        });
}

void TfrmMain::ShowMusicNavigation(const TTVBMusicItemInfo &item)
{
    if (!fMusicLibrary) {
        return;
    }
    TMusicNavLibrary library(*fMusicLibrary);
    TfrmMusicNav dialog(library, this);
    dialog.SetMusicItem(item);
    dialog.exec();
    if (TSRichViewEditor *editor = GetActiveEditor()) {
        editor->activateWindow();
        editor->setFocus();
    }
}
