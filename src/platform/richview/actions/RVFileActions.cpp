#include "platform/richview/actions/RVFileActions.h"

#include "platform/os/TextFill.h"
#include "platform/richview/actions/RVActionTexts.h"
#include "platform/richview/actions/RVActionUI.h"
#include "platform/richview/actions/internal/ActionEdit.h"
#include "platform/richview/formats/RVTextEncoding.h"
#include "platform/richview/model/RVDocument.h"
#include "platform/richview/model/internal/RichViewLog.h"

#include <QFileInfo>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

namespace {

// Every format but the pack's own keeps less than the document holds.
constexpr TrvFileFilterSet kLossyFormats
    = RVFilterBit(ffeRTF) | RVFilterBit(ffeXML) | RVFilterBit(ffeTextANSI)
      | RVFilterBit(ffeTextUnicode) | RVFilterBit(ffeCustom) | RVFilterBit(ffeDocX)
      | RVFilterBit(ffeMarkdown) | RVFilterBit(ffeHTMLCSS) | RVFilterBit(ffeHTML)
      | RVFilterBit(ffeOfficeConverters);

// The message names the file and, when there is one, the reason the reader or writer gave.
void ShowFileError(TRVAControlPanel *panel, QTextEdit *editor, const char *key,
                   const char *defaultText, const QString &fileName,
                   const QString &reason = QString())
{
    if (!panel) {
        return;
    }
    QString text = FillText(RVActionText(key, defaultText), {fileName});
    if (!reason.isEmpty()) {
        text += QStringLiteral("\n\n") + reason;
    }
    panel->UI().MessageBox(TrvAction::DialogOwner(editor), text,
                           RVActionText("rvam_err_Title", "Error"), rvmbOK | rvmbIconError);
}

void ClearUndo(TRVDocument &document)
{
    for (int part = 0; part < rvdpCount; ++part) {
        document.TextDocument(TRVDocPart(part))->clearUndoRedoStacks();
    }
}

} // namespace

bool RVWriteDocumentFile(TrvAction *sender, QTextEdit *editor, const QString &fileName,
                         TrvFileSaveFilter format, int customFilterIndex,
                         TRVAFileOperation operation, QString &error, int codePage)
{
    TRVAControlPanel *panel = sender ? sender->ControlPanel() : nullptr;
    TRVDocument *document = TrvAction::DocumentOf(editor);
    if (!panel || !document) {
        error = QStringLiteral("no document to write");
        return false;
    }
    if (format == ffeCustom) {
        if (!panel->HasCustomFileOperation()) {
            error = QStringLiteral("no handler for the program's own formats");
            return false;
        }
        TrvFileSaveFilter saveFormat = format;
        int index = customFilterIndex;
        if (!panel->DoCustomFileOperation(sender, editor, fileName, operation, saveFormat, index)) {
            error = panel->CustomFileError();
            if (error.isEmpty()) {
                error = QStringLiteral("the program's file handler did not write the file");
            }
            return false;
        }
        return true;
    }
    if (codePage != 0) {
        if (const TRVCodePageSaver *saver = panel->FileFormats().CodePageSaver(format)) {
            return (*saver)(*document, fileName, codePage, error);
        }
    }
    const TRVDocumentSaver *saver = panel->FileFormats().Saver(format);
    if (!saver) {
        error = QStringLiteral("no writer for format %1").arg(int(format));
        return false;
    }
    return (*saver)(*document, fileName, error);
}

// ----- TrvActionSave

TrvActionSave::TrvActionSave(QObject *parent, TRVAControlPanel *panel)
    : TrvAction(parent, panel)
    , fLostFormatWarning(kLossyFormats)
{
    SetCaptionKey(QStringLiteral("rvam_act_Save"), QStringLiteral("&Save"),
                  QStringLiteral("Save|Saves the document"));
}

TrvActionSaveAs *TrvActionSave::ActionSaveAs() const
{
    return FindLinked(fActionSaveAs, parent());
}

