/*
 * Fills the placeholders in one pass from left to right, so inserted text is never looked at
 * again: "%d%% of %s" with "5" and "x" gives "5% of x".
 */
#include "platform/os/TextFill.h"

namespace {

bool IsPlaceholder(QChar letter, TFillPlaceholders placeholders)
{
    if (letter == QLatin1Char('d')) {
        return true;
    }
    return letter == QLatin1Char('s') && placeholders == TFillPlaceholders::TextAndNumber;
}

} // namespace

QString FillText(const QString &pattern, const QStringList &args, TFillPlaceholders placeholders)
{
    QString result;
    result.reserve(pattern.size());
    qsizetype next = 0;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        // A "%" at the very end has no letter after it and is copied below.
        if (c == QLatin1Char('%') && i + 1 < pattern.size()) {
            const QChar letter = pattern.at(i + 1);
            if (letter == QLatin1Char('%')) {
                result += c;
                ++i;
                continue;
            }
            // Once the arguments run out, the "%" is copied here and its letter on the next round.
            if (IsPlaceholder(letter, placeholders) && next < args.size()) {
                result += args.at(next++);
                ++i;
                continue;
            }
        }
        result += c;
    }
    return result;
}
