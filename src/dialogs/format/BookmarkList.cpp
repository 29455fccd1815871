#include "dialogs/format/BookmarkList.h"

#include "platform/os/TextFill.h"
#include "settings/RVALocalize.h"
#include "translation/DocMarkers.h"

#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <functional>

namespace {

// Calls `visit` with every checkpoint of the list and of its table cells, in document order;
// stops when it returns true.
bool ForEachCheckpoint(const TRVData &data,
                       const std::function<bool(const TRVData &, int, const QString &)> &visit)
{
    const int count = data.ItemCount();
    for (int i = 0; i < count; ++i) {
        if (data.GetItemStyle(i) == rvsTable) {
            const TRVTable table = data.GetTable(i);
            for (int r = 0; r < table.RowCount(); ++r) {
                for (int c = 0; c < table.ColCount(); ++c) {
                    if (table.HasCell(r, c) && ForEachCheckpoint(table.Cell(r, c), visit)) {
                        return true;
                    }
                }
            }
        }
        if (const auto checkpoint = data.GetItemCheckpoint(i);
            checkpoint && visit(data, i, checkpoint->Name)) {
            return true;
        }
    }
    return false;
}

bool CanStartName(QChar ch)
{
    return ch.isLetter() || ch == u'_';
}

bool CanBeInName(QChar ch)
{
    return ch.isLetter() || ch.isDigit() || ch == u'_';
}

// Words end at blanks, punctuation but "_", symbols and the object characters of pictures and
// fields.
bool IsWordDelimiter(QChar ch)
{
    return ch.isSpace() || (ch.isPunct() && ch != u'_') || ch.isSymbol()
           || ch == QChar::ObjectReplacementCharacter || ch == QChar::LineSeparator
           || ch == QChar::ParagraphSeparator;
}

} // namespace

TBookmarkList::TBookmarkList(TRVDocument *document)
    : fDocument(document)
{}

bool TBookmarkList::IsProgramMark(const QString &name)
{
    for (const QLatin1String mark :
         {TocStartCheckpoint, TocEndCheckpoint, MusicStartCheckpoint, MusicEndCheckpoint}) {
        if (name == mark) {
            return true;
        }
    }
    if (!name.startsWith(TocHeadingPrefix) || name.size() == TocHeadingPrefix.size()) {
        return false;
    }
    const QStringView digits = QStringView(name).mid(TocHeadingPrefix.size());
    return std::all_of(digits.begin(), digits.end(), [](QChar ch) { return ch.isDigit(); });
}

QString TBookmarkList::ProposeName(const QString &text, int index)
{
    index = std::clamp(index, 0, int(text.size()));
    int start = index;
    while (start > 0 && !IsWordDelimiter(text.at(start - 1))) {
        --start;
    }
    int end = index;
    while (end < text.size() && !IsWordDelimiter(text.at(end))) {
        ++end;
    }
    QString name = text.mid(start, end - start);
    if (name.isEmpty()) {
        return {};
    }
    int first = 1;
    if (!CanStartName(name.at(0))) {
        name.prepend(QStringLiteral("bmk"));
        first = 3;
    }
    for (int k = first; k < name.size(); ++k) {
        if (!CanBeInName(name.at(k))) {
            name[k] = u'_';
        }
    }
    return name.left(MaxProposedLength);
}

QList<TBookmarkEntry> TBookmarkList::Entries() const
{
    QList<TBookmarkEntry> entries;
    if (!fDocument) {
        return entries;
    }
    ForEachCheckpoint(fDocument->Body(), [&](const TRVData &, int, const QString &name) {
        if (!IsProgramMark(name)) {
            const auto earlier = std::count_if(entries.begin(), entries.end(),
                                               [&](const auto &e) { return e.Name == name; });
            entries.append({name, int(earlier)});
        }
        return false;
    });
    return entries;
}

