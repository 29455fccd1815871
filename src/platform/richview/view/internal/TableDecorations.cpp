/*
 * Finds the tables that meet a clip rectangle, works out their cell rectangles from the laid-out
 * lines, and paints over or under Qt's own drawing. DrawTableBackgrounds has to run before Qt
 * draws the text, since it fills whole cells; DrawTurnedCells has to run after it, since it covers
 * Qt's upright text and sets the content again at an angle. Both go from TablesIn through
 * TableCellBoxes to PaintBackground, and both check that a table has something to draw before they
 * measure it. No state is kept between calls: all is read from the document and its layout.
 */
#include "platform/richview/view/internal/TableDecorations.h"

#include "platform/richview/model/RVTable.h"

#include <QAbstractTextDocumentLayout>
#include <QPaintDevice>
#include <QPainter>
#include <QPalette>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextLayout>
#include <QTextTable>
#include <algorithm>
#include <map>
#include <optional>

namespace {

// Walks the frame tree depth first and appends a table before it descends into it, which gives
// TablesIn its order of outer tables before inner ones. Frames that are not tables are descended
// into as well, so a table inside a plain frame is found too.
void CollectTables(QTextFrame *frame, QList<QTextTable *> &tables)
{
    for (QTextFrame *child : frame->childFrames()) {
        if (auto *table = qobject_cast<QTextTable *>(child)) {
            tables.append(table);
        }
        CollectTables(child, tables);
    }
}

// The tables of a document that meet `clip`, outer tables before the ones inside. A table
// lies between the paragraphs before and after it; the paragraphs are asked for, not the
// table, so that Qt lays the document out only as far as the clip reaches.
QList<QTextTable *> TablesIn(QTextDocument *document, const QRectF &clip)
{
    QList<QTextTable *> all;
    CollectTables(document->rootFrame(), all);
    QAbstractTextDocumentLayout *layout = document->documentLayout();
    QList<QTextTable *> shown;
    for (QTextTable *table : all) {
        // The character just before a table's first position belongs to the paragraph before it,
        // so that paragraph's top is at or above the table's top. Without such a paragraph 0 is
        // used, which keeps the table unless the clip ends above the document.
        const QTextBlock before = document->findBlock(table->firstPosition() - 1);
        const double top = before.isValid() ? layout->blockBoundingRect(before).top() : 0;
        if (top > clip.bottom()) {
            // Tables directly in the root frame follow one another down the page, so the first one
            // below the clip ends the search. A nested table proves nothing about the next: a
            // table in the neighbouring cell may start higher up, so the loop goes on.
            if (table->parentFrame() == document->rootFrame()) {
                break; // so do the tables after it
            }
            continue;
        }
        // The paragraph after the table bounds it from below: if even that one ends above the
        // clip, the table does too. The test errs towards keeping a table, and the callers test
        // the single cells against the clip again.
        const QTextBlock after = document->findBlock(table->lastPosition() + 1);
        if (after.isValid() && layout->blockBoundingRect(after).bottom() < clip.top()) {
            continue;
        }
        shown.append(table);
    }
    return shown;
}

// How many layout pixels a picture pixel takes: pictures keep their size at 96 dpi.
double PictureScale(QTextDocument *document)
{
    // A layout for a 192 dpi device gives 2, so a picture 100 pixels wide takes 200 layout pixels.
    // Without a paint device the layout is taken to run at 96 dpi.
    const QPaintDevice *device = document->documentLayout()->paintDevice();
    return device ? device->logicalDpiY() / 96.0 : 1.0;
}

// Decides both whether a picture is painted and whether a table is measured at all, so the two
// choices cannot drift apart. The style rvbsColor switches a picture off even when an image is
// stored.
bool ShowsPicture(const QImage &image, TRVTable::TBackgroundStyle style)
{
    return !image.isNull() && style != TRVTable::rvbsColor;
}

// The colour Qt leaves out (the model gives Qt no brush under a picture) and the picture.
void PaintBackground(QPainter &painter, const QRectF &rect, bool paintColor, QColor color,
                     int opacity, const QImage &image, TRVTable::TBackgroundStyle style,
                     double scale)
{
    if (paintColor && color.isValid()) {
        // Opacity counts in thousandths of a percent: 50000 gives an alpha of 0.5. Values outside
        // 0 to 100000 are clamped, and the result replaces any alpha the colour had.
        color.setAlphaF(std::clamp(opacity, 0, 100000) / 100000.0);
        painter.fillRect(rect, color);
    }
    if (!ShowsPicture(image, style)) {
        return;
    }
    painter.save();
    // A centred picture may be larger than the rectangle and would otherwise spill into the
    // neighbouring cells. Intersecting keeps the clip the caller has already set on the painter.
    painter.setClipRect(rect, Qt::IntersectClip);
    switch (style) {
    case TRVTable::rvbsStretched:
        painter.drawImage(rect, image);
        break;
    case TRVTable::rvbsTiled: {
        QBrush brush(image);
        // A brush is anchored at the painter's origin, so it is moved to the rectangle's corner
        // for the first tile to start there. Translating before scaling matters: in this order the
        // offset itself is not multiplied by the scale.
        QTransform place;
        place.translate(rect.left(), rect.top());
        place.scale(scale, scale);
        brush.setTransform(place);
        painter.fillRect(rect, brush);
        break;
    }
    case TRVTable::rvbsCentered: {
        // The picture keeps its scaled size and is placed around the centre: 100 by 50 pixels at
        // scale 2 become 200 by 100, starting 100 to the left of the centre and 50 above it.
        const QSizeF size = QSizeF(image.size()) * scale;
        painter.drawImage(
            QRectF(rect.center() - QPointF(size.width() / 2, size.height() / 2), size), image);
        break;
    }
    case TRVTable::rvbsColor:
        break;
    }
    painter.restore();
}

// A side set on the cell itself wins, even when it is 0; otherwise the table's common cell padding
// applies. Measuring and drawing both use this, so that the text rectangle of a turned cell agrees
// with its box.
double Padding(const QTextFormat &cell, QTextFormat::Property side, double fallback)
{
    return cell.hasProperty(side) ? cell.doubleProperty(side) : fallback;
}

// Where one cell's content lies, as Qt placed it.
struct TCellContent
{
    QTextTableCell Cell;
    double Left = 0;   // the cell's left edge
    double Width = 0;  // the cell's width, paddings included
    double Top = 0;    // the content's top edge
    // The height the content needs, which may be less than the height of the row. TableCellBoxes
    // derives the row height and the shift by vertical alignment from it.
    double Height = 0; // the cell's natural height, paddings included
    double TopPadding = 0;
    QTextCharFormat::VerticalAlignment VAlign = QTextCharFormat::AlignTop;
};

// Measures a cell from its first and last paragraph. Gives nothing when the first paragraph has no
// lines, as there is then no place to read; such a cell gets no box later.
std::optional<TCellContent> ContentOf(QTextTable *table, const QTextTableCell &cell)
{
    QAbstractTextDocumentLayout *layout = table->document()->documentLayout();
    const QTextBlock first = cell.firstCursorPosition().block();
    const QTextBlock last = cell.lastCursorPosition().block();
    if (!first.isValid() || !last.isValid() || !first.layout()
        || first.layout()->lineCount() == 0) {
        return std::nullopt;
    }
    const QTextCharFormat format = cell.format();
    const double padding = table->format().cellPadding();
    TCellContent content;
    content.Cell = cell;
    content.TopPadding = Padding(format, QTextFormat::TableCellTopPadding, padding);
    const double bottomPadding = Padding(format, QTextFormat::TableCellBottomPadding, padding);
    const double leftPadding = Padding(format, QTextFormat::TableCellLeftPadding, padding);
    const double rightPadding = Padding(format, QTextFormat::TableCellRightPadding, padding);
    // A block's rectangle starts where the cell's content starts; its lines run to the
    // content's right edge less the block's right margin.
    const QRectF firstRect = layout->blockBoundingRect(first);
    const QTextLine line = first.layout()->lineAt(0);
    // The line's x already contains the indents on the left, so adding the line's width and the
    // right margin gives the full content width. With x 10, width 180 and right margin 10 that is
    // 200, and paddings of 5 make the cell 210 wide.
    const double contentWidth = line.x() + line.width() + first.blockFormat().rightMargin();
    content.Left = firstRect.left() - leftPadding;
    content.Width = contentWidth + leftPadding + rightPadding;
    // The paragraph margins at the top and bottom are counted into the content here, because they
    // take up room in the cell and so add to the height of its row.
    content.Top = firstRect.top() - first.blockFormat().topMargin();
    const double bottom
        = layout->blockBoundingRect(last).bottom() + last.blockFormat().bottomMargin();
    content.Height = bottom - content.Top + content.TopPadding + bottomPadding;
    content.VAlign = format.verticalAlignment();
    return content;
}

} // namespace

