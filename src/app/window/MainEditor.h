#pragma once

#include "app/documents/DocumentSplit.h"
#include "app/start/CommandLine.h"
#include "app/window/BrailleFont.h"
#include "app/window/MainActions.h"
#include "app/window/UserMessages.h"
#include "editor/tabs/EditorDocument.h"
#include "editor/tabs/EditorEvents.h"
#include "platform/richview/actions/RVControlPanel.h"
#include "platform/richview/view/SRichViewEdit.h"
#include "settings/AppOptions.h"
#include "translation/BrailleConverter.h"
#include "translation/BraillePageHeads.h"

#include <QElapsedTimer>
#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <memory>

class QLabel;
class QMenu;
class QPlainTextEdit;
class QTextEdit;
class QToolBar;
class QToolButton;
class QUrl;
class ILameApi;
class TfrmOCR;
class IChatClient;
class IKeyStore;
class TApiKeyHolder;
class TGaugePanel;
class TLouisTranslator;
class TMusicBraille;
class TMusicLibrary;
class TTVBMusicItemInfo;
class TMathCat;
class TMultiTabEditor;
class TSRichViewEditor;
class TMainKeyFilter;
class TPlaySineWave;
class TRVActionList;
class TRVAControlPanel;
class TTVBActionUI;
class TRVImageList;
class TRVFontNameComboBox;
class TRVFontSizeComboBox;
class TRVStyleTemplateComboBox;
class TProgramStart;
class TRVSpellChecker;
class TProgressModel;
struct TMainMenuEntry;
struct TKeyUpAction;
struct TKeyUpState;

// The main window: the composition root of the program. It owns the long-lived objects (the
// translator, the tone player, the progress handler, the Braille screen font), builds the
// menus and tool bars, reports long work through its one progress handler, and runs the
// start-up steps of its creation and first showing and the close query and shutdown steps.
// Menu items, tool buttons and actions in the pending-command table are shown disabled.
class TfrmDlgUpdate;
class TfrmInfo;
struct TPackageRequest;
struct TPackageResult;

class TfrmMain : public QMainWindow
{
    Q_OBJECT

public:
    // `start` has started the units and outlives the window; `messages` shows what the user
    // must be told (message boxes in the program).
    TfrmMain(TProgramStart &start, const TCommandLine &commandLine, TUserMessageSink messages,
             QWidget *parent = nullptr);
    ~TfrmMain() override;

    // The steps of the window's life.
    void FormCreate();
    void FormShow();
    bool FormCloseQuery();
    void FormDestroy();

    // Captions and hints of the window's own menu items in the current language, the tables
    // submenu and the status bar.
    void LocalizeMainWindow();
    // Shows, hides, enables and disables commands for the active document's kind (-1: none).
    void UpdateMenusForDocType(TEditorDocType docType);
    void RebuildRecentFilesMenu();
    void BuildTranslationTablesMenu();

    // The one progress handler of every long operation: gauge, rising tone, spoken percent.
    // It lets events run; meanwhile the window is in a long operation (see below).
    void ShowProgress(QObject *sender, const QString &msg, int completed, int total);

    // While a long operation runs, every command that could close or change a document is
    // disabled and the window refuses to close, so events let through during the work
    // cannot pull its document away. Calls nest; each Begin needs its End.
    void BeginLongOperation();
    void EndLongOperation();
    bool LongOperationRunning() const { return fLongOperations > 0; }

