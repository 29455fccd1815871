/*
 * Runs espeak-ng and passes its results to a caller's sink before Synthesize() returns.
 * Synthesize() picks a voice, sets the parameters, publishes the sink in a file-wide pointer and
 * starts the library, which calls SynthCallback() with samples and events. The callback forwards
 * them and turns a false answer from the sink into the library's stop value, 1. Since the pointer
 * holds one sink, a synthesis must end before the next begins.
 */
#include "platform/speech/internal/EspeakEngine.h"

#include "platform/speech/internal/SpeechLog.h"

#include <algorithm>
#include <espeak-ng/speak_lib.h>

namespace {

// The sink of the synthesis under way; espeak calls back without a context of ours.
IEspeakSink *sActiveSink = nullptr;

int SynthCallback(short *wav, int numsamples, espeak_EVENT *events)
{
    IEspeakSink *sink = sActiveSink;
    if (!sink) {
        return 1;
    }
    bool go = true;
    for (espeak_EVENT *event = events; event && event->type != espeakEVENT_LIST_TERMINATED;
         ++event) {
        if (event->type == espeakEVENT_WORD) {
            sink->Word(event->audio_position, event->text_position, event->length);
        }
        if (event->type == espeakEVENT_WORD || event->type == espeakEVENT_SENTENCE) {
            // The call stands before `&& go` so that the sink still gets this report when an
            // earlier one in the batch answered false.
            go = sink->Progress(event->text_position) && go;
        }
    }
    if (wav && numsamples > 0) {
        go = sink->Samples(wav, numsamples) && go;
    }
    return go ? 0 : 1;
}

} // namespace

TEspeakEngine::TEspeakEngine()
{
    const int rate
        = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT);
    if (rate <= 0) {
        qCWarning(lcSpeech) << "espeak-ng found no voice data";
        return;
    }
    // Stays 0 after a failed start, which makes Ready() false and keeps the destructor from
    // terminating a library that did not start.
    fSampleRate = rate;
}

TEspeakEngine::~TEspeakEngine()
{
    if (fSampleRate > 0) {
        espeak_Terminate();
    }
}

TEspeakEngine &EspeakEngine()
{
    static TEspeakEngine engine;
    return engine;
}

bool TEspeakEngine::SelectLanguage(const QString &language)
{
    if (language == fLanguage) {
        return true;
    }
    // The full tag first ("en-us"), then its language ("en").
    const QStringList tries{language, language.section(QLatin1Char('-'), 0, 0)};
    for (const QString &tag : tries) {
        const QByteArray bytes = tag.toUtf8();
        espeak_VOICE voice{};
        voice.languages = bytes.constData();
        if (espeak_SetVoiceByProperties(&voice) == EE_OK) {
            // The requested tag is kept, not the one that matched: if "en-us" was only found as
            // "en", the next "en-us" request returns at once.
            fLanguage = language;
            return true;
        }
    }
    return false;
}

bool TEspeakEngine::Synthesize(const std::u32string &text, const TEspeakSettings &settings,
                               IEspeakSink &sink)
{
    if (!Ready()) {
        return false;
    }
    if (!SelectLanguage(settings.Language) && !SelectLanguage(QStringLiteral("en"))) {
        qCWarning(lcSpeech) << "espeak-ng has no voice for" << settings.Language;
        return false;
    }
    espeak_SetParameter(espeakRATE,
                        std::clamp(settings.Rate, espeakRATE_MINIMUM, espeakRATE_MAXIMUM), 0);
    espeak_SetParameter(espeakPITCH, std::clamp(settings.Pitch, 0, 100), 0);
    espeak_SetParameter(espeakVOLUME, std::clamp(settings.Volume, 0, 200), 0);
    espeak_SetParameter(espeakPUNCTUATION,
                        settings.SpeakPunctuation ? espeakPUNCT_ALL : espeakPUNCT_NONE, 0);
    // wchar_t is UTF-32 here, which is what espeak reads as wide characters.
    const std::wstring wide(text.begin(), text.end());
    // Set for each synthesis: the callback is the library's global, which other code may set.
    espeak_SetSynthCallback(SynthCallback);
    sActiveSink = &sink;
    // The size is in bytes and counts the terminating zero: for "ab" it is 3 characters of 4
    // bytes, 12.
    const espeak_ERROR result = espeak_Synth(wide.c_str(), (wide.size() + 1) * sizeof(wchar_t), 0,
                                             POS_CHARACTER, 0, espeakCHARS_WCHAR, nullptr, nullptr);
    espeak_Synchronize();
    // The sink belongs to the caller and may be gone after the return; with null here, a later
    // callback just asks the library to stop.
    sActiveSink = nullptr;
    return result == EE_OK;
}
