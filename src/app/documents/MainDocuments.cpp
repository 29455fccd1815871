// The main window's side of the document tabs: making, opening, naming and closing them, and
// the one handler that reads and writes the program's own file formats.

#include "app/documents/DocumentProperties.h"
#include "app/documents/DocumentRoads.h"
#include "app/internal/AppLog.h"
#include "app/start/ProgramStart.h"
#include "app/window/BrailleGeometry.h"
#include "app/window/MainEditor.h"
#include "app/window/SpokenUIStrings.h"
#include "app/window/TVBActions.h"
#include "editor/files/BrfFile.h"
#include "editor/tabs/MultiTabEditor.h"
#include "editor/tabs/TabEditor.h"
#include "platform/os/PathHelper.h"
#include "platform/os/TextFill.h"
#include "platform/richview/actions/RVActions.h"
#include "platform/richview/actions/RVControlPanel.h"
#include "platform/richview/actions/RVFileActions.h"
#include "platform/richview/actions/RVStyleCombos.h"
#include "platform/richview/formats/DocxReader.h"
#include "platform/richview/formats/HtmlNesting.h"
#include "platform/richview/formats/RVHtmlFile.h"
#include "platform/richview/formats/RVNativeFile.h"
#include "platform/richview/formats/RVTextFile.h"
#include "platform/richview/model/RVDocument.h"
#include "settings/AppConfig.h"
#include "settings/JNSpeaker.h"
#include "settings/RVALocalize.h"
#include "translation/BrailleConverter.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenuBar>
#include <QStandardPaths>
#include <QToolBar>
#include <QtPrintSupport/qtprintsupportglobal.h>

namespace {

// Qt prints to a print queue or, without one, into a PDF file: with print support built in,
// there is always somewhere to print to.
bool QtCanPrint()
{
#if QT_CONFIG(printer)
    return true;
#else
    return false;
#endif
}

QString FolderWithSeparator(const QString &fileName)
{
    QString folder = QFileInfo(fileName).absolutePath();
    if (!folder.endsWith(QLatin1Char('/'))) {
        folder += QLatin1Char('/');
    }
    return folder;
}

TSRichViewEditor *TabOf(QTextEdit *editor)
{
    return qobject_cast<TSRichViewEditor *>(editor);
}

} // namespace

bool TfrmMain::CheckPrinter()
{
    const bool installed = fPrinterCheck ? fPrinterCheck() : QtCanPrint();
    if (!installed) {
        fMessages({TUserMessage::umInformation,
                   GetLocalizedText(QStringLiteral("tvam_msg_PrinterNotFound")), windowTitle()});
    }
    return installed;
}

void TfrmMain::ShowError(const QString &text)
{
    fMessages({TUserMessage::umError, text, ErrorCaption()});
}

