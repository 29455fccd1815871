#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// Encodings of plain text files. "ANSI" is Windows-1252.
enum TRVTextEncoding { rvteAuto = -1, rvteAnsi = 0, rvteUTF8 = 1, rvteUTF16 = 2 };

// How a text file is written: enough to write it back the way it was read.
struct TRVTextFormat
{
    TRVTextEncoding Encoding = rvteAnsi;
    bool BigEndian = false;     // UTF-16 only
    bool ByteOrderMark = false; // UTF-8 and UTF-16 only

    bool operator==(const TRVTextFormat &other) const = default;
};

// The one rule for telling how a text file is encoded, chosen so that no text is lost:
// a byte-order mark first (UTF-8; UTF-16 when the size is even or a zero byte follows), then
// UTF-16 without a mark when a zero byte sits among the up to 500 bytes after the first two
// (8-bit text has none; the side the zeros fall on gives the byte order), then UTF-8 when the
// bytes are valid UTF-8 and not plain ASCII, else ANSI.
TRVTextFormat SniffTextEncoding(QByteArrayView bytes);
// SniffTextEncoding of a file's bytes; ANSI when the file cannot be read.
TRVTextFormat SniffTextFile(const QString &fileName);
// The format of `bytes` read in a known encoding: its byte-order mark, and for UTF-16 the byte
// order the mark or the zero bytes give. rvteAuto sniffs.
TRVTextFormat TextFormatAs(QByteArrayView bytes, TRVTextEncoding encoding);

// The text of `bytes` in `format`; a byte-order mark is never part of the text.
QString DecodeText(QByteArrayView bytes, const TRVTextFormat &format);
// ANSI writes '?' for characters it cannot hold.
QByteArray EncodeText(QStringView text, const TRVTextFormat &format);
