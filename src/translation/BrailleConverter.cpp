#include "translation/BrailleConverter.h"

#include "platform/richview/model/RVData.h"
#include "settings/AppOptions.h"
#include "translation/BrailleCells.h"
#include "translation/LibLouis.h"
#include "translation/TranslationTables.h"

#include <algorithm>

QString TLouisTranslator::Version() const
{
    return StripLouisPrefix(LouisVersion());
}

QString TLouisTranslator::Run(const QString &tableList, const QString &text,
                              TConvertDirection convertTo)
{
    const QString result = convertTo == cdToBraille ? LouisTranslate(tableList, text)
                                                    : LouisBackTranslate(tableList, text);
    fErrorCode = LouisLastErrorCode();
    fError = LouisLastError();
    return result;
}

QString TLouisTranslator::TranslateText(const QString &text, TConvertDirection convertTo,
                                        const QString &brTable, const QString &display)
{
    fError.clear();
    fErrorCode = 0;
    if (text.isEmpty() || brTable.isEmpty() || brTable == NoTranslateTable) {
        return text;
    }
    const QString tableList = MakeTableList(brTable, display);
    if (convertTo != cdToBraille) {
        return Run(tableList, text, convertTo);
    }
    // A no-break or other fixed space is a blank in Braille.
    QString input = text;
    for (QChar &c : input) {
        if (c.unicode() != 0x2800 && IsBlankLike(c)) {
            c = QLatin1Char(' ');
        }
    }
    // liblouis writes a character its tables lack as an escape of its code, in cells that are
    // no Braille a reader knows (some of them eight-dot cells): such a character gets the
    // undefined-character sign instead, and the text around it is translated as it stands.
    // (The sign is written in the display table's cells; the page gives every cell its
    // encoding.)
    // Line ends, form feeds and the marks of the page layout are no text: they pass through
    // as they are, the text between them translated.
    const auto isMark = [](QChar c) {
        const char16_t u = c.unicode();
        return u < 0x20 || u == 0x0100 || (u >= 0x27F9 && u <= 0x27FF);
    };
    QList<qsizetype> undefinedAt;
    for (qsizetype i = 0; i < input.size(); ++i) {
        const QChar c = input.at(i);
        if (isMark(c)) {
            undefinedAt << i;
            continue;
        }
        if (c.unicode() < 0x80 || c.isLowSurrogate()) {
            continue;
        }
        const qsizetype length = c.isHighSurrogate() && i + 1 < input.size() ? 2 : 1;
        if (IsUndefinedChar(tableList, input.mid(i, length))) {
            undefinedAt << i;
        }
        i += length - 1;
    }
    if (undefinedAt.isEmpty()) {
        return Run(tableList, input, convertTo);
    }
    QString sign = UndefinedCharSign;
    if (!display.isEmpty() && brTable != kAsciiToUnicodeTable) {
        const QString cells
            = LouisTranslate(MakeTableList(kAsciiToUnicodeTable, display), UndefinedCharSign);
        if (cells.size() == UndefinedCharSign.size()) {
            sign = cells;
        }
    }
    QString result;
    qsizetype start = 0;
    undefinedAt << input.size();
    for (const qsizetype at : undefinedAt) {
        if (at > start) {
            const QString part = Run(tableList, input.mid(start, at - start), convertTo);
            if (fErrorCode != 0) {
                return QString();
            }
            result += part;
        }
        if (at < input.size()) {
            result += isMark(input.at(at)) ? QString(input.at(at)) : sign;
            start = at + (input.at(at).isHighSurrogate() && at + 1 < input.size() ? 2 : 1);
        }
    }
    return result;
}

bool TLouisTranslator::IsUndefinedChar(const QString &tableList, const QString &character)
{
    QHash<QString, bool> &known = fUndefinedChars[tableList];
    const auto found = known.constFind(character);
    if (found != known.constEnd()) {
        return *found;
    }
    const bool undefined = LouisTranslate(tableList, character, true).isEmpty()
                           && !LouisTranslate(tableList, character).isEmpty();
    known.insert(character, undefined);
    return undefined;
}

