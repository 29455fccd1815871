#pragma once

#include "platform/richview/model/RVItem.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QTextTable>
#include <memory>
#include <optional>

class QTextCharFormat;
class QTextCursor;
class QTextDocument;
class TRVDocument;
class TRVTable;
struct TRVItemRec;
struct TRVItemCache;

// The parts of a document: the body and the six running headers and footers, each a
// QTextDocument of its own that shares the document's style sheet.
enum TRVDocPart {
    rvdpBody = 0,
    rvdpHeader = 1,
    rvdpFooter = 2,
    rvdpFirstPageHeader = 3,
    rvdpFirstPageFooter = 4,
    rvdpEvenPageHeader = 5,
    rvdpEvenPageFooter = 6
};
constexpr int rvdpCount = 7;

// A place in an item list: the item and the offset in it. A text run has offsets 1 (before
// its first character) to length + 1 (after its last); any other item 0 (before) and 1
// (after).
struct TRVItemPos
{
    int ItemNo = -1;
    int Offset = 0;

    bool operator==(const TRVItemPos &other) const = default;
};

struct TRVCheckpointEntry
{
    int ItemNo = -1;
    TRVCheckpointInfo Checkpoint;
};

// One item list of a document: the body, a header or footer, or one table cell. This is a
// handle: cheap to copy, it reads and edits the QTextDocument it points into, and it stays
// usable while its document lives (a cell's handle goes invalid when its table is deleted).
//
// Items are computed from the QTextDocument: a paragraph is a block; a text run is a run of
// one character format and one set of item properties, cut at tabs, line breaks and object
// characters; a tab character is a tab item; an object character (U+FFFC) is one non-text
// item; a list paragraph starts with its marker item; a table is one item; a block with a
// horizontal rule is a break item. Item numbers run from 0 in document order.
//
// Edits made here keep the item view current at once. Edits made directly through a
// QTextCursor become visible when Qt reports the change (at the end of an edit block).
class TRVData
{
public:
    TRVData() = default; // invalid: no items, edits do nothing

    bool IsValid() const;
    TRVDocument *Document() const { return fDocument; }
    TRVDocPart Part() const { return fPart; }
    QTextDocument *TextDocument() const;
    bool IsCell() const { return fIsCell; }
    TRVTable ParentTable() const; // the table holding this cell; invalid for a part
    int CellRow() const { return fRow; }
    int CellCol() const { return fCol; }

    // ----- items
    int ItemCount() const;
    int GetItemStyle(int itemNo) const; // text style (0..) or an rvs* constant
    int GetItemPara(int itemNo) const;  // paragraph style of the item's paragraph
    // A text run's text; for other items their own data text (a music item's MusicXML).
    QString GetItemText(int itemNo) const;
    // The text style a non-text item is drawn in; a text run's own style.
    int GetItemTextStyle(int itemNo) const;
    QString GetItemTag(int itemNo) const;
    bool IsParaStart(int itemNo) const;   // first item of its paragraph
    bool IsFromNewLine(int itemNo) const; // starts a paragraph or a line inside one
    bool GetItemSameAsPrev(int itemNo) const { return !IsParaStart(itemNo); }
    int GetFirstParaItem(int itemNo) const;
    int GetLastParaItem(int itemNo) const;
    bool PageBreakBefore(int itemNo) const; // only paragraph starts carry a page break
    bool IsItemHidden(int itemNo) const;
    // A copy of the item with all its properties; null for a bad number.
    std::unique_ptr<TCustomRVItemInfo> GetItem(int itemNo) const;
    TRVTable GetTable(int itemNo) const; // invalid unless the item is a table
    // The list marker's shown text (number or bullet), through the document's
    // OnTranslateMarkerText when that is set and `translated`; empty for other items.
    QString GetMarkerText(int itemNo, bool translated = true) const;
    // A sequence item's number: its place among the items of its sequence name in this
    // list's part, counted from 1 (table cells in their place); 0 for other items.
    int GetSeqNumber(int itemNo) const;

    // ----- checkpoints
    std::optional<TRVCheckpointInfo> GetItemCheckpoint(int itemNo) const;
    int FindCheckpointByName(const QString &name) const; // first item; -1 when absent
    QList<TRVCheckpointEntry> GetCheckpoints() const;    // in item order
    bool SetItemCheckpoint(int itemNo, const TRVCheckpointInfo &checkpoint);
    bool RemoveItemCheckpoint(int itemNo);

    // ----- offsets and positions
    int GetOffsBeforeItem(int itemNo) const;
    int GetOffsAfterItem(int itemNo) const;
    // The QTextDocument position of an item offset; -1 for a bad item.
    int ItemPosition(int itemNo, int offset) const;
    // The item and offset of a position inside this list. Between two runs of one line the
    // end of the earlier run wins; a position inside a table gives the table item (use
    // TRVDocument::Locate for the innermost cell). ItemNo -1 when the position is outside.
    TRVItemPos PositionToItem(int position) const;
    // The page of an item offset through the document's paginator; 1 without one.
    int GetItemPageNo(int itemNo, int offset) const;

