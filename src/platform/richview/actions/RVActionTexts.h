#pragma once

#include <QString>
#include <functional>

// The texts of the rich-text actions, dialogs' file filters and prompts come from the
// program's language file. This layer cannot reach the localization module above it, so the
// program installs a lookup at start-up; until then every lookup answers its English
// default. Keys are the language file's "rvam_..." names.

// Returns the text of `key`, or `defaultText` when the language has none.
using TRVActionTextLookup = std::function<QString(const QString &key, const QString &defaultText)>;

// Installs the lookup (an empty function restores the built-in English defaults).
void SetRVActionTextLookup(TRVActionTextLookup lookup);

// The text of `key` through the installed lookup.
QString RVActionText(const QString &key, const QString &defaultText);
// The same for a key and an English text written in the code (UTF-8).
QString RVActionText(const char *key, const char *defaultText);

// The two halves of a hint written "short|long": the short part is the tool tip, the long
// part the status-bar text. Without "|" both are the whole hint.
QString RVShortHint(const QString &hint);
QString RVLongHint(const QString &hint);

// A menu caption made fit for a dialog title: every "&" and every "..." removed.
QString StripMenuCaption(const QString &caption);
