#pragma once

#include "platform/richview/formats/RVFileFormats.h"

#include <QString>

class TRVDocument;

// HTML files through Qt's reader and writer, with what HTML can carry of the item data:
// links (hyperlink styles, the target in the tag), anchors (checkpoints), lists (list
// markers), horizontal lines (breaks), tables and pictures (written inline as PNG data).
// Page fields, labels and equations are written as the text they show; hidden items are
// left out.
class TRVHtmlFile : public TRVFileFormatBase
{
public:
    // Replaces the document's body. Pictures are taken from data URLs and from files beside
    // the HTML file; nothing is fetched from the network. Nothing changes on failure.
    bool Load(const QString &fileName, TRVDocument &document);
    bool Save(const QString &fileName, const TRVDocument &document); // the body; atomically
};