    // ----- edits of single items
    bool SetItemTag(int itemNo, const QString &tag);
    bool SetItemHidden(int itemNo, bool hidden);
    // Joins the item's paragraph to the one before (true) or starts a paragraph at it
    // (false). A table, a break and a list marker always start a paragraph.
    bool SetItemSameAsPrev(int itemNo, bool sameAsPrev);
    bool SetPageBreakBefore(int itemNo, bool pageBreak); // on the item's paragraph
    // Gives the item's paragraph that paragraph style.
    bool SetItemPara(int itemNo, int paraNo);
    // Writes the properties of `item` into item itemNo, which must be of the same kind
    // (same style number sign: text to text, or the same non-text kind). For a text run the
    // style number may change. Text and position are unchanged.
    bool SetItem(int itemNo, const TCustomRVItemInfo &item);
    bool SetItemText(int itemNo, const QString &text); // text runs only

    // ----- adding at the end
    // Empties the list: it then has no items until something is added.
    void Clear();
    // Off: an add that would start a paragraph starts a new line in the last one instead.
    void SetAddParagraphMode(bool allowNewParagraph);
    // Adds text as runs of style styleNo. paraNo >= 0 starts a new paragraph of that style;
    // -1 continues the last paragraph. Tabs become tab items; CR, LF and CR LF start further
    // paragraphs of the same style. Empty text with paraNo >= 0 adds an empty paragraph.
    void AddText(const QString &text, int styleNo, int paraNo = -1);
    void AddTab(int textStyleNo, int paraNo = -1);
    // Adds any item but a table: a text run (with ItemText as its text and its own
    // properties), a tab, an object item, a list marker or a break. A list marker and a break
    // always start a paragraph (paraNo -1 gives style 0 then).
    void AddItem(const TCustomRVItemInfo &item, int paraNo = -1);
    // Adds a table of empty cells as a paragraph of its own.
    TRVTable AddTable(int rows, int cols, int paraNo = -1);
    // Adds a deep copy of a table (cells, spans, properties, content); the source may belong
    // to another document, whose styles are then added to this one's as needed.
    TRVTable AddTableCopy(const TRVTable &source, int paraNo = -1);

    // Inserts a table of empty cells at an item place, in one undo step: a place inside a
    // paragraph splits it, the text after the place following the table as a paragraph of
    // the same style; at a paragraph's start the table goes before the paragraph and at its
    // end after it. Works in every part and in cells (the table is then nested).
    TRVTable InsertTable(TRVItemPos at, int rows, int cols);

    // ----- edits by range
    // Deletes from (item1, offset1) to (item2, offset2); whole paragraphs join as in typing.
    bool DeleteRange(TRVItemPos from, TRVItemPos to);
    // Inserts a copy of source's items [firstItem, lastItem] before item `before` (ItemCount
    // appends). Whole paragraphs are inserted as paragraphs. Styles are added as needed.
    bool InsertItemsFrom(const TRVData &source, int firstItem, int lastItem, int before);
    // Applies a text style to the runs in the range (object items keep their own data).
    bool ApplyTextStyle(TRVItemPos from, TRVItemPos to, int styleNo);

    bool operator==(const TRVData &other) const;

private:
    friend class TRVDocument;
    friend class TRVTable;
    // The item as GetItem gives it; a text item without its text unless `withText`.
    std::unique_ptr<TCustomRVItemInfo> ItemInfo(int itemNo, bool withText) const;
    TRVItemCache &Items() const;
    const TRVItemRec *Rec(int itemNo) const;
    QTextCursor EndCursor() const;
    void MoveToEnd(QTextCursor &cursor) const;
    // `changedFrom` gets the first position whose paragraph the step changed: the new
    // paragraph's when it only added one after the last. `newBlock` tells whether it added
    // a plain paragraph after the last (not a marker's, a rule's or a reused empty one).
    // `cursor` is at the end of the list, and stays there.
    void PrepareAppend(QTextCursor &cursor, int paraNo, bool newParagraph,
                       const QTextCharFormat &format, int *changedFrom = nullptr,
                       bool *newBlock = nullptr);
    // The items from the change at `from` on are read again; with fromBlock only those from
    // the block holding `from` (the edit changed nothing before that block).
    void Changed(int from, bool fromBlock = false) const;
    // The frame the list lies in: the part's root frame, or the table of the cell.
    QTextFrame *Container() const;
    // Tells the document of the tables an addition brought into [from, to].
    void NoteNewTables(int from, int to) const;

    TRVDocument *fDocument = nullptr;
    TRVDocPart fPart = rvdpBody;
    bool fIsCell = false;
    QPointer<QTextTable> fTable;
    int fRow = -1;
    int fCol = -1;
};

// Tables are items of these lists: whoever reads the lists gets the table handle too.
#include "platform/richview/model/RVTable.h"
