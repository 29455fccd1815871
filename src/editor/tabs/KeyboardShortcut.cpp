#include "editor/tabs/KeyboardShortcut.h"

#include <QKeyEvent>

TShortCut ShortCutOfKeyEvent(const QKeyEvent &event)
{
    const Qt::KeyboardModifiers kept
        = event.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    return QKeyCombination(kept, Qt::Key(event.key()));
}

TKeyboardShortcut::TKeyboardShortcut()
{
    const auto alt = Qt::AltModifier;
    const auto shiftAlt = Qt::ShiftModifier | Qt::AltModifier;
    const auto ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
    const auto ctrlAlt = Qt::ControlModifier | Qt::AltModifier;
    const auto ctrl = Qt::ControlModifier;
    const auto shift = Qt::ShiftModifier;

    fGotoLeftCell = alt | Qt::Key_Left;
    fGotoRightCell = alt | Qt::Key_Right;
    fGotoAboveCell = alt | Qt::Key_Up;
    fGotoBelowCell = alt | Qt::Key_Down;
    fGotoFirstRow = alt | Qt::Key_PageUp;
    fGotoLastRow = alt | Qt::Key_PageDown;
    fGotoFirstCol = alt | Qt::Key_Home;
    fGotoLastCol = alt | Qt::Key_End;
    // The selection keys swap rows and columns against the movement keys on purpose.
    fSelectToFirstCol = shiftAlt | Qt::Key_PageUp;
    fSelectToLastCol = shiftAlt | Qt::Key_PageDown;
    fSelectToFirstRow = shiftAlt | Qt::Key_Home;
    fSelectToLastRow = shiftAlt | Qt::Key_End;
    fSpeakTable = ctrlShift | Qt::Key_T;
    fSpeakRow = ctrlShift | Qt::Key_R;
    fSpeakCol = ctrlShift | Qt::Key_C;
    fSpeakCell = ctrlShift | Qt::Key_E;
    fGotoPriorSentence = ctrlAlt | Qt::Key_Left;
    fGotoNextSentence = ctrlAlt | Qt::Key_Right;
    fGotoPriorPara = ctrl | Qt::Key_Up;
    fGotoNextPara = ctrl | Qt::Key_Down;
    fSpeakDocument = QKeyCombination(Qt::Key_F7);
    fSpeakSelText = ctrl | Qt::Key_F7;
    fSpeakPara = shift | Qt::Key_F6;
    fSpeakSentence = ctrl | Qt::Key_F6;
    fSpeakLine = QKeyCombination(Qt::Key_F6);
    fSpeakWord = ctrl | Qt::Key_F5;
    fSpeakChar = QKeyCombination(Qt::Key_F5);
    fSpeakFontPara = QKeyCombination(Qt::Key_F4);
    fSpeakObject = shift | Qt::Key_F5;
}
