#pragma once

#include <QByteArray>
#include <QString>
#include <QXmlStreamWriter>

// Text as XML may hold it: control characters other than tab, line feed and carriage
// return, unpaired surrogates and U+FFFE/U+FFFF are dropped.
QString CleanXmlText(const QString &text);

// A small layer over QXmlStreamWriter for the parts of a Word document: elements are named
// with their prefixes as written ("w:p"), attributes are given as name and value pairs.
class TXmlOut
{
public:
    TXmlOut();

    void Start(const char *name) { fWriter.writeStartElement(QLatin1String(name)); }
    void End() { fWriter.writeEndElement(); }
    void Attr(const char *name, const QString &value)
    {
        fWriter.writeAttribute(QLatin1String(name), CleanXmlText(value));
    }
    void Attr(const char *name, const char *value)
    {
        fWriter.writeAttribute(QLatin1String(name), QLatin1String(value));
    }
    void Attr(const char *name, qint64 value)
    {
        fWriter.writeAttribute(QLatin1String(name), QString::number(value));
    }
    void Attr(const char *name, int value) { Attr(name, qint64(value)); }
    // <name/> or <name val="value"/> (the attribute is named valName).
    void Empty(const char *name) { fWriter.writeEmptyElement(QLatin1String(name)); }
    void Val(const char *name, const QString &value, const char *valName = "w:val")
    {
        Empty(name);
        Attr(valName, value);
    }
    void Val(const char *name, qint64 value, const char *valName = "w:val")
    {
        Val(name, QString::number(value), valName);
    }
    void Text(const QString &text) { fWriter.writeCharacters(CleanXmlText(text)); }
    // <name>text</name>
    void TextElement(const char *name, const QString &text)
    {
        fWriter.writeTextElement(QLatin1String(name), CleanXmlText(text));
    }

    QByteArray Finish();

private:
    QByteArray fBytes;
    QXmlStreamWriter fWriter;
};
