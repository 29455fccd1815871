#pragma once

#include "settings/EditorDocType.h"

#include <QString>

class QObject;
class TKeyboardShortcut;
class TSRichViewEdit;
struct TUIStrings;

// What the speech readers ask of the document editor they read, beyond its rich-text widget:
// the document kind, the spoken words, the reading settings and the hooks that speak math and
// music. The tab editor answers it, so the readers never include the tab editor.
class IReaderHost
{
public:
    virtual ~IReaderHost() = default;

    // The rich-text widget that is read; it lives as long as the host.
    virtual TSRichViewEdit &ReaderEdit() = 0;
    virtual const TSRichViewEdit &ReaderEdit() const = 0;

    virtual TEditorDocType DocType() const = 0;
    virtual bool BrailleUnicode() const = 0;
    virtual bool UseReader() const = 0;
    virtual bool SpeakExtraInfo() const = 0;
    virtual bool ReadObjectDetail() const = 0;
    virtual const TUIStrings &UIStrings() const = 0;
    virtual const TKeyboardShortcut &KeyboardShortcuts() const = 0;

    // The spoken text of an equation's LaTeX or of a score, through the hooks the program set
    // on the editor (`mode` is a description mode); false when no hook is set.
    virtual bool SpeakMath(const QString &latex, int mode, QString &spoken) const = 0;
    virtual bool SpeakMusic(const QString &text, int mode, QString &spoken) const = 0;
};