int TrvActionSave::FindDoc(QTextEdit *rve) const
{
    if (!rve) {
        return -1;
    }
    for (qsizetype i = 0; i < fDocs.size(); ++i) {
        if (fDocs.at(i).Editor == rve) {
            return int(i);
        }
    }
    return -1;
}

TrvaDocumentInfo *TrvActionSave::GetDoc(QTextEdit *rve)
{
    const int index = FindDoc(rve);
    return index < 0 ? nullptr : &fDocs[index];
}

void TrvActionSave::DeleteDoc(int index)
{
    if (index >= 0 && index < fDocs.size()) {
        fDocs.removeAt(index);
        emit DocumentListChanged();
        if (ControlPanel()) {
            ControlPanel()->ScheduleUpdate();
        }
    }
}

void TrvActionSave::RemoveDestroyed()
{
    const qsizetype before = fDocs.size();
    fDocs.removeIf([](const TrvaDocumentInfo &doc) { return doc.Editor.isNull(); });
    if (fDocs.size() != before) {
        emit DocumentListChanged();
    }
}

int TrvActionSave::AddDoc(QTextEdit *rve, const QString &fileName, TrvFileSaveFilter fileFormat,
                          int customFilterIndex, bool defined, bool saveFile, bool suppressLFWarn,
                          bool lfWarned, int codePage)
{
    if (!rve) {
        return -1;
    }
    int index = FindDoc(rve);
    const bool known = index >= 0;
    if (!known) {
        TrvaDocumentInfo doc;
        doc.Editor = rve;
        fDocs.append(doc);
        index = int(fDocs.size()) - 1;
        connect(rve, &QObject::destroyed, this, [this] { RemoveDestroyed(); });
    }
    const TrvaDocumentInfo before = fDocs.at(index);
    TrvaDocumentInfo &doc = fDocs[index];
    doc.FileName = fileName;
    doc.FileFormat = fileFormat;
    doc.CustomFilterIndex = customFilterIndex;
    doc.Defined = defined;
    doc.CodePage = codePage;
    if (lfWarned) {
        doc.LFWarnedFormat = fileFormat;
        doc.LFWarnedCustomFilterIndex = customFilterIndex;
    }
    emit DocumentListChanged();
    bool announce = true;
    if (saveFile) {
        announce = SaveDoc(rve, suppressLFWarn);
        index = FindDoc(rve);
        if (!announce && index >= 0) {
            // A save that did not happen leaves the document under its old name and format.
            if (known) {
                fDocs[index] = before;
            } else {
                fDocs.removeAt(index);
                index = -1;
            }
            emit DocumentListChanged();
        }
    }
    if (announce && fOnDocumentFileChange) {
        fOnDocumentFileChange(this, rve, fileName, fileFormat, customFilterIndex);
    }
    if (ControlPanel()) {
        ControlPanel()->ScheduleUpdate();
    }
    return index;
}

bool TrvActionSave::AskLostFormat(QTextEdit *rve, TrvaDocumentInfo &doc, bool suppress)
{
    if (suppress || doc.FileFormat > 15 || !RVFilterHas(fLostFormatWarning, doc.FileFormat)) {
        return true;
    }
    if (doc.LFWarnedFormat == doc.FileFormat
        && (doc.FileFormat != ffeCustom
            || doc.LFWarnedCustomFilterIndex == doc.CustomFilterIndex)) {
        return true;
    }
    const int answer = ControlPanel()->UI().MessageBox(
        DialogOwner(rve),
        FillText(RVActionText("rvam_LostFormat",
                              "%s may hold formatting that the chosen format cannot keep. Save the "
                              "document in this format?"),
                 {FileNameWithoutFolder(doc.FileName)}),
        RVActionText("rvam_Confirm", "Confirm"), rvmbYesNo | rvmbIconQuestion);
    if (answer != rvmrYes) {
        return false;
    }
    doc.LFWarnedFormat = doc.FileFormat;
    doc.LFWarnedCustomFilterIndex = doc.CustomFilterIndex;
    return true;
}

