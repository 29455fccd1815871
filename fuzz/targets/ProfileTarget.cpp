#include "FuzzEntries.h"
#include "FuzzInput.h"
#include "editor/embossing/EmbosserProfile.h"

bool FuzzProfile(const QByteArray &file)
{
    TEmbosserProfile profile(AsFile(file, QStringLiteral("Embossers.profile")));
    return Explained(profile.LoadProfile(), profile.Error());
}
