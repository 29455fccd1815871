#include "translation/BraillePageHeads.h"

#include "translation/BrailleText.h"

#include <QStringList>

namespace {

// Every "{p}" becomes the page number, translated once; the lines of a head that shows it
// are trimmed and centred one by one (or kept at the right margin when they were laid out
// there), so the head keeps its line count.
QString PlacePageNumber(const TRunningHeads &heads, const QString &block, const QString &table,
                        int page)
{
    static const QString field = QStringLiteral("{p}");
    if (!block.contains(field)) {
        return block;
    }
    const QString digits = QString::number(page);
    const QString number = heads.TranslateNumber ? heads.TranslateNumber(digits, table) : digits;
    QStringList lines = block.split(BrailleMark::LineEnd);
    const bool endsWithLineEnd = block.endsWith(BrailleMark::LineEnd);
    for (qsizetype i = 0; i < lines.size() - (endsWithLineEnd ? 1 : 0); ++i) {
        QString line = lines[i];
        // A line laid out against the right margin keeps its number there.
        const bool rightAligned = line.size() >= heads.CPL && line.startsWith(QLatin1Char(' '));
        line.replace(field, number);
        line = line.trimmed();
        if (!line.isEmpty()) {
            const int free = heads.CPL - int(line.size());
            line = RepeatString(QStringLiteral(" "), rightAligned ? free : free / 2) + line;
        }
        lines[i] = line;
    }
    return lines.join(BrailleMark::LineEnd);
}

} // namespace

TPageHeadFoot TRunningHeads::ForPage(int page) const
{
    TPageHeadFoot result;
    if (BrMode == bcmBRL) {
        return result;
    }
    const THeadFootBlock *header = &Header;
    const THeadFootBlock *footer = &Footer;
    if (page == 1 && (FirstHeader.Lines > 0 || FirstFooter.Lines > 0)) {
        header = &FirstHeader;
        footer = &FirstFooter;
    } else if (page % 2 == 0 && (EvenHeader.Lines > 0 || EvenFooter.Lines > 0)) {
        header = &EvenHeader;
        footer = &EvenFooter;
    }
    const int blank = std::max(HFBlankLines, 0);
    result.HFLines = header->Lines + footer->Lines + (header->Lines > 0 ? blank : 0)
                     + (footer->Lines > 0 ? blank : 0);
    if (header->Lines > 0) {
        result.Header = PlacePageNumber(*this, header->Text, header->Table, page)
                        + RepeatString(BrailleMark::LineEnd, blank);
    }
    if (footer->Lines > 0) {
        result.Footer = RepeatString(BrailleMark::LineEnd, blank)
                        + PlacePageNumber(*this, footer->Text, footer->Table, page);
    }
    return result;
}
