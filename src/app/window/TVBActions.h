#pragma once

#include "app/edit/ItemProperties.h"
#include "app/edit/TableCommands.h"
#include "editor/search/DlgFindReplace.h"
#include "editor/search/DlgGoto.h"
#include "editor/search/DocumentSearch.h"
#include "platform/richview/actions/RVActionDialogs.h"
#include "platform/richview/actions/RVActions.h"
#include "platform/richview/actions/RVFileActions.h"
#include "platform/richview/actions/RVFormatActions.h"
#include "platform/richview/actions/RVInsertActions.h"
#include "platform/richview/actions/RVPrintActions.h"
#include "platform/richview/actions/RVTableActions.h"

// The program's own command actions, each derived from a rich-text action. A class takes the
// caption and hint of its base unless it names a language key of its own. An action whose work
// is not built yet is in the pending-command table (PendingCommands.h): the main window keeps
// it disabled, and running a disabled action does nothing.

class TSRichViewEditor;

class TTVBActionSave : public TrvActionSave
{
    Q_OBJECT
public:
    explicit TTVBActionSave(QObject *parent, TRVAControlPanel *panel = nullptr);
};

class TTVBActionSaveAs : public TrvActionSaveAs
{
    Q_OBJECT
public:
    explicit TTVBActionSaveAs(QObject *parent, TRVAControlPanel *panel = nullptr);
};

// Closes the target's document after the save action's question (save, discard or cancel).
// The events carry the document's body editor; the window removes its tab afterwards. An
// editor the save action does not know is left alone and fires nothing.
class TTVBActionClose : public TrvCustomEditAction
{
    Q_OBJECT
public:
    explicit TTVBActionClose(QObject *parent, TRVAControlPanel *panel = nullptr);

    using TBeforeCloseFile = std::function<void(TrvAction *sender, QTextEdit *editor)>;
    using TAfterCloseFile = std::function<void(TrvAction *sender, QTextEdit *editor, bool closed)>;
    void SetOnBeforeClose(TBeforeCloseFile event) { fOnBeforeClose = std::move(event); }
    void SetOnAfterClose(TAfterCloseFile event) { fOnAfterClose = std::move(event); }
    TrvActionSave *ActionSave() const;
    void SetActionSave(TrvActionSave *action) { fActionSave = action; }

    // Closes one document; true when it closed. The editor may be gone afterwards.
    bool CloseDocument(QTextEdit *editor);
    void ExecuteTarget(QTextEdit *target) override;
    // Close needs one document, Close all two.
    void UpdateTarget(QTextEdit *target) override;

protected:
    TBeforeCloseFile fOnBeforeClose;
    TAfterCloseFile fOnAfterClose;
    QPointer<TrvActionSave> fActionSave;
};

// Closes every document, last to first; one whose question is cancelled stays open and the
// walk goes on. Runs the linked close action, so its events fire.
class TTVBActionCloseAll : public TTVBActionClose
{
    Q_OBJECT
public:
    explicit TTVBActionCloseAll(QObject *parent, TRVAControlPanel *panel = nullptr);
    TTVBActionClose *ActionClose() const;
    void SetActionClose(TTVBActionClose *action) { fActionClose = action; }
    bool HandlesTarget(QTextEdit *) const override { return true; }
    void ExecuteTarget(QTextEdit *target) override;

private:
    QPointer<TTVBActionClose> fActionClose;
};

class TTVBActionOpen : public TrvActionOpen
{
    Q_OBJECT
public:
    explicit TTVBActionOpen(QObject *parent, TRVAControlPanel *panel = nullptr);
};

// Fills an empty document from a template the user picks (".tvdt" print, ".tvbt" Braille);
// the document stays unnamed, so the next save asks for a name.
class TTVBActionNewWithTemplate : public TrvActionNew
{
    Q_OBJECT
public:
    explicit TTVBActionNewWithTemplate(QObject *parent, TRVAControlPanel *panel = nullptr);
    const QString &DefaultExt() const { return fDefaultExt; }
    void SetDefaultExt(const QString &ext) { fDefaultExt = ext; }
    TTVBActionOpen *ActionOpen() const;
    void SetActionOpen(TTVBActionOpen *action) { fActionOpen = action; }
    // The whole command on one editor; false when no template was chosen or read.
    bool CreateFromTemplate(QTextEdit *editor);
    void ExecuteTarget(QTextEdit *target) override;

private:
    QString fDefaultExt = QStringLiteral(".tvdt");
    QPointer<TTVBActionOpen> fActionOpen;
};

