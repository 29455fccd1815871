#include "app/window/UserMessages.h"

#include "settings/RVALocalize.h"

namespace {

constexpr int kMsgErrorTitle = 341; // rvam_err_Title

} // namespace

QString ErrorCaption()
{
    return GetLocalizedMessage(kMsgErrorTitle);
}

QString WarningCaption()
{
    return GetLocalizedText(QStringLiteral("tvam_msg_Warning"), QStringLiteral("Warning"));
}
