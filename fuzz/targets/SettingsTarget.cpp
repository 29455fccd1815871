#include "FuzzEntries.h"
#include "FuzzInput.h"
#include "settings/AppConfig.h"

bool FuzzSettings(const QByteArray &file)
{
    TAppConfig config;
    return Explained(config.LoadSettings(AsFile(file, QStringLiteral("TVB.config"))),
                     config.Error());
}
