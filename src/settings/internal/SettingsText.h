#pragma once

#include <QString>
#include <QStringList>

// Equal texts when ASCII letters are compared without case; other characters must match.
bool EqualsIgnoringAsciiCase(const QString &a, const QString &b);

// The localized text of `key`, its placeholders filled with `args`.
QString LocalizedError(const char *key, const char *defaultText, const QStringList &args = {});
