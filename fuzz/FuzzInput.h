#pragma once

#include <QByteArray>
#include <QString>

// For readers that take a file name: the bytes as the file `name` of a scratch folder that
// lives as long as the process; each call replaces the file.
QString AsFile(const QByteArray &file, const QString &name);

// A failed read must say why.
inline bool Explained(bool ok, const QString &error)
{
    return ok || !error.isEmpty();
}
