#include "platform/richview/formats/internal/XmlOut.h"

QString CleanXmlText(const QString &text)
{
    QString clean;
    clean.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        const char16_t u = ch.unicode();
        if (u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r') {
            continue;
        }
        if (u == 0xFFFE || u == 0xFFFF) {
            continue;
        }
        if (ch.isHighSurrogate()) {
            if (i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
                clean += ch;
                clean += text.at(++i);
            }
            continue;
        }
        if (ch.isLowSurrogate()) {
            continue;
        }
        clean += ch;
    }
    return clean;
}

TXmlOut::TXmlOut()
    : fWriter(&fBytes)
{
    fWriter.writeStartDocument(QStringLiteral("1.0"), true);
}

QByteArray TXmlOut::Finish()
{
    fWriter.writeEndDocument();
    return fBytes;
}
