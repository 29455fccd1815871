#pragma once

#include <QLoggingCategory>

// The translation library's log category ("tvb.translation"), quiet by default.
Q_DECLARE_LOGGING_CATEGORY(lcTranslation)