std::optional<TBookmarkPlace> TBookmarkList::Find(const TBookmarkEntry &entry) const
{
    std::optional<TBookmarkPlace> place;
    if (!fDocument) {
        return place;
    }
    int seen = 0;
    ForEachCheckpoint(fDocument->Body(), [&](const TRVData &data, int itemNo, const QString &name) {
        if (name != entry.Name) {
            return false;
        }
        if (seen++ == entry.Occurrence) {
            place = TBookmarkPlace{data, itemNo};
            return true;
        }
        return false;
    });
    return place;
}

bool TBookmarkList::NameUsed(const QString &name) const
{
    return fDocument
           && ForEachCheckpoint(fDocument->Body(), [&](const TRVData &, int, const QString &used) {
                  return used == name;
              });
}

QStringList TBookmarkList::LinkTargets() const
{
    QStringList targets;
    for (const TBookmarkEntry &entry : Entries()) {
        targets.append(u'#' + entry.Name);
    }
    return targets;
}

bool TBookmarkList::CheckName(const QString &name)
{
    fError.clear();
    if (name.trimmed().isEmpty()) {
        fError = GetLocalizedText(QStringLiteral("tvam_bm_EmptyName"),
                                  QStringLiteral("Type a name for the bookmark."));
        return false;
    }
    if (NameUsed(name) || IsProgramMark(name)) {
        fError = FillText(GetLocalizedText(QStringLiteral("tvam_bm_NameUsed"),
                                           QStringLiteral("The name %s is already used. Type "
                                                          "another name.")),
                          {name});
        return false;
    }
    return true;
}

bool TBookmarkList::Add(const QString &name, TRVDocPart part, int position)
{
    if (!fDocument || !CheckName(name)) {
        return false;
    }
    const TRVLocation location = fDocument->Locate(part, position);
    TRVData data = location.Data;
    int itemNo = location.Pos.ItemNo;
    const int offset = location.Pos.Offset;
    if (!data.IsValid() || itemNo < 0) {
        fError = GetLocalizedText(QStringLiteral("tvam_bm_NoPlace"),
                                  QStringLiteral("A bookmark cannot be placed here."));
        return false;
    }
    TRVUndoGroup undo(*fDocument, part, position);
    if (data.GetItemStyle(itemNo) >= 0) {
        const int length = int(data.GetItemText(itemNo).size());
        if (offset > 1 && offset <= length) {
            // Inside a run: the character at the caret starts a run of its own that carries
            // the checkpoint.
            QTextCursor cursor(data.TextDocument());
            cursor.setPosition(position);
            cursor.setPosition(position + 1, QTextCursor::KeepAnchor);
            QTextCharFormat format;
            format.setAnchorNames({name});
            cursor.mergeCharFormat(format);
            return true;
        }
        if (offset > length && length > 0 && itemNo + 1 < data.ItemCount()
            && !data.IsFromNewLine(itemNo + 1)) {
            ++itemNo; // at a run's end: the run after it on the line
        }
    }
    if (data.GetItemCheckpoint(itemNo)) {
        fError = GetLocalizedText(QStringLiteral("tvam_bm_NoPlace"),
                                  QStringLiteral("A bookmark cannot be placed here."));
        return false;
    }
    return data.SetItemCheckpoint(itemNo, {name, QString()});
}

bool TBookmarkList::Rename(TBookmarkEntry &entry, const QString &name)
{
    const std::optional<TBookmarkPlace> place = Find(entry);
    if (!place) {
        fError.clear();
        return false;
    }
    if (name == entry.Name) {
        fError.clear();
    } else if (!CheckName(name)) {
        return false;
    }
    TRVUndoGroup undo(place->Data, place->ItemNo);
    TRVData data = place->Data;
    if (!data.SetItemCheckpoint(place->ItemNo, {name, QString()})) {
        return false;
    }
    if (name != entry.Name) {
        entry = {name, 0};
    }
    return true;
}

bool TBookmarkList::Remove(const TBookmarkEntry &entry)
{
    fError.clear();
    const std::optional<TBookmarkPlace> place = Find(entry);
    if (!place) {
        return false;
    }
    TRVUndoGroup undo(place->Data, place->ItemNo);
    TRVData data = place->Data;
    return data.RemoveItemCheckpoint(place->ItemNo);
}
