#pragma once

#include "platform/richview/actions/RVActions.h"
#include "platform/richview/actions/RVControlPanel.h"
#include "platform/richview/actions/RVFileFormatRegistry.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <functional>

// The document actions: new, open, save, save as and export, with the list of open documents
// that the save action keeps (one entry per editor; every other file action reaches it through
// its linked save action). A linked action is the one set, else the first action of that
// class with the same parent. Reading and writing go through the control panel: the
// program's handler for the custom format, the registered readers and writers otherwise.

// One open document, as the save action knows it.
struct TrvaDocumentInfo
{
    QPointer<QTextEdit> Editor; // the body editor
    QString FileName;
    TrvFileSaveFilter FileFormat = ffeRVF;
    int CustomFilterIndex = 0; // which custom format, for ffeCustom
    bool Defined = false;      // the user chose the name (it is no default name)
    // The format the lost-format warning was already given for (-1: none yet).
    int LFWarnedFormat = -1;
    int LFWarnedCustomFilterIndex = 0;
    int CodePage = 0;
};

class TrvActionSaveAs;

// The document's file name or format changed (it was saved under a new name, or registered).
using TRVDocumentFileChangeEvent
    = std::function<void(TrvAction *sender, QTextEdit *editor, const QString &fileName,
                         TrvFileSaveFilter fileFormat, int customFilterIndex)>;

// Saves the target's document under its entry's name and format; a document without a name
// of its own goes through the linked save-as action. Keeps the document list.
class TrvActionSave : public TrvAction
{
    Q_OBJECT
public:
    explicit TrvActionSave(QObject *parent, TRVAControlPanel *panel = nullptr);

    // ----- the document list
    // Adds the editor (its body editor) or updates its entry; with `saveFile` the document is
    // then saved (`suppressLFWarn` skips the lost-format question), else only the file change
    // is announced. `lfWarned` records the format as already warned about. When the save
    // fails, the entry is put back as it was (a new one goes again) and nothing is announced.
    // Returns the entry's index (-1 when a new entry went again).
    int AddDoc(QTextEdit *rve, const QString &fileName, TrvFileSaveFilter fileFormat,
               int customFilterIndex, bool defined, bool saveFile, bool suppressLFWarn = false,
               bool lfWarned = false, int codePage = 0);
    int DocCount() const { return int(fDocs.size()); }
    const TrvaDocumentInfo &Doc(int index) const { return fDocs.at(index); }
    TrvaDocumentInfo *GetDoc(QTextEdit *rve);
    int FindDoc(QTextEdit *rve) const; // -1 when absent
    void DeleteDoc(int index);
    // Whether the document may close or be replaced: an unmodified one may; for a modified
    // one the user answers "Save changes to %s?": Yes saves (false when the save fails or is
    // cancelled), No discards, Cancel refuses.
    bool CanCloseDoc(QTextEdit *rve);
    // Saves the document under its entry; false (with the error shown) when it fails.
    bool SaveDoc(QTextEdit *rve, bool suppressLFWarn = false);

    // ----- settings
    // Formats for which saving asks first whether the loss of formatting is accepted.
    TrvFileFilterSet LostFormatWarning() const { return fLostFormatWarning; }
    void SetLostFormatWarning(TrvFileFilterSet formats) { fLostFormatWarning = formats; }
    bool DisableWhenUnmodified() const { return fDisableWhenUnmodified; }
    void SetDisableWhenUnmodified(bool disable) { fDisableWhenUnmodified = disable; }
    TrvActionSaveAs *ActionSaveAs() const;
    void SetActionSaveAs(TrvActionSaveAs *action) { fActionSaveAs = action; }
    void SetOnDocumentFileChange(TRVDocumentFileChangeEvent event)
    {
        fOnDocumentFileChange = std::move(event);
    }

    void ExecuteTarget(QTextEdit *target) override;
    void UpdateTarget(QTextEdit *target) override;

signals:
    void DocumentListChanged();

private:
    bool AskLostFormat(QTextEdit *rve, TrvaDocumentInfo &doc, bool suppress);
    void RemoveDestroyed();

    QList<TrvaDocumentInfo> fDocs;
    TrvFileFilterSet fLostFormatWarning;
    bool fDisableWhenUnmodified = false;
    QPointer<TrvActionSaveAs> fActionSaveAs;
    TRVDocumentFileChangeEvent fOnDocumentFileChange;
};

// The common part of the actions that show a file dialog.
class TrvCustomFileAction : public TrvAction
{
    Q_OBJECT
public:
    using TrvAction::TrvAction;

