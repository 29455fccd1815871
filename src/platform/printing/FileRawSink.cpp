#include "platform/printing/FileRawSink.h"

#include "platform/printing/internal/PrintingLog.h"

#include <QFileInfo>

TFileRawSink::~TFileRawSink()
{
    Discard();
}

bool TFileRawSink::Open(const QString &destination, const QString &title)
{
    Q_UNUSED(title);
    Discard();
    fError.clear();
    fErrorCode = rpeNone;
    const QFileInfo info(destination);
    QIODevice *device = nullptr;
    // A device node (a printer port) can only be written in place; QSaveFile would try to
    // replace it by renaming a file over it.
    if (info.exists() && !info.isFile() && !info.isDir()) {
        fDevice = std::make_unique<QFile>(destination);
        device = fDevice.get();
    } else {
        fFile = std::make_unique<QSaveFile>(destination);
        device = fFile.get();
    }
    // A port takes the bytes as they come, so that a refusal shows at the write that failed.
    const QIODevice::OpenMode mode
        = fDevice ? QIODevice::WriteOnly | QIODevice::Unbuffered : QIODevice::WriteOnly;
    if (!device->open(mode)) {
        const QString reason = device->errorString();
        Discard();
        return Fail(rpeJobRefused, reason);
    }
    return true;
}

bool TFileRawSink::Write(const QByteArray &bytes)
{
    QIODevice *device = fFile ? static_cast<QIODevice *>(fFile.get()) : fDevice.get();
    if (!device) {
        return Fail(rpeWriteFailed, QStringLiteral("The file is not open."));
    }
    if (device->write(bytes) != bytes.size()) {
        const QString reason = device->errorString();
        Discard();
        return Fail(rpeWriteFailed, reason);
    }
    return true;
}

bool TFileRawSink::Close()
{
    if (fDevice) {
        const bool flushed = fDevice->flush();
        const QString reason = fDevice->errorString();
        fDevice.reset();
        return flushed ? true : Fail(rpeFinishFailed, reason);
    }
    if (!fFile) {
        return Fail(rpeFinishFailed, QStringLiteral("The file is not open."));
    }
    const bool committed = fFile->commit();
    const QString reason = fFile->errorString();
    fFile.reset();
    return committed ? true : Fail(rpeFinishFailed, reason);
}

bool TFileRawSink::Fail(TRawPrintError code, const QString &reason)
{
    fErrorCode = code;
    fError = reason;
    qCWarning(lcPrinting) << "file job failed:" << reason;
    return false;
}

void TFileRawSink::Discard()
{
    if (fFile) {
        fFile->cancelWriting();
        fFile.reset();
    }
    fDevice.reset();
}
