// The main window's save command (File > Save, Save As and the save button), what follows a
// document's new file name, and the document properties command.

#include "app/documents/DlgDocProperties.h"
#include "app/documents/DocumentProperties.h"
#include "app/documents/DocumentRoads.h"
#include "app/window/MainEditor.h"
#include "app/window/TVBActions.h"
#include "editor/tabs/MultiTabEditor.h"
#include "editor/tabs/TabEditor.h"
#include "platform/richview/actions/RVControlPanel.h"
#include "platform/richview/actions/RVPrintActions.h"
#include "platform/richview/model/RVDocument.h"
#include "settings/AppConfig.h"
#include "settings/RVALocalize.h"

#include <QAction>
#include <QFileInfo>
#include <QLabel>

void TfrmMain::WireSaveCommands()
{
    // Ctrl+S, the Save entry and the save button are the save action; the Save As entry
    // and the action run the same command, which first fits the lists to the document.
    fActions.tvbSaveFile->SetOnExecute([this](TrvAction *) { mnuSaveClick(false); });
    fActions.tvbSaveAsFile->SetOnExecute([this](TrvAction *) { mnuSaveClick(true); });
    if (QAction *saveAs = MenuItem(QStringLiteral("mnuSaveAs"))) {
        connect(saveAs, &QAction::triggered, this, [this] { mnuSaveClick(true); });
    }
    if (QAction *properties = MenuItem(QStringLiteral("mnuProperties"))) {
        connect(properties, &QAction::triggered, this, [this] { mnuPropertiesClick(); });
    }
    fActions.tvbSaveFile->SetOnDocumentFileChange(
        [this](TrvAction *, QTextEdit *editor, const QString &fileName, TrvFileSaveFilter, int) {
            DocumentFileChanged(editor, fileName);
        });
}

bool TfrmMain::mnuSaveClick(bool saveAs)
{
    QPointer<TSRichViewEditor> editor = GetActiveEditor();
    if (!editor) {
        return false;
    }
    TrvaDocumentInfo *doc = fActions.tvbSaveFile->GetDoc(editor);
    if (!doc) {
        return false;
    }
    // Save As starts on the first of the kind's own file types.
    doc->CustomFilterIndex = 1;
    const TrvaDocumentInfo before = *doc;
    const bool wasModified = editor->Modified();
    SetSaveListsForKind(editor->DocType());
    const bool saved = saveAs ? fActions.tvbSaveAsFile->SaveDocAs(editor)
                              : fActions.tvbSaveFile->SaveDoc(editor);
    // The dialogs let events run: the document may be gone.
    doc = editor ? fActions.tvbSaveFile->GetDoc(editor) : nullptr;
    if (!saved || !doc || !doc->Defined) {
        return false;
    }
    const QString fileName = doc->FileName;
    // A PDF is an export, not the document: it keeps its name, format and changes (a later
    // save or close still asks for them), and a PDF is no document to open again.
    if (LowerExtension(fileName) == QLatin1String(".pdf")) {
        *doc = before;
        editor->SetModified(wasModified);
        return true;
    }
    const int index = multiEditors->FindEditor(editor);
    multiEditors->SetTabCaption(index, QFileInfo(fileName).fileName(), kImageUnmodified);
    SetStatusPanel(1, QString());
    AppConfig->RecentFiles() = AddRecentFile(AppConfig->RecentFiles(), fileName);
    RebuildRecentFilesMenu();
    setWindowTitle(MainWindowCaption(fileName, editor->DocType()));
    return true;
}

void TfrmMain::DocumentFileChanged(QTextEdit *editor, const QString &fileName)
{
    if (LowerExtension(fileName) == QLatin1String(".pdf")) {
        return;
    }
    // A document saved under a new name shows it on its tab; a failed save never renames.
    const int index = multiEditors->FindEditor(qobject_cast<TSRichViewEditor *>(editor));
    const bool renamed = index >= 0 && multiEditors->GetEditor(index)->FileName() != fileName;
    if (renamed) {
        multiEditors->SetFileName(index, fileName);
    }
    // The printed pages carry the document's name.
    const QString title = QFileInfo(fileName).fileName();
    for (const char *name : {"tvbPrint", "rvaQuickPrint"}) {
        if (auto *print = qobject_cast<TrvCustomPrintAction *>(Action(QLatin1String(name)))) {
            print->SetTitle(title);
        }
    }
    SetStatusPanel(1, QString());
    if (renamed) {
        ActiveTabChanged();
    }
}

void TfrmMain::mnuPropertiesClick()
{
    QPointer<TSRichViewEditor> editor = GetActiveEditor();
    if (!editor) {
        return;
    }
    const QDate today = QDate::currentDate();
    TDocPropertiesModel model(editor->FileName(), editor->DocInfo(),
                              editor->Document()->DocProperties(), AppConfig->DocProperties(),
                              today);
    TfrmDocProp dialog(this);
    dialog.LoadFrom(model);
    const int result = dialog.exec();
    if (!editor || (result != QDialog::Accepted && result != TfrmDocProp::SaveAsDefaultResult)) {
        return;
    }
    dialog.StoreTo(model);
    if (result == TfrmDocProp::SaveAsDefaultResult) {
        model.SaveAsDefaults(AppConfig->DocProperties());
    }
    model.Apply(editor->DocInfo(), editor->Document()->DocProperties(), today);
    // The properties are part of the document: they are saved with it.
    editor->SetModified(true);
    multiEditors->SetTabCaption(multiEditors->FindEditor(editor), QStringLiteral("-"),
                                kImageModified);
    SetStatusPanel(1, GetLocalizedText(QStringLiteral("tvam_msg_Modified")));
}
