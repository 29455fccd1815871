#pragma once

#include <QString>
#include <functional>

// A message for the user that a part without a window of its own has to give: the window
// (or, before it exists, a plain message box) shows it with the icon of its kind.
struct TUserMessage
{
    enum TKind { umError, umWarning, umInformation };

    TKind Kind = umError;
    QString Text;
    QString Caption;
};

using TUserMessageSink = std::function<void(const TUserMessage &message)>;

// The captions the program's message boxes use: the rich-text actions' error title for
// errors, "tvam_msg_Warning" for warnings.
QString ErrorCaption();
QString WarningCaption();
