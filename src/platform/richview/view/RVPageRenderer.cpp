/*
 * Paints one laid-out page onto any painter and repeats that page by page for a printer or PDF
 * writer. Print fixes the paper and page range, then calls DrawPage for each sheet. DrawPage
 * scales layout pixels to device dots and draws the background, the body's band and the running
 * header and footer, in that order, so text lands on top of the background. When a handler is set,
 * ReportItems then walks the same parts and hands over checkpoint and link rectangles through
 * transforms that mirror the painter's. Measurements come from the shared layout, so its zoom has
 * to be divided out wherever a real size is needed.
 */
#include "platform/richview/view/RVPageRenderer.h"

#include "platform/richview/model/RVDocument.h"
#include "platform/richview/view/RVPageLayout.h"

#include <QAbstractTextDocumentLayout>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QTextBlock>
#include <QTextDocument>
#include <QTransform>
#include <algorithm>

namespace {

// Error codes of the renderer.
constexpr int kErrorNoPages = 1;
constexpr int kErrorDevice = 2;

// Text and Base are set explicitly because a default palette follows the application's theme, and
// a dark theme would otherwise put light text on paper.
QPalette PrintPalette()
{
    QPalette palette;
    palette.setColor(QPalette::Text, Qt::black);
    palette.setColor(QPalette::Base, Qt::white);
    return palette;
}

} // namespace

TRVPageRenderer::TRVPageRenderer(TRVPageLayout &layout)
    : fLayout(layout)
{}

int TRVPageRenderer::PageCount() const
{
    return fLayout.PageCount();
}

// The layout's page size grows with the zoom, so dividing by pixels per millimetre at that same
// zoom cancels it: a 210 mm wide page gives 210 at 100 % and at 200 %.
QSizeF TRVPageRenderer::PageSizeMm() const
{
    const QSizeF size = fLayout.PageSize();
    const double perMm = RVPixelsPerMm * fLayout.Scale();
    return QSizeF(size.width() / perMm, size.height() / perMm);
}

bool TRVPageRenderer::DrawPage(QPainter &painter, int pageNo, double dpi)
{
    if (!fLayout.Document() || pageNo < 1 || pageNo > fLayout.PageCount() || dpi <= 0) {
        return false;
    }
    const QPalette palette = PrintPalette();
    // At 600 dpi and 100 % zoom this is 600 / 96 = 6.25. At 200 % it is 600 / 192 = 3.125 over a
    // page of twice the pixels, so the printed size stays the same.
    const double scale = dpi / fLayout.Dpi();
    const QSizeF pageSize = fLayout.PageSize();
    const QRectF pageBand = fLayout.PageRect(pageNo);
    painter.save();
    painter.scale(scale, scale);
    // Intersecting keeps a clip the caller has already set; replacing it would let the page paint
    // outside that area.
    painter.setClipRect(QRectF(QPointF(0, 0), pageSize), Qt::IntersectClip);
    // A document without a colour or picture of its own leaves the paper as it is, so a PDF
    // holds no white sheet under the text.
    const TRVBackground &background = fLayout.Document()->Background();
    if (background.Color.isValid() || background.HasPicture()) {
        RVDrawBackground(painter, background, QRectF(QPointF(0, 0), pageSize), QPointF(0, 0));
    }

    // The body: the page's band of the body's layout, moved to the page's origin.
    const QPointF bodyOrigin = fLayout.PartOrigin(rvdpBody, pageNo);
    painter.save();
    painter.translate(bodyOrigin);
    // The body is one tall layout holding all pages, so without this clip lines of the
    // neighbouring pages could show in the margins. It is set after the translation because the
    // band is in body coordinates.
    painter.setClipRect(pageBand, Qt::IntersectClip);
    fLayout.DrawPart(painter, rvdpBody, pageBand, palette, pageNo);
    painter.restore();

    // QTransform applies the last added step first, as the painter does: a point is moved by the
    // origin, then scaled. With origin (5, 0) and scale 2, the layout point (10, 20) becomes (30,
    // 40). The transform the caller had on the painter is left out, so reported rectangles count
    // from the page's corner.
    QTransform bodyTransform;
    bodyTransform.scale(scale, scale);
    bodyTransform.translate(bodyOrigin.x(), bodyOrigin.y());

    // The running header and footer of the page.
    struct Running
    {
        bool Visible;
        TRVDocPart Part;
    };
    const Running running[] = {{fLayout.HeaderVisible(), fLayout.HeaderPartOfPage(pageNo)},
                               {fLayout.FooterVisible(), fLayout.FooterPartOfPage(pageNo)}};
    QTransform partTransforms[2];
    for (int k = 0; k < 2; ++k) {
        if (!running[k].Visible) {
            continue;
        }
        const QPointF origin = fLayout.PartOrigin(running[k].Part, pageNo);
        painter.save();
        painter.translate(origin);
        // The clip is the whole page expressed in the part's own coordinates, hence the negated
        // origin.
        fLayout.DrawPart(painter, running[k].Part, QRectF(-origin, pageSize), palette, pageNo);
        painter.restore();
        partTransforms[k].scale(scale, scale);
        partTransforms[k].translate(origin.x(), origin.y());
    }
    painter.restore();

    // Reporting needs no painter, so it runs after the state is restored. The header and footer
    // pass page 0, which switches off the page filter: their layouts are not cut into the body's
    // page bands.
    if (fOnCheckpointDrawn || fOnHyperlinkDrawn) {
        TRVDocument *document = fLayout.Document();
        ReportItems(document->Body(), pageNo, bodyTransform);
        for (int k = 0; k < 2; ++k) {
            if (running[k].Visible) {
                ReportItems(document->Part(running[k].Part), 0, partTransforms[k]);
            }
        }
    }
    return true;
}

