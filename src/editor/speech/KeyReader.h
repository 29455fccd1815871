#pragma once

#include "platform/richview/view/SRichViewEdit.h"

#include <QSet>
#include <QString>

class IReaderHost;
class TEditorReaders;
class TSpokenDescriptions;
class TTableNavigator;

// The selection bounds the reader last fetched, shared by every editor: the Shift+Up and
// Shift+Down readings compare the new bounds with these to find what was added or removed.
struct TReaderSelBounds
{
    int StartItemNo = -1;
    int StartOffs = -1;
    int EndItemNo = -1;
    int EndOffs = -1;

    bool IsSet() const { return StartItemNo != -1; }
    bool operator==(const TReaderSelBounds &other) const = default;
};

// The speech of a document editor after each key: the key-down reading (deletions), the
// announcement of the caret trying to leave the document, and the key-up reader that works
// out what the caret moved over, what was selected, or what a reading shortcut asks for, and
// speaks one text through the global screen reader. Owned by the editor, which installs it.
class TKeyReader
{
public:
    TKeyReader(IReaderHost &host, TEditorReaders &readers, const TSpokenDescriptions &descriptions,
               TTableNavigator &tables);

    // Before the editor acts on the key; may set key to 0 to keep the editor from acting.
    void KeyDown(int &key, Qt::KeyboardModifiers shift);
    // After the key is released; `text` is what the key typed. May set key to 0.
    void KeyUp(int &key, Qt::KeyboardModifiers shift, const QString &text);
    void CaretGetOut(TRVGetOutDirection direction);

    // The bounds shared by all editors; the main window resets them when the active tab
    // changes, as item numbers of one document mean nothing in another.
    static TReaderSelBounds &SelBounds();
    static void ResetSelBounds() { SelBounds() = TReaderSelBounds(); }

private:
    enum TSelMark { smNone, smSelected, smUnselected };

    void ReadLeftRight(int key, Qt::KeyboardModifiers shift, QString &reading, TSelMark &mark,
                       QString &fontInfo);
    void ReadUpDown(int key, Qt::KeyboardModifiers shift, QString &reading, TSelMark &mark);
    bool ReadShortcut(int &key, Qt::KeyboardModifiers shift, QString &reading, bool &matched);
    void Speak(QString reading, TSelMark mark, const QString &fontInfo);
    // The item at the caret, or the next one when the caret stands at the end of a text
    // item and a next item exists.
    int ItemAtOrAfterCaret(bool &isNext) const;
    // A one-character reading as its spoken name.
    QString Named(const QString &reading) const;
    QString TakePending();
    void FetchSelBounds();

    IReaderHost &fHost;
    TSRichViewEdit &fEditor; // the host's widget
    TEditorReaders &fReaders;
    const TSpokenDescriptions &fDescriptions;
    TTableNavigator &fTables;

    bool caretGetOut = false;
    bool readStyleName = false;
    int selection = 0;
    int firstParaItem = -1;
    int caretPageNo = -1;
    int fTabFromRow = -1; // the row of the cell that Tab left
    QSet<int> fPressed;   // keys pressed in this editor and not yet released
};
