#include "translation/internal/TranslationLog.h"

Q_LOGGING_CATEGORY(lcTranslation, "tvb.translation", QtWarningMsg)
