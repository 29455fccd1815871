#include "platform/audio/internal/QtAudioBackend.h"

#include "platform/audio/internal/AudioLog.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QMediaDevices>
#include <QTimer>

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
        fChannels = format.nChannels;
        fSink = std::make_unique<QAudioSink>(fDevice, audioFormat);
        QObject::connect(fSink.get(), &QAudioSink::stateChanged, &fContext,
                         [this](QAudio::State state) { SinkStateChanged(state); });
        ApplyVolume();
        return true;
    }

    bool Close() override
    {
        ++fGeneration;
        fPlaying = false;
        if (fSink) {
            fSink->stop();
            fSink.reset();
        }
        fBuffer.close();
        return true;
    }

    bool Write(const QByteArray &data) override
    {
        if (!fSink) {
            fError = QStringLiteral("The wave output device is not open.");
            return false;
        }
        fSink->stop();
        ++fGeneration;
        fBuffer.close();
        fBuffer.setData(data);
        fBuffer.open(QIODevice::ReadOnly);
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
        if (fSink) {
            fSink->suspend();
        }
        return true;
    }

    bool Restart() override
    {
        if (fSink) {
            fSink->resume();
        }
        return true;
    }

    bool Reset() override
    {
        ++fGeneration;
        fPlaying = false;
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
    void ApplyVolume()
    {
        if (!fSink) {
            return;
        }
        // A mono device follows the left channel; the sink has one volume for all channels.
        const quint32 left = fVolume & 0xFFFF;
        const quint32 right = fVolume >> 16;
        const quint32 level = fChannels == 1 ? left : qMax(left, right);
        fSink->setVolume(qreal(level) / 65535.0);
    }

    void SinkStateChanged(QAudio::State state)
    {
        if (!fPlaying) {
            return;
        }
        // Idle: the buffer ran out, everything was handed to the device.
        if (state == QAudio::IdleState
            || (state == QAudio::StoppedState && fSink->error() != QAudio::NoError)) {
            if (fSink->error() != QAudio::NoError && fSink->error() != QAudio::UnderrunError) {
                qCWarning(lcAudio) << "wave output stopped with error" << fSink->error();
            }
            fPlaying = false;
            fSink->stop();
            // The sink may change state inside start(); done always comes from the event loop,
            // and only for the buffer that is still current then.
            const int generation = fGeneration;
            QTimer::singleShot(0, &fContext, [this, generation] {
                if (generation == fGeneration) {
                    NotifyDone();
                }
            });
        }
    }

    QAudioDevice fDevice;
    QObject fContext;
    std::unique_ptr<QAudioSink> fSink;
    QBuffer fBuffer;
    QString fError;
    quint32 fVolume = 0xFFFFFFFF;
    int fChannels = 1;
    int fGeneration = 0;
    bool fPlaying = false;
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
