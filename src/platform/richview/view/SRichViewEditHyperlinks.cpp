// The paged editor's hyperlinks: links made from web addresses as they are typed, the end of
// a link while typing, following a link target or a checkpoint, Ctrl+click on a link, and
// the hover look of the link under the mouse.
#include "platform/richview/view/SRichViewEdit.h"

#include <QAbstractTextDocumentLayout>
#include <QDesktopServices>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <QUrl>
#include <functional>

// Text counts as a link when its style has Jump set, while the target is kept in the item's tag.
// Typing makes a link by restyling the word and tagging the resulting item, then switches the
// caret's format back to plain. For the mouse, a viewport point is resolved to an item of the
// active part, and that answer serves both the jump callback and the hover look. Hover and
// spelling marks share the editor's single list of extra selections, so each is kept in its own
// field and ShowExtraSelections puts them out together.
bool TSRichViewEdit::IsHyperlink(const TRVData &data, int itemNo) const
{
    if (!fDocument || itemNo < 0 || itemNo >= data.ItemCount()) {
        return false;
    }
    return fDocument->Style().TextStyle(data.GetItemTextStyle(itemNo)).Jump;
}

// Examines only the word that ends at the caret, so it must run while the caret still stands right
// behind that word. With a selection, in a read-only editor or when the word is no address, the
// text stays as it is and the result is false.
bool TSRichViewEdit::DetectURL()
{
    if (!fDocument || isReadOnly()) {
        return false;
    }
    QTextCursor cursor = textCursor();
    if (cursor.hasSelection()) {
        return false;
    }
    const QTextBlock block = cursor.block();
    const QString text = block.text();
    // Offsets here count from the start of the block. With 12 characters before the caret, the
    // last 8 of them following a space and ending in a comma, start becomes 4 and the word shrinks
    // to 7 characters, so the link covers offsets 4 to 11 and the comma stays outside.
    const int end = cursor.position() - block.position();
    int start = end;
    // An embedded object occupies one replacement character in the text, so it ends the word just
    // as a space does.
    while (start > 0 && !text.at(start - 1).isSpace()
           && text.at(start - 1) != QChar::ObjectReplacementCharacter) {
        --start;
    }
    QString word = text.mid(start, end - start);
    // Punctuation that ends a sentence is not part of the address.
    while (!word.isEmpty() && QStringLiteral(".,;:!?)\"'").contains(word.back())) {
        word.chop(1);
    }
    static const QRegularExpression address(
        QStringLiteral("^((https?|ftp)://[^\\s/"
                       "$.?#].[^\\s]*|www\\.[^\\s]+\\.[^\\s]+|mailto:[^\\s@]+@[^\\s]+)$"),
        QRegularExpression::CaseInsensitiveOption);
    if (word.isEmpty() || !address.match(word).hasMatch()) {
        return false;
    }
    const int from = block.position() + start;
    const int to = from + word.size();
    TRVData data = InnermostData(fActivePart, from);
    const TRVItemPos a = data.PositionToItem(from);
    if (a.ItemNo < 0 || IsHyperlink(data, a.ItemNo)) {
        return false;
    }
    // The position inside the word: the end of an earlier run wins at a run boundary.
    const TRVItemPos startPos = data.PositionToItem(from + 1);
    const TRVItemPos endPos = data.PositionToItem(to);
    // The link style starts as a copy of the style at the word's first letter, which keeps font
    // and size; the whole word then gets this one style.
    TFontInfo font = fDocument->Style().TextStyle(data.GetItemTextStyle(startPos.ItemNo));
    font.Jump = true;
    font.Underline = true;
    font.Color = QColor(Qt::blue);
    const int linkStyle = fDocument->Style().FindOrAddTextStyle(font);
    // Only the stored target gains a scheme; the visible text stays as typed.
    QString target = word;
    if (target.startsWith(QStringLiteral("www."), Qt::CaseInsensitive)) {
        target.prepend(QStringLiteral("http://"));
    }
    QTextCursor group(cursor);
    // Changes up to endEditBlock form one undo step.
    group.beginEditBlock();
    // startPos was taken one character into the word, so its offset is reduced by one to include
    // the first letter.
    data.ApplyTextStyle({startPos.ItemNo, startPos.Offset - 1}, endPos, linkStyle);
    // Restyling part of a run can split it and shift item numbers, so the link's item is looked up
    // again before it is tagged.
    const TRVItemPos link = data.PositionToItem(from + 1);
    if (link.ItemNo >= 0) {
        data.SetItemTag(link.ItemNo, target);
    }
    group.endEditBlock();
    TerminateHyperlink();
    return true;
}

