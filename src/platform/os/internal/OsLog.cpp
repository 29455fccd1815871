/*
 * Defines the category with a threshold that leaves debug and info messages off.
 */
#include "platform/os/internal/OsLog.h"

Q_LOGGING_CATEGORY(lcOs, "tvb.os", QtWarningMsg)
