#pragma once

#include <QString>

// Unicode Braille of literary text with the table file given (a full path); empty on failure.
QString LiteraryBraille(const QString &text, const QString &tableFile);
