#include "app/update/DlgUpdate.h"

#include "dialogs/controls/MakeControl.h"
#include "platform/os/TextFill.h"
#include "settings/JNSpeaker.h"
#include "settings/RVALocalize.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <cmath>

QString UpdateText(const char *key, const char *english)
{
    return GetLocalizedText(QLatin1String(key), QLatin1String(english));
}

namespace {} // namespace

TfrmDlgUpdate::TfrmDlgUpdate(QWidget *parent)
    : QDialog(parent)
    , fOpenUrl([](const QUrl &url) { return QDesktopServices::openUrl(url); })
{
    setObjectName(QStringLiteral("frmDlgUpdate"));
    FormCreate();
}

TfrmDlgUpdate::~TfrmDlgUpdate()
{
    appUpdate->AbortDownload();
}

void TfrmDlgUpdate::FormCreate()
{
    appUpdate = new TAppUpdate(this);
    appUpdate->SetOptions(appUpdate->Options() | uoOverwrite);
    appUpdate->SetOnBeforeGetInfo([this] { BeforeGetInfo(); });
    appUpdate->SetOnAfterGetInfo([this] { AfterGetInfo(); });
    appUpdate->SetOnUpdateAvailable(
        [this](const QString &, const QString &) { UpdateAvailable(); });
    appUpdate->SetOnUpgradeAvailable(
        [this](const QString &, const QString &) { UpgradeAvailable(); });
    appUpdate->SetOnUpdateNotFound([this](const QString &, const QString &) { UpdateNotFound(); });
    appUpdate->SetOnDownloadError([this] { DownloadError(); });
    appUpdate->SetOnDownload([this](qint64 total, qint64 done) { Download(total, done); });
    appUpdate->SetOnAfterDownload([this](const QString &) { AfterDownload(); });
    appUpdate->SetOnCannotExecute([this] { CannotExecute(); });

    lblMessage = MakeControl<QLabel>(this, "lblMessage");
    lblMessage->setAlignment(Qt::AlignCenter);
    lblMessage->setWordWrap(true);
    lblMessage->setFocusPolicy(Qt::StrongFocus); // the focus rests here while a check runs
    lblMessage->setTextInteractionFlags(Qt::TextSelectableByKeyboard);
    lblFileInfo = MakeControl<QLabel>(this, "lblFileInfo");
    lblFileInfo->setAlignment(Qt::AlignCenter);
    lblFileInfo->setWordWrap(true);
    lblFileInfo->hide();
    pgbDownloaded = MakeControl<QProgressBar>(this, "pgbDownloaded");
    pgbDownloaded->setRange(0, 100);
    pgbDownloaded->setFocusPolicy(Qt::StrongFocus);
    pgbDownloaded->setAccessibleName(UpdateText("tvam_update_Progress", "Download progress"));
    pgbDownloaded->hide();
    lblPercent = MakeControl<QLabel>(this, "lblPercent");
    lblPercent->setText(QStringLiteral("0%"));
    lblPercent->hide();
    btnWhatNew = MakeControl<QPushButton>(this, "btnWhatNew");
    btnWhatNew->hide();
    btnDownloadPage = MakeControl<QPushButton>(this, "btnDownloadPage");
    btnDownloadPage->hide();
    btnOK = MakeControl<QPushButton>(this, "btnOK");
    btnOK->setDefault(true);
    btnOK->hide(); // shown once there is something to offer
    btnCancel = MakeControl<QPushButton>(this, "btnCancel");
    tmrWait = new QTimer(this);
    tmrWait->setObjectName(QStringLiteral("tmrWait"));
    tmrWait->setSingleShot(true);
    tmrWait->setInterval(500);

    setWindowTitle(UpdateText("tvam_update_UpdateTitle", "Software update"));
    btnOK->setText(UpdateText("rvam_btn_OK", "OK"));
    btnCancel->setText(UpdateText("rvam_btn_Cancel", "Cancel"));
    btnWhatNew->setText(UpdateText("tvam_btn_WhatNew", "What's new"));
    btnDownloadPage->setText(UpdateText("tvam_btn_DownloadPage", "Open the download page"));
    SetMessage(UpdateText("tvam_update_CheckForUpdate", "Checking for updates..."));

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnWhatNew);
    buttons->addWidget(btnDownloadPage);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblMessage);
    layout->addWidget(lblFileInfo);
    layout->addWidget(pgbDownloaded);
    layout->addWidget(lblPercent);
    layout->addLayout(buttons);
    setMinimumWidth(420);

    connect(btnOK, &QPushButton::clicked, this, &TfrmDlgUpdate::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmDlgUpdate::btnCancelClick);
    connect(btnWhatNew, &QPushButton::clicked, this, [this] {
        if (!appUpdate->WhatsnewURL().isEmpty()) {
            fOpenUrl(QUrl(appUpdate->WhatsnewURL()));
        }
    });
    connect(btnDownloadPage, &QPushButton::clicked, this, [this] {
        if (!appUpdate->DownloadURL().isEmpty()) {
            fOpenUrl(QUrl(appUpdate->DownloadURL()));
        }
    });
    connect(tmrWait, &QTimer::timeout, this, [this] {
        btnOKClick();
        if (isVisible() && !btnOK->isVisible() && !btnCancel->hasFocus()) {
            lblMessage->setFocus();
        }
    });
}

void TfrmDlgUpdate::SetOpenUrl(TOpenUrlEvent openUrl)
{
    fOpenUrl = openUrl;
    appUpdate->SetOpenUrl(std::move(openUrl));
}

QString TfrmDlgUpdate::Message() const
{
    return lblMessage->text();
}

