#pragma once

#include "translation/BraillePaginator.h"
#include "translation/TranslationTables.h"

#include <functional>
#include <vector>

class TLouisTranslator;
class TRVDocument;

// A caret of a rich document as the page layout takes and gives it. On entry ItemNo is the
// item holding the caret (inside the cell when TableItemNo names the table whose cell Row,
// Col holds it; -1 otherwise) and Offset the place in it (1 = before the first character);
// ItemNo -1 asks for no caret. On return ItemNo is the target line and Offset the 1-based
// column of the caret in it.
struct TCaretPos
{
    int ItemNo = -1;
    int Offset = 0;
    int TableItemNo = -1;
    int Row = -1;
    int Col = -1;
};

// How the layout hands on its blocks of lines: as laid out, or passed through conversion
// tables towards Braille ASCII or towards Unicode Braille. Callers keep these numbers.
enum TBrailleEncoding {
    beNone = 0,
    beToAscii = 1,
    beToUnicode = 2,
};

// Takes the laid-out lines one by one, in order; it may move a line's text away.
using TLineSink = std::function<void(TBrailleLine &line)>;

// The laid-out lines of a Braille rich document, before they are written into a target:
// what BraillePlainText writes. Reads the settings (AppConfig) at the moment of the call;
// items take their tables from its Braille options (TranslationTables.h), and an encoding
// other than beNone passes every block through the `conversion` tables. `caretPos` as there.
std::vector<TBrailleLine> LayoutBraillePages(TLouisTranslator &translator, TRVDocument &source,
                                             TCaretPos &caretPos, bool wrap,
                                             TBrailleCopyMode brMode, TBrailleEncoding encoding,
                                             const TTranslationTables &conversion = {});
// The same lines handed to `sink` while the layout runs, each as soon as it is final, so
// that a whole book's lines are never held at once. `caretPos` is set when it returns.
void LayoutBraillePages(TLouisTranslator &translator, TRVDocument &source, TCaretPos &caretPos,
                        bool wrap, TBrailleCopyMode brMode, TBrailleEncoding encoding,
                        const TTranslationTables &conversion, const TLineSink &sink);
