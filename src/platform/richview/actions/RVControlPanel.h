#pragma once

#include "platform/richview/actions/RVFileFormatRegistry.h"
#include "platform/richview/model/RVUnits.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

class IRVActionUI;
class QTextEdit;
class QWidget;
class TrvAction;

// How much of the formatting the action dialogs offer.
enum TRVAUserInterface { rvauiFull = 0, rvauiHTML = 1, rvauiRTF = 2 };

// What a file action asks the program's own file handler to do.
enum TRVAFileOperation { rvafoOpen = 0, rvafoSave = 1, rvafoExport = 2, rvafoInsert = 3 };

// Reads or writes `fileName` in one of the program's own formats into or from the editor's
// document. On open, the handler may set `saveFormat` (the format the document is saved back
// in) and replace `customFilterIndex` (1-based line of the custom filter); it sets `success`,
// which is false on entry.
using TRVCustomFileOperationEvent = std::function<void(
    TrvAction *sender, QTextEdit *edit, const QString &fileName, TRVAFileOperation operation,
    TrvFileSaveFilter &saveFormat, int &customFilterIndex, bool &success)>;

// A reader fetches a file from the network (`source` its address); an empty source ends it.
using TRVDownloadEvent = std::function<void(const QString &source)>;

// The editor actions work on inside a control the program names (a document tab): its
// active sub-editor. Null when the control shows no editor.
using TRVEditorOfControl = std::function<QTextEdit *(QWidget *control)>;
// The body editor of an editor (a header or footer editor gives the body's): the editor the
// file actions keep their document entry for.
using TRVRootEditorOf = std::function<QTextEdit *(QTextEdit *editor)>;

// One named colour of the colour lists.
struct TRVColorName
{
    QColor Color;
    QString Name;

    bool operator==(const TRVColorName &other) const = default;
};

// The shared settings and services of the rich-text actions: defaults for new and saved
// documents, the dialogs' units, font and colours, the program's file handler, the file
// format readers and writers, the user-interface seam, and the target of the actions.
//
// Target: an action works on its own Control when set, else on the rich-text editor that has
// the keyboard focus, else on the editor of DefaultControl. The panel follows that target and
// brings the enabled state of every action made with it up to date when the target, its
// selection, its text, its modified flag or its read-only flag changes (on the next pass of
// the event loop; UpdateActions() does it at once). The first panel made is the program's
// main panel, which actions made without one use. Lives on the GUI thread.
class TRVAControlPanel : public QObject
{
    Q_OBJECT
public:
    explicit TRVAControlPanel(QObject *parent = nullptr);
    ~TRVAControlPanel() override;

    // The main panel (the first one made that still exists); null when none exists.
    static TRVAControlPanel *MainControlPanel();
    void MakeMainControlPanel();

    // ----- target
    QWidget *DefaultControl() const;
    void SetDefaultControl(QWidget *control); // not owned
    void SetEditorOfControl(TRVEditorOfControl resolver) { fEditorOfControl = std::move(resolver); }
    void SetRootEditorOf(TRVRootEditorOf resolver) { fRootEditorOf = std::move(resolver); }
    // The editor an action without a Control of its own works on; null when there is none.
    QTextEdit *TargetEditor() const;
    QTextEdit *EditorOfControl(QWidget *control) const;
    QTextEdit *RootEditor(QTextEdit *editor) const; // the editor itself by default
    // Whether `editor` shows a part of a rich document (other text edits are never targets).
    static bool IsRichEditor(const QTextEdit *editor);

    // ----- actions
    void RegisterAction(TrvAction *action);
    void UnregisterAction(TrvAction *action);
    QList<TrvAction *> Actions() const;
    // Updates the enabled and checked state of every registered action now.
    void UpdateActions();
    // Asks for an update on the next pass of the event loop (several requests make one).
    void ScheduleUpdate();

    // ----- defaults and switches
    bool ActionsEnabled() const { return fActionsEnabled; }
    void SetActionsEnabled(bool enabled);
    const QString &DefaultFileName() const { return fDefaultFileName; }
    void SetDefaultFileName(const QString &name) { fDefaultFileName = name; }
    const QString &DefaultExt() const { return fDefaultExt; } // with the dot, ".rvf"
    void SetDefaultExt(const QString &ext) { fDefaultExt = ext; }
    TrvFileSaveFilter DefaultFileFormat() const { return fDefaultFileFormat; }
    void SetDefaultFileFormat(TrvFileSaveFilter format) { fDefaultFileFormat = format; }
    int DefaultCustomFilterIndex() const { return fDefaultCustomFilterIndex; }
    void SetDefaultCustomFilterIndex(int index) { fDefaultCustomFilterIndex = index; }
    // Ask for a code page when saving ANSI text (no such dialog exists here: the program's
    // ANSI code page is always used).
    bool UseTextCodePageDialog() const { return fUseTextCodePageDialog; }
    void SetUseTextCodePageDialog(bool use) { fUseTextCodePageDialog = use; }
    // Pixels of blank margin around the text of a new document's editor.
    int DefaultMargin() const { return fDefaultMargin; }
    void SetDefaultMargin(int margin) { fDefaultMargin = margin; }
    // 0 only the document's end, 1 ask before a search continues from the other end,
    // 2 search the whole document without asking.
    int SearchScope() const { return fSearchScope; }
    void SetSearchScope(int scope) { fSearchScope = scope; }

