#pragma once

#include <QLoggingCategory>

// The logging category of the imaging library ("tvb.imaging"); quiet below warnings by default.
Q_DECLARE_LOGGING_CATEGORY(lcImaging)