void TfrmMain::WireDocumentCommands()
{
    rvaControlPanel->SetOnCustomFileOperation(
        [this](TrvAction *sender, QTextEdit *edit, const QString &fileName,
               TRVAFileOperation operation, TrvFileSaveFilter &saveFormat, int &customFilterIndex,
               bool &success) {
            rvaControlPanelCustomFileOperation(sender, edit, fileName, operation, saveFormat,
                                               customFilterIndex, success);
        });
    // New documents need no document to work on: they are there whenever commands are.
    const auto withoutTarget = [this](TrvAction *action) {
        action->setEnabled(rvaControlPanel->ActionsEnabled() && !action->Disabled());
    };
    fActions.rvaNew->SetOnUpdate(withoutTarget);
    fActions.tvbNewWithTemp->SetOnUpdate(withoutTarget);
    fActions.rvaNew->SetOnExecute([this](TrvAction *) { NewDocumentExecute(false); });
    fActions.tvbNewWithTemp->SetOnExecute([this](TrvAction *) { NewWithTemplateExecute(false); });
    fActions.tvbOpenFile->SetOnExecute([this](TrvAction *) { OpenFileExecute(); });
    fActions.tvbOpenFile->SetOnBeforeOpenFile(
        [this](TrvAction *, QTextEdit *&rve, const QString &fileName, bool &allow) {
            BeforeOpenFile(rve, fileName, allow);
        });
    fActions.tvbOpenFile->SetOnOpenFile([this](TrvAction *, QTextEdit *editor,
                                               const QString &fileName, TrvFileImportFilter format,
                                               int customFilterIndex) {
        AfterOpenFile(editor, fileName, format, customFilterIndex);
    });
    fActions.tvbOpenFile->SetOnOpenError(
        [this](TrvAction *, QTextEdit *editor, const QString &fileName) {
            OpenFileError(editor, fileName);
        });
    for (TTVBActionClose *close : {static_cast<TTVBActionClose *>(fActions.tvbClose),
                                   static_cast<TTVBActionClose *>(fActions.tvbCloseAll)}) {
        close->SetOnBeforeClose(
            [this](TrvAction *, QTextEdit *editor) { BeforeCloseDocument(editor); });
        close->SetOnAfterClose([this](TrvAction *, QTextEdit *editor, bool closed) {
            AfterCloseDocument(editor, closed);
        });
    }
    WireSaveCommands();

    for (const char *name : {"rvaCut", "rvaPaste"}) {
        if (TrvAction *action = Action(QLatin1String(name))) {
            action->SetOnExecute([this](TrvAction *sender) { rvaPasteExecute(sender); });
        }
    }
    for (QWidget *box : {static_cast<QWidget *>(cboStyles), static_cast<QWidget *>(cboFont),
                         static_cast<QWidget *>(cboFontSize)}) {
        if (box) {
            box->installEventFilter(this);
        }
    }
    rvaControlPanel->SetOnDownload(
        [this](const QString &source) { rvaControlPanelDownload(source); });
    rvaControlPanel->UpdateActions();
    // The entries that pick print or Braille by the menu item that fired them.
    connect(MenuItem(QStringLiteral("mnuNewBraille")), &QAction::triggered, this,
            [this] { NewDocumentExecute(true); });
    MenuItem(QStringLiteral("mnuNewBraille"))->setEnabled(true);
    for (const auto &[name, braille] :
         {std::pair{"mnuNewWithTemp", false}, std::pair{"mnuNewBrailleWithTemp", true}}) {
        QAction *item = MenuItem(QLatin1String(name));
        if (!item) {
            continue;
        }
        disconnect(item, &QAction::triggered, nullptr, nullptr);
        connect(item, &QAction::triggered, this,
                [this, braille = braille] { NewWithTemplateExecute(braille); });
    }
}

// ----- tabs

TSRichViewEditor *TfrmMain::AddDocumentTab(const QString &name, int addMode, int docType,
                                           int bidiMode)
{
    TSRichViewEditor *tab = multiEditors->AddEditor(name, addMode, kImageUnmodified,
                                                    TEditorDocType(docType), bidiMode);
    const TDocProperties &properties = AppConfig->DocProperties();
    tab->DocInfo().SetAuthor(properties.Author);
    tab->DocInfo().SetPublisher(properties.Publisher);
    WireEditorEvents(tab);
    // Live spelling marks only print documents.
    if ((docType == dtPrintRich || docType == dtPrintText)
        && AppConfig->GeneralOptions().LiveCheckSpelling) {
        tab->SetSpellChecker(SpellChecker());
    }
    const int sixKeys = AppConfig->GeneralOptions().SixKeyMode;
    if (docType == dtBrailleRich || docType == dtBraillePlain) {
        tab->SetSixKeyMode(sixKeys);
    }
    if (docType == dtBrailleRich && tab->Document()) {
        // List markers of a Braille document show their number or bullet in Braille cells.
        tab->Document()->OnTranslateMarkerText = [this](const QString &text, const QString &table) {
            return BrailleMarkerTextFor(*Translator(), text, table, AppConfig->BrailleOptions());
        };
    }
    tab->SetUIStrings(LoadSpokenUIStrings());
    return tab;
}

