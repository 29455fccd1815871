/*
 * Puts the menu in front of an editor's own context menu by filtering events on the editor and its
 * viewport. A request reaching either widget is traced back to the editor, turned into a screen
 * point and passed to Popup, which refreshes the actions before the menu runs. Nothing is
 * intercepted before Attach or after Detach.
 */
#include "platform/richview/actions/RVPopupMenu.h"

#include "platform/richview/actions/RVControlPanel.h"
#include "platform/richview/actions/RVStandardActions.h"

#include <QContextMenuEvent>
#include <QTextEdit>

TRVAPopupMenu::TRVAPopupMenu(QWidget *parent, TRVAControlPanel *panel)
    : QMenu(parent)
    , fControlPanel(panel ? panel : TRVAControlPanel::MainControlPanel())
{
    setObjectName(QStringLiteral("rvaPopup"));
}

void TRVAPopupMenu::AddStandardItems(const TRVStandardActions &actions)
{
    addAction(actions.Cut);
    addAction(actions.Copy);
    addAction(actions.Paste);
    addSeparator();
    addAction(actions.FontEx);
    addAction(actions.Paragraph);
    addAction(actions.ParaList);
    addSeparator();
    addAction(actions.InsertHyperlink);
    addAction(actions.ItemProperties);
}

void TRVAPopupMenu::Attach(QTextEdit *editor)
{
    if (!editor) {
        return;
    }
    editor->installEventFilter(this);
    // Mouse requests arrive at the viewport and keyboard ones at the focused editor, so both are
    // filtered. Attaching twice still leaves one filter on each, as Qt moves an installed filter
    // instead of adding it again.
    editor->viewport()->installEventFilter(this);
}

void TRVAPopupMenu::Detach(QTextEdit *editor)
{
    if (!editor) {
        return;
    }
    editor->removeEventFilter(this);
    editor->viewport()->removeEventFilter(this);
}

void TRVAPopupMenu::Popup(const QPoint &globalPos)
{
    if (fControlPanel) {
        fControlPanel->UpdateActions();
    }
    exec(globalPos);
}

bool TRVAPopupMenu::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::ContextMenu) {
        return QMenu::eventFilter(watched, event);
    }
    auto *menuEvent = static_cast<QContextMenuEvent *>(event);
    QTextEdit *editor = qobject_cast<QTextEdit *>(watched);
    // The viewport is no QTextEdit itself; its parent is.
    if (!editor && watched->parent()) {
        editor = qobject_cast<QTextEdit *>(watched->parent());
    }
    if (!editor) {
        return false;
    }
    // From the keyboard the menu opens at the caret, where the user's attention is.
    const QPoint position = menuEvent->reason() == QContextMenuEvent::Keyboard
                                ? editor->viewport()->mapToGlobal(editor->cursorRect().bottomLeft())
                                : menuEvent->globalPos();
    Popup(position);
    // Returning true stops the event, otherwise the editor's own menu would follow.
    return true;
}

// Compiled with this file, so build trees configured before the file existed link it.
#include "moc_RVPopupMenu.cpp"
