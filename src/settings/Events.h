#pragma once

#include <QString>
#include <functional>

class QObject;

// The events that the speaker, the translator, the music library object and the dialogs'
// controls raise towards the main window; the document editor's own events are in
// editor/EditorEvents.h. Every one is optional: a raiser checks that its handler is set before
// calling it and relies on nothing but what the type returns. `sender` is the raising object
// (or, for dialog buttons, the pressed button), so a handler shared by several raisers can
// tell them apart.

// A plain notification (tab changed, find/replace/close pressed, go to, kind changed).
using TNotifyEvent = std::function<void(QObject *sender)>;

// Progress of long work: `msg` to show, `completed` of `total` done. The translator's
// OnTranslating (TTranslateEvent) and the music library object's OnTranslating
// (TProgressEvent) are one type, so that one handler serves both.
using TProgressEvent
    = std::function<void(QObject *sender, const QString &msg, int completed, int total)>;
using TTranslateEvent = TProgressEvent;

// Turns an error code of the raiser into a text; an empty text means "use your own".
using TErrorEvent = std::function<QString(QObject *sender, int errCode)>;

// Called after every utterance of the speaker with the text as spoken.
using TSpeakTextEvent = std::function<void(QObject *sender, const QString &text)>;
