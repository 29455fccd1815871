#pragma once

#include <QString>
#include <QStringList>

// Which letters mark a placeholder. Texts of the language files and the settings use "%s" and
// "%d" alike; a file-name pattern numbers with "%d" only, so a "%s" in it stays as typed.
enum class TFillPlaceholders {
    TextAndNumber,
    NumberOnly,
};

// Fills a pattern that comes from a language file or the settings; the pattern is read, never
// handed to a format function. Placeholders take `args` in order, whatever their letter ("%d"
// takes text too); "%%" gives "%", and a "%" before any other letter stays. A placeholder
// beyond the arguments stays as it stands, so no text is lost; arguments beyond the
// placeholders are dropped. An argument is copied, never scanned: a "%s" inside it stays.
QString FillText(const QString &pattern, const QStringList &args,
                 TFillPlaceholders placeholders = TFillPlaceholders::TextAndNumber);
