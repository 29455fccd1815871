#pragma once

#include "app/update/AppUpdate.h"

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

// The software update dialog: check, offer, download, hand over. Each step is started by OK
// (the first by a timer once the dialog shows, or by RunCheck for the silent check); the
// message line says where it stands and is spoken. The caller keeps it on its stack.
class TfrmDlgUpdate : public QDialog
{
    Q_OBJECT

public:
    // What OK does next.
    enum TOkStep { okCheck = 0, okDownload = 1, okRun = 2, okBusy = 3 };

    explicit TfrmDlgUpdate(QWidget *parent = nullptr);
    ~TfrmDlgUpdate() override;

    QString UpdateURL() const { return appUpdate->UpdateInfoURL(); }
    void SetUpdateURL(const QString &url) { appUpdate->SetUpdateInfoURL(url); }
    QString WhatsnewURL() const { return appUpdate->WhatsnewURL(); }
    void SetWhatsnewURL(const QString &url) { appUpdate->SetWhatsnewURL(url); }
    QString CurrentVersion() const { return appUpdate->CurrentVersion(); }
    void SetCurrentVersion(const QString &version) { appUpdate->SetCurrentVersion(version); }
    TAppUpdate &AppUpdate() { return *appUpdate; }
    // Opens web pages and folders; the desktop's by default, a recorder in tests.
    void SetOpenUrl(TOpenUrlEvent openUrl);

    // The outcome so far: 0 pending, 1 something to offer, -1 nothing to offer or failed.
    int Tag() const { return fTag; }
    int OkStep() const { return fOkStep; }
    QString Message() const;
    // Runs the check at once without showing the dialog (the silent check); lets events run.
    void RunCheck();

    void btnOKClick();
    void btnCancelClick();

    // The reactions to the update object's events.
    void BeforeGetInfo();
    void AfterGetInfo();
    void UpdateAvailable();
    void UpgradeAvailable();
    void UpdateNotFound();
    void DownloadError();
    void Download(qint64 total, qint64 downloaded);
    void AfterDownload();
    void CannotExecute();

protected:
    void showEvent(QShowEvent *event) override;
    void reject() override;

private:
    void FormCreate();
    void SetMessage(const QString &text);
    void ShowClose();

    TAppUpdate *appUpdate = nullptr;
    TOpenUrlEvent fOpenUrl;
    int fTag = 0;
    int fOkStep = okCheck;
    bool fShownOnce = false;

    QLabel *lblMessage = nullptr;
    QLabel *lblFileInfo = nullptr;
    QLabel *lblPercent = nullptr;
    QProgressBar *pgbDownloaded = nullptr;
    QPushButton *btnWhatNew = nullptr;
    QPushButton *btnDownloadPage = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;
    QTimer *tmrWait = nullptr;
};

// The update dialog's texts, by key with their English default.
QString UpdateText(const char *key, const char *english);
