#pragma once

#include "app/update/UpdateSignature.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QSslCertificate>
#include <QString>
#include <functional>
#include <memory>

class QNetworkAccessManager;
class QTemporaryDir;
class QUrl;

// Options of an update run, as bit values.
enum TUpdateOption {
    uoRunUpdate = 1, // RunUpdate may hand the installer on
    uoTerminate = 2, // RunUpdate first closes the main window
    uoOverwrite = 4, // a local file of the same name is replaced without asking
};

enum class TVersionFormat { vfStandard, vfString };

// What the last operation of an update object ended with.
enum TUpdateError {
    ueNone = 0,
    ueNotHttps = 1,      // the address is not https: refused before any connection
    ueNetwork = 2,       // no answer, TLS or certificate failure, refused redirect
    ueStatus = 3,        // the server answered, but not with 200
    ueNoLength = 4,      // a file transfer without Content-Length
    ueTooLarge = 5,      // more bytes than announced, or than the cap allows
    ueShort = 6,         // fewer bytes than announced, or no text at all
    ueAborted = 7,       // AbortDownload stopped it
    ueLocalFile = 8,     // the local file could not be written
    ueNoKey = 9,         // no release key is installed: nothing can be accepted
    ueBadSignature = 10, // the signature is missing, malformed or does not match
    ueBusy = 11,         // another transfer of the program is running
    ueNoInstaller = 12,  // the file could not be handed to the system's package tool
};

// The two ways a version comparison can go, and the third where the offer is an upgrade.
enum class TVersionVerdict { Update, NotFound, Upgrade };

// The dotted version as one number: each part left-padded with "0" to two digits, joined,
// right-padded with "0" to eight digits; 0 when that is no number ("3.10" -> 3100000).
qint64 VersionNumber(const QString &version);
// Whether `newVersion` is an update of `current` that `allowedVersions` lets in.
TVersionVerdict CompareVersions(const QString &current, const QString &newVersion,
                                const QString &allowedVersions, TVersionFormat format);

// The file name a download address gives: its last path segment without query or fragment;
// empty when that is empty, ".", "..", or holds a "\" (such a name never reaches the disk).
QString ClientFileNameOf(const QString &address);

// The transfer and version logic shared by the update check and the package list. Every
// transfer is one https GET on the GUI thread: it lets events run while it waits, so the
// window and the Cancel button stay live. Nothing is shown here; every outcome ends as an
// event, and Error()/ErrorCode() keep the reason of the last failure. Downloads land in a
// private temporary folder of this object and are accepted only with a good signature.
class TCustomAppUpdate : public QObject
{
    Q_OBJECT

public:
    using TDownloadEvent = std::function<void(qint64 total, qint64 downloaded)>;
    using TDownloadFileEvent = std::function<void(const QString &fileName)>;
    using TUpdateAvailableEvent
        = std::function<void(const QString &actualVersion, const QString &newVersion)>;
    using TNotifyEvent = std::function<void()>;
    using TClientFileExistsEvent = std::function<void(QString &fileName, bool &overwrite)>;

    explicit TCustomAppUpdate(QObject *parent = nullptr);
    ~TCustomAppUpdate() override;

    // The largest update information file accepted.
    static constexpr qint64 kMaxInfoSize = 1024 * 1024;
    // The largest file download accepted, whatever the server announces.
    static constexpr qint64 kMaxFileSize = qint64(2) * 1024 * 1024 * 1024;
    static constexpr int kBlockSize = 1025;
    static constexpr qint64 kMaxSignatureSize = 1024;
    // A transfer that receives nothing for this long ends as a network failure.
    static constexpr int kTransferTimeoutMs = 60000;

    // True while a check or a download of any update object of the program runs: the silent
    // check, the update dialog and the package dialogs share this one guard.
    static bool Active() { return sActive; }
    void AbortDownload();

    // Downloads DownloadURL() into the private folder and checks its signature at
    // "<address>.sig"; a file that fails is deleted. Raises AfterDownload or DownloadError.
    bool SaveToLocal();
    // The local file of the last download; empty before one.
    const QString &TempFileName() const { return fTempFileName; }

