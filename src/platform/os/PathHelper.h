#pragma once

#include <QString>

// Stored paths keep the backslash form of the files they come from (".\tables\en-us-g2.ctb").
// These helpers turn them into paths of this system: separators, a base folder for relative
// paths, and a case-insensitive lookup when the exact name is missing.

// Backslashes become '/'; nothing else changes.
QString ToNativeSeparators(const QString &storedPath);

// The stored path as an absolute path of this system. A relative path is taken from
// baseFolder. When the exact path does not exist, each component is looked up ignoring case;
// the first existing match wins. When nothing matches, the converted path is returned as is.
QString ResolvePath(const QString &storedPath, const QString &baseFolder);

// The folder that holds the shipped data: the executable's folder when the data lies beside
// it (a build tree or a portable folder), else <prefix>/share/tvb.
QString ProgramFolder();

// Joins a folder and a name with exactly one '/'.
QString JoinPath(const QString &folder, const QString &name);
