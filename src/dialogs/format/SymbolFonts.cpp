#include "dialogs/format/SymbolFonts.h"

#include <QFont>
#include <QFontDatabase>

bool IsSymbolFontFamily(const QString &family)
{
    return QFontDatabase::writingSystems(family).contains(QFontDatabase::Symbol);
}

bool TGlyphCache::HasGlyph(const QString &family, char32_t code)
{
    auto it = fFonts.find(family);
    if (it == fFonts.end()) {
        QFont font(family);
        font.setStyleStrategy(QFont::NoFontMerging);
        it = fFonts.insert(family, QRawFont::fromFont(font));
    }
    // The raw font of a family that is not installed is another family's. Families that
    // several foundries make are listed with the foundry in brackets.
    const QString name = family.section(QStringLiteral(" ["), 0, 0);
    return it->isValid() && it->familyName().compare(name, Qt::CaseInsensitive) == 0
           && it->supportsCharacter(uint(code));
}
