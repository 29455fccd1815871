/*
 * Helpers that turn an editor's caret or selection into document parts, text runs or paragraphs,
 * and change what they find there. The conversions share one path: a Qt format is read into a font
 * or paragraph description, a callback changes it, the matching style is found or added in the
 * document's style sheet, and both are written back. Loops that change text or paragraph formats
 * run inside one edit block, so that they undo as one step.
 */
#include "platform/richview/actions/internal/ActionEdit.h"

#include "platform/richview/actions/RVActions.h"
#include "platform/richview/model/RVDocument.h"
#include "platform/richview/model/RVItem.h"
#include "platform/richview/model/internal/FormatProps.h"
#include "platform/richview/model/internal/Formats.h"
#include "platform/richview/view/SRichViewEdit.h"

#include <QFileInfo>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QTextList>
#include <algorithm>

TRVDocPart PartOfEditor(const QTextEdit *editor)
{
    TRVDocument *document = TrvAction::DocumentOf(editor);
    if (document) {
        // The part is found by identity: the editor must show the very QTextDocument the part
        // owns. The body is also the answer when nothing matches or there is no document, so that
        // result alone doesn't prove a match.
        for (int part = 0; part < rvdpCount; ++part) {
            if (document->TextDocument(TRVDocPart(part)) == editor->document()) {
                return TRVDocPart(part);
            }
        }
    }
    return rvdpBody;
}

TRVLocation LocateInEditor(QTextEdit *editor, int position)
{
    TRVDocument *document = TrvAction::DocumentOf(editor);
    if (!document) {
        return {};
    }
    return document->Locate(PartOfEditor(editor), position);
}

QList<TRVSelectedRun> SelectedRuns(QTextEdit *editor)
{
    QList<TRVSelectedRun> runs;
    const QTextCursor selection = editor->textCursor();
    if (!selection.hasSelection()) {
        return runs;
    }
    const int first = selection.selectionStart();
    const int last = selection.selectionEnd();
    QTextDocument *doc = editor->document();
    // A block that starts exactly at the selection's end is still visited, but yields no run
    // because its range comes out empty.
    for (QTextBlock block = doc->findBlock(first); block.isValid() && block.position() <= last;
         block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const int a = std::max(first, fragment.position());
            const int b = std::min(last, fragment.position() + fragment.length());
            // Pictures and other objects are object characters, with formats of their own.
            if (a >= b || fragment.text().contains(QChar::ObjectReplacementCharacter)) {
                continue;
            }
            // From and To are document positions, while mid() needs an offset within the fragment.
            // With a selection of 12 to 20 and a fragment at 10 of length 6, the run is 12 to 16
            // and its text is mid(2, 4).
            runs.append(
                {a, b, fragment.charFormat(), fragment.text().mid(a - fragment.position(), b - a)});
        }
    }
    return runs;
}

void ConvertTextStyles(QTextEdit *editor, const TRVFontConversion &convert)
{
    TRVDocument *document = TrvAction::DocumentOf(editor);
    if (!document) {
        return;
    }
    TRVStyle &style = document->Style();
    QTextCursor selection = editor->textCursor();
    // Without a selection no text changes; only the format for the next typed characters does.
    if (!selection.hasSelection()) {
        QTextCharFormat format = editor->currentCharFormat();
        TFontInfo font = ReadFontInfo(format);
        convert(font, format);
        WriteFontInfo(format, font, style.FindOrAddTextStyle(font));
        editor->setCurrentCharFormat(format);
        return;
    }
    // All runs are collected before the first edit, since setting formats can split or merge the
    // fragments being iterated. The positions stay valid because formatting doesn't change the
    // text's length.
    QList<TRVSelectedRun> runs = SelectedRuns(editor);
    for (TRVSelectedRun &run : runs) {
        TFontInfo font = ReadFontInfo(run.Format);
        convert(font, run.Format);
        WriteFontInfo(run.Format, font, style.FindOrAddTextStyle(font));
    }
    QTextCursor cursor(editor->document());
    cursor.beginEditBlock();
    for (const TRVSelectedRun &run : runs) {
        cursor.setPosition(run.From);
        cursor.setPosition(run.To, QTextCursor::KeepAnchor);
        cursor.setCharFormat(run.Format);
    }
    cursor.endEditBlock();
}

