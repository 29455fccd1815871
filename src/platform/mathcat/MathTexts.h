#pragma once

#include <QString>
#include <functional>

// The texts the math layers show come from the program's language file, which this layer
// cannot reach: the program installs a lookup at start-up, and until then every lookup
// answers its English default.

using TMathTextLookup = std::function<QString(const QString &key, const QString &defaultText)>;

// Installs the lookup (an empty function restores the English defaults).
void SetMathTextLookup(TMathTextLookup lookup);

// The text of `key` through the installed lookup.
QString MathText(const QString &key, const QString &defaultText);