    const QString &InitialDir() const { return fInitialDir; }
    void SetInitialDir(const QString &folder) { fInitialDir = folder; }
    const QString &DialogTitle() const { return fDialogTitle; }
    void SetDialogTitle(const QString &title) { fDialogTitle = title; }
    // Set of formats offered (TrvFileFilterSet of the action's kind of format).
    TrvFileFilterSet Filter() const { return fFilter; }
    void SetFilter(TrvFileFilterSet formats) { fFilter = formats; }
    // The program's own formats: "description|pattern" pairs joined by "|".
    const QString &CustomFilter() const { return fCustomFilter; }
    void SetCustomFilter(const QString &filter) { fCustomFilter = filter; }
    TrvActionSave *ActionSave() const;
    void SetActionSave(TrvActionSave *action) { fActionSave = action; }

protected:
    // The title: DialogTitle, else the localized caption made fit for a title.
    QString TitleOr(const QString &key, const QString &defaultCaption) const;

    QString fInitialDir;
    QString fDialogTitle;
    TrvFileFilterSet fFilter = 0;
    QString fCustomFilter;
    QPointer<TrvActionSave> fActionSave;
};

// Asks for a name and format and saves the document under them.
class TrvActionSaveAs : public TrvCustomFileAction
{
    Q_OBJECT
public:
    explicit TrvActionSaveAs(QObject *parent, TRVAControlPanel *panel = nullptr);
    // The whole flow on one editor; true when the document was saved.
    bool SaveDocAs(QTextEdit *editor);
    void ExecuteTarget(QTextEdit *target) override;
};

// Replaces the target's document by a file the user chooses. Runs without a target too (the
// program's before-open handler then gives the editor).
class TrvActionOpen : public TrvCustomFileAction
{
    Q_OBJECT
public:
    explicit TrvActionOpen(QObject *parent, TRVAControlPanel *panel = nullptr);

    int LastFilterIndex() const { return fLastFilterIndex; } // 1-based line of the type list
    void SetLastFilterIndex(int index) { fLastFilterIndex = index; }

    // Loads the file into the editor's document in the format (custom formats through the
    // control panel's handler); on success the document is unmodified, gets its entry in
    // the document list and OnOpenFile fires; on failure OnOpenError fires, or without it an
    // error box is shown.
    bool LoadFile(QTextEdit *editor, const QString &fileName, TrvFileImportFilter format,
                  int customFilterIndex);

    // May replace the editor to load into (a new tab) or forbid the load.
    using TBeforeOpenFileEvent = std::function<void(TrvAction *sender, QTextEdit *&editor,
                                                    const QString &fileName, bool &allow)>;
    using TOpenFileEvent
        = std::function<void(TrvAction *sender, QTextEdit *editor, const QString &fileName,
                             TrvFileImportFilter format, int customFilterIndex)>;
    using TOpenErrorEvent
        = std::function<void(TrvAction *sender, QTextEdit *editor, const QString &fileName)>;
    void SetOnBeforeOpenFile(TBeforeOpenFileEvent event) { fOnBeforeOpenFile = std::move(event); }
    void SetOnOpenFile(TOpenFileEvent event) { fOnOpenFile = std::move(event); }
    void SetOnOpenError(TOpenErrorEvent event) { fOnOpenError = std::move(event); }

    bool HandlesTarget(QTextEdit *) const override { return true; }
    void ExecuteTarget(QTextEdit *target) override;
    void UpdateTarget(QTextEdit *target) override;

private:
    int fLastFilterIndex = 1;
    TBeforeOpenFileEvent fOnBeforeOpenFile;
    TOpenFileEvent fOnOpenFile;
    TOpenErrorEvent fOnOpenError;
};

// Empties the target's document (after asking to save a modified one) and registers it
// under the control panel's default name and format as an untitled document.
class TrvActionNew : public TrvCustomFileAction
{
    Q_OBJECT
public:
    explicit TrvActionNew(QObject *parent, TRVAControlPanel *panel = nullptr);

    // The new-document step alone, without the question: empties the document, clears undo
    // and registers it untitled.
    void NewDoc(QTextEdit *editor);

    void ExecuteTarget(QTextEdit *target) override;
};

// Writes a copy of the document in a chosen format; the document keeps its name, format and
// modified state.
class TrvActionExport : public TrvCustomFileAction
{
    Q_OBJECT
public:
    explicit TrvActionExport(QObject *parent, TRVAControlPanel *panel = nullptr);
    void ExecuteTarget(QTextEdit *target) override;
};

// Writes the document `editor` shows into a file: custom formats through the control panel's
// handler (with `operation`), the others through the registered writer. False with `error`
// (an English detail) on failure. A text read in a code page of its own (`codePage` not 0)
// is written back in it when the format has a code-page writer.
bool RVWriteDocumentFile(TrvAction *sender, QTextEdit *editor, const QString &fileName,
                         TrvFileSaveFilter format, int customFilterIndex,
                         TRVAFileOperation operation, QString &error, int codePage = 0);