void TfrmDlgUpdate::SetMessage(const QString &text)
{
    lblMessage->setText(text);
    lblMessage->repaint();
    if (isVisible()) {
        ScreenReader().SpeakText(text);
    }
}

void TfrmDlgUpdate::ShowClose()
{
    btnCancel->setText(UpdateText("rvam_btn_Close", "Close"));
}

void TfrmDlgUpdate::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!fShownOnce) {
        fShownOnce = true;
        if (fOkStep == okCheck && fTag == 0) {
            tmrWait->start();
        }
    }
}

void TfrmDlgUpdate::RunCheck()
{
    tmrWait->stop();
    btnOKClick();
}

void TfrmDlgUpdate::btnOKClick()
{
    switch (fOkStep) {
    case okCheck:
        fOkStep = okBusy;
        if (TCustomAppUpdate::Active()) {
            SetMessage(
                UpdateText("tvam_update_Busy", "An update check or download is already running."));
            btnOK->hide();
            ShowClose();
            fTag = -1;
            return;
        }
        appUpdate->CheckForUpdate();
        break;
    case okDownload:
        fOkStep = okBusy;
        pgbDownloaded->setValue(0);
        pgbDownloaded->show();
        lblPercent->setText(QStringLiteral("0%"));
        lblPercent->show();
        pgbDownloaded->setFocus();
        appUpdate->SaveToLocal();
        break;
    case okRun:
        fOkStep = okBusy;
        appUpdate->RunUpdate();
        break;
    default:
        break; // a step is running: a second OK starts nothing
    }
}

void TfrmDlgUpdate::btnCancelClick()
{
    reject();
}

void TfrmDlgUpdate::reject()
{
    if (TCustomAppUpdate::Active()) {
        appUpdate->AbortDownload();
    }
    QDialog::reject();
}

void TfrmDlgUpdate::BeforeGetInfo()
{
    SetMessage(UpdateText("tvam_update_CheckForUpdate", "Checking for updates..."));
}

void TfrmDlgUpdate::AfterGetInfo()
{
    lblFileInfo->setText(
        FillText(UpdateText("tvam_update_FileInfo", "Version %s, size %s, released %s"),
                 {appUpdate->NewVersion(), appUpdate->ProductSize(), appUpdate->ReleaseDate()}));
    lblFileInfo->show();
    pgbDownloaded->setValue(0);
    lblPercent->setText(QStringLiteral("0%"));
    lblPercent->show();
    pgbDownloaded->show();
    btnOK->show();
    btnWhatNew->setVisible(!appUpdate->WhatsnewURL().isEmpty());
    if (isVisible() && btnWhatNew->isVisible()) {
        btnWhatNew->setFocus();
    }
}

void TfrmDlgUpdate::UpdateAvailable()
{
    SetMessage(UpdateText("tvam_update_UpdateAvailable",
                          "A new version is available. Choose Get update to download it."));
    btnOK->setText(UpdateText("tvam_btn_GetUpdate", "Get update"));
    fOkStep = okDownload;
    fTag = 1;
}

void TfrmDlgUpdate::UpgradeAvailable()
{
    SetMessage(UpdateText("tvam_update_UpgradeAvailable",
                          "A new major version is available from the program's maker."));
    ShowClose();
    btnOK->hide();
    fTag = 1;
}

void TfrmDlgUpdate::UpdateNotFound()
{
    SetMessage(UpdateText("tvam_update_UptoDate", "The program is up to date."));
    ShowClose();
    lblFileInfo->hide();
    btnOK->hide();
    fTag = -1;
}

void TfrmDlgUpdate::DownloadError()
{
    QString text;
    switch (appUpdate->ErrorCode()) {
    case ueNoKey:
        text = appUpdate->Error();
        btnDownloadPage->setVisible(!appUpdate->DownloadURL().isEmpty());
        break;
    case ueBadSignature:
        text = UpdateText("tvam_update_DownloadError",
                          "The download failed or could not be verified.");
        break;
    default:
        text = appUpdate->DownloadURL().isEmpty()
                   ? UpdateText("tvam_update_InfoNotFound",
                                "The update information could not be found.")
                   : UpdateText("tvam_update_UpdateNotFound", "The update could not be found.");
        break;
    }
    SetMessage(text);
    lblFileInfo->hide();
    btnOK->hide();
    ShowClose();
    if (btnDownloadPage->isVisible() && isVisible()) {
        btnDownloadPage->setFocus();
    }
    fTag = -1;
}

void TfrmDlgUpdate::Download(qint64 total, qint64 downloaded)
{
    const int percent
        = total > 0 ? static_cast<int>(std::lround(double(downloaded) / double(total) * 100.0)) : 0;
    pgbDownloaded->setValue(percent);
    lblPercent->setText(FillText(UpdateText("tvam_update_Downloading", "Downloading %s: %d%%"),
                                 {appUpdate->ClientFileName(), QString::number(percent)}));
}

void TfrmDlgUpdate::AfterDownload()
{
    SetMessage(UpdateText("tvam_update_Downloaded",
                          "The update was downloaded and its signature checked."));
    lblPercent->setText(UpdateText("tvam_update_Done", "Done"));
    btnOK->setText(UpdateText("tvam_btn_RunUpdate", "Install update"));
    btnOK->show();
    fOkStep = okRun;
    if (isVisible()) {
        btnOK->setFocus();
    }
}

void TfrmDlgUpdate::CannotExecute()
{
    SetMessage(appUpdate->ErrorCode() == ueNoInstaller
                   ? appUpdate->Error()
                   : UpdateText("tvam_update_DownloadError",
                                "The download failed or could not be verified."));
    btnOK->hide();
    ShowClose();
}
