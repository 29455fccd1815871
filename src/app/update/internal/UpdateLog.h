#pragma once

#include <QLoggingCategory>

// The update library's category: transfers, signatures, package installs.
Q_DECLARE_LOGGING_CATEGORY(lcUpdate)
