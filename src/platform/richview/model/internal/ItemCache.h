#pragma once

#include "platform/richview/model/RVDocument.h"

#include <QTextCharFormat>
#include <vector>

enum class TRVItemKind { Text, Tab, Object, Marker, Break, Table };

// One item of an item list as computed from the QTextDocument.
struct TRVItemRec
{
    TRVItemKind Kind = TRVItemKind::Text;
    int Start = 0;    // first position of the item (a table: its frame's begin marker)
    int End = 0;      // position after the item (a marker, break: Start)
    int BlockPos = 0; // position of the item's block (-1 for a table)
    bool ParaStart = false;
    bool NewLine = false; // starts a paragraph or a line
    QTextCharFormat Format;
    QTextTable *Table = nullptr;
};

struct TRVItemCache
{
    std::vector<TRVItemRec> Items;
    bool Complete = false;
    int ResumePos = -1; // where building goes on after the kept items (-1: from the start)
    bool AddParagraphMode = true;
    bool MarkersNumbered = false;
    std::vector<QString> MarkerTexts; // per item; filled on demand
};

// Marks an edit made by the model itself: it keeps the item view current on its own, so Qt's
// report of the change must not throw the view away.
struct TRVOwnEdit
{
    explicit TRVOwnEdit(TRVDocument *document)
        : Document(document)
    {
        if (Document) {
            ++Document->fOwnEdits;
        }
    }
    ~TRVOwnEdit()
    {
        if (Document) {
            --Document->fOwnEdits;
        }
    }
    TRVOwnEdit(const TRVOwnEdit &) = delete;
    TRVOwnEdit &operator=(const TRVOwnEdit &) = delete;
    TRVDocument *Document;
};