void TfrmMain::SetupFindSixKeyMode(const TSRichViewEditor *editor)
{
    // The find and replace actions take six-key typing in Braille tabs; they keep the mode
    // until their own commands read it.
    const int mode = editor
                         ? FindSixKeyMode(editor->DocType(), AppConfig->GeneralOptions().SixKeyMode,
                                          editor->BrailleUnicode())
                         : 0;
    fActions.tvbFind->setProperty("SixKeyMode", mode);
    fActions.tvbReplace->setProperty("SixKeyMode", mode);
}

void TfrmMain::MergeDefaultStyleSheet(TSRichViewEditor *editor)
{
    if (!editor) {
        return;
    }
    QString sheet = ResolvePath(QStringLiteral(".\\Default.rvst"), DataFolder());
    if (!QFileInfo::exists(sheet)) {
        sheet = ResolvePath(QStringLiteral(".\\Default.rvst"), fStart.Environment().ProgramFolder);
    }
    if (!QFileInfo::exists(sheet)) {
        return; // no shipped style sheet: the document keeps its own styles
    }
    const bool modified = editor->Modified();
    if (!editor->MergeStylesFrom(sheet)) {
        qCInfo(lcApp).noquote() << "style sheet not merged:" << editor->Error();
    }
    // The merge is no change the user made.
    editor->SetModified(modified);
}

void TfrmMain::SetSaveListsForKind(int docType)
{
    const TSaveLists lists = SaveListsForKind(docType);
    if (lists.SetDefaultExt) {
        rvaControlPanel->SetDefaultExt(lists.DefaultExt);
    }
    if (lists.SetCustomDefaultFormat) {
        rvaControlPanel->SetDefaultFileFormat(ffeCustom);
    }
    if (lists.SetFilter) {
        fActions.tvbSaveAsFile->SetFilter(lists.SaveAsFilter);
        QStringList custom;
        for (int message : lists.CustomMessages) {
            custom.append(GetLocalizedMessage(message));
        }
        fActions.tvbSaveAsFile->SetCustomFilter(custom.join(QLatin1Char('|')));
    }
}

// ----- new documents

void TfrmMain::NewDocumentExecute(bool braille)
{
    if (!CheckPrinter()) {
        return;
    }
    fActions.tvbSaveFile->SetLostFormatWarning(fActions.tvbSaveFile->LostFormatWarning()
                                               | RVFilterBit(ffeDocX));
    rvaControlPanel->SetDefaultFileFormat(ffeCustom);
    TSRichViewEditor *tab = nullptr;
    if (!braille) {
        const QString name = multiEditors->DefaultFileName();
        rvaControlPanel->SetDefaultFileName(name);
        tab = AddDocumentTab(name, aemNewDocument, dtPrintRich, GetLanguageBiDiMode());
        SetSaveListsForKind(dtPrintRich);
        fActions.rvaNew->NewDoc(tab);
    } else {
        const QString name = multiEditors->DefaultBrailleFileName();
        rvaControlPanel->SetDefaultFileName(name);
        tab = AddDocumentTab(name, aemNewDocument, dtBrailleRich, rvbdLeftToRight);
        tab->SetBrailleUnicode(AppConfig->BrailleOptions().OutputCode == 1);
        SetSaveListsForKind(dtBrailleRich);
        fActions.rvaNew->NewDoc(tab);
        tab->SetBraillePaper(braillePaper);
    }
    SetupFindSixKeyMode(tab);
    MergeDefaultStyleSheet(tab);
    tab->RichViewEdit()->GoTop();
    ActiveTabChanged();
    tab->setFocus();
}

