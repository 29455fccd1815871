#include "editor/search/DocumentSearch.h"

#include "editor/tabs/EditorDocument.h"
#include "platform/richview/view/SRichViewEdit.h"
#include "translation/DocMarkers.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <algorithm>
#include <memory>

namespace {

struct TItemRef
{
    TRVData Data;
    int ItemNo = -1;
};

// Items of one style in document order; tables are entered cell by cell unless they are what
// is counted, so a table inside a table cell is never counted as a table.
void CollectItems(const TRVData &data, int styleNo, QList<TItemRef> &items)
{
    const int count = data.ItemCount();
    for (int itemNo = 0; itemNo < count; ++itemNo) {
        const int style = data.GetItemStyle(itemNo);
        if (style == styleNo) {
            items.append({data, itemNo});
        }
        if (style != rvsTable || styleNo == rvsTable) {
            continue;
        }
        const TRVTable table = data.GetTable(itemNo);
        for (int row = 0; row < table.RowCount(); ++row) {
            for (int col = 0; col < table.ColCount(); ++col) {
                if (table.HasCell(row, col)) {
                    CollectItems(table.Cell(row, col), styleNo, items);
                }
            }
        }
    }
}

void CollectCheckpoints(const TRVData &data, QStringList &names)
{
    const int count = data.ItemCount();
    for (int itemNo = 0; itemNo < count; ++itemNo) {
        if (data.GetItemStyle(itemNo) == rvsTable) {
            const TRVTable table = data.GetTable(itemNo);
            for (int row = 0; row < table.RowCount(); ++row) {
                for (int col = 0; col < table.ColCount(); ++col) {
                    if (table.HasCell(row, col)) {
                        CollectCheckpoints(table.Cell(row, col), names);
                    }
                }
            }
            continue;
        }
        if (const auto checkpoint = data.GetItemCheckpoint(itemNo)) {
            names.append(checkpoint->Name);
        }
    }
}

bool IsHeadingAnchor(const QString &name)
{
    if (!name.startsWith(TocHeadingPrefix) || name.size() == TocHeadingPrefix.size()) {
        return false;
    }
    const QStringView digits = QStringView(name).mid(TocHeadingPrefix.size());
    return std::all_of(digits.begin(), digits.end(), [](QChar ch) { return ch.isDigit(); });
}

} // namespace

TRVLocation ObjectAt(const TSRichViewEdit *editor, int position)
{
    // The place after the object character: a place between two items belongs to the
    // earlier one.
    return editor->Document()->Locate(editor->ActivePart(), position + 1);
}

QString FindToken(int findWhat)
{
    switch (findWhat) {
    case fwPicture:
        return QStringLiteral("$gr$");
    case fwEquation:
        return QStringLiteral("$eq$");
    case fwMusic:
        return QStringLiteral("$ms$");
    default:
        return QString();
    }
}

TFindWhat FindWhatOfToken(const QString &text)
{
    for (TFindWhat what : {fwPicture, fwEquation, fwMusic}) {
        if (text == FindToken(what)) {
            return what;
        }
    }
    return fwText;
}

int FindWhatStyle(int findWhat)
{
    switch (findWhat) {
    case fwPicture:
        return rvsPicture;
    case fwEquation:
        return rvsEquation;
    case fwMusic:
        return rvsMusic;
    default:
        return 0;
    }
}

QStringList EnumCheckpoints(const TRVData &data)
{
    QStringList names;
    CollectCheckpoints(data, names);
    return names;
}

QStringList UserBookmarks(const QStringList &checkpoints)
{
    static const QLatin1String programMarks[] = {
        TocStartCheckpoint,     TocEndCheckpoint,     LegacyTocStartCheckpoint,
        LegacyTocEndCheckpoint, MusicStartCheckpoint, MusicEndCheckpoint,
    };
    QStringList bookmarks;
    for (const QString &name : checkpoints) {
        const bool programMark = std::any_of(std::begin(programMarks), std::end(programMarks),
                                             [&name](QLatin1String mark) { return name == mark; });
        if (!programMark && !IsHeadingAnchor(name)) {
            bookmarks.append(name);
        }
    }
    return bookmarks;
}

TDocumentSearch::TDocumentSearch(TSRichViewEdit *editor, TEditorDocType docType)
    : fEditor(editor)
    , fDocType(docType)
{}

