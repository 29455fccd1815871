#pragma once

#include "common/TestPaths.h"
#include "translation/LibLouis.h"

// The table folders of the tests: the program's shipped tables, the test tables, then the
// system's liblouis tables.
inline void UseTestTableFolders()
{
    SetLouisTableFolders(
        {ShippedDataPath("tables"), FixturePath("tables"), LouisSystemTableFolder()});
}

// A table in the system folder, as the settings store it.
inline QString StoredTable(const char *name)
{
    return QStringLiteral(".\\tables\\") + QLatin1String(name);
}
