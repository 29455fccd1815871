#pragma once

#include "app/update/AppPackage.h"
#include "platform/audio/PlaySineWave.h"

#include <QDialog>
#include <QPair>
#include <QStringList>
#include <functional>
#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;

// When the download progress of a package is spoken: at most every five seconds, always at
// the end. The clock is given, so the rule is checked without waiting.
class TProgressSpeechThrottle
{
public:
    static constexpr qint64 kIntervalMs = 5000;

    // True when the report of `downloaded` of `total` at `nowMs` is to be spoken; a spoken
    // report starts a new interval.
    bool ShouldSpeak(qint64 total, qint64 downloaded, qint64 nowMs);

private:
    bool fSpoken = false;
    qint64 fLastSpoken = 0;
};

// The package dialog: fetches one package section of the update information file, lets the
// user tick packages and downloads, verifies and installs the ticked ones one after another
// with a rising tone and spoken progress. The caller keeps it on its stack; its result is
// Accepted when the last run went through without a failure.
class TfrmDlgGetMorePackages : public QDialog
{
    Q_OBJECT

public:
    enum TOkStep { okFetch = 0, okDownload = 1, okNothing = 2 };

    explicit TfrmDlgGetMorePackages(QWidget *parent = nullptr,
                                    std::unique_ptr<TPlaySineWave> tone = nullptr);
    ~TfrmDlgGetMorePackages() override;

    void SetUpdateURL(const QString &url) { appPackage->SetUpdateInfoURL(url); }
    void SetPackageName(const QString &name) { appPackage->SetPackageName(name); }
    void SetCurrentVersion(const QString &version) { appPackage->SetCurrentVersion(version); }
    const QString &TargetFolder() const { return fTargetFolder; }
    void SetTargetFolder(const QString &folder) { fTargetFolder = folder; }
    void SetMessage(const QString &text);
    QString Message() const;
    TAppPackage &AppPackage() { return *appPackage; }
    // The clock of the speech throttle, in milliseconds; a steady clock by default.
    void SetClock(std::function<qint64()> clock) { fClock = std::move(clock); }

    int CheckedItemCount() const { return fCheckedItemCount; }
    // The file name and the name of the index-th package of the last run, over the ticked
    // rows in list order; empty beyond them.
    QString GetCheckedFiles(int index) const;
    QString GetCheckedItems(int index) const;
    // The names of the ticked rows.
    QStringList CheckedNames() const;
    bool GotPackages() const { return gotPackages; }
    int OkStep() const { return fOkStep; }
    QTreeWidget *PackageList() const { return lvwPackages; }

    // Fetches the list at once (what the timer does once the dialog shows); lets events run.
    void RunFetch();
    void btnOKClick();
    void btnCancelClick();
    // The progress reaction; public for its tests.
    void Download(qint64 total, qint64 downloaded);

protected:
    void showEvent(QShowEvent *event) override;
    void reject() override;

private:
    void FormCreate();
    void AfterGetInfo();
    void AfterDownload();
    void DownloadError();
    void RowChanged(QTreeWidgetItem *item);
    QString CurrentPackageName() const;

    QString fTargetFolder;
    TAppPackage *appPackage = nullptr;
    bool gotPackages = false;
    bool fStopRun = false;
    bool fRunning = false;
    bool fFilling = false;
    bool fShownOnce = false;
    QList<QPair<QString, QString>> selItems; // name, file of the packages of the last run
    std::unique_ptr<TPlaySineWave> playsine;
    TProgressSpeechThrottle fThrottle;
    std::function<qint64()> fClock;
    int fCheckedItemCount = 0;
    int fOkStep = okFetch;

    QLabel *lblMessage = nullptr;
    QLabel *lblPercent = nullptr;
    QProgressBar *pgbDownloaded = nullptr;
    QTreeWidget *lvwPackages = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;
    QTimer *tmrWait = nullptr;
};