    int Options() const { return fOptions; }
    void SetOptions(int options) { fOptions = options; }
    TVersionFormat VersionFormat() const { return fVersionFormat; }
    void SetVersionFormat(TVersionFormat format) { fVersionFormat = format; }

    const QString &Publisher() const { return fPublisher; }
    const QString &SupportEmail() const { return fSupportEmail; }
    const QString &ProductName() const { return fProductName; }
    const QString &CurrentVersion() const { return fCurrentVersion; }
    void SetCurrentVersion(const QString &version) { fCurrentVersion = version; }
    const QString &NewVersion() const { return fNewVersion; }
    const QString &ProductSize() const { return fProductSize; }
    const QString &ReleaseDate() const { return fReleaseDate; }
    const QString &UpdateInfoURL() const { return fUpdateInfoURL; }
    void SetUpdateInfoURL(const QString &url) { fUpdateInfoURL = url; }
    const QString &WhatsnewURL() const { return fWhatsnewURL; }
    void SetWhatsnewURL(const QString &url) { fWhatsnewURL = url; }
    const QString &DownloadURL() const { return fDownloadURL; }
    // Also sets ClientFileName() to the address's file name (ClientFileNameOf).
    void SetDownloadURL(const QString &url);
    const QString &AllowedVersions() const { return fAllowedVersions; }
    const QString &ClientFileName() const { return fClientFileName; }
    // Read from the information file; never handed to the package tool.
    const QString &RunParameters() const { return fRunParameters; }

    // The release key the downloads are checked against; without one every download is
    // refused (ueNoKey).
    void SetReleaseKey(const TUpdateSignature &key) { fReleaseKey = key; }
    const TUpdateSignature &ReleaseKey() const { return fReleaseKey; }
    // Certificates trusted besides the system's (tests give their own authority).
    void SetExtraCaCertificates(const QList<QSslCertificate> &certificates)
    {
        fExtraCa = certificates;
    }

    void SetOnDownload(TDownloadEvent event) { fOnDownload = std::move(event); }
    void SetOnDownloadError(TNotifyEvent event) { fOnDownloadError = std::move(event); }
    void SetOnBeforeDownload(TDownloadFileEvent event) { fOnBeforeDownload = std::move(event); }
    void SetOnAfterDownload(TDownloadFileEvent event) { fOnAfterDownload = std::move(event); }
    void SetOnUpdateNotFound(TUpdateAvailableEvent e) { fOnUpdateNotFound = std::move(e); }
    void SetOnUpdateAvailable(TUpdateAvailableEvent e) { fOnUpdateAvailable = std::move(e); }
    void SetOnUpgradeAvailable(TUpdateAvailableEvent e) { fOnUpgradeAvailable = std::move(e); }
    void SetOnBeforeGetInfo(TNotifyEvent event) { fOnBeforeGetInfo = std::move(event); }
    void SetOnAfterGetInfo(TNotifyEvent event) { fOnAfterGetInfo = std::move(event); }
    void SetOnCannotExecute(TNotifyEvent event) { fOnCannotExecute = std::move(event); }
    void SetOnClientFileExists(TClientFileExistsEvent e) { fOnClientFileExists = std::move(e); }

    const QString &Error() const { return fError; }
    int ErrorCode() const { return fErrorCode; }

    // One GET of `address`: into `fileName` (toFile) or into Text(). Only https; the answer
    // must be 200. A file transfer needs a Content-Length and must bring exactly that many
    // bytes; a text transfer at most `maxSize` bytes and at least one. Reports each block
    // through OnDownload and lets events run; an aborted or failed file transfer deletes its
    // file. Raises no event itself.
    bool Transfer(const QString &address, bool needSize, bool toFile, const QString &fileName,
                  qint64 maxSize);
    // The text of the last text transfer, read as ANSI.
    const QString &Text() const { return fText; }

protected:
    void DoDownload();
    void DoDownloadError();
    void DoBeforeDownload();
    void DoAfterDownload();
    void DoUpdateNotFound();
    void DoUpdateAvailable();
    void DoUpgradeAvailable();
    void DoAfterGetInfo();
    void DoBeforeGetInfo();
    void DoCannotExecute();
    // Fills the fields from the update information text.
    virtual void ParseUpdateInfo(const QString &text);
    // Fetches and parses the update information; on failure the read fields are emptied.
    bool GetUpdateInfo();
    void SetError(int code, const QString &text);
    void ClearError();

