/*
 * Works out how the bytes of a text file are encoded and converts between such bytes and QString.
 * Sniffing yields a TRVTextFormat, and that format then steers both decoding and encoding, so
 * handing the same one to both keeps encoding, byte order and mark. TextFormatAs lets the caller
 * fix the encoding and takes the remaining details from the data. The functions share no state;
 * Unicode goes through Qt's converters and 8-bit text through the code page helpers.
 */
#include "platform/richview/formats/RVTextEncoding.h"

#include "platform/os/CodePage.h"

#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>

namespace {

constexpr QByteArrayView kUtf8Mark("\xEF\xBB\xBF");
constexpr QByteArrayView kUtf16LEMark("\xFF\xFE");
constexpr QByteArrayView kUtf16BEMark("\xFE\xFF");

// Where UTF-16 shows itself without a mark: the first two bytes are left out, as they may
// be a mark, and 500 bytes tell enough.
constexpr qsizetype kZeroScanStart = 2;
constexpr qsizetype kZeroScanEnd = 502;

struct TZeroBytes
{
    int Even = 0; // at even offsets: the high byte of a big-endian Latin character
    int Odd = 0;  // at odd offsets: the high byte of a little-endian Latin character
};

// Offsets count from the start of the data, so leaving out two bytes does not swap even and odd.
// "Hey" in little-endian is 48 00 65 00 79 00: the zeros at 3 and 5 give Odd 2, Even 0. Input of
// two bytes or fewer gives no zeros.
TZeroBytes CountZeroBytes(QByteArrayView bytes)
{
    TZeroBytes zeros;
    const qsizetype end = std::min(bytes.size(), kZeroScanEnd);
    for (qsizetype i = kZeroScanStart; i < end; ++i) {
        if (bytes[i] == '\0') {
            ++(i % 2 == 0 ? zeros.Even : zeros.Odd);
        }
    }
    return zeros;
}

bool IsPlainAscii(QByteArrayView bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) < 0x80; });
}

// Stateless makes a sequence cut off at the end an error instead of something held back for a next
// call, so a text ending in a lone E9 is not taken for UTF-8.
bool IsValidUtf8(QByteArrayView bytes)
{
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString text = decoder.decode(bytes); // the decoding is what finds the errors
    return !decoder.hasError();
}

} // namespace

TRVTextFormat SniffTextEncoding(QByteArrayView bytes)
{
    if (bytes.startsWith(kUtf8Mark)) {
        return {rvteUTF8, false, true};
    }
    const TZeroBytes zeros = CountZeroBytes(bytes);
    const bool hasZero = zeros.Even + zeros.Odd > 0;
    const bool bigEndianMark = bytes.startsWith(kUtf16BEMark);
    // The two mark bytes are also letters in 8-bit text, hence the second condition. FF FE 41 has
    // an odd size and no zero and ends up as ANSI; FF FE 41 00 42 is odd too, but its zero makes
    // it UTF-16.
    if ((bytes.startsWith(kUtf16LEMark) || bigEndianMark) && (bytes.size() % 2 == 0 || hasZero)) {
        return {rvteUTF16, bigEndianMark, true};
    }
    if (hasZero) {
        // A tie counts as little-endian.
        return {rvteUTF16, zeros.Even > zeros.Odd, false};
    }
    // Plain ASCII would pass as UTF-8 as well; it is held back here and reported as ANSI, and so
    // is empty input.
    if (!IsPlainAscii(bytes) && IsValidUtf8(bytes)) {
        return {rvteUTF8, false, false};
    }
    return {rvteAnsi, false, false};
}

TRVTextFormat SniffTextFile(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return SniffTextEncoding(file.readAll());
}

TRVTextFormat TextFormatAs(QByteArrayView bytes, TRVTextEncoding encoding)
{
    const TRVTextFormat sniffed = SniffTextEncoding(bytes);
    if (encoding == rvteAuto || encoding == sniffed.Encoding) {
        return sniffed;
    }
    switch (encoding) {
    case rvteUTF16: {
        // Sniffing did not say UTF-16 if this is reached, so a mark found here belongs to data of
        // odd size without a zero in the scanned range. With neither mark nor zeros the result is
        // little-endian.
        if (bytes.startsWith(kUtf16LEMark) || bytes.startsWith(kUtf16BEMark)) {
            return {rvteUTF16, bytes.startsWith(kUtf16BEMark), true};
        }
        const TZeroBytes zeros = CountZeroBytes(bytes);
        return {rvteUTF16, zeros.Even > zeros.Odd, false};
    }
    case rvteUTF8:
        return {rvteUTF8, false, bytes.startsWith(kUtf8Mark)};
    case rvteAnsi:
    case rvteAuto:
        break;
    }
    return {rvteAnsi, false, false};
}

QString DecodeText(QByteArrayView bytes, const TRVTextFormat &format)
{
    switch (format.Encoding) {
    case rvteUTF16: {
        const QByteArrayView mark = format.BigEndian ? kUtf16BEMark : kUtf16LEMark;
        QStringDecoder decoder(format.BigEndian ? QStringConverter::Utf16BE
                                                : QStringConverter::Utf16LE,
                               QStringConverter::Flag::Stateless);
        // The cut needs both the flag and a mark of the matching byte order; the UTF-8 case below
        // goes by the bytes alone.
        return decoder.decode(
            format.ByteOrderMark && bytes.startsWith(mark) ? bytes.sliced(mark.size()) : bytes);
    }
    case rvteUTF8: {
        QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        return decoder.decode(bytes.startsWith(kUtf8Mark) ? bytes.sliced(kUtf8Mark.size()) : bytes);
    }
    // A format that still says rvteAuto is treated as ANSI, here and in EncodeText.
    case rvteAnsi:
    case rvteAuto:
        break;
    }
    return AnsiToUnicode(bytes);
}

QByteArray EncodeText(QStringView text, const TRVTextFormat &format)
{
    // Only the two Unicode encoders use these flags, so ByteOrderMark has no effect on ANSI
    // output.
    const QStringConverter::Flags flags
        = format.ByteOrderMark ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default;
    switch (format.Encoding) {
    case rvteUTF16: {
        QStringEncoder encoder(
            format.BigEndian ? QStringConverter::Utf16BE : QStringConverter::Utf16LE, flags);
        return encoder.encode(text);
    }
    case rvteUTF8: {
        QStringEncoder encoder(QStringConverter::Utf8, flags);
        return encoder.encode(text);
    }
    case rvteAnsi:
    case rvteAuto:
        break;
    }
    return UnicodeToAnsi(text);
}