void TfrmMain::NewWithTemplateExecute(bool braille)
{
    if (!CheckPrinter()) {
        return;
    }
    fActions.tvbSaveFile->SetLostFormatWarning(fActions.tvbSaveFile->LostFormatWarning()
                                               | RVFilterBit(ffeDocX));
    rvaControlPanel->SetDefaultFileFormat(ffeCustom);
    const QString name
        = braille ? multiEditors->DefaultBrailleFileName() : multiEditors->DefaultFileName();
    rvaControlPanel->SetDefaultFileName(name);
    QPointer<TSRichViewEditor> tab
        = AddDocumentTab(name, aemNewDocument, braille ? dtBrailleRich : dtPrintRich,
                         braille ? int(rvbdLeftToRight) : GetLanguageBiDiMode());
    if (braille) {
        tab->SetBrailleUnicode(AppConfig->BrailleOptions().OutputCode == 1);
    }
    SetSaveListsForKind(tab->DocType());
    fActions.tvbNewWithTemp->SetDefaultExt(braille ? QStringLiteral(".tvbt")
                                                   : QStringLiteral(".tvdt"));
    if (!fActions.tvbNewWithTemp->CreateFromTemplate(tab)) {
        // No template chosen (or it could not be read): the empty tab goes again.
        if (tab) {
            RemoveDocumentTab(tab);
        }
        return;
    }
    if (!tab) {
        return;
    }
    if (braille) {
        tab->SetBraillePaper(braillePaper);
    }
    SetupFindSixKeyMode(tab);
    MergeDefaultStyleSheet(tab);
    tab->RichViewEdit()->GoTop();
    ActiveTabChanged();
}

void TfrmMain::NewFromTemplateFile(const QString &fileName)
{
    if (!CheckPrinter()) {
        return;
    }
    const QString ext = LowerExtension(fileName);
    const bool braille = ext == QLatin1String(".tvbt");
    if (!braille && ext != QLatin1String(".tvdt")) {
        return; // only templates make new documents
    }
    const QString name
        = braille ? multiEditors->DefaultBrailleFileName() : multiEditors->DefaultFileName();
    rvaControlPanel->SetDefaultFileName(name);
    rvaControlPanel->SetDefaultFileFormat(ffeCustom);
    QPointer<TSRichViewEditor> tab
        = AddDocumentTab(name, aemNewDocument, braille ? dtBrailleRich : dtPrintRich,
                         braille ? int(rvbdLeftToRight) : GetLanguageBiDiMode());
    if (braille) {
        tab->SetBrailleUnicode(AppConfig->BrailleOptions().OutputCode == 1);
    }
    SetSaveListsForKind(tab->DocType());
    if (!fActions.tvbOpenFile->LoadFile(tab, fileName, ffiCustom, cfiTvd) || !tab) {
        return;
    }
    // The new document is unnamed: saving it asks for a name.
    if (TrvaDocumentInfo *doc = fActions.tvbSaveFile->GetDoc(tab)) {
        doc->Defined = false;
        doc->FileName = rvaControlPanel->DefaultFileName();
        doc->FileFormat = ffeCustom;
    }
    multiEditors->SetFileName(multiEditors->FindEditor(tab), name);
    if (braille) {
        tab->SetBraillePaper(braillePaper);
    }
    SetupFindSixKeyMode(tab);
    MergeDefaultStyleSheet(tab);
    tab->RichViewEdit()->GoTop();
    ActiveTabChanged();
}

// ----- opening

bool TfrmMain::PandocMissing(const QString &fileName)
{
    if (LowerExtension(fileName) != QLatin1String(".epub")) {
        return false;
    }
    // A bare name ("pandoc", the default for an empty setting) is looked up on the search path.
    QString program = AppConfig->ThirdPartyApps().PanDocApp.trimmed();
    if (program.isEmpty()) {
        program = QStringLiteral("pandoc");
    }
    const QString found
        = program.contains(QLatin1Char('/')) ? program : QStandardPaths::findExecutable(program);
    const QFileInfo pandoc(found);
    if (!found.isEmpty() && pandoc.isFile() && pandoc.isExecutable()) {
        return false;
    }
    ShowError(FillText(GetLocalizedText(QStringLiteral("tvam_msg_PanDocNotFound")), {program}));
    return true;
}

TEditorProgressEvent TfrmMain::ExportProgress()
{
    return [this](QObject *, TRVLongOperation, TRVProgressStage stage, int percentDone) {
        const QString text = GetLocalizedText(QStringLiteral("tvam_msg_ExportingPdf"));
        ShowProgress(this, text, stage == rvpstgEnding ? 100 : percentDone, 100);
    };
}

