#pragma once

#include <QString>
#include <string>

// What one synthesis reports: the samples at the engine's rate (16-bit mono), the words with
// their 1-based code-point places, and how far it has come. A false answer stops the synthesis.
class IEspeakSink
{
public:
    virtual ~IEspeakSink() = default;
    virtual bool Samples(const short *samples, int count) = 0;
    virtual void Word(int audioMs, int textPosition, int length) = 0;
    virtual bool Progress(int textPosition) = 0;
};

struct TEspeakSettings
{
    QString Language = QStringLiteral("en"); // a language tag ("en-us", "de")
    int Rate = 175;                          // words per minute
    int Pitch = 50;                          // 0..100
    int Volume = 100;                        // 0..100 is silence to normal
    bool SpeakPunctuation = false;
};

// The program's one espeak-ng engine, in synchronous mode: the library holds global state, so
// there is one engine per process, used from the GUI thread only. Started on first use.
class TEspeakEngine
{
public:
    TEspeakEngine();
    ~TEspeakEngine();
    TEspeakEngine(const TEspeakEngine &) = delete;
    TEspeakEngine &operator=(const TEspeakEngine &) = delete;

    // False when the engine found no voice data.
    bool Ready() const { return fSampleRate > 0; }
    // Hz of the samples it delivers.
    int SampleRate() const { return fSampleRate; }
    // Speaks `text` into the sink; returns when done. False when the engine refused the text or
    // the language; a stop asked for by the sink is no failure.
    bool Synthesize(const std::u32string &text, const TEspeakSettings &settings, IEspeakSink &sink);

private:
    bool SelectLanguage(const QString &language);

    int fSampleRate = 0;
    QString fLanguage;
};

TEspeakEngine &EspeakEngine();
