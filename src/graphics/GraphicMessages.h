#pragma once

#include <QMessageBox>
#include <QString>
#include <functional>

class QWidget;

// The message boxes of the tactile graphics editor and its dialogs. Their texts are the
// editor's fixed English texts. Tests set a hook that answers in place of the boxes.
struct TGraphicMessageHook
{
    std::function<void(QMessageBox::Icon icon, const QString &caption, const QString &text)>
        OnMessage;
    std::function<bool(const QString &caption, const QString &text)> OnQuestion; // true: Yes
};

// Shows a message with an OK button, or hands it to the hook.
void ShowGraphicMessage(QWidget *parent, QMessageBox::Icon icon, const QString &caption,
                        const QString &text);
// Asks a question with Yes and No (information icon); true for Yes.
bool AskGraphicQuestion(QWidget *parent, const QString &caption, const QString &text);

// The hook stays the caller's; null restores the boxes.
void SetGraphicMessageHook(TGraphicMessageHook *hook);
