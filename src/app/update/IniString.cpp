#include "app/update/IniString.h"

TIniString::TIniString(const QString &text)
{
    // Handed over as UTF-8 with its mark, so the text arrives as it was decoded.
    QByteArray bytes("\xEF\xBB\xBF");
    bytes.append(text.toUtf8());
    fIni.LoadFromBytes(bytes);
}

QString TIniString::ReadString(const QString &section, const QString &key) const
{
    return fIni.ReadString(section, key, QString());
}
