#pragma once

#include "platform/richview/model/RVDocument.h"
#include "platform/richview/model/RVStyle.h"

#include <QList>
#include <QString>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <functional>

class QTextEdit;
class TCustomRVItemInfo;
class TRVDocument;

// Editing helpers of the rich-text actions: what they do to the editor's document through its
// cursor, in the document model's terms.

// The part of its document the editor shows (rvdpBody when it shows none).
TRVDocPart PartOfEditor(const QTextEdit *editor);

// The item list and place at a document position of the editor's part (the innermost cell).
TRVLocation LocateInEditor(QTextEdit *editor, int position);

// A text run of the selection: the part of one fragment that is selected, with the
// fragment's format. Object characters are no text runs.
struct TRVSelectedRun
{
    int From;
    int To;
    QTextCharFormat Format;
    QString Text;
};
// The selection's text runs in document order; none without a selection.
QList<TRVSelectedRun> SelectedRuns(QTextEdit *editor);

// Rewrites the text style of every text run in the cursor's selection (object characters
// keep their formats): `convert` changes the style read from the run; the run then gets the
// document's style equal to the result. Without a selection the caret's typing format is
// converted instead. One undo step.
using TRVFontConversion = std::function<void(TFontInfo &font, QTextCharFormat &format)>;
void ConvertTextStyles(QTextEdit *editor, const TRVFontConversion &convert);

// Rewrites the paragraph style of every paragraph the selection touches (the caret's
// paragraph without a selection). One undo step.
using TRVParaConversion = std::function<void(TParaInfo &para)>;
void ConvertParaStyles(QTextEdit *editor, const TRVParaConversion &convert);

// The text style at the caret (of the typing format); style 0 without a document.
TFontInfo CurrentFontInfo(QTextEdit *editor);
TParaInfo CurrentParaInfo(QTextEdit *editor);

// Inserts an item at the caret in place of the selection: a text run, a tab or an object
// item (no table, list marker or break). False in a read-only editor or without a document.
bool InsertItemAtCaret(QTextEdit *editor, const TCustomRVItemInfo &item);

// The text of the file without its folder.
QString FileNameWithoutFolder(const QString &fileName);
QString FolderOfFile(const QString &fileName);

// Puts the paragraphs the selection touches into a list of the document's list style listNo
// at `level` (joining the list of the paragraph before when it has the same style and level
// and no restart is asked); with `restart` the first one restarts at startFrom. One undo step.
void ApplyListToSelection(QTextEdit *editor, int listNo, int level, int startFrom, bool restart);
// Takes the paragraphs the selection touches out of their lists.
void RemoveListsFromSelection(QTextEdit *editor);

// The blocks the selection touches (the caret's block without a selection).
QList<QTextBlock> SelectedBlocks(QTextEdit *editor);

// Inserts the body of another document (a scratch one) at the caret in place of the
// selection, with its formats and items.
void InsertDocumentAtCaret(QTextEdit *editor, TRVDocument &source);