// Opens the modeless find (or replace) dialog on the target and answers its events: text is
// searched with the document's word rule, objects by their reserved search texts, with the
// control panel's search scope deciding whether a search goes on from the other end. The
// questions and the not-found and summary boxes go through the control panel's message boxes;
// found and replaced texts are reported through OnFoundText and OnReplaceText. The action
// list is suspended while the dialog is open. It remembers the last search for Find next,
// Find previous and the next opening.
class TTVBActionFind : public TrvAction
{
    Q_OBJECT
    Q_PROPERTY(int SixKeyMode READ SixKeyMode WRITE SetSixKeyMode)
public:
    explicit TTVBActionFind(QObject *parent, TRVAControlPanel *panel = nullptr);

    using TReplacingEvent
        = std::function<void(TrvAction *sender, QTextEdit *editor, const QString &text)>;
    using TEditEvent = std::function<void(TrvAction *sender, QTextEdit *editor)>;

    const QString &FindText() const { return fFindText; }
    void SetFindText(const QString &text) { fFindText = text; }
    // 0 text, 1 pictures, 2 equations, 3 music items.
    int FindWhat() const { return fFindWhat; }
    void SetFindWhat(int kind) { fFindWhat = kind; }
    TFindOptions Options() const { return fOptions; }
    void SetOptions(TFindOptions options) { fOptions = options; }
    const QString &ReplaceText() const { return fReplaceText; }
    void SetReplaceText(const QString &text) { fReplaceText = text; }
    bool ShowReplaceAllSummary() const { return fShowReplaceAllSummary; }
    void SetShowReplaceAllSummary(bool show) { fShowReplaceAllSummary = show; }
    bool ShowReplaceText() const { return fShowReplaceText; }
    // Six-key typing in the dialog's boxes: 0 off, 1 keys "FDSJKL" with Braille ASCII, 2 the
    // same with Unicode Braille, 3 keys "VCXM,." with Braille ASCII, 4 the same with Unicode
    // Braille. A change between off, ASCII and Unicode Braille forgets the remembered find and
    // replace texts, which were typed in the other encoding.
    int SixKeyMode() const { return fSixKeyMode; }
    void SetSixKeyMode(int mode);

    // Texts: the found text (an object's kind name for an object) and the replacement.
    void SetOnFoundText(TReplacingEvent e) { fOnFoundText = std::move(e); }
    void SetOnReplaceText(TReplacingEvent e) { fOnReplaceText = std::move(e); }
    void SetOnReplaceAllStart(TEditEvent e) { fOnReplaceAllStart = std::move(e); }
    void SetOnReplaceAllEnd(TEditEvent e) { fOnReplaceAllEnd = std::move(e); }

    // The open dialog; null while none is open.
    TFindReplaceDialog *Dialog() const { return findReplaceDlg.data(); }
    // The editor searched: the one the dialog was opened for or Find next last ran on.
    QTextEdit *Editor() const;
    void SetEditor(QTextEdit *editor);

    // One search of `rve` with its wrap question and its not-found box; true when found.
    bool DoFind(const QString &text, TFindOptions options);
    // The dialog's replace event; `sender` is the pressed button (tag 1: replace all).
    void DoReplace(QObject *sender);

    void ExecuteTarget(QTextEdit *target) override;
    void UpdateTarget(QTextEdit *target) override;

protected:
    bool fShowReplaceText = false;

private:
    void DialogFind(QObject *sender);
    void DialogClosed();
    QWidget *BoxOwner() const;
    bool Ask(const QString &text);
    void Inform(const QString &text);
    QString ReplaceAllSummary(int count) const;

    QPointer<QTextEdit> rve;
    QPointer<TFindReplaceDialog> findReplaceDlg;
    QString fFindText;
    int fFindWhat = 0;
    TFindOptions fOptions = 0;
    QString fReplaceText;
    bool fShowReplaceAllSummary = true;
    int fSixKeyMode = 0;
    TReplacingEvent fOnFoundText;
    TReplacingEvent fOnReplaceText;
    TEditEvent fOnReplaceAllStart;
    TEditEvent fOnReplaceAllEnd;
};

