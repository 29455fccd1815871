#include "FuzzInput.h"

#include <QFile>
#include <QTemporaryDir>

QString AsFile(const QByteArray &file, const QString &name)
{
    static QTemporaryDir folder;
    const QString path = folder.filePath(name);
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(file) != file.size()) {
        qFatal("cannot write the fuzz input to %s", qPrintable(path));
    }
    return path;
}