    // ----- dialogs
    const QString &DialogFontName() const { return fDialogFontName; }
    void SetDialogFontName(const QString &name) { fDialogFontName = name; }
    int DialogFontSize() const { return fDialogFontSize; }
    void SetDialogFontSize(int size) { fDialogFontSize = size; }
    int DialogZoomPercent() const { return fDialogZoomPercent; }
    void SetDialogZoomPercent(int percent) { fDialogZoomPercent = percent; }
    TRVUnits UnitsDisplay() const { return fUnitsDisplay; }
    void SetUnitsDisplay(TRVUnits units) { fUnitsDisplay = units; }
    TRVUnits UnitsProgram() const { return fUnitsProgram; }
    void SetUnitsProgram(TRVUnits units) { fUnitsProgram = units; }
    // Pixels when the display unit is pixels, else points.
    TRVUnits FineUnits() const { return fUnitsDisplay == rvuPixels ? rvuPixels : rvuPoints; }
    TRVAUserInterface UserInterface() const { return fUserInterface; }
    void SetUserInterface(TRVAUserInterface ui) { fUserInterface = ui; }
    bool PixelBorders() const { return fPixelBorders; }
    void SetPixelBorders(bool pixels) { fPixelBorders = pixels; }
    bool RVFLocalizable() const { return fRVFLocalizable; }
    void SetRVFLocalizable(bool localizable) { fRVFLocalizable = localizable; }
    // The user-interface language in use, as the program reports it after selecting one.
    const QString &Language() const { return fLanguage; }
    void SetLanguage(const QString &language) { fLanguage = language; }
    // The named colours of the colour lists, in their order; the program fills them.
    const QList<TRVColorName> &ColorNames() const { return fColorNames; }
    void SetColorNames(const QList<TRVColorName> &names) { fColorNames = names; }

    // ----- services
    // The dialogs and message boxes of the actions: the program's when set (not owned),
    // else plain Qt dialogs.
    IRVActionUI &UI() const;
    void SetUI(IRVActionUI *ui) { fUI = ui; }
    TRVFileFormatRegistry &FileFormats() { return fFileFormats; }
    const TRVFileFormatRegistry &FileFormats() const { return fFileFormats; }

    void SetOnCustomFileOperation(TRVCustomFileOperationEvent event)
    {
        fOnCustomFileOperation = std::move(event);
    }
    bool HasCustomFileOperation() const { return bool(fOnCustomFileOperation); }
    // Runs the program's handler; false (and nothing done) without one.
    bool DoCustomFileOperation(TrvAction *sender, QTextEdit *edit, const QString &fileName,
                               TRVAFileOperation operation, TrvFileSaveFilter &saveFormat,
                               int &customFilterIndex);
    // Why the program's handler failed, as it says while it runs (empty: it gave no reason).
    // Cleared when the handler is run again.
    const QString &CustomFileError() const { return fCustomFileError; }
    void SetCustomFileError(const QString &reason) { fCustomFileError = reason; }
    void SetOnDownload(TRVDownloadEvent event) { fOnDownload = std::move(event); }
    void DoDownload(const QString &source);

signals:
    // The editor actions without a Control of their own work on changed.
    void TargetChanged(QTextEdit *editor);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FollowTarget();
    void RunScheduledUpdate();

    QPointer<QWidget> fDefaultControl;
    TRVEditorOfControl fEditorOfControl;
    TRVRootEditorOf fRootEditorOf;
    // The editor followed, cleared by its destroyed signal. Plain pointers: a QPointer would
    // cast the object while it is being destroyed, when events still reach the filter.
    QTextEdit *fFollowed = nullptr;
    QObject *fFollowedObject = nullptr;
    QList<QMetaObject::Connection> fFollowConnections;
    QList<QPointer<TrvAction>> fActions;
    bool fUpdateScheduled = false;

    bool fActionsEnabled = true;
    QString fDefaultFileName = QStringLiteral("Untitled.rvf");
    QString fDefaultExt = QStringLiteral(".rvf");
    TrvFileSaveFilter fDefaultFileFormat = ffeRVF;
    int fDefaultCustomFilterIndex = 1;
    bool fUseTextCodePageDialog = true;
    int fDefaultMargin = 5;
    int fSearchScope = 1;
    QString fDialogFontName = QStringLiteral("Tahoma");
    int fDialogFontSize = 8;
    int fDialogZoomPercent = 100;
    TRVUnits fUnitsDisplay = rvuMillimeters;
    TRVUnits fUnitsProgram = rvuPixels;
    TRVAUserInterface fUserInterface = rvauiFull;
    bool fPixelBorders = false;
    bool fRVFLocalizable = true;
    QString fLanguage;
    QList<TRVColorName> fColorNames;

    IRVActionUI *fUI = nullptr;
    mutable std::unique_ptr<IRVActionUI> fStandardUI;
    TRVFileFormatRegistry fFileFormats;
    TRVCustomFileOperationEvent fOnCustomFileOperation;
    QString fCustomFileError;
    TRVDownloadEvent fOnDownload;
};
