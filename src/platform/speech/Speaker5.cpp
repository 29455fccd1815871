/*
 * Speaks text through the speech-dispatcher service, or renders it with the eSpeak engine into a
 * WAV file, depending on the output chosen. Live speech is asynchronous: Speak records the message
 * id in a set shared by all speakers, a callback on the library's thread removes it, and State
 * looks it up under a mutex. File output runs to its end inside Speak: samples and word positions
 * go through TWaveFileSink, which converts them, writes them and calls the events. Stop serves
 * both ways, by cancelling the service's messages and by setting the flag the sink watches.
 */
#include "platform/speech/Speaker5.h"

#include "platform/speech/internal/EspeakEngine.h"
#include "platform/speech/internal/SpeechLog.h"

#include <QCoreApplication>
#include <QFile>
#include <QThread>
#include <algorithm>
#include <cmath>
#include <libspeechd.h>
#include <mutex>
#include <samplerate.h>
#include <set>

// Relies on the formats being numbered without gaps, four variants to a rate. An index of 10 gives
// rate 10 / 4 = 2, so 12000 Hz, and variant 10 % 4 = 2, so 16-bit mono. Anything outside the range
// gives an empty shape, which SpeakToFile recognises by its sample rate of 0.
TPcmShape PcmShape(TOutputFormat format)
{
    if (format < of8kHz8BitMono || format > of48kHz16BitStereo) {
        return {};
    }
    static constexpr int kRates[] = {8000, 11025, 12000, 16000, 22050, 24000, 32000, 44100, 48000};
    const int index = format - of8kHz8BitMono;
    const int variant = index % 4; // 8-bit mono, 8-bit stereo, 16-bit mono, 16-bit stereo
    return {kRates[index / 4], variant < 2 ? 8 : 16, variant % 2 == 0 ? 1 : 2};
}

// The inverse of PcmShape, found by trying the formats in turn, so that the numbering is written
// down in one place. A shape that no format has gives ofDefault.
TOutputFormat PcmFormat(const TPcmShape &shape)
{
    for (int format = of8kHz8BitMono; format <= of48kHz16BitStereo; ++format) {
        const TPcmShape candidate = PcmShape(TOutputFormat(format));
        if (candidate.SampleRate == shape.SampleRate
            && candidate.BitsPerSample == shape.BitsPerSample
            && candidate.Channels == shape.Channels) {
            return TOutputFormat(format);
        }
    }
    return ofDefault;
}

