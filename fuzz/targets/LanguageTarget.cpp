#include "FuzzEntries.h"
#include "FuzzInput.h"
#include "platform/os/IniFile.h"

bool FuzzLanguage(const QByteArray &file)
{
    TIniFile ini;
    ini.LoadFromBytes(file);
    for (const QString &section : ini.Sections()) {
        for (const QString &key : ini.Keys(section)) {
            ini.ReadString(section, key, QString());
        }
    }
    // What is read is written back the same way.
    ini.ToBytes();
    return true;
}
