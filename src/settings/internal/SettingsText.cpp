#include "settings/internal/SettingsText.h"

#include "settings/RVALocalize.h"

QString FillPlaceholders(const QString &pattern, const QStringList &args)
{
    QString result;
    result.reserve(pattern.size());
    qsizetype next = 0;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (c == QLatin1Char('%') && i + 1 < pattern.size()) {
            const QChar kind = pattern.at(i + 1);
            if ((kind == QLatin1Char('s') || kind == QLatin1Char('d')) && next < args.size()) {
                result += args.at(next++);
                ++i;
                continue;
            }
            if (kind == QLatin1Char('%')) {
                result += c;
                ++i;
                continue;
            }
        }
        result += c;
    }
    return result;
}

QString LocalizedError(const char *key, const char *defaultText, const QStringList &args)
{
    return FillPlaceholders(
        GetLocalizedText(QString::fromLatin1(key), QString::fromUtf8(defaultText)), args);
}

bool EqualsIgnoringAsciiCase(const QString &a, const QString &b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (qsizetype i = 0; i < a.size(); ++i) {
        char16_t x = a.at(i).unicode();
        char16_t y = b.at(i).unicode();
        if (x >= 'A' && x <= 'Z') {
            x = x - 'A' + 'a';
        }
        if (y >= 'A' && y <= 'Z') {
            y = y - 'A' + 'a';
        }
        if (x != y) {
            return false;
        }
    }
    return true;
}
