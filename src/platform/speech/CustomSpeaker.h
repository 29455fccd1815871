#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

enum TSpeechOutput { soFile, soAudio };
enum TSpeakerState { ssSpeaking, ssStopped, ssPaused };

// A speech engine that reads a text aloud with a synthetic voice or renders it into a sound
// file, independently of the screen reader: the installed voices, the text to speak, pitch,
// speed and volume within the engine's ranges, and a state. Engine-neutral: each engine
// derives from it and gives the voices and the speaking itself.
class TCustomSpeaker : public QObject
{
    Q_OBJECT
public:
    explicit TCustomSpeaker(QObject *parent = nullptr);

    const QStringList &Engines() const { return fEngines; }
    const QString &EngineName() const { return fEngineName; }
    // Selects the voice of that name when it differs from the current one.
    virtual void SetEngineName(const QString &name);
    const QString &FileName() const { return fFileName; }
    void SetFileName(const QString &fileName) { fFileName = fileName; }
    TSpeechOutput Output() const { return fOutput; }
    void SetOutput(TSpeechOutput output) { fOutput = output; }
    const QStringList &Text() const { return fText; }
    void SetText(const QStringList &lines) { fText = lines; }
    bool SpeakPunc() const { return fSpeakPunc; }
    void SetSpeakPunc(bool value) { fSpeakPunc = value; }

    // Values are clamped to the engine's range.
    virtual int Pitch() const { return fPitch; }
    virtual int Speed() const { return fSpeed; }
    virtual int Volume() const { return fVolume; }
    virtual TSpeakerState State() const { return fState; }
    virtual void SetPitch(int value);
    virtual void SetSpeed(int value);
    virtual void SetVolume(int value);
    virtual void SetState(TSpeakerState state) { fState = state; }
    virtual int MaxPitch() const { return 20; }
    virtual int MaxSpeed() const { return 20; }
    virtual int MaxVolume() const { return 100; }
    virtual int MinPitch() const { return 0; }
    virtual int MinSpeed() const { return 0; }
    virtual int MinVolume() const { return 0; }

    // Makes the named voice current; false when the engine has no such voice.
    virtual bool SelectEngine(const QString &name) = 0;
    // The voices for a language id (0: all).
    virtual void GetVoices(int languageId, QStringList &voices) = 0;
    // Speaks the whole text, its lines joined by line breaks; waits for the end when asked.
    virtual void Speak(bool wait) = 0;
    // Speaks one line of the text; nothing for a line that does not exist.
    void SpeakLine(int index, bool wait);
    virtual void Stop() = 0;
    virtual void Pause() = 0;
    virtual void Resume() = 0;

protected:
    // Sets the ranges' defaults; engines call it once their ranges are known.
    void ResetVoiceSettings();

    QStringList fEngines;
    QString fEngineName;

private:
    QString fFileName;
    TSpeechOutput fOutput = soAudio;
    TSpeakerState fState = ssStopped;
    QStringList fText;
    bool fSpeakPunc = false;
    int fSpeed = 10;
    int fVolume = 100;
    int fPitch = 10;
};