namespace {

// The messages that speech-dispatcher has not finished, across every connection: its ids are
// unique per service, and its callbacks come on the library's own thread without a context.
std::mutex &PendingMutex()
{
    // Created on first use, which the language makes safe between threads, so the callback does
    // not depend on the order in which globals are set up.
    static std::mutex mutex;
    return mutex;
}
// Touch this set just while holding PendingMutex: the callback erases from it on another thread.
std::set<size_t> &PendingMessages()
{
    static std::set<size_t> messages;
    return messages;
}
// Registered for the end and for the cancelling of a message, as both mean that it is no longer
// being spoken. Erasing an id that is not in the set does nothing.
void MessageEnded(size_t msgId, size_t, SPDNotificationType)
{
    std::lock_guard lock(PendingMutex());
    PendingMessages().erase(msgId);
}

// A Windows language id's primary language (its low ten bits) as the ISO code the services
// use; the languages the program's translation tables cover.
QString LanguageOfId(int languageId)
{
    struct TPrimary
    {
        int Id;
        const char *Code;
    };
    static constexpr TPrimary kPrimaries[] = {
        {0x01, "ar"}, {0x02, "bg"}, {0x03, "ca"}, {0x04, "zh"}, {0x05, "cs"}, {0x06, "da"},
        {0x07, "de"}, {0x08, "el"}, {0x09, "en"}, {0x0a, "es"}, {0x0b, "fi"}, {0x0c, "fr"},
        {0x0d, "he"}, {0x0e, "hu"}, {0x0f, "is"}, {0x10, "it"}, {0x11, "ja"}, {0x12, "ko"},
        {0x13, "nl"}, {0x14, "nb"}, {0x15, "pl"}, {0x16, "pt"}, {0x18, "ro"}, {0x19, "ru"},
        {0x1a, "hr"}, {0x1b, "sk"}, {0x1d, "sv"}, {0x1f, "tr"}, {0x22, "uk"}, {0x24, "sl"},
        {0x25, "et"}, {0x26, "lv"}, {0x27, "lt"}, {0x2a, "vi"}, {0x39, "hi"}, {0x3e, "ms"},
    };
    // The upper bits name the region and are dropped: 0x0409 and 0x0809 both give 0x09, so "en".
    // An id that is not in the table gives an empty code, for which GetVoices finds no voice.
    const int primary = languageId & 0x3ff;
    for (const TPrimary &entry : kPrimaries) {
        if (entry.Id == primary) {
            return QLatin1String(entry.Code);
        }
    }
    return QString();
}

// Compares the part before the first hyphen, so a voice for "en-US" fits "en". Norwegian voices
// may be marked "no" as well as "nb", and both are accepted.
bool SameLanguage(const QString &voiceLanguage, const QString &code)
{
    const QString primary = voiceLanguage.section(QLatin1Char('-'), 0, 0).toLower();
    return primary == code || (code == QLatin1String("nb") && primary == QLatin1String("no"));
}

// Writes the low byte first whatever the machine's own order is, as WAV files require: 0x1234
// becomes 34 12.
void PutLe16(char *at, quint16 value)
{
    at[0] = char(value & 0xff);
    at[1] = char(value >> 8);
}

void PutLe32(char *at, quint32 value)
{
    for (int i = 0; i < 4; ++i) {
        at[i] = char((value >> (8 * i)) & 0xff);
    }
}

// The canonical 44-byte RIFF/WAVE head of PCM data of `dataBytes` bytes.
QByteArray WaveHeader(const TPcmShape &shape, quint32 dataBytes)
{
    QByteArray header(44, '\0');
    char *h = header.data();
    // The bytes of one sample across all channels: 16-bit stereo gives 2 * 16 / 8 = 4, and at
    // 44100 Hz a byte rate of 176400.
    const quint16 blockAlign = quint16(shape.Channels * shape.BitsPerSample / 8);
    std::memcpy(h, "RIFF", 4);
    // The RIFF size leaves out its own 8-byte start: 44 - 8 = 36 bytes of header, plus the data.
    PutLe32(h + 4, 36 + dataBytes);
    std::memcpy(h + 8, "WAVEfmt ", 8);
    PutLe32(h + 16, 16);
    PutLe16(h + 20, 1); // PCM
    PutLe16(h + 22, quint16(shape.Channels));
    PutLe32(h + 24, quint32(shape.SampleRate));
    PutLe32(h + 28, quint32(shape.SampleRate) * blockAlign);
    PutLe16(h + 32, blockAlign);
    PutLe16(h + 34, quint16(shape.BitsPerSample));
    std::memcpy(h + 36, "data", 4);
    PutLe32(h + 40, dataBytes);
    return header;
}

// One file being written: the synthesizer's samples, converted to the file's rate and shape.
class TWaveFileSink : public IEspeakSink
{
public:
    // Keeps references to the file, the index list and the cancel flag, so all three have to
    // outlive the sink. The flag is read anew each time and thus shows a Stop made while the file
    // is being written.
    TWaveFileSink(QFile &file, const TPcmShape &shape, int engineRate, const QList<int> &utf16Of,
                  TSpeakerWordEvent onWord, TSpeakerProgressEvent onProgress, const bool &cancel)
        : fFile(file)
        , fShape(shape)
        , fRatio(double(shape.SampleRate) / engineRate)
        , fUtf16Of(utf16Of)
        , fOnWord(std::move(onWord))
        , fOnProgress(std::move(onProgress))
        , fCancel(cancel)
        , fConverts(shape.SampleRate != engineRate)
    {
        // A converter is made just when the rates differ. It works on one channel, because the
        // engine's sound is mono and is spread over the channels later, in Write. If it cannot be
        // made, Ok reports it.
        if (fConverts) {
            int error = 0;
            fConverter = src_new(SRC_SINC_FASTEST, 1, &error);
        }
    }
    ~TWaveFileSink() override
    {
        if (fConverter) {
            src_delete(fConverter);
        }
    }

