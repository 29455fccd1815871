#include "app/internal/AppLog.h"

Q_LOGGING_CATEGORY(lcApp, "tvb.app", QtWarningMsg)
