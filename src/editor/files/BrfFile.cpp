#include "editor/files/BrfFile.h"

#include "platform/os/CodePage.h"
#include "platform/os/TextFill.h"
#include "platform/richview/formats/RVTextEncoding.h"
#include "settings/RVALocalize.h"

#include <QFile>

namespace {

constexpr char16_t FormFeed = 0x000C;
constexpr qsizetype SniffedBytes = 500;

const QByteArrayView Utf8Mark("\xEF\xBB\xBF", 3);
const QByteArrayView Utf16LEMark("\xFF\xFE", 2);
const QByteArrayView Utf16BEMark("\xFE\xFF", 2);

} // namespace

bool TBrfFile::IsUTF16(QByteArrayView bytes, bool *bigEndian)
{
    if (bytes.startsWith(Utf16LEMark) || bytes.startsWith(Utf16BEMark)) {
        if (bigEndian) {
            *bigEndian = bytes.startsWith(Utf16BEMark);
        }
        return true;
    }
    const qsizetype n = std::min(bytes.size(), SniffedBytes);
    if (n < 2) {
        return false;
    }
    qsizetype zerosEven = 0;
    qsizetype zerosOdd = 0;
    for (qsizetype i = 0; i < n; ++i) {
        if (bytes.at(i) == '\0') {
            ++(i % 2 == 0 ? zerosEven : zerosOdd);
        }
    }
    const qsizetype evenPositions = (n + 1) / 2;
    const qsizetype oddPositions = n / 2;
    const bool evenFilled = zerosEven * 10 >= evenPositions * 4;
    const bool oddFilled = zerosOdd * 10 >= oddPositions * 4;
    if (!evenFilled && !oddFilled) {
        return false;
    }
    if (bigEndian) {
        // The zero is the high byte of a character below U+0100: first in big-endian order.
        *bigEndian = zerosEven > zerosOdd;
    }
    return true;
}

QString TBrfFile::Decode(QByteArrayView bytes, bool *unicode)
{
    bool bigEndian = false;
    if (IsUTF16(bytes, &bigEndian)) {
        if (unicode) {
            *unicode = true;
        }
        const bool mark = bytes.startsWith(bigEndian ? Utf16BEMark : Utf16LEMark);
        return DecodeText(bytes, {rvteUTF16, bigEndian, mark});
    }
    if (bytes.startsWith(Utf8Mark)) {
        if (unicode) {
            *unicode = true;
        }
        return DecodeText(bytes, {rvteUTF8, false, true});
    }
    if (unicode) {
        *unicode = false;
    }
    return AnsiToUnicode(bytes);
}

QStringList TBrfFile::SplitLines(const QString &text)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != u'\r' && c != u'\n') {
            continue;
        }
        lines.append(text.mid(start, i - start));
        if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n') {
            ++i;
        }
        start = i + 1;
    }
    if (start < text.size()) {
        lines.append(text.mid(start));
    }
    return lines;
}

TBraillePaper TBrfFile::Measure(const QStringList &lines, const TBraillePaper &fallback)
{
    int linesOnPage = 0;
    TBraillePaper paper;
    const qsizetype measured = std::min<qsizetype>(lines.size(), MeasuredLines);
    for (qsizetype k = 0; k < measured; ++k) {
        const QString &line = lines.at(k);
        ++linesOnPage;
        qsizetype cells = line.size();
        if (line.startsWith(QChar(FormFeed))) {
            // The page before this line ends here; the line opens the next one.
            paper.lpp = std::max(paper.lpp, linesOnPage - 1);
            linesOnPage = 1;
            --cells;
        }
        paper.cpl = std::max(paper.cpl, int(cells));
    }
    if (paper.cpl == 0) {
        paper.cpl = fallback.cpl;
    }
    if (paper.lpp == 0) {
        paper.lpp = fallback.lpp;
    }
    return paper;
}

bool TBrfFile::Load(const QString &fileName)
{
    fError.clear();
    fText.clear();
    fUnicode = false;
    QFile file(fileName);
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly)) {
        bytes = file.readAll();
    }
    if (!file.isOpen() || file.error() != QFileDevice::NoError) {
        fError = FillText(GetLocalizedText(QStringLiteral("tvam_msg_FileCannotRead"),
                                           QStringLiteral("The file %s could not be read: %s")),
                          {fileName, file.errorString()});
        return false;
    }
    fText = Decode(bytes, &fUnicode);
    return true;
}