// Repeats the linked find action's last search forward from the caret of the target.
class TTVBActionFindNext : public TrvAction
{
    Q_OBJECT
public:
    explicit TTVBActionFindNext(QObject *parent, TRVAControlPanel *panel = nullptr);
    TTVBActionFind *ActionFind() const;
    void SetActionFind(TTVBActionFind *action) { fActionFind = action; }
    void ExecuteTarget(QTextEdit *target) override;

protected:
    // Nothing happens without a remembered text or object kind.
    void Repeat(QTextEdit *target, bool down);

private:
    QPointer<TTVBActionFind> fActionFind;
};

// Repeats the last search backward.
class TTVBActionFindPrevious : public TTVBActionFindNext
{
    Q_OBJECT
public:
    explicit TTVBActionFindPrevious(QObject *parent, TRVAControlPanel *panel = nullptr);
    void ExecuteTarget(QTextEdit *target) override;
};

// The find action with the replace box shown.
class TTVBActionReplace : public TTVBActionFind
{
    Q_OBJECT
public:
    explicit TTVBActionReplace(QObject *parent, TRVAControlPanel *panel = nullptr);
};

// Inserts a score file as a music item at the caret; in a Braille document the item is
// hidden and followed by its music Braille between the music checkpoints. A file that cannot
// be loaded is reported in an error box and nothing is inserted.
class TTVBActionInsertMusicXML : public TrvActionInsertFile
{
    Q_OBJECT
public:
    explicit TTVBActionInsertMusicXML(QObject *parent, TRVAControlPanel *panel = nullptr);
    // The notation program that converts other score formats into MusicXML.
    const QString &MuseScoreApp() const { return fMuseScoreApp; }
    void SetMuseScoreApp(const QString &app) { fMuseScoreApp = app; }

    void ExecuteTarget(QTextEdit *target) override;
    // Inserts the score of `fileName` into the editor; false (after the error box) when the
    // file could not be loaded.
    bool InsertScore(TSRichViewEditor *editor, const QString &fileName);

private:
    QString fMuseScoreApp;
};

// Inserts a picture file into a Braille document as a tactile graphic: the insert-picture
// dialog turns it into black and white first. A ".qtg" file is read as dots at once, without
// the dialog or the size limits. Each insertion is one undo step; a cancelled dialog leaves
// nothing.
class TTVBActionInsertPicture : public TrvActionInsertPicture
{
    Q_OBJECT
public:
    explicit TTVBActionInsertPicture(QObject *parent, TRVAControlPanel *panel = nullptr);
    // The largest picture accepted, in pixels.
    int MaxWidth() const { return fMaxWidth; }
    void SetMaxWidth(int width) { fMaxWidth = width; }
    int MaxHeight() const { return fMaxHeight; }
    void SetMaxHeight(int height) { fMaxHeight = height; }
    // The tactile resolution index (0 to 2) of the graphics made.
    int GraphicRes() const { return fGraphicRes; }
    void SetGraphicRes(int graphicRes) { fGraphicRes = graphicRes; }

    void ExecuteTarget(QTextEdit *target) override;
    // Inserts the file at the caret; false when nothing was inserted (after the message box
    // that said why, or a cancelled dialog).
    bool InsertFile(TSRichViewEditor *editor, const QString &fileName);

private:
    int fMaxWidth = 0;
    int fMaxHeight = 0;
    int fGraphicRes = 0;
};

class TTVBActionInsertPageNumber : public TrvActionInsertPageNumber
{
    Q_OBJECT
public:
    explicit TTVBActionInsertPageNumber(QObject *parent, TRVAControlPanel *panel = nullptr);
};

class TTVBActionInsertPageCount : public TrvActionInsertPageCount
{
    Q_OBJECT
public:
    explicit TTVBActionInsertPageCount(QObject *parent, TRVAControlPanel *panel = nullptr);
};

// Whether a converter is offered for the selected text: the one from Braille ASCII (tag 0)
// when no character but white space is Unicode Braille (U+27FF and above), the one towards
// Braille ASCII (tag 1) when every such character is. White space alone offers both.
bool BrailleConverterOffered(const QString &selection, int tag);