// Works in four steps: measure the cells, find the gap between neighbours, find the top of the
// rows, then stretch the cells over the rows they span. The result is empty for a null table or
// when no cell has lines. Rectangles hold for the current layout and have to be asked for again
// after a change.
QList<TRVCellBox> TableCellBoxes(QTextTable *table)
{
    QList<TRVCellBox> boxes;
    if (!table) {
        return boxes;
    }
    const int rows = table->rows();
    const int cols = table->columns();
    std::vector<TCellContent> cells;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            const QTextTableCell cell = table->cellAt(r, c);
            // cellAt returns the same merged cell for all the positions it covers. Taking it just
            // at its top-left position keeps it from being listed several times.
            if (cell.row() == r && cell.column() == c) {
                if (const auto content = ContentOf(table, cell)) {
                    cells.push_back(*content);
                }
            }
        }
    }
    if (cells.empty()) {
        return boxes;
    }
    // The room between two cells, across and down alike: from neighbouring columns when there
    // are two, else from the table's spacing and border.
    const QTextTableFormat tf = table->format();
    // Two separate borders lie between cells, or one shared border when they collapse: spacing 2
    // and border 1 give 4, or 3 when collapsed.
    double gap = tf.cellSpacing() + (tf.borderCollapse() ? 1 : 2) * tf.border();
    for (const TCellContent &a : cells) {
        // The neighbour has to start in the same row, right after the columns the cell spans. The
        // first such pair settles the gap for the whole table.
        const auto next = std::find_if(cells.begin(), cells.end(), [&](const TCellContent &b) {
            return b.Cell.row() == a.Cell.row()
                   && b.Cell.column() == a.Cell.column() + a.Cell.columnSpan();
        });
        if (next != cells.end()) {
            gap = std::max(0.0, next->Left - (a.Left + a.Width));
            break;
        }
    }
    // Qt makes a row as high as its highest cell of one row, and moves each cell's content
    // down by its vertical alignment: a row's top follows from any of its cells.
    std::vector<double> heights(rows, 0);
    // Cells over several rows are left out, since their height is shared among rows and would make
    // their first row look too high.
    for (const TCellContent &cell : cells) {
        if (cell.Cell.rowSpan() == 1) {
            heights[cell.Cell.row()] = std::max(heights[cell.Cell.row()], cell.Height);
        }
    }
    std::vector<std::optional<double>> tops(rows);
    for (const TCellContent &cell : cells) {
        const int r = cell.Cell.row();
        // A spanning cell that is centred or at the bottom has been moved by the free height of
        // all its rows, which is not known yet. At the top it has not been moved, so it can still
        // be used.
        if (cell.Cell.rowSpan() != 1 && cell.VAlign != QTextCharFormat::AlignTop) {
            continue;
        }
        // Undoes Qt's shift. In a row 40 high, a centred cell 20 high has 20 free and was moved by
        // 10; with its content at 115 and a top padding of 5, the row starts at 115 - 5 - 10 =
        // 100.
        const double free = std::max(0.0, heights[r] - cell.Height);
        const double offset = cell.VAlign == QTextCharFormat::AlignMiddle   ? free / 2
                              : cell.VAlign == QTextCharFormat::AlignBottom ? free
                                                                            : 0;
        const double top = cell.Top - cell.TopPadding - offset;
        // The cells of a row should agree; where they differ, the highest place is taken so that
        // no cell's content sticks out above its box.
        tops[r] = tops[r] ? std::min(*tops[r], top) : top;
    }
    // A row that gave no top is placed below the one before it, by that row's height and the gap.
    // The loop has to run downwards for this, as it uses the previous result. For the first row
    // the first measured cell stands in.
    std::vector<double> rowTops(rows, 0);
    for (int r = 0; r < rows; ++r) {
        rowTops[r] = tops[r] ? *tops[r]
                     : r > 0 ? rowTops[r - 1] + heights[r - 1] + gap
                             : cells.front().Top - cells.front().TopPadding;
    }
    // A row ends one gap above the next row's top. The last row has no next one, so its own height
    // counts, or the end of a spanning cell that finishes there if that lies lower.
    auto rowBottom = [&](int r) {
        if (r + 1 < rows) {
            return rowTops[r + 1] - gap;
        }
        double bottom = rowTops[r] + heights[r];
        for (const TCellContent &cell : cells) {
            if (cell.Cell.row() + cell.Cell.rowSpan() - 1 == r) {
                bottom = std::max(bottom, rowTops[cell.Cell.row()] + cell.Height);
            }
        }
        return bottom;
    };
    for (const TCellContent &cell : cells) {
        const int r = cell.Cell.row();
        const double top = rowTops[r];
        // The last row a cell covers is its row plus its span less one: row 1 with span 2 ends
        // with row 2. Limiting it to the table's last row keeps the index valid.
        const double bottom = rowBottom(std::min(rows - 1, r + cell.Cell.rowSpan() - 1));
        boxes.append({r, cell.Cell.column(),
                      QRectF(cell.Left, top, cell.Width, std::max(0.0, bottom - top))});
    }
    return boxes;
}

