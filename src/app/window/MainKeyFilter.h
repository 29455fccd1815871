#pragma once

#include "app/window/MainKeyboard.h"

#include <QObject>
#include <QPointer>
#include <functional>

class QWidget;

// Sees every key release of one window before its focused control does (the window's key
// preview), asks MainWindowKeyUp what to do and hands that to the window. Installed on the
// application; releases in other windows (dialogs) and auto-repeats pass untouched. The press of
// a key whose release applies a heading template is held back, so it types nothing.
class TMainKeyFilter : public QObject
{
    Q_OBJECT

public:
    using TStateQuery = std::function<TKeyUpState()>;
    using TExecute = std::function<void(const TKeyUpAction &action)>;

    TMainKeyFilter(QWidget *window, TStateQuery state, TExecute execute, QObject *parent = nullptr);

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> fWindow;
    TStateQuery fState;
    TExecute fExecute;
};
