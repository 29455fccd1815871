// The paged editor's hyperlinks: links made from web addresses as they are typed, the end of
// a link while typing, following a link target or a checkpoint, and Ctrl+click on a link.
#include "platform/richview/view/SRichViewEdit.h"

#include <QDesktopServices>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QTextBlock>
#include <QUrl>
#include <functional>

bool TSRichViewEdit::IsHyperlink(const TRVData &data, int itemNo) const
{
    if (!fDocument || itemNo < 0 || itemNo >= data.ItemCount()) {
        return false;
    }
    return fDocument->Style().TextStyle(data.GetItemTextStyle(itemNo)).Jump;
}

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
    const int end = cursor.position() - block.position();
    int start = end;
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
    TFontInfo font = fDocument->Style().TextStyle(data.GetItemTextStyle(startPos.ItemNo));
    font.Jump = true;
    font.Underline = true;
    font.Color = QColor(Qt::blue);
    const int linkStyle = fDocument->Style().FindOrAddTextStyle(font);
    QString target = word;
    if (target.startsWith(QStringLiteral("www."), Qt::CaseInsensitive)) {
        target.prepend(QStringLiteral("http://"));
    }
    QTextCursor group(cursor);
    group.beginEditBlock();
    data.ApplyTextStyle({startPos.ItemNo, startPos.Offset - 1}, endPos, linkStyle);
    const TRVItemPos link = data.PositionToItem(from + 1);
    if (link.ItemNo >= 0) {
        data.SetItemTag(link.ItemNo, target);
    }
    group.endEditBlock();
    TerminateHyperlink();
    return true;
}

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
                SetSelection(data, i, offset, i, offset);
                ensureCursorVisible();
                return true;
            }
        }
        return false;
    };
    return search(fDocument->Body());
}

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

void TSRichViewEdit::mouseReleaseEvent(QMouseEvent *e)
{
    const bool click = !textCursor().hasSelection();
    QTextEdit::mouseReleaseEvent(e);
    if (click && (e->modifiers() & Qt::ControlModifier) && fOnJump) {
        TRVData data;
        TRVItemPos pos;
        if (ItemAtPoint(e->position().toPoint(), data, pos) && IsHyperlink(data, pos.ItemNo)) {
            fOnJump(data, pos.ItemNo);
        }
    }
}
