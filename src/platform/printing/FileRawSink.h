#pragma once

#include "platform/printing/RawPrintSink.h"

#include <QFile>
#include <QSaveFile>
#include <memory>

// Writes the job bytes unchanged into a file, or straight into a printer device node. A regular
// file appears only when Close succeeds, so a failed job leaves no partial file behind (an old
// file of that name is kept as it was).
class TFileRawSink : public IRawPrintSink
{
public:
    ~TFileRawSink() override;

    bool Open(const QString &destination, const QString &title) override;
    bool Write(const QByteArray &bytes) override;
    bool Close() override;
    QString Error() const override { return fError; }
    TRawPrintError ErrorCode() const override { return fErrorCode; }

private:
    bool Fail(TRawPrintError code, const QString &reason);
    void Discard();

    std::unique_ptr<QSaveFile> fFile; // a regular file
    std::unique_ptr<QFile> fDevice;   // an existing device node, which cannot be replaced
    QString fError;
    TRawPrintError fErrorCode = rpeNone;
};
