#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

// The format of wave data, as a RIFF "fmt " chunk holds it. Only PCM (tag 1) is played.
struct TWaveFormat
{
    quint16 wFormatTag = 1;
    quint16 nChannels = 1;
    quint32 nSamplesPerSec = 11025;
    quint32 nAvgBytesPerSec = 11025;
    quint16 nBlockAlign = 1;
    quint16 wBitsPerSample = 8;
    quint16 cbSize = 0;

    // PCM with a channel count, a sample size the output takes (8, 16, 24 or 32 bits) and a
    // sample rate: the formats a device can be opened for.
    bool IsPlayable() const;
    // Milliseconds that `bytes` of data last in this format; 0 for an unplayable format.
    qint64 DurationMs(qint64 bytes) const;
};

bool operator==(const TWaveFormat &a, const TWaveFormat &b);

// One wave output device as the wave player drives it: open for a format, play one buffer,
// pause, restart, reset. Done is reported from the event loop, never from inside Write, and
// only for a buffer that played to its end (Reset drops the buffer silently).
class IAudioBackend
{
public:
    using TDoneEvent = std::function<void()>;

    virtual ~IAudioBackend() = default;

    virtual bool Open(const TWaveFormat &format) = 0;
    virtual bool Close() = 0;
    // Starts playing `data` (whole blocks of the open format).
    virtual bool Write(const QByteArray &data) = 0;
    virtual bool Pause() = 0;
    virtual bool Restart() = 0;
    virtual bool Reset() = 0;
    // Low 16 bits the left channel, high 16 bits the right one, each 0 to 65535.
    virtual void SetVolume(quint32 volume) = 0;
    // The text of the last failed call (at most 256 characters).
    virtual QString ErrorText() const = 0;

    void SetOnDone(TDoneEvent onDone) { fOnDone = std::move(onDone); }

protected:
    void NotifyDone()
    {
        if (fOnDone) {
            fOnDone();
        }
    }

private:
    TDoneEvent fOnDone;
};

// Plays nothing, but takes as long as the sound would: used where no output device exists
// (as in CI), so that every caller waits and pumps events exactly as it would with sound.
std::unique_ptr<IAudioBackend> CreateSilentAudioBackend();

// The default output device through Qt Multimedia, or the silent backend when the system has
// no output device.
std::unique_ptr<IAudioBackend> CreateAudioBackend();
