/*
 * Checks over https whether a newer version is offered, downloads it, verifies its signature and
 * hands the file to the desktop. The usual order is CheckForUpdate, which fills the version and
 * address fields, then SaveToLocal, then RunUpdate, which needs the file name that SaveToLocal
 * leaves. Both network steps go through Transfer, which waits in a nested event loop, so other
 * code of the program can run in the middle of a call. A static flag therefore keeps a second
 * check or download from starting meanwhile. Results reach the caller through optional callbacks
 * and the stored error code.
 */
#include "app/update/AppUpdate.h"

#include "app/update/IniString.h"
#include "app/update/internal/UpdateLog.h"
#include "platform/os/CodePage.h"
#include "platform/os/TextFill.h"
#include "settings/RVALocalize.h"

#include <QDesktopServices>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSslConfiguration>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QUrl>

// A plain flag without a lock: it guards against re-entry from the nested event loop, not against
// other threads.
bool TCustomAppUpdate::sActive = false;

namespace {

QString Localized(const char *key, const char *english)
{
    return GetLocalizedText(QLatin1String(key), QLatin1String(english));
}

// Applied to the first address and again to every redirect target. An address without a host, such
// as "https:/file", is refused too.
bool IsHttps(const QUrl &url)
{
    return url.isValid() && url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0
           && !url.host().isEmpty();
}

// A name in `folder` that no file has yet: the name itself, else "base (2).ext" and so on.
QString FreeFileName(const QDir &folder, const QString &name)
{
    if (!folder.exists(name)) {
        return folder.filePath(name);
    }
    const QFileInfo info(name);
    // Only the last suffix is split off, so a version inside the name survives: "tool_3.1.deb"
    // becomes "tool_3.1 (2).deb". A name without a suffix gets no trailing dot.
    const QString base = info.completeBaseName();
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    for (int number = 2;; ++number) {
        const QString candidate = QStringLiteral("%1 (%2)%3").arg(base).arg(number).arg(suffix);
        if (!folder.exists(candidate)) {
            return folder.filePath(candidate);
        }
    }
}

} // namespace

// The padding on the right makes versions with different numbers of parts comparable: "3.1" gives
// 3010000 and "3.1.2" gives 3010200. Without it they would be 301 and 30102, and the length would
// decide instead of the leading parts.
qint64 VersionNumber(const QString &version)
{
    QString digits;
    for (const QString &part : version.split(QLatin1Char('.'))) {
        digits += part.rightJustified(2, QLatin1Char('0'));
    }
    digits = digits.leftJustified(8, QLatin1Char('0'));
    bool ok = false;
    const qint64 number = digits.toLongLong(&ok);
    return ok ? number : 0;
}

TVersionVerdict CompareVersions(const QString &current, const QString &newVersion,
                                const QString &allowedVersions, TVersionFormat format)
{
    if (VersionNumber(current) > VersionNumber(newVersion)) {
        return TVersionVerdict::NotFound;
    }
    const qsizetype dot = current.indexOf(QLatin1Char('.'));
    const QString major = dot < 0 ? QString() : current.left(dot);
    // The test for an empty major is needed because contains() is true for an empty string;
    // without it a version with no dot would count as allowed.
    if (major.isEmpty() || !allowedVersions.contains(major)) {
        return TVersionVerdict::Upgrade;
    }
    // Plain text order serves versions that are not purely numeric: "3.1a" and "3.1b" both have
    // the number 0, pass the first test as equal, and are told apart only here.
    if (format == TVersionFormat::vfString) {
        return newVersion > current ? TVersionVerdict::Update : TVersionVerdict::NotFound;
    }
    const QStringList currentParts = current.split(QLatin1Char('.'));
    const QStringList newParts = newVersion.split(QLatin1Char('.'));
    // The first differing part decides: for 3.1.2 against 3.2 the threes match, then 2 beats 1 and
    // the result is Update. Parts missing from the offer count as 0.
    for (qsizetype index = 0; index < currentParts.size(); ++index) {
        const int have = currentParts.at(index).toInt();
        const int offered = index < newParts.size() ? newParts.at(index).toInt() : 0;
        if (offered > have) {
            return TVersionVerdict::Update;
        }
        if (offered < have) {
            return TVersionVerdict::NotFound;
        }
    }
    return TVersionVerdict::NotFound;
}

