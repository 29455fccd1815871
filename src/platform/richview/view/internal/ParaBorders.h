#pragma once

#include "platform/richview/model/RVStyle.h"

#include <QRectF>

class QPainter;
class QTextBlock;
class QTextDocument;

// Qt draws a paragraph's background over its lines only, and no border: the editor and the
// page renderer draw the background's padding and the border with this before the text. The
// text stays where the paragraph's indents put it; padding and border offsets reach out from
// it, into the indents and the space around the paragraph.

// The rectangle of a paragraph's lines, without its margins. Document coordinates.
QRectF ParagraphTextRect(const QTextBlock &block);

// The rectangle a paragraph's border runs along: around the text of the block, widened by
// the border's offsets. Document coordinates.
QRectF ParagraphBorderRect(const QRectF &textRect, const TRVBorder &border);

// The rectangle a paragraph's background fills: around the text of the block, widened by
// the padding. Document coordinates.
QRectF ParagraphBackgroundRect(const QRectF &textRect, const TRVRect &padding);

// Draws the background padding and the borders of the paragraphs of `document` that meet
// `clip` (document coordinates).
void DrawParagraphDecorations(QPainter &painter, QTextDocument *document, const QRectF &clip);
