#pragma once

#include <QLoggingCategory>

// The logging category of the audio library ("tvb.audio"); quiet below warnings by default.
Q_DECLARE_LOGGING_CATEGORY(lcAudio)
