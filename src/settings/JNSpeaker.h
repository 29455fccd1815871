#pragma once

#include "settings/Events.h"

#include <QObject>
#include <QString>
#include <memory>

class ISpeechBackend;

// The program's one speaker: every part that talks to the user (confirmations, focus moves,
// progress, document reading) calls SpeakText on the global ScreenReader(). Each utterance
// cuts off the one before it. It never blocks and never fails towards its caller: without a
// speech backend it is silent but still reports what it would have said through OnSpeak.
class TJawsNVDASpeaker : public QObject
{
    Q_OBJECT

public:
    // Takes ownership of `backend`; nullptr gives a silent speaker.
    explicit TJawsNVDASpeaker(std::unique_ptr<ISpeechBackend> backend, QObject *parent = nullptr);
    ~TJawsNVDASpeaker() override;

    // The two Windows screen readers the program was first made for never run here; speech
    // goes to the backend instead.
    bool IsJawsRunning() const { return fIsJawsRunning; }
    bool IsNVDARunning() const { return fIsNVDARunning; }

    // Speaks `text`: nothing at all for an empty text; a single capital letter is spoken as
    // "cap " and the letter. Raises OnSpeak with the text as spoken.
    void SpeakText(const QString &text);

    const TSpeakTextEvent &OnSpeak() const { return fOnSpeak; }
    void SetOnSpeak(TSpeakTextEvent handler) { fOnSpeak = std::move(handler); }

    // The text SpeakText sends for `text`: "cap " before a single upper-case letter (any
    // script), else the text itself.
    static QString SpokenForm(const QString &text);

private:
    bool fIsJawsRunning = false;
    bool fIsNVDARunning = false;
    std::unique_ptr<ISpeechBackend> fBackend;
    TSpeakTextEvent fOnSpeak;
};

// The global speaker. Before InstallScreenReader has run (in tests of other parts, say) it is a
// silent speaker of its own, so callers never need to check for one.
TJawsNVDASpeaker &ScreenReader();

// Makes `speaker` the global speaker and returns the one it replaces (nullptr when that was the
// built-in silent one). Start-up installs the real speaker; shutdown installs nullptr, which
// releases it.
std::unique_ptr<TJawsNVDASpeaker> InstallScreenReader(std::unique_ptr<TJawsNVDASpeaker> speaker);

// The speaker of a normal run: speech-dispatcher, connected in the background.
std::unique_ptr<TJawsNVDASpeaker> CreateDefaultScreenReader();
