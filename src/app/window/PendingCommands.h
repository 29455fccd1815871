#pragma once

#include <QList>
#include <QString>

// The commands of the main window whose work is not built yet, in one table. The window keeps
// each one disabled whatever the document, and its hint (tool tip and status-bar text) says
// why. A command leaves the table in the change that builds it; a command not in the table is
// enabled whenever its own conditions hold. Plain data: no widgets.

// Why a command cannot run yet; each reason has its text in the language file.
enum class TPendingReason {
    FormatDialogs, // the format dialogs: font, paragraph, lists, styles, background, objects
    Tools,         // spelling and the language choice
};

struct TPendingCommand
{
    // The object name of a menu item, submenu, tool-bar control or action of the window
    // ("mnuSave", "btnLanguage", "tvbFind"). A pending action takes every menu item and tool
    // button that shows it along.
    QString Name;
    TPendingReason Reason;
};

// The whole table, in menu order.
const QList<TPendingCommand> &PendingCommands();

// The entry of `name`, else the entry of `action` (the action a menu item shows); null when
// the command is built.
const TPendingCommand *FindPendingCommand(const QString &name, const QString &action = QString());

// The reason as a phrase in the current language ("opening, creating and closing documents").
QString PendingReasonText(TPendingReason reason);

// The hint of a pending command: `hint` ("short|long", or one text for both) with the reason
// added to each half; only the reason when `hint` is empty.
QString PendingHint(const QString &hint, TPendingReason reason);
