#include "app/update/DlgGetMorePackages.h"

#include "app/update/DlgUpdate.h"
#include "dialogs/controls/MakeControl.h"
#include "platform/audio/PlaySineWave.h"
#include "platform/os/TextFill.h"
#include "settings/JNSpeaker.h"
#include "settings/RVALocalize.h"

#include <QDir>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <cmath>

namespace {

constexpr int kColumnName = 0;
constexpr int kColumnUrl = 1;
constexpr int kFileRole = Qt::UserRole + 1; // the package's file name on its row

QString DownloadErrorText()
{
    return UpdateText("tvam_update_DownloadError", "The download failed or could not be verified.");
}

} // namespace

bool TProgressSpeechThrottle::ShouldSpeak(qint64 total, qint64 downloaded, qint64 nowMs)
{
    if (downloaded != total && fSpoken && nowMs - fLastSpoken < kIntervalMs) {
        return false;
    }
    fSpoken = true;
    fLastSpoken = nowMs;
    return true;
}

TfrmDlgGetMorePackages::TfrmDlgGetMorePackages(QWidget *parent, std::unique_ptr<TPlaySineWave> tone)
    : QDialog(parent)
    , playsine(tone ? std::move(tone) : std::make_unique<TPlaySineWave>())
{
    setObjectName(QStringLiteral("frmDlgGetMorePackages"));
    auto timer = std::make_shared<QElapsedTimer>();
    timer->start();
    fClock = [timer] { return timer->elapsed(); };
    FormCreate();
}

TfrmDlgGetMorePackages::~TfrmDlgGetMorePackages()
{
    fStopRun = true;
    appPackage->AbortDownload();
}

void TfrmDlgGetMorePackages::FormCreate()
{
    appPackage = new TAppPackage(this);
    appPackage->SetOptions(appPackage->Options() | uoOverwrite);
    appPackage->SetOnBeforeGetInfo([this] {
        SetMessage(UpdateText("tvam_update_GetPackageInfo", "Getting the list of packages..."));
    });
    appPackage->SetOnAfterGetInfo([this] { AfterGetInfo(); });
    appPackage->SetOnAfterDownload([this](const QString &) { AfterDownload(); });
    appPackage->SetOnDownloadError([this] { DownloadError(); });

    lblMessage = MakeControl<QLabel>(this, "lblMessage");
    lblMessage->setAlignment(Qt::AlignCenter);
    lblMessage->setWordWrap(true);
    lblMessage->setFocusPolicy(Qt::StrongFocus);
    lblMessage->setTextInteractionFlags(Qt::TextSelectableByKeyboard);
    lvwPackages = MakeControl<QTreeWidget>(this, "lvwPackages");
    lvwPackages->setColumnCount(2);
    lvwPackages->setHeaderLabels(
        {UpdateText("tvam_update_FileName", "File name"), UpdateText("tvam_update_URL", "URL")});
    lvwPackages->setRootIsDecorated(false);
    lvwPackages->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvwPackages->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvwPackages->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    lvwPackages->setAccessibleName(UpdateText("tvam_update_Packages", "Packages"));
    lvwPackages->setFocusPolicy(Qt::NoFocus);
    lvwPackages->hide();
    pgbDownloaded = MakeControl<QProgressBar>(this, "pgbDownloaded");
    pgbDownloaded->setRange(0, 100);
    pgbDownloaded->setAccessibleName(UpdateText("tvam_update_Progress", "Download progress"));
    pgbDownloaded->hide();
    lblPercent = MakeControl<QLabel>(this, "lblPercent");
    lblPercent->setText(QStringLiteral("0%"));
    lblPercent->hide();
    btnOK = MakeControl<QPushButton>(this, "btnOK");
    btnOK->setDefault(true);
    btnCancel = MakeControl<QPushButton>(this, "btnCancel");
    tmrWait = new QTimer(this);
    tmrWait->setObjectName(QStringLiteral("tmrWait"));
    tmrWait->setSingleShot(true);
    tmrWait->setInterval(500);

    setWindowTitle(UpdateText("tvam_update_UpdateTitle", "Software update"));
    btnOK->setText(UpdateText("rvam_btn_OK", "OK"));
    btnCancel->setText(UpdateText("rvam_btn_Cancel", "Cancel"));
    lblMessage->setText(
        UpdateText("tvam_update_GetPackageInfo", "Getting the list of packages..."));

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblMessage);
    layout->addWidget(lvwPackages, 1);
    layout->addWidget(pgbDownloaded);
    layout->addWidget(lblPercent);
    layout->addLayout(buttons);
    setMinimumWidth(480);

    connect(btnOK, &QPushButton::clicked, this, &TfrmDlgGetMorePackages::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmDlgGetMorePackages::btnCancelClick);
    connect(lvwPackages, &QTreeWidget::itemChanged, this,
            [this](QTreeWidgetItem *item) { RowChanged(item); });
    connect(tmrWait, &QTimer::timeout, this, &TfrmDlgGetMorePackages::btnOKClick);
}

