#include "platform/mathcat/MathTexts.h"

namespace {

TMathTextLookup &Lookup()
{
    static TMathTextLookup lookup;
    return lookup;
}

} // namespace

void SetMathTextLookup(TMathTextLookup lookup)
{
    Lookup() = std::move(lookup);
}

QString MathText(const QString &key, const QString &defaultText)
{
    const TMathTextLookup &lookup = Lookup();
    return lookup ? lookup(key, defaultText) : defaultText;
}