bool TrvActionSave::SaveDoc(QTextEdit *rve, bool suppressLFWarn)
{
    TrvaDocumentInfo *doc = GetDoc(rve);
    TRVDocument *document = DocumentOf(rve);
    if (!doc || !document || !ControlPanel()) {
        return false;
    }
    if (!doc->Defined) {
        TrvActionSaveAs *saveAs = ActionSaveAs();
        if (!saveAs) {
            qCWarning(lcRichView) << "save action without a save-as action";
            return false;
        }
        return saveAs->SaveDocAs(rve);
    }
    if (!AskLostFormat(rve, *doc, suppressLFWarn)) {
        return false;
    }
    const QString fileName = doc->FileName;
    QString error;
    if (!RVWriteDocumentFile(this, rve, fileName, doc->FileFormat, doc->CustomFilterIndex,
                             rvafoSave, error, doc->CodePage)) {
        qCInfo(lcRichView) << "saving" << fileName << "failed:" << error;
        // The document stays modified: nothing of it is on the disk.
        ShowFileError(ControlPanel(), rve, "rvam_err_ErrorSavingFile",
                      "The file %s could not be written.", fileName, error);
        return false;
    }
    document->SetModified(false);
    ControlPanel()->ScheduleUpdate();
    return true;
}

bool TrvActionSave::CanCloseDoc(QTextEdit *rve)
{
    TRVDocument *document = DocumentOf(rve);
    if (!document || !document->IsModified() || !ControlPanel()) {
        return true;
    }
    const TrvaDocumentInfo *doc = GetDoc(rve);
    const QString name
        = doc ? FileNameWithoutFolder(doc->FileName) : ControlPanel()->DefaultFileName();
    const int answer = ControlPanel()->UI().MessageBox(
        DialogOwner(rve), FillText(RVActionText("rvam_SaveChanges", "Save changes to %s?"), {name}),
        RVActionText("rvam_Confirm", "Confirm"), rvmbYesNoCancel | rvmbIconQuestion);
    if (answer == rvmrNo) {
        return true;
    }
    if (answer != rvmrYes) {
        return false;
    }
    if (!doc) {
        AddDoc(rve, ControlPanel()->DefaultFileName(), ControlPanel()->DefaultFileFormat(),
               ControlPanel()->DefaultCustomFilterIndex(), false, false);
    }
    return SaveDoc(rve);
}

void TrvActionSave::ExecuteTarget(QTextEdit *target)
{
    QTextEdit *rve = ControlPanel()->RootEditor(target);
    if (!GetDoc(rve)) {
        AddDoc(rve, ControlPanel()->DefaultFileName(), ControlPanel()->DefaultFileFormat(),
               ControlPanel()->DefaultCustomFilterIndex(), false, false);
    }
    SaveDoc(rve);
}

void TrvActionSave::UpdateTarget(QTextEdit *target)
{
    bool enabled = BaseEnabled();
    if (enabled && fDisableWhenUnmodified) {
        const TRVDocument *document = DocumentOf(ControlPanel()->RootEditor(target));
        enabled = document && document->IsModified();
    }
    setEnabled(enabled);
}

// ----- TrvCustomFileAction

TrvActionSave *TrvCustomFileAction::ActionSave() const
{
    return FindLinked(fActionSave, parent());
}

QString TrvCustomFileAction::TitleOr(const QString &key, const QString &defaultCaption) const
{
    if (!fDialogTitle.isEmpty()) {
        return fDialogTitle;
    }
    return StripMenuCaption(RVActionText(key, defaultCaption));
}

// ----- TrvActionSaveAs

TrvActionSaveAs::TrvActionSaveAs(QObject *parent, TRVAControlPanel *panel)
    : TrvCustomFileAction(parent, panel)
{
    SetCaptionKey(QStringLiteral("rvam_act_SaveAs"), QStringLiteral("Save &As..."),
                  QStringLiteral("Save As|Saves the document under a new name"));
    fFilter = RVFilterBit(ffeRVF) | RVFilterBit(ffeRTF) | RVFilterBit(ffeTextANSI)
              | RVFilterBit(ffeTextUnicode) | RVFilterBit(ffeDocX) | RVFilterBit(ffeHTMLCSS);
}

