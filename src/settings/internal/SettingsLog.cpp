#include "settings/internal/SettingsLog.h"

Q_LOGGING_CATEGORY(lcSettings, "tvb.settings", QtWarningMsg)
