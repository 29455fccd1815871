#pragma once

#include <QLoggingCategory>

// The logging category of the operating-system helpers library ("tvb.os"); quiet below warnings by
// default.
Q_DECLARE_LOGGING_CATEGORY(lcOs)
