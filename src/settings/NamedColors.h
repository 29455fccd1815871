#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <array>

// The 40 named colours that every colour list of the program offers, in their order. Each
// name is the document editor's message `Message` (377 to 416) in the current language.
struct TNamedColor
{
    QRgb Color;
    int Message;
    const char *Key;         // the message's key in the language file
    const char *DefaultName; // its English text
};

const std::array<TNamedColor, 40> &NamedColors();

// A colour with its name, as a colour list shows it.
struct TColorName
{
    QColor Color;
    QString Name;
};

// The 40 named colours with their names in the current language.
QList<TColorName> LocalizedColorNames();

// The name a colour list's text gives `color`: empty for no colour (an invalid QColor) and
// for the list's automatic colour `autoColor`; else the name of the first entry of `names`
// with the same red, green and blue; else "R: %d, G: %d, B: %d".
QString ColorDisplayName(const QColor &color, const QColor &autoColor,
                         const QList<TColorName> &names);

// The text of a colour list that screen readers announce: the caption, a blank and the
// colour's name (so an unnamed colour leaves the blank at the end).
QString ColorComboText(const QString &caption, const QString &colorName);
