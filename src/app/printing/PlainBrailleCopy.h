#pragma once

#include "translation/BraillePageHeads.h"
#include "translation/BraillePlainText.h"
#include "translation/TranslationTables.h"

#include <QByteArray>
#include <QLatin1String>
#include <QStringList>

struct TBrailleOptions;

// The rules of the plain-Braille copies that printing and Braille files are made from: which
// conversion between Braille ASCII and Unicode Braille a copy needs, and the bytes of a
// Braille text file. Plain functions; the main window makes the copies.

// How the page layout of a copy converts its blocks: the option and the tables of that
// conversion (NoTranslateTable and no display table when nothing is converted).
struct TPlainBrailleConversion
{
    TBrailleEncoding Option = beNone;
    TTranslationTables Tables;

    bool operator==(const TPlainBrailleConversion &) const = default;
};

// The conversion of a copy for `mode` from a source in Unicode Braille (`sourceUnicode`) or
// Braille ASCII. Printing wants Braille ASCII and PEF Unicode Braille; the Braille text files
// follow AlwaysSaveAs of `options` (1 Braille ASCII, 2 Unicode Braille, else the source's).
// The display tables are the options' AsciiEncoding and UnicodeEncoding.
TPlainBrailleConversion PlainBrailleConversion(TBrailleCopyMode mode, bool sourceUnicode,
                                               const TBrailleOptions &options);

// Whether a copy made with `conversion` from such a source holds Unicode Braille.
bool PlainBrailleCopyIsUnicode(const TPlainBrailleConversion &conversion, bool sourceUnicode);

// The bytes of a Braille text file (".brf", ".bra", ".brl") of these lines: each line ends
// with CR LF, a line longer than `cellsPerLine` cells goes on over further lines (a form feed
// that starts a page is no cell); Unicode Braille in UTF-16 with a byte-order mark, Braille
// ASCII in Windows-1252.
QByteArray BrailleFileBytes(const QStringList &lines, int cellsPerLine, bool unicode);

class TSRichViewEditor;
class TRVDocument;

// Writes the lines of a document whose pages are laid out already (LaidOutPages) into
// `target` as they were laid out, one paragraph per line, with form feeds at page starts when
// `formFeeds`, in the cells of Unicode Braille or Braille ASCII.
void WriteLaidOutLines(const TSRichViewEditor &source, TRVDocument &target, bool formFeeds,
                       bool unicode);
