#pragma once

#include <QString>

// Copies one file when the target does not exist yet (never over an existing file) and makes
// the copy writable by its owner: shipped files may be read-only. False when nothing was
// copied, also when the source is missing.
bool CopyFileIfMissing(const QString &source, const QString &target);

// Copies a folder with everything below it; files that already exist in the target are kept.
// False when the source is missing or something could not be copied.
bool CopyFolder(const QString &source, const QString &target);