bool TrvActionSaveAs::SaveDocAs(QTextEdit *editor)
{
    TrvActionSave *save = ActionSave();
    TRVAControlPanel *panel = ControlPanel();
    if (!save || !panel) {
        qCWarning(lcRichView) << "save-as action without a save action";
        return false;
    }
    QTextEdit *rve = panel->RootEditor(editor);
    const QList<TRVFileFilterLine> lines = SaveFilterLines(fFilter, fCustomFilter);
    TRVFileDialogRequest request;
    request.Save = true;
    request.Owner = DialogOwner(rve);
    request.Title = TitleOr(QStringLiteral("rvam_act_SaveAs"), QStringLiteral("Save &As..."));
    request.Filters = lines;
    request.DefaultExt = panel->DefaultExt();
    QString startName;
    if (const TrvaDocumentInfo *doc = save->GetDoc(rve)) {
        startName = FileNameWithoutFolder(doc->FileName);
        request.FilterIndex = FilterLineOf(
            lines, doc->FileFormat, doc->FileFormat == ffeCustom ? doc->CustomFilterIndex : 0);
    } else {
        startName = panel->DefaultFileName();
        request.FilterIndex
            = FilterLineOf(lines, panel->DefaultFileFormat(), panel->DefaultCustomFilterIndex());
    }
    if (request.FilterIndex < 1) {
        request.FilterIndex = 1;
    }
    request.FileName = startName;
    const QString startFolder = FolderOfFile(startName);
    request.InitialDir = startFolder.isEmpty() ? fInitialDir : startFolder;

    QString fileName;
    int filterIndex = request.FilterIndex;
    if (!panel->UI().ChooseFile(request, fileName, filterIndex)) {
        return false;
    }
    const TRVSaveTarget target = ResolveSaveTarget(lines, fileName, filterIndex);
    fileName = target.FileName;
    filterIndex = target.FilterIndex;
    TrvFileSaveFilter format = panel->DefaultFileFormat();
    int customIndex = panel->DefaultCustomFilterIndex();
    if (filterIndex >= 1 && filterIndex <= lines.size()) {
        format = TrvFileSaveFilter(lines.at(filterIndex - 1).Format);
        customIndex = lines.at(filterIndex - 1).CustomFilterIndex;
    }
    if (format <= 15 && RVFilterHas(save->LostFormatWarning(), format)) {
        const int answer = panel->UI().MessageBox(
            request.Owner,
            FillText(RVActionText("rvam_LostFormat",
                                  "%s may hold formatting that the chosen format cannot keep. Save "
                                  "the document in this format?"),
                     {FileNameWithoutFolder(fileName)}),
            RVActionText("rvam_Confirm", "Confirm"), rvmbYesNo | rvmbIconQuestion);
        if (answer != rvmrYes) {
            return false;
        }
    }
    save->AddDoc(rve, fileName, format, customIndex, true, true, true, true, 0);
    fInitialDir = FolderOfFile(fileName);
    const TRVDocument *document = DocumentOf(rve);
    const TrvaDocumentInfo *doc = save->GetDoc(rve);
    return doc && doc->FileName == fileName && document && !document->IsModified();
}

void TrvActionSaveAs::ExecuteTarget(QTextEdit *target)
{
    SaveDocAs(target);
}

// ----- TrvActionOpen

TrvActionOpen::TrvActionOpen(QObject *parent, TRVAControlPanel *panel)
    : TrvCustomFileAction(parent, panel)
{
    SetCaptionKey(QStringLiteral("rvam_act_Open"), QStringLiteral("&Open..."),
                  QStringLiteral("Open|Opens a document"));
    fFilter = RVFilterBit(ffiRVF) | RVFilterBit(ffiRTF) | RVFilterBit(ffiTextAuto)
              | RVFilterBit(ffiDocX) | RVFilterBit(ffiHTML);
}

