#pragma once

#include <QKeyCombination>

class QKeyEvent;

// A key with its Shift, Ctrl and Alt flags.
using TShortCut = QKeyCombination;

// The shortcut a key press stands for: its key with only the Shift, Ctrl and Alt flags (the
// keypad flag dropped), to compare with a TShortCut.
TShortCut ShortCutOfKeyEvent(const QKeyEvent &event);

// The 29 keys of a document editor's speech reading and table navigation. Each editor owns
// one; the reader and table navigation compare every key press with them. The selection keys
// pair Page Up and Page Down with the first and last column and Home and End with the first
// and last row, the reverse of the movement keys, as users of earlier versions know them.
class TKeyboardShortcut
{
public:
    TKeyboardShortcut(); // the default keys

    TShortCut GotoLeftCell() const { return fGotoLeftCell; }
    void SetGotoLeftCell(TShortCut value) { fGotoLeftCell = value; }
    TShortCut GotoRightCell() const { return fGotoRightCell; }
    void SetGotoRightCell(TShortCut value) { fGotoRightCell = value; }
    TShortCut GotoAboveCell() const { return fGotoAboveCell; }
    void SetGotoAboveCell(TShortCut value) { fGotoAboveCell = value; }
    TShortCut GotoBelowCell() const { return fGotoBelowCell; }
    void SetGotoBelowCell(TShortCut value) { fGotoBelowCell = value; }
    TShortCut GotoFirstRow() const { return fGotoFirstRow; }
    void SetGotoFirstRow(TShortCut value) { fGotoFirstRow = value; }
    TShortCut GotoLastRow() const { return fGotoLastRow; }
    void SetGotoLastRow(TShortCut value) { fGotoLastRow = value; }
    TShortCut GotoFirstCol() const { return fGotoFirstCol; }
    void SetGotoFirstCol(TShortCut value) { fGotoFirstCol = value; }
    TShortCut GotoLastCol() const { return fGotoLastCol; }
    void SetGotoLastCol(TShortCut value) { fGotoLastCol = value; }
    TShortCut SelectToFirstCol() const { return fSelectToFirstCol; }
    void SetSelectToFirstCol(TShortCut value) { fSelectToFirstCol = value; }
    TShortCut SelectToLastCol() const { return fSelectToLastCol; }
    void SetSelectToLastCol(TShortCut value) { fSelectToLastCol = value; }
    TShortCut SelectToFirstRow() const { return fSelectToFirstRow; }
    void SetSelectToFirstRow(TShortCut value) { fSelectToFirstRow = value; }
    TShortCut SelectToLastRow() const { return fSelectToLastRow; }
    void SetSelectToLastRow(TShortCut value) { fSelectToLastRow = value; }
    TShortCut SpeakTable() const { return fSpeakTable; }
    void SetSpeakTable(TShortCut value) { fSpeakTable = value; }
    TShortCut SpeakRow() const { return fSpeakRow; }
    void SetSpeakRow(TShortCut value) { fSpeakRow = value; }
    TShortCut SpeakCol() const { return fSpeakCol; }
    void SetSpeakCol(TShortCut value) { fSpeakCol = value; }
    TShortCut SpeakCell() const { return fSpeakCell; }
    void SetSpeakCell(TShortCut value) { fSpeakCell = value; }
    TShortCut GotoPriorSentence() const { return fGotoPriorSentence; }
    void SetGotoPriorSentence(TShortCut value) { fGotoPriorSentence = value; }
    TShortCut GotoNextSentence() const { return fGotoNextSentence; }
    void SetGotoNextSentence(TShortCut value) { fGotoNextSentence = value; }
    TShortCut GotoPriorPara() const { return fGotoPriorPara; }
    void SetGotoPriorPara(TShortCut value) { fGotoPriorPara = value; }
    TShortCut GotoNextPara() const { return fGotoNextPara; }
    void SetGotoNextPara(TShortCut value) { fGotoNextPara = value; }
    TShortCut SpeakDocument() const { return fSpeakDocument; }
    void SetSpeakDocument(TShortCut value) { fSpeakDocument = value; }
    TShortCut SpeakSelText() const { return fSpeakSelText; }
    void SetSpeakSelText(TShortCut value) { fSpeakSelText = value; }
    TShortCut SpeakPara() const { return fSpeakPara; }
    void SetSpeakPara(TShortCut value) { fSpeakPara = value; }
    TShortCut SpeakSentence() const { return fSpeakSentence; }
    void SetSpeakSentence(TShortCut value) { fSpeakSentence = value; }
    TShortCut SpeakLine() const { return fSpeakLine; }
    void SetSpeakLine(TShortCut value) { fSpeakLine = value; }
    TShortCut SpeakWord() const { return fSpeakWord; }
    void SetSpeakWord(TShortCut value) { fSpeakWord = value; }
    TShortCut SpeakChar() const { return fSpeakChar; }
    void SetSpeakChar(TShortCut value) { fSpeakChar = value; }
    TShortCut SpeakFontPara() const { return fSpeakFontPara; }
    void SetSpeakFontPara(TShortCut value) { fSpeakFontPara = value; }
    TShortCut SpeakObject() const { return fSpeakObject; }
    void SetSpeakObject(TShortCut value) { fSpeakObject = value; }

    bool operator==(const TKeyboardShortcut &other) const = default;

private:
    TShortCut fGotoLeftCell;
    TShortCut fGotoRightCell;
    TShortCut fGotoAboveCell;
    TShortCut fGotoBelowCell;
    TShortCut fGotoFirstRow;
    TShortCut fGotoLastRow;
    TShortCut fGotoFirstCol;
    TShortCut fGotoLastCol;
    TShortCut fSelectToFirstCol;
    TShortCut fSelectToLastCol;
    TShortCut fSelectToFirstRow;
    TShortCut fSelectToLastRow;
    TShortCut fSpeakTable;
    TShortCut fSpeakRow;
    TShortCut fSpeakCol;
    TShortCut fSpeakCell;
    TShortCut fGotoPriorSentence;
    TShortCut fGotoNextSentence;
    TShortCut fGotoPriorPara;
    TShortCut fGotoNextPara;
    TShortCut fSpeakDocument;
    TShortCut fSpeakSelText;
    TShortCut fSpeakPara;
    TShortCut fSpeakSentence;
    TShortCut fSpeakLine;
    TShortCut fSpeakWord;
    TShortCut fSpeakChar;
    TShortCut fSpeakFontPara;
    TShortCut fSpeakObject;
};
