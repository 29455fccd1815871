#pragma once

#include "platform/richview/formats/RVProgress.h"

#include <QString>
#include <functional>

class QObject;
class TSRichViewEditor;

// The events that the speaker, the translator, the music library object, the document editor,
// its tab set and the find and go-to dialogs raise towards the main window. Every one is
// optional: a raiser checks that its handler is set before calling it and relies on nothing
// but what the type returns. `sender` is the raising object (or, for dialog buttons, the
// pressed button), so a handler shared by several raisers can tell them apart.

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

// Asked before a document tab closes; `canClose` is true on entry and the tab closes only when
// it is still true afterwards.
using TCloseTabEvent = std::function<void(QObject *sender, TSRichViewEditor *srv, bool &canClose)>;

// Asked by the editor's spoken descriptions for an equation (OnGetMathExpr) or a music item
// (OnGetMusicNavMode): mode 2 returns the text to speak, mode 3 opens the navigation window
// and returns an empty text.
using TOnGetMathExpr = std::function<QString(QObject *sender, const QString &text, int mode)>;

// The translation of a page-number, page-count or list-marker text with the item's table.
using TTranslateNumberEvent = std::function<QString(const QString &number, const QString &table)>;

// Progress of a document editor's long operation, `percentDone` from 0 to 100.
using TEditorProgressEvent = std::function<void(QObject *sender, TRVLongOperation operation,
                                                TRVProgressStage stage, int percentDone)>;
