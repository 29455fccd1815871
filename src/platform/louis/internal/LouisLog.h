#pragma once

#include <QLoggingCategory>

// The liblouis bridge's log category ("tvb.louis"), quiet by default.
Q_DECLARE_LOGGING_CATEGORY(lcLouis)
