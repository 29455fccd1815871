#include "platform/musiclib/internal/LiteraryBraille.h"

#include "platform/louis/LouisBridge.h"

#include <QFile>

QString LiteraryBraille(const QString &text, const QString &tableFile)
{
    if (tableFile.isEmpty()) {
        return QString();
    }
    // The music worker shares liblouis with the rest of the program: the bridge's lock makes
    // its calls take turns with theirs.
    return LouisBridgeTranslateFiles("unicode.dis," + QFile::encodeName(tableFile), text, false)
        .text;
}
