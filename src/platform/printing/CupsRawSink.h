#pragma once

#include "platform/printing/RawPrintSink.h"

#include <QStringList>

using http_t = struct _http_s;

// Sends the job bytes as one raw document to a CUPS printer queue. The connection to the
// scheduler gives up after a few seconds, so an unreachable scheduler cannot hang the caller.
// A failed write or finish cancels the job on the scheduler.
class TCupsRawSink : public IRawPrintSink
{
public:
    TCupsRawSink() = default;
    ~TCupsRawSink() override;
    TCupsRawSink(const TCupsRawSink &) = delete;
    TCupsRawSink &operator=(const TCupsRawSink &) = delete;

    // `destination` is the queue name; `title` the job's name in the queue.
    bool Open(const QString &destination, const QString &title) override;
    bool Write(const QByteArray &bytes) override;
    bool Close() override;
    QString Error() const override { return fError; }
    TRawPrintError ErrorCode() const override { return fErrorCode; }

private:
    bool Fail(TRawPrintError code, const QString &reason);
    void Cancel();
    void Disconnect();

    http_t *fHttp = nullptr;
    QByteArray fQueue;
    int fJobId = 0;
    QString fError;
    TRawPrintError fErrorCode = rpeNone;
};

// The names of the scheduler's printer queues. With no scheduler reachable: an empty list, and
// `error` (when given) set to rpeNoPrintService with the system's reason in `reason`. Returns
// within a few seconds.
QStringList CupsDestinations(TRawPrintError *error = nullptr, QString *reason = nullptr);
