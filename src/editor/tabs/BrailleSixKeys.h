#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

class QKeyEvent;
class QWidget;

// Six-key Braille typing: six letter keys stand for the six dots of a cell, the keys of one
// cell are pressed together, and releasing the first of them types that cell as one
// character. One key-event filter serves the document editors and every other control.

// The six keys of a mode in dot order: "FDSJKL" for mode 1, "VCXM,." for mode 2, empty for
// any other mode.
QString SixKeyString(int mode);

// The dot pattern (bit k-1 for dot k) of the held keys: character k of `keys` is dot k; a
// letter "A" to "Z" stands for its key, "," and "." for the comma and full-stop keys, any
// other character for no key. `heldKeys` holds Qt key codes.
int SixKeyDots(const QList<int> &heldKeys, const QString &keys);

// The character of a dot pattern 1..63: U+2800 + dots, or its Braille ASCII character.
// U+0000 for a pattern outside 1..63.
QChar SixKeyCell(int dots, bool unicode);

// Which keys reach a control under six-key typing.
enum TSixKeyTarget {
    // A document editor: every key press with Ctrl or Alt goes on, since the editor's
    // commands (clipboard, undo, reading and table keys) arrive as key presses.
    sktDocument = 0,
    // An ordinary control (edit box): of the key presses with Ctrl or Alt, only Ctrl+A, C, V
    // and X and keys that type no character go on.
    sktControl = 1
};

// True when a key press goes on to a control under six-key typing: keys that type no
// character (arrows, Delete, Escape, function keys), Backspace, Tab, Enter and the space bar,
// and the Ctrl and Alt keys that `target` lets through. Every other typed character is
// swallowed.
bool SixKeyPasses(int key, Qt::KeyboardModifiers modifiers, const QString &text,
                  TSixKeyTarget target);

// The key-event filter of six-key typing. It watches one or more widgets (a document
// editor's body, header and footer editors, or one edit box) with one key string and one
// output form of its own, so filters of different controls never change each other's mode.
// It tracks the keys held from their presses and releases (auto-repeats change nothing),
// recomputes the chord at every key press while keys are down, and on the first release
// sends the chord's cell to the widget being typed in as a key press with that text. It
// never owns the widgets it watches; it stops watching a widget that is destroyed.
class TSixKeyFilter : public QObject
{
    Q_OBJECT

public:
    explicit TSixKeyFilter(TSixKeyTarget target, QObject *parent = nullptr);

    // 0 off (every event goes on untouched), 1 "FDSJKL", 2 "VCXM,."; any other value is off.
    int Mode() const { return fMode; }
    void SetMode(int mode);
    const QString &Keys() const { return fKeys; }
    bool Active() const { return !fKeys.isEmpty(); }
    // Cells typed as Unicode Braille (true) or Braille ASCII (false).
    bool Unicode() const { return fUnicode; }
    void SetUnicode(bool unicode) { fUnicode = unicode; }
    TSixKeyTarget Target() const { return fTarget; }

    // Starts or stops filtering the key events of `widget`; watching twice watches once.
    void Watch(QWidget *widget);
    void Unwatch(QWidget *widget);
    bool IsWatching(const QWidget *widget) const;
    int WatchCount() const { return int(fWatched.size()); }

    // The cell the held chord will type on the next release; U+0000 when none.
    QChar PendingCell() const { return fPending; }

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool KeyPress(QWidget *widget, QKeyEvent *event);
    void KeyRelease(QWidget *widget, QKeyEvent *event);
    void Forget(QObject *widget);

    TSixKeyTarget fTarget;
    int fMode = 0;
    QString fKeys;
    bool fUnicode = false;
    QList<QPointer<QWidget>> fWatched;
    // Held keys by native scan code (the Qt key when there is none), with the Qt key each
    // had when it went down, so a release under another Shift state still finds its key.
    QHash<quint32, int> fHeld;
    QChar fPending;
    bool fDelivering = false;
};

// Puts a control under six-key typing with its own key string and output form (mode 1
// "FDSJKL", any other non-zero mode "VCXM,."), or takes it out again (mode 0). A null
// control is ignored. The control owns the filter made for it, so nothing dangles when the
// control goes first; calling it again for the same control only changes that control.
void SetSixKeyInput(QWidget *control, int mode, bool unicode);

// The filter SetSixKeyInput gave `control`; null when the control is not under six-key typing.
TSixKeyFilter *SixKeyInputFilter(const QWidget *control);
