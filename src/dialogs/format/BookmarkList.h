#pragma once

#include "platform/richview/model/RVDocument.h"

#include <QList>
#include <QString>
#include <optional>

// A bookmark as a list shows it: its name and, for a name the document holds more than once
// (an older document), which of them in document order. It follows its checkpoint through
// edits that split or join items, where an item number taken earlier would not.
struct TBookmarkEntry
{
    QString Name;
    int Occurrence = 0;

    bool operator==(const TBookmarkEntry &other) const = default;
};

// Where a bookmark's checkpoint is: the item list (body or table cell) and the item.
struct TBookmarkPlace
{
    TRVData Data;
    int ItemNo = -1;
};

// The user's bookmarks of a document's body (its checkpoints, table cells included, without
// the marks the program sets itself): listing, adding, renaming and removing, each change one
// undo step. Never shows anything: a refusal leaves the reason in Error(). The document must
// outlive it.
class TBookmarkList
{
public:
    // The longest name a proposal gives.
    static constexpr int MaxProposedLength = 43;

    explicit TBookmarkList(TRVDocument *document);

    // Checkpoints of the table of contents, of music and of the headings' anchors.
    static bool IsProgramMark(const QString &name);
    // A name made from the word around `index` of `text` (the caret in its paragraph): "bmk"
    // before a word that cannot start a name, "_" for a character that cannot be in one, at
    // most MaxProposedLength characters. Empty when the caret is not in a word.
    static QString ProposeName(const QString &text, int index);

    // The bookmarks in document order.
    QList<TBookmarkEntry> Entries() const;
    std::optional<TBookmarkPlace> Find(const TBookmarkEntry &entry) const;
    // Every name the document's checkpoints use, program marks included.
    bool NameUsed(const QString &name) const;
    // Links may point to these: "#" and each bookmark name, in document order.
    QStringList LinkTargets() const;

    // Puts a checkpoint named `name` at `position` of the part (the caret): inside a text run
    // the run is split there. Refuses an empty name, a name already used and a place that
    // already carries a checkpoint.
    bool Add(const QString &name, TRVDocPart part, int position);
    // Renames the entry's checkpoint and clears its tag; false when it is gone or the name is
    // refused. The entry then holds the new name.
    bool Rename(TBookmarkEntry &entry, const QString &name);
    // Removes the entry's checkpoint; false when it is gone.
    bool Remove(const TBookmarkEntry &entry);

    const QString &Error() const { return fError; }

private:
    bool CheckName(const QString &name);

    TRVDocument *fDocument;
    QString fError;
};