QString ClientFileNameOf(const QString &address)
{
    const QUrl url(address);
    // The last segment as sent, decoded on its own: an encoded "/" stays inside the name.
    const QString path = url.isValid() ? url.path(QUrl::FullyEncoded) : QString();
    const QString name
        = QUrl::fromPercentEncoding(path.mid(path.lastIndexOf(QLatin1Char('/')) + 1).toUtf8());
    // SaveToLocal joins the result to its private folder, so a name that could lead out of it is
    // refused. For example, "a%2Fb.deb" decodes to "a/b.deb" and yields an empty name.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")
        || name.contains(QLatin1Char('\\')) || name.contains(QLatin1Char('/'))) {
        return QString();
    }
    return name;
}

// ----- TCustomAppUpdate

TCustomAppUpdate::TActiveScope::TActiveScope()
{
    if (!sActive) {
        sActive = true;
        fHeld = true;
    }
}

// Only the scope that took the flag clears it. A scope that found it taken must leave it alone, or
// it would release the guard of the transfer still running.
TCustomAppUpdate::TActiveScope::~TActiveScope()
{
    if (fHeld) {
        sActive = false;
    }
}

TCustomAppUpdate::TCustomAppUpdate(QObject *parent)
    : QObject(parent)
{}

TCustomAppUpdate::~TCustomAppUpdate()
{
    AbortDownload();
}

// The flag is set before the reply is aborted because aborting emits finished() at once, and that
// handler must already see a cancellation rather than a network error. Transfer resets the flag
// when it starts, so a call made while nothing runs does not cancel a later transfer.
void TCustomAppUpdate::AbortDownload()
{
    fAborting = true;
    if (fAbortReply) {
        fAbortReply();
    }
}

void TCustomAppUpdate::SetDownloadURL(const QString &url)
{
    fDownloadURL = url;
    fClientFileName = ClientFileNameOf(url);
}

void TCustomAppUpdate::SetError(int code, const QString &text)
{
    fErrorCode = code;
    fError = text;
    qCInfo(lcUpdate).noquote() << "update error" << code << text;
}

void TCustomAppUpdate::ClearError()
{
    fErrorCode = ueNone;
    fError.clear();
}

