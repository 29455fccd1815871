#include "platform/audio/PlaySineWave.h"

#include <QtEndian>
#include <cmath>
#include <numbers>

TPlaySineWave::TPlaySineWave(std::unique_ptr<IAudioBackend> backend, QObject *parent)
    : TWavePlayer(std::move(backend), parent)
{
    SetFormat(1, 32, 44100);
}

void TPlaySineWave::GenerateSineSamples(QByteArray &stream, int frequency, int duration,
                                        int amplitude) const
{
    stream.clear();
    const double sampleRate = fWaveFormat.nSamplesPerSec;
    // Rounding to nearest with halves to even, as the rest of the program rounds.
    const double count = std::nearbyint(duration / 1000.0 * sampleRate);
    if (count <= 0 || sampleRate <= 0) {
        return;
    }
    const qsizetype n = qsizetype(count);
    stream.resize(n * 4);
    char *out = stream.data();
    const double scale = amplitude / 100.0 * 2147483647.0;
    double t = 0;
    for (qsizetype i = 0; i < n; ++i) {
        double value = std::nearbyint(scale * std::sin(2 * std::numbers::pi * frequency * t));
        // An amplitude above 100 % would overflow a 32-bit sample; it clips instead.
        value = std::clamp(value, -2147483648.0, 2147483647.0);
        qToLittleEndian<qint32>(qint32(value), out + i * 4);
        t += 1.0 / sampleRate;
    }
}

bool TPlaySineWave::PlaySine()
{
    QByteArray stream;
    GenerateSineSamples(stream, fFrequency, fDuration, fAmplitude);
    const bool played = Play(stream);
    if (played) {
        WaitUntilStopped(fWaveFormat.DurationMs(stream.size()));
    }
    return played;
}