    // Useful both before and after the synthesis: before, it tells whether a needed converter
    // exists; after, whether all writing and converting went well.
    bool Ok() const { return (fConverter || !fConverts) && !fWriteFailed; }
    quint32 DataBytes() const { return fDataBytes; }

    bool Samples(const short *samples, int count) override
    {
        if (fConverts) {
            Convert(samples, count, false);
        } else {
            Write(samples, count);
        }
        // False asks the engine to stop, after a failed write or a cancel.
        return !fWriteFailed && !fCancel;
    }

    void Word(int audioMs, int textPosition, int length) override
    {
        if (!fOnWord) {
            return;
        }
        // The engine counts code points from 1; the caller's text is UTF-16.
        const int first = Utf16At(textPosition - 1);
        // The end is looked up separately, as a word's length may differ between the two
        // countings. After one character that takes two UTF-16 units and a space, a word of 2 at
        // position 3 covers code points 2 to 4, which map to 3 and 5.
        const int end = Utf16At(textPosition - 1 + length);
        const qint64 blockAlign = fShape.Channels * fShape.BitsPerSample / 8;
        // The offset counts sound data without the header: 500 ms at 22050 Hz in 16-bit mono is
        // 11025 samples, or 22050 bytes. Multiplying by the block size last keeps it on a whole
        // sample, and 64 bits are needed because 48000 Hz would overflow 32 bits after about 45
        // seconds.
        const qint64 bytes = qint64(audioMs) * fShape.SampleRate / 1000 * blockAlign;
        fOnWord(1, bytes, first, end - first);
    }

    bool Progress(int textPosition) override
    {
        // Positions that repeat or go back are not reported, so the listener sees progress move
        // forward only. The cancel flag is read after the event, so a Stop made inside it takes
        // effect at once.
        if (fOnProgress && textPosition > fLastProgress) {
            fLastProgress = textPosition;
            fOnProgress(Utf16At(textPosition - 1), int(fUtf16Of.size()) - 1);
        }
        return !fCancel;
    }

    // The converter holds back some samples while it waits for more input. This call after the
    // last Samples gets them out; without it the end of the sound would be missing.
    void Finish()
    {
        if (fConverts) {
            Convert(nullptr, 0, true);
        }
    }

private:
    // Clamping keeps a place outside the text from reading past the list. The list has its end
    // entry even for an empty text, so there is always something to return.
    int Utf16At(int codePoint) const
    {
        return fUtf16Of.at(std::clamp(codePoint, 0, int(fUtf16Of.size()) - 1));
    }

    void Convert(const short *samples, int count, bool last)
    {
        if (!fConverter || fWriteFailed) {
            return;
        }
        fIn.resize(count);
        if (count > 0) {
            src_short_to_float_array(samples, fIn.data(), count);
        }
        SRC_DATA data{};
        data.data_in = fIn.data();
        data.input_frames = count;
        data.src_ratio = fRatio;
        data.end_of_input = last ? 1 : 0;
        // Room for the expected output and a reserve: 1000 samples at ratio 2 get 2256 places. The
        // final call has no input and works with the 256 alone, in as many rounds as it needs.
        fOut.resize(std::size_t(count * fRatio) + 256);
        do {
            data.data_out = fOut.data();
            data.output_frames = long(fOut.size());
            if (src_process(fConverter, &data) != 0) {
                fWriteFailed = true;
                return;
            }
            const int frames = int(data.output_frames_gen);
            fSamples.resize(frames);
            for (int i = 0; i < frames; ++i) {
                // Filtering can push a loud sound slightly beyond 1.0. Without the clamp such a
                // value would not fit a 16-bit sample and would be heard as a crack.
                fSamples[i] = short(std::lround(std::clamp(fOut[i], -1.0f, 1.0f) * 32767.0f));
            }
            Write(fSamples.data(), frames);
            data.data_in += data.input_frames_used;
            // The converter may take just part of the input at a time, so the loop goes on until
            // all is used. In the final call it goes on until a round gives no more frames.
            data.input_frames -= data.input_frames_used;
        } while (data.input_frames > 0 || (last && data.output_frames_gen > 0));
    }