TEditorProgressEvent TfrmMain::ConverterProgress()
{
    return [this](QObject *, TRVLongOperation, TRVProgressStage stage, int percentDone) {
        const QString text = GetLocalizedText(QStringLiteral("tvam_msg_ConvertingBook"));
        ShowProgress(this, text, stage == rvpstgEnding ? 100 : percentDone, 100);
    };
}

TSRichViewEditor *TfrmMain::OpenDocumentFile(const QString &fileName)
{
    if (fileName.isEmpty()) {
        return nullptr;
    }
    if (!QFileInfo::exists(fileName)) {
        fMessages({TUserMessage::umWarning,
                   FillText(GetLocalizedText(QStringLiteral("tvam_opendlg_FileNotFound")),
                            {QFileInfo(fileName).fileName()}),
                   WarningCaption()});
        return nullptr;
    }
    if (!CheckPrinter() || PandocMissing(fileName)) {
        return nullptr;
    }
    const TOpenRoad road = OpenRoadByName(fileName);
    QPointer<TSRichViewEditor> tab
        = AddDocumentTab(fileName, road.AddMode, road.DocType, rvbdLeftToRight);
    fActions.tvbOpenFile->LoadFile(tab, fileName, road.Format, road.CustomFilterIndex);
    return tab;
}

void TfrmMain::OpenFileExecute()
{
    if (!CheckPrinter()) {
        return;
    }
    QStringList filter;
    for (int message : OpenListMessages()) {
        filter.append(GetLocalizedMessage(message));
    }
    fActions.tvbOpenFile->SetCustomFilter(filter.join(QLatin1Char('|')));
    fActions.tvbOpenFile->ExecuteTarget(nullptr);
    AppConfig->RecentFolders().LastFolder = fActions.tvbOpenFile->InitialDir();
}

void TfrmMain::BeforeOpenFile(QTextEdit *&rve, const QString &fileName, bool &canOpen)
{
    const int shown = multiEditors->FindEditorByName(fileName);
    canOpen = shown < 0;
    if (!canOpen) {
        multiEditors->GotoEditor(shown);
        return;
    }
    if (PandocMissing(fileName)) {
        canOpen = false;
        return;
    }
    const TOpenRoad road = OpenRoadByDialog(fileName);
    rve = AddDocumentTab(fileName, road.AddMode, road.DocType, rvbdLeftToRight);
}

void TfrmMain::AfterOpenFile(QTextEdit *editor, const QString &fileName, TrvFileImportFilter format,
                             int customFilterIndex)
{
    Q_UNUSED(customFilterIndex);
    AppConfig->RecentFolders().LastFolder = FolderWithSeparator(fileName);
    const QString loading = GetLocalizedText(QStringLiteral("tvam_msg_Loading"));
    ShowProgress(this, loading, 0, 100);
    QApplication::setOverrideCursor(Qt::WaitCursor);

    QPointer<TSRichViewEditor> tab = TabOf(editor);
    // A text is saved back in the encoding it was read in, so no character is lost.
    if (TrvaDocumentInfo *doc = fActions.tvbSaveFile->GetDoc(editor);
        doc && doc->FileFormat == ffeTextANSI) {
        QFile file(fileName);
        if (file.open(QIODevice::ReadOnly)) {
            int codePage = kCodePageAnsi;
            DecodeTextFile(file.readAll(), codePage);
            doc->CodePage = codePage;
        }
    }
    if (tab) {
        TrvFileFilterSet warned = fActions.tvbSaveFile->LostFormatWarning();
        if (format == ffiDocX) {
            warned &= ~RVFilterBit(ffeDocX);
        } else {
            warned |= RVFilterBit(ffeDocX);
        }
        fActions.tvbSaveFile->SetLostFormatWarning(warned);
        SetupFindSixKeyMode(tab);
        ShowProgress(this, loading, 33, 100);
    }
    if (tab) {
        const int kind = tab->DocType();
        const bool word = format == ffiDocX || LowerExtension(fileName) == QLatin1String(".docx");
        // Word documents keep their own styles.
        if (((kind == dtPrintRich || kind == dtPrintText) && !word) || kind == dtBrailleRich
            || kind == dtBraillePlain) {
            MergeDefaultStyleSheet(tab);
        }
        ShowProgress(this, loading, 66, 100);
    }
    // A Word document's properties are its metadata: the properties command shows them.
    if (tab && LowerExtension(fileName) == QLatin1String(".docx")) {
        DocInfoFromProperties(tab->DocInfo(), tab->Document()->DocProperties());
    }
    AppConfig->RecentFiles() = AddRecentFile(AppConfig->RecentFiles(), fileName);
    RebuildRecentFilesMenu();
    if (tab) {
        tab->Format();
    }
    ShowProgress(this, loading, 100, 100);
    QApplication::restoreOverrideCursor();
    if (tab && tab == GetActiveEditor()) {
        ActiveTabChanged();
    }
    ScreenReader().SpeakText(GetLocalizedText(QStringLiteral("tvam_msg_DocAlreadyToView")));
}

