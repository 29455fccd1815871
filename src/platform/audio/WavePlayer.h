#pragma once

#include "platform/audio/AudioBackend.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class QEventLoop;

// The state of a wave device; the numbers are those the rest of the program stores.
enum class TState {
    Recording = 0,
    Playing = 1,
    Pausing = 2,
    Stopped = 3,
};

class TWaveSound;
using TPlayNotify = std::function<void(TWaveSound *sender, TState state)>;

// A volume percentage (0 to 100, larger counts as 100, smaller as 0) as one 16-bit channel
// of the device volume, rounded to the nearest value (a half to the even one), and back.
quint16 VolumePercentToChannel(int percent);
int VolumeChannelToPercent(quint16 channel);

// A wave output device for one buffer at a time: open, play, pause, resume, stop. The end of
// a buffer arrives through the event loop; waiting for it always pumps events. Never throws;
// a failing call keeps its reason for ErrorMessage() and returns false.
class TWaveSound : public QObject
{
    Q_OBJECT

public:
    explicit TWaveSound(QObject *parent = nullptr);
    ~TWaveSound() override;

    virtual bool Close() = 0;
    virtual bool Open() = 0;
    virtual bool Pause() = 0;
    // Plays the bytes of `stream` in the current format and returns without waiting.
    virtual bool Play(const QByteArray &stream) = 0;
    // Plays a RIFF/WAVE file and returns when it has ended, pumping events meanwhile.
    virtual bool Play(const QString &fileName) = 0;
    virtual bool Resume() = 0;
    virtual bool Stop() = 0;

    // PCM with the given shape; takes effect at the next Open.
    void SetFormat(int channels, int bitsPerSample, int samplesPerSec);
    const TWaveFormat &WaveFormat() const { return fWaveFormat; }

    TState State() const { return fState; }
    bool IsOpened() const { return fIsOpened; }

    // Percentages of the device volume: Volume sets both channels, the others one each.
    void SetVolume(int percent);
    int LeftVolume() const;
    void SetLeftVolume(int percent);
    int RightVolume() const;
    void SetRightVolume(int percent);

    const TPlayNotify &OnPlayed() const { return fOnPlayed; }
    void SetOnPlayed(TPlayNotify onPlayed) { fOnPlayed = std::move(onPlayed); }

protected:
    virtual void ApplyVolume(quint32 volume) = 0;
    void SetState(TState state);
    // Runs the event loop until the state is Stopped. A device that never reports the end
    // is stopped once `expectedMs` plus a margin have passed. False when the player was
    // destroyed while waiting (then nothing of it may be touched any more).
    bool WaitUntilStopped(qint64 expectedMs);

    bool fIsOpened = false;
    QString fErrorMsg;
    TState fState = TState::Stopped;
    TWaveFormat fWaveFormat;
    TPlayNotify fOnPlayed;
    quint32 fVolume = 0xFFFFFFFF;

private:
    QList<QEventLoop *> fWaitLoops;
};

// The wave player over an audio backend: the system's output device, or the silent backend
// when there is none.
class TWavePlayer : public TWaveSound
{
    Q_OBJECT

public:
    explicit TWavePlayer(std::unique_ptr<IAudioBackend> backend = CreateAudioBackend(),
                         QObject *parent = nullptr);
    ~TWavePlayer() override;

    bool Close() override;
    bool Open() override;
    bool Pause() override;
    bool Play(const QByteArray &stream) override;
    bool Play(const QString &fileName) override;
    bool Resume() override;
    bool Stop() override;

    // The reason of the last failure, at most 256 characters; empty when there is none.
    QString ErrorMessage() const;

protected:
    void ApplyVolume(quint32 volume) override;

private:
    void StoreError(const QString &text);
    void DevicePlayed();

    std::unique_ptr<IAudioBackend> fHwo;
    qint64 fPlayingMs = 0;
};
