#pragma once

#include <QLoggingCategory>

// The logging category of the settings library ("tvb.settings"); quiet below warnings by default.
Q_DECLARE_LOGGING_CATEGORY(lcSettings)
