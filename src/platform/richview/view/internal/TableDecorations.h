#pragma once

#include <QList>
#include <QRectF>

class QPainter;
class QPalette;
class QTextDocument;
class QTextTable;

// Qt draws a table's colours, borders and text, but no background pictures and no turned
// text. The editor and the page renderer draw those with these, around Qt's drawing.

// One cell of a table as Qt laid it out: its row and column (top-left position) and its
// rectangle in document coordinates, paddings included and borders left out.
struct TRVCellBox
{
    int Row = 0;
    int Col = 0;
    QRectF Rect;
};

// Every cell of a laid-out table, each once. Qt keeps the cell rectangles to itself: they are
// found again from the places of the cells' lines and the table's paddings.
QList<TRVCellBox> TableCellBoxes(QTextTable *table);

// Under the text: the colours under a picture and the background pictures of the tables and
// cells of `document` that meet `clip` (document coordinates).
void DrawTableBackgrounds(QPainter &painter, QTextDocument *document, const QRectF &clip);

// Over the text: the cells whose text is turned are drawn again, with the page colour of
// `palette`, their background, and their text turned.
void DrawTurnedCells(QPainter &painter, QTextDocument *document, const QRectF &clip,
                     const QPalette &palette);
