#pragma once

#include "platform/richview/formats/RVProgress.h"
#include "settings/Events.h"

#include <QString>
#include <functional>

class QObject;
class TSRichViewEditor;

// The events that the document editor and its tab set raise towards the main window. Like the
// events below this layer, each is optional and `sender` is the raising object.

// Asked before a document tab closes; `canClose` is true on entry and the tab closes only when
// it is still true afterwards.
using TCloseTabEvent = std::function<void(QObject *sender, TSRichViewEditor *srv, bool &canClose)>;

// Asked by the editor's spoken descriptions for an equation (OnGetMathExpr) or a music item
// (OnGetMusicNavMode): mode 2 returns the text to speak, mode 3 opens the navigation window
// and returns an empty text.
using TOnGetMathExpr = std::function<QString(QObject *sender, const QString &text, int mode)>;

// Progress of a document editor's long operation, `percentDone` from 0 to 100.
using TEditorProgressEvent = std::function<void(QObject *sender, TRVLongOperation operation,
                                                TRVProgressStage stage, int percentDone)>;

// The text a progress report shows while a document is read or written in a format
// ("Reading RTF..."); empty for an operation that shows none.
QString FileProgressText(TRVLongOperation operation);