// Walks a list paragraph by paragraph and calls itself for table cells. With a page number above 0
// only what lies in that page's band is reported; with 0 everything is.
void TRVPageRenderer::ReportItems(const TRVData &data, int pageNo, const QTransform &toDevice)
{
    const QRectF band = pageNo > 0 ? fLayout.PageRect(pageNo) : QRectF();
    TRVDocument *document = data.Document();
    const int count = data.ItemCount();
    int first = 0;
    if (pageNo > 0 && !data.IsCell()) {
        // Start at the page's first item rather than walking every page before it.
        const int position = fLayout.FirstPositionOfPage(pageNo);
        if (position >= 0) {
            // Stepping back to the paragraph's first item matters when the paragraph began on an
            // earlier page, because the loop below handles whole paragraphs.
            first = std::max(
                0, data.GetFirstParaItem(std::max(0, data.PositionToItem(position).ItemNo)));
        }
    }
    // A paragraph's pieces are laid out together: they are taken once per paragraph, and only
    // the items that report anything (checkpoints, links) look for theirs among them.
    for (int i = first; i < count;) {
        if (data.GetItemStyle(i) == rvsTable) {
            const TRVTable table = data.GetTable(i);
            const QRectF tableRect = fLayout.ItemRect(data, i);
            if (pageNo > 0 && tableRect.top() >= band.bottom()) {
                break;
            }
            // The index moves on before either continue below; otherwise a table outside the band
            // would be examined forever.
            ++i;
            if (pageNo > 0 && !tableRect.intersects(band)) {
                continue;
            }
            for (int r = 0; r < table.RowCount(); ++r) {
                for (int c = 0; c < table.ColCount(); ++c) {
                    if (table.HasCell(r, c)) {
                        // Cells are filtered with the same page and transform, so a table that
                        // spans pages reports on each page only the pieces that start there.
                        ReportItems(table.Cell(r, c), pageNo, toDevice);
                    }
                }
            }
            continue;
        }
        const int last = data.GetLastParaItem(i);
        if (pageNo > 0 && !data.IsCell()) {
            // A paragraph's box starts no lower than its first line: a paragraph whose box
            // starts below the page ends the walk.
            QTextDocument *doc = data.TextDocument();
            const QTextBlock block
                = doc->findBlock(data.ItemPosition(i, data.GetOffsBeforeItem(i)));
            // Hidden blocks are passed over here, since their box says nothing about where the
            // walk has got to.
            if (block.isValid() && block.isVisible()
                && doc->documentLayout()->blockBoundingRect(block).top() >= band.bottom()) {
                break;
            }
        }
        // Laid-out pieces are looked up only for a paragraph that reports something.
        QList<TRVDrawItem> pieces;
        bool laidOut = false;
        for (; i <= last; ++i) {
            const std::optional<TRVCheckpointInfo> checkpoint = data.GetItemCheckpoint(i);
            const bool jump
                = fOnHyperlinkDrawn && document->Style().TextStyle(data.GetItemTextStyle(i)).Jump;
            if (!(checkpoint && fOnCheckpointDrawn) && !jump) {
                continue;
            }
            if (!laidOut) {
                pieces = fLayout.ParagraphDrawItems(data, i);
                laidOut = true;
            }
            QList<QRectF> rects;
            for (const TRVDrawItem &piece : pieces) {
                if (piece.ItemNo == i) {
                    rects.append(piece.Rect);
                }
            }
            // An item without a laid-out piece, such as a hidden one, has no rectangle to report.
            if (rects.isEmpty()) {
                continue;
            }
            // A checkpoint is reported once, on the page where its item's first piece starts. A
            // link is reported piece by piece: one broken between pages 1 and 2 gives its first
            // line to page 1 and the next to page 2.
            if (checkpoint && fOnCheckpointDrawn
                && (pageNo == 0 || band.contains(rects.first().topLeft()))) {
                fOnCheckpointDrawn(data, i, *checkpoint, toDevice.mapRect(rects.first()));
            }
            if (jump) {
                for (const QRectF &rect : rects) {
                    if (pageNo == 0 || band.contains(rect.topLeft())) {
                        fOnHyperlinkDrawn(data, i, toDevice.mapRect(rect));
                    }
                }
            }
        }
    }
}

