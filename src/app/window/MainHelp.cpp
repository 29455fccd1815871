// The main window's help, about, update and view commands: the help page, the tutorial and
// what's-new pages, the About box, the update check, the header options, the text direction,
// the translation bar and picture insertion.

#include "app/edit/DlgSpellCheck.h"
#include "app/internal/AppLog.h"
#include "app/start/ProgramStart.h"
#include "app/update/DlgGetMorePackages.h"
#include "app/update/DlgUpdate.h"
#include "app/window/About.h"
#include "app/window/BuildConfig.h"
#include "app/window/MainEditor.h"
#include "app/window/TVBActions.h"
#include "editor/tabs/TabEditor.h"
#include "options/DlgOptions.h"
#include "platform/imaging/PictureFile.h"
#include "platform/os/PathHelper.h"
#include "platform/os/TextFill.h"
#include "platform/richview/actions/RVInsertActions.h"
#include "platform/richview/model/RVDocument.h"
#include "platform/richview/view/RVSpell.h"
#include "settings/AppConfig.h"
#include "settings/JNSpeaker.h"
#include "settings/RVALocalize.h"
#include "settings/XMLConfig.h"
#include "translation/BrailleConverter.h"
#include "translation/LibLouis.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QUrl>

namespace {

// The update-information address: "General/UpdateInfoURL" of the settings file, an edit of
// that file only (no address is built in). Read at each use, so no setting of the options
// carries it.
QString UpdateInfoAddress()
{
    TXMLConfig store;
    if (!AppConfig || !store.LoadFromFile(AppConfig->ConfigFile())) {
        return QString();
    }
    return store.GetValue(QStringLiteral("General/UpdateInfoURL"), QString());
}

// The bar's height when the View menu shows it: three lines for all three parts, one for a
// single part, two otherwise.
int TranslationBarCommandHeight(int mode)
{
    switch (mode) {
    case 7:
        return 75;
    case 1:
    case 2:
    case 4:
        return 25;
    default:
        return 50;
    }
}

} // namespace

bool TfrmMain::OpenUrl(const QUrl &url)
{
    return fOpenUrl ? fOpenUrl(url) : false;
}

void TfrmMain::mnuOpenHelpClick()
{
    const QString name = GetLanguageHelpFile();
    const QString path = name.isEmpty() ? QString()
                                        : JoinPath(fStart.Environment().ProgramFolder,
                                                   FillText(QStringLiteral("Help/%s"), {name}));
    if (path.isEmpty() || !QFileInfo(path).isFile() || !OpenUrl(QUrl::fromLocalFile(path))) {
        ShowError(FillText(GetLocalizedText(QStringLiteral("tvam_msg_FileNotFound")), {path}));
    }
}

void TfrmMain::mnuTutorialClick()
{
    OpenUrl(QUrl(TutorialAddress()));
}

void TfrmMain::mnuWhatsnewClick()
{
    OpenUrl(QUrl(WhatsnewAddress(AppConfig ? AppConfig->GeneralOptions().UILanguage : QString())));
}

void TfrmMain::mnuAboutClick()
{
    const QList<TAboutLibrary> libraries{{QStringLiteral("LibLouis"), LouisVersion()}};
    TfrmAbout about(AboutLines(GetExeFileVersion(QCoreApplication::applicationFilePath()),
                               QStringLiteral("Tavren Works"), libraries),
                    this);
    about.exec();
}

void TfrmMain::mnuCheckForUpdateClick(bool silent)
{
    if (!AppConfig) {
        return;
    }
    // The silent check has no owner: it may end without ever showing a window.
    TfrmDlgUpdate dialog(silent ? nullptr : this);
    dialog.SetUpdateURL(UpdateInfoAddress());
    dialog.SetCurrentVersion(GetExeFileVersion(QCoreApplication::applicationFilePath()));
    TUpdateSignature key;
    if (!key.LoadKeyFile(ReleaseKeyFile(fStart.Environment().ProgramFolder))) {
        qCInfo(lcApp) << "no release key: downloads are refused";
    }
    dialog.AppUpdate().SetReleaseKey(key);
    dialog.AppUpdate().SetCloseMainWindow([this] { return close(); });
    dialog.SetOpenUrl([this](const QUrl &url) { return OpenUrl(url); });
    if (fUpdateDialogSetup) {
        fUpdateDialogSetup(dialog);
    }
    if (!silent) {
        dialog.exec();
        return;
    }
    const QPointer<TfrmMain> guard(this);
    dialog.RunCheck(); // lets events run: the window stays usable meanwhile
    if (guard && dialog.Tag() == 1) {
        dialog.exec();
    }
}

