#pragma once

#include "common/RecordingSpeechBackend.h"
#include "settings/JNSpeaker.h"

#include <QStringList>
#include <memory>

// Makes a speaker over a recording backend the global ScreenReader() for the lifetime of this
// object, and puts the previous one back afterwards. A test of anything that speaks:
//     TScopedScreenReader speech;
//     ... run the code ...
//     EXPECT_EQ(speech.Spoken(), QStringList{"Saved"});
class TScopedScreenReader
{
public:
    TScopedScreenReader()
    {
        auto backend = std::make_unique<TRecordingSpeechBackend>();
        fLog = backend->Log();
        auto speaker = std::make_unique<TJawsNVDASpeaker>(std::move(backend));
        fSpeaker = speaker.get();
        fPrevious = InstallScreenReader(std::move(speaker));
    }
    ~TScopedScreenReader() { InstallScreenReader(std::move(fPrevious)); }
    TScopedScreenReader(const TScopedScreenReader &) = delete;
    TScopedScreenReader &operator=(const TScopedScreenReader &) = delete;

    TJawsNVDASpeaker &Speaker() { return *fSpeaker; }
    // Every backend call in order ("cancel", "say:<text>").
    const QStringList &Calls() const { return *fLog; }
    // Only the texts spoken, in order.
    QStringList Spoken() const
    {
        QStringList texts;
        for (const QString &call : *fLog) {
            if (call.startsWith(QStringLiteral("say:"))) {
                texts.append(call.mid(4));
            }
        }
        return texts;
    }

private:
    std::shared_ptr<QStringList> fLog;
    TJawsNVDASpeaker *fSpeaker = nullptr;
    std::unique_ptr<TJawsNVDASpeaker> fPrevious;
};
