#pragma once

#include "app/BrailleFont.h"
#include "app/CommandLine.h"
#include "app/UserMessages.h"
#include "editor/EditorDocument.h"

#include <QElapsedTimer>
#include <QHash>
#include <QMainWindow>
#include <QPointer>

#include <memory>

class QComboBox;
class QFontComboBox;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QToolBar;
class QToolButton;
class TGaugePanel;
class TLouisTranslator;
class TMainKeyFilter;
class TPlaySineWave;
class TProgramStart;
class TProgressModel;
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
    void ShowProgress(QObject *sender, const QString &msg, int completed, int total);

    // The menu item, submenu entry or tool-bar control of that name; null when none.
    QAction *MenuItem(const QString &name) const;
    QMenu *Menu(const QString &name) const;
    QWidget *ToolbarControl(const QString &name) const;
    const TBraillePaper &BraillePaper() const { return braillePaper; }
    TLouisTranslator *Translator() const { return translator.get(); }
    const TCommandLine &CommandLine() const { return fCommandLine; }

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void CreateMenus();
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

    TProgramStart &fStart;
    TCommandLine fCommandLine;
    TUserMessageSink fMessages;
    bool fShown = false;

    TBrailleScreenFont fBrailleFont;
    TBraillePaper braillePaper;
    int saveActiveIndex = -1;

    QHash<QString, QAction *> fMenuItems;     // every menu entry by name, submenus included
    QHash<QString, QMenu *> fMenus;           // the submenus by name
    QHash<QString, QWidget *> fToolbarControls;
    QHash<QString, QAction *> fToolbarSlots;  // the tool bars' places of the controls
    QHash<QString, bool> fHandled;            // commands whose handlers exist, by name
    QList<QAction *> fRecentFileItems;
    QMenu *mnuTransTables = nullptr;

    QToolBar *tbrFile = nullptr;
    QToolBar *tbrTable = nullptr;
    QToolBar *tbrFormat = nullptr;
    QComboBox *cboStyles = nullptr;
    QFontComboBox *cboFont = nullptr;
    QComboBox *cboFontSize = nullptr;
    QWidget *multiEditors = nullptr;
    QPlainTextEdit *txtTransBar = nullptr;
    QLabel *fStatusPanels[4] = {};
    TGaugePanel *pnlGauge = nullptr;

    // Long-lived objects in creation order: they are freed in reverse.
    std::unique_ptr<TLouisTranslator> translator;
    std::unique_ptr<TPlaySineWave> playSine;
    std::unique_ptr<TProgressModel> fProgress;
    QPointer<TMainKeyFilter> fKeyFilter;
};
