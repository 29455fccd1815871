#pragma once

#include "platform/speech/CustomSpeaker.h"

#include <functional>
#include <memory>

// The formats of a speech file, in the order whose ordinal is the audio-format type plus 1.
// Only the PCM formats can be written; the others are listed so that stored ordinals keep
// their meaning.
enum TOutputFormat {
    ofDefault,
    ofNoAssignedFormat,
    ofText,
    ofNonStandardFormat,
    ofExtendedAudioFormat,
    of8kHz8BitMono,
    of8kHz8BitStereo,
    of8kHz16BitMono,
    of8kHz16BitStereo,
    of11kHz8BitMono,
    of11kHz8BitStereo,
    of11kHz16BitMono,
    of11kHz16BitStereo,
    of12kHz8BitMono,
    of12kHz8BitStereo,
    of12kHz16BitMono,
    of12kHz16BitStereo,
    of16kHz8BitMono,
    of16kHz8BitStereo,
    of16kHz16BitMono,
    of16kHz16BitStereo,
    of22kHz8BitMono,
    of22kHz8BitStereo,
    of22kHz16BitMono,
    of22kHz16BitStereo,
    of24kHz8BitMono,
    of24kHz8BitStereo,
    of24kHz16BitMono,
    of24kHz16BitStereo,
    of32kHz8BitMono,
    of32kHz8BitStereo,
    of32kHz16BitMono,
    of32kHz16BitStereo,
    of44kHz8BitMono,
    of44kHz8BitStereo,
    of44kHz16BitMono,
    of44kHz16BitStereo,
    of48kHz8BitMono,
    of48kHz8BitStereo,
    of48kHz16BitMono,
    of48kHz16BitStereo,
    ofTrueSpeech_8kHz1BitMono,
    ofCCITT_ALaw_8kHzMono,
    ofCCITT_ALaw_8kHzStereo,
    ofCCITT_ALaw_11kHzMono,
    ofCCITT_ALaw_11kHzStereo,
    ofCCITT_ALaw_22kHzMono,
    ofCCITT_ALaw_22kHzStereo,
    ofCCITT_ALaw_44kHzMono,
    ofCCITT_ALaw_44kHzStereo,
    ofCCITT_uLaw_8kHzMono,
    ofCCITT_uLaw_8kHzStereo,
    ofCCITT_uLaw_11kHzMono,
    ofCCITT_uLaw_11kHzStereo,
    ofCCITT_uLaw_22kHzMono,
    ofCCITT_uLaw_22kHzStereo,
    ofCCITT_uLaw_44kHzMono,
    ofCCITT_uLaw_44kHzStereo,
    ofADPCM_8kHzMono,
    ofADPCM_8kHzStereo,
    ofADPCM_11kHzMono,
    ofADPCM_11kHzStereo,
    ofADPCM_22kHzMono,
    ofADPCM_22kHzStereo,
    ofADPCM_44kHzMono,
    ofADPCM_44kHzStereo,
    ofGSM610_8kHzMono,
    ofGSM610_11kHzMono,
    ofGSM610_22kHzMono,
    ofGSM610_44kHzMono,
};

// The shape of a PCM output format; a rate of 0 for a format that is not PCM.
struct TPcmShape
{
    int SampleRate = 0;
    int BitsPerSample = 0;
    int Channels = 0;
};
TPcmShape PcmShape(TOutputFormat format);
// The PCM format of that shape; ofDefault when there is none.
TOutputFormat PcmFormat(const TPcmShape &shape);

// Why the last file output failed.
enum class TSpeakFileError {
    None,
    NoEngine,      // the synthesizer could not start (no voice data)
    BadFormat,     // the output format is not PCM
    CannotWrite,   // the file could not be created or written
    Cancelled,     // Stop() was called while the file was being spoken
    SynthesisFail, // the synthesizer refused the text
};

// A word as the engine reaches it: the stream (1 for the first), the byte offset of the word's
// sound in the file's data, and the word's place in the caller's text (UTF-16 units).
using TSpeakerWordEvent
    = std::function<void(int streamNumber, qint64 streamPosition, int charPosition, int length)>;
// File output's progress: characters of the text spoken so far of all of them. The handler
// may let events run; Stop() from there cancels the file.
using TSpeakerProgressEvent = std::function<void(int done, int total)>;

// The speech engine of the program's own reading and sound files. Voices and the sound card
// go through speech-dispatcher on a connection of its own (no service: no voices, and
// speaking to the sound card does nothing); files are synthesized by espeak-ng in a voice of
// the selected voice's language and written as RIFF/WAVE in the chosen PCM format. Pitch,
// speed and volume are engine parameters, so the caller's text reaches the engine unchanged.
class TSpeaker5 : public TCustomSpeaker
{
    Q_OBJECT
public:
    // `connectService` false leaves speech-dispatcher alone (tests, file-only use).
    explicit TSpeaker5(QObject *parent = nullptr, bool connectService = true);
    ~TSpeaker5() override;

    int MaxPitch() const override { return 10; }
    int MaxSpeed() const override { return 10; }
    int MinPitch() const override { return -10; }
    int MinSpeed() const override { return -10; }
    void SetSpeed(int value) override;
    void SetVolume(int value) override;
    TSpeakerState State() const override;

    TOutputFormat OutputFormat() const { return fOutputFormat; }
    void SetOutputFormat(TOutputFormat format) { fOutputFormat = format; }
    bool Mute() const { return fMute; }
    void SetMute(bool mute);
    void SetOnWord(TSpeakerWordEvent handler) { fOnWord = std::move(handler); }
    void SetOnProgress(TSpeakerProgressEvent handler) { fOnProgress = std::move(handler); }

    bool SelectEngine(const QString &name) override;
    // A non-zero Windows language id keeps the voices of that language.
    void GetVoices(int languageId, QStringList &voices) override;
    // Sound card: sent to the service; `wait` pumps events until it has been spoken. File:
    // returns when the file is complete, failed or was cancelled (see FileError()).
    void Speak(bool wait) override;
    // Stops the sound card, or cancels a file being written (which is then removed).
    void Stop() override;
    void Pause() override;
    void Resume() override;

    // The 16-bit mono format at the rate the file engine speaks, which a file takes without
    // a rate conversion; 11,025 Hz when the engine has no such format or cannot start.
    static TOutputFormat EngineFileFormat();
    // Of the last file output; None after a success.
    TSpeakFileError FileError() const { return fFileError; }
    // The language the file output speaks in: the selected voice's, else English.
    QString FileLanguage() const;

private:
    struct TService;
    void SpeakToFile(const QString &text);
    void ApplyServiceSettings();

    TOutputFormat fOutputFormat = of11kHz16BitMono;
    bool fMute = false;
    bool fCancel = false;
    TSpeakFileError fFileError = TSpeakFileError::None;
    TSpeakerWordEvent fOnWord;
    TSpeakerProgressEvent fOnProgress;
    QStringList fLanguages; // each voice's language, beside fEngines
    std::unique_ptr<TService> fService;
};