void TrvActionOpen::UpdateTarget(QTextEdit *)
{
    setEnabled(BaseEnabled());
}

bool TrvActionOpen::LoadFile(QTextEdit *editor, const QString &fileName, TrvFileImportFilter format,
                             int customFilterIndex)
{
    TRVAControlPanel *panel = ControlPanel();
    QTextEdit *rve = panel ? panel->RootEditor(editor) : nullptr;
    TRVDocument *document = DocumentOf(rve);
    if (!document) {
        qCWarning(lcRichView) << "no document to load" << fileName << "into";
        return false;
    }
    TrvFileSaveFilter saveFormat = SaveFilterOfImport(format);
    bool success = false;
    QString error;
    if (format == ffiCustom) {
        success = panel->DoCustomFileOperation(this, rve, fileName, rvafoOpen, saveFormat,
                                               customFilterIndex);
        if (!panel->HasCustomFileOperation()) {
            error = QStringLiteral("no handler for the program's own formats");
        }
    } else {
        const TRVFileFormatRegistry &formats = panel->FileFormats();
        const TRVDocumentLoader *loader = formats.Loader(format);
        if (format == ffiTextAuto) {
            const bool utf16 = SniffTextFile(fileName).Encoding == rvteUTF16;
            saveFormat = utf16 ? ffeTextUnicode : ffeTextANSI;
            if (!loader) {
                loader = formats.Loader(utf16 ? ffiTextUnicode : ffiTextANSI);
            }
        }
        if (loader) {
            success = (*loader)(*document, fileName, error);
        } else {
            error = QStringLiteral("no reader for format %1").arg(int(format));
        }
    }
    if (!success) {
        qCInfo(lcRichView) << "opening" << fileName << "failed:" << error;
        if (fOnOpenError) {
            fOnOpenError(this, rve, fileName);
        } else {
            ShowFileError(panel, rve, "rvam_err_ErrorLoadingFile", "The file %s could not be read.",
                          fileName);
        }
        return false;
    }
    ClearUndo(*document);
    document->SetModified(false);
    rve->moveCursor(QTextCursor::Start);
    if (TrvActionSave *save = ActionSave()) {
        save->AddDoc(rve, fileName, saveFormat, customFilterIndex, true, false);
    }
    if (fOnOpenFile) {
        fOnOpenFile(this, rve, fileName, format, customFilterIndex);
    }
    panel->ScheduleUpdate();
    return true;
}

void TrvActionOpen::ExecuteTarget(QTextEdit *target)
{
    TrvActionSave *save = ActionSave();
    TRVAControlPanel *panel = ControlPanel();
    if (!save || !panel) {
        qCWarning(lcRichView) << "open action without a save action";
        return;
    }
    QTextEdit *rve = panel->RootEditor(target);
    if (rve) {
        if (!save->GetDoc(rve)) {
            save->AddDoc(rve, panel->DefaultFileName(), panel->DefaultFileFormat(),
                         panel->DefaultCustomFilterIndex(), false, false);
        }
        if (!save->CanCloseDoc(rve)) {
            return;
        }
    }
    const QList<TRVFileFilterLine> lines = OpenFilterLines(fFilter, fCustomFilter);
    TRVFileDialogRequest request;
    request.Owner = DialogOwner(rve);
    request.Title = TitleOr(QStringLiteral("rvam_act_Open"), QStringLiteral("&Open..."));
    request.Filters = lines;
    request.FilterIndex = fLastFilterIndex;
    request.InitialDir = fInitialDir;
    request.DefaultExt = panel->DefaultExt();
    QString fileName;
    int filterIndex = fLastFilterIndex;
    if (!panel->UI().ChooseFile(request, fileName, filterIndex)) {
        return;
    }
    fLastFilterIndex = filterIndex;
    TrvFileImportFilter format = ffiRVF;
    int customIndex = 0;
    if (filterIndex >= 1 && filterIndex <= lines.size()) {
        format = TrvFileImportFilter(lines.at(filterIndex - 1).Format);
        customIndex = lines.at(filterIndex - 1).CustomFilterIndex;
    }
    QTextEdit *editor = rve;
    bool allow = true;
    if (fOnBeforeOpenFile) {
        fOnBeforeOpenFile(this, editor, fileName, allow);
    }
    if (allow && editor) {
        LoadFile(editor, fileName, format, customIndex);
    }
    fInitialDir = FolderOfFile(fileName);
}