    // The tab set's events: after the active tab changed, and before a tab closes by its close
    // button (the save, discard or cancel question of a modified document).
    void ActiveTabChanged();
    // The tabs' events: caret, part being edited, change, page count.
    void ActiveEditorChanged();
    void EditorCaretMove();
    void EditorChange(TSRichViewEditor *editor);
    void UpdateStatusPosition();
    // What a tab asks about an equation or a score; empty when there is nothing to say.
    QString EditorGetMathExpr(QObject *sender, const QString &text, int mode);
    QString EditorGetMusicNavMode(QObject *sender, const QString &text, int mode);
    // Live spelling marks only print documents, and speaks the misspelled word.
    void EditorSpellingCheck(const QString &word, int styleNo, bool &misspelled);
    void EditorItemAction(TRVItemAction action, const TRVData &data, int itemNo);
    // Spoken results of the find, replace and equation commands.
    void FoundText(const QString &text);
    void ReplacedText(const QString &text);
    void EquationsConverted(bool success);
    // The music library's text for its status code.
    QString MusicLibraryError(QObject *sender, int code);
    // The style sample's focused item: a paired item speaks alone, another its paragraph.
    void StyleItemFocused(const TRVData &data, int itemNo);
    // A reader fetching a file from the network shows its address as the hint.
    void rvaControlPanelDownload(const QString &source);
    void rvpPrintSendingToPrinter(int pageCompleted, int step);
    // Cut and paste work out the caret's texts once, not at every step; a plain Braille
    // document takes pasted text without its formatting.
    void rvaPasteExecute(TrvAction *sender);
    // F2: between header and footer, speaking which one.
    void mnuHeaderFooterClick();
    // Marks the selection with a table of the tables submenu (tag -1 default, -2 none).
    void ApplyTranslationTable(int tag);
    // Loads the dictionaries the settings name, drops the others, and the user's words.
    void LoadSpellDictionaries();
    // The spelling checker, its dictionaries loaded on the first call rather than at start-up.
    // The window owns it.
    TRVSpellChecker *SpellChecker();
    void mnuMathMusicObjectsClick();
    // Opens the keystroke help page in the browser.
    void mnuKeystrokesClick();
    // Tools > Options: the options dialog over a copy of the settings; on OK the window
    // follows the new settings and they are saved. The language chosen applies either way.
    void mnuOptionsClick();
    void CloseTabQuery(TSRichViewEditor *srv, bool &canClose);

    // ----- help, about, updates and view switches
    // F1: the help page of the user-interface language, in the browser; a language without
    // one, or a missing page, gives the file-not-found message.
    void mnuOpenHelpClick();
    void mnuTutorialClick();
    void mnuWhatsnewClick();
    void mnuAboutClick();
    // Help > Check for updates (silent false, the dialog shows at once), or the check after
    // start-up (silent true: a window only when something is offered). Lets events run.
    void mnuCheckForUpdateClick(bool silent);
    // Own header and footer on the first page (evenPages false) or on even pages.
    void mnuFirstPageHeaderClick(bool evenPages);
    void mnuTextDirectionClick();
    void mnuTranslationBarClick();
    void mnuInsPictureClick();
    // The spelling check of the active document, word by word in a dialog.
    void mnuSpellCheckClick();
    // File > Save as MP3: the active document spoken into an MP3 file chosen in the save
    // dialog, with progress; Escape cancels. Lets events run.
    void mnuSaveAsMP3Click();
    // The MP3 encoder the command uses (tests give fakes); null: libmp3lame. Not owned.
    void SetMp3EncoderApi(ILameApi *api);
    // Tools > AI assistant on the target's document: the options dialog (address and key
    // asked for when missing), then the chosen passes with progress. Lets events run.
    void RunAICommand(QTextEdit *target);
    // Where the AI service's key is kept (tests give fakes); the desktop keyring by default.
    void SetKeyStore(std::unique_ptr<IKeyStore> store);
    // Makes the AI command's client from the key, the service address and the model (tests
    // give fakes); unset: the web service's client.
    using TChatClientFactory = std::function<std::unique_ptr<IChatClient>(
        const QString &key, const QString &address, const QString &model)>;
    void SetChatClientFactory(TChatClientFactory factory);
    // File > OCR: the OCR window; on "Exit and Insert" its recognized content goes to the
    // caret of the active document (a new one when none is open). Lets events run.
    void mnuOCRClick();
    // Runs on each OCR window before it is shown (tests drive it and answer its dialogs).
    void SetOcrWindowSetup(std::function<void(TfrmOCR &window)> setup);
    // The item-info window; null unless the settings file asks for it.
    TfrmInfo *ItemInfoWindow() const { return frmInfo.get(); }
    // The package dialog for a download button of the options; true when it ran without a
    // failure.
    bool RunPackageDialog(QWidget *parent, const TPackageRequest &request, TPackageResult &result);
    // How web pages and files are opened: the desktop's by default; tests record.
    void SetOpenUrl(std::function<bool(const QUrl &url)> openUrl) { fOpenUrl = std::move(openUrl); }
    // Runs on each update dialog before it checks (tests give certificates and keys).
    void SetUpdateDialogSetup(std::function<void(TfrmDlgUpdate &dialog)> setup)
    {
        fUpdateDialogSetup = std::move(setup);
    }
    // The document of the active tab; null when there is none.
    TSRichViewEditor *GetActiveEditor() const;
    TMultiTabEditor *MultiEditors() const { return multiEditors; }

