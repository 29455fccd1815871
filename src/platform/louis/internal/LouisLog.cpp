#include "platform/louis/internal/LouisLog.h"

Q_LOGGING_CATEGORY(lcLouis, "tvb.louis", QtWarningMsg)
