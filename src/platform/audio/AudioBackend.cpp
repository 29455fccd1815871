#include "platform/audio/AudioBackend.h"

#include "platform/audio/internal/QtAudioBackend.h"

#include <QTimer>

bool TWaveFormat::IsPlayable() const
{
    const bool sampleSizeOk = wBitsPerSample == 8 || wBitsPerSample == 16 || wBitsPerSample == 32;
    return wFormatTag == 1 && nChannels > 0 && nSamplesPerSec > 0 && sampleSizeOk
           && nBlockAlign == nChannels * wBitsPerSample / 8;
}

qint64 TWaveFormat::DurationMs(qint64 bytes) const
{
    const qint64 bytesPerSecond = qint64(nSamplesPerSec) * nBlockAlign;
    if (!IsPlayable() || bytesPerSecond <= 0 || bytes <= 0) {
        return 0;
    }
    return (bytes * 1000 + bytesPerSecond - 1) / bytesPerSecond;
}

bool operator==(const TWaveFormat &a, const TWaveFormat &b)
{
    return a.wFormatTag == b.wFormatTag && a.nChannels == b.nChannels
           && a.nSamplesPerSec == b.nSamplesPerSec && a.nAvgBytesPerSec == b.nAvgBytesPerSec
           && a.nBlockAlign == b.nBlockAlign && a.wBitsPerSample == b.wBitsPerSample
           && a.cbSize == b.cbSize;
}

namespace {

// Keeps time with a single-shot timer that runs as long as the data would sound.
class TSilentAudioBackend : public IAudioBackend
{
public:
    TSilentAudioBackend()
    {
        fTimer.setSingleShot(true);
        fTimer.setTimerType(Qt::PreciseTimer);
        fTimer.callOnTimeout([this] {
            fRemainingMs = 0;
            NotifyDone();
        });
    }

    bool Open(const TWaveFormat &format) override
    {
        if (!format.IsPlayable()) {
            fError = QStringLiteral("The wave format is not supported.");
            return false;
        }
        fFormat = format;
        fOpen = true;
        return true;
    }

    bool Close() override
    {
        fTimer.stop();
        fOpen = false;
        return true;
    }

    bool Write(const QByteArray &data) override
    {
        if (!fOpen) {
            fError = QStringLiteral("The wave output device is not open.");
            return false;
        }
        // A zero-length timer still fires from the event loop, never inside this call.
        fTimer.start(int(qMin<qint64>(fFormat.DurationMs(data.size()), 24 * 3600 * 1000)));
        return true;
    }

    bool Pause() override
    {
        if (fTimer.isActive()) {
            fRemainingMs = qMax(0, fTimer.remainingTime());
            fTimer.stop();
            fPaused = true;
        }
        return true;
    }

    bool Restart() override
    {
        if (fPaused) {
            fPaused = false;
            fTimer.start(fRemainingMs);
        }
        return true;
    }

    bool Reset() override
    {
        fTimer.stop();
        fPaused = false;
        fRemainingMs = 0;
        return true;
    }

    void SetVolume(quint32) override {}
    QString ErrorText() const override { return fError; }

private:
    QTimer fTimer;
    TWaveFormat fFormat;
    QString fError;
    int fRemainingMs = 0;
    bool fOpen = false;
    bool fPaused = false;
};

} // namespace

std::unique_ptr<IAudioBackend> CreateSilentAudioBackend()
{
    return std::make_unique<TSilentAudioBackend>();
}

std::unique_ptr<IAudioBackend> CreateAudioBackend()
{
    if (std::unique_ptr<IAudioBackend> device = CreateQtAudioBackend()) {
        return device;
    }
    return CreateSilentAudioBackend();
}