    // The menu item, submenu entry or tool-bar control of that name; null when none.
    QAction *MenuItem(const QString &name) const;
    QMenu *Menu(const QString &name) const;
    QWidget *ToolbarControl(const QString &name) const;
    // The window's rich-text and program actions by name; null when there is none.
    TrvAction *Action(const QString &name) const;
    TRVAControlPanel *ControlPanel() const { return rvaControlPanel; }
    const TBraillePaper &BraillePaper() const { return braillePaper; }
    TLouisTranslator *Translator() const { return translator.get(); }
    // The long-lived equation reader behind speech and navigation of equations.
    TMathCat *MathReader() const { return mathReader.get(); }
    // Equations: Insert > Equation, the item-properties dialog of an equation, and "Math
    // navigation" on one (Shift+F5 and the editor's request).
    void InsertEquationCommand(QTextEdit *target);
    bool EditEquationItem(QTextEdit *target, const TRVData &data, int itemNo);
    void ShowMathNavigation(const QString &latex);
    void OpenMathEditorCommand(QTextEdit *target);
    // The tactile graphics editor on a tactile-graphic item; the edited picture replaces the
    // item as one undo step.
    bool EditTactileGraphicItem(QTextEdit *target, const TRVData &data, int itemNo);
    const TCommandLine &CommandLine() const { return fCommandLine; }
    const TMainActions &Actions() const { return fActions; }

    // ----- document tabs
    // A new tab wired to the window: its events, pop-up menu, metadata and spoken words.
    TSRichViewEditor *AddDocumentTab(const QString &name, int addMode, int docType, int bidiMode);
    // New print (braille false) or Braille document; with a template the user picks one.
    void NewDocumentExecute(bool braille);
    void NewWithTemplateExecute(bool braille);
    // The command line's "new" with a ".tvdt" or ".tvbt" template: an unnamed document.
    void NewFromTemplateFile(const QString &fileName);
    // Opens a file by name in a new tab (command line, recent files); null when nothing was
    // opened. A tab that fails to load is closed again.
    TSRichViewEditor *OpenDocumentFile(const QString &fileName);
    // The open command: the file dialog, then a new tab, or the tab that shows the file.
    void OpenFileExecute();
    void BeforeOpenFile(QTextEdit *&rve, const QString &fileName, bool &canOpen);
    void AfterOpenFile(QTextEdit *editor, const QString &fileName, TrvFileImportFilter format,
                       int customFilterIndex);
    void OpenFileError(QTextEdit *editor, const QString &fileName);
    void RecentFileClick(const QString &fileName);
    void BeforeCloseDocument(QTextEdit *editor);
    void AfterCloseDocument(QTextEdit *editor, bool canClose);
    // The one reader and writer of the program's own formats, for the file actions.
    void rvaControlPanelCustomFileOperation(TrvAction *sender, QTextEdit *edit,
                                            const QString &fileName, TRVAFileOperation operation,
                                            TrvFileSaveFilter &saveFormat, int &customFilterIndex,
                                            bool &success);
    // Whether documents can be made: a printer (a print queue or a PDF file) is available;
    // otherwise "tvam_msg_PrinterNotFound" is shown. Tests may replace the check.
    bool CheckPrinter();
    void SetPrinterCheck(std::function<bool()> check) { fPrinterCheck = std::move(check); }
    // The save lists (default extension, save-as formats and custom lines) of a kind.
    void SetSaveListsForKind(int docType);
    // Save (saveAs false) or Save As of the active document with the lists of its kind; a
    // saved document shows its name on its tab and in the window caption and heads the
    // recent files (a PDF export changes none of them). True when it was saved.
    bool mnuSaveClick(bool saveAs);
    // A document has a new file name: its tab and the print titles follow (not for PDF).
    void DocumentFileChanged(QTextEdit *editor, const QString &fileName);
    // File > Properties: the document's metadata in the properties dialog; OK marks the
    // document modified.
    void mnuPropertiesClick();

