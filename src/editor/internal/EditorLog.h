#pragma once

#include <QLoggingCategory>

// The logging category of the document editor library; quiet below warnings by default.
Q_DECLARE_LOGGING_CATEGORY(lcEditor)
