#pragma once

#include "common/TestPaths.h"
#include "settings/AppConfig.h"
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

// A settings object of its own as the global AppConfig for the scope's life.
class TSettingsScope
{
public:
    TSettingsScope()
        : fConfig(QStringLiteral("unused.config"))
        , fPrevious(AppConfig)
    {
        AppConfig = &fConfig;
    }
    ~TSettingsScope() { AppConfig = fPrevious; }
    TSettingsScope(const TSettingsScope &) = delete;
    TSettingsScope &operator=(const TSettingsScope &) = delete;

    TBrailleOptions &BrailleOptions() { return fConfig.BrailleOptions(); }
    TAppConfig &Config() { return fConfig; }

private:
    TAppConfig fConfig;
    TAppConfig *fPrevious;
};
