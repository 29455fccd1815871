#pragma once

#include "platform/richview/model/RVData.h"
#include "settings/EditorDocType.h"

#include <QHash>
#include <QList>
#include <QString>

class TRVDocument;

// The table of contents of a document: building it from the headings and inserting it,
// finding it again, and what links its entries to their headings. The markers themselves are
// in DocMarkers.h. Plain functions over the document model; GUI thread only.

// One heading collected for a table of contents.
struct TTOCItem
{
    QString Text;           // the heading paragraph's text (GetHeadingText)
    QString CheckpointName; // what the entry links to: "tvbToc<n>", or the heading's bookmark
    int Level = 0;          // the paragraph's outline level
    int PrintPageNo = 0;
    int BraillePageNo = 0;

    bool operator==(const TTOCItem &other) const = default;
};

// The headings of the top-level paragraphs of `body` with an outline level from 1 to
// `levels` and some text, in document order; a table of contents already in the document is
// not read. Pages come from the document's paginator: a print document (dtPrintRich) stores
// the page as the print page of the heading's first text run, so that it travels into a
// translated Braille document; other kinds take it as the Braille page and read the print
// page from that run.
//   makeCheckpoints: heading n gets the anchor "tvbToc<n>" (an older anchor of that form is
// renumbered, and anchors of that form on items that are no heading any more are removed,
// so no two items share one); a heading that has a bookmark of its own keeps it, and its
// entry links to that bookmark.
QList<TTOCItem> CollectTocHeadings(TRVData body, int levels, TEditorDocType docType,
                                   bool makeCheckpoints);

// Builds a table of contents of the headings down to outline level `levels` and inserts it
// before the paragraph of item itemNo (0: at the start; the item count: at the end), on a
// page of its own. `title` is the title for a print document (dtPrintRich) and "title|left
// subtitle|right subtitle" for a Braille document (dtBrailleRich); `tabLeader` fills the space
// before the page numbers. Entries link to their headings and carry their pages (print pages
// for print documents; for Braille documents the Braille page, after the print page when the
// settings' ShowPrintNumberInBraille is set), moved on by the pages the table itself adds.
// The whole insertion is one undo step of the body; with joinPreviousUndoStep it joins the
// step before (the deletion of an old table, say). Must not be called inside an open edit
// block of the body: the pages are read from its layout between the edits.
// False when nothing was inserted: no heading (the empty paragraph and page breaks made
// for the table then stay) or `levels` below 1.
bool InsertTocAt(TRVDocument &document, int levels, int itemNo, const QString &title,
                 const QString &tabLeader, TEditorDocType docType,
                 bool joinPreviousUndoStep = false);

// The item range of the table of contents in `data`: from the checkpoint "<tvbToc" (or the
// older "begintoc"; without either, the first item whose tag holds "tvbToc") to the
// checkpoint "tvbToc>" (or "endtoc"). When the end checkpoint was lost, the range ends
// before the first text item after its start whose tag does not hold "tvbToc" (other items
// do not end it), or with the last item. False when there is no start (first is then -1) or
// the end lies before it.
bool FindTocRange(const TRVData &data, int &first, int &last);

// The text of the paragraph from itemNo on, as a table-of-contents entry shows it: text runs
// as they are, a list marker's text and a blank, a blank for a tab, a label's text; other
// items give nothing.
QString GetHeadingText(const TRVData &data, int itemNo);

// The entry number n of a heading anchor "tvbToc<n>" (n from 1); -1 for any other name.
int TocHeadingNumber(const QString &checkpointName);

// Which checkpoint each entry of the table of contents in `data` links to, with the entry's
// number: an entry whose tag is "#tvbToc<n>" is entry n; an entry that links to a bookmark
// its heading already had (tag "#" + the bookmark's name) is numbered by its place among the
// entries. The page layout uses this to find the page of every heading an entry names.
// Empty when the document has no table of contents.
QHash<QString, int> CollectTocAnchors(const TRVData &data);
