#include "platform/musiclib/internal/LiteraryBraille.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <liblouis.h>
#include <vector>

QString FindLiteraryTable(const QString &name, const QStringList &folders)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty() || trimmed.contains(QLatin1Char('/'))
        || trimmed.contains(QLatin1Char('\\')) || trimmed.contains(QLatin1Char(','))
        || trimmed == QLatin1String(".") || trimmed == QLatin1String("..")) {
        return QString();
    }
    for (const QString &folder : folders) {
        const QFileInfo file(QDir(folder).filePath(trimmed));
        if (file.isFile()) {
            return file.absoluteFilePath();
        }
    }
    return QString();
}

QString LiteraryBraille(const QString &text, const QString &tableFile)
{
    if (text.isEmpty() || tableFile.isEmpty()) {
        return QString();
    }
    // liblouis keeps its tables in globals; translations of this library take turns.
    static QMutex louisLock;
    QMutexLocker locker(&louisLock);
    // liblouis here uses four-byte widechar; QString is UTF-16.
    const QList<uint> input = text.toUcs4();
    std::vector<widechar> in(input.begin(), input.end());
    std::vector<widechar> out(in.size() * 8 + 16);
    int inLength = int(in.size());
    int outLength = int(out.size());
    const QByteArray tables = "unicode.dis," + QFile::encodeName(tableFile);
    if (!lou_translateString(tables.constData(), in.data(), &inLength, out.data(), &outLength,
                             nullptr, nullptr, 0)) {
        return QString();
    }
    QList<uint> cells(out.begin(), out.begin() + outLength);
    return QString::fromUcs4(reinterpret_cast<const char32_t *>(cells.constData()), cells.size());
}
