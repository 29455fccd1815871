#pragma once

#include "platform/louis/LouisBridge.h"

#include <QString>

// Text translation through the liblouis bridge, with the outcome of the last call kept for
// the caller as a localized text. The last outcome is the GUI thread's: only it calls these.

// Print to Braille. An empty table list or text gives the empty text without a call. On a
// failure the result is empty and LouisLastErrorCode() says why.
// With `withoutUndefined` a character the tables cannot translate gives nothing instead of
// liblouis's escape of its code.
QString LouisTranslate(const QString &tableList, const QString &text,
                       bool withoutUndefined = false);

// Braille to print; otherwise as LouisTranslate.
QString LouisBackTranslate(const QString &tableList, const QString &text);

// The outcome of the last LouisTranslate or LouisBackTranslate: cleared when a call starts.
// The text is localized and ends with liblouis's own messages, when it gave any.
TLouisErrorCode LouisLastErrorCode();
QString LouisLastError();