void TfrmMain::OpenFileError(QTextEdit *editor, const QString &fileName)
{
    QString text = fFileError;
    if (text.isEmpty() && OpenRoadByName(fileName).Format == ffiHTML
        && TRVHtmlFile::NestedTooDeep(fileName)) {
        // The reader refuses such a page before Qt's importer sees it: say what is wrong.
        text = FillText(
            GetLocalizedText(QStringLiteral("tvam_msg_FileCannotRead"),
                             QStringLiteral("The file %s could not be read: %s")),
            {fileName, FillText(GetLocalizedText(QStringLiteral("tvam_msg_HtmlNestedTooDeep"),
                                                 QStringLiteral("its elements nest more than %d "
                                                                "levels deep")),
                                {QString::number(kHtmlNestingLimit)})});
    }
    if (text.isEmpty() && OpenRoadByName(fileName).Format == ffiDocX
        && TRVDocxReader::IsPasswordProtectedFile(fileName)) {
        text = FillText(
            GetLocalizedText(QStringLiteral("tvam_msg_FileCannotRead"),
                             QStringLiteral("The file %s could not be read: %s")),
            {fileName, GetLocalizedText(QStringLiteral("tvam_msg_PasswordProtected"),
                                        QStringLiteral("it is protected by a password. Remove "
                                                       "the password in the program that made "
                                                       "it, then open it again"))});
    }
    if (text.isEmpty()) {
        text = FillText(GetLocalizedMessage(342), {fileName});
    }
    fFileError.clear();
    ShowError(text);
    if (TSRichViewEditor *tab = TabOf(editor)) {
        tab->SetModified(false);
        RemoveDocumentTab(tab);
    }
}

void TfrmMain::RecentFileClick(const QString &fileName)
{
    if (!CheckPrinter()) {
        return;
    }
    const int shown = multiEditors->FindEditorByName(fileName);
    if (shown >= 0) {
        multiEditors->GotoEditor(shown);
        return;
    }
    OpenDocumentFile(fileName);
}

// ----- closing

void TfrmMain::RemoveDocumentTab(TSRichViewEditor *editor)
{
    const int entry = fActions.tvbSaveFile->FindDoc(editor);
    if (entry >= 0) {
        fActions.tvbSaveFile->DeleteDoc(entry);
    }
    const int index = multiEditors->FindEditor(editor);
    if (index >= 0) {
        multiEditors->RemoveEditor(index);
    }
}

void TfrmMain::BeforeCloseDocument(QTextEdit *editor)
{
    if (const TSRichViewEditor *tab = TabOf(editor)) {
        SetSaveListsForKind(tab->DocType());
    }
}