    // ----- plain-Braille copies
    // A hidden plain-Braille document (kind 3, never shown) of the rich Braille tab `source`,
    // laid out on the Braille options' paper for `mode` and converted into the encoding the
    // mode and the settings ask for; it has the source's modified flag and metadata. The
    // layout reports progress, so events run meanwhile.
    // A `caret` of the source comes back as the copy's line and column (TCaretPos).
    std::unique_ptr<TSRichViewEditor> MakePlainBrailleCopy(TSRichViewEditor &source,
                                                           TBrailleCopyMode mode,
                                                           TCaretPos *caret = nullptr);
    // The copy that printing and embossing use (Braille ASCII).
    std::unique_ptr<TSRichViewEditor> MakePrintBrailleCopy(TSRichViewEditor &source,
                                                           TCaretPos *caret = nullptr);
    // The print copy with the lines of the source's selection selected, so that embossing
    // the selection takes the pages that hold them; null when the source closed meanwhile.
    std::unique_ptr<TSRichViewEditor> MakeSelectedPrintBrailleCopy(TSRichViewEditor &source);

    // ----- translation
    // Translates the active document into a new tab of the other script and shows it; the
    // new tab, or null when nothing was made (a message then said why). Lets events run.
    TSRichViewEditor *mnuTranslateRichTextClick();
    // Builds the table of contents of a print or Braille rich document at `position` (0
    // start, 1 end, 2 the caret), after deleting the old one when `replace`; one undo step.
    void InsertTranslatedTOC(TSRichViewEditor *editor, int position, bool replace);
    // The rich translation, then a print rich document laid out as plain Braille pages of
    // the Braille paper in a new tab; the rich tab in between goes again.
    void mnuTranslatePlainTextClick();
    // The active rich Braille document laid out as plain Braille pages in a read-only tab,
    // with the tab set, tool bars and menu hidden until Esc (brl: the tab is named "BRL").
    void mnuViewBRFClick(bool brl);
    // Ctrl+P: Braille documents go to the embosser (a rich one as its plain-Braille copy),
    // and to the ink printer when the embosser dialog asks for it; other documents to the
    // ink printer.
    void mnuPrintClick();
    // Edit > Split document: the split dialog, then SplitDocument.
    void mnuSplitDocClick();
    // One new print document per volume of the list that starts at a heading (first pages,
    // its own range, last pages), named after the source with "_vol" and its number; the
    // source stays as it is. Stops when the New command opens no tab. Returns the count made.
    int SplitDocument(TSRichViewEditor &source, const QList<TSplitEntry> &entries);
    void mnuGenerateTOCClick();
    void mnuUpdateTOCClick();
    void mnuDeleteTOCClick();
    // Alt+Enter: the program's dialog for the item at the caret; doDefault becomes false
    // when one was shown.
    void ShowItemPropertiesDialog(TrvAction *sender, QTextEdit *editor, const TRVData &data,
                                  int itemNo, bool &doDefault);
    // One TranslateDoc call of the translation commands; tests watch the calls through it.
    // False with `error` set when the translation failed.
    using TTranslateDocCall
        = std::function<bool(const TRVData &from, const TRVData &to, int &caretItem,
                             TConvertDirection convertTo, QString &error)>;
    void SetTranslateDocCall(TTranslateDocCall call) { fTranslateDocCall = std::move(call); }
    // Replaces the player of the progress tones, so that a caller can give it an output of
    // its own. The window owns the player.
    void SetProgressTonePlayer(std::unique_ptr<TPlaySineWave> player);

protected:
    // Enter and Esc in the style, font and size boxes send the user back to the document.
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    TPlaySineWave &ProgressTonePlayer(); // made on first use, not while the window starts
    void CreateActions();
    void CreateMenus();
    QAction *BindMenuItem(const TMainMenuEntry &entry, QMenu *menu);
    void UpdateProxy(const QString &name);
    void CreateToolbars();
    void CreateStatusBar();
    void CreateTranslationBar();
    void CreateProgress();
    void InstallKeyFilter();
    void RestoreWindowPosition();
    void SetCommandState(const QString &name, bool visible, bool value);
    // Not in the pending-command table, and for a submenu: it has entries.
    bool Built(const QString &name) const;
    void AppNotice(int notice);
    TKeyUpState KeyUpState() const;
    void RunKeyUpAction(const TKeyUpAction &action);
    void mnuExitClick();
    bool OpenUrl(const QUrl &url);
    void LeaveBrailleView();
    void ApplyHeadingTemplate(const QString &templateName);
    void UpdateStatusBar();
    // Sets a status panel's text and gives it an accessible name that says what the panel is.
    void SetStatusPanel(int panel, const QString &text);
    void SetupFindSixKeyMode(const TSRichViewEditor *editor);
    void ApplyOptions(int graphicRes);
    void AfterOptionsSaved();
    void MergeDefaultStyleSheet(TSRichViewEditor *editor);
    void RemoveDocumentTab(TSRichViewEditor *editor);
    void RestoreAfterBrailleView();
    bool PandocMissing(const QString &fileName);
    // Shows a document converter's run in the gauge (with tone and speech).
    TEditorProgressEvent ConverterProgress();
    // Shows the PDF export's pages in the gauge.
    TEditorProgressEvent ExportProgress();
    void ShowError(const QString &text);
    bool OpenByDispatcher(TSRichViewEditor *tab, QTextEdit *edit, const QString &fileName,
                          TrvFileSaveFilter &saveFormat, int &customFilterIndex);
    bool SaveByDispatcher(TSRichViewEditor *tab, QTextEdit *edit, const QString &fileName);
    bool SaveBrailleFile(TSRichViewEditor *tab, const QString &fileName);
    bool SavePlainBrailleFile(TSRichViewEditor *tab, const QString &fileName);
    void WireDocumentCommands();
    void WireSaveCommands();
    void WireEditorEvents(TSRichViewEditor *tab);
    void UpdateTranslationBar(TSRichViewEditor *editor);
    QString CaretLineText(const TSRichViewEditor &editor) const;
    bool IsPlainTextChange(const TSRichViewEditor &editor) const;
    void WireCommandHandlers();
    void WireEquationCommands();
    // The score information command as the music item's properties dialog, and the music
    // navigation window for Shift+F5 and the editor's music hook.
    void WireMusicCommands();
    void WireGraphicCommands();
    void ShowMusicNavigation(const TTVBMusicItemInfo &item);
    // The picture-properties dialog as the picture item's properties dialog.
    void WirePictureCommands();
    bool EditPictureItem(QTextEdit *target, const TRVData &data, int itemNo);
    // Insert > Date/Time, and the symbol and paste-special commands' hooks (MainInserts.cpp).
    void WireInsertCommands();
    void mnuInsDateTimeClick();
    // The page-number dialog on page numbers and page counts, the line dialog on lines.
    void WireItemDialogs();
    bool EditPageField(QTextEdit *target, const TRVData &data, int itemNo);
    bool EditLineItem(QTextEdit *target, const TRVData &data, int itemNo);
    // Sets the equation reader up from the math settings (at start-up and after Options).
    void SetUpMathReader();
    bool RunTranslateDoc(const TRVData &from, const TRVData &to, int &caretItem,
                         TConvertDirection convertTo, QString &error);
    bool MusicTranslationRunning() const;

