#include "platform/printing/internal/PrintingLog.h"

Q_LOGGING_CATEGORY(lcPrinting, "tvb.printing", QtWarningMsg)
