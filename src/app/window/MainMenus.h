#pragma once

#include <QList>
#include <QString>

// The main window's menu tree as data: every entry with its object name, its parent and where
// its caption and hint come from. The window builds its menus from it in this order, and the
// localization of the window walks it again. Plain data: no widgets.

enum class TMenuEntryKind {
    Submenu,   // a menu of its own (the top level, or a submenu)
    Item,      // a command
    CheckItem, // a command with a check mark that toggles itself
    Separator,
};

struct TMainMenuEntry
{
    QString Name;   // object name ("mnuFile"); separators are numbered "mnuSep<n>"
    QString Parent; // the parent menu's name; "mnuMain" for the menu bar
    TMenuEntryKind Kind = TMenuEntryKind::Item;
    // Caption: a program key, else a rich-text message number, else the bound action's.
    QString CaptionKey;
    int CaptionMessage = 0;
    // Hint (tool tip and status-bar text): a program key, else a message number, else none.
    QString HintKey;
    int HintMessage = 0;
    // The action the entry shows and runs ("tvbOpenFile", "rvaNew"); empty when the window
    // handles the entry itself.
    QString Action;
    // A shortcut the entry holds itself ("F1"); actions bring their own.
    QString Shortcut;
    // The entry shows its action's state but its click goes to a handler of the window.
    bool OwnHandler = false;
};

// The whole tree in menu order (a parent always comes before its children).
const QList<TMainMenuEntry> &MainMenuEntries();
// The entry of that name; null when there is none.
const TMainMenuEntry *FindMainMenuEntry(const QString &name);

// One control of the three tool bars, in tool-bar order.
struct TToolbarEntry
{
    QString Toolbar; // "tbrFile", "tbrTable", "tbrFormat"
    QString Name;    // "btnOpen", "cboFont"; separators are numbered "tbrSep<n>"
    QString Action;  // the action it shows and runs; empty for the window's own
    int Image = -1;  // tool-bar image of a button without an action
    // Texts of a button without an action: caption by message number, hint by key.
    int CaptionMessage = 0;
    QString HintKey;
    bool Separator = false;
};

const QList<TToolbarEntry> &MainToolbarEntries();

// Where the recent files go: between the separator after this entry and the next separator
// of the File menu.
inline constexpr char kRecentFilesAfter[] = "mnuProperties";
// The translation-tables submenu is made at this position of the Tools menu.
inline constexpr int kTransTablesPosition = 4;
