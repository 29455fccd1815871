#pragma once

#include "translation/BraillePageHeads.h"

#include <QString>
#include <functional>
#include <vector>

// One paragraph of the plain Braille target: a hard line, or with soft lines the lines of a
// source paragraph joined (DisplayLines of them).
struct TBrailleLine
{
    QString Text;
    int DisplayLines = 1;
    // "BeginPic" on the first line of a tactile graphic, "EndPic" on its last; empty on others.
    QString NewTag;
    int GraphicRes = 0; // the graphic's dot distance index, on its "BeginPic" line
};

struct TPaginatorOptions
{
    int CPL = 0;
    int LPP = 0;
    bool HardLines = true; // form feeds at page starts (except for BRA and BRL)
    TBrailleCopyMode BrMode = bcmPrint;
    bool RemoveTopBlankLines = false;
};

// The page layout state of one plain-Braille layout: fills pages of exactly LPP lines with
// running heads, keeps blocks together, breaks pages and marks them with form feeds, and
// collects the target's lines. Blocks are lines ended by CR LF, with soft line ends and
// table row marks (see BrailleText.h).
class TBraillePaginator
{
public:
    TBraillePaginator(const TPaginatorOptions &options,
                      std::function<TPageHeadFoot(int page)> headFoot,
                      std::function<QString(const QString &)> convert = {});

    // Step of every source paragraph: a new page when the last one is full.
    void BeginParagraph();
    // A page break before the paragraph: the rest of the page stays blank.
    void PageBreakBefore();
    // Places a laid-out segment. Rows of a table (between row marks) are kept with their
    // separator when `keepRows`; `keep` moves a block that does not fit to the next page.
    void PlaceSegment(const QString &segment, bool keep, bool keepRows);
    // An empty paragraph at the top of a page with RemoveTopBlankLines set: true when it is
    // dropped.
    bool DropTopBlankLine();
    // The end of the document: a started page with a footer is filled and closed.
    void Finish();

    // The character the caret mark stands for (null: none, the mark is just removed).
    void SetHiddenChar(QChar c) { fHiddenChar = c; }
    QChar HiddenChar() const { return fHiddenChar; }

    int Page() const { return fPage; }
    int Used() const { return fUsed; }
    int HFLines() const { return fHfLines; }
    const TPaginatorOptions &Options() const { return fOptions; }
    // Lines a block of n lines would leave free on the page.
    int RoomAfter(int n) const { return fOptions.LPP - (fUsed + fHfLines + n); }
    // Lines written so far, the ones already handed on by TakeLines included.
    int LineCount() const { return fTaken + int(fLines.size()); }
    bool LastLineBlank() const;
    // The lines still held: line LineCount() - Lines().size() onwards.
    std::vector<TBrailleLine> &Lines() { return fLines; }
    const std::vector<TBrailleLine> &Lines() const { return fLines; }
    // Hands the held lines before line `upTo` to `sink`, oldest first, and lets them go; the
    // last line written is always kept, for the blank-line rules. A layout that streams its
    // pages keeps only the lines it may still change.
    void TakeLines(int upTo, const std::function<void(TBrailleLine &)> &sink);
    int TakenLines() const { return fTaken; }
    // The display lines of the lines handed on.
    int TakenDisplayLines() const { return fTakenDisplayLines; }
    const TPageHeadFoot &CurrentHeads() const { return fHeads; }

    // Where the caret mark was written: target paragraph and 1-based column; -1 when none.
    int CaretLine() const { return fCaretLine; }
    int CaretColumn() const { return fCaretColumn; }

    // AddBrailleLines: writes a block as target paragraphs.
    void AddBlock(const QString &block);
    void StartPage();

private:
    void CloseFullPage();

    TPaginatorOptions fOptions;
    std::function<TPageHeadFoot(int)> fHeadFoot;
    std::function<QString(const QString &)> fConvert;
    std::vector<TBrailleLine> fLines;
    int fTaken = 0;
    int fTakenDisplayLines = 0;
    TPageHeadFoot fHeads;
    int fPage = 0;
    int fUsed = 0;
    int fHfLines = 0;
    int fRemaining = 0;
    bool fNewPage = false;
    QChar fHiddenChar;
    int fCaretLine = -1;
    int fCaretColumn = 0;
};