TRVData TDocumentSearch::PartData() const
{
    if (!fEditor || !fEditor->Document()) {
        return TRVData();
    }
    return fEditor->Document()->Part(fEditor->ActivePart());
}

int TDocumentSearch::EndPosition() const
{
    return fEditor ? fEditor->document()->characterCount() - 1 : 0;
}

void TDocumentSearch::SetCaret(int position)
{
    QTextCursor cursor(fEditor->document());
    cursor.setPosition(std::clamp(position, 0, EndPosition()));
    fEditor->setTextCursor(cursor);
}

void TDocumentSearch::MoveToEnd(bool end)
{
    SetCaret(end ? EndPosition() : 0);
}

bool TDocumentSearch::AtWordBoundary(QChar ch) const
{
    // Characters that belong to no text run end a word in every kind of document.
    switch (ch.unicode()) {
    case 0x0000:
    case 0x0009:
    case QChar::ParagraphSeparator:
    case QChar::LineSeparator:
    case QChar::ObjectReplacementCharacter:
    case 0xFDD0: // the start and end of a table cell's frame
    case 0xFDD1:
        return true;
    default:
        return IsWordDelimiter(fDocType, ch);
    }
}

bool TDocumentSearch::IsWholeWord(int start, int end) const
{
    QTextDocument *doc = fEditor->document();
    const QChar before = start > 0 ? doc->characterAt(start - 1) : QChar();
    return AtWordBoundary(before) && AtWordBoundary(doc->characterAt(end));
}

bool TDocumentSearch::FindText(const QString &text, TFindOptions options)
{
    if (!fEditor || text.isEmpty()) {
        return false;
    }
    QTextDocument *doc = fEditor->document();
    const bool down = options & frDown;
    QTextDocument::FindFlags flags;
    if (options & frMatchCase) {
        flags |= QTextDocument::FindCaseSensitively;
    }
    if (!down) {
        flags |= QTextDocument::FindBackward;
    }
    QTextCursor from = fEditor->textCursor();
    for (;;) {
        const QTextCursor hit = doc->find(text, from, flags);
        if (hit.isNull()) {
            return false;
        }
        if (!(options & frWholeWord) || IsWholeWord(hit.selectionStart(), hit.selectionEnd())) {
            fEditor->setTextCursor(hit);
            return true;
        }
        // Go on one character further, so an overlapping occurrence is still found.
        from = QTextCursor(doc);
        from.setPosition(down ? hit.selectionStart() + 1 : hit.selectionStart());
    }
}

QList<TDocumentSearch::THit> TDocumentSearch::ObjectHits(int styleNo, int from, int to) const
{
    QList<TItemRef> items;
    CollectItems(PartData(), styleNo, items);
    QList<THit> hits;
    for (const TItemRef &item : std::as_const(items)) {
        const int start = item.Data.ItemPosition(item.ItemNo, 0);
        if (start >= from && start < to) {
            hits.append({start, start + 1});
        }
    }
    return hits;
}

bool TDocumentSearch::FindObjectForward(int styleNo)
{
    if (!fEditor) {
        return false;
    }
    const QTextCursor cursor = fEditor->textCursor();
    const int selStart = cursor.selectionStart();
    const int selEnd = cursor.selectionEnd();
    for (const THit &hit : ObjectHits(styleNo, selStart, EndPosition() + 1)) {
        if (hit.Start == selStart && hit.End == selEnd) {
            continue; // already selected as a whole
        }
        QTextCursor select(fEditor->document());
        select.setPosition(hit.Start);
        select.setPosition(hit.End, QTextCursor::KeepAnchor);
        fEditor->setTextCursor(select);
        return true;
    }
    return false;
}

bool TDocumentSearch::FindObjectBackward(int styleNo)
{
    if (!fEditor) {
        return false;
    }
    const QTextCursor cursor = fEditor->textCursor();
    const int selStart = cursor.selectionStart();
    const int selEnd = cursor.selectionEnd();
    const QList<THit> hits = ObjectHits(styleNo, 0, selEnd);
    for (auto it = hits.crbegin(); it != hits.crend(); ++it) {
        if (it->Start == selStart && it->End == selEnd) {
            continue;
        }
        QTextCursor select(fEditor->document());
        select.setPosition(it->Start);
        select.setPosition(it->End, QTextCursor::KeepAnchor);
        fEditor->setTextCursor(select);
        return true;
    }
    return false;
}