    // Holds the program-wide guard for a scope; Held() is false when it was taken already.
    class TActiveScope
    {
    public:
        TActiveScope();
        ~TActiveScope();
        bool Held() const { return fHeld; }

    private:
        bool fHeld = false;
    };

    QString fTempFileName;

private:
    bool CheckSignature(const QString &fileName);

    static bool sActive;

    bool fAborting = false;
    qint64 fFileSize = 0;
    qint64 fDownloadedSize = 0;
    int fOptions = uoRunUpdate | uoTerminate;
    TVersionFormat fVersionFormat = TVersionFormat::vfStandard;
    QString fPublisher;
    QString fSupportEmail;
    QString fProductName;
    QString fCurrentVersion;
    QString fNewVersion;
    QString fProductSize;
    QString fReleaseDate;
    QString fUpdateInfoURL;
    QString fWhatsnewURL;
    QString fDownloadURL;
    QString fAllowedVersions;
    QString fClientFileName;
    QString fRunParameters;
    QByteArray fBody; // the bytes of the last text transfer
    QString fText;
    bool fReportProgress = true;
    TUpdateSignature fReleaseKey;
    QList<QSslCertificate> fExtraCa;
    std::unique_ptr<QNetworkAccessManager> fNetwork;
    std::unique_ptr<QTemporaryDir> fDownloadFolder;
    std::function<void()> fAbortReply; // aborts the running reply; empty when none runs
    QString fError;
    int fErrorCode = ueNone;

    TDownloadEvent fOnDownload;
    TNotifyEvent fOnDownloadError;
    TDownloadFileEvent fOnBeforeDownload;
    TDownloadFileEvent fOnAfterDownload;
    TUpdateAvailableEvent fOnUpdateNotFound;
    TUpdateAvailableEvent fOnUpdateAvailable;
    TUpdateAvailableEvent fOnUpgradeAvailable;
    TNotifyEvent fOnBeforeGetInfo;
    TNotifyEvent fOnAfterGetInfo;
    TNotifyEvent fOnCannotExecute;
    TClientFileExistsEvent fOnClientFileExists;
};

// Hands a verified package file to the desktop: true when something took it. The program
// passes QDesktopServices::openUrl; tests a recorder.
using TOpenUrlEvent = std::function<bool(const QUrl &url)>;

// The update check: compares the offered version with the running one and hands a verified
// Debian package to the system's package tool, which asks the user itself.
class TAppUpdate : public TCustomAppUpdate
{
    Q_OBJECT

public:
    explicit TAppUpdate(QObject *parent = nullptr);

    // True when an update was found (UpdateAvailable raised).
    bool CheckForUpdate();
    // Moves the verified download into `downloadFolder` under a free name and opens it with
    // the desktop's file association (a ".deb" file: the package tool); another file, or no
    // taker, opens the folder instead and raises CannotExecute. With uoTerminate the main
    // window is closed first through CloseMainWindow; a refused close hands nothing on.
    void RunUpdate();

    // Where the last RunUpdate put the file; empty before.
    const QString &HandedFile() const { return fHandedFile; }

    void SetDownloadFolder(const QString &folder) { fDownloadFolderPath = folder; }
    void SetOpenUrl(TOpenUrlEvent openUrl) { fOpenUrl = std::move(openUrl); }
    // Closes the main window through its close query; false when the close was refused.
    void SetCloseMainWindow(std::function<bool()> close) { fCloseMainWindow = std::move(close); }

private:
    QString fHandedFile;
    QString fDownloadFolderPath;
    TOpenUrlEvent fOpenUrl;
    std::function<bool()> fCloseMainWindow;
};
