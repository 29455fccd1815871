#pragma once

#include <QHash>
#include <QRawFont>
#include <QString>

// Symbol fonts are the families whose writing systems include Symbol; their characters sit
// on the private-use page F020 to F0FF.
bool IsSymbolFontFamily(const QString &family);

// Whether a family has its own glyph for a code (no fallback font counts). Keeps each
// family's raw font once asked.
class TGlyphCache
{
public:
    bool HasGlyph(const QString &family, char32_t code);

private:
    QHash<QString, QRawFont> fFonts;
};