// Converts the text runs of the selection between Braille ASCII and Unicode Braille through
// liblouis, in one undo step, and gives them the Braille screen font; other items of the
// selection stay. A run that cannot be converted keeps its text.
class TTVBActionBrailleConverter : public TrvActionCopy
{
    Q_OBJECT
public:
    explicit TTVBActionBrailleConverter(QObject *parent, TRVAControlPanel *panel = nullptr);
    void ExecuteTarget(QTextEdit *target) override;
    void UpdateTarget(QTextEdit *target) override;
    // The Braille screen font, the conversion table and the display table of the result.
    const QString &FontName() const { return fFontName; }
    void SetFontName(const QString &name) { fFontName = name; }
    const QString &BrailleCode() const { return fBrailleCode; }
    void SetBrailleCode(const QString &table) { fBrailleCode = table; }
    const QString &DisFile() const { return fDisFile; }
    void SetDisFile(const QString &table) { fDisFile = table; }
    // 0 Braille ASCII to Unicode Braille, 1 the other way.
    int Tag() const { return fTag; }
    void SetTag(int tag) { fTag = tag; }

private:
    QString fFontName;
    QString fBrailleCode;
    QString fDisFile;
    int fTag = 0;
};

// Page setup through the program's dialog, offering A4, A5, Letter and Legal besides the
// page's own format; the change is one undo step.
class TTVBActionPageSetup : public TsrvActionPageSetup
{
    Q_OBJECT
public:
    explicit TTVBActionPageSetup(QObject *parent, TRVAControlPanel *panel = nullptr);
    bool CanShowDialog() const override { return true; }
    void ExecuteTarget(QTextEdit *target) override;
};

// Ink printing through the print dialog, on the paper source the page setup chose; a beep
// when there is nothing to print.
class TTVBActionPrint : public TrvActionPrint
{
    Q_OBJECT
public:
    explicit TTVBActionPrint(QObject *parent, TRVAControlPanel *panel = nullptr);
    void ExecuteTarget(QTextEdit *target) override;
};

// Asks the print queue for the paper source of the program's printer settings, when one is
// chosen, among the queue options the printer already carries.
void ApplyInkPaperSource(QPrinter &printer);

// The program's own dialogs where the rich-text actions ask: the print dialog lists the
// print service's queues.
class TTVBActionUI : public TRVStandardActionUI
{
public:
    bool SetUpPrinter(QWidget *owner, QPrinter &printer, int firstPage, int lastPage) override;
};

// Embossing a plain-Braille document (the document itself or its hidden copy): the emboss
// dialog, then the job to the profile's printer or into a file; a failure leaves Error() for
// the caller to report. "To printer...", or an embosser driven through its printer driver,
// ends the run with ToPrinter set: the caller prints the document in ink instead.
class TTVBActionPrintBraille : public TrvCustomPrintAction
{
    Q_OBJECT
public:
    explicit TTVBActionPrintBraille(QObject *parent, TRVAControlPanel *panel = nullptr);
    void ExecuteTarget(QTextEdit *target) override;
    // Pictures are embossed at their own resolution.
    bool UseImageRes() const { return fUseImageRes; }
    void SetUseImageRes(bool use) { fUseImageRes = use; }
    // Set by a run whose dialog asked for ink printing ("To printer...") instead.
    bool ToPrinter() const { return fToPrinter; }
    void SetToPrinter(bool value) { fToPrinter = value; }
    // Why the last run embossed nothing (or could not keep the dialog's file settings);
    // empty after a success or a cancel.
    const QString &Error() const { return fError; }

private:
    bool fUseImageRes = false;
    bool fToPrinter = false;
    QString fError;
};

// Marks the table at the caret for a Braille layout (its tag "0", "1" or "2") and colours
// its borders red, green or blue to show it; the last one run wins.
class TTVBActionTableAsRowList : public TrvActionTableCell
{
    Q_OBJECT
public:
    explicit TTVBActionTableAsRowList(QObject *parent, TRVAControlPanel *panel = nullptr);
    bool CanApplyToTable(const TRVTable &table) const override;
    bool ApplyToTable(QTextEdit *editor, TRVTable &table) override;

protected:
    virtual TTableLayout Layout() const;
};

class TTVBActionTableAsCellList : public TTVBActionTableAsRowList
{
    Q_OBJECT
public:
    explicit TTVBActionTableAsCellList(QObject *parent, TRVAControlPanel *panel = nullptr);

protected:
    TTableLayout Layout() const override;
};