// Affects only what is typed next, not the link already in the text. It returns early on a
// selection because setting the current format would restyle the selected text.
void TSRichViewEdit::TerminateHyperlink()
{
    if (!fDocument) {
        return;
    }
    QTextCursor cursor = textCursor();
    if (cursor.hasSelection()) {
        return;
    }
    const int styleNo = fDocument->TextStyleOfFormat(currentCharFormat());
    TFontInfo font = fDocument->Style().TextStyle(styleNo);
    if (!font.Jump) {
        return;
    }
    font.Jump = false;
    font.Underline = false;
    font.Color = QColor(Qt::black);
    const int plain = fDocument->Style().FindOrAddTextStyle(font);
    setCurrentCharFormat(fDocument->TextStyleFormat(plain));
}

// Searches the body depth first, going into table cells row by row and into nested tables by
// recursion. The first match in that order wins if a name occurs twice, and the comparison is case
// sensitive.
bool TSRichViewEdit::GoToCheckpoint(const QString &name)
{
    if (!fDocument || name.isEmpty()) {
        return false;
    }
    std::function<bool(const TRVData &)> search = [&](const TRVData &data) {
        const int count = data.ItemCount();
        for (int i = 0; i < count; ++i) {
            if (data.GetItemStyle(i) == rvsTable) {
                const TRVTable table = data.GetTable(i);
                for (int r = 0; r < table.RowCount(); ++r) {
                    for (int c = 0; c < table.ColCount(); ++c) {
                        if (table.HasCell(r, c) && search(table.Cell(r, c))) {
                            return true;
                        }
                    }
                }
                continue;
            }
            const auto checkpoint = data.GetItemCheckpoint(i);
            if (checkpoint && checkpoint->Name == name) {
                const int offset = data.GetOffsBeforeItem(i);
                // Both ends are the same place, so the caret lands before the item with nothing
                // selected.
                SetSelection(data, i, offset, i, offset);
                ensureCursorVisible();
                return true;
            }
        }
        return false;
    };
    return search(fDocument->Body());
}

// A leading # means a checkpoint in this document; a lone # gives an empty name and so false.
// Other targets go to the desktop only if their scheme is in the list, so a path that
// fromUserInput turns into a file URL is refused.
bool TSRichViewEdit::GoToLink(const QString &target)
{
    if (target.startsWith(u'#')) {
        return GoToCheckpoint(target.mid(1));
    }
    const QUrl url = QUrl::fromUserInput(target);
    static const QStringList schemes{QStringLiteral("http"), QStringLiteral("https"),
                                     QStringLiteral("ftp"), QStringLiteral("mailto")};
    if (!url.isValid() || !schemes.contains(url.scheme().toLower())) {
        return false;
    }
    return QDesktopServices::openUrl(url);
}

bool TSRichViewEdit::LinkAtPoint(const QPoint &viewportPoint, TRVData &data, int &itemNo) const
{
    if (!fDocument) {
        return false;
    }
    // Layout coordinates do not scroll, so the scroll offsets are added to the viewport point.
    const QPointF point(viewportPoint.x() + horizontalScrollBar()->value(),
                        viewportPoint.y() + verticalScrollBar()->value());
    QAbstractTextDocumentLayout *layout = document()->documentLayout();
    const int position = layout->hitTest(point, Qt::ExactHit);
    if (position < 0) {
        return false;
    }
    // The hit gives the nearest place between characters; the link is the one of the
    // character under the point, whichever half of it the point is on.
    const QTextBlock block = document()->findBlock(position);
    const QTextLayout *lines = block.layout();
    if (!lines) {
        return false;
    }
    const QTextLine line = lines->lineForTextPosition(position - block.position());
    if (!line.isValid()) {
        return false;
    }
    const double x = point.x() - layout->blockBoundingRect(block).left();
    const int character = block.position() + line.xToCursor(x, QTextLine::CursorOnCharacter);
    // A block's length includes its separator: a block at 10 with length 6 has characters 10 to
    // 14, and 15 is past the text.
    if (character >= block.position() + block.length() - 1) {
        return false;
    }
    data = InnermostData(fActivePart, character);
    // At a run boundary the earlier run wins, so the place after the character is what identifies
    // the run containing it.
    itemNo = data.PositionToItem(character + 1).ItemNo;
    return IsHyperlink(data, itemNo);
}

