#include "app/internal/FileCopy.h"

#include "app/internal/AppLog.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

bool CopyFileIfMissing(const QString &source, const QString &target)
{
    if (QFileInfo::exists(target) || !QFileInfo(source).isFile()) {
        return false;
    }
    if (!QFile::copy(source, target)) {
        qCWarning(lcApp) << "could not copy" << source << "to" << target;
        return false;
    }
    QFile copy(target);
    copy.setPermissions(copy.permissions() | QFileDevice::WriteOwner);
    return true;
}

bool CopyFolder(const QString &source, const QString &target)
{
    const QDir from(source);
    if (!from.exists() || !QDir().mkpath(target)) {
        return false;
    }
    bool ok = true;
    QDirIterator it(source, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        const QString copy = QDir(target).filePath(from.relativeFilePath(path));
        if (info.isDir()) {
            ok = QDir().mkpath(copy) && ok;
        } else if (!QFileInfo::exists(copy)) {
            ok = QDir().mkpath(QFileInfo(copy).absolutePath()) && CopyFileIfMissing(path, copy)
                 && ok;
        }
    }
    return ok;
}
