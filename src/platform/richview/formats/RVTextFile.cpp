#include "platform/richview/formats/RVTextFile.h"

#include "platform/os/CodePage.h"
#include "platform/richview/model/RVDocument.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

bool TRVTextFile::Fail(TRVFileError code, const QString &detail)
{
    fErrorCode = code;
    fError = detail;
    return false;
}

bool TRVTextFile::IsUTF16(const QByteArray &bytes)
{
    const bool bom = bytes.size() >= 2
                     && ((uchar(bytes[0]) == 0xFF && uchar(bytes[1]) == 0xFE)
                         || (uchar(bytes[0]) == 0xFE && uchar(bytes[1]) == 0xFF));
    if (bytes.size() % 2 == 0 && bom) {
        return true;
    }
    const qsizetype end = std::min<qsizetype>(bytes.size(), 502);
    for (qsizetype i = 2; i < end; ++i) {
        if (bytes[i] == '\0') {
            return true;
        }
    }
    return false;
}

TRVTextEncoding TRVTextFile::DetectEncoding(const QByteArray &bytes)
{
    if (IsUTF16(bytes)) {
        return rvteUTF16;
    }
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    Q_UNUSED(text);
    return utf8.hasError() ? rvteAnsi : rvteUTF8;
}

QString TRVTextFile::Decode(const QByteArray &bytes, TRVTextEncoding encoding,
                            TRVTextEncoding *used)
{
    const bool utf8Bom = bytes.startsWith("\xEF\xBB\xBF");
    if (encoding == rvteAuto) {
        encoding = IsUTF16(bytes) ? rvteUTF16 : utf8Bom ? rvteUTF8 : rvteAnsi;
    }
    if (used) {
        *used = encoding;
    }
    switch (encoding) {
    case rvteUTF16: {
        const bool bigEndian
            = bytes.size() >= 2 && uchar(bytes[0]) == 0xFE && uchar(bytes[1]) == 0xFF;
        const bool bom
            = bigEndian
              || (bytes.size() >= 2 && uchar(bytes[0]) == 0xFF && uchar(bytes[1]) == 0xFE);
        QStringDecoder decoder(bigEndian ? QStringConverter::Utf16BE : QStringConverter::Utf16LE,
                               QStringConverter::Flag::Stateless);
        return decoder.decode(bom ? bytes.mid(2) : bytes);
    }
    case rvteUTF8: {
        QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        return decoder.decode(utf8Bom ? bytes.mid(3) : bytes);
    }
    case rvteAnsi:
    case rvteAuto:
        break;
    }
    return AnsiToUnicode(bytes);
}

QByteArray TRVTextFile::Encode(const QString &text, TRVTextEncoding encoding, bool byteOrderMark)
{
    switch (encoding) {
    case rvteUTF16: {
        QStringEncoder encoder(QStringConverter::Utf16LE, byteOrderMark
                                                              ? QStringConverter::Flag::WriteBom
                                                              : QStringConverter::Flag::Default);
        return encoder.encode(text);
    }
    case rvteUTF8: {
        QStringEncoder encoder(QStringConverter::Utf8, byteOrderMark
                                                           ? QStringConverter::Flag::WriteBom
                                                           : QStringConverter::Flag::Default);
        return encoder.encode(text);
    }
    case rvteAnsi:
    case rvteAuto:
        break;
    }
    return UnicodeToAnsi(text);
}

namespace {

void AppendText(const TRVData &data, QStringList &lines)
{
    QString line;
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
        open = true;
        if (data.IsItemHidden(i)) {
            continue;
        }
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
                const int pages = paginator ? paginator->PageCount() : 1;
                line += field->GetTextForPrinting(data.GetItemPageNo(i, 0), pages);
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
    return lines.join(QStringLiteral("\r\n"));
}

bool TRVTextFile::Load(const QString &fileName, TRVData data, int styleNo, int paraNo,
                       TRVTextEncoding encoding)
{
    fError.clear();
    fErrorCode = rvfeNone;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        return Fail(rvfeCannotOpen, file.errorString());
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        return Fail(rvfeCannotOpen, file.errorString());
    }
    QString text = Decode(bytes, encoding, &fEncoding);
    if (text.endsWith(u'\n') || text.endsWith(u'\r')) {
        text.chop(text.endsWith(QLatin1String("\r\n")) ? 2 : 1);
    }
    data.Clear();
    data.AddText(text, styleNo, paraNo < 0 ? 0 : paraNo);
    return true;
}

bool TRVTextFile::Save(const QString &fileName, const TRVData &data, TRVTextEncoding encoding,
                       bool byteOrderMark)
{
    fError.clear();
    fErrorCode = rvfeNone;
    const QByteArray bytes = Encode(PlainText(data), encoding, byteOrderMark);
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        return Fail(rvfeCannotWrite, file.errorString());
    }
    return true;
}