// ----- TrvActionNew

TrvActionNew::TrvActionNew(QObject *parent, TRVAControlPanel *panel)
    : TrvCustomFileAction(parent, panel)
{
    SetCaptionKey(QStringLiteral("rvam_act_New"), QStringLiteral("&New"),
                  QStringLiteral("New|Creates a new empty document"));
}

void TrvActionNew::NewDoc(QTextEdit *editor)
{
    TRVAControlPanel *panel = ControlPanel();
    QTextEdit *rve = panel ? panel->RootEditor(editor) : nullptr;
    TRVDocument *document = DocumentOf(rve);
    if (!document) {
        return;
    }
    document->Reset();
    ClearUndo(*document);
    document->SetModified(false);
    rve->moveCursor(QTextCursor::Start);
    if (TrvActionSave *save = ActionSave()) {
        save->AddDoc(rve, panel->DefaultFileName(), panel->DefaultFileFormat(),
                     panel->DefaultCustomFilterIndex(), false, false);
    }
}

void TrvActionNew::ExecuteTarget(QTextEdit *target)
{
    QTextEdit *rve = ControlPanel()->RootEditor(target);
    if (TrvActionSave *save = ActionSave(); save && !save->CanCloseDoc(rve)) {
        return;
    }
    NewDoc(rve);
}

// ----- TrvActionExport

TrvActionExport::TrvActionExport(QObject *parent, TRVAControlPanel *panel)
    : TrvCustomFileAction(parent, panel)
{
    SetCaptionKey(QStringLiteral("rvam_act_Export"), QStringLiteral("&Export..."),
                  QStringLiteral("Export|Writes the document to a file in another format"));
    fFilter = RVFilterBit(ffeRTF) | RVFilterBit(ffeTextANSI) | RVFilterBit(ffeTextUnicode)
              | RVFilterBit(ffeDocX) | RVFilterBit(ffeHTMLCSS);
}

void TrvActionExport::ExecuteTarget(QTextEdit *target)
{
    TRVAControlPanel *panel = ControlPanel();
    QTextEdit *rve = panel->RootEditor(target);
    const QList<TRVFileFilterLine> lines = SaveFilterLines(fFilter, fCustomFilter);
    TRVFileDialogRequest request;
    request.Save = true;
    request.Owner = DialogOwner(rve);
    request.Title = TitleOr(QStringLiteral("rvam_act_Export"), QStringLiteral("&Export..."));
    request.Filters = lines;
    request.InitialDir = fInitialDir;
    if (TrvActionSave *save = ActionSave()) {
        if (const TrvaDocumentInfo *doc = save->GetDoc(rve)) {
            request.FileName = QFileInfo(doc->FileName).completeBaseName();
        }
    }
    QString fileName;
    int filterIndex = 1;
    if (!panel->UI().ChooseFile(request, fileName, filterIndex) || filterIndex < 1
        || filterIndex > lines.size()) {
        return;
    }
    const TRVFileFilterLine &line = lines.at(filterIndex - 1);
    fInitialDir = FolderOfFile(fileName);
    QString error;
    if (!RVWriteDocumentFile(this, rve, fileName, TrvFileSaveFilter(line.Format),
                             line.CustomFilterIndex, rvafoExport, error)) {
        qCInfo(lcRichView) << "export to" << fileName << "failed:" << error;
        ShowFileError(panel, rve, "rvam_err_ErrorSavingFile", "The file %s could not be written.",
                      fileName, error);
    }
}

// Compiled with this file, so build trees configured before the file existed link it.
#include "moc_RVFileActions.cpp"
