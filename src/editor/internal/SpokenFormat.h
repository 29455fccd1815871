#pragma once

#include <QString>
#include <QVariant>
#include <initializer_list>

// Fills a pattern of the spoken words: each "%s" and "%d" (also "%.6d", zero-padded to six
// digits) takes the next argument in turn, "%%" is a percent sign. Missing arguments leave
// nothing; unknown directives are kept as written. The spoken words come from the language
// file, so a translator's pattern never reaches printf.
QString SpokenFormat(const QString &pattern, std::initializer_list<QVariant> args);
