#include "translation/BrailleConverter.h"

#include "platform/richview/model/RVData.h"
#include "platform/richview/model/TVBItemInfo.h"
#include "settings/AppConfig.h"
#include "translation/LibLouis.h"

#include <algorithm>

QString TLouisTranslator::Version() const
{
    return StripLouisPrefix(LouisVersion());
}

namespace {

QString DefaultCode()
{
    return AppConfig ? AppConfig->BrailleOptions().DefaultCode : QString();
}

QString DisFile()
{
    return AppConfig ? AppConfig->BrailleOptions().DisFile : QString();
}

} // namespace

QString TLouisTranslator::Run(const QString &tableList, const QString &text, int convertTo)
{
    const QString result
        = convertTo == 1 ? LouisTranslate(tableList, text) : LouisBackTranslate(tableList, text);
    fErrorCode = LouisLastErrorCode();
    fError = LouisLastError();
    return result;
}

QString TLouisTranslator::TranslateText(const QString &text, int convertTo, const QString &brTable,
                                        const QString &encoding)
{
    fError.clear();
    fErrorCode = 0;
    if (text.isEmpty()) {
        return {};
    }
    QString table = brTable;
    if (table.isEmpty()) {
        table = fBrailleTable;
    }
    if (table.isEmpty()) {
        table = DefaultCode();
    }
    if (table.isEmpty() || table == NoTranslateTable) {
        return text;
    }
    QString display = encoding;
    if (display.isEmpty()) {
        display = fEncodingTable;
    }
    if (display.isEmpty()) {
        display = DisFile();
    }
    return Run(MakeTableList(table, display), text, convertTo);
}

QString TLouisTranslator::TranslateText(const TRVData &rve, int itNo1, int itNo2, int offs1,
                                        int offs2, int convertTo)
{
    fError.clear();
    fErrorCode = 0;
    if (itNo1 > itNo2) {
        std::swap(itNo1, itNo2);
    }
    itNo1 = std::max(itNo1, 0);
    itNo2 = std::min(itNo2, rve.ItemCount() - 1);

    // With Braille ASCII output this gives Unicode Braille through the stock display table.
    QString display = fEncodingTable;
    if (!display.isEmpty() && fBrailleOutput != 1) {
        display = QStringLiteral("unicode.dis");
    }
    const QString displayPath
        = display.isEmpty() ? QString() : ExtractFileFolder(fBrailleTable) + display;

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
        QString table;
        const std::unique_ptr<TCustomRVItemInfo> item = rve.GetItem(itemNo);
        if (const auto *textItem = dynamic_cast<const TTVBTextItemInfo *>(item.get())) {
            table = textItem->LouisTable.FileName;
        }
        if (table == NoTranslateTable) {
            result += text;
            continue;
        }
        if (table.isEmpty()) {
            table = fBrailleTable;
        }
        if (table.isEmpty()) {
            continue;
        }
        const QString tableList
            = displayPath.isEmpty() ? table : displayPath + QLatin1Char(',') + table;
        const QString translated = convertTo == 1 ? LouisTranslate(tableList, text)
                                                  : LouisBackTranslate(tableList, text);
        if (LouisLastErrorCode() != louisOk && fErrorCode == 0) {
            fErrorCode = LouisLastErrorCode();
            fError = LouisLastError();
        }
        result += translated;
    }
    return result;
}

QString TLouisTranslator::DoTranslateString(const QString &st, const QString &brtable)
{
    return TranslateText(st, 1, brtable, QString());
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
