#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

// Checks the structure every PEF we write must have, with Qt's XML reader rather than the
// library the program reads and writes PEF with: root `pef` version "2008-1" in the PEF
// namespace; head > meta holding dc:format "application/x-pef+xml", dc:identifier and
// dc:title; body > volume (cols, rows, rowgap, duplex) > section > page > row, each holding at
// least one of the next; a page of at most `rows` rows, a row of at most `cols` cells, and
// nothing in a row but Braille cells U+2800 to U+28FF.
inline testing::AssertionResult IsValidPef(const QByteArray &bytes)
{
    const QString pefNs = QStringLiteral("http://www.daisy.org/ns/2008/pef");
    const QString dcNs = QStringLiteral("http://purl.org/dc/elements/1.1/");
    // The one parent each element of the PEF namespace may have.
    const QHash<QString, QString> parentOf{
        {"pef", ""},        {"head", "pef"},       {"meta", "head"},    {"body", "pef"},
        {"volume", "body"}, {"section", "volume"}, {"page", "section"}, {"row", "page"},
    };
    // Elements that need at least one child element of the given name.
    const QHash<QString, QString> needs{{"pef", "body"},     {"head", "meta"},
                                        {"body", "volume"},  {"volume", "section"},
                                        {"section", "page"}, {"page", "row"}};
    struct TOpen
    {
        QString name;
        QHash<QString, int> children;
        QString text;
    };
    QList<TOpen> stack;
    QHash<QString, QString> dc;
    int cols = 0;
    int rows = 0;
    QXmlStreamReader xml(bytes);
    auto fail = [&xml](const QString &what) {
        return testing::AssertionFailure()
               << "line " << xml.lineNumber() << ": " << what.toStdString();
    };
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const QString name = xml.name().toString();
            const QString parent = stack.isEmpty() ? QString() : stack.last().name;
            if (!stack.isEmpty()) {
                ++stack.last().children[name];
            }
            if (xml.namespaceUri() == dcNs) {
                if (parent != "meta") {
                    return fail("dc:" + name + " outside meta");
                }
            } else if (xml.namespaceUri() != pefNs) {
                return fail(name + " is not in the PEF namespace");
            } else if (!parentOf.contains(name) || parentOf.value(name) != parent) {
                return fail(name + " inside " + (parent.isEmpty() ? "nothing" : parent));
            }
            const QXmlStreamAttributes attributes = xml.attributes();
            if (name == "pef" && attributes.value("version") != QLatin1String("2008-1")) {
                return fail("version is not 2008-1");
            }
            if (name == "volume") {
                bool colsOk = false;
                bool rowsOk = false;
                bool gapOk = false;
                cols = attributes.value("cols").toInt(&colsOk);
                rows = attributes.value("rows").toInt(&rowsOk);
                const int gap = attributes.value("rowgap").toInt(&gapOk);
                const auto duplex = attributes.value("duplex");
                if (!colsOk || cols < 1 || !rowsOk || rows < 1 || !gapOk || gap < 0
                    || (duplex != QLatin1String("true") && duplex != QLatin1String("false"))) {
                    return fail("volume attributes");
                }
            }
            stack.append({name, {}, {}});
        } else if (xml.isCharacters() && !stack.isEmpty()) {
            stack.last().text += xml.text();
        } else if (xml.isEndElement()) {
            const TOpen closed = stack.takeLast();
            if (needs.contains(closed.name)
                && closed.children.value(needs.value(closed.name)) < 1) {
                return fail(closed.name + " without " + needs.value(closed.name));
            }
            if (closed.name == "pef" && closed.children.value("head") < 1) {
                return fail("pef without head");
            }
            if (xml.namespaceUri() == dcNs) {
                dc.insert(closed.name, closed.text);
            } else if (closed.name == "page" && closed.children.value("row") > rows) {
                return fail("a page of more rows than the volume's");
            } else if (closed.name == "row") {
                if (!closed.children.isEmpty()) {
                    return fail("an element inside a row");
                }
                if (closed.text.size() > cols) {
                    return fail("a row of more cells than the volume's");
                }
                for (const QChar c : closed.text) {
                    if (c.unicode() < 0x2800 || c.unicode() > 0x28FF) {
                        return fail(QStringLiteral("U+%1 in a row").arg(c.unicode(), 4, 16));
                    }
                }
            }
        }
    }
    if (xml.hasError()) {
        return fail(xml.errorString());
    }
    if (dc.value("format") != QLatin1String("application/x-pef+xml")) {
        return testing::AssertionFailure() << "dc:format is missing or wrong";
    }
    if (dc.value("identifier").isEmpty() || dc.value("title").isEmpty()) {
        return testing::AssertionFailure() << "dc:identifier or dc:title is missing";
    }
    return testing::AssertionSuccess();
}
