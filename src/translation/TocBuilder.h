#pragma once

#include "platform/richview/RVData.h"

#include <QHash>
#include <QString>

// The table of contents of a document: finding it again, and what links its entries to
// their headings. The markers themselves are in DocMarkers.h. Plain functions over the
// document model; GUI thread only.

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
