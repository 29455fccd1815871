#pragma once

#include "editor/tabs/TabEditor.h"
#include "platform/richview/model/RVDocument.h"

#include <QTextDocument>

// The plain text of a tab's document body.
inline QString BodyText(const TSRichViewEditor *tab)
{
    return tab->Document()->TextDocument(rvdpBody)->toPlainText();
}
