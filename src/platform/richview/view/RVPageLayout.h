#pragma once

#include "platform/richview/model/RVDocument.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <algorithm>

class QPainter;
class QPalette;
class QTextDocument;
class TRVSizingGuard;

// Pixels of the document at 100 % (96 per inch): the unit of the style sheet, of margins in
// the layout and of item sizes.
constexpr double RVPixelsPerInch = 96.0;
constexpr double RVPixelsPerMm = RVPixelsPerInch / 25.4;

// One piece of an item on one laid-out line: what the editor draws as a unit. Offsets follow
// the item convention (a text run from 1, any other item 0); Length counts characters (an
// object 1, a list marker, a break, a table or an empty run 0).
struct TRVDrawItem
{
    int ItemNo = -1;
    int Offset = 0;
    int Length = 0;
    bool FromNewLine = false; // the first piece of a laid-out line
    QRectF Rect;              // in layout pixels of the part's QTextDocument
};

// The pages of a document as Qt's document layout makes them: the body is cut into pages of
// the paper's size and margins (each page's text area holds what one printed page holds), and
// the running headers and footers are laid out as wide as the text area. All parts are laid
// out at the zoom through a paint device of 96 x zoom / 100 dots per inch, so a zoom changes
// the size of everything but never the pagination.
//
// While it lives it is the document's paginator. The body's root frame carries the page
// margins: setting them is silent on a document without undo history and otherwise a step of
// the body's undo history, together with the page properties (undoing it restores both).
// Lengths without a unit are layout pixels.
class TRVPageLayout : public QObject, public IRVPaginator
{
    Q_OBJECT
public:
    explicit TRVPageLayout(TRVDocument *document, QObject *parent = nullptr, int zoom = 100);
    ~TRVPageLayout() override;

    TRVDocument *Document() const { return fDocument.data(); }

    int Zoom() const { return fZoom; } // percent
    void SetZoom(int percent);         // 10 to 500
    double Scale() const { return fZoom / 100.0; }
    double Dpi() const { return RVPixelsPerInch * Scale(); }

    // Brings the layout in line with the document's page properties and the zoom. Every query
    // below does this first, so a caller only needs it to see a change at once.
    void Format();
    // Replaces the page properties as one undo step of the body (when the body keeps undo
    // history), then formats.
    void ChangePageProperties(const TRVPageProperties &properties);

    // True while the layout sets itself up: document signals raised then are no edits.
    bool IsFormatting() const { return fApplying; }

    // ----- pages
    int PageCount() override;
    // The page count as last laid out, without laying out the rest of the body.
    int KnownPageCount() const { return fLastPageCount; }
    int PageOfPosition(int position) override;
    int HeaderFooterPage() override { return fDrawingPage; }
    // The page a header or footer shows outside DrawPart (the one a view edits it for).
    void SetHeaderFooterPage(int pageNo) { fDrawingPage = std::max(1, pageNo); }
    // The first body position on a page (pages from 1); -1 for a page that does not exist.
    int FirstPositionOfPage(int pageNo);

    QSizeF PageSize();                // of one page, landscape applied
    QRectF PageRect(int pageNo);      // in body coordinates: pages lie one under the other
    QRectF TextRect(int pageNo);      // the text area of a page, body coordinates
    double PageLeftShift(int pageNo); // how far a mirrored even page's content moves right
    // The header or footer part shown on a page (first page, even pages or the normal one),
    // and where its document's origin lies relative to the page's top-left corner.
    TRVDocPart HeaderPartOfPage(int pageNo);
    TRVDocPart FooterPartOfPage(int pageNo);
    QPointF PartOrigin(TRVDocPart part, int pageNo);
    bool HeaderVisible() const;
    bool FooterVisible() const;
    // The width a QTextEdit showing the part wraps at.
    double PartPageWidth(TRVDocPart part);

    // ----- drawing
    // Draws a part's text (no caret, no selection) in layout coordinates within `clip`.
    // Page fields in headers and footers show `pageNo`.
    void DrawPart(QPainter &painter, TRVDocPart part, const QRectF &clip, const QPalette &palette,
                  int pageNo = 1);

    // ----- laid-out lines (the part's QTextDocument coordinates)
    // The drawn items of the paragraph holding itemNo of `data`; a table is one drawn item.
    QList<TRVDrawItem> ParagraphDrawItems(const TRVData &data, int itemNo);
    // The drawn items of the line holding the place; a place on the boundary of two pieces of
    // one item belongs to the later piece.
    QList<TRVDrawItem> LineDrawItems(const TRVData &data, int itemNo, int offset);
    // Every drawn item of the list, in order.
    QList<TRVDrawItem> DrawItems(const TRVData &data);
    // The rectangle of an item's first piece; empty for a hidden item or a bad number.
    QRectF ItemRect(const TRVData &data, int itemNo);
    // The rectangles of every piece of an item, one per line.
    QList<QRectF> ItemRects(const TRVData &data, int itemNo);

signals:
    // The number of body pages changed (also after a zoom or page setup).
    void PageCountChanged(int pageCount);
    // The layout was set up again (zoom, page properties): views repaint and re-measure.
    void Formatted();

private:
    friend class TRVSizingGuard;
    friend class TRVPagePropertiesUndo;
    struct Geometry
    {
        double PaperW = 0; // 96 dpi pixels, landscape applied
        double PaperH = 0;
        double Left = 0, Right = 0, Top = 0, Bottom = 0, HeaderY = 0, FooterY = 0;
    };
    Geometry Compute() const;
    void Apply(bool force);
    bool ApplyNow();
    void LayoutPageCountChanged(int count);
    void NullPageSizes();
    void AppendDrawItems(const TRVData &data, int itemNo, QList<TRVDrawItem> &out);

    QPointer<TRVDocument> fDocument;
    int fZoom = 100;
    QImage fDevice; // the paint device that gives the layout its resolution
    TRVPageProperties fApplied;
    bool fHaveApplied = false;
    int fAppliedZoom = -1;
    int fSizingObjects = 0;  // inside an object's measuring, during a layout
    int fDrawingObjects = 0; // inside an object's drawing
    int fDrawingPage = 1;
    int fLastPage = 1;
    int fLastPageCount = 1;
    bool fApplying = false;
    TRVSizingGuard *fGuards[rvdpCount] = {};
};