// Starts the request, then waits in a local event loop while the lambdas below check the headers
// and store the blocks. They share this call's locals by reference, and the first problem they
// meet is kept in `failure`. Only after the loop ends is the outcome settled, the partial file
// removed and the error stored. Sizes and body live in members that the next transfer overwrites,
// so callers must read them before starting another.
bool TCustomAppUpdate::Transfer(const QString &address, bool needSize, bool toFile,
                                const QString &fileName, qint64 maxSize)
{
    fAborting = false;
    fText.clear();
    fBody.clear();
    fFileSize = 0;
    fDownloadedSize = 0;
    const QUrl url(address);
    // Tested before the file is opened, since opening truncates it: a refused address leaves an
    // existing file untouched.
    if (!IsHttps(url)) {
        SetError(ueNotHttps, FillText(Localized("tvam_update_NotHttps",
                                                "Only secure (https) addresses are used: %s"),
                                      {address}));
        return false;
    }
    QFile file(fileName);
    if (toFile && !file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        SetError(ueLocalFile, file.errorString());
        return false;
    }
    if (!fNetwork) {
        fNetwork = std::make_unique<QNetworkAccessManager>();
    }

    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, QByteArray("Tavren"));
    request.setRawHeader("Accept", "*/*");
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    // Under this policy each redirect waits until redirectAllowed() is emitted, which gives the
    // handler below the chance to refuse a target that is not https.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    request.setTransferTimeout(kTransferTimeoutMs);
    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
    ssl.setPeerVerifyMode(QSslSocket::VerifyPeer);
    if (!fExtraCa.isEmpty()) {
        ssl.addCaCertificates(fExtraCa);
    }
    request.setSslConfiguration(ssl);

    QNetworkReply *reply = fNetwork->get(request);
    // Its handlers hold this call's locals: they are cut off before the reply goes.
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply *)> owner(reply, [](QNetworkReply *r) {
        r->disconnect();
        r->deleteLater();
    });
    QEventLoop loop;
    int failure = ueNone;
    QString failureText;
    bool headersChecked = false;
    // Keeps the first failure only. The code is stored before abort() because abort() emits
    // finished() itself, with a cancellation error that would otherwise hide the real reason. The
    // reply may already be finished when the headers are checked at the end, hence the test.
    auto fail = [&](int code, const QString &text) {
        if (failure == ueNone) {
            failure = code;
            failureText = text;
        }
        if (!reply->isFinished()) {
            reply->abort();
        }
    };
    fAbortReply = [reply] { reply->abort(); };

    QObject::connect(reply, &QNetworkReply::redirected, reply, [&, reply](const QUrl &target) {
        if (IsHttps(target)) {
            emit reply->redirectAllowed();
        } else {
            fail(ueNetwork, FillText(Localized("tvam_update_NotHttps",
                                               "Only secure (https) addresses are used: %s"),
                                     {target.toString()}));
        }
    });
    // Judges status and size once, as soon as a status is known, and returns true when the body
    // may be read. After a refusal a further call would also return true, so callers must look at
    // `failure` first.
    auto checkHeaders = [&]() {
        if (headersChecked) {
            return true;
        }
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (status == 0) {
            return false; // nothing answered yet
        }
        headersChecked = true;
        if (status != 200) {
            fail(ueStatus, FillText(Localized("tvam_update_ServerStatus",
                                              "The server answered with status %d."),
                                    {QString::number(status)}));
            return false;
        }
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        // A text transfer may go on without a length; the size then stays 0, which stands for
        // "unknown" in the tests further down.
        if (length.isValid()) {
            fFileSize = length.toLongLong();
        } else if (needSize || toFile) {
            fail(ueNoLength, Localized("tvam_update_NoLength",
                                       "The server did not announce the size of the file."));
            return false;
        }
        if (fFileSize > maxSize) {
            fail(ueTooLarge, Localized("tvam_update_TooLarge", "The file is too large."));
            return false;
        }
        return true;
    };
    // Checking the headers before the first read keeps the body of an error page out of the file
    // and out of the text.
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [&, reply]() {
        if (failure != ueNone || fAborting || !checkHeaders()) {
            return;
        }
        // The announced size is the limit when there is one, otherwise the caller's maximum. With
        // 3000 bytes announced and buffered, the blocks are 1025, 1025 and 950; one byte more
        // would exceed the cap, and it is refused before it is stored.
        const qint64 cap = fFileSize > 0 ? fFileSize : maxSize;
        // The state is tested again for each block because the progress callback may call
        // AbortDownload.
        while (reply->bytesAvailable() > 0 && failure == ueNone && !fAborting) {
            const QByteArray block = reply->read(kBlockSize);
            if (block.isEmpty()) {
                break;
            }
            if (fDownloadedSize + block.size() > cap) {
                fail(ueTooLarge, Localized("tvam_update_TooLarge", "The file is too large."));
                return;
            }
            if (toFile) {
                if (file.write(block) != block.size()) {
                    fail(ueLocalFile, file.errorString());
                    return;
                }
            } else {
                fBody.append(block);
            }
            fDownloadedSize += block.size();
            if (fReportProgress) {
                DoDownload();
            }
        }
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, [&, reply]() {
        // An answer without a body never triggers readyRead, so its status and length are checked
        // here instead.
        if (failure == ueNone && !fAborting && reply->error() == QNetworkReply::NoError) {
            checkHeaders();
        }
        if (failure == ueNone && !fAborting && reply->error() != QNetworkReply::NoError) {
            const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            // Qt reports an answer such as 404 as a reply error as well. If a status other than
            // 200 arrived, it is named; otherwise the connection itself failed and Qt's own text
            // is used.
            if (status != 0 && status != 200) {
                failure = ueStatus;
                failureText = FillText(
                    Localized("tvam_update_ServerStatus", "The server answered with status %d."),
                    {QString::number(status)});
            } else {
                failure = ueNetwork;
                failureText = reply->errorString();
            }
        }
        loop.quit();
    });
    // A reply that has already finished sends no second finished(), so entering the loop then
    // would wait without end.
    if (!reply->isFinished()) {
        loop.exec();
    }
    // Emptied before the reply is released, so that a later AbortDownload does not reach a reply
    // that is gone.
    fAbortReply = nullptr;
    // Closing writes out buffered bytes, which must happen before the caller verifies the file or
    // it is removed below.
    if (toFile) {
        file.close();
    }

    // The handlers store nothing for a cancellation, so it gets its code here. A real failure
    // recorded earlier keeps precedence.
    if (failure == ueNone && fAborting) {
        failure = ueAborted;
        failureText = Localized("tvam_update_Aborted", "The download was cancelled.");
    }
    if (failure == ueNone) {
        // A file must match the announced size exactly: 500 of 900 bytes end as ueShort. A text
        // needs at least one byte, and has to match the size only if one was announced.
        const bool complete
            = toFile ? fDownloadedSize == fFileSize
                     : fDownloadedSize > 0 && (fFileSize == 0 || fDownloadedSize == fFileSize);
        if (!complete) {
            failure = ueShort;
            failureText = Localized("tvam_update_Short", "The transfer ended early.");
        }
    }
    if (failure != ueNone) {
        if (toFile) {
            file.remove();
        }
        fBody.clear();
        SetError(failure, failureText);
        return false;
    }
    // The raw bytes stay in fBody beside the converted text, because CheckSignature needs them
    // unconverted.
    if (!toFile) {
        fText = AnsiToUnicode(fBody);
    }
    return true;
}

