#pragma once

#include "editor/tabs/EditorDocument.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

// Reads BRF, BRA and BRL Braille text files: Braille ASCII in Windows-1252 or Unicode
// Braille in UTF-16, one line of cells per line, a form feed at the start of a line opening
// a new page. Plain logic: no editor, no widgets, no speech. GUI thread only.
class TBrfFile
{
public:
    // Lines measured for the page size; the rest of a file is read but not measured.
    static constexpr int MeasuredLines = 100;

    // Whether the bytes are UTF-16: with a UTF-16 byte-order mark, or when zero bytes fill
    // at least 40 % of the odd or of the even positions among the first 500 bytes (Braille
    // ASCII has none, UTF-16 of Braille ASCII or cells has one in every pair). A single
    // stray zero byte in an 8-bit file does not count. `bigEndian` gets the byte order.
    static bool IsUTF16(QByteArrayView bytes, bool *bigEndian = nullptr);

    // The text of the file's bytes: UTF-16 as IsUTF16 tells, UTF-8 after a UTF-8 byte-order
    // mark, else Windows-1252. No byte-order mark is part of the text.
    static QString Decode(QByteArrayView bytes, bool *unicode = nullptr);

    // Lines of a text; a line ends at CR LF, LF or CR, and a line end at the very end adds
    // no empty line.
    static QStringList SplitLines(const QString &text);

    // The page size of the first MeasuredLines lines: the longest line in cells, and the
    // longest page between two form feeds in lines. A line's opening form feed is no cell.
    // Either measure that finds nothing (no line, no form feed) comes from `fallback`.
    static TBraillePaper Measure(const QStringList &lines, const TBraillePaper &fallback);

    // Reads and decodes a whole file. False with Error() set when it cannot be read; Text()
    // and Unicode() then describe nothing.
    bool Load(const QString &fileName);
    const QString &Text() const { return fText; }
    bool Unicode() const { return fUnicode; } // UTF-16 or UTF-8 with its mark
    const QString &Error() const { return fError; }

private:
    QString fText;
    bool fUnicode = false;
    QString fError;
};
