#include "platform/audio/WavePlayer.h"

#include "platform/audio/RiffReader.h"
#include "platform/audio/internal/AudioLog.h"

#include <QEventLoop>
#include <QFile>
#include <QPointer>
#include <QTimer>
#include <cmath>

namespace {

constexpr int kErrorTextLength = 256;
// How long past its expected end a buffer may take before the wait gives up on the device.
constexpr qint64 kEndMarginMs = 2000;

} // namespace

quint16 VolumePercentToChannel(int percent)
{
    const int p = qBound(0, percent, 100);
    return quint16(std::nearbyint(p / 100.0 * 65535.0));
}

int VolumeChannelToPercent(quint16 channel)
{
    return int(std::nearbyint(channel / 65535.0 * 100.0));
}

TWaveSound::TWaveSound(QObject *parent)
    : QObject(parent)
{
    fWaveFormat = MakePcmFormat(1, 8, 11025);
}

TWaveSound::~TWaveSound()
{
    for (QEventLoop *loop : std::as_const(fWaitLoops)) {
        loop->quit();
    }
}

void TWaveSound::SetFormat(int channels, int bitsPerSample, int samplesPerSec)
{
    fWaveFormat = MakePcmFormat(channels, bitsPerSample, samplesPerSec);
}

void TWaveSound::SetVolume(int percent)
{
    const quint32 channel = VolumePercentToChannel(percent);
    fVolume = channel | (channel << 16);
    ApplyVolume(fVolume);
}

int TWaveSound::LeftVolume() const
{
    return VolumeChannelToPercent(quint16(fVolume & 0xFFFF));
}

void TWaveSound::SetLeftVolume(int percent)
{
    fVolume = (fVolume & 0xFFFF0000u) | VolumePercentToChannel(percent);
    ApplyVolume(fVolume);
}

int TWaveSound::RightVolume() const
{
    return VolumeChannelToPercent(quint16(fVolume >> 16));
}

void TWaveSound::SetRightVolume(int percent)
{
    fVolume = (fVolume & 0xFFFFu) | (quint32(VolumePercentToChannel(percent)) << 16);
    ApplyVolume(fVolume);
}

void TWaveSound::SetState(TState state)
{
    fState = state;
    if (state == TState::Stopped) {
        for (QEventLoop *loop : std::as_const(fWaitLoops)) {
            loop->quit();
        }
    }
}

bool TWaveSound::WaitUntilStopped(qint64 expectedMs)
{
    if (fState == TState::Stopped) {
        return true;
    }
    QPointer<TWaveSound> self(this);
    QEventLoop loop;
    QTimer guard;
    guard.setSingleShot(true);
    guard.callOnTimeout([self] {
        if (self && self->fState != TState::Stopped) {
            qCWarning(lcAudio) << "the wave device did not report the end of its buffer";
            self->Stop();
        }
    });
    guard.start(int(qMin<qint64>(expectedMs + kEndMarginMs, 24 * 3600 * 1000)));
    fWaitLoops.append(&loop);
    loop.exec();
    if (!self) {
        return false;
    }
    fWaitLoops.removeOne(&loop);
    return true;
}

TWavePlayer::TWavePlayer(std::unique_ptr<IAudioBackend> backend, QObject *parent)
    : TWaveSound(parent)
    , fHwo(std::move(backend))
{
    // The backend reports from the event loop; the player outlives none of its reports
    // because the backend dies with it.
    fHwo->SetOnDone([this] { DevicePlayed(); });
}

TWavePlayer::~TWavePlayer()
{
    Stop();
    Close();
    fHwo->SetOnDone({});
}

void TWavePlayer::StoreError(const QString &text)
{
    fErrorMsg = text.left(kErrorTextLength);
}

QString TWavePlayer::ErrorMessage() const
{
    const qsizetype nul = fErrorMsg.indexOf(QChar(0));
    return nul < 0 ? fErrorMsg : fErrorMsg.left(nul);
}

void TWavePlayer::ApplyVolume(quint32 volume)
{
    fHwo->SetVolume(volume);
}

bool TWavePlayer::Open()
{
    if (fIsOpened) {
        return true;
    }
    fIsOpened = fHwo->Open(fWaveFormat);
    if (!fIsOpened) {
        Stop();
        StoreError(fHwo->ErrorText());
        return false;
    }
    fHwo->SetVolume(fVolume);
    return true;
}

bool TWavePlayer::Close()
{
    if (!fHwo->Close()) {
        StoreError(fHwo->ErrorText());
        return false;
    }
    fIsOpened = false;
    return true;
}

bool TWavePlayer::Play(const QByteArray &stream)
{
    if (stream.isEmpty()) {
        return true;
    }
    // One buffer at a time: a new one replaces what is still sounding.
    if (fState != TState::Stopped) {
        Stop();
    }
    if (!fIsOpened || !fHwo->Write(stream)) {
        const QString reason
            = fIsOpened ? fHwo->ErrorText() : QStringLiteral("The wave output device is not open.");
        Stop();
        StoreError(reason);
        return false;
    }
    fPlayingMs = fWaveFormat.DurationMs(stream.size());
    SetState(TState::Playing);
    return true;
}

bool TWavePlayer::Play(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        StoreError(file.errorString());
        return false;
    }
    TWaveData wave;
    const TRiffError error = ReadWaveData(file.readAll(), wave);
    if (error != TRiffError::None) {
        StoreError(error == TRiffError::NotRiff ? QStringLiteral("The file is not a RIFF file.")
                   : error == TRiffError::BadFormat
                       ? QStringLiteral("The wave file gives a sound format that cannot be played.")
                       : QStringLiteral("The wave file is damaged or incomplete."));
        return false;
    }
    // The device must be open for the file's own format, not for the one it had before.
    if (fIsOpened && !(fWaveFormat == wave.format)) {
        Stop();
        Close();
    }
    fWaveFormat = wave.format;
    if (!Open() || !Play(wave.data)) {
        return false;
    }
    return WaitUntilStopped(fPlayingMs);
}

bool TWavePlayer::Pause()
{
    if (fState != TState::Playing) {
        return true;
    }
    if (!fHwo->Pause()) {
        StoreError(fHwo->ErrorText());
        return false;
    }
    SetState(TState::Pausing);
    return true;
}

bool TWavePlayer::Resume()
{
    if (fState != TState::Pausing) {
        return true;
    }
    if (!fHwo->Restart()) {
        StoreError(fHwo->ErrorText());
        return false;
    }
    SetState(TState::Playing);
    return true;
}

bool TWavePlayer::Stop()
{
    if (fState == TState::Stopped) {
        return true;
    }
    SetState(TState::Stopped);
    if (!fHwo->Reset()) {
        StoreError(fHwo->ErrorText());
        return false;
    }
    return true;
}

void TWavePlayer::DevicePlayed()
{
    Stop();
    if (fOnPlayed) {
        fOnPlayed(this, fState);
    }
}