QString TLouisTranslator::TranslateText(const TRVData &rve, int itNo1, int itNo2, int offs1,
                                        int offs2, TConvertDirection convertTo,
                                        const TBrailleOptions &options)
{
    fError.clear();
    fErrorCode = 0;
    if (itNo1 > itNo2) {
        std::swap(itNo1, itNo2);
    }
    itNo1 = std::max(itNo1, 0);
    itNo2 = std::min(itNo2, rve.ItemCount() - 1);

    // With Braille ASCII output this gives Unicode Braille through the stock display table.
    QString display = options.DisFile;
    if (!display.isEmpty() && options.OutputCode != 1) {
        display = QStringLiteral("unicode.dis");
    }
    const QString displayPath
        = display.isEmpty() ? QString() : ExtractFileFolder(options.DefaultCode) + display;

    QString result;
    for (int itemNo = itNo1; itemNo <= itNo2; ++itemNo) {
        if (rve.GetItemStyle(itemNo) < 0) {
            continue;
        }
        QString text = rve.GetItemText(itemNo);
        if (itemNo == itNo1) {
            text = text.mid(std::max(offs1 - 1, 0));
            if (itemNo == itNo2) {
                text = text.left(std::max(offs2 - offs1, 0));
            }
        } else if (itemNo == itNo2) {
            text = text.left(std::max(offs2 - 1, 0));
        }
        if (text.isEmpty()) {
            continue;
        }
        const QString table = BrailleTableForItem(rve.GetItem(itemNo).get(), options);
        if (table == NoTranslateTable) {
            result += text;
            continue;
        }
        if (table.isEmpty()) {
            continue;
        }
        const QString tableList
            = displayPath.isEmpty() ? table : displayPath + QLatin1Char(',') + table;
        const QString translated = convertTo == cdToBraille ? LouisTranslate(tableList, text)
                                                            : LouisBackTranslate(tableList, text);
        if (LouisLastErrorCode() != louisOk && fErrorCode == 0) {
            fErrorCode = LouisLastErrorCode();
            fError = LouisLastError();
        }
        result += translated;
    }
    return result;
}

QString MakeTableList(const QString &brTable, const QString &displayTable)
{
    if (displayTable.isEmpty()) {
        return brTable;
    }
    return ExtractFileFolder(brTable) + displayTable + QLatin1Char(',') + brTable;
}

QString ExtractFileFolder(const QString &path)
{
    const qsizetype at
        = std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
    return path.left(at + 1);
}

QString StripLouisPrefix(const QString &version)
{
    QString text = version;
    text.remove(QStringLiteral("liblouis-"), Qt::CaseSensitive);
    return text;
}

namespace {

bool IsWordSeparator(QChar c)
{
    const char16_t u = c.unicode();
    return u == 0x0009 || u == 0x000A || u == 0x000D || u == 0x0020 || u == 0x2800;
}

} // namespace

int CountWords(const QString &text)
{
    int words = 0;
    bool inWord = false;
    for (const QChar c : text) {
        if (IsWordSeparator(c)) {
            inWord = false;
        } else if (!inWord) {
            inWord = true;
            ++words;
        }
    }
    return words;
}

QString TrimLeadingSpaces(const QString &text)
{
    qsizetype start = 0;
    while (start < text.size() && text.at(start) == QLatin1Char(' ')) {
        ++start;
    }
    return text.mid(start);
}

QString TrimTrailingSpaces(const QString &text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == QLatin1Char(' ')) {
        --end;
    }
    return text.left(end);
}

QByteArray ToUTF8(const QString &text)
{
    return text.toUtf8();
}

bool IsBulletMarkerText(const QString &print)
{
    return std::none_of(print.begin(), print.end(), [](QChar c) { return c.isLetterOrNumber(); });
}

QString BrailleMarkerText(TLouisTranslator &translator, const QString &print, bool bullet,
                          const QString &table, const QString &display)
{
    if (!bullet) {
        return translator.TranslateText(print, cdToBraille, table, display);
    }
    QString cells;
    if (table != NoTranslateTable) {
        cells = translator.TranslateText(QString(QChar(0x2022)), cdToBraille, table, display);
    }
    // A table without a bullet sign writes the character as an escape of several cells; the
    // common bullet, dots 456-256, stands in for it.
    if (cells.isEmpty() || cells.size() > 2) {
        cells = QStringLiteral("_4");
    }
    return cells;
}

QString BrailleMarkerTextFor(TLouisTranslator &translator, const QString &print,
                             const QString &table, const TBrailleOptions &options)
{
    return BrailleMarkerText(translator, print, IsBulletMarkerText(print),
                             table.isEmpty() ? options.DefaultCode : table, options.DisFile);
}
