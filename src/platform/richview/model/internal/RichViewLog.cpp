/*
 * Holds the one definition of the category its header declares.
 */
#include "platform/richview/model/internal/RichViewLog.h"

Q_LOGGING_CATEGORY(lcRichView, "tvb.richview", QtWarningMsg)
