#pragma once

#include "editor/speech/UIStrings.h"

#include <QList>

// One field of TUIStrings and where its word comes from: the text of "tvam_msg_" + name, or,
// when messageNumber is not 0, the rich-text actions' message of that number.
struct TSpokenUIStringField
{
    const char *name; // the field name without its "st"
    QString TUIStrings::*field;
    int messageNumber;
};

// All 93 fields of TUIStrings with their sources.
const QList<TSpokenUIStringField> &SpokenUIStringFields();

// The spoken words in the current user-interface language: a fresh record, every field looked
// up (a key the language file lacks gives the default text made from the key, never an empty
// word). The window assigns it to every document tab when a tab is made and when the language
// changes.
TUIStrings LoadSpokenUIStrings();
