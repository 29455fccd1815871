#pragma once

#include <QLoggingCategory>

// The program library's category: start-up, the main window and its commands.
Q_DECLARE_LOGGING_CATEGORY(lcApp)
