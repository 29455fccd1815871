#pragma once

#include "platform/speech/CustomSpeaker.h"

#include <QStringList>

// A speech engine that records what it is asked to do: "speak:<text>", "stop", "pause",
// "resume". It has one voice, "Test".
class TRecordingCustomSpeaker : public TCustomSpeaker
{
public:
    explicit TRecordingCustomSpeaker(QObject *parent = nullptr)
        : TCustomSpeaker(parent)
    {
        fEngines = QStringList{QStringLiteral("Test")};
        fEngineName = fEngines.first();
    }

    bool SelectEngine(const QString &name) override
    {
        if (!fEngines.contains(name)) {
            return false;
        }
        fEngineName = name;
        return true;
    }
    void GetVoices(int, QStringList &voices) override { voices = fEngines; }
    void Speak(bool) override
    {
        Log << QStringLiteral("speak:") + Text().join(QLatin1Char('\n'));
        SetState(ssSpeaking);
    }
    void Stop() override
    {
        Log << QStringLiteral("stop");
        SetState(ssStopped);
    }
    void Pause() override { Log << QStringLiteral("pause"); }
    void Resume() override { Log << QStringLiteral("resume"); }

    // Only the texts spoken, in order.
    QStringList Spoken() const
    {
        QStringList texts;
        for (const QString &entry : Log) {
            if (entry.startsWith(QStringLiteral("speak:"))) {
                texts << entry.mid(6);
            }
        }
        return texts;
    }

    QStringList Log;
};
