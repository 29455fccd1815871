#pragma once

#include "platform/audio/WavePlayer.h"

// A sine tone player: mono, 32-bit samples, 44100 Hz; by default 200 Hz for 100 ms at 20 %
// of full scale. Open it once before playing.
class TPlaySineWave : public TWavePlayer
{
    Q_OBJECT

public:
    explicit TPlaySineWave(std::unique_ptr<IAudioBackend> backend = CreateAudioBackend(),
                           QObject *parent = nullptr);

    int Amplitude() const { return fAmplitude; } // percent of full scale
    void SetAmplitude(int amplitude) { fAmplitude = amplitude; }
    int Duration() const { return fDuration; } // milliseconds
    void SetDuration(int duration) { fDuration = duration; }
    int Frequency() const { return fFrequency; } // hertz
    void SetFrequency(int frequency) { fFrequency = frequency; }

    // Plays one tone of the current frequency, duration and amplitude and returns when it
    // has ended, pumping events meanwhile. False at once when the player is not open.
    bool PlaySine();

    // The samples of one tone at the current sample rate, as 32-bit little-endian integers.
    void GenerateSineSamples(QByteArray &stream, int frequency, int duration, int amplitude) const;

private:
    int fAmplitude = 20;
    int fDuration = 100;
    int fFrequency = 200;
};
