#include "app/internal/TextFormat.h"

QString FormatText(const QString &pattern, const QStringList &args)
{
    QString result;
    result.reserve(pattern.size() + 32);
    int next = 0;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (c != QLatin1Char('%') || i + 1 >= pattern.size()) {
            result += c;
            continue;
        }
        const QChar kind = pattern.at(i + 1);
        if (kind == QLatin1Char('%')) {
            result += c;
            ++i;
        } else if ((kind == QLatin1Char('s') || kind == QLatin1Char('d')) && next < args.size()) {
            result += args.at(next++);
            ++i;
        } else {
            result += c;
        }
    }
    return result;
}
