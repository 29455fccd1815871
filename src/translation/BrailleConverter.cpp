#include "translation/BrailleConverter.h"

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
