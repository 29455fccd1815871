#include "platform/printing/CupsRawSink.h"

#include "platform/printing/internal/PrintingLog.h"

#include <cups/cups.h>
#include <memory>
#include <sys/socket.h>

namespace {

// Long enough for a scheduler on this machine or the local network, short enough that a dead
// one does not freeze the window that asked.
constexpr int kConnectTimeoutMs = 5000;

http_t *ConnectToScheduler()
{
    return httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                        kConnectTimeoutMs, nullptr);
}

QString LastCupsError()
{
    return QString::fromUtf8(cupsLastErrorString());
}

QString NoSchedulerReason()
{
    return QStringLiteral("The print scheduler at %1 cannot be reached.")
        .arg(QString::fromUtf8(cupsServer()));
}

} // namespace

TCupsRawSink::~TCupsRawSink()
{
    Cancel();
    Disconnect();
}

bool TCupsRawSink::Open(const QString &destination, const QString &title)
{
    Cancel();
    Disconnect();
    fError.clear();
    fErrorCode = rpeNone;
    fQueue = destination.toUtf8();
    fHttp = ConnectToScheduler();
    if (!fHttp) {
        return Fail(rpeNoPrintService, NoSchedulerReason());
    }
    cups_dest_t *dest = cupsGetNamedDest(fHttp, fQueue.constData(), nullptr);
    if (!dest) {
        Disconnect();
        return Fail(rpeNoQueue, LastCupsError());
    }
    cupsFreeDests(1, dest);
    const QByteArray name = title.toUtf8();
    fJobId = cupsCreateJob(fHttp, fQueue.constData(), name.constData(), 0, nullptr);
    if (fJobId <= 0) {
        fJobId = 0;
        const QString reason = LastCupsError();
        Disconnect();
        return Fail(rpeJobRefused, reason);
    }
    if (cupsStartDocument(fHttp, fQueue.constData(), fJobId, name.constData(), CUPS_FORMAT_RAW, 1)
        != HTTP_STATUS_CONTINUE) {
        const QString reason = LastCupsError();
        Cancel();
        Disconnect();
        return Fail(rpeJobRefused, reason);
    }
    return true;
}

bool TCupsRawSink::Write(const QByteArray &bytes)
{
    if (!fHttp || fJobId == 0) {
        return Fail(rpeWriteFailed, QStringLiteral("No job is open."));
    }
    if (cupsWriteRequestData(fHttp, bytes.constData(), size_t(bytes.size()))
        != HTTP_STATUS_CONTINUE) {
        const QString reason = LastCupsError();
        Cancel();
        Disconnect();
        return Fail(rpeWriteFailed, reason);
    }
    return true;
}

bool TCupsRawSink::Close()
{
    if (!fHttp || fJobId == 0) {
        return Fail(rpeFinishFailed, QStringLiteral("No job is open."));
    }
    const ipp_status_t status = cupsFinishDocument(fHttp, fQueue.constData());
    if (status > IPP_STATUS_OK_CONFLICTING) {
        const QString reason = LastCupsError();
        Cancel();
        Disconnect();
        return Fail(rpeFinishFailed, reason);
    }
    fJobId = 0;
    Disconnect();
    return true;
}

bool TCupsRawSink::Fail(TRawPrintError code, const QString &reason)
{
    fErrorCode = code;
    fError = reason;
    qCWarning(lcPrinting) << "CUPS job failed:" << reason;
    return false;
}

void TCupsRawSink::Cancel()
{
    if (fJobId != 0) {
        // The document request may be half sent; a fresh connection carries the cancel.
        http_t *http = ConnectToScheduler();
        if (http) {
            cupsCancelJob2(http, fQueue.constData(), fJobId, 0);
            httpClose(http);
        }
        fJobId = 0;
    }
}

void TCupsRawSink::Disconnect()
{
    if (fHttp) {
        httpClose(fHttp);
        fHttp = nullptr;
    }
}

QStringList CupsDestinations(TRawPrintError *error, QString *reason)
{
    if (error) {
        *error = rpeNone;
    }
    if (reason) {
        reason->clear();
    }
    std::unique_ptr<http_t, decltype(&httpClose)> http(ConnectToScheduler(), &httpClose);
    if (!http) {
        if (error) {
            *error = rpeNoPrintService;
        }
        if (reason) {
            *reason = NoSchedulerReason();
        }
        return {};
    }
    cups_dest_t *dests = nullptr;
    const int count = cupsGetDests2(http.get(), &dests);
    QStringList names;
    for (int i = 0; i < count; ++i) {
        names.append(QString::fromUtf8(dests[i].name));
    }
    cupsFreeDests(count, dests);
    if (count == 0 && cupsLastError() > IPP_STATUS_OK_CONFLICTING) {
        if (error) {
            *error = rpeNoPrintService;
        }
        if (reason) {
            *reason = LastCupsError();
        }
    }
    return names;
}
