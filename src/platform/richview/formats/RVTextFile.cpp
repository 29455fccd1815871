/*
 * Carries text between a document's item list and plain text files. Loading settles the format,
 * keeps it in fFormat, decodes the bytes and replaces the list's content. Saving flattens the
 * items into lines, joins them and encodes the result. A load that cannot read its file leaves
 * fFormat alone, so Format() still describes the last file that was read.
 */
#include "platform/richview/formats/RVTextFile.h"

#include "platform/richview/model/RVDocument.h"

#include <algorithm>

bool TRVTextFile::IsUTF16(const QByteArray &bytes)
{
    return SniffTextEncoding(bytes).Encoding == rvteUTF16;
}

TRVTextEncoding TRVTextFile::DetectEncoding(const QByteArray &bytes)
{
    const TRVTextEncoding sniffed = SniffTextEncoding(bytes).Encoding;
    const bool plainAscii
        = std::all_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) < 0x80; });
    // Both tests are needed. Pure ASCII has the same bytes in UTF-8, so renaming it is harmless,
    // while 41 00 42 00 is also all below 0x80 but was sniffed as UTF-16 and must stay so.
    return sniffed == rvteAnsi && plainAscii ? rvteUTF8 : sniffed;
}

QString TRVTextFile::Decode(const QByteArray &bytes, TRVTextEncoding encoding,
                            TRVTextEncoding *used)
{
    const TRVTextFormat format = TextFormatAs(bytes, encoding);
    // The caller gets the encoding settled on, so asking with rvteAuto never returns rvteAuto.
    if (used) {
        *used = format.Encoding;
    }
    return DecodeText(bytes, format);
}

QByteArray TRVTextFile::Encode(const QString &text, TRVTextEncoding encoding, bool byteOrderMark)
{
    return EncodeText(text, {encoding, false, byteOrderMark});
}

namespace {

// Walks the items and collects one string per line, calling itself for table cells. Each call
// flushes its own last line, so a cell's lines are in place before the items after the table are
// visited.
void AppendText(const TRVData &data, QStringList &lines)
{
    QString line;
    // Tells a line that exists but is empty from no line at all; without it the first flush would
    // add a blank line at the top.
    bool open = false;
    auto flush = [&] {
        if (open) {
            lines.append(line);
        }
        line.clear();
        open = false;
    };
    const int count = data.ItemCount();
    for (int i = 0; i < count; ++i) {
        if (data.IsFromNewLine(i)) {
            flush();
        }
        const int style = data.GetItemStyle(i);
        // A table adds whole lines of its own, so the text before it comes out first only because
        // the table item starts a new line and has triggered the flush above.
        if (style == rvsTable) {
            const TRVTable table = data.GetTable(i);
            for (int r = 0; r < table.RowCount(); ++r) {
                for (int c = 0; c < table.ColCount(); ++c) {
                    if (table.HasCell(r, c)) {
                        AppendText(table.Cell(r, c), lines);
                    }
                }
            }
            continue;
        }
        // Set before the hidden check and for items that give no text, so a paragraph holding just
        // a picture still counts: "A", picture, "B" becomes "A", "", "B".
        open = true;
        if (data.IsItemHidden(i)) {
            continue;
        }
        // Styles from 0 up are text runs; special items have negative numbers.
        if (style >= 0) {
            line += data.GetItemText(i);
        } else if (style == rvsTab) {
            line += u'\t';
        } else if (style == rvsListMarker) {
            line += data.GetMarkerText(i) + u' ';
        } else {
            auto item = data.GetItem(i);
            if (auto *field = dynamic_cast<TRVPageNumberItemInfo *>(item.get())) {
                IRVPaginator *paginator = data.Document()->Paginator();
                // Without a paginator the document counts as one page.
                const int pages = paginator ? paginator->PageCount() : 1;
                line += field->GetTextForPrinting(data.GetItemPageNo(i, 0), pages);
            } else if (auto *seq = dynamic_cast<TRVSeqItemInfo *>(item.get())) {
                line += seq->GetDisplayString(data.GetSeqNumber(i));
            } else if (auto *label = dynamic_cast<TRVLabelItemInfo *>(item.get())) {
                line += label->Text;
            }
        }
    }
    flush();
}

} // namespace

QString TRVTextFile::PlainText(const TRVData &data)
{
    QStringList lines;
    AppendText(data, lines);
    // CR LF goes between lines and not after the last: "a" and "b" give "a\r\nb".
    return lines.join(QStringLiteral("\r\n"));
}

bool TRVTextFile::Load(const QString &fileName, TRVData data, int styleNo, int paraNo,
                       TRVTextEncoding encoding)
{
    ClearError();
    QByteArray bytes;
    if (!ReadWholeFile(fileName, bytes)) {
        return false;
    }
    const TProgressScope progress(*this, rvloTextRead, bytes.size());
    fFormat = TextFormatAs(bytes, encoding);
    QString text = DecodeText(bytes, fFormat);
    // One line end is removed at most, with CR LF counted as one, so "a\r\n\r\n" keeps an empty
    // second line.
    if (text.endsWith(u'\n') || text.endsWith(u'\r')) {
        text.chop(text.endsWith(QLatin1String("\r\n")) ? 2 : 1);
    }
    // The old items go only after reading and decoding are done.
    data.Clear();
    data.AddText(text, styleNo, paraNo < 0 ? 0 : paraNo);
    return true;
}

bool TRVTextFile::Save(const QString &fileName, const TRVData &data, TRVTextEncoding encoding,
                       bool byteOrderMark)
{
    return Save(fileName, data, {encoding, false, byteOrderMark});
}

bool TRVTextFile::Save(const QString &fileName, const TRVData &data, const TRVTextFormat &format)
{
    ClearError();
    const TProgressScope progress(*this, rvloTextWrite, 0);
    // The text is flattened and encoded in full before the file is touched.
    return SaveWholeFile(fileName, EncodeText(PlainText(data), format));
}
