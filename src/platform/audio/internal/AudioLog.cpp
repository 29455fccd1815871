#include "platform/audio/internal/AudioLog.h"

Q_LOGGING_CATEGORY(lcAudio, "tvb.audio", QtWarningMsg)
