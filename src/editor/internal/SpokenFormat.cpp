#include "editor/internal/SpokenFormat.h"

#include <vector>

QString SpokenFormat(const QString &pattern, std::initializer_list<QVariant> args)
{
    const std::vector<QVariant> values(args);
    std::size_t next = 0;
    QString out;
    out.reserve(pattern.size() + 16);
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar ch = pattern.at(i);
        if (ch != QLatin1Char('%') || i + 1 >= pattern.size()) {
            out.append(ch);
            continue;
        }
        // An optional ".N" precision, which pads a number with zeros to N digits.
        qsizetype j = i + 1;
        int width = 0;
        if (pattern.at(j) == QLatin1Char('.')) {
            ++j;
            while (j < pattern.size() && pattern.at(j).isDigit()) {
                width = width * 10 + pattern.at(j).digitValue();
                ++j;
            }
        }
        if (j >= pattern.size()) {
            out.append(pattern.mid(i));
            break;
        }
        const QChar kind = pattern.at(j);
        if (kind == QLatin1Char('%')) {
            out.append(QLatin1Char('%'));
        } else if (kind == QLatin1Char('s') || kind == QLatin1Char('d')) {
            if (next < values.size()) {
                const QVariant &v = values[next++];
                if (kind == QLatin1Char('d')) {
                    out.append(
                        QStringLiteral("%1").arg(v.toLongLong(), width, 10, QLatin1Char('0')));
                } else {
                    out.append(v.toString());
                }
            }
        } else {
            out.append(pattern.mid(i, j - i + 1));
        }
        i = j;
    }
    return out;
}
