#pragma once

#include <QString>

// Limits of a package archive: the number of entries, the size of one entry and of all.
struct TUnzipLimits
{
    int MaxEntries = 10000;
    qint64 MaxEntrySize = qint64(512) * 1024 * 1024;
    qint64 MaxTotalSize = qint64(2) * 1024 * 1024 * 1024;
};

// Installs a downloaded package into `folder` (made when missing). A ZIP archive is unpacked
// with its relative paths, first into a staging folder inside `folder` and then moved into
// place, so a refused archive leaves nothing behind: names that are absolute, hold "..", a
// backslash or a drive, links, and archives beyond `limits` are refused. Any other file is
// copied under `name` (its file name when empty), replacing an old file of that name in one
// step. The download is deleted either way. False with `error` set on failure.
bool InstallPackageFile(const QString &downloaded, const QString &folder, QString &error,
                        const TUnzipLimits &limits = TUnzipLimits(),
                        const QString &name = QString());

// Whether an archive entry's name may be unpacked below a folder.
bool IsSafeEntryName(const QString &name);