bool TfrmMain::RunPackageDialog(QWidget *parent, const TPackageRequest &request,
                                TPackageResult &result)
{
    if (!AppConfig) {
        return false;
    }
    TfrmDlgGetMorePackages dialog(parent);
    dialog.SetUpdateURL(UpdateInfoAddress());
    dialog.SetCurrentVersion(GetExeFileVersion(QCoreApplication::applicationFilePath()));
    dialog.SetPackageName(request.Section);
    dialog.SetTargetFolder(request.TargetFolder);
    if (!request.Caption.isEmpty()) {
        dialog.setWindowTitle(request.Caption);
    }
    dialog.SetMessage(request.Message);
    TUpdateSignature key;
    key.LoadKeyFile(ReleaseKeyFile(fStart.Environment().ProgramFolder));
    dialog.AppPackage().SetReleaseKey(key);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    result.Names = dialog.CheckedNames();
    result.Files.clear();
    for (int index = 0; !dialog.GetCheckedFiles(index).isEmpty(); ++index) {
        result.Files.append(dialog.GetCheckedFiles(index));
    }
    return accepted;
}

void TfrmMain::mnuFirstPageHeaderClick(bool evenPages)
{
    TSRichViewEditor *editor = GetActiveEditor();
    if (!editor) {
        return;
    }
    TRVPageProperties page = editor->Document()->PageProperties();
    if (evenPages) {
        page.FacingPages = MenuItem(QStringLiteral("mnuEvenPageHeader"))->isChecked();
    } else {
        page.TitlePage = MenuItem(QStringLiteral("mnuFirstPageHeader"))->isChecked();
    }
    editor->ChangePageProperties(page);
}

void TfrmMain::mnuTextDirectionClick()
{
    TSRichViewEditor *editor = GetActiveEditor();
    if (!editor) {
        return;
    }
    const TRVBiDiMode mode = MenuItem(QStringLiteral("mnuTextDirection"))->isChecked()
                                 ? rvbdRightToLeft
                                 : rvbdLeftToRight;
    SetLanguageBiDiMode(mode);
    editor->SetBiDiMode(mode);
    editor->Format();
}

void TfrmMain::mnuTranslationBarClick()
{
    if (!AppConfig) {
        return;
    }
    const bool ticked = MenuItem(QStringLiteral("mnuTranslationBar"))->isChecked();
    if (ticked) {
        txtTransBar->setFixedHeight(
            TranslationBarCommandHeight(AppConfig->GeneralOptions().TranslationBarMode));
    }
    txtTransBar->setVisible(ticked);
    AppConfig->GeneralOptions().ShowTranslationBar = ticked;
    if (ticked && GetActiveEditor()) {
        UpdateTranslationBar(GetActiveEditor());
    }
}

void TfrmMain::mnuInsPictureClick()
{
    TSRichViewEditor *editor = GetActiveEditor();
    if (!editor) {
        return;
    }
    // The filters list every format the installed picture readers take.
    const QString description = GetLocalizedText(QStringLiteral("tvam_flt_PictureFiles"),
                                                 QStringLiteral("Picture files"));
    if (editor->DocType() == dtPrintRich) {
        auto *action
            = qobject_cast<TrvActionInsertPicture *>(Action(QStringLiteral("rvaInsertPicture")));
        if (!action) {
            return;
        }
        action->SetFilter(PictureFileFilter(description));
        action->ExecuteTarget(editor);
        action->SetInitialDir(AppConfig->RecentFolders().PicFolder);
        return;
    }
    if (editor->DocType() != dtBrailleRich) {
        return;
    }
    auto *action = qobject_cast<TTVBActionInsertPicture *>(Action(QStringLiteral("tvbInsPicFile")));
    if (!action) {
        return;
    }
    const QString patterns
        = (PictureFilePatterns() << QStringLiteral("*.qtg")).join(QLatin1Char(';'));
    action->SetFilter(QStringLiteral("%1 (%2)|%2").arg(description, patterns));
    action->SetGraphicRes(translator->GraphicRes());
    action->SetMaxWidth(AppConfig->TactileOptions().MaxWidth);
    action->SetMaxHeight(AppConfig->TactileOptions().MaxWidth);
    action->ExecuteTarget(editor);
    action->SetInitialDir(AppConfig->RecentFolders().PicFolder);
}

void TfrmMain::mnuSpellCheckClick()
{
    TSRichViewEditor *editor = GetActiveEditor();
    if (!editor) {
        return;
    }
    TRVSpellChecker *checker = SpellChecker();
    const QString finished = GetLocalizedText(QStringLiteral("rvam_spell_Finished"),
                                              QStringLiteral("The spelling check is complete."));
    TfrmSpellCheck dialog(editor, checker, this);
    if (!dialog.Start()) {
        ScreenReader().SpeakText(finished);
        return;
    }
    if (dialog.exec() == QDialog::Accepted) {
        QMessageBox::information(
            this, GetLocalizedText(QStringLiteral("rvam_spellf_Title"), QStringLiteral("Spelling")),
            finished);
    }
}