class TTVBActionTableAsColumn : public TTVBActionTableAsRowList
{
    Q_OBJECT
public:
    explicit TTVBActionTableAsColumn(QObject *parent, TRVAControlPanel *panel = nullptr);

protected:
    TTableLayout Layout() const override;
};

// Opens the navigation window of the object at the caret: the music navigation window for a
// score, the equation window for an equation. The windows are given through the two hooks by
// the parts that own them; while a kind has no window, the command is disabled for it and
// the editor's own reading of the object answers Shift+F5 instead.
class TTVBActionNavMode : public TrvAction
{
    Q_OBJECT
public:
    // Shows a navigation window modally on item itemNo of `data` and returns when it closes.
    using TNavDialogEvent
        = std::function<void(TTVBActionNavMode *action, const TRVData &data, int itemNo)>;

    explicit TTVBActionNavMode(QObject *parent, TRVAControlPanel *panel = nullptr);
    // Enabled exactly when the caret's item is a score or an equation whose window is set.
    void UpdateTarget(QTextEdit *target) override;
    void ExecuteTarget(QTextEdit *target) override;
    // The Braille code of the equation reader.
    const QString &MathBrailleCode() const { return fMathBrailleCode; }
    void SetMathBrailleCode(const QString &code) { fMathBrailleCode = code; }
    void SetMusicNavDialog(TNavDialogEvent dialog) { fMusicNavDialog = std::move(dialog); }
    void SetEquationDialog(TNavDialogEvent dialog) { fEquationDialog = std::move(dialog); }

private:
    // The window for the caret's item; null when there is none for its kind.
    const TNavDialogEvent *DialogFor(QTextEdit *target, TRVData &data, int &itemNo) const;

    QString fMathBrailleCode;
    TNavDialogEvent fMusicNavDialog;
    TNavDialogEvent fEquationDialog;
};

class TTVBActionPasteSpecial : public TrvActionPasteSpecial
{
    Q_OBJECT
public:
    explicit TTVBActionPasteSpecial(QObject *parent, TRVAControlPanel *panel = nullptr);
};

// Inserts a numbered caption through the caption dialog, which starts from the last choices.
class TTVBActionInsertCaption : public TrvActionInsertCaption
{
    Q_OBJECT
public:
    explicit TTVBActionInsertCaption(QObject *parent, TRVAControlPanel *panel = nullptr);
    // Shows the dialog and inserts on Insert; false when cancelled.
    bool RunCaptionDialog(QTextEdit *editor);
};

// Inserts a hyperlink, or changes the target of the one at the caret, through the
// insert-hyperlink dialog, which offers the document's bookmarks as targets.
class TTVBActionInsertHyperlink : public TrvActionInsertHyperlink
{
    Q_OBJECT
public:
    explicit TTVBActionInsertHyperlink(QObject *parent, TRVAControlPanel *panel = nullptr);
    bool RunHyperlinkDialog(QTextEdit *editor);
};

// The bookmark dialog on the editor's document; the dialog makes the changes.
class TTVBActionInsertBookmark : public TrvActionBookmarks
{
    Q_OBJECT
public:
    explicit TTVBActionInsertBookmark(QObject *parent, TRVAControlPanel *panel = nullptr);
    bool RunBookmarkDialog(QTextEdit *editor);
};

class TTVBActionInsertSymbol : public TrvActionInsertSymbol
{
    Q_OBJECT
public:
    explicit TTVBActionInsertSymbol(QObject *parent, TRVAControlPanel *panel = nullptr);
};

// Inserts an equation through the insert-equation dialog. The main window gives the command
// (dialog, insertion, the equation's Braille in a Braille document); without it, and when
// UserInterface is off, the command does nothing.
class TTVBActionInsertEquation : public TrvActionInsertEquation
{
    Q_OBJECT
public:
    using TInsertEquationEvent = std::function<void(QTextEdit *target)>;

    explicit TTVBActionInsertEquation(QObject *parent, TRVAControlPanel *panel = nullptr);
    bool CanShowDialog() const override { return bool(fOnInsert); }
    void ExecuteTarget(QTextEdit *target) override;
    void SetOnInsertEquation(TInsertEquationEvent handler) { fOnInsert = std::move(handler); }

private:
    TInsertEquationEvent fOnInsert;
};

class TTVBActionBackground : public TrvActionBackground
{
    Q_OBJECT
public:
    explicit TTVBActionBackground(QObject *parent, TRVAControlPanel *panel = nullptr);
};

