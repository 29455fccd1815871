#pragma once

#include <QString>
#include <QStringList>

// The file of a liblouis table named by its file name alone, found in the first of `folders`
// that holds it; empty when the name has a folder part or is in none of them.
QString FindLiteraryTable(const QString &name, const QStringList &folders);

// Unicode Braille of literary text with the table file given (a full path); empty on failure.
QString LiteraryBraille(const QString &text, const QString &tableFile);
