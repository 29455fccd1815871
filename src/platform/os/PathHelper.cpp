/*
 * Turns stored paths into ones that exist where file names are case-sensitive, and finds the
 * shipped data. ResolvePath converts the separators, puts the base folder before a relative path
 * and tries the result as it stands. Only when that does not exist does it walk the path from the
 * left, with one FindEntry lookup per component. Nothing is cached, so the disk is asked on every
 * call.
 */
#include "platform/os/PathHelper.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

QString ToNativeSeparators(const QString &storedPath)
{
    QString path = storedPath;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return path;
}

QString JoinPath(const QString &folder, const QString &name)
{
    // No '/' is added to an empty folder, since that would turn a relative name into an absolute
    // path.
    if (folder.isEmpty()) {
        return name;
    }
    if (name.isEmpty()) {
        return folder;
    }
    const bool folderSlash = folder.endsWith(QLatin1Char('/'));
    const bool nameSlash = name.startsWith(QLatin1Char('/'));
    if (folderSlash && nameSlash) {
        return folder + name.mid(1);
    }
    if (folderSlash || nameSlash) {
        return folder + name;
    }
    return folder + QLatin1Char('/') + name;
}

namespace {

// Finds `name` in `folder`, exactly or else ignoring case. Empty when neither exists.
QString FindEntry(const QString &folder, const QString &name)
{
    // A relative path can still begin with ".." after cleanPath, and the listing below leaves that
    // entry out.
    if (name == QLatin1String(".") || name == QLatin1String("..")) {
        return name;
    }
    const QDir dir(folder);
    if (dir.exists(name)) {
        return name;
    }
    const QStringList entries
        = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0) {
            return entry;
        }
    }
    return {};
}

} // namespace

QString ResolvePath(const QString &storedPath, const QString &baseFolder)
{
    QString path = ToNativeSeparators(storedPath);
    if (QDir::isRelativePath(path)) {
        path = JoinPath(baseFolder, path);
    }
    path = QDir::cleanPath(path);
    if (path.isEmpty() || QFileInfo::exists(path)) {
        return path;
    }

    const bool absolute = path.startsWith(QLatin1Char('/'));
    const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString resolved = absolute ? QStringLiteral("/") : QString();
    // Each spelling found becomes the folder of the next lookup: /data/Tables/EN.ctb may give
    // /data, /data/tables, then /data/tables/en.ctb. The walk never backs up, so of two folders
    // differing only in case the one taken first decides.
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString entry
            = FindEntry(resolved.isEmpty() ? QStringLiteral(".") : resolved, parts.at(i));
        if (entry.isEmpty()) {
            return path;
        }
        resolved = resolved.isEmpty() ? entry : JoinPath(resolved, entry);
    }
    return resolved;
}

QString ProgramFolder()
{
    const QString exeFolder = QCoreApplication::applicationDirPath();
    if (QFileInfo::exists(JoinPath(exeFolder, QStringLiteral("Lang")))
        || QFileInfo::exists(JoinPath(exeFolder, QStringLiteral("portable")))) {
        return exeFolder;
    }
    // From /usr/bin this gives /usr/share/tvb.
    const QString shared = QDir::cleanPath(JoinPath(exeFolder, QStringLiteral("../share/tvb")));
    if (QFileInfo::exists(shared)) {
        return shared;
    }
    return exeFolder;
}
