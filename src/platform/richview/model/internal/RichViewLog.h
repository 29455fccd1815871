#pragma once

#include <QLoggingCategory>

// The logging category of the rich-text library ("tvb.richview"); quiet below warnings by default.
Q_DECLARE_LOGGING_CATEGORY(lcRichView)
