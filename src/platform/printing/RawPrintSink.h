#pragma once

#include <QByteArray>
#include <QString>

// Why a raw print operation failed. The library sits below the localized texts, so the caller
// turns the code into the user's words; Error() keeps the system's own reason beside it.
enum TRawPrintError {
    rpeNone = 0,
    rpeNoPrintService = 1, // the print scheduler cannot be reached
    rpeNoQueue = 2,        // the destination names no printer queue
    rpeJobRefused = 3,     // the job or its document could not be started
    rpeWriteFailed = 4,    // bytes were not taken (the job was cancelled, the file discarded)
    rpeFinishFailed = 5    // the job or file could not be completed
};

// Where the exact bytes of an embossing job go: a printer queue, a file or a device node.
// Open, then any number of Writes, then Close. After a failed Write or Close the job is cancelled
// (nothing half-written is kept) and later calls return false. A sink destroyed while open
// cancels its job.
class IRawPrintSink
{
public:
    virtual ~IRawPrintSink() = default;

    // `title` names the job where the destination shows one.
    virtual bool Open(const QString &destination, const QString &title) = 0;
    virtual bool Write(const QByteArray &bytes) = 0;
    virtual bool Close() = 0;

    // The system's reason of the last failure, in English; empty after a success.
    virtual QString Error() const = 0;
    virtual TRawPrintError ErrorCode() const = 0;
};
