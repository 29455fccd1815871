#include "platform/richview/actions/RVActionTexts.h"

namespace {

// A function-local static: built on first use, so no start-up order across files matters.
TRVActionTextLookup &Lookup()
{
    static TRVActionTextLookup lookup;
    return lookup;
}

} // namespace

void SetRVActionTextLookup(TRVActionTextLookup lookup)
{
    Lookup() = std::move(lookup);
}

QString RVActionText(const QString &key, const QString &defaultText)
{
    const TRVActionTextLookup &lookup = Lookup();
    return lookup ? lookup(key, defaultText) : defaultText;
}

QString RVActionText(const char *key, const char *defaultText)
{
    return RVActionText(QString::fromLatin1(key), QString::fromUtf8(defaultText));
}

QString RVShortHint(const QString &hint)
{
    const qsizetype bar = hint.indexOf(QLatin1Char('|'));
    return bar < 0 ? hint : hint.left(bar);
}

QString RVLongHint(const QString &hint)
{
    const qsizetype bar = hint.indexOf(QLatin1Char('|'));
    return bar < 0 ? hint : hint.mid(bar + 1);
}

QString StripMenuCaption(const QString &caption)
{
    QString result = caption;
    result.remove(QLatin1Char('&'));
    result.remove(QStringLiteral("..."));
    return result;
}
