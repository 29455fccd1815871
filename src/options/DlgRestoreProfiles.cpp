#include "options/DlgRestoreProfiles.h"

#include "options/OptionsMusicProfiles.h"
#include "settings/RVALocalize.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TfrmRestoreProfiles::TfrmRestoreProfiles(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TfrmRestoreProfiles"));
    lvwProfiles = new QListWidget(this);
    lvwProfiles->setObjectName(QStringLiteral("lvwProfiles"));
    lblProfiles = new QLabel(this);
    lblProfiles->setObjectName(QStringLiteral("lblProfiles"));
    lblProfiles->setBuddy(lvwProfiles);
    btnSelectAll = new QPushButton(this);
    btnSelectAll->setObjectName(QStringLiteral("btnSelectAll"));
    btnDeselectAll = new QPushButton(this);
    btnDeselectAll->setObjectName(QStringLiteral("btnDeselectAll"));
    btnOK = new QPushButton(this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = new QPushButton(this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));

    auto *ticks = new QHBoxLayout;
    ticks->addWidget(btnSelectAll);
    ticks->addWidget(btnDeselectAll);
    ticks->addStretch();
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblProfiles);
    layout->addWidget(lvwProfiles, 1);
    layout->addLayout(ticks);
    layout->addLayout(buttons);

    connect(btnSelectAll, &QPushButton::clicked, this, [this] { SetAllTicks(true); });
    connect(btnDeselectAll, &QPushButton::clicked, this, [this] { SetAllTicks(false); });
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    setWindowTitle(GetLocalizedText(QStringLiteral("tvam_restoreprofiles_Title"),
                                    QStringLiteral("Restore Profiles")));
    btnOK->setText(GetLocalizedText(QStringLiteral("rvam_btn_OK"), QStringLiteral("OK")));
    btnCancel->setText(
        GetLocalizedText(QStringLiteral("rvam_btn_Cancel"), QStringLiteral("Cancel")));
    lblProfiles->setText(GetLocalizedText(QStringLiteral("tvam_restoreprofiles_Profiles"),
                                          QStringLiteral("Backed-up profiles")));
    lvwProfiles->setAccessibleName(lblProfiles->text());
    btnSelectAll->setText(GetLocalizedText(QStringLiteral("tvam_restoreprofiles_SelectAll"),
                                           QStringLiteral("Select All")));
    btnDeselectAll->setText(GetLocalizedText(QStringLiteral("tvam_restoreprofiles_DeselectAll"),
                                             QStringLiteral("Deselect All")));
    resize(360, 320);
}

void TfrmRestoreProfiles::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TfrmRestoreProfiles::FormShow()
{
    lvwProfiles->clear();
    for (const QString &name : TMusicProfileList(dataFolder).Backups()) {
        auto *item = new QListWidgetItem(name, lvwProfiles);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    const bool rows = lvwProfiles->count() > 0;
    btnSelectAll->setEnabled(rows);
    btnDeselectAll->setEnabled(rows);
    if (rows) {
        lvwProfiles->setCurrentRow(0);
        lvwProfiles->setFocus();
    } else {
        btnOK->setFocus();
    }
}

void TfrmRestoreProfiles::SetAllTicks(bool ticked)
{
    for (int row = 0; row < lvwProfiles->count(); ++row) {
        lvwProfiles->item(row)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
    }
}

QStringList TfrmRestoreProfiles::TickedProfiles() const
{
    QStringList names;
    for (int row = 0; row < lvwProfiles->count(); ++row) {
        if (lvwProfiles->item(row)->checkState() == Qt::Checked) {
            names.append(lvwProfiles->item(row)->text());
        }
    }
    return names;
}
