#include "FuzzEntries.h"
#include "FuzzInput.h"
#include "app/start/LegacyImport.h"

#include <QDir>
#include <QFileInfo>

// The bytes as each of the three settings files of earlier versions. Every import moves its
// file to a backup and writes a target: both are removed again, so a long run does not fill
// the scratch folder.
bool FuzzLegacy(const QByteArray &file)
{
    const QDir folder = QFileInfo(AsFile(file, QStringLiteral("tvb.ini"))).absoluteDir();
    MigrateIniConfig(folder.filePath(QStringLiteral("tvb.ini")),
                     folder.filePath(QStringLiteral("TVB.config")), QStringLiteral("fuzz"));
    MigrateMathIni(AsFile(file, QStringLiteral("Math.ini")),
                   folder.filePath(QStringLiteral("Math.custom")));
    // A music profile is only brought up to date where one exists.
    const QString profile = AsFile(QByteArrayLiteral("<Music/>"), QStringLiteral("fuzz.profile"));
    MigrateMusicPrf(AsFile(file, QStringLiteral("fuzz.prf")), profile);
    for (const QString &name : folder.entryList(QDir::Files)) {
        QFile::remove(folder.filePath(name));
    }
    return true;
}