void TSRichViewEdit::mouseReleaseEvent(QMouseEvent *e)
{
    // Read before the base handler, which may change the selection on release; a release that ends
    // a drag selection is therefore no click on a link.
    const bool click = !textCursor().hasSelection();
    QTextEdit::mouseReleaseEvent(e);
    if (click && (e->modifiers() & Qt::ControlModifier) && fOnJump) {
        TRVData data;
        int itemNo = -1;
        if (LinkAtPoint(e->position().toPoint(), data, itemNo)) {
            fOnJump(data, itemNo);
        }
    }
}

void TSRichViewEdit::mouseMoveEvent(QMouseEvent *e)
{
    QTextEdit::mouseMoveEvent(e);
    UpdateHover(e->position().toPoint());
}

bool TSRichViewEdit::viewportEvent(QEvent *e)
{
    // No further move event arrives once the mouse has left, so the hover look would otherwise
    // stay.
    if (e->type() == QEvent::Leave) {
        ClearHover();
    }
    return QTextEdit::viewportEvent(e);
}

namespace {

// What a link style changes while the mouse is over it: a colour left at none keeps the
// link's own, and a hover underline without a colour of its own takes the text's.
QTextCharFormat HoverLook(const TFontInfo &font)
{
    QTextCharFormat look;
    if (font.HoverColor.isValid()) {
        look.setForeground(font.HoverColor.ToQColor());
    }
    if (font.HoverBackColor.isValid()) {
        look.setBackground(font.HoverBackColor.ToQColor());
    }
    if (font.HoverUnderline) {
        look.setFontUnderline(true);
        if (font.HoverUnderlineColor.isValid()) {
            look.setUnderlineColor(font.HoverUnderlineColor.ToQColor());
        }
    }
    return look;
}

} // namespace

void TSRichViewEdit::UpdateHover(const QPoint &viewportPoint)
{
    std::optional<QTextEdit::ExtraSelection> hover;
    TRVData data;
    int itemNo = -1;
    // LinkAtPoint succeeds only with a document, which is why fDocument is used unchecked below.
    // In other view modes hover stays empty, which also removes a look shown earlier.
    if (fViewMode == srvvmNormal && LinkAtPoint(viewportPoint, data, itemNo)) {
        const QTextCharFormat look
            = HoverLook(fDocument->Style().TextStyle(data.GetItemTextStyle(itemNo)));
        if (!look.properties().isEmpty()) {
            hover.emplace();
            hover->cursor = QTextCursor(document());
            hover->cursor.setPosition(data.ItemPosition(itemNo, data.GetOffsBeforeItem(itemNo)));
            hover->cursor.setPosition(data.ItemPosition(itemNo, data.GetOffsAfterItem(itemNo)),
                                      QTextCursor::KeepAnchor);
            hover->format = look;
        }
    }
    // Moving within one link yields the same range and format, so the selections are not set again
    // on each mouse move.
    const bool same
        = hover.has_value() == fHover.has_value()
          && (!hover || (hover->cursor == fHover->cursor && hover->format == fHover->format));
    if (!same) {
        fHover = hover;
        ShowExtraSelections();
    }
}

void TSRichViewEdit::ClearHover()
{
    if (fHover) {
        fHover.reset();
        ShowExtraSelections();
    }
}

// setExtraSelections replaces the whole list, so passing only one kind would erase the other.
void TSRichViewEdit::ShowExtraSelections()
{
    QList<QTextEdit::ExtraSelection> selections = fSpellSelections;
    if (fHover) {
        selections.append(*fHover);
    }
    setExtraSelections(selections);
}

void TSRichViewEdit::DropExtraSelections()
{
    fSpellSelections.clear();
    fHover.reset();
    setExtraSelections({});
}
