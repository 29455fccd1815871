#include "platform/audio/internal/QtAudioBackend.h"

#include "platform/audio/internal/AudioLog.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QElapsedTimer>
#include <QMediaDevices>
#include <QTimer>
#include <algorithm>

namespace {

QAudioFormat::SampleFormat SampleFormatOf(quint16 bitsPerSample)
{
    switch (bitsPerSample) {
    case 8:
        return QAudioFormat::UInt8; // 8-bit PCM is unsigned
    case 16:
        return QAudioFormat::Int16;
    case 32:
        return QAudioFormat::Int32;
    default:
        return QAudioFormat::Unknown;
    }
}

class TQtAudioBackend : public IAudioBackend
{
public:
    explicit TQtAudioBackend(const QAudioDevice &device)
        : fDevice(device)
    {
        fFinish.setSingleShot(true);
        fFinish.setTimerType(Qt::PreciseTimer);
        fFinish.callOnTimeout([this] { Finish(); });
    }

    ~TQtAudioBackend() override { Close(); }

    bool Open(const TWaveFormat &format) override
    {
        Close();
        QAudioFormat audioFormat;
        audioFormat.setSampleRate(int(format.nSamplesPerSec));
        audioFormat.setChannelCount(format.nChannels);
        audioFormat.setSampleFormat(SampleFormatOf(format.wBitsPerSample));
        if (!format.IsPlayable() || !fDevice.isFormatSupported(audioFormat)) {
            fError = QStringLiteral("The wave format is not supported by %1.")
                         .arg(fDevice.description());
            return false;
        }
        fFormat = format;
        fAudioFormat = audioFormat;
        MakeSink();
        return true;
    }

    bool Close() override
    {
        Reset();
        fSink.reset();
        return true;
    }

    bool Write(const QByteArray &data) override
    {
        if (!fSink) {
            fError = QStringLiteral("The wave output device is not open.");
            return false;
        }
        Reset();
        // A fresh stream per buffer: a stopped sink that is started again can take a second
        // before the sound server takes its data.
        MakeSink();
        fBuffer.setData(data);
        fBuffer.open(QIODevice::ReadOnly);
        fExpectedMs = fFormat.DurationMs(data.size());
        fPlayedMs = 0;
        fClock.start();
        fPlaying = true;
        fSink->start(&fBuffer);
        if (fSink->error() == QAudio::OpenError || fSink->error() == QAudio::FatalError) {
            fPlaying = false;
            fError = QStringLiteral("The wave output device could not start playing.");
            return false;
        }
        return true;
    }

    bool Pause() override
    {
        if (fSink && fPlaying && !fPaused) {
            fPaused = true;
            fPlayedMs += fClock.elapsed();
            fFinish.stop();
            fSink->suspend();
        }
        return true;
    }

    bool Restart() override
    {
        if (fSink && fPaused) {
            fPaused = false;
            fClock.start();
            fSink->resume();
            if (fDrained) {
                ScheduleFinish();
            }
        }
        return true;
    }

    bool Reset() override
    {
        fFinish.stop();
        fPlaying = false;
        fPaused = false;
        fDrained = false;
        if (fSink) {
            fSink->stop();
        }
        fBuffer.close();
        return true;
    }

    void SetVolume(quint32 volume) override
    {
        fVolume = volume;
        ApplyVolume();
    }

    QString ErrorText() const override { return fError; }

private:
    void MakeSink()
    {
        fSink = std::make_unique<QAudioSink>(fDevice, fAudioFormat);
        QObject::connect(fSink.get(), &QAudioSink::stateChanged, &fContext,
                         [this](QAudio::State state) { SinkStateChanged(state); });
        ApplyVolume();
    }

    void ApplyVolume()
    {
        if (!fSink) {
            return;
        }
        // A mono device follows the left channel; the sink has one volume for all channels.
        const quint32 left = fVolume & 0xFFFF;
        const quint32 right = fVolume >> 16;
        const quint32 level = fFormat.nChannels == 1 ? left : qMax(left, right);
        fSink->setVolume(qreal(level) / 65535.0);
    }

    void SinkStateChanged(QAudio::State state)
    {
        if (!fPlaying) {
            return;
        }
        if (state == QAudio::StoppedState && fSink->error() != QAudio::NoError) {
            qCWarning(lcAudio) << "wave output stopped with error" << fSink->error();
            fDrained = true;
            fExpectedMs = 0;
            ScheduleFinish();
        } else if (state == QAudio::IdleState && !fDrained) {
            // Idle means all data went to the sound server, not that it has sounded: the
            // buffer is done once its playing time has passed.
            fDrained = true;
            ScheduleFinish();
        }
    }

    void ScheduleFinish()
    {
        const qint64 remaining = fExpectedMs - (fPlayedMs + fClock.elapsed());
        fFinish.start(int(std::clamp<qint64>(remaining, 0, 24 * 3600 * 1000)));
    }

    void Finish()
    {
        if (!fPlaying) {
            return;
        }
        fPlaying = false;
        fDrained = false;
        fSink->stop();
        fBuffer.close();
        NotifyDone();
    }

    QAudioDevice fDevice;
    QObject fContext;
    std::unique_ptr<QAudioSink> fSink;
    QBuffer fBuffer;
    QTimer fFinish;
    QElapsedTimer fClock;
    TWaveFormat fFormat;
    QAudioFormat fAudioFormat;
    QString fError;
    quint32 fVolume = 0xFFFFFFFF;
    qint64 fExpectedMs = 0;
    qint64 fPlayedMs = 0;
    bool fPlaying = false;
    bool fPaused = false;
    bool fDrained = false;
};

} // namespace

std::unique_ptr<IAudioBackend> CreateQtAudioBackend()
{
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull()) {
        return nullptr;
    }
    return std::make_unique<TQtAudioBackend>(device);
}
