#pragma once

#include <QLoggingCategory>

// The logging category of the math reader and service ("tvb.mathcat"); quiet below warnings by
// default.
Q_DECLARE_LOGGING_CATEGORY(lcMathCat)