bool TDocumentSearch::FindOnce(const QString &text, TFindOptions options)
{
    const int style = FindWhatStyle(FindWhatOfToken(text));
    if (style == 0) {
        return FindText(text, options);
    }
    return (options & frDown) ? FindObjectForward(style) : FindObjectBackward(style);
}

bool TDocumentSearch::CanWrap(bool down) const
{
    if (!fEditor) {
        return false;
    }
    const QTextCursor cursor = fEditor->textCursor();
    if (cursor.currentTable()) {
        return true;
    }
    return down ? cursor.position() > 0 : cursor.position() < EndPosition();
}

TDocumentSearch::TResult TDocumentSearch::Find(const QString &text, TFindOptions options,
                                               int searchScope, const TWrapQuestion &ask)
{
    if (!fEditor) {
        return srNotFound;
    }
    if (FindOnce(text, options)) {
        return srFound;
    }
    const bool down = options & frDown;
    if ((searchScope != 1 && searchScope != 2) || !CanWrap(down)) {
        return srNotFound;
    }
    if (searchScope == 1 && !(ask && ask(down))) {
        return srDeclined;
    }
    const QTextCursor saved = fEditor->textCursor();
    MoveToEnd(!down);
    if (FindOnce(text, options)) {
        return srFound;
    }
    fEditor->setTextCursor(saved);
    return srNotFound;
}

bool TDocumentSearch::SelectionMatches(const QString &text, TFindOptions options) const
{
    if (!fEditor) {
        return false;
    }
    const QTextCursor cursor = fEditor->textCursor();
    if (!cursor.hasSelection()) {
        return false;
    }
    const int style = FindWhatStyle(FindWhatOfToken(text));
    if (style != 0) {
        const int start = cursor.selectionStart();
        return cursor.selectionEnd() == start + 1 && !ObjectHits(style, start, start + 1).isEmpty();
    }
    const QString selected = cursor.selectedText();
    if (options & frMatchCase) {
        return selected == text;
    }
    return selected.toLower() == text.toLower();
}

QTextCharFormat TDocumentSearch::ObjectTextFormat(int position) const
{
    const TRVLocation where = ObjectAt(fEditor, position);
    return fEditor->Document()->TextStyleFormat(where.Data.GetItemTextStyle(where.Pos.ItemNo));
}

void TDocumentSearch::ReplaceSelection(const QString &replacement, bool down)
{
    if (!fEditor || fEditor->isReadOnly()) {
        return;
    }
    QTextCursor cursor = fEditor->textCursor();
    QTextCharFormat format = cursor.charFormat();
    const int start = cursor.selectionStart();
    if (fEditor->document()->characterAt(start) == QChar::ObjectReplacementCharacter) {
        // An object gives way to text in the text style it was drawn in.
        format = ObjectTextFormat(start);
    }
    cursor.insertText(replacement, format);
    if (!down) {
        cursor.setPosition(cursor.position() - int(replacement.size()));
    }
    fEditor->setTextCursor(cursor);
}

QList<TDocumentSearch::THit> TDocumentSearch::TextHits(const QString &text, TFindOptions options,
                                                       int from, int to) const
{
    QList<THit> hits;
    if (text.isEmpty()) {
        return hits;
    }
    QTextDocument *doc = fEditor->document();
    const QTextDocument::FindFlags flags
        = (options & frMatchCase) ? QTextDocument::FindCaseSensitively : QTextDocument::FindFlags();
    int position = from;
    for (;;) {
        const QTextCursor hit = doc->find(text, position, flags);
        if (hit.isNull() || hit.selectionEnd() > to) {
            return hits;
        }
        if (!(options & frWholeWord) || IsWholeWord(hit.selectionStart(), hit.selectionEnd())) {
            hits.append({hit.selectionStart(), hit.selectionEnd()});
            position = hit.selectionEnd();
        } else {
            position = hit.selectionStart() + 1;
        }
    }
}

QList<TDocumentSearch::THit> TDocumentSearch::Hits(const QString &text, TFindOptions options,
                                                   int from, int to) const
{
    const int style = FindWhatStyle(FindWhatOfToken(text));
    return style != 0 ? ObjectHits(style, from, to) : TextHits(text, options, from, to);
}