    TProgramStart &fStart;
    TCommandLine fCommandLine;
    TUserMessageSink fMessages;
    bool fShown = false;

    TBrailleScreenFont fBrailleFont;
    TBraillePaper braillePaper;
    int saveActiveIndex = -1;
    std::function<bool()> fPrinterCheck;
    TTranslateDocCall fTranslateDocCall;
    std::function<bool(const QUrl &url)> fOpenUrl;
    std::function<void(TfrmDlgUpdate &dialog)> fUpdateDialogSetup;
    ILameApi *fMp3Api = nullptr;
    std::function<void(TfrmOCR &window)> fOcrWindowSetup;
    TChatClientFactory fChatClientFactory;
    QString fFileError; // the reason the last read or write of the handler failed
    bool fCaretMoveMuted = false;
    QString lastStyleTag = QStringLiteral("-1");

    QHash<QString, QAction *> fMenuItems; // every menu entry by name, submenus included
    QHash<QString, QMenu *> fMenus;       // the submenus by name
    QHash<QString, QWidget *> fToolbarControls;
    QHash<QString, QAction *> fToolbarSlots; // the tool bars' places of the controls
    QHash<QString, QAction *> fProxies;      // menu items of their own that show an action
    QHash<QString, bool> fDocEnabled;        // the document kind's enabled rule, by name
    int fLongOperations = 0;
    bool fActionsEnabledBefore = true;
    QList<QPointer<QObject>> fLockedCommands; // enabled commands switched off meanwhile
    QList<QAction *> fRecentFileItems;
    QMenu *mnuTransTables = nullptr;

