#pragma once

#include "platform/speech/CustomSpeaker.h"
#include "platform/speech/SpokenWords.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QAction;
class QKeyEvent;
class QWidget;

// The words the speaking layer of forms speaks, in English until replaced.
using TLocalStrings = TSpokenWords;

// The widget property that keeps a control silent when it holds this value.
constexpr qint64 kSilentTag = 2147483647;

// A self-voicing layer for a form that works without a screen reader: one event filter over
// the form's widgets that speaks, through a speech engine, the description of the widget
// that gets the focus, check and selection changes, typed characters and words in edits,
// lock keys and menu items. The form owns it; the engine is not owned. Does nothing until it
// is enabled with an engine.
class TSpeakingComponent : public QObject
{
    Q_OBJECT
public:
    // The application may speak a text itself and set externalUse to keep the engine quiet.
    using TSpeakEvent
        = std::function<void(QObject *sender, const QString &text, bool &externalUse)>;
    using TStopEvent = std::function<void(QObject *sender, bool &externalUse)>;
    // May change a widget's description before it is spoken.
    using TBeforeSpeakEvent = std::function<void(QObject *sender, QWidget *control, QString &text)>;

    explicit TSpeakingComponent(QWidget *owner);
    ~TSpeakingComponent() override;

    bool Enabled() const { return fEnabled; }
    // With an engine, true hooks every widget of the owner form and false unhooks them.
    void SetEnabled(bool value);
    TLocalStrings &LocalStrings() { return fLocalStrings; }
    bool SpeakChar() const { return fSpeakChar; }
    void SetSpeakChar(bool value) { fSpeakChar = value; }
    bool SpeakWord() const { return fSpeakWord; }
    void SetSpeakWord(bool value) { fSpeakWord = value; }
    TCustomSpeaker *Speaker() const { return fSpeaker; }
    // Not owned; when the engine goes, every widget is unhooked.
    void SetSpeaker(TCustomSpeaker *speaker);
    void SetOnSpeak(TSpeakEvent e) { fOnSpeak = std::move(e); }
    void SetOnStop(TStopEvent e) { fOnStop = std::move(e); }
    void SetOnBeforeSpeak(TBeforeSpeakEvent e) { fOnBeforeSpeak = std::move(e); }

    void AddControl(QWidget *control);
    void AddAllControls(QWidget *control);
    void RemoveControl(QWidget *control);
    void RemoveAllControls(QWidget *control);
    bool IsHooked(QWidget *control) const { return fHooks.contains(control); }

    // Speaks through the engine (a lone blank as its word), cutting off what was spoken.
    void SpeakText(const QString &text, bool wait = false);
    void Stop();
    void Pause();
    void Resume();

    // The spoken description of a widget, with its label when withLabels is set.
    QString DescribeControl(QWidget *control, bool withLabels) const;
    // The spoken name of a character in an edit.
    QString CharacterSpokenName(QChar ch) const;
    // The word at an edit's caret.
    static QString WordAtCaret(const QString &text, int caret);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct THook
    {
        QPointer<TCustomSpeaker> Speaker; // the engine at the time of hooking
        QList<QMetaObject::Connection> Connections;
    };

    void SpeakFromHook(QWidget *control, const QString &text);
    void SpeakControl(QWidget *control, bool withLabels);
    void KeyDown(QWidget *control, QKeyEvent *event);
    void KeyUp(QWidget *control, QKeyEvent *event);
    void MenuHovered(QWidget *menu, QAction *action);

    QPointer<QWidget> fOwner;
    bool fEnabled = false;
    TLocalStrings fLocalStrings;
    bool fSpeakChar = true;
    bool fSpeakWord = true;
    TSpeakEvent fOnSpeak;
    TStopEvent fOnStop;
    QPointer<TCustomSpeaker> fSpeaker;
    QMetaObject::Connection fSpeakerGone;
    TBeforeSpeakEvent fOnBeforeSpeak;
    QHash<QWidget *, THook> fHooks;
};

// The speaking layer every form of the program can use: the program-wide UI speaker (none
// is ever created here, so forms using it behave as plain forms) and Ctrl+F1, which reads
// the form's status bar when a UI speaker exists.
class TSpeakingForm : public QObject
{
    Q_OBJECT
public:
    // Attaches to `form` (its child): hooks its widgets when a UI speaker exists and is
    // enabled, and reads its first status bar on SpeakStatusBarKey.
    explicit TSpeakingForm(QWidget *form);

    // The program-wide speaking component; null in this program.
    static TSpeakingComponent *GetUISpeaker();
    void AddSpeakingControls();
    QKeyCombination SpeakStatusBarKey() const { return fSpeakStatusBarKey; }
    void SetSpeakStatusBarKey(QKeyCombination key) { fSpeakStatusBarKey = key; }
    // The text Ctrl+F1 reads: the simple text, or every panel's text followed by ", ".
    QString StatusBarText() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *fForm;
    QKeyCombination fSpeakStatusBarKey;
};
