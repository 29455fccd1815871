#include "dialogs/format/DlgItemList.h"

#include "dialogs/format/FormatControls.h"
#include "settings/RVALocalize.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

int TItemListState::InitialIndex() const
{
    if (Items.isEmpty()) {
        return -1;
    }
    return ItemIndex >= 0 && ItemIndex < Items.size() ? ItemIndex : 0;
}

TfrmItemList::TfrmItemList(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TfrmItemList"));
    lblList = MakeNamed<QLabel>(this, "lblList");
    lstList = MakeNamed<QListWidget>(this, "lstList");
    btnOk = MakeNamed<QPushButton>(this, "btnOk");
    btnOk->setDefault(true);
    btnCancel = MakeNamed<QPushButton>(this, "btnCancel");

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    auto *main = new QVBoxLayout(this);
    main->addWidget(lblList);
    main->addWidget(lstList, 1);
    main->addLayout(buttons);

    btnOk->setText(Msg(kMsgOK));
    btnCancel->setText(Msg(kMsgCancel));
    ApplyLanguageDirection(this);

    connect(lstList, &QListWidget::itemDoubleClicked, btnOk, &QPushButton::click);
    connect(btnOk, &QPushButton::clicked, this, &TfrmItemList::accept);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmItemList::reject);
}

void TfrmItemList::ShowState()
{
    setWindowTitle(fState.Caption);
    lblList->setText(fState.Label);
    BindLabel(lblList, lstList);
    lstList->clear();
    lstList->addItems(fState.Items);
    lstList->setCurrentRow(fState.InitialIndex());
    lstList->setFocus();
}

void TfrmItemList::accept()
{
    fChosenIndex = lstList->currentRow();
    fState.ItemIndex = fChosenIndex;
    QDialog::accept();
}

void TfrmItemList::reject()
{
    fChosenIndex = -1;
    QDialog::reject();
}

int TfrmItemList::Choose(QWidget *parent, const QString &caption, const QString &label,
                         const QStringList &items, int initialIndex)
{
    TfrmItemList dialog(parent);
    dialog.State() = TItemListState{caption, label, items, initialIndex};
    dialog.ShowState();
    dialog.exec();
    return dialog.ChosenIndex();
}
