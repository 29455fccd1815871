#include "app/edit/DlgInsDateTime.h"

#include "dialogs/format/FormatControls.h"
#include "settings/RVALocalize.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TfrmInsDateTime::TfrmInsDateTime(QWidget *parent, const QDateTime &now)
    : QDialog(parent)
    , fChoices(now)
{
    setObjectName(QStringLiteral("TfrmInsDateTime"));
    lblDate = MakeNamed<QLabel>(this, "lblDate");
    lstDate = MakeNamed<QListWidget>(this, "lstDate");
    lblTime = MakeNamed<QLabel>(this, "lblTime");
    lstTime = MakeNamed<QListWidget>(this, "lstTime");
    btnInsDate = MakeNamed<QPushButton>(this, "btnInsDate");
    btnInsTime = MakeNamed<QPushButton>(this, "btnInsTime");
    btnInsDateTime = MakeNamed<QPushButton>(this, "btnInsDateTime");
    btnClose = MakeNamed<QPushButton>(this, "btnClose");

    lstDate->addItems(fChoices.Dates());
    lstTime->addItems(fChoices.Times());
    lstDate->setCurrentRow(0);
    lstTime->setCurrentRow(0);

    auto *lists = new QGridLayout;
    lists->addWidget(lblDate, 0, 0);
    lists->addWidget(lblTime, 0, 1);
    lists->addWidget(lstDate, 1, 0);
    lists->addWidget(lstTime, 1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnInsDate);
    buttons->addWidget(btnInsTime);
    buttons->addWidget(btnInsDateTime);
    buttons->addStretch(1);
    buttons->addWidget(btnClose);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(lists, 1);
    layout->addLayout(buttons);

    setWindowTitle(GetLocalizedText("tvam_datetime_InsertDateTime", "Insert date/time"));
    lblDate->setText(GetLocalizedText("tvam_datetime_FormatDate", "&Date formats:"));
    lblTime->setText(GetLocalizedText("tvam_datetime_FormatTime", "&Time formats:"));
    btnInsDate->setText(GetLocalizedText("tvam_datetime_InsertDate", "Insert d&ate"));
    btnInsTime->setText(GetLocalizedText("tvam_datetime_InsertTime", "Insert t&ime"));
    btnInsDateTime->setText(
        GetLocalizedText("tvam_datetime_InsertDateAndTime", "Insert date a&nd time"));
    btnClose->setText(GetLocalizedText("rvam_btn_Close", "Close"));
    BindLabel(lblDate, lstDate);
    BindLabel(lblTime, lstTime);
    btnInsDate->setDefault(true);

    connect(btnInsDate, &QPushButton::clicked, this, [this] { done(TDateTimeChoices::mrDate); });
    connect(btnInsTime, &QPushButton::clicked, this, [this] { done(TDateTimeChoices::mrTime); });
    connect(btnInsDateTime, &QPushButton::clicked, this,
            [this] { done(TDateTimeChoices::mrDateAndTime); });
    connect(btnClose, &QPushButton::clicked, this, [this] { done(TDateTimeChoices::mrClose); });
    connect(lstDate, &QListWidget::itemDoubleClicked, btnInsDate, &QPushButton::click);
    connect(lstTime, &QListWidget::itemDoubleClicked, btnInsTime, &QPushButton::click);
}

QString TfrmInsDateTime::Text() const
{
    return fChoices.TextFor(result(), lstDate->currentRow(), lstTime->currentRow());
}
