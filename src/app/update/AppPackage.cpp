#include "app/update/AppPackage.h"

#include "app/update/IniString.h"

TAppPackage::TAppPackage(QObject *parent)
    : TCustomAppUpdate(parent)
{}

bool TAppPackage::CheckPackage()
{
    const TActiveScope scope;
    if (!scope.Held()) {
        return false;
    }
    ClearError();
    DoBeforeGetInfo();
    const bool fetched = GetUpdateInfo();
    if (ProductName().isEmpty() || NewVersion().isEmpty()) {
        DoDownloadError();
        return false;
    }
    DoAfterGetInfo();
    return fetched;
}

TPackageInfo TAppPackage::GetPackages(int index) const
{
    return index >= 0 && index < fPacks.size() ? fPacks.at(index) : TPackageInfo();
}

bool TAppPackage::InstallPackage(const QString &folder, const TUnzipLimits &limits)
{
    QString error;
    const QString file = fTempFileName;
    fTempFileName.clear();
    if (file.isEmpty() || !InstallPackageFile(file, folder, error, limits, ClientFileName())) {
        SetError(ueLocalFile, error);
        return false;
    }
    return true;
}

void TAppPackage::ParseUpdateInfo(const QString &text)
{
    TCustomAppUpdate::ParseUpdateInfo(text);
    const TIniString ini(text);
    for (const QString &key : ini.Keys(fPackageName)) {
        fPacks.append({key, ini.ReadString(fPackageName, key)});
    }
}