void TfrmMain::AfterCloseDocument(QTextEdit *editor, bool canClose)
{
    TSRichViewEditor *tab = TabOf(editor);
    if (!canClose || !tab || !GetActiveEditor()) {
        return;
    }
    const bool view = tab->DocType() == dtBrailleView;
    RemoveDocumentTab(tab);
    if (view) {
        RestoreAfterBrailleView();
    }
}

void TfrmMain::RestoreAfterBrailleView()
{
    if (saveActiveIndex >= 0 && saveActiveIndex < multiEditors->Count()
        && multiEditors->ActiveIndex() != saveActiveIndex) {
        multiEditors->GotoEditor(saveActiveIndex);
    }
    multiEditors->SetTabsVisible(true);
    for (QToolBar *bar : {tbrFile, tbrTable, tbrFormat}) {
        bar->show();
    }
    menuBar()->show();
    rvaControlPanel->SetActionsEnabled(true);
}

// ----- the file-format handler

void TfrmMain::rvaControlPanelCustomFileOperation(TrvAction *sender, QTextEdit *edit,
                                                  const QString &fileName,
                                                  TRVAFileOperation operation,
                                                  TrvFileSaveFilter &saveFormat,
                                                  int &customFilterIndex, bool &success)
{
    Q_UNUSED(sender);
    fFileError.clear();
    TSRichViewEditor *tab = TabOf(edit);
    if (!tab) {
        tab = GetActiveEditor();
    }
    if (!tab) {
        return;
    }
    if (operation == rvafoOpen) {
        success = OpenByDispatcher(tab, edit, fileName, saveFormat, customFilterIndex);
    } else if (operation == rvafoSave) {
        success = SaveByDispatcher(tab, edit, fileName);
        if (!success) {
            // The save action shows the reason with its error box.
            rvaControlPanel->SetCustomFileError(fFileError);
        }
    }
}

bool TfrmMain::OpenByDispatcher(TSRichViewEditor *tab, QTextEdit *edit, const QString &fileName,
                                TrvFileSaveFilter &saveFormat, int &customFilterIndex)
{
    Q_UNUSED(edit);
    TRVDocument *document = tab->Document();
    const TDispatchChoice choice = DispatchChoiceOf(customFilterIndex, fileName);
    customFilterIndex = choice.CustomFilterIndex;
    const TRVFileFormatRegistry &formats = rvaControlPanel->FileFormats();
    auto registered = [&](TrvFileImportFilter format) {
        // A long book reads for seconds without a word: the gauge and the screen reader say
        // that loading has begun before the read starts.
        const QPointer<TSRichViewEditor> guard(tab);
        {
            const TLongOperationScope scope(*this);
            ShowProgress(this, GetLocalizedText(QStringLiteral("tvam_msg_Loading")), 0, 100);
        }
        if (!guard) {
            return false;
        }
        const TRVDocumentLoader *loader = formats.Loader(format);
        QString error;
        const bool ok = loader && (*loader)(*document, fileName, error);
        if (!ok) {
            qCInfo(lcApp).noquote() << "reading" << fileName << "failed:" << error;
        }
        return ok;
    };
    const int textStyle = tab->RichViewEdit()->CurTextStyleNo();
    const int paraStyle = tab->RichViewEdit()->CurParaStyleNo();
    bool success = false;
    switch (choice.Reader) {
    case drNative: {
        TRVNativeFile file;
        success = file.Load(fileName, *document);
        if (!success) {
            qCInfo(lcApp).noquote() << "reading" << fileName << "failed:" << file.Error();
        }
        if (customFilterIndex == cfiTvb || customFilterIndex == cfiTvbt) {
            tab->SetBrailleUnicode(HasUnicodeBraille(document->Body()));
            tab->SetBraillePaper(braillePaper);
        }
        tab->Format();
        break;
    }
    case drBrf:
        success = tab->LoadBRF(fileName, braillePaper);
        if (!success) {
            fFileError = tab->Error();
        }
        break;
    case drBrl: {
        QFile file(fileName);
        const bool utf16 = file.open(QIODevice::ReadOnly) && TBrfFile::IsUTF16(file.read(500));
        file.close();
        TRVTextFile text;
        success = text.Load(fileName, document->Body(), textStyle, paraStyle,
                            utf16 ? rvteUTF16 : rvteAnsi);
        tab->SetBrailleUnicode(utf16);
        tab->SetBraillePaper(braillePaper);
        break;
    }
    case drPef:
        tab->SetBrailleUnicode(true);
        success = tab->LoadPEF(fileName);
        if (success) {
            tab->SetBraillePaper(tab->DocInfo().PaperSize());
            tab->Format();
        } else {
            fFileError = tab->Error();
        }
        break;
    case drEpub: {
        // The converter runs while events are handled: the commands stay locked meanwhile.
        TLongOperationScope scope(*this);
        tab->SetOnProgress(ConverterProgress());
        success = tab->LoadEpub(fileName, AppConfig->ThirdPartyApps().PanDocApp);
        if (!success) {
            fFileError = tab->Error();
        }
        break;
    }
    case drRtf:
        success = registered(ffiRTF);
        saveFormat = ffeRTF;
        break;
    case drText: {
        QFile file(fileName);
        if (!file.open(QIODevice::ReadOnly)) {
            break;
        }
        const TRVTextEncoding encoding = TRVTextFile::DetectEncoding(file.readAll());
        file.close();
        TRVTextFile text;
        success = text.Load(fileName, document->Body(), textStyle, paraStyle, encoding);
        saveFormat = encoding == rvteUTF16 ? ffeTextUnicode : ffeTextANSI;
        tab->SetBiDiMode(TRVBiDiMode(GetLanguageBiDiMode()));
        break;
    }
    case drHtml:
        success = registered(ffiHTML);
        saveFormat = ffeHTMLCSS;
        break;
    case drDocx:
        success = registered(ffiDocX);
        saveFormat = ffeDocX;
        break;
    }
    if (success && IsPlainBrailleIndex(customFilterIndex)) {
        SetBraillePageGeometry(*tab, tab->BraillePaper().cpl, tab->BraillePaper().lpp, 0, 0);
    }
    if (QAction *direction = MenuItem(QStringLiteral("mnuTextDirection"))) {
        direction->setChecked(tab->BiDiMode() == rvbdRightToLeft);
    }
    return success;
}

