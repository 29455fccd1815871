#include "platform/imaging/internal/ImagingLog.h"

Q_LOGGING_CATEGORY(lcImaging, "tvb.imaging", QtWarningMsg)
