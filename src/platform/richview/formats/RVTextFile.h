#pragma once

#include "platform/richview/formats/RVFileFormats.h"
#include "platform/richview/formats/RVTextEncoding.h"
#include "platform/richview/model/RVData.h"

#include <QByteArray>
#include <QString>

class TRVDocument;

// Plain text files: each line a paragraph. Reading decodes as SniffTextEncoding tells;
// writing gives each paragraph (and each line break) a CR LF.
class TRVTextFile : public TRVFileFormatBase
{
public:
    // rvteAuto: as SniffTextEncoding tells. A byte-order mark is never part of the text.
    // `used` gets the encoding.
    static QString Decode(const QByteArray &bytes, TRVTextEncoding encoding,
                          TRVTextEncoding *used = nullptr);
    // Whether SniffTextEncoding finds UTF-16.
    static bool IsUTF16(const QByteArray &bytes);
    // The encoding a text file of unknown origin is read in and saved back in: as
    // SniffTextEncoding tells, except that plain ASCII counts as UTF-8, so that any text
    // added to it is kept.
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
    TRVTextEncoding Encoding() const { return fFormat.Encoding; } // what the last Load decoded
    // How the last Load found the file written: Save with it writes the file back that way.
    const TRVTextFormat &Format() const { return fFormat; }
    // Written atomically. UTF-16 is little-endian.
    bool Save(const QString &fileName, const TRVData &data, TRVTextEncoding encoding,
              bool byteOrderMark = true);
    bool Save(const QString &fileName, const TRVData &data, const TRVTextFormat &format);

private:
    TRVTextFormat fFormat;
};