TDocumentSearch::TReplaceAllResult
TDocumentSearch::ReplaceAll(const QString &text, const QString &replacement, TFindOptions options,
                            int searchScope, const TReplaceAllQuestion &ask)
{
    TReplaceAllResult result;
    if (!fEditor || fEditor->isReadOnly() || text.isEmpty()) {
        return result;
    }
    const bool down = options & frDown;
    if (searchScope == 2) {
        MoveToEnd(!down);
    }
    const QTextCursor caret = fEditor->textCursor();
    const bool inCell = caret.currentTable() != nullptr;
    // The first pass runs from the caret to the end (down) or the start (up); a selection
    // that already is an occurrence is its first.
    const bool token = FindWhatOfToken(text) != fwText;
    const bool selectionFirst = !token && SelectionMatches(text, options);
    const int start = selectionFirst ? caret.selectionStart()
                                     : (down ? caret.selectionEnd() : caret.selectionStart());
    const int end = selectionFirst ? caret.selectionEnd() : start;
    const int docEnd = EndPosition() + 1;
    const QList<THit> first
        = down ? Hits(text, options, start, docEnd) : Hits(text, options, 0, end);
    QList<THit> second;
    bool secondPass = false;
    const bool canWrap = searchScope == 1 && (down ? start > 0 : end < docEnd - 1 && !inCell);
    if (canWrap) {
        if (!(ask && ask(int(first.size()), down))) {
            result.Declined = true;
        } else {
            // The second pass stops where the first began.
            secondPass = true;
            second = down ? Hits(text, options, 0, start) : Hits(text, options, end, docEnd);
        }
    }
    QTextDocument *doc = fEditor->document();
    // Cursors follow the edits around them, so each keeps its occurrence while the others
    // are replaced.
    auto cursorsOf = [doc](const QList<THit> &hits) {
        QList<QTextCursor> cursors;
        for (const THit &hit : hits) {
            QTextCursor cursor(doc);
            cursor.setPosition(hit.Start);
            cursor.setPosition(hit.End, QTextCursor::KeepAnchor);
            cursors.append(cursor);
        }
        return cursors;
    };
    QList<QTextCursor> firstCursors = cursorsOf(first);
    QList<QTextCursor> secondCursors = cursorsOf(second);
    QList<QTextCharFormat> formats;
    for (const QList<QTextCursor> *cursors : {&firstCursors, &secondCursors}) {
        for (const QTextCursor &cursor : *cursors) {
            QTextCharFormat format = cursor.charFormat();
            if (token) {
                format = ObjectTextFormat(cursor.selectionStart());
            }
            formats.append(format);
        }
    }
    QTextCursor group(doc);
    group.beginEditBlock();
    int index = 0;
    for (QList<QTextCursor> *cursors : {&firstCursors, &secondCursors}) {
        for (QTextCursor &cursor : *cursors) {
            cursor.insertText(replacement, formats.at(index++));
        }
    }
    group.endEditBlock();
    result.Count = int(first.size() + second.size());

    // The caret ends at the last replacement in the order of the search.
    const QList<QTextCursor> &lastPass = secondCursors.isEmpty() ? firstCursors : secondCursors;
    if (secondPass && second.isEmpty()) {
        fEditor->setTextCursor(caret);
    } else if (!lastPass.isEmpty()) {
        const QTextCursor &last = down ? lastPass.last() : lastPass.first();
        SetCaret(down ? last.position() : last.position() - int(replacement.size()));
    }
    return result;
}

bool TDocumentSearch::GotoNthObject(int styleNo, int n, int &curObjNo, int &curItemNo)
{
    if (n == 0 || n == curObjNo) {
        return true;
    }
    if (!fEditor || !fEditor->Document() || n < 0) {
        return false;
    }
    QList<TItemRef> items;
    CollectItems(fEditor->Document()->Body(), styleNo, items);
    if (n > items.size()) {
        return false;
    }
    const TItemRef &item = items.at(n - 1);
    SelectItem(item.Data, item.ItemNo);
    curObjNo = n;
    curItemNo = item.ItemNo;
    return true;
}

bool TDocumentSearch::GotoItem(int n)
{
    if (!fEditor || !fEditor->Document()) {
        return false;
    }
    const TRVData body = fEditor->Document()->Body();
    if (n < 0 || n >= body.ItemCount()) {
        return false;
    }
    SelectItem(body, n);
    return true;
}

void TDocumentSearch::SelectItem(const TRVData &data, int itemNo)
{
    if (!fEditor) {
        return;
    }
    fEditor->SetSelection(data, itemNo, data.GetOffsBeforeItem(itemNo), itemNo,
                          data.GetOffsAfterItem(itemNo));
}
