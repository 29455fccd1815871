#pragma once

#include "app/BrailleFont.h"
#include "app/CommandLine.h"
#include "app/MainActions.h"
#include "app/UserMessages.h"
#include "editor/EditorDocument.h"

#include <QElapsedTimer>
#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <memory>

class QLabel;
class QMenu;
class QPlainTextEdit;
class QToolBar;
class QToolButton;
class TGaugePanel;
class TLouisTranslator;
class TMultiTabEditor;
class TSRichViewEditor;
class TMainKeyFilter;
class TPlaySineWave;
class TRVActionList;
class TRVAControlPanel;
class TRVImageList;
class TRVFontNameComboBox;
class TRVFontSizeComboBox;
class TRVStyleTemplateComboBox;
class TProgramStart;
class TProgressModel;
struct TMainMenuEntry;
struct TKeyUpAction;
struct TKeyUpState;

// The main window: the composition root of the program. It owns the long-lived objects (the
// translator, the tone player, the progress handler, the Braille screen font), builds the
// menus and tool bars, reports long work through its one progress handler, and runs the
// start-up steps of its creation and first showing and the close query and shutdown steps.
// Menu items and tool buttons whose command has not been built are shown disabled.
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
    void UpdateMenusForDocType(int docType);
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
    void CloseTabQuery(TSRichViewEditor *srv, bool &canClose);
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
    const TCommandLine &CommandLine() const { return fCommandLine; }

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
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
    void AppNotice(int notice);
    TKeyUpState KeyUpState() const;
    void RunKeyUpAction(const TKeyUpAction &action);
    void mnuExitClick();
    void LeaveBrailleView();
    void ApplyHeadingTemplate(const QString &templateName);
    void UpdateStatusBar();

    TProgramStart &fStart;
    TCommandLine fCommandLine;
    TUserMessageSink fMessages;
    bool fShown = false;

    TBrailleScreenFont fBrailleFont;
    TBraillePaper braillePaper;
    int saveActiveIndex = -1;

    QHash<QString, QAction *> fMenuItems; // every menu entry by name, submenus included
    QHash<QString, QMenu *> fMenus;       // the submenus by name
    QHash<QString, QWidget *> fToolbarControls;
    QHash<QString, QAction *> fToolbarSlots; // the tool bars' places of the controls
    QHash<QString, bool> fHandled;           // commands whose handlers exist, by name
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
    std::unique_ptr<TPlaySineWave> playSine;
    std::unique_ptr<TProgressModel> fProgress;
    QPointer<TMainKeyFilter> fKeyFilter;

    TRVAControlPanel *rvaControlPanel = nullptr;
    TRVImageList *fImages = nullptr;
    TRVActionList *actList = nullptr;
    TMainActions fActions;
};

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