    // Mono samples at the file's rate, in the file's sample size and channels.
    void Write(const short *samples, int count)
    {
        if (count == 0 || fWriteFailed) {
            return;
        }
        const int bytesPerSample = fShape.BitsPerSample / 8;
        fBytes.resize(qsizetype(count) * bytesPerSample * fShape.Channels);
        char *out = fBytes.data();
        for (int i = 0; i < count; ++i) {
            // The same mono sample is written once for each channel. For 8 bits the upper byte is
            // moved up by 128: -32768 becomes 0, silence 128 and 32767 becomes 255.
            const qint16 sample = samples[i];
            for (int c = 0; c < fShape.Channels; ++c) {
                if (bytesPerSample == 1) {
                    *out++ = char((sample >> 8) + 128); // 8-bit PCM is unsigned
                } else {
                    PutLe16(out, quint16(sample));
                    out += 2;
                }
            }
        }
        // A short write, such as on a full disk, counts as a failure. Bytes are added to the total
        // just after a full write, as the final header is made from it.
        if (fFile.write(fBytes) != fBytes.size()) {
            fWriteFailed = true;
            return;
        }
        fDataBytes += quint32(fBytes.size());
    }

    QFile &fFile;
    TPcmShape fShape;
    double fRatio;
    const QList<int> &fUtf16Of;
    TSpeakerWordEvent fOnWord;
    TSpeakerProgressEvent fOnProgress;
    const bool &fCancel;
    bool fConverts; // the file's rate is not the engine's
    SRC_STATE *fConverter = nullptr;
    std::vector<float> fIn;
    std::vector<float> fOut;
    std::vector<short> fSamples;
    QByteArray fBytes;
    quint32 fDataBytes = 0;
    int fLastProgress = 0;
    bool fWriteFailed = false;
};

} // namespace

// The state of the service connection, which it owns and closes. Connection stays null when there
// is no service, and the methods that use it check for that.
struct TSpeaker5::TService
{
    SPDConnection *Connection = nullptr;
    size_t LastMessage = 0;
    bool Paused = false;
    // The names the service knows the voices by. Entry i belongs to entry i of fEngines and
    // fLanguages, so the three lists have to grow together.
    QStringList VoiceNames;

    ~TService()
    {
        if (Connection) {
            spd_close(Connection);
        }
    }
};

TSpeaker5::TSpeaker5(QObject *parent, bool connectService)
    : TCustomSpeaker(parent)
    , fService(std::make_unique<TService>())
{
    // Has to come before ApplyServiceSettings below, which sends the values set here. At this
    // point virtual calls reach this class's own ranges.
    ResetVoiceSettings();
    if (connectService) {
        // No start of the service here: the screen reader's speaker starts it, and a slow start
        // must not hold the window.
        char *error = nullptr;
        fService->Connection
            = spd_open2("tvb", "speaker", nullptr, SPD_MODE_THREADED, nullptr, 0, &error);
        free(error);
    }
    if (SPDConnection *connection = fService->Connection) {
        // The callbacks are set before the notifications are switched on, so that none arrives
        // without a receiver. They need the threaded mode the connection was opened with.
        connection->callback_end = MessageEnded;
        connection->callback_cancel = MessageEnded;
        spd_set_notification_on(connection, SPD_END);
        spd_set_notification_on(connection, SPD_CANCEL);
        if (SPDVoice **voices = spd_list_synthesis_voices(connection)) {
            for (SPDVoice **voice = voices; *voice; ++voice) {
                const QString name = QString::fromUtf8((*voice)->name);
                const QString language = QString::fromUtf8((*voice)->language);
                fService->VoiceNames << name;
                fLanguages << language;
                fEngines << QStringLiteral("%1 (%2)").arg(name, language);
            }
            free_spd_voices(voices);
        }
        if (!fEngines.isEmpty()) {
            fEngineName = fEngines.first();
        }
        ApplyServiceSettings();
    } else {
        qCDebug(lcSpeech) << "no speech service: the speaker has no voices";
    }
    SetOutput(soAudio);
}

TSpeaker5::~TSpeaker5() = default;

