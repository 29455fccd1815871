#pragma once

#include "editor/speech/ReaderHost.h"
#include "platform/richview/model/RVData.h"

#include <QList>
#include <QString>

class TSRichViewEdit;
class TSpokenDescriptions;
class TRVInnerEditor;

// A checkpoint found by EnumCheckpoints: its name and where it sits.
struct TReaderCheckpoint
{
    QString Name;
    TRVData Data;
    int ItemNo = -1;
    TRVCheckpointInfo Checkpoint;
};

// The readers of a document editor: each returns a piece of the document as one text ready
// to be spoken (the character, word, line, sentence or paragraph at the caret, the selection,
// a range, the whole text), and the moves by sentence and paragraph. They work on the
// innermost editor holding the caret (a cell's while a cell is edited). Objects are read by
// their spoken descriptions, links and misspelled words are announced, and an empty reading
// is the word for a blank. Speaks nothing; only the moves change the caret.
class TEditorReaders
{
public:
    TEditorReaders(IReaderHost &host, const TSpokenDescriptions &descriptions)
        : fHost(host)
        , fEditor(host.ReaderEdit())
        , fDescriptions(descriptions)
    {}

    // Markers of the character and word readers.
    static constexpr char16_t ObjectMarker = 0x0000;  // an object stands where a character was
    static constexpr char16_t LineEndMarker = 0x000D; // beyond the end or before the line's start

    QString CurrentChar() const;
    QChar PriorChar() const;
    // The word at the caret with its first and last item and offset (-1 each when not found).
    QString GetCurrentWordItemNo(int &itemNo1, int &itemNo2, int &offs1, int &offs2) const;
    QString CurrentWord() const;
    QString PriorWord() const;
    QString CurrentLine() const;
    void GetCurrentLineItemNo(int &itemNo1, int &itemNo2, int &offs1, int &offs2) const;
    // Whether an item of the caret's laid-out line carries the tag: lines of a table laid out
    // as Braille text are tagged "tvb_Table".
    bool CurrentLineHasTag(const QString &tag) const;
    QString CurrentSentence() const;
    QString CurrentParaText() const;
    QString GetParaTextByItemNo(int itemNo, int &nextItemNo, bool includeObj) const;
    // The selection; at a cell selection the selected cells' lines, as `selectedCells` gives
    // them (in order, without their keys).
    QString SelectionText() const;
    QString GetTextRange(int itemNo1, int offset1, int itemNo2, int offset2) const;
    QString AllText() const;
    QString GetLineTextAt(const TRVData &rvd, int itemNo, int offset, int &nextItemNo,
                          int &nextOffset) const;

    bool NextSentence();
    bool PriorSentence();
    bool NextParagraph();
    bool PriorParagraph();
    void GoTop();
    void GoBottom();

    static bool IsEndOfSentencePunctuation(QChar ch);
    static bool IsSpace(QChar ch);
    bool IsHyperLinkItem(int itemNo) const;
    // Every checkpoint of rvData and of its tables' cells (row by row), in item order.
    void EnumCheckpoints(const TRVData &rvData, QList<TReaderCheckpoint> &cpList) const;

    // The selected cells' spoken lines, kept by the table handlers; SelectionText reads them.
    void SetSelectedCells(const QStringList *cells) { fSelectedCells = cells; }

private:
    QString CharAt(int direction) const;
    TRVInnerEditor *E() const;
    TRVData D() const;
    bool IsText(const TRVData &d, int itemNo) const;
    bool IsLink(const TRVData &d, int itemNo) const;
    bool IsDelimiter(QChar ch) const;
    QString MarkMisspellings(const TRVData &d, int itemNo, int from, int to) const;
    QString ItemPart(const TRVData &d, int itemNo, int from, int to, bool describe) const;
    QString ReadRange(const TRVData &d, int item1, int offs1, int item2, int offs2, bool lineBreaks,
                      bool describeEnds) const;

    IReaderHost &fHost;
    TSRichViewEdit &fEditor; // the host's widget
    const TSpokenDescriptions &fDescriptions;
    const QStringList *fSelectedCells = nullptr;
};
