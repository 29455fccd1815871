/*
 * Puts messages and questions to the user, through the installed hook if there is one and
 * otherwise in a modal box. The handlers are tested one by one, so a hook that sets only OnMessage
 * still lets questions open a real box.
 */
#include "graphics/GraphicMessages.h"

namespace {

TGraphicMessageHook *&Hook()
{
    static TGraphicMessageHook *hook = nullptr;
    return hook;
}

} // namespace

void ShowGraphicMessage(QWidget *parent, QMessageBox::Icon icon, const QString &caption,
                        const QString &text)
{
    if (Hook() && Hook()->OnMessage) {
        Hook()->OnMessage(icon, caption, text);
        return;
    }
    QMessageBox box(icon, caption, text, QMessageBox::Ok, parent);
    box.exec();
}

bool AskGraphicQuestion(QWidget *parent, const QString &caption, const QString &text)
{
    if (Hook() && Hook()->OnQuestion) {
        return Hook()->OnQuestion(caption, text);
    }
    QMessageBox box(QMessageBox::Information, caption, text, QMessageBox::Yes | QMessageBox::No,
                    parent);
    // Dismissing the box without choosing Yes counts as No.
    return box.exec() == QMessageBox::Yes;
}

void SetGraphicMessageHook(TGraphicMessageHook *hook)
{
    Hook() = hook;
}
