#include "editor/internal/EditorLog.h"

Q_LOGGING_CATEGORY(lcEditor, "tvb.editor", QtWarningMsg)