bool TfrmMain::SaveByDispatcher(TSRichViewEditor *tab, QTextEdit *edit, const QString &fileName)
{
    Q_UNUSED(edit);
    switch (SaveRouteOf(fileName, tab->DocType())) {
    case srPdf: {
        // The export says itself whether it wrote the file, and why not; the save action
        // shows the reason.
        TLongOperationScope scope(*this);
        tab->SetOnProgress(ExportProgress());
        if (!tab->ExportToPDF(fileName)) {
            fFileError = tab->Error();
            return false;
        }
        return true;
    }
    case srEpub:
        if (PandocMissing(fileName)) {
            return false;
        }
        {
            TLongOperationScope scope(*this);
            tab->SetOnProgress(ConverterProgress());
            if (!tab->SaveEpub(fileName, AppConfig->ThirdPartyApps().PanDocApp)) {
                fFileError = tab->Error();
                return false;
            }
        }
        return true;
    case srNative: {
        TRVNativeFile file;
        if (!file.Save(fileName, *tab->Document())) {
            fFileError = file.Error();
            qCInfo(lcApp).noquote() << "writing" << fileName << "failed:" << fFileError;
            return false;
        }
        tab->SetFileName(fileName);
        return true;
    }
    case srBrailleFile:
        return SaveBrailleFile(tab, fileName);
    case srPlainBrailleFile:
        if (!SavePlainBrailleFile(tab, fileName)) {
            return false;
        }
        tab->SetFileName(fileName);
        return true;
    case srRefused:
        fFileError = GetLocalizedText(
            QStringLiteral("tvam_msg_BrailleFileOfPrint"),
            QStringLiteral("Only a Braille document can be saved as a Braille file. Translate "
                           "the document into Braille first."));
        return false;
    case srNotOurs:
        break;
    }
    return false;
}
