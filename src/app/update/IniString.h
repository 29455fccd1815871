#pragma once

#include "platform/os/IniFile.h"

#include <QString>

// An INI read from a text in memory (the update information file); only read, never saved.
// A missing section or key reads as the empty text.
class TIniString
{
public:
    explicit TIniString(const QString &text);

    QString ReadString(const QString &section, const QString &key) const;
    // Key names of `section` in file order.
    QStringList Keys(const QString &section) const { return fIni.Keys(section); }

private:
    TIniFile fIni;
};
