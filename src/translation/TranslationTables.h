#pragma once

#include <QLatin1String>
#include <QString>

class TCustomRVItemInfo;
struct TBrailleOptions;
struct TLouisTableInfo;

// Which liblouis table an item of a document is translated with. The document translation
// and the Braille page layout both ask here, so an item gets the same table in both. Plain
// functions over an item and the Braille options given to them; no global settings are read.

// The tables of one text translation: a translation table (a stored path, a table list or
// NoTranslateTable) and a display table named in its folder (empty: the table alone).
struct TTranslationTables
{
    QString Table;
    QString Display;

    bool operator==(const TTranslationTables &) const = default;
};

// The conversion tables between the two Braille encodings, in the program's tables folder:
// each reads one encoding's cells as dots for a display table of the other.
inline constexpr QLatin1String kUnicodeToAsciiTable(".\\tables\\unicode-to-ascii.dis");
inline constexpr QLatin1String kAsciiToUnicodeTable(".\\tables\\ascii-to-unicode.dis");

// The table record of an item of a kind that carries one: text runs (hyperlinks and the runs
// of table cells too), list markers, page numbers and page counts, music scores. Null for
// every other kind and for no item.
const TLouisTableInfo *ItemLouisTable(const TCustomRVItemInfo *item);

// The table an item is translated with: its own table, else the options' DefaultCode (for an
// empty record, a kind without one, or no item). NoTranslateTable when the item is never
// translated.
QString BrailleTableForItem(const TCustomRVItemInfo *item, const TBrailleOptions &options);