// True means that the text arrived, not that it held usable fields. On failure the product name
// and version are emptied, which is how CheckForUpdate notices, as it does not look at the return
// value.
bool TCustomAppUpdate::GetUpdateInfo()
{
    if (Transfer(fUpdateInfoURL, false, false, QString(), kMaxInfoSize)) {
        ParseUpdateInfo(fText);
        return true;
    }
    fProductName.clear();
    fNewVersion.clear();
    SetDownloadURL(QString());
    fAllowedVersions.clear();
    fPublisher.clear();
    fSupportEmail.clear();
    fRunParameters.clear();
    return false;
}

void TCustomAppUpdate::ParseUpdateInfo(const QString &text)
{
    const TIniString ini(text);
    const QString publisher = QStringLiteral("Publisher");
    const QString software = QStringLiteral("Software");
    fPublisher = ini.ReadString(publisher, QStringLiteral("Name"));
    fSupportEmail = ini.ReadString(publisher, QStringLiteral("Email"));
    fProductName = ini.ReadString(software, QStringLiteral("Name"));
    fNewVersion = ini.ReadString(software, QStringLiteral("Version"));
    fProductSize = ini.ReadString(software, QStringLiteral("Size"));
    fReleaseDate = ini.ReadString(software, QStringLiteral("ReleaseDate"));
    fAllowedVersions = ini.ReadString(software, QStringLiteral("AllowedVersions"));
    fRunParameters = ini.ReadString(software, QStringLiteral("RunParameters"));
    fWhatsnewURL = ini.ReadString(software, QStringLiteral("Whatsnew"));
    // Goes through the setter so that the local file name always follows the new address.
    SetDownloadURL(ini.ReadString(software, QStringLiteral("DownloadURL")));
}

// Runs the whole download: guard, key, folder, name, transfer, signature. Failures after the guard
// raise DownloadError; a busy guard only sets ueBusy and returns. The guard is still held while
// the callbacks run, so a check or download started from inside one is refused.
bool TCustomAppUpdate::SaveToLocal()
{
    const TActiveScope scope;
    if (!scope.Held()) {
        SetError(ueBusy, QString());
        return false; // another transfer runs: this request starts nothing
    }
    ClearError();
    // Comes before any folder or request is made, since without a key the download could not be
    // accepted in the end.
    if (!fReleaseKey.HasKey()) {
        SetError(ueNoKey, Localized("tvam_update_NoReleaseKey",
                                    "Downloads cannot be checked yet: no release key is "
                                    "installed, so nothing is downloaded."));
        DoDownloadError();
        return false;
    }
    // Made once and reused by later downloads. QTemporaryDir deletes its contents when this object
    // goes, so a file that RunUpdate has not moved out is lost then.
    if (!fDownloadFolder) {
        fDownloadFolder = std::make_unique<QTemporaryDir>(
            QDir::temp().filePath(QStringLiteral("tvb-download-XXXXXX")));
    }
    if (!fDownloadFolder->isValid()) {
        SetError(ueLocalFile, fDownloadFolder->errorString());
        DoDownloadError();
        return false;
    }
    const QDir folder(fDownloadFolder->path());
    QString path;
    if (fClientFileName.isEmpty()) {
        QTemporaryFile unique(folder.filePath(QStringLiteral("tmpXXXXXX")));
        unique.setAutoRemove(false);
        if (!unique.open()) {
            SetError(ueLocalFile, unique.errorString());
            DoDownloadError();
            return false;
        }
        path = unique.fileName();
    } else {
        path = folder.filePath(fClientFileName);
    }
    // Without uoOverwrite and without a callback the answer is no. The callback receives the path
    // by reference, so a name it changes is the one downloaded to, but it must still set
    // `overwrite` to continue. A refusal leaves the error code at ueNone, unlike the other
    // failures here.
    if (QFileInfo::exists(path) && (fOptions & uoOverwrite) == 0) {
        bool overwrite = false;
        if (fOnClientFileExists) {
            fOnClientFileExists(path, overwrite);
        }
        if (!overwrite) {
            DoDownloadError();
            return false;
        }
    }
    // Set before the callback, which passes it on. Both failure branches below clear it again,
    // because RunUpdate takes a name left here as a file that passed its check.
    fTempFileName = path;
    DoBeforeDownload();
    if (!Transfer(fDownloadURL, true, true, path, kMaxFileSize)) {
        fTempFileName.clear();
        DoDownloadError();
        return false;
    }
    if (!CheckSignature(path)) {
        QFile::remove(path);
        fTempFileName.clear();
        DoDownloadError();
        return false;
    }
    DoAfterDownload();
    return true;
}

