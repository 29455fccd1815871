#pragma once

#include "platform/richview/model/RVStyle.h"

#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextListFormat>
#include <QTextTable>

// Conversion between the style records and Qt's formats. Writing touches only the style's
// own properties, so the item data kept in the same format survives a restyle.

TFontInfo ReadFontInfo(const QTextCharFormat &format);
void WriteFontInfo(QTextCharFormat &format, const TFontInfo &font, int styleNo);

TParaInfo ReadParaInfo(const QTextBlockFormat &format);
void WriteParaInfo(QTextBlockFormat &format, const TParaInfo &para, int paraNo);

// The Qt list format that shows `level` of list style listNo of the style sheet: the kind of
// numbering (bullets by level: disc, circle, square), the indent, and the text around the
// number of a numbered level. It carries list style and level, so that paragraphs of the same
// list style and level join one list. An unknown list style shows as a bulleted level.
QTextListFormat ListFormatOf(const TRVStyle &style, int listNo, int level);
// The list kind that shows as a Qt list style (every bullet shape is a bullet).
TRVListType ListTypeOf(QTextListFormat::Style style);

// The checkpoint of a character format (its first anchor name and the tag beside it).
bool HasCheckpoint(const QTextCharFormat &format);
// Names the checkpoint of a character format. The name is kept as a single string, not as a
// list: Qt hashes a list property by its type alone, so formats that differ only in a list of
// names all collide, and every new checkpoint would be compared with all the others.
void SetCheckpointName(QTextCharFormat &format, const QString &name);
void ClearCheckpoint(QTextCharFormat &format);

class QTextBlock;
class QTextCursor;
class QTextDocument;

// The number of the sequence item at `position`: 1 plus the sequence items of the same name
// before it in the QTextDocument (table cells in their place).
int SequenceNumberAt(const QTextDocument *doc, int position, const QString &name);

// Sets the character format of the cursor's block. The first block of a table cell shares
// that format with the cell (its span, padding, borders and the link to the table), so
// those properties are kept.
void SetBlockCharFormat(QTextCursor &cursor, QTextCharFormat format);

// The character format of a block without the table-cell data a cell's first block carries.
QTextCharFormat BlockCharFormat(const QTextBlock &block);

// After a fragment copied from a document at sourceStart was inserted at the cursor's block
// and its first paragraph merged into that block: gives the block the formats of the
// source's first block. Its list is an object of the source document: the block joins the
// copy of that list the fragment brought along (found through the list's next item), or a
// new list of the same format when the list had no other item in the fragment.
void TakeFirstBlockFormats(QTextCursor &cursor, const QTextBlock &firstSourceBlock, int sourceStart,
                           int sourceEnd);

// Rewrites a table's own format through `edit`.
template <typename Edit> void EditTableFormat(QTextTable *table, Edit edit)
{
    QTextTableFormat format = table->format();
    edit(format);
    table->setFormat(format);
}
