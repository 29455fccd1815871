#pragma once

#include <QString>

// The Unicode character that a code of a symbol font (Symbol, Wingdings) shows. Word files
// and RTF name such characters by the font and a code that is a letter in other fonts ("Ú" is
// "∨" in Symbol). `code` may be given in the private use area (0xF020 to 0xF0FF). The null
// character when the font is no symbol font or the code has no Unicode counterpart.
QChar SymbolFontChar(const QString &fontName, uint code);

// Whether the font draws symbols in place of letters, so that a code it shows is no letter
// even when SymbolFontChar knows no counterpart for it.
bool IsSymbolFont(const QString &fontName);