// The object-position dialog on the object at the caret, or on the one selected object.
class TTVBActionVAlign : public TrvActionVAlign
{
    Q_OBJECT
public:
    explicit TTVBActionVAlign(QObject *parent, TRVAControlPanel *panel = nullptr);
    void ExecuteTarget(QTextEdit *target) override;
    void UpdateTarget(QTextEdit *target) override;
};

// Opens the program's dialog for the item at the caret; enabled only on items that have one.
class TTVBActionItemProperties : public TrvActionItemProperties
{
    Q_OBJECT
public:
    explicit TTVBActionItemProperties(QObject *parent, TRVAControlPanel *panel = nullptr);
    TItemPropertiesDispatch &Dialogs() { return fDialogs; }
    void UpdateTarget(QTextEdit *target) override;

private:
    TItemPropertiesDispatch fDialogs;
};

class TTVBActionTableSplitCells : public TrvActionTableSplitCells
{
    Q_OBJECT
public:
    explicit TTVBActionTableSplitCells(QObject *parent, TRVAControlPanel *panel = nullptr);
};

// Asks for the size and width of the new table and inserts it at the caret, the caret then
// in its first cell. RowCount, ColCount and BestWidth (in the program unit) are the
// dialog's start values; they change only when the user ticks Remember.
class TTVBActionInsertTable : public TrvActionInsertTable
{
    Q_OBJECT
public:
    explicit TTVBActionInsertTable(QObject *parent, TRVAControlPanel *panel = nullptr);
    void ExecuteTarget(QTextEdit *target) override;
};

class TTVBActionTableToText : public TrvActionTableToText
{
    Q_OBJECT
public:
    explicit TTVBActionTableToText(QObject *parent, TRVAControlPanel *panel = nullptr);
};

class TTVBActionTableSort : public TrvActionTableSort
{
    Q_OBJECT
public:
    explicit TTVBActionTableSort(QObject *parent, TRVAControlPanel *panel = nullptr);
};

// The styles dialog over the document's templates; OK replaces them as one undo step. The
// description item that gets keyboard focus in the dialog is reported through OnFocusedItem.
class TTVBActionStyleTemplates : public TrvActionStyleTemplates
{
    Q_OBJECT
public:
    using TFocusedItemEvent = std::function<void(const TRVData &data, int itemNo)>;

    explicit TTVBActionStyleTemplates(QObject *parent, TRVAControlPanel *panel = nullptr);
    void SetOnFocusedItem(TFocusedItemEvent handler) { fOnFocusedItem = std::move(handler); }
    const TFocusedItemEvent &OnFocusedItem() const { return fOnFocusedItem; }

private:
    TFocusedItemEvent fOnFocusedItem;
};

class TTVBActionFontEx : public TrvActionFontEx
{
    Q_OBJECT
public:
    explicit TTVBActionFontEx(QObject *parent, TRVAControlPanel *panel = nullptr);
};

class TTVBActionParaBorder : public TrvActionParaBorder
{
    Q_OBJECT
public:
    explicit TTVBActionParaBorder(QObject *parent, TRVAControlPanel *panel = nullptr);
};

class TTVBActionParagraph : public TrvActionParagraph
{
    Q_OBJECT
public:
    explicit TTVBActionParagraph(QObject *parent, TRVAControlPanel *panel = nullptr);
};

class TTVBActionParaList : public TrvActionParaList
{
    Q_OBJECT
public:
    explicit TTVBActionParaList(QObject *parent, TRVAControlPanel *panel = nullptr);
};

// Turns LaTeX between dollar signs and MathML <math> elements of the selection (or of the
// caret's paragraphs) into equations, with a rising tone per equation; OnConverted tells
// whether any was made.
class TTVBActionToEquation : public TrvCustomEditAction
{
    Q_OBJECT
public:
    using TMathConvertedEvent = std::function<void(QObject *sender, bool success)>;
    using TToneEvent = std::function<void(int frequency)>;

