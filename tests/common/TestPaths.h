#pragma once

#include "BuildPaths.h"

// The fixture folder of this test program (TVB_FIXTURES_FOLDER, below the source tree) and the
// shipped data, as cmake/TvbTesting.cmake hands them.
inline QString FixturePath(const QString &relative)
{
    return SourcePath(QStringLiteral(TVB_FIXTURES_FOLDER "/") + relative);
}

inline QString ShippedDataPath(const QString &relative = {})
{
    return SourcePath(QStringLiteral("data/") + relative);
}