// Fetches the signature with a second Transfer, which replaces the sizes and body of the download
// itself. Every failure to get it, a cancellation included, is reported as ueBadSignature in place
// of the transfer's own reason.
bool TCustomAppUpdate::CheckSignature(const QString &fileName)
{
    const QString signatureText = Localized(
        "tvam_update_BadSignature", "The downloaded file is not signed by the program's maker "
                                    "and has been deleted.");
    // Progress is switched off so that the callback does not see the signature's small sizes after
    // those of the download. It is switched on again before the result is tested, so that both
    // outcomes restore it.
    fReportProgress = false;
    const bool fetched = Transfer(fDownloadURL + QLatin1String(".sig"), false, false, QString(),
                                  kMaxSignatureSize);
    fReportProgress = true;
    if (!fetched) {
        SetError(ueBadSignature, signatureText);
        return false;
    }
    QByteArray signature = fBody;
    // A body of exactly the raw size is taken as it is; anything else is decoded as Base64, after
    // trimming the line break that text files often end with.
    if (signature.size() != TUpdateSignature::kSignatureSize) {
        // The signature may also come as Base64 text.
        signature = QByteArray::fromBase64(fBody.trimmed());
    }
    if (!fReleaseKey.VerifyFile(fileName, signature)) {
        SetError(ueBadSignature, signatureText);
        return false;
    }
    return true;
}

// Like the other events below, it does nothing when no callback is set, since calling an empty
// std::function throws. The total is 0 when the server announced no size, so a handler must not
// divide by it unchecked.
void TCustomAppUpdate::DoDownload()
{
    if (fOnDownload) {
        fOnDownload(fFileSize, fDownloadedSize);
    }
}

void TCustomAppUpdate::DoDownloadError()
{
    if (fOnDownloadError) {
        fOnDownloadError();
    }
}

void TCustomAppUpdate::DoBeforeDownload()
{
    if (fOnBeforeDownload) {
        fOnBeforeDownload(fTempFileName);
    }
}

void TCustomAppUpdate::DoAfterDownload()
{
    if (fOnAfterDownload) {
        fOnAfterDownload(fTempFileName);
    }
}

void TCustomAppUpdate::DoUpdateNotFound()
{
    if (fOnUpdateNotFound) {
        fOnUpdateNotFound(fCurrentVersion, fNewVersion);
    }
}

void TCustomAppUpdate::DoUpdateAvailable()
{
    if (fOnUpdateAvailable) {
        fOnUpdateAvailable(fCurrentVersion, fNewVersion);
    }
}

void TCustomAppUpdate::DoUpgradeAvailable()
{
    if (fOnUpgradeAvailable) {
        fOnUpgradeAvailable(fCurrentVersion, fNewVersion);
    }
}

void TCustomAppUpdate::DoAfterGetInfo()
{
    if (fOnAfterGetInfo) {
        fOnAfterGetInfo();
    }
}

void TCustomAppUpdate::DoBeforeGetInfo()
{
    if (fOnBeforeGetInfo) {
        fOnBeforeGetInfo();
    }
}

void TCustomAppUpdate::DoCannotExecute()
{
    if (fOnCannotExecute) {
        fOnCannotExecute();
    }
}