    explicit TTVBActionToEquation(QObject *parent, TRVAControlPanel *panel = nullptr);
    void ExecuteTarget(QTextEdit *target) override;
    void SetOnConverted(TMathConvertedEvent handler) { fOnConverted = std::move(handler); }
    // Plays each tone instead of the wave player (tests listen here); the first tone is
    // StartFrequency + 5 Hz.
    void SetToneSink(TToneEvent sink, int startFrequency)
    {
        fToneSink = std::move(sink);
        fStartFrequency = startFrequency;
    }

private:
    TMathConvertedEvent fOnConverted;
    TToneEvent fToneSink;
    int fStartFrequency = 0;
};

// Inserts an equation written in the math editor; the main window gives the command.
class TTVBActionOpenMathEditor : public TrvActionInsertEquation
{
    Q_OBJECT
public:
    explicit TTVBActionOpenMathEditor(QObject *parent, TRVAControlPanel *panel = nullptr);
    bool CanShowDialog() const override { return bool(fOnOpen); }
    void ExecuteTarget(QTextEdit *target) override;
    void SetOnOpenMathEditor(std::function<void(QTextEdit *target)> handler)
    {
        fOnOpen = std::move(handler);
    }

private:
    std::function<void(QTextEdit *target)> fOnOpen;
};

class TTVBActionFillColor : public TrvActionFillColor
{
    Q_OBJECT
public:
    explicit TTVBActionFillColor(QObject *parent, TRVAControlPanel *panel = nullptr);
};

class TTVBActionTableProperties : public TrvActionTableProperties
{
    Q_OBJECT
public:
    explicit TTVBActionTableProperties(QObject *parent, TRVAControlPanel *panel = nullptr);
};

// Opens the modeless go-to dialog on the target's document and answers it: a bookmark, a
// page, the n-th table, picture, equation or music item, or item n of the body; each jump to
// the n-th object proposes n + 1 next. What is not found is told in an information box. The
// action list is suspended while the dialog is open.
class TTVBActionGoto : public TrvAction
{
    Q_OBJECT
public:
    explicit TTVBActionGoto(QObject *parent, TRVAControlPanel *panel = nullptr);
    void ExecuteTarget(QTextEdit *target) override;
    void UpdateTarget(QTextEdit *target) override;

    // The open dialog; null while none is open.
    TfrmGoto *Dialog() const { return dlgGoto.data(); }
    // The jump the dialog asks for (its OK).
    void GoTo();
    // Told where a jump went: the bookmark's name, or the kind and its number ("Page 3").
    using TGoneToEvent = std::function<void(TrvAction *sender, const QString &place)>;
    void SetOnGoneTo(TGoneToEvent e) { fOnGoneTo = std::move(e); }

private:
    void DialogClosed();

    QPointer<TfrmGoto> dlgGoto;
    QPointer<QTextEdit> rve;
    TGoneToEvent fOnGoneTo;
    int curItemNo = -1;
    int curObjNo = 0;
};

// Opens the score information dialog on the score nearest the caret and, when it closes,
// makes the Braille of every score it changed again (in Braille documents). A document
// without a score gets a warning box.
class TTVBActionScoreInfo : public TrvAction
{
    Q_OBJECT
public:
    // Shows the dialog on item itemNo of the body and returns its result (a seam for tests).
    using TScoreInfoDialog
        = std::function<int(TSRichViewEditor *editor, const TRVData &data, int itemNo)>;

    explicit TTVBActionScoreInfo(QObject *parent, TRVAControlPanel *panel = nullptr);
    // Enabled whenever there is a target editor.
    void UpdateTarget(QTextEdit *target) override;
    void ExecuteTarget(QTextEdit *target) override;
    // The dialog on a score of the editor, then the changed scores made again.
    void ShowScoreInfo(TSRichViewEditor *editor, int itemNo);
    void SetScoreInfoDialog(TScoreInfoDialog dialog) { fScoreInfoDialog = std::move(dialog); }

private:
    TScoreInfoDialog fScoreInfoDialog;
};

// The AI command: spell check, picture descriptions and background removal over the target's
// document. The main window runs it (dialog, key, client, passes); the action only says when
// it can run.
class TTVBActionAI : public TrvAction
{
    Q_OBJECT
public:
    explicit TTVBActionAI(QObject *parent, TRVAControlPanel *panel = nullptr);
    void ExecuteTarget(QTextEdit *target) override;
    void UpdateTarget(QTextEdit *target) override;
    void SetOnRun(std::function<void(QTextEdit *target)> handler) { fOnRun = std::move(handler); }

private:
    std::function<void(QTextEdit *target)> fOnRun;
};