// Sends all settings at once, so the setters need not know which one the service lacks. Without a
// connection nothing is lost: the values stay in the object, and SpeakToFile reads them there.
void TSpeaker5::ApplyServiceSettings()
{
    SPDConnection *connection = fService->Connection;
    if (!connection) {
        return;
    }
    // The service counts from -100 to 100. Pitch and speed are multiplied by 10; a volume of 0 to
    // 100 is spread over the range, so 50 becomes 0. Muting sends the lowest volume and leaves the
    // stored one for later.
    spd_set_voice_pitch(connection, Pitch() * 10);
    spd_set_voice_rate(connection, Speed() * 10);
    spd_set_volume(connection, fMute ? -100 : Volume() * 2 - 100);
    spd_set_punctuation(connection, SpeakPunc() ? SPD_PUNCT_ALL : SPD_PUNCT_NONE);
    const int index = fEngines.indexOf(fEngineName);
    if (index >= 0) {
        spd_set_synthesis_voice(connection, fService->VoiceNames.at(index).toUtf8().constData());
    }
}

void TSpeaker5::SetSpeed(int value)
{
    TCustomSpeaker::SetSpeed(value);
    ApplyServiceSettings();
}

void TSpeaker5::SetVolume(int value)
{
    TCustomSpeaker::SetVolume(value);
    ApplyServiceSettings();
}

void TSpeaker5::SetMute(bool mute)
{
    fMute = mute;
    ApplyServiceSettings();
}

TSpeakerState TSpeaker5::State() const
{
    // A paused message has not ended and is still in the set, so the pause has to be tested first
    // or it would show as speaking.
    if (fService->Paused) {
        return ssPaused;
    }
    std::lock_guard lock(PendingMutex());
    return PendingMessages().count(fService->LastMessage) ? ssSpeaking : ssStopped;
}

bool TSpeaker5::SelectEngine(const QString &name)
{
    // Speech stops even when the name turns out to be unknown; the current voice then stays as it
    // was.
    Stop();
    if (!fEngines.contains(name)) {
        return false;
    }
    fEngineName = name;
    ApplyServiceSettings();
    return true;
}

void TSpeaker5::GetVoices(int languageId, QStringList &voices)
{
    voices.clear();
    const QString code = languageId != 0 ? LanguageOfId(languageId) : QString();
    for (int i = 0; i < fEngines.size(); ++i) {
        // An id that is not 0 but has no known code matches no voice, rather than all of them.
        if (languageId == 0 || (!code.isEmpty() && SameLanguage(fLanguages.at(i), code))) {
            voices << fEngines.at(i);
        }
    }
}

TOutputFormat TSpeaker5::EngineFileFormat()
{
    const TEspeakEngine &engine = EspeakEngine();
    // Names the format that needs no resampling, the engine's own rate in 16-bit mono. If the
    // engine is not ready or its rate has no format, 11025 Hz is given.
    const TOutputFormat format
        = engine.Ready() ? PcmFormat({engine.SampleRate(), 16, 1}) : ofDefault;
    return format == ofDefault ? of11kHz16BitMono : format;
}

// The synthesizer for files takes a language, not a voice of the service, so the current voice's
// language is used, and English when there is none.
QString TSpeaker5::FileLanguage() const
{
    const int index = fEngines.indexOf(fEngineName);
    const QString language = index >= 0 ? fLanguages.at(index) : QString();
    return language.isEmpty() ? QStringLiteral("en") : language.toLower();
}

void TSpeaker5::Speak(bool wait)
{
    const QString text = Text().join(QLatin1Char('\n'));
    if (Output() == soFile) {
        // Returns when the file is finished or has failed, whatever `wait` says.
        SpeakToFile(text);
        return;
    }
    SPDConnection *connection = fService->Connection;
    if (!connection) {
        return;
    }
    // Sent again before the text because some setters, such as SetSpeakPunc, only store their
    // value.
    ApplyServiceSettings();
    fService->Paused = false;
    const int id = spd_say(connection, SPD_TEXT, text.toUtf8().constData());
    if (id < 0) {
        qCDebug(lcSpeech) << "the speech service refused a text";
        return;
    }
    {
        // The lock has its own block so that it is released before the loop below: State takes the
        // same mutex, which cannot be locked twice by one thread.
        std::lock_guard lock(PendingMutex());
        PendingMessages().insert(size_t(id));
    }
    fService->LastMessage = size_t(id);
    // Handling events keeps the window alive during the wait, so other calls to this object can
    // come in. A pause keeps the loop waiting until Resume or Stop; a newer text replaces
    // LastMessage, and the loop then waits for that one.
    while (wait && State() != ssStopped) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
}

