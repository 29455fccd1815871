#include "app/internal/EscapeCancel.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QTimer>

TEscapeCancel::TEscapeCancel(std::function<void()> cancel)
    : fCancel(std::move(cancel))
{
    QCoreApplication::instance()->installEventFilter(this);
}

TEscapeCancel::~TEscapeCancel()
{
    QCoreApplication::instance()->removeEventFilter(this);
}

bool TEscapeCancel::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        fCancel();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

bool WaitOrEscape(int ms)
{
    bool cancelled = false;
    QEventLoop loop;
    TEscapeCancel escape([&cancelled, &loop] {
        cancelled = true;
        loop.quit();
    });
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
    return !cancelled;
}
