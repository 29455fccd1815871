#pragma once

#include <QHash>
#include <QString>

class TLouisTranslator;

// Turns the cells of the other Braille encoding into the cells of a page's own: the signs
// the page layout inserts (indicators, hyphens, table rules, padding) are written in Braille
// ASCII by the settings, while translated text comes out of the display table in use. Each
// sign takes the same display conversion as the text, cell for cell, so a page never mixes
// encodings. Built once per layout; holds no liblouis state.
class TBrailleSigns
{
public:
    TBrailleSigns() = default;
    // `display` is the display table of the translated text (empty: signs stay as they are);
    // `unicode` says that it writes Unicode Braille.
    TBrailleSigns(TLouisTranslator &translator, const QString &display, bool unicode);

    // The text with every cell of the other encoding as the display table writes it; other
    // characters (line ends, form feeds) unchanged. Never changes the length.
    QString ToPageCells(const QString &text) const;

private:
    QHash<char16_t, char16_t> fMap;
};
