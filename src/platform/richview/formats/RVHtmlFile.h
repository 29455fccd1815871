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
    // the HTML file; nothing is fetched from the network. Nothing changes on failure; a page
    // whose elements nest deeper than kHtmlNestingLimit fails with rvfeTooDeep.
    bool Load(const QString &fileName, TRVDocument &document);
    // The same for a page given as text (from the clipboard): nothing at all is fetched;
    // only pictures written into the page as data URLs are kept.
    bool LoadFromString(const QString &html, TRVDocument &document);
    bool Save(const QString &fileName, const TRVDocument &document); // the body; atomically
    // Whether the file nests its elements deeper than Load takes: a reason to tell the user
    // after a failed read.
    static bool NestedTooDeep(const QString &fileName);

private:
    // Reads the page into the document's body; `folder` is where relative pictures are
    // looked for, empty for nowhere. Refuses a page nested too deep for Qt's importer.
    bool ReadHtml(const QString &page, const QString &folder, TRVDocument &document);
};
