#pragma once

#include "platform/richview/model/RVData.h"

#include <QRectF>
#include <QString>
#include <functional>

class QPagedPaintDevice;
class QPainter;
class QPointF;
class TRVPageLayout;
struct TRVBackground;

// Fills a page (or the strip a header is edited on, or a dialog's sample) with a document's
// background: its colour (white for none), then its picture where its position puts it.
// Fixed tiles start at the window's corner `windowOrigin`, so they stay while the text
// scrolls over them.
void RVDrawBackground(QPainter &painter, const TRVBackground &background, const QRectF &page,
                      const QPointF &windowOrigin);

// Draws the pages of a document as they print: the body's share of a page, the page's
// header and footer, at any resolution into any painter. Printing and the PDF export use it.
// It reads the layout it is given (the editor's, or one made for the document alone) and
// never changes the document.
class TRVPageRenderer
{
public:
    // Called for each item with a checkpoint, and each piece of a hyperlink item, that a page
    // shows. The rectangle is in the painter's coordinates as DrawPage received it (the page's
    // top-left corner at 0,0, in dots of the given resolution).
    using TCheckpointDrawnEvent = std::function<void(
        const TRVData &data, int itemNo, const TRVCheckpointInfo &checkpoint, const QRectF &rect)>;
    using THyperlinkDrawnEvent
        = std::function<void(const TRVData &data, int itemNo, const QRectF &rect)>;

    explicit TRVPageRenderer(TRVPageLayout &layout);

    void SetOnCheckpointDrawn(TCheckpointDrawnEvent event)
    {
        fOnCheckpointDrawn = std::move(event);
    }
    void SetOnHyperlinkDrawn(THyperlinkDrawnEvent event) { fOnHyperlinkDrawn = std::move(event); }

    int PageCount() const;
    // The page's size in millimetres (landscape applied).
    QSizeF PageSizeMm() const;

    // Draws page pageNo (from 1) with its header and footer: the painter's origin is the
    // page's top-left corner and its device has `dpi` dots per inch. The painter's state is
    // kept. False for a page that does not exist.
    bool DrawPage(QPainter &painter, int pageNo, double dpi);

    // Prints pages fromPage to toPage (0 and 0: all) on a printer or PDF writer: sets the
    // device's page size to the document's paper with no margins and draws one page per
    // sheet. False, with Error(), when the range holds no page or the device cannot paint.
    bool Print(QPagedPaintDevice &device, int fromPage = 0, int toPage = 0);

    const QString &Error() const { return fError; }
    int ErrorCode() const { return fErrorCode; }

private:
    void ReportItems(const TRVData &data, int pageNo, const QTransform &toDevice);

    TRVPageLayout &fLayout;
    TCheckpointDrawnEvent fOnCheckpointDrawn;
    THyperlinkDrawnEvent fOnHyperlinkDrawn;
    QString fError;
    int fErrorCode = 0;
};