// ----- TAppUpdate

TAppUpdate::TAppUpdate(QObject *parent)
    : TCustomAppUpdate(parent)
    , fOpenUrl([](const QUrl &url) { return QDesktopServices::openUrl(url); })
{}

// Returns true only for an update; an upgrade raises its own event but returns false. The guard is
// held until the return, so a handler of UpdateAvailable cannot call SaveToLocal directly: it
// would end with ueBusy. The download has to start after this call is over.
bool TAppUpdate::CheckForUpdate()
{
    const TActiveScope scope;
    if (!scope.Held()) {
        return false;
    }
    ClearError();
    DoBeforeGetInfo();
    GetUpdateInfo();
    // Covers both a failed transfer and a text that lacks these fields; in the second case the
    // error code is still ueNone.
    if (ProductName().isEmpty() || NewVersion().isEmpty()) {
        DoDownloadError();
        return false;
    }
    switch (CompareVersions(CurrentVersion(), NewVersion(), AllowedVersions(), VersionFormat())) {
    case TVersionVerdict::Update:
        DoAfterGetInfo();
        DoUpdateAvailable();
        return true;
    case TVersionVerdict::NotFound:
        DoUpdateNotFound();
        return false;
    case TVersionVerdict::Upgrade:
        DoUpgradeAvailable();
        return false;
    }
    return false;
}

// Does not take the guard, so it may be called from an AfterDownload handler. The window is closed
// before the file is moved, so a refused close leaves the download in place for another try.
void TAppUpdate::RunUpdate()
{
    if ((Options() & uoRunUpdate) == 0) {
        return;
    }
    ClearError();
    // Only a download that passed its signature check is kept under TempFileName.
    if (fTempFileName.isEmpty() || !QFileInfo(fTempFileName).isFile()) {
        SetError(ueBadSignature,
                 Localized("tvam_update_BadSignature", "The downloaded file is not signed by the "
                                                       "program's maker and has been deleted."));
        DoCannotExecute();
        return;
    }
    if ((Options() & uoTerminate) != 0 && fCloseMainWindow && !fCloseMainWindow()) {
        return; // the user kept the window open: nothing is handed on
    }
    const QString folderPath
        = fDownloadFolderPath.isEmpty()
              ? QStandardPaths::writableLocation(QStandardPaths::DownloadLocation)
              : fDownloadFolderPath;
    QDir folder(folderPath);
    // An empty path must be caught because QDir reads it as the current directory. mkpath(".")
    // creates the folder with its missing parents and also succeeds when it already exists.
    if (folderPath.isEmpty() || !folder.mkpath(QStringLiteral("."))) {
        SetError(ueLocalFile,
                 FillText(Localized("tvam_update_FolderFailed", "The folder %s could not be made."),
                          {folderPath}));
        DoCannotExecute();
        return;
    }
    const QString target = FreeFileName(folder, QFileInfo(fTempFileName).fileName());
    // The copy is the second attempt when the move fails. The source is removed only after a
    // complete copy, so if both fail the verified file is still there.
    if (!QFile::rename(fTempFileName, target)) {
        if (!QFile::copy(fTempFileName, target)) {
            SetError(ueLocalFile, FillText(Localized("tvam_update_MoveFailed",
                                                     "The file could not be saved as %s."),
                                           {target}));
            DoCannotExecute();
            return;
        }
        QFile::remove(fTempFileName);
    }
    // From here the file belongs to the target folder, and a second RunUpdate without a new
    // download stops at the check at the top.
    fTempFileName.clear();
    fHandedFile = target;
    // Only a ".deb" file, in any letter case, is opened itself; for other files just the folder is
    // shown.
    const bool package
        = QFileInfo(target).suffix().compare(QLatin1String("deb"), Qt::CaseInsensitive) == 0;
    if (package && fOpenUrl && fOpenUrl(QUrl::fromLocalFile(target))) {
        return;
    }
    if (fOpenUrl) {
        fOpenUrl(QUrl::fromLocalFile(folder.absolutePath()));
    }
    // Reached although the file was saved: the code and event tell the caller that the user has to
    // install it by hand, and HandedFile() gives its place.
    SetError(ueNoInstaller,
             FillText(Localized("tvam_update_SavedTo",
                                "The update was saved as %s. Install it with your system's "
                                "software tool."),
                      {QDir::toNativeSeparators(target)}));
    DoCannotExecute();
}
