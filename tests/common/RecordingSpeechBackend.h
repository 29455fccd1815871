#pragma once

#include "platform/speech/SpeechBackend.h"

#include <QString>
#include <QStringList>
#include <memory>

// A speech backend that speaks nothing and records every call in order: "cancel" for Cancel,
// "say:<text>" for Say. The log is shared so that a test can keep reading it after handing the
// backend to a speaker.
class TRecordingSpeechBackend : public ISpeechBackend
{
public:
    TRecordingSpeechBackend()
        : fLog(std::make_shared<QStringList>())
    {}

    void Cancel() override { fLog->append(QStringLiteral("cancel")); }
    void Say(const QString &text) override { fLog->append(QStringLiteral("say:") + text); }

    std::shared_ptr<QStringList> Log() const { return fLog; }

private:
    std::shared_ptr<QStringList> fLog;
};
