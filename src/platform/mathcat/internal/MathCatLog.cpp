#include "platform/mathcat/internal/MathCatLog.h"

Q_LOGGING_CATEGORY(lcMathCat, "tvb.mathcat", QtWarningMsg)
