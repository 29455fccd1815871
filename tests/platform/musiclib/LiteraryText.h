#pragma once

#include "platform/louis/LouisBridge.h"
#include "platform/musiclib/internal/LiteraryBraille.h"

#include <QString>

// Words in the music library's text Braille (titles, lyrics, expressions), for expectations.
inline QString Literary(const QString &text)
{
    return LiteraryBraille(text, LouisFindTable(QStringLiteral("en-ueb-g1.ctb"),
                                                {QStringLiteral(TVB_LOUIS_TABLES_DIR)}));
}
