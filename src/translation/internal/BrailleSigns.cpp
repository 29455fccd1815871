#include "translation/internal/BrailleSigns.h"

#include "translation/BrailleConverter.h"
#include "translation/TranslationTables.h"

namespace {

bool IsUnicodeCell(char16_t c)
{
    return c >= 0x2800 && c <= 0x28FF;
}

bool IsAsciiCell(char16_t c)
{
    return c >= 0x20 && c <= 0x7E;
}

} // namespace

TBrailleSigns::TBrailleSigns(TLouisTranslator &translator, const QString &display, bool unicode)
{
    if (display.isEmpty()) {
        return;
    }
    // One character at a time: a sign the tables lack comes out as an escape of several
    // cells, and only one-for-one answers keep the layout's columns. Braille ASCII pages keep
    // their letters' case: lower-case letters are the same cells.
    const char16_t first = unicode ? 0x20 : 0x2800;
    const char16_t last = unicode ? 0x7E : 0x28FF;
    const QLatin1String table = unicode ? kAsciiToUnicodeTable : kUnicodeToAsciiTable;
    for (char16_t c = first; c <= last; ++c) {
        const QString cell
            = translator.TranslateText(QString(QChar(c)), cdToBraille, table, display);
        if (cell.size() != 1 || cell.at(0).unicode() == c) {
            continue;
        }
        const char16_t out = cell.at(0).unicode();
        if (unicode ? IsUnicodeCell(out) || out == u' ' : IsAsciiCell(out)) {
            fMap.insert(c, out);
        }
    }
}

QString TBrailleSigns::ToPageCells(const QString &text) const
{
    if (fMap.isEmpty()) {
        return text;
    }
    QString result = text;
    for (QChar &c : result) {
        const auto found = fMap.constFind(c.unicode());
        if (found != fMap.constEnd()) {
            c = QChar(*found);
        }
    }
    return result;
}