void TfrmDlgGetMorePackages::SetMessage(const QString &text)
{
    lblMessage->setText(text);
    lblMessage->repaint();
}

QString TfrmDlgGetMorePackages::Message() const
{
    return lblMessage->text();
}

void TfrmDlgGetMorePackages::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!fShownOnce) {
        fShownOnce = true;
        if (fOkStep == okFetch) {
            tmrWait->start();
        }
        lblMessage->setFocus();
    }
}

void TfrmDlgGetMorePackages::RunFetch()
{
    tmrWait->stop();
    btnOKClick();
}

QString TfrmDlgGetMorePackages::GetCheckedFiles(int index) const
{
    return index >= 0 && index < selItems.size() ? selItems.at(index).second : QString();
}

QString TfrmDlgGetMorePackages::GetCheckedItems(int index) const
{
    return index >= 0 && index < selItems.size() ? selItems.at(index).first : QString();
}

QStringList TfrmDlgGetMorePackages::CheckedNames() const
{
    QStringList names;
    for (int row = 0; row < lvwPackages->topLevelItemCount(); ++row) {
        const QTreeWidgetItem *item = lvwPackages->topLevelItem(row);
        if (item->checkState(kColumnName) == Qt::Checked) {
            names.append(item->text(kColumnName));
        }
    }
    return names;
}

void TfrmDlgGetMorePackages::btnOKClick()
{
    switch (fOkStep) {
    case okFetch:
        fOkStep = okNothing;
        if (TCustomAppUpdate::Active()) {
            DownloadError();
            return;
        }
        appPackage->CheckPackage();
        break;
    case okDownload: {
        if (fRunning) {
            return; // a run is going on: a second OK starts nothing
        }
        btnOK->setEnabled(false);
        fOkStep = okNothing;
        SetMessage(UpdateText("tvam_update_SelectPackage", "Tick the packages to install."));
        pgbDownloaded->setValue(0);
        pgbDownloaded->show();
        lblPercent->clear();
        lblPercent->show();
        appPackage->SetOnDownload([this](qint64 total, qint64 done) { Download(total, done); });
        selItems.clear();
        QList<int> rows;
        for (int row = 0; row < lvwPackages->topLevelItemCount(); ++row) {
            const QTreeWidgetItem *item = lvwPackages->topLevelItem(row);
            if (item->checkState(kColumnName) == Qt::Checked) {
                selItems.append(
                    {item->text(kColumnName), item->data(kColumnName, kFileRole).toString()});
                rows.append(row);
            }
        }
        gotPackages = false;
        if (fCheckedItemCount <= 0) {
            break;
        }
        gotPackages = true;
        fStopRun = false;
        fRunning = true;
        const QPointer<TfrmDlgGetMorePackages> guard(this);
        for (int row : std::as_const(rows)) {
            appPackage->SetDownloadURL(appPackage->GetPackages(row).Url);
            playsine->PlaySine();
            if (!guard || fStopRun) {
                break;
            }
            playsine->SetFrequency(200);
            appPackage->SaveToLocal();
            if (!guard || fStopRun) {
                break;
            }
        }
        if (guard) {
            fRunning = false;
        }
        break;
    }
    default:
        break;
    }
}

void TfrmDlgGetMorePackages::btnCancelClick()
{
    reject();
}