namespace {

// The area of a table inside its border, where its background lies: around its cells, as far
// as the room between two cells and the table's own padding reach.
QRectF TableInside(QTextTable *table, const QList<TRVCellBox> &boxes)
{
    QRectF cells;
    for (const TRVCellBox &box : boxes) {
        cells |= box.Rect;
    }
    const QTextTableFormat f = table->format();
    // With spacing 2, padding 3 and border 1 the area reaches 6 beyond the cells. Collapsed
    // borders are not counted, which leaves 5.
    const double reach = f.cellSpacing() + f.padding() + (f.borderCollapse() ? 0 : f.border());
    return cells.adjusted(-reach, -reach, reach, reach);
}

} // namespace

void DrawTableBackgrounds(QPainter &painter, QTextDocument *document, const QRectF &clip)
{
    if (!document) {
        return;
    }
    const double scale = PictureScale(document);
    for (QTextTable *table : TablesIn(document, clip)) {
        const QTextTableFormat format = table->format();
        const TRVTable::Properties p = TRVTable::PropertiesOf(format);
        // Qt draws no background for a table whose cells share their borders.
        const bool tableByUs
            = (format.background().style() == Qt::NoBrush || format.borderCollapse())
              && (p.Color.isValid() || ShowsPicture(p.BackgroundImage, p.BackgroundStyle));
        // Cell formats are searched first because finding the boxes makes Qt lay out the table's
        // paragraphs. Both loops stop at the first picture found.
        bool anyPicture = false;
        for (int r = 0; r < table->rows() && !anyPicture; ++r) {
            for (int c = 0; c < table->columns() && !anyPicture; ++c) {
                const TRVTable::CellProperties cell
                    = TRVTable::CellPropertiesOf(table->cellAt(r, c).format());
                anyPicture = ShowsPicture(cell.BackgroundImage, cell.BackgroundStyle);
            }
        }
        if (!tableByUs && !anyPicture) {
            continue;
        }
        const QList<TRVCellBox> boxes = TableCellBoxes(table);
        if (tableByUs) {
            PaintBackground(painter, TableInside(table, boxes), true, p.Color, p.Opacity,
                            p.BackgroundImage, p.BackgroundStyle, scale);
        }
        // Cells come after their table, and inner tables after outer ones, so that the more
        // specific background ends on top.
        for (const TRVCellBox &box : boxes) {
            if (!box.Rect.intersects(clip)) {
                continue;
            }
            const QTextCharFormat format = table->cellAt(box.Row, box.Col).format();
            const TRVTable::CellProperties cell = TRVTable::CellPropertiesOf(format);
            if (ShowsPicture(cell.BackgroundImage, cell.BackgroundStyle)) {
                // The colour is painted here just when the cell's format has no brush. With a
                // brush Qt fills the cell itself, and a half-transparent colour laid twice would
                // come out too dense.
                PaintBackground(painter, box.Rect, format.background().style() == Qt::NoBrush,
                                cell.Color, cell.Opacity, cell.BackgroundImage,
                                cell.BackgroundStyle, scale);
            }
        }
    }
}