bool TRVPageRenderer::Print(QPagedPaintDevice &device, int fromPage, int toPage)
{
    fError.clear();
    fErrorCode = 0;
    const int count = PageCount();
    if (fromPage <= 0) {
        fromPage = 1;
    }
    // With 5 pages, 4 to 0 prints pages 4 and 5, while 6 to 9 becomes 6 to 5 and is refused below.
    if (toPage <= 0 || toPage > count) {
        toPage = count;
    }
    if (fromPage > toPage) {
        fErrorCode = kErrorNoPages;
        fError = QStringLiteral("The page range holds no page.");
        return false;
    }
    const QSizeF size = PageSizeMm();
    const bool landscape = size.width() > size.height();
    // QPageSize takes the upright paper and the orientation turns it: a 297 x 210 page is passed
    // as 210 x 297 with Landscape.
    const QPageSize pageSize(landscape ? size.transposed() : size, QPageSize::Millimeter);
    QPageLayout pageLayout(pageSize, landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                           QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    // Full page mode puts the painter's origin at the paper's corner, which DrawPage expects; the
    // document's margins are already part of the layout.
    pageLayout.setMode(QPageLayout::FullPageMode);
    device.setPageLayout(pageLayout);
    QPainter painter;
    if (!painter.begin(&device)) {
        fErrorCode = kErrorDevice;
        fError = QStringLiteral("The printer or file cannot be drawn on.");
        return false;
    }
    const double dpi = device.logicalDpiX();
    for (int page = fromPage; page <= toPage; ++page) {
        // Beginning to paint opens the first sheet, so a new page is asked for only between pages;
        // asking before the first would leave a blank sheet.
        if (page > fromPage && !device.newPage()) {
            fErrorCode = kErrorDevice;
            fError = QStringLiteral("The printer or file did not take a new page.");
            painter.end();
            return false;
        }
        DrawPage(painter, page, dpi);
    }
    painter.end();
    return true;
}

void RVDrawBackground(QPainter &painter, const TRVBackground &background, const QRectF &page,
                      const QPointF &windowOrigin)
{
    // The colour is laid down first, so it shows around a picture smaller than the page and
    // through transparent parts.
    painter.fillRect(page,
                     background.Color.isValid() ? background.Color.ToQColor() : QColor(Qt::white));
    if (!background.HasPicture() || background.Style == rvbgNoBitmap) {
        return;
    }
    const QImage &image = background.Image;
    const QSizeF size = image.size();
    painter.save();
    painter.setClipRect(page, Qt::IntersectClip);
    switch (background.Style) {
    case rvbgStretched:
        painter.drawImage(page, image);
        break;
    case rvbgTiled:
        // The offset is the tile pixel that falls on the page's corner. With the page at (10, 40)
        // and the window at (0, 0) it is (10, 40), as if tiling had begun at the window's corner.
        painter.drawTiledPixmap(page, QPixmap::fromImage(image), page.topLeft() - windowOrigin);
        break;
    case rvbgTiledAndScrolled:
        painter.drawTiledPixmap(page, QPixmap::fromImage(image));
        break;
    case rvbgCentered:
        // A 200 x 100 picture on an 800 x 1000 page at (0, 0) is placed at (300, 450). A picture
        // larger than the page starts outside it and the clip trims it evenly.
        painter.drawImage(
            QPointF(page.center().x() - size.width() / 2, page.center().y() - size.height() / 2),
            image);
        break;
    case rvbgTopLeft:
        painter.drawImage(page.topLeft(), image);
        break;
    case rvbgTopRight:
        painter.drawImage(QPointF(page.right() - size.width(), page.top()), image);
        break;
    case rvbgBottomLeft:
        painter.drawImage(QPointF(page.left(), page.bottom() - size.height()), image);
        break;
    case rvbgBottomRight:
        painter.drawImage(QPointF(page.right() - size.width(), page.bottom() - size.height()),
                          image);
        break;
    default:
        break;
    }
    painter.restore();
}