void TfrmDlgGetMorePackages::reject()
{
    if (fRunning || TCustomAppUpdate::Active()) {
        const auto answer = QMessageBox::question(
            this, UpdateText("rvam_Confirm", "Confirm"),
            UpdateText("tvam_msg_StopDownloading", "Stop downloading the packages?"),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        if (answer != QMessageBox::Yes) {
            return;
        }
        fStopRun = true;
        gotPackages = false;
        appPackage->AbortDownload();
        done(Rejected);
        return;
    }
    done(gotPackages ? Accepted : Rejected);
}

void TfrmDlgGetMorePackages::AfterGetInfo()
{
    if (appPackage->Count() == 0) {
        SetMessage(UpdateText("tvam_update_NoPackage", "No packages are offered."));
        btnCancel->setText(UpdateText("rvam_btn_Close", "Close"));
        btnCancel->setFocus();
        btnOK->hide();
        return;
    }
    fFilling = true;
    lvwPackages->clear();
    for (int index = 0; index < appPackage->Count(); ++index) {
        const TPackageInfo info = appPackage->GetPackages(index);
        auto *item = new QTreeWidgetItem(lvwPackages, {info.Name, info.Url});
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(kColumnName, Qt::Unchecked);
        item->setData(kColumnName, kFileRole, ClientFileNameOf(info.Url));
    }
    fFilling = false;
    fCheckedItemCount = 0;
    lvwPackages->setCurrentItem(lvwPackages->topLevelItem(0));
    lvwPackages->show();
    pgbDownloaded->setValue(0);
    lblPercent->setText(QStringLiteral("0%"));
    SetMessage(UpdateText("tvam_update_SelectPackage", "Tick the packages to install."));
    btnOK->setText(UpdateText("tvam_update_InstallPackage", "Install"));
    fOkStep = okDownload;
    btnOK->show();
    btnOK->setEnabled(false);
    btnCancel->setText(UpdateText("rvam_btn_Close", "Close"));
    lvwPackages->setFocusPolicy(Qt::StrongFocus);
    lvwPackages->setFocus();
}

void TfrmDlgGetMorePackages::RowChanged(QTreeWidgetItem *item)
{
    Q_UNUSED(item);
    if (fFilling) {
        return;
    }
    fCheckedItemCount = static_cast<int>(CheckedNames().size());
    btnOK->setEnabled(fCheckedItemCount > 0 && !fRunning);
}

QString TfrmDlgGetMorePackages::CurrentPackageName() const
{
    const QString file = appPackage->ClientFileName();
    for (int row = 0; row < lvwPackages->topLevelItemCount(); ++row) {
        const QTreeWidgetItem *item = lvwPackages->topLevelItem(row);
        if (!file.isEmpty() && item->text(kColumnUrl).contains(file)) {
            return item->text(kColumnName);
        }
    }
    return QString();
}

void TfrmDlgGetMorePackages::AfterDownload()
{
    btnOK->setEnabled(true);
    fOkStep = okDownload;
    const QString message = FillText(
        UpdateText("tvam_update_PackageDownloaded", "%s was downloaded."), {CurrentPackageName()});
    SetMessage(message);
    lblPercent->setText(UpdateText("tvam_update_Done", "Done"));
    ScreenReader().SpeakText(message);
    const QString folder = fTargetFolder.isEmpty() ? QStringLiteral(".") : fTargetFolder;
    if (!appPackage->InstallPackage(folder)) {
        DownloadError();
    }
}

void TfrmDlgGetMorePackages::DownloadError()
{
    SetMessage(appPackage->ErrorCode() == ueNoKey ? appPackage->Error() : DownloadErrorText());
    btnCancel->setText(UpdateText("rvam_btn_Close", "Close"));
    gotPackages = false;
    btnOK->hide();
    if (isVisible()) {
        ScreenReader().SpeakText(Message());
    }
}

void TfrmDlgGetMorePackages::Download(qint64 total, qint64 downloaded)
{
    const int before = pgbDownloaded->value();
    const int percent
        = total > 0 ? static_cast<int>(std::lround(double(downloaded) / double(total) * 100.0)) : 0;
    pgbDownloaded->setValue(percent);
    const QString text = FillText(UpdateText("tvam_update_Downloading", "Downloading %s: %d%%"),
                                  {CurrentPackageName(), QString::number(percent)});
    lblPercent->setText(text);
    if (!fThrottle.ShouldSpeak(total, downloaded, fClock())) {
        return;
    }
    playsine->SetFrequency(playsine->Frequency() + 10);
    playsine->PlaySine();
    ScreenReader().SpeakText(before == 0 ? text : QStringLiteral("%1%").arg(percent));
}
