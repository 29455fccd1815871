#include "platform/richview/formats/internal/RtfCommon.h"

#include "platform/os/CodePage.h"

#include <iconv.h>

QString DecodeCodePage(const QByteArray &bytes, int codePage)
{
    if (codePage <= 0 || codePage == 1252 || bytes.isEmpty()) {
        return AnsiToUnicode(bytes);
    }
    const QByteArray name = QByteArrayLiteral("CP") + QByteArray::number(codePage);
    iconv_t converter = iconv_open("UTF-16LE", name.constData());
    if (converter == iconv_t(-1)) {
        return AnsiToUnicode(bytes);
    }
    QByteArray in = bytes;
    QByteArray out(bytes.size() * 4 + 8, Qt::Uninitialized);
    char *inPtr = in.data();
    size_t inLeft = size_t(in.size());
    char *outPtr = out.data();
    size_t outLeft = size_t(out.size());
    QString result;
    while (inLeft > 0) {
        const size_t done = iconv(converter, &inPtr, &inLeft, &outPtr, &outLeft);
        if (done == size_t(-1)) {
            // An undecodable byte stands for itself in the ANSI code page.
            result += QString::fromUtf16(reinterpret_cast<const char16_t *>(out.constData()),
                                         (out.size() - qsizetype(outLeft)) / 2);
            result += AnsiToUnicode(QByteArrayView(inPtr, 1));
            ++inPtr;
            --inLeft;
            outPtr = out.data();
            outLeft = size_t(out.size());
        }
    }
    result += QString::fromUtf16(reinterpret_cast<const char16_t *>(out.constData()),
                                 (out.size() - qsizetype(outLeft)) / 2);
    iconv_close(converter);
    return result;
}

int CodePageOfCharset(int charset)
{
    switch (charset) {
    case 0:
        return 1252;
    case 77:
        return 10000;
    case 128:
        return 932;
    case 129:
        return 949;
    case 134:
        return 936;
    case 136:
        return 950;
    case 161:
        return 1253;
    case 162:
        return 1254;
    case 163:
        return 1258;
    case 177:
        return 1255;
    case 178:
        return 1256;
    case 186:
        return 1257;
    case 204:
        return 1251;
    case 222:
        return 874;
    case 238:
        return 1250;
    default:
        return 0;
    }
}
