#pragma once

#include "app/update/AppUpdate.h"
#include "app/update/PackageInstall.h"

#include <QList>

struct TPackageInfo
{
    QString Name; // the display name: the key in its section
    QString Url;  // the download address
};

// The package sections of the update information file.
inline constexpr QLatin1String kPackUILanguages("UILanguages");
inline constexpr QLatin1String kPackOCRLanguages("OCRLanguages");
inline constexpr QLatin1String kPackHunSpell("HunSpell");
inline constexpr QLatin1String kPackApps("Apps");

// The list of one package section of the update information file, and the install of a
// downloaded (and verified) package into a folder.
class TAppPackage : public TCustomAppUpdate
{
    Q_OBJECT

public:
    explicit TAppPackage(QObject *parent = nullptr);

    // The section read: kPackUILanguages, kPackOCRLanguages, kPackHunSpell or kPackApps.
    const QString &PackageName() const { return fPackageName; }
    void SetPackageName(const QString &name) { fPackageName = name; }

    // Fetches and parses the update information file; no version comparison. Raises
    // AfterGetInfo, or DownloadError when the file is missing or lacks name or version.
    bool CheckPackage();
    int Count() const { return static_cast<int>(fPacks.size()); }
    // The index-th package; empty for an index out of range.
    TPackageInfo GetPackages(int index) const;
    // Installs the last download into `folder` (see InstallPackageFile); Error() on failure.
    bool InstallPackage(const QString &folder, const TUnzipLimits &limits = TUnzipLimits());

protected:
    void ParseUpdateInfo(const QString &text) override;

private:
    QString fPackageName;
    QList<TPackageInfo> fPacks;
};
