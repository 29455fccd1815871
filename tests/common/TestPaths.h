#pragma once

#include <QString>

// Folders handed to every test program by the build (see cmake/TvbTesting.cmake).
inline QString FixturePath(const QString &relative)
{
    return QStringLiteral(FIXTURES_DIR "/") + relative;
}

inline QString ShippedDataPath(const QString &relative)
{
    return QStringLiteral(DATA_DIR "/") + relative;
}