void ConvertParaStyles(QTextEdit *editor, const TRVParaConversion &convert)
{
    TRVDocument *document = TrvAction::DocumentOf(editor);
    if (!document) {
        return;
    }
    const QTextCursor selection = editor->textCursor();
    QTextDocument *doc = editor->document();
    const QTextBlock firstBlock = doc->findBlock(selection.selectionStart());
    // The block holding the selection's end is converted even if the selection stops at its first
    // position. Without a selection both ends are the caret, so its paragraph is converted.
    const QTextBlock lastBlock = doc->findBlock(selection.selectionEnd());
    QTextCursor cursor(doc);
    cursor.beginEditBlock();
    for (QTextBlock block = firstBlock; block.isValid(); block = block.next()) {
        // Starting from the block's own format keeps the properties that the conversion doesn't
        // touch, as setBlockFormat replaces the whole format.
        QTextBlockFormat format = block.blockFormat();
        TParaInfo para = ReadParaInfo(format);
        convert(para);
        WriteParaInfo(format, para, document->Style().FindOrAddParaStyle(para));
        cursor.setPosition(block.position());
        cursor.setBlockFormat(format);
        if (block == lastBlock) {
            break;
        }
    }
    cursor.endEditBlock();
}

TFontInfo CurrentFontInfo(QTextEdit *editor)
{
    // This includes a pending format set by ConvertTextStyles at a bare caret.
    return ReadFontInfo(editor->currentCharFormat());
}

TParaInfo CurrentParaInfo(QTextEdit *editor)
{
    return ReadParaInfo(editor->textCursor().blockFormat());
}

bool InsertItemAtCaret(QTextEdit *editor, const TCustomRVItemInfo &item)
{
    // The paged editor inserts into the cell or part being edited, as one undo step.
    if (auto *paged = qobject_cast<TSRichViewEdit *>(editor)) {
        return paged->InsertItem(item);
    }
    TRVDocument *document = TrvAction::DocumentOf(editor);
    if (!document || editor->isReadOnly() || item.StyleNo == rvsTable
        || item.StyleNo == rvsListMarker || item.StyleNo == rvsBreak) {
        return false;
    }
    QTextCursor cursor = editor->textCursor();
    QTextCharFormat format;
    // A style number of zero or more marks text and is itself the text style; negative numbers
    // mark other items, which take their style from TextStyleNo. WriteFormat comes second so that
    // the item's own properties go on top of the style's.
    if (item.StyleNo >= 0) {
        format = document->TextStyleFormat(item.StyleNo);
        item.WriteFormat(format);
        cursor.insertText(item.ItemText, format);
    } else {
        format = document->TextStyleFormat(item.TextStyleNo);
        item.WriteFormat(format);
        cursor.insertText(item.StyleNo == rvsTab ? QStringLiteral("\t")
                                                 : QString(QChar::ObjectReplacementCharacter),
                          format);
    }
    // textCursor() returns a copy, so the caret moves past the insertion only when the cursor is
    // set back.
    editor->setTextCursor(cursor);
    return true;
}

QString FileNameWithoutFolder(const QString &fileName)
{
    return QFileInfo(fileName).fileName();
}

QString FolderOfFile(const QString &fileName)
{
    const QFileInfo info(fileName);
    // A bare name such as "note.txt" gives an empty string; absolutePath() would give the current
    // directory instead.
    return fileName.contains(QLatin1Char('/')) ? info.absolutePath() : QString();
}

QList<QTextBlock> SelectedBlocks(QTextEdit *editor)
{
    QList<QTextBlock> blocks;
    const QTextCursor selection = editor->textCursor();
    QTextDocument *doc = editor->document();
    const QTextBlock last = doc->findBlock(selection.selectionEnd());
    for (QTextBlock block = doc->findBlock(selection.selectionStart()); block.isValid();
         block = block.next()) {
        blocks.append(block);
        if (block == last) {
            break;
        }
    }
    return blocks;
}

void ApplyListToSelection(QTextEdit *editor, int listNo, int level, int startFrom, bool restart)
{
    if (TRVDocument *document = TrvAction::DocumentOf(editor)) {
        const QTextCursor selection = editor->textCursor();
        // The positions count within the editor's own part, so the part must go with them.
        document->ApplyListStyle(PartOfEditor(editor), selection.selectionStart(),
                                 selection.selectionEnd(), listNo, level, startFrom, restart);
    }
}

void RemoveListsFromSelection(QTextEdit *editor)
{
    if (TRVDocument *document = TrvAction::DocumentOf(editor)) {
        const QTextCursor selection = editor->textCursor();
        document->RemoveLists(PartOfEditor(editor), selection.selectionStart(),
                              selection.selectionEnd());
    }
}

void InsertDocumentAtCaret(QTextEdit *editor, TRVDocument &source)
{
    QTextCursor cursor = editor->textCursor();
    // Only the source's body is copied, and it replaces the selection if there is one.
    cursor.insertFragment(QTextDocumentFragment(source.TextDocument(rvdpBody)));
    editor->setTextCursor(cursor);
}
