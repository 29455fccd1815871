#pragma once

#include "platform/richview/formats/RVFileError.h"
#include "platform/richview/model/RVData.h"

#include <QByteArray>
#include <QString>

class TRVDocument;

// Encodings of plain text files. "ANSI" is Windows-1252.
enum TRVTextEncoding { rvteAuto = -1, rvteAnsi = 0, rvteUTF8 = 1, rvteUTF16 = 2 };

// Plain text files: each line a paragraph. Reading decodes by the byte-order mark and the
// UTF-16 test; writing gives each paragraph (and each line break) a CR LF.
class TRVTextFile
{
public:
    // UTF-16 as the program has always told it: an even size and a UTF-16 byte-order mark,
    // or a zero byte among the up to 500 bytes after the first two.
    static bool IsUTF16(const QByteArray &bytes);
    // rvteAuto: UTF-16 when IsUTF16 (big-endian only with its mark), UTF-8 with a UTF-8
    // mark, else ANSI. A byte-order mark is never part of the text. `used` gets the choice.
    static QString Decode(const QByteArray &bytes, TRVTextEncoding encoding,
                          TRVTextEncoding *used = nullptr);
    // The encoding a text file of unknown origin is read in: UTF-16 when IsUTF16, else UTF-8
    // when the bytes are valid UTF-8 (with or without its mark), else ANSI.
    static TRVTextEncoding DetectEncoding(const QByteArray &bytes);
    // UTF-16 is little-endian. ANSI writes '?' for characters it cannot hold.
    static QByteArray Encode(const QString &text, TRVTextEncoding encoding, bool byteOrderMark);
    // The text of an item list: runs, tabs, list markers (their text and a blank), fields and
    // labels as shown; pictures and hidden items give nothing; a table gives its cells' lines.
    static QString PlainText(const TRVData &data);

    // Replaces the list's items by the file's lines in the given text and paragraph style.
    // A line end at the very end of the file adds no empty paragraph. Nothing changes when
    // the file cannot be read.
    bool Load(const QString &fileName, TRVData data, int styleNo, int paraNo,
              TRVTextEncoding encoding = rvteAuto);
    TRVTextEncoding Encoding() const { return fEncoding; } // what the last Load decoded
    // Written atomically.
    bool Save(const QString &fileName, const TRVData &data, TRVTextEncoding encoding,
              bool byteOrderMark = true);

    const QString &Error() const { return fError; }
    TRVFileError ErrorCode() const { return fErrorCode; }

private:
    bool Fail(TRVFileError code, const QString &detail);

    QString fError;
    TRVFileError fErrorCode = rvfeNone;
    TRVTextEncoding fEncoding = rvteAnsi;
};
