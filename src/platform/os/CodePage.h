#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// The "ANSI" code page of the files this program exchanges is Windows-1252, whatever the
// locale of the machine says.

// Every byte becomes one character; the five bytes the code page leaves undefined become the
// C1 control of the same number.
QString AnsiToUnicode(QByteArrayView bytes);

// Characters the code page cannot hold become '?'; `lossless` (when given) tells whether that
// happened.
QByteArray UnicodeToAnsi(QStringView text, bool *lossless = nullptr);
