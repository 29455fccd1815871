#pragma once

#include "platform/richview/model/RVStyle.h"

#include <QRectF>

class QPainter;
class QTextBlock;
class QTextDocument;

// Qt draws a paragraph's background but not its border: the editor and the page renderer
// draw borders with this before the text.

// The rectangle of a paragraph's lines, without its margins. Document coordinates.
QRectF ParagraphTextRect(const QTextBlock &block);

// The rectangle a paragraph's border runs along: around the text of the block, widened by
// the border's offsets. Document coordinates.
QRectF ParagraphBorderRect(const QRectF &textRect, const TRVBorder &border);

// Draws the borders of the paragraphs of `document` that meet `clip` (document coordinates).
void DrawParagraphBorders(QPainter &painter, QTextDocument *document, const QRectF &clip);
