#include "translation/BrailleCells.h"

namespace {

// The Braille ASCII cells of the six-dot patterns U+2800 to U+283F, in order.
constexpr char16_t AsciiOfPattern[]
    = u" A1B'K2L@CIF/MSP\"E3H9O6R^DJG>NTQ,*5<-U8V.%[$+X!&;:4\\0Z7(_?W]#Y)=";

struct TPatternOfAscii
{
    char16_t Pattern[64] = {};
    constexpr TPatternOfAscii()
    {
        for (char16_t i = 0; i < 64; ++i) {
            Pattern[AsciiOfPattern[i] - 0x20] = char16_t(0x2800 + i);
        }
    }
};
constexpr TPatternOfAscii PatternOfAscii;

constexpr char16_t DotFour = 0x2808;

} // namespace

QChar ToAsciiCell(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= 0x60 && u <= 0x7E) {
        return QChar(char16_t(u - 0x20)); // lower-case letters and their four companions
    }
    if (u >= 0x2800 && u <= 0x283F) {
        return QChar(AsciiOfPattern[u - 0x2800]);
    }
    return c;
}

QChar ToUnicodeCell(QChar c)
{
    const char16_t u = ToAsciiCell(c).unicode();
    if (u >= 0x20 && u <= 0x5F) {
        return QChar(PatternOfAscii.Pattern[u - 0x20]);
    }
    return c;
}

bool IsBlankLike(QChar c)
{
    const char16_t u = c.unicode();
    return u == 0x20 || u == 0x09 || u == 0x2800 || c.category() == QChar::Separator_Space;
}

bool IsPageCell(QChar c, TPageCells cells)
{
    const char16_t u = c.unicode();
    switch (cells) {
    case pcAscii:
        return u >= 0x20 && u <= 0x5F;
    case pcUnicode6:
        return u >= 0x2800 && u <= 0x283F;
    case pcUnicode8:
        return u >= 0x2800 && u <= 0x28FF;
    }
    return false;
}

QString ToPageCells(const QString &line, TPageCells cells)
{
    QString result = line;
    for (QChar &c : result) {
        const char16_t u = c.unicode();
        if (u == u'\r' || u == u'\n' || u == u'\f' || IsPageCell(c, cells)) {
            continue;
        }
        const bool unicodePage = cells != pcAscii;
        if (IsBlankLike(c)) {
            c = unicodePage ? QChar(char16_t(0x2800)) : QChar(u' ');
        } else if (u >= 0x20 && u <= 0x7E) {
            c = unicodePage ? ToUnicodeCell(c) : ToAsciiCell(c);
        } else if (u >= 0x2800 && u <= 0x28FF) {
            // Dots 7 and 8 have no place on a six-dot page.
            const QChar six(char16_t(0x2800 + (u & 0x3F)));
            c = unicodePage ? six : ToAsciiCell(six);
        } else {
            c = unicodePage ? QChar(DotFour) : QChar(u'@');
        }
    }
    return result;
}

bool IsEightDotTable(const QString &table)
{
    return table.contains(QLatin1String("comp8"), Qt::CaseInsensitive)
           || table.contains(QLatin1String("8dot"), Qt::CaseInsensitive);
}

QStringList SplitLaidOutParagraphs(const QStringList &paragraphs, int cpl, int lpp, bool formFeeds)
{
    QStringList lines;
    const auto isBlank = [](QChar c) { return c == QLatin1Char(' ') || c.unicode() == 0x2800; };
    for (QString rest : paragraphs) {
        if (rest.startsWith(QLatin1Char('\f'))) {
            rest.remove(0, 1); // pages are counted again below
        }
        if (cpl <= 0 || rest.size() <= cpl) {
            lines << rest;
            continue;
        }
        while (rest.size() > cpl) {
            // The last blank that ends a full line, or the width for a word without one.
            qsizetype lead = 0;
            while (lead < rest.size() && isBlank(rest.at(lead))) {
                ++lead;
            }
            qsizetype at = cpl;
            while (at > lead && !isBlank(rest.at(at))) {
                --at;
            }
            if (at <= lead) {
                lines << rest.left(cpl);
                rest = rest.mid(cpl);
                continue;
            }
            QString line = rest.left(at);
            while (!line.isEmpty() && isBlank(line.back())) {
                line.chop(1);
            }
            lines << line;
            rest = rest.mid(at + 1);
        }
        if (!rest.isEmpty()) {
            lines << rest;
        }
    }
    if (formFeeds && lpp > 0) {
        for (qsizetype i = lpp; i < lines.size(); i += lpp) {
            lines[i].prepend(QLatin1Char('\f'));
        }
    }
    return lines;
}
