#include "editor/tabs/EditorEvents.h"

#include "platform/os/TextFill.h"
#include "settings/RVALocalize.h"

namespace {

// Message numbers of the document editor's pack that name the formats and the steps.
constexpr int kMsgRVF = 340;    // rvam_RVF
constexpr int kMsgPsRTF = 714;  // rvam_ps_RTF
constexpr int kMsgPsHTML = 715; // rvam_ps_HTML
constexpr int kMsgConvertFromRTF = 1221;
constexpr int kMsgConvertToRTF = 1222;
constexpr int kMsgReadingFmt = 1223;
constexpr int kMsgWritingFmt = 1224;
constexpr int kMsgFmtText = 1225;

} // namespace

QString FileProgressText(TRVLongOperation operation)
{
    QString formatName;
    switch (operation) {
    case rvloRTFRead:
    case rvloRTFWrite:
        formatName = GetLocalizedMessage(kMsgPsRTF);
        break;
    case rvloRVFRead:
    case rvloRVFWrite:
        // The document format's name is always localized in this program.
        formatName = GetLocalizedMessage(kMsgRVF);
        break;
    case rvloHTMLRead:
    case rvloHTMLWrite:
        formatName = GetLocalizedMessage(kMsgPsHTML);
        break;
    case rvloTextRead:
    case rvloTextWrite:
        formatName = GetLocalizedMessage(kMsgFmtText);
        break;
    case rvloConvertImport:
        return GetLocalizedMessage(kMsgConvertToRTF);
    case rvloConvertExport:
        return GetLocalizedMessage(kMsgConvertFromRTF);
    case rvloDocXRead:
    case rvloDocXWrite:
        formatName = QStringLiteral("DocX");
        break;
    case rvloMarkdownRead:
    case rvloMarkdownWrite:
        formatName = QStringLiteral("Markdown");
        break;
    default:
        return QString();
    }
    const bool reading = (int(operation) % 2) == 0;
    return FillText(GetLocalizedMessage(reading ? kMsgReadingFmt : kMsgWritingFmt), {formatName});
}
