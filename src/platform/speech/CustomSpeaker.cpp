#include "platform/speech/CustomSpeaker.h"

#include <algorithm>

TCustomSpeaker::TCustomSpeaker(QObject *parent)
    : QObject(parent)
{
    ResetVoiceSettings();
}

void TCustomSpeaker::ResetVoiceSettings()
{
    // Virtual calls from the base constructor reach the base ranges; an engine with other
    // ranges calls this again from its own constructor.
    fState = ssStopped;
    fVolume = MaxVolume();
    fPitch = (MaxPitch() + MinPitch()) / 2;
    fSpeed = (MaxSpeed() + MinSpeed()) / 2;
}

void TCustomSpeaker::SetEngineName(const QString &name)
{
    if (name != fEngineName) {
        SelectEngine(name);
    }
}

void TCustomSpeaker::SetPitch(int value)
{
    fPitch = std::clamp(value, MinPitch(), MaxPitch());
}

void TCustomSpeaker::SetSpeed(int value)
{
    fSpeed = std::clamp(value, MinSpeed(), MaxSpeed());
}

void TCustomSpeaker::SetVolume(int value)
{
    fVolume = std::clamp(value, MinVolume(), MaxVolume());
}

void TCustomSpeaker::SpeakLine(int index, bool wait)
{
    if (index < 0 || index >= fText.size()) {
        return;
    }
    const QStringList all = fText;
    fText = QStringList{all.at(index)};
    Speak(wait);
    fText = all;
}
