#include "app/update/internal/UpdateLog.h"

Q_LOGGING_CATEGORY(lcUpdate, "tvb.update", QtWarningMsg)
