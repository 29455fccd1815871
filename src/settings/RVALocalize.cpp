#include "settings/RVALocalize.h"

// Until a language file is selected, texts fall back to their defaults.
QString GetLocalizedText(const QString &key, const QString &defaultText)
{
    return defaultText.isEmpty() ? key : defaultText;
}

QString GetLocalizedMessage(int messageNumber)
{
    return QStringLiteral("<untranslated>");
}
