#pragma once

#include "platform/richview/model/RVData.h"
#include "platform/richview/model/RVItem.h"
#include "settings/AppOptions.h"
#include "translation/BrailleConverter.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QString>
#include <memory>
#include <optional>

class TRVDocument;
class TRVStyle;

// Errors of a document translation (TLouisTranslator::ErrorCode after TranslateDoc).
enum TTranslateDocError {
    tdeNone = 0,
    tdeNoDocument = 20,     // the source or the target is no item list
    tdeSameDocument = 21,   // the target is the source
    tdeDocumentClosed = 22, // a document went away while progress was reported
    tdeSourceChanged = 23,  // the source changed while progress was reported
    tdeTableNotCopied = 24, // a table could not be copied into the target
};

// One run of TLouisTranslator::TranslateDoc over one item list (a body, a header or footer,
// or a table cell) into another: the item walk, and the context of the item being translated
// that each kind's step reads and writes. Lives for one call; a table's cells get runs of
// their own. Never throws; a failure clears the target and leaves Error().
//
// The steps of pictures, tactile graphics, music scores, equations and list markers are in
// DocObjectItems.cpp: they take the current item (ItemNo()) and add its translation through
// the helpers below.
class TDocTranslation
{
public:
    // Items take their tables from `options` (TranslationTables.h); ignorePageBreaks drops the
    // page breaks of the source.
    TDocTranslation(TLouisTranslator &translator, const TRVData &from, const TRVData &to,
                    int caretItem, TConvertDirection convertTo, const TBrailleOptions &options,
                    bool ignorePageBreaks);

    // Translates every item. False, with the target cleared, on an error.
    bool Run();
    // The target item the caret item became (see TranslateDoc).
    int MappedCaret() const { return fMappedCaret; }
    const QString &Error() const { return fError; }
    int ErrorCode() const { return fErrorCode; }

private:
    // ----- the walk
    bool CheckArguments();
    bool ReportProgress(int completed);
    int SkipMarkedRegion(int itemNo, bool &skipped);
    void TranslateItem(int itemNo);

    // ----- the kinds of this file
    void TranslateTextRun();
    QString HyperlinkTarget(const QString &text, const QString &sourceTag,
                            const QString &storedTarget, QString &printTarget);
    bool ShowsOwnAddress(const QString &text, const QString &target);
    void TranslatePageField();
    void TranslateSequence();
    void TranslateTable();
    void TranslateTab();

    // ----- the kinds of DocObjectItems.cpp
    void TranslatePicture();
    void TranslateTactileGraphic();
    void TranslateMusic();
    void TranslateEquation();
    void TranslateListMarker();

    // ----- the context of the current item, for every kind's step
    int ItemNo() const { return fItemNo; }
    // A copy of the item (GetItem), with the data of its kind.
    const TCustomRVItemInfo &Item() const { return *fItem; }
    TConvertDirection ConvertTo() const { return fConvertTo; }
    // Translates text with the current item's table and the options' display table.
    QString Translate(const QString &text, TConvertDirection convertTo);
    // The item's tag, and the target paragraph style computed for it.
    const QString &Tag() const { return fTag; }
    int TargetPara() const { return fTargetPara; }
    // The target text style of a source text style: the same font in the Braille font
    // (forward) or the print font (back), with its templates found by name in the target.
    int TargetTextStyle(int sourceStyleNo);
    // The paragraph style an add passes: the target paragraph style while the item's
    // paragraph or line has not started in the target yet, else -1 (continue it).
    int ParaForAdd() const { return fLineStartPending ? fTargetPara : -1; }
    // Call before adding an item's translation, and after it with what was added: the
    // pending paragraph start and page break are taken and the source checkpoint goes on
    // the first item added (or on the last target item when nothing was added).
    void BeginAdd();
    void EndAdd(bool carryCheckpoint = true, bool takePageBreak = true);
    int TargetLength() const;
    // Whether the target's next paragraph start is a paragraph (or a line in the last one).
    void SetParagraphMode(bool allowNewParagraph);
    void MapCaret();
    void Fail(TTranslateDocError code, const QString &key, const QString &defaultText);

    TLouisTranslator &fTranslator;
    TRVData fFrom;
    TRVData fTo;
    QPointer<TRVDocument> fFromDocument;
    QPointer<TRVDocument> fToDocument;
    const int fCaretItem;
    const TConvertDirection fConvertTo;
    const TBrailleOptions fOptions;
    const bool fIgnorePageBreaks;
    bool fBody = false;
    int fItemCount = 0;
    QList<TRVCheckpointEntry> fCheckpoints;

    // Walk state.
    int fStep = 20;
    int fLastPercent = 0;
    bool fPendingPageBreak = false;
    bool fBreakAllowed = true;
    bool fLineStartPending = false;
    int fCurrentTextStyle = 0;
    int fMappedCaret = -1;

    // The current item.
    int fItemNo = -1;
    int fStyle = 0;
    std::unique_ptr<TCustomRVItemInfo> fItem;
    QString fTable; // the item's translation table
    QString fTag;
    QString fStyleName;
    int fSourcePara = 0;
    int fTargetPara = 0;
    std::optional<TRVCheckpointInfo> fCheckpoint;
    int fAddStart = -1;
    int fAddStartLength = 0;
    bool fTargetStarted = false;
    int fParagraphMode = -1; // what the target was last told: -1 nothing yet

    // Style maps of this run (the style sheets only grow while it lives).
    QHash<int, int> fTextStyleMap;
    QHash<QPair<int, QString>, int> fParaStyleMap;

    QString fError;
    int fErrorCode = tdeNone;
};
