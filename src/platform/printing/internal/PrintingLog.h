#pragma once

#include <QLoggingCategory>

// The logging category of the raw printing library ("tvb.printing"); quiet below warnings by
// default.
Q_DECLARE_LOGGING_CATEGORY(lcPrinting)
