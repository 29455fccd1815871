#pragma once

#include "platform/printing/RawPrintSink.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// A raw print sink that keeps every call, and can be told to fail at one of them:
//     TRecordingPrintSink sink;
//     sink.failAt = TRecordingPrintSink::kWrite;
//     ... run the job ...
//     EXPECT_EQ(sink.calls, QStringList({"open:Queue", "write", "cancel"}));
class TRecordingPrintSink : public IRawPrintSink
{
public:
    enum TStep { kNone, kOpen, kWrite, kClose };

    bool Open(const QString &destination, const QString &title) override
    {
        this->destination = destination;
        this->title = title;
        calls.append(QStringLiteral("open:") + destination);
        return Step(kOpen, rpeJobRefused);
    }
    bool Write(const QByteArray &bytes) override
    {
        calls.append(QStringLiteral("write"));
        if (!Step(kWrite, rpeWriteFailed)) {
            return false;
        }
        pieces.append(bytes);
        return true;
    }
    bool Close() override
    {
        calls.append(QStringLiteral("close"));
        return Step(kClose, rpeFinishFailed);
    }
    QString Error() const override
    {
        return fErrorCode == rpeNone ? QString() : QStringLiteral("refused");
    }
    TRawPrintError ErrorCode() const override { return fErrorCode; }

    // Every piece written, in order.
    QByteArray Bytes() const { return pieces.join(); }

    TStep failAt = kNone;
    QString destination;
    QString title;
    QStringList calls; // "open:<destination>", "write", "close", and "cancel" after a failure
    QList<QByteArray> pieces;

private:
    bool Step(TStep step, TRawPrintError code)
    {
        if (failAt != step) {
            return true;
        }
        fErrorCode = code;
        calls.append(QStringLiteral("cancel"));
        return false;
    }

    TRawPrintError fErrorCode = rpeNone;
};
