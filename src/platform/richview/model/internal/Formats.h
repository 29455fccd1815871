#pragma once

#include "platform/richview/model/RVStyle.h"

#include <QTextBlockFormat>
#include <QTextCharFormat>

// Conversion between the style records and Qt's formats. Writing touches only the style's
// own properties, so the item data kept in the same format survives a restyle.

TFontInfo ReadFontInfo(const QTextCharFormat &format);
void WriteFontInfo(QTextCharFormat &format, const TFontInfo &font, int styleNo);

TParaInfo ReadParaInfo(const QTextBlockFormat &format);
void WriteParaInfo(QTextBlockFormat &format, const TParaInfo &para, int paraNo);

// The checkpoint of a character format (its first anchor name and the tag beside it).
bool HasCheckpoint(const QTextCharFormat &format);
void ClearCheckpoint(QTextCharFormat &format);

class QTextBlock;
class QTextCursor;

// Sets the character format of the cursor's block. The first block of a table cell shares
// that format with the cell (its span, padding, borders and the link to the table), so
// those properties are kept.
void SetBlockCharFormat(QTextCursor &cursor, QTextCharFormat format);

// The character format of a block without the table-cell data a cell's first block carries.
QTextCharFormat BlockCharFormat(const QTextBlock &block);
