#include "app/window/MessageBoxes.h"

#include <QMessageBox>

void ShowUserMessage(QWidget *parent, const TUserMessage &message)
{
    QMessageBox::Icon icon = QMessageBox::Critical;
    if (message.Kind == TUserMessage::umWarning) {
        icon = QMessageBox::Warning;
    } else if (message.Kind == TUserMessage::umInformation) {
        icon = QMessageBox::Information;
    }
    QMessageBox box(icon, message.Caption, message.Text, QMessageBox::Ok, parent);
    box.exec();
}
