#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Small MusicXML scores for the music library's tests, and Braille written as dots.

// Cells from dot groups: cells joined by '-', a blank by a space ("5-1456 156").
inline QString Dots(const char *text)
{
    QString cells;
    for (const QByteArray &word : QByteArray(text).split(' ')) {
        if (!cells.isEmpty()) {
            cells += QChar(0x2800);
        }
        if (word.isEmpty()) {
            continue;
        }
        for (const QByteArray &group : word.split('-')) {
            char16_t bits = 0;
            for (char d : group) {
                bits |= char16_t(1u << (d - '1'));
            }
            cells += QChar(char16_t(0x2800 + bits));
        }
    }
    return cells;
}

// Durations in divisions of one per quarter note; shorter values take one as well.
inline int Duration(const char *type)
{
    const QByteArray value(type);
    return value == "whole" ? 4 : value == "half" ? 2 : 1;
}

// A pitched note: step letter, octave, type, and extra elements inside <note>.
inline QString Note(const char *step, int octave, const char *type, const QString &extra = {},
                    int alter = 0)
{
    return QStringLiteral("<note><pitch><step>%1</step>%2<octave>%3</octave></pitch>"
                          "<duration>%6</duration><type>%4</type>%5</note>")
        .arg(QLatin1String(step),
             alter ? QStringLiteral("<alter>%1</alter>").arg(alter) : QString(),
             QString::number(octave), QLatin1String(type), extra, QString::number(Duration(type)));
}

inline QString Rest(const char *type, const QString &extra = {})
{
    return QStringLiteral("<note><rest/><duration>1</duration><type>%1</type>%2</note>")
        .arg(QLatin1String(type), extra);
}

inline QString Measure(const QString &number, const QString &content)
{
    return QStringLiteral("<measure number=\"%1\">%2</measure>").arg(number, content);
}

inline QString Part(const QString &id, const QString &measures)
{
    return QStringLiteral("<part id=\"%1\">%2</part>").arg(id, measures);
}

// A partwise score of the parts given (id and name pairs, then their <part> elements).
inline QByteArray Score(const QStringList &partNames, const QString &parts,
                        const QString &header = {})
{
    QString list;
    for (int i = 0; i < partNames.size(); ++i) {
        list += QStringLiteral("<score-part id=\"P%1\"><part-name>%2</part-name></score-part>")
                    .arg(i + 1)
                    .arg(partNames.at(i));
    }
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<score-partwise "
                          "version=\"3.1\">%1<part-list>%2</part-list>%3</score-partwise>")
        .arg(header, list, parts)
        .toUtf8();
}

// One part of the measures given.
inline QByteArray OnePart(const QString &measures)
{
    return Score({QString()}, Part(QStringLiteral("P1"), measures));
}