void TSpeaker5::Stop()
{
    // Ends a file being written when Stop is called from one of its events. SpeakToFile clears the
    // flag when it starts, so a Stop made earlier does not cancel the next file.
    fCancel = true;
    fService->Paused = false;
    if (fService->Connection) {
        spd_cancel(fService->Connection);
    }
}

void TSpeaker5::Pause()
{
    // The flag follows the service's answer, so State does not report a pause that was refused.
    if (fService->Connection && spd_pause(fService->Connection) == 0) {
        fService->Paused = true;
    }
}

void TSpeaker5::Resume()
{
    if (fService->Connection && spd_resume(fService->Connection) == 0) {
        fService->Paused = false;
    }
}

// The format and the engine are checked before the file is opened, because opening empties a file
// that already exists. Problems are left in fFileError, as nothing is returned.
void TSpeaker5::SpeakToFile(const QString &text)
{
    fCancel = false;
    fFileError = TSpeakFileError::None;
    const TPcmShape shape = PcmShape(fOutputFormat);
    if (shape.SampleRate == 0) {
        fFileError = TSpeakFileError::BadFormat;
        return;
    }
    TEspeakEngine &engine = EspeakEngine();
    if (!engine.Ready()) {
        fFileError = TSpeakFileError::NoEngine;
        return;
    }
    QFile file(FileName());
    // The header goes in with a length of 0 to hold its 44 bytes; the true length is known after
    // the synthesis, and the header is then written over this one.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(WaveHeader(shape, 0)) != 44) {
        fFileError = TSpeakFileError::CannotWrite;
        return;
    }

    // The engine reports places in code points: the UTF-16 index of each one, and the end.
    const std::u32string codePoints = text.toStdU32String();
    QList<int> utf16Of;
    utf16Of.reserve(qsizetype(codePoints.size()) + 1);
    int utf16 = 0;
    for (char32_t c : codePoints) {
        utf16Of.append(utf16);
        // A code point above 0xffff takes two UTF-16 units. For a text with one such character
        // between two letters the list becomes 0, 1, 3, 4, where 4 is the end.
        utf16 += c > 0xffff ? 2 : 1;
    }
    utf16Of.append(utf16);

    TEspeakSettings settings;
    settings.Language = FileLanguage();
    // Speed -10..10 spans a third to three times the normal rate, as voices of other engines do.
    settings.Rate = int(std::lround(175.0 * std::pow(3.0, Speed() / 10.0)));
    settings.Pitch = 50 + Pitch() * 5;
    settings.Volume = fMute ? 0 : Volume();
    settings.SpeakPunctuation = SpeakPunc();

    TWaveFileSink sink(file, shape, engine.SampleRate(), utf16Of, fOnWord, fOnProgress, fCancel);
    // A sink that could not get its converter skips the synthesis, and the checks below then
    // report it.
    bool spoken = sink.Ok() && engine.Synthesize(codePoints, settings, sink);
    if (spoken) {
        sink.Finish();
    }
    // The order matters: a cancel or a failed write can also make the synthesis end early, so
    // these are tested before the engine is blamed. The header is completed just when none of them
    // applies.
    if (fCancel) {
        fFileError = TSpeakFileError::Cancelled;
    } else if (!sink.Ok()) {
        fFileError = TSpeakFileError::CannotWrite;
    } else if (!spoken) {
        fFileError = TSpeakFileError::SynthesisFail;
    } else if (!file.seek(0) || file.write(WaveHeader(shape, sink.DataBytes())) != 44) {
        fFileError = TSpeakFileError::CannotWrite;
    }
    file.close();
    // A file that failed or was cancelled is removed, so no half-written sound is left behind. It
    // is closed first, which also writes out what is still buffered.
    if (fFileError != TSpeakFileError::None) {
        file.remove();
    }
    fCancel = false;
}
