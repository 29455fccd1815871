#include "app/window/MainKeyFilter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

TMainKeyFilter::TMainKeyFilter(QWidget *window, TStateQuery state, TExecute execute,
                               QObject *parent)
    : QObject(parent)
    , fWindow(window)
    , fState(std::move(state))
    , fExecute(std::move(execute))
{}

bool TMainKeyFilter::eventFilter(QObject *watched, QEvent *event)
{
    const bool press = event->type() == QEvent::KeyPress;
    if ((!press && event->type() != QEvent::KeyRelease) || !fWindow || !watched->isWidgetType()) {
        return false;
    }
    auto *keyEvent = static_cast<QKeyEvent *>(event);
    if (keyEvent->isAutoRepeat() && !press) {
        return false;
    }
    // An ignored key travels on to the parents as the same event; act only at its first
    // receiver, the focused control (or the window when nothing has the focus).
    auto *widget = static_cast<QWidget *>(watched);
    QWidget *focus = QApplication::focusWidget();
    const bool firstReceiver = focus ? widget == focus : widget == widget->window();
    if (!firstReceiver || widget->window() != fWindow) {
        return false;
    }
    if (press) {
        // Qt lets Ctrl+Alt type (it is AltGr elsewhere), so the editor would insert the digit
        // of a heading shortcut before its release applies the heading: the press goes no further.
        // Only those presses are looked at, so typing costs no window-state query.
        const Qt::KeyboardModifiers ctrlAlt = Qt::ControlModifier | Qt::AltModifier;
        if ((keyEvent->modifiers() & ctrlAlt) != ctrlAlt) {
            return false;
        }
        const TKeyUpAction pending = MainWindowKeyUp(keyEvent->key(), keyEvent->modifiers(),
                                                     fState ? fState() : TKeyUpState());
        return pending.command == TKeyUpCommand::ApplyStyleTemplate;
    }
    const TKeyUpAction action = MainWindowKeyUp(keyEvent->key(), keyEvent->modifiers(),
                                                fState ? fState() : TKeyUpState());
    if (action.command == TKeyUpCommand::None) {
        return false;
    }
    if (fExecute) {
        fExecute(action);
    }
    return action.consumeKey;
}
