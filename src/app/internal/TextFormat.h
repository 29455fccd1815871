#pragma once

#include <QString>
#include <QStringList>

// Fills the "%s" and "%d" placeholders of a language-file pattern with `args` in order; "%%"
// gives "%". A placeholder without an argument is left as it stands.
QString FormatText(const QString &pattern, const QStringList &args);
