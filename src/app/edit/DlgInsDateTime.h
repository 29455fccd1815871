#pragma once

#include "app/edit/DateTimeFormats.h"

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;

// The date/time dialog: today's date and the current time in each offered format. It ends
// with the TDateTimeChoices result of the button pressed; Text() is then what to insert.
class TfrmInsDateTime : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmInsDateTime(QWidget *parent = nullptr,
                             const QDateTime &now = QDateTime::currentDateTime());

    // The text of the result the dialog ended with (empty after Close).
    QString Text() const;

    QLabel *lblDate = nullptr;
    QListWidget *lstDate = nullptr;
    QLabel *lblTime = nullptr;
    QListWidget *lstTime = nullptr;
    QPushButton *btnInsDate = nullptr;
    QPushButton *btnInsTime = nullptr;
    QPushButton *btnInsDateTime = nullptr;
    QPushButton *btnClose = nullptr;

private:
    TDateTimeChoices fChoices;
};
