#include "FuzzEntries.h"
#include "FuzzInput.h"
#include "app/update/AppUpdate.h"

namespace {

// The update information as the server sends it, read by the parser the checks use.
class TUpdateInfoReader : public TCustomAppUpdate
{
public:
    void Read(const QString &text) { ParseUpdateInfo(text); }
};

} // namespace

bool FuzzUpdate(const QByteArray &file)
{
    TUpdateInfoReader reader;
    reader.Read(QString::fromLatin1(file));
    for (const TVersionFormat format : {TVersionFormat::vfStandard, TVersionFormat::vfString}) {
        CompareVersions(QStringLiteral("4.2.0.0"), reader.NewVersion(), reader.AllowedVersions(),
                        format);
    }
    VersionNumber(reader.NewVersion());
    return true;
}
