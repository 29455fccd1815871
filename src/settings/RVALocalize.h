#pragma once

#include <QString>

// Every user-interface text is looked up by key in the current language file. A key the file
// lacks answers with `defaultText`, or a text derived from the key, and is written back.
QString GetLocalizedText(const QString &key, const QString &defaultText = QString());

// The text of a rich-text pack message, by its number in "TRVAMessageID.msg".
QString GetLocalizedMessage(int messageNumber);
