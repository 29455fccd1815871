#pragma once

#include "platform/richview/model/RVDocument.h"

#include <QObject>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <vector>

enum class TRVItemKind : std::uint8_t { Text, Tab, Object, Marker, Break, Table };

// One item of an item list as computed from the QTextDocument. A book has hundreds of
// thousands of them: the fields are ordered to pack into 40 bytes.
struct TRVItemRec
{
    QTextCharFormat Format;
    QTextTable *Table = nullptr;
    int Start = 0;        // first position of the item (a table: its frame's begin marker)
    int End = 0;          // position after the item (a marker, break: Start)
    int BlockPos = 0;     // position of the item's block (-1 for a table)
    int FormatIndex = -1; // of Format in the part's formats; -1 when it is a changed copy
    TRVItemKind Kind = TRVItemKind::Text;
    bool ParaStart = false;
    bool NewLine = false; // starts a paragraph or a line

    TRVItemRec() = default;
    TRVItemRec(const TRVItemRec &) = default;
    TRVItemRec &operator=(const TRVItemRec &) = default;
    // QTextFormat copies only: moving by a swap spares its shared count, and lets a growing
    // list move its records instead of copying them.
    TRVItemRec(TRVItemRec &&other) noexcept
        : Table(other.Table)
        , Start(other.Start)
        , End(other.End)
        , BlockPos(other.BlockPos)
        , FormatIndex(other.FormatIndex)
        , Kind(other.Kind)
        , ParaStart(other.ParaStart)
        , NewLine(other.NewLine)
    {
        Format.swap(other.Format);
    }
    TRVItemRec &operator=(TRVItemRec &&other) noexcept
    {
        Format.swap(other.Format);
        Table = other.Table;
        Start = other.Start;
        End = other.End;
        BlockPos = other.BlockPos;
        FormatIndex = other.FormatIndex;
        Kind = other.Kind;
        ParaStart = other.ParaStart;
        NewLine = other.NewLine;
        return *this;
    }
};

// The record of an item of the paragraph at `blockPos` (any kind but a table).
inline TRVItemRec BlockItemRec(TRVItemKind kind, int start, int end, int blockPos, bool paraStart,
                               bool newLine, const QTextCharFormat &format, int formatIndex)
{
    TRVItemRec rec;
    rec.Kind = kind;
    rec.Start = start;
    rec.End = end;
    rec.BlockPos = blockPos;
    rec.ParaStart = paraStart;
    rec.NewLine = newLine;
    rec.Format = format;
    rec.FormatIndex = formatIndex;
    return rec;
}

struct TRVItemCache
{
    std::vector<TRVItemRec> Items;
    bool Complete = false;
    // A cell's first position when its items were built. An edit before the table moves the
    // cell without changing it: its items are then moved by the difference when next read.
    int Base = -1;
    // A part: the items after the last edit an editor made, moved to their new positions, that
    // building takes over once it reaches the first of them; and the part's length when the
    // items were last brought up to date (-1: unknown).
    std::vector<TRVItemRec> Tail;
    int Length = -1;
    bool AddParagraphMode = true;
    bool MarkersNumbered = false;
    std::unordered_map<int, QString> MarkerTexts; // by item number; filled on demand

    void Invalidate()
    {
        Items.clear();
        Tail.clear();
        Complete = false;
        MarkersNumbered = false;
        MarkerTexts.clear();
    }
};

// The table whose first cell begins with `block`, or null. It is read from the character before
// the block, the table's begin marker, which carries the table's object index; Qt's tree of
// frames is not asked, as it is brought up to date only when an edit block ends.
inline QTextTable *TableStartingAt(const QTextBlock &block)
{
    const int objectIndex = block.isValid() ? block.charFormat().objectIndex() : -1;
    if (objectIndex < 0) {
        return nullptr;
    }
    auto *table = qobject_cast<QTextTable *>(block.document()->object(objectIndex));
    return table && table->firstPosition() == block.position() ? table : nullptr;
}

// The tables a part gained while it is built in one edit block (TRVBulkEdit): Qt puts them
// into its tree of frames only when the block ends. They are kept here by the frame that
// holds them, in document order, and forgotten when Qt deletes them.
struct TRVBulkTables
{
    int Depth = 0;
    QTextCursor Block; // holds the edit block open
    std::unordered_map<const QTextFrame *, std::vector<QTextTable *>> Children;
    std::unordered_map<const QTextFrame *, const QTextFrame *> Parents;
    QObject Watch; // the context of the connections to the tables' destruction

    void Add(QTextTable *table, const QTextFrame *parent)
    {
        if (Parents.contains(table)) {
            return;
        }
        std::vector<QTextTable *> &siblings = Children[parent];
        const int first = table->firstPosition();
        siblings.insert(std::upper_bound(siblings.begin(), siblings.end(), first,
                                         [](int position, const QTextTable *sibling) {
                                             return position < sibling->firstPosition();
                                         }),
                        table);
        Parents[table] = parent;
        QObject::connect(table, &QObject::destroyed, &Watch, [this, table] { Forget(table); });
    }

    void Forget(const QTextFrame *table)
    {
        const auto parent = Parents.find(table);
        if (parent == Parents.end()) {
            return;
        }
        const auto siblings = Children.find(parent->second);
        if (siblings != Children.end()) {
            std::erase(siblings->second, table);
        }
        Children.erase(table);
        Parents.erase(parent);
    }
};

// The tables at any depth below `frame` that hold a position in [from, to], each before the
// tables inside it. Child frames lie in document order, so the first one reaching `from` is
// found by bisection and the walk stops after `to`: tables elsewhere in the part are not
// visited. A part in a bulk edit has tables Qt does not list yet: those come from `bulk`.
inline void TablesInRange(QTextFrame *frame, int from, int to, std::vector<QTextTable *> &tables,
                          const TRVBulkTables *bulk = nullptr)
{
    auto walk = [&](const auto &children) {
        auto it = std::partition_point(children.begin(), children.end(), [from](auto *child) {
            return child->lastPosition() + 1 < from;
        });
        for (; it != children.end() && (*it)->firstPosition() - 1 <= to; ++it) {
            if (auto *table = qobject_cast<QTextTable *>(*it)) {
                tables.push_back(table);
            }
            TablesInRange(*it, from, to, tables, bulk);
        }
    };
    walk(frame->childFrames());
    if (bulk) {
        const auto added = bulk->Children.find(frame);
        if (added != bulk->Children.end()) {
            walk(added->second);
        }
    }
}

// Marks an edit made by the model itself: it keeps the item view current on its own, so Qt's
// report of the change must not throw the view away. An exact edit (an addition at the end,
// a format change of one item) tells the precise range itself, and Qt's report, which
// cannot tell an append to a paragraph from a new paragraph after it, is not used at all.
struct TRVOwnEdit
{
    explicit TRVOwnEdit(TRVDocument *document, bool exact = false)
        : Document(document)
        , Exact(exact)
    {
        if (Document) {
            ++Document->fOwnEdits;
            Document->fExactEdits += Exact ? 1 : 0;
        }
    }
    ~TRVOwnEdit()
    {
        if (Document) {
            --Document->fOwnEdits;
            Document->fExactEdits -= Exact ? 1 : 0;
        }
    }
    TRVOwnEdit(const TRVOwnEdit &) = delete;
    TRVOwnEdit &operator=(const TRVOwnEdit &) = delete;
    TRVDocument *Document;
    bool Exact;
};
