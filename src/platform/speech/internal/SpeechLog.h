#pragma once

#include <QLoggingCategory>

// The logging category of the speech library ("tvb.speech"); quiet below warnings by default.
Q_DECLARE_LOGGING_CATEGORY(lcSpeech)