void DrawTurnedCells(QPainter &painter, QTextDocument *document, const QRectF &clip,
                     const QPalette &palette)
{
    if (!document) {
        return;
    }
    const double scale = PictureScale(document);
    for (QTextTable *table : TablesIn(document, clip)) {
        std::map<std::pair<int, int>, int> turned; // cell -> degrees
        for (int r = 0; r < table->rows(); ++r) {
            for (int c = 0; c < table->columns(); ++c) {
                const QTextTableCell cell = table->cellAt(r, c);
                if (cell.row() != r || cell.column() != c) {
                    continue;
                }
                const int rotation = TRVTable::CellPropertiesOf(cell.format()).Rotation;
                // Other angles, 0 among them, are not handled here and leave the cell as Qt drew
                // it.
                if (rotation == 90 || rotation == 180 || rotation == 270) {
                    turned[{r, c}] = rotation;
                }
            }
        }
        if (turned.empty()) {
            continue;
        }
        const QTextTableFormat tableFormat = table->format();
        const TRVTable::Properties tp = TRVTable::PropertiesOf(tableFormat);
        for (const TRVCellBox &box : TableCellBoxes(table)) {
            const auto found = turned.find({box.Row, box.Col});
            if (found == turned.end() || !box.Rect.intersects(clip)) {
                continue;
            }
            const QTextTableCell cell = table->cellAt(box.Row, box.Col);
            const QTextCharFormat format = cell.format();
            const TRVTable::CellProperties cp = TRVTable::CellPropertiesOf(format);
            // What lies under the cell's text, drawn again over Qt's text across.
            painter.fillRect(box.Rect, palette.base());
            PaintBackground(painter, box.Rect, true, tp.Color, tp.Opacity, QImage(),
                            TRVTable::rvbsColor, scale);
            PaintBackground(painter, box.Rect, true, cp.Color, cp.Opacity, cp.BackgroundImage,
                            cp.BackgroundStyle, scale);

            const double padding = tableFormat.cellPadding();
            const QRectF inner
                = box.Rect.adjusted(Padding(format, QTextFormat::TableCellLeftPadding, padding),
                                    Padding(format, QTextFormat::TableCellTopPadding, padding),
                                    -Padding(format, QTextFormat::TableCellRightPadding, padding),
                                    -Padding(format, QTextFormat::TableCellBottomPadding, padding));
            // The text is laid out again along the turned cell: lines as long as the cell is
            // high (wide when upside down).
            QTextCursor select(document);
            // The selection runs from the cell's first to its last position, so the fragment holds
            // the cell's content without the table around it.
            select.setPosition(cell.firstPosition());
            select.setPosition(cell.lastPosition(), QTextCursor::KeepAnchor);
            QTextDocument copy;
            // The copy has to measure fonts for the same device as the document, and have no
            // margin of its own, or its text would differ in size and not start at the corner of
            // the inner rectangle.
            copy.documentLayout()->setPaintDevice(document->documentLayout()->paintDevice());
            copy.setDocumentMargin(0);
            copy.setDefaultFont(document->defaultFont());
            QTextCursor(&copy).insertFragment(select.selection());
            const int degrees = found->second;
            // For an inner area 180 wide and 60 high, text turned by 90 or 270 degrees wraps at
            // 60, and upside-down text at 180.
            copy.setTextWidth(degrees == 180 ? inner.width() : inner.height());

            painter.save();
            // Set before the painter is turned, while coordinates are still those of the document.
            // Text too long for the cell is cut off at the paddings.
            painter.setClipRect(inner, Qt::IntersectClip);
            if (degrees == 90) { // reads upwards
                // The origin goes to the corner where the turned text begins, then the axes turn:
                // at the bottom left, lines run up and follow one another to the right. For 270
                // degrees they start at the top right, run down and follow to the left; for 180
                // they start at the bottom right.
                painter.translate(inner.bottomLeft());
                painter.rotate(-90);
            } else if (degrees == 270) { // reads downwards
                painter.translate(inner.topRight());
                painter.rotate(90);
            } else {
                painter.translate(inner.bottomRight());
                painter.rotate(180);
            }
            QAbstractTextDocumentLayout::PaintContext context;
            // Text without a colour of its own takes the palette's text colour, so it matches the
            // page colour filled in above.
            context.palette = palette;
            copy.documentLayout()->draw(&painter, context);
            painter.restore();
        }
    }
}
