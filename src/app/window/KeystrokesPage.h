#pragma once

#include <QList>
#include <QString>

struct TMainActions;

// The keystroke help page: every command of the main window that has a shortcut, with the
// keys, as one HTML page. Built from the window's own menu and action tables, so the page
// always matches the program.

struct TKeystroke
{
    QString Command; // the caption without its hot-key mark and ellipsis
    QString Keys;    // in the keyboard's own words ("Ctrl+Shift+N")
};

// In menu order; actions that no menu shows follow in their creation order.
QList<TKeystroke> MainWindowKeystrokes(const TMainActions &actions);

// The page: a title and one table row per keystroke, with the texts escaped.
QString KeystrokesHtml(const QList<TKeystroke> &keystrokes, const QString &title);