    QToolBar *tbrFile = nullptr;
    QToolBar *tbrTable = nullptr;
    QToolBar *tbrFormat = nullptr;
    TRVStyleTemplateComboBox *cboStyles = nullptr;
    TRVFontNameComboBox *cboFont = nullptr;
    TRVFontSizeComboBox *cboFontSize = nullptr;
    TMultiTabEditor *multiEditors = nullptr;
    QPlainTextEdit *txtTransBar = nullptr;
    QLabel *fStatusPanels[4] = {};
    TGaugePanel *pnlGauge = nullptr;

    // Long-lived objects in creation order: they are freed in reverse.
    std::unique_ptr<TLouisTranslator> translator;
    std::unique_ptr<TMusicLibrary> fMusicLibrary;
    std::unique_ptr<TMusicBraille> fMusicBraille; // the global MusicBraille()
    std::unique_ptr<TMathCat> mathReader;
    std::unique_ptr<TPlaySineWave> playSine;
    std::unique_ptr<TProgressModel> fProgress;
    std::unique_ptr<TRVSpellChecker> rvHunSpell;
    bool fSpellDictionariesLoaded = false;
    std::unique_ptr<TfrmInfo> frmInfo;
    QPointer<TMainKeyFilter> fKeyFilter;
    std::unique_ptr<TTVBActionUI> fActionUI; // the dialogs the rich-text actions show
    std::unique_ptr<TApiKeyHolder> fApiKeys; // the AI service's key, made on first use

    TRVAControlPanel *rvaControlPanel = nullptr;
    TRVImageList *fImages = nullptr;
    TRVActionList *actList = nullptr;
    TMainActions fActions;
};

// Lays the tab's pages out to hold cellsPerLine x linesPerPage Braille cells, with header and
// footer lines taken from the page.
void SetBraillePageGeometry(TSRichViewEditor &tab, int cellsPerLine, int linesPerPage,
                            int headerLines, int footerLines);

// The caret item values of TranslateDoc for a header and a footer.
inline constexpr int kCaretItemHeader = -2;
inline constexpr int kCaretItemFooter = -3;
// Where a table of contents goes: the document's start, its end, or the caret.
inline constexpr int kTocPositionStart = 0;
inline constexpr int kTocPositionEnd = 1;
inline constexpr int kTocPositionCaret = 2;

// How far the caret item of a translated document moves once its table of contents is built
// again: inside the table by the subtitle lines the settings add (0 to 3), elsewhere by the
// items the new table added less the marker line it replaced.
int TocCaretCorrection(bool caretInToc, int growth, const TTOCOptions &options);

// Holds the window in a long operation for its lifetime.
class TLongOperationScope
{
public:
    explicit TLongOperationScope(TfrmMain &window)
        : fWindow(window)
    {
        fWindow.BeginLongOperation();
    }
    ~TLongOperationScope() { fWindow.EndLongOperation(); }
    TLongOperationScope(const TLongOperationScope &) = delete;
    TLongOperationScope &operator=(const TLongOperationScope &) = delete;

private:
    TfrmMain &fWindow;
};
