/*
 * Defines the speech library's logging category, with warnings as the default threshold.
 */
#include "platform/speech/internal/SpeechLog.h"

Q_LOGGING_CATEGORY(lcSpeech, "tvb.speech", QtWarningMsg)
