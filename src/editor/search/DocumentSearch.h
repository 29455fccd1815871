#pragma once

#include "platform/richview/model/RVDocument.h"
#include "settings/EditorDocType.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTextCharFormat>
#include <functional>

class QTextCursor;
class TSRichViewEdit;

// The find options the find and replace commands pass around, with the bit values of the
// system's find options.
using TFindOptions = int;
inline constexpr TFindOptions frDown = 0x1;
inline constexpr TFindOptions frMatchCase = 0x20;
inline constexpr TFindOptions frReplace = 0x200;
inline constexpr TFindOptions frReplaceAll = 0x400;
inline constexpr TFindOptions frWholeWord = 0x800;

// What is searched: text, or objects of one kind named by a reserved search text.
enum TFindWhat { fwText = 0, fwPicture = 1, fwEquation = 2, fwMusic = 3 };

// The reserved search text of an object kind ("$gr$", "$eq$", "$ms$"); empty for text.
QString FindToken(int findWhat);
// The object kind a search text names; fwText for any other text.
TFindWhat FindWhatOfToken(const QString &text);
// The item style an object kind searches (rvsPicture, rvsEquation, rvsMusic); 0 for text.
int FindWhatStyle(int findWhat);

// The item list and item of the object character at `position` of the part being edited.
TRVLocation ObjectAt(const TSRichViewEdit *editor, int position);

// The names of the checkpoints of `data` in item order, those inside table cells in their
// place (row by row, left to right).
QStringList EnumCheckpoints(const TRVData &data);
// The bookmarks a user may go to: the checkpoint names without the marks the program sets
// itself (the table-of-contents and music marks, the headings' "tvbToc<n>" anchors).
QStringList UserBookmarks(const QStringList &checkpoints);

// Searches, replaces and counts in the document of one editor: text in the part being edited
// (body, header or footer, table cells included) and objects by their item style. The caret
// and selection of the editor are the search's start and its result. Plain logic: it never
// shows, speaks or asks anything itself; questions go to the callbacks it is given. Not owned
// by the editor; it must not outlive it.
class TDocumentSearch
{
public:
    // `docType` decides which characters end a word (only blanks in Braille documents).
    TDocumentSearch(TSRichViewEdit *editor, TEditorDocType docType);

    // ----- one search from the caret toward one end of the part, no wrapping; the hit is
    // selected, nothing changes when there is none
    // Text, or the object kind of a reserved search text.
    bool FindOnce(const QString &text, TFindOptions options);
    bool FindText(const QString &text, TFindOptions options);
    // The next or previous item of that style in document order, table cells included; an
    // object already selected as a whole is passed over, so repeated searches move on.
    bool FindObjectForward(int styleNo);
    bool FindObjectBackward(int styleNo);

    // Whether a failed search may go on from the other end: not when the caret already stands
    // at the start (down) or the end (up) of the part; always inside a table cell.
    bool CanWrap(bool down) const;

    // ----- the whole search
    enum TResult { srFound, srNotFound, srDeclined };
    // Asked before a search wraps (true: go on); `down` tells from which end.
    using TWrapQuestion = std::function<bool(bool down)>;
    // FindOnce; when that fails and `searchScope` (the control panel's: 0 only to the end,
    // 1 ask, 2 whole document) allows it, the search goes on from the other end. A wrapped
    // search that fails too puts the caret back.
    TResult Find(const QString &text, TFindOptions options, int searchScope,
                 const TWrapQuestion &ask);

    // ----- replacing
    // Whether the selection is what `text` finds: the text itself (without regard to case
    // unless frMatchCase), or for a reserved text one whole object of its kind.
    bool SelectionMatches(const QString &text, TFindOptions options) const;
    // Puts `replacement` in place of the selection as one undo step, in the text style of
    // the replaced text (of the object's text for an object); the caret ends after it (down)
    // or before it.
    void ReplaceSelection(const QString &replacement, bool down);

    struct TReplaceAllResult
    {
        int Count = 0;         // occurrences replaced
        bool Declined = false; // the user said No to going on from the other end
    };
    // Asked when the first pass ends and the search may go on from the other end; `count`
    // is the number replaced so far.
    using TReplaceAllQuestion = std::function<bool(int count, bool down)>;
    // Replaces every occurrence from the caret to the end (down) or start of the part, the
    // selection first when it already is one; with scope 2 the whole part. With scope 1 a
    // second pass from the other end may follow and stops where the first began, so that no
    // text is replaced twice. All replacements are one undo step; occurrences are found in the
    // text as it was, so a replacement that holds the find text is never found again.
    TReplaceAllResult ReplaceAll(const QString &text, const QString &replacement,
                                 TFindOptions options, int searchScope,
                                 const TReplaceAllQuestion &ask);

    // ----- going to objects of the body
    // Selects the n-th object of that style in document order (cells row by row, column by
    // column, nested tables included; for the table style a table counts once and its cells
    // are not searched). n 0, or n equal to `curObjNo` (the object last gone to), counts as
    // found and moves nothing. Found: `curObjNo` := n, `curItemNo` := its item number in its
    // list. False, with nothing selected and both kept, when fewer than n exist.
    bool GotoNthObject(int styleNo, int n, int &curObjNo, int &curItemNo);
    // Selects item n of the body whole; false when there is no such item.
    bool GotoItem(int n);
    // Selects one item whole: a text run from before its first to after its last character,
    // any other item from offset 0 to 1.
    void SelectItem(const TRVData &data, int itemNo);

    // The part being edited.
    TRVData PartData() const;

private:
    struct THit
    {
        int Start = 0;
        int End = 0;
    };
    bool IsWholeWord(int start, int end) const;
    bool AtWordBoundary(QChar ch) const;
    QList<THit> TextHits(const QString &text, TFindOptions options, int from, int to) const;
    QList<THit> ObjectHits(int styleNo, int from, int to) const;
    QList<THit> Hits(const QString &text, TFindOptions options, int from, int to) const;
    QTextCharFormat ObjectTextFormat(int position) const;
    void MoveToEnd(bool end);
    void SetCaret(int position);
    int EndPosition() const;

    QPointer<TSRichViewEdit> fEditor;
    TEditorDocType fDocType;
};
