/*
 * Lays out a document's parts for paged display at a zoom, finds the page of a position, draws the
 * parts and reports the rectangles of laid-out items. Methods that need a current layout call
 * Format first, which brings paint device, margins and page sizes in line with the page properties
 * and changes nothing when they already agree. Compute works in unscaled pixels; multiplying by
 * Scale gives the coordinates of the layout. Page fields call back into the page methods while
 * they are measured or drawn, so the guard's counters and fApplying tell those methods when to
 * answer from remembered values.
 */
#include "platform/richview/view/RVPageLayout.h"

#include "platform/richview/model/internal/FormatProps.h"
#include "platform/richview/view/internal/ListMarkers.h"
#include "platform/richview/view/internal/ParaBorders.h"
#include "platform/richview/view/internal/TableDecorations.h"

#include <QAbstractTextDocumentLayout>
#include <QAbstractUndoItem>
#include <QPainter>
#include <QPalette>
#include <QScopedValueRollback>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextObjectInterface>
#include <QTextTable>
#include <algorithm>
#include <cmath>

// Stands in front of the model's object handler in the layouts of all parts. Page fields ask
// the paginator for their page while a layout measures or draws them; laying anything out
// again then would change a layout from inside itself, so the paginator answers from what it
// knows already.
class TRVSizingGuard : public QObject, public QTextObjectInterface
{
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)
public:
    // The inner handler is watched but not owned: if it is destroyed first, fInner becomes null,
    // objects measure as an invalid size and nothing is drawn.
    TRVSizingGuard(TRVPageLayout *layout, QObject *inner)
        : fLayout(layout)
        , fInner(inner)
    {}

    QSizeF intrinsicSize(QTextDocument *doc, int posInDocument, const QTextFormat &format) override
    {
        auto *inner = qobject_cast<QTextObjectInterface *>(fInner.data());
        if (!inner) {
            return QSizeF();
        }
        // While this count is above zero, PageCount and PageOfPosition return their last answers
        // and do not call Format.
        ++fLayout->fSizingObjects;
        const QSizeF size = inner->intrinsicSize(doc, posInDocument, format);
        --fLayout->fSizingObjects;
        return size;
    }

    void drawObject(QPainter *painter, const QRectF &rect, QTextDocument *doc, int posInDocument,
                    const QTextFormat &format) override
    {
        if (auto *inner = qobject_cast<QTextObjectInterface *>(fInner.data())) {
            // Drawing has its own count because PageOfPosition may still read the finished layout
            // then; it just must not format. PageCount returns its last answer, as in measuring.
            ++fLayout->fDrawingObjects;
            inner->drawObject(painter, rect, doc, posInDocument, format);
            --fLayout->fDrawingObjects;
        }
    }

    // The destructor of the layout needs this to register the original handler again.
    QObject *Inner() const { return fInner.data(); }

private:
    TRVPageLayout *fLayout;
    QPointer<QObject> fInner;
};

// The page properties before and after a page-setup step of the body's undo history. Qt
// undoes the margins of the root frame itself; this item puts the properties back.
class TRVPagePropertiesUndo : public QAbstractUndoItem
{
public:
    // The item lives in the document's undo history and can outlast the layout that made it, so it
    // keeps the document separately and watches both through pointers that become null.
    TRVPagePropertiesUndo(TRVPageLayout *layout, const TRVPageProperties &before,
                          const TRVPageProperties &after)
        : fLayout(layout)
        , fDocument(layout->Document())
        , fBefore(before)
        , fAfter(after)
    {}

    void undo() override { Set(fBefore); }
    void redo() override { Set(fAfter); }

private:
    void Set(const TRVPageProperties &properties)
    {
        if (!fDocument) {
            return;
        }
        // Set even when the layout is gone, so that the properties still follow the undone
        // margins. By the time the queued Format runs, Qt has put the old margins back; they match
        // these properties, so no new undo step arises.
        fDocument->PageProperties() = properties;
        if (fLayout) {
            // Not from inside the document's undo: the layout runs when the undo is done.
            QMetaObject::invokeMethod(fLayout.data(), &TRVPageLayout::Format, Qt::QueuedConnection);
        }
    }

    QPointer<TRVPageLayout> fLayout;
    QPointer<TRVDocument> fDocument;
    TRVPageProperties fBefore;
    TRVPageProperties fAfter;
};

namespace {

// Lengths pass through conversions from millimetres. Without a tolerance a rounding difference
// would look like a margin change and add an undo step.
bool SameLength(double a, double b)
{
    return std::abs(a - b) < 0.01;
}

// The document coordinates of the origin of a block's line positions.
QPointF BlockOrigin(QTextDocument *doc, const QTextBlock &block)
{
    return doc->documentLayout()->blockBoundingRect(block).topLeft();
}

} // namespace

// The image of one pixel is never painted on; it is the paint device that tells Qt the resolution
// for the zoom. The order below matters: page sizes are cleared first, handlers and options are
// set while nothing is laid out, and Format comes last.
TRVPageLayout::TRVPageLayout(TRVDocument *document, QObject *parent, int zoom)
    : QObject(parent)
    , fDocument(document)
    , fZoom(std::clamp(zoom, 10, 500))
    , fDevice(1, 1, QImage::Format_RGB32)
{
    if (!document) {
        return;
    }
    // Qt lays a part out after every change of its options unless its page size is null: the
    // parts wait without one until Format below gives each its size, and are laid out once,
    // lazily, from there.
    NullPageSizes();
    for (int part = 0; part < rvdpCount; ++part) {
        // The document's layout comes with the model's handler of object items.
        QAbstractTextDocumentLayout *partLayout = document->DocumentLayout(TRVDocPart(part));
        // The handler interface is no QObject itself, so a cross cast is needed to find the object
        // behind it. If there is none, the part keeps its handler and gets no guard.
        QObject *inner = dynamic_cast<QObject *>(partLayout->handlerForObject(RVObjectType));
        if (inner) {
            auto *guard = new TRVSizingGuard(this, inner);
            // As a child the guard is deleted after the destructor body has run, and by then the
            // original handler is registered again.
            guard->setParent(this);
            partLayout->registerHandler(RVObjectType, guard);
            fGuards[part] = guard;
        }
    }
    QTextDocument *body = document->TextDocument(rvdpBody);
    QAbstractTextDocumentLayout *layout = body->documentLayout();
    connect(layout, &QAbstractTextDocumentLayout::pageCountChanged, this,
            &TRVPageLayout::LayoutPageCountChanged);
    // Qt lays a long body out in steps while the program waits for input and tells only the
    // size laid out so far: the pages known grow with it, and nobody has to wait for the last
    // page to learn the count.
    connect(layout, &QAbstractTextDocumentLayout::documentSizeChanged, this,
            [this](const QSizeF &size) {
                // Sizes reported while ApplyNow is changing the layout are passed over.
                if (!fDocument || fApplying) {
                    return;
                }
                // A null page size has height 0 and must not become a divisor. Otherwise a started
                // page counts in full: a size of 2500 on pages of 1000 gives 3.
                const double pageHeight = fDocument->TextDocument(rvdpBody)->pageSize().height();
                if (pageHeight > 0) {
                    LayoutPageCountChanged(int(std::ceil(size.height() / pageHeight)));
                }
            });
    // A view may lay the body out again at its own page size; give the pages back once it is
    // done.
    connect(
        layout, &QAbstractTextDocumentLayout::documentSizeChanged, this,
        [this] {
            // Checked when the queued call runs, not when the signal is sent, so a page size set
            // again in the meantime makes this do nothing.
            if (fDocument && !fApplying
                && fDocument->TextDocument(rvdpBody)->pageSize().height() <= 0) {
                Format();
            }
        },
        Qt::QueuedConnection);
    // Advances that do not depend on hinting; words longer than a line break anywhere, as a
    // view of the document wraps them.
    for (int part = 0; part < rvdpCount; ++part) {
        QTextDocument *doc = document->TextDocument(TRVDocPart(part));
        doc->setUseDesignMetrics(true);
        QTextOption option = doc->defaultTextOption();
        // Setting an option lays the part out again, so it is set only when it differs.
        if (option.wrapMode() != QTextOption::WrapAtWordBoundaryOrAnywhere) {
            option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
            doc->setDefaultTextOption(option);
        }
    }
    // Must come before Format, so that page fields measured by the first layout already find a
    // paginator.
    document->SetPaginator(this);
    Format();
}

TRVPageLayout::~TRVPageLayout()
{
    if (!fDocument) {
        return;
    }
    // Another layout may have become the paginator since; its registration and page sizes must
    // then stay.
    if (fDocument->Paginator() == this) {
        fDocument->SetPaginator(nullptr);
        // Nothing follows the edits of a document no view shows (a translation filling it):
        // the view that takes it next lays it out once.
        NullPageSizes();
    }
    for (int part = 0; part < rvdpCount; ++part) {
        if (QTextDocument *doc = fDocument->TextDocument(TRVDocPart(part))) {
            // The device is a member of this object, so the documents must let go of it before it
            // is destroyed.
            doc->documentLayout()->setPaintDevice(nullptr);
        }
    }
    for (int part = 0; part < rvdpCount; ++part) {
        if (fGuards[part] && fGuards[part]->Inner()) {
            fDocument->TextDocument(TRVDocPart(part))
                ->documentLayout()
                ->registerHandler(RVObjectType, fGuards[part]->Inner());
        }
    }
}

// Callers must have checked fDocument. The next Format sees that the sizes differ and sets them
// again.
void TRVPageLayout::NullPageSizes()
{
    for (int part = 0; part < rvdpCount; ++part) {
        if (QTextDocument *doc = fDocument->TextDocument(TRVDocPart(part))) {
            doc->setPageSize(QSizeF(0, 0));
        }
    }
}

void TRVPageLayout::SetZoom(int percent)
{
    // Clamped before the comparison, so a request for 900 at a zoom of 500 changes nothing.
    percent = std::clamp(percent, 10, 500);
    if (percent == fZoom) {
        return;
    }
    fZoom = percent;
    Format();
}

// The result does not depend on the zoom. Negative lengths count as 0, and the paper measures at
// least one millimetre each way. Without a document the default geometry is returned.
TRVPageLayout::Geometry TRVPageLayout::Compute() const
{
    Geometry g;
    if (!fDocument) {
        return g;
    }
    const TRVPageProperties &p = fDocument->PageProperties();
    g.PaperW = std::max(1.0, p.PageWidth) * RVPixelsPerMm;
    g.PaperH = std::max(1.0, p.PageHeight) * RVPixelsPerMm;
    // Only the paper is turned; the margins already refer to the sides of the turned page.
    if (p.Landscape) {
        std::swap(g.PaperW, g.PaperH);
    }
    g.Left = std::max(0.0, p.LeftMargin) * RVPixelsPerMm;
    g.Right = std::max(0.0, p.RightMargin) * RVPixelsPerMm;
    g.Top = std::max(0.0, p.TopMargin) * RVPixelsPerMm;
    g.Bottom = std::max(0.0, p.BottomMargin) * RVPixelsPerMm;
    // A page always keeps some room for text.
    if (g.Left + g.Right > g.PaperW - 8) {
        // On paper 100 wide, margins of 60 and 40 would leave nothing; both become 46, which
        // leaves 8. Paper narrower than 8 gets no side margins.
        g.Left = g.Right = std::max(0.0, (g.PaperW - 8) / 2);
    }
    if (g.Top + g.Bottom > g.PaperH - 8) {
        g.Top = g.Bottom = std::max(0.0, (g.PaperH - 8) / 2);
    }
    g.HeaderY = std::max(0.0, p.HeaderY) * RVPixelsPerMm;
    g.FooterY = std::max(0.0, p.FooterY) * RVPixelsPerMm;
    return g;
}

void TRVPageLayout::Format()
{
    Apply(false);
}

void TRVPageLayout::Apply(bool)
{
    // The changes made by ApplyNow can send signals that lead back here; a nested call returns at
    // once.
    if (!fDocument || fApplying) {
        return;
    }
    bool changed = false;
    {
        QScopedValueRollback<bool> applying(fApplying, true);
        changed = ApplyNow();
    }
    // Sent after fApplying has been put back, so a receiver may call Format or ask for pages.
    if (changed) {
        emit Formatted();
    }
}

// Works in a fixed order: the device's resolution, then the margins of the body, then the page
// sizes. Returns whether any of them changed, which decides if Formatted is sent.
bool TRVPageLayout::ApplyNow()
{
    const TRVPageProperties properties = fDocument->PageProperties();
    bool changed = false;
    if (fAppliedZoom != fZoom) {
        // An inch is 0.0254 metres, so 96 dots per inch become 3780 per metre.
        const int dotsPerMeter = qRound(Dpi() / 0.0254);
        fDevice.setDotsPerMeterX(dotsPerMeter);
        fDevice.setDotsPerMeterY(dotsPerMeter);
        fAppliedZoom = fZoom;
        changed = true;
    }
    // A view that stops showing a document takes its paint device away.
    bool dirty[rvdpCount] = {};
    for (int part = 0; part < rvdpCount; ++part) {
        QAbstractTextDocumentLayout *layout
            = fDocument->TextDocument(TRVDocPart(part))->documentLayout();
        // After a zoom change the device is the same object with a new resolution, so comparing
        // pointers is not enough. The dirty mark is for parts whose page size stays as it is and
        // which would otherwise keep lines measured for the old device.
        if (layout->paintDevice() != &fDevice || changed) {
            layout->setPaintDevice(&fDevice);
            dirty[part] = true;
        }
    }
    const Geometry g = Compute();
    QTextDocument *body = fDocument->TextDocument(rvdpBody);
    QTextFrameFormat frame = body->rootFrame()->frameFormat();
    if (!SameLength(frame.leftMargin(), g.Left) || !SameLength(frame.rightMargin(), g.Right)
        || !SameLength(frame.topMargin(), g.Top) || !SameLength(frame.bottomMargin(), g.Bottom)) {
        // Margins go in unscaled because Qt scales them by the device's resolution, while page
        // sizes must be given already scaled.
        frame.setLeftMargin(g.Left);
        frame.setRightMargin(g.Right);
        frame.setTopMargin(g.Top);
        frame.setBottomMargin(g.Bottom);
        // A body with no history and no changes, such as a fresh one, must stay that way: merely
        // fitting the margins would otherwise mark it modified and offer an undo. Clearing the
        // stacks loses nothing, as both are empty here.
        const bool clean
            = !body->isUndoAvailable() && !body->isRedoAvailable() && !body->isModified();
        if (clean) {
            body->rootFrame()->setFrameFormat(frame);
            body->clearUndoRedoStacks();
            body->setModified(false);
        } else {
            QTextCursor cursor(body);
            cursor.beginEditBlock();
            body->rootFrame()->setFrameFormat(frame);
            // In the same edit block as the margins, so one undo takes back both. The earlier
            // state is what was last applied; before a first application there is none, and both
            // states are the current properties.
            body->appendUndoItem(
                new TRVPagePropertiesUndo(this, fHaveApplied ? fApplied : properties, properties));
            cursor.endEditBlock();
        }
        dirty[rvdpBody] = false; // the frame change lays the body out again
        changed = true;
    }
    fApplied = properties;
    fHaveApplied = true;

    const double z = Scale();
    const double textWidth = std::max(8.0, g.PaperW - g.Left - g.Right);
    for (int part = 0; part < rvdpCount; ++part) {
        QTextDocument *doc = fDocument->TextDocument(TRVDocPart(part));
        const QTextFrameFormat f = doc->rootFrame()->frameFormat();
        // The body gets whole pages. The other parts get the text width plus their own frame
        // margins, so that their text is as wide as the body's, and a height of -1, which means no
        // page breaks. With a text width of 600 and frame margins of 4, the width is 608 before
        // scaling.
        const QSizeF size = part == rvdpBody
                                ? QSizeF(g.PaperW * z, g.PaperH * z)
                                : QSizeF((textWidth + f.leftMargin() + f.rightMargin()) * z, -1);
        if (doc->pageSize() != size) {
            doc->setPageSize(size);
            changed = true;
        } else if (dirty[part]) {
            // A new page size lays the part out by itself; with an unchanged size this is needed
            // for the new device to take effect.
            doc->markContentsDirty(0, doc->characterCount());
            changed = true;
        }
    }
    return changed;
}

void TRVPageLayout::ChangePageProperties(const TRVPageProperties &properties)
{
    if (!fDocument) {
        return;
    }
    // Applies the old properties first, so that the frame margins recorded for undo belong to
    // them.
    Format();
    const TRVPageProperties before = fDocument->PageProperties();
    if (before == properties) {
        return;
    }
    QTextDocument *body = fDocument->TextDocument(rvdpBody);
    // Must precede Compute, which reads the properties from the document.
    fDocument->PageProperties() = properties;
    // Without a history there is nothing to record, and Format carries the new margins over
    // itself.
    if (!body->isUndoRedoEnabled()) {
        Format();
        return;
    }
    // One edit block: the margins (changed by Format inside it) and the properties together.
    QTextCursor cursor(body);
    cursor.beginEditBlock();
    const Geometry g = Compute();
    QTextFrameFormat frame = body->rootFrame()->frameFormat();
    // Written here and not left to Format, so that the call after the block finds equal margins
    // and adds no second undo step.
    frame.setLeftMargin(g.Left);
    frame.setRightMargin(g.Right);
    frame.setTopMargin(g.Top);
    frame.setBottomMargin(g.Bottom);
    body->rootFrame()->setFrameFormat(frame);
    body->appendUndoItem(new TRVPagePropertiesUndo(this, before, properties));
    cursor.endEditBlock();
    Format();
}

void TRVPageLayout::LayoutPageCountChanged(int count)
{
    // Several signals can report the same count; receivers are told once per change. A count of 0
    // is dropped and keeps the last known one.
    if (count != fLastPageCount && count > 0) {
        fLastPageCount = count;
        emit PageCountChanged(count);
    }
}

// ----- pages

int TRVPageLayout::PageCount()
{
    if (!fDocument) {
        return 1;
    }
    if (fSizingObjects > 0 || fDrawingObjects > 0 || fApplying) {
        return fLastPageCount;
    }
    Format();
    // Qt finishes a layout still in progress before it answers, so this can take long for a large
    // body. Signals sent on the way may already have updated fLastPageCount, and then no second
    // one follows.
    const int count = std::max(1, fDocument->TextDocument(rvdpBody)->pageCount());
    if (count != fLastPageCount) {
        fLastPageCount = count;
        emit PageCountChanged(count);
    }
    return count;
}

int TRVPageLayout::PageOfPosition(int position)
{
    if (!fDocument) {
        return 1;
    }
    // The layout is being built and cannot be asked; the page found by the last call stands in.
    if (fSizingObjects > 0 || fApplying) {
        return fLastPage;
    }
    // While an object is drawn the layout is complete where it is drawn: no formatting then.
    if (fDrawingObjects == 0) {
        Format();
    }
    QTextDocument *body = fDocument->TextDocument(rvdpBody);
    position = std::clamp(position, 0, std::max(0, body->characterCount() - 1));
    QTextBlock block = body->findBlock(position);
    // Hidden blocks take no room, so the position counts as being in the nearest visible block
    // before it; with none, it is on page 1.
    while (block.isValid() && !block.isVisible()) {
        block = block.previous();
    }
    if (!block.isValid()) {
        return fLastPage = 1;
    }
    const QRectF rect = body->documentLayout()->blockBoundingRect(block);
    double y = rect.top();
    if (const QTextLayout *layout = block.layout()) {
        const int inBlock = std::clamp(position - block.position(), 0, block.length() - 1);
        const QTextLine line = layout->lineForTextPosition(inBlock);
        if (line.isValid()) {
            // Steps up to one pixel into the line, so that rounding at a page edge cannot give the
            // page before. With pages of 1000, a line at 1999.99 is tested at 2000.99 and lands on
            // page 3.
            y += line.y() + std::min(line.height() / 2, 1.0);
        }
    }
    const double pageHeight = body->pageSize().height();
    const int page = pageHeight > 0 ? int(std::floor(y / pageHeight)) + 1 : 1;
    fLastPage = std::max(1, page);
    return fLastPage;
}

// Returns -1 for a page outside the document and for one on which no suitable position is found.
int TRVPageLayout::FirstPositionOfPage(int pageNo)
{
    if (!fDocument || pageNo < 1 || pageNo > PageCount()) {
        return -1;
    }
    QTextDocument *body = fDocument->TextDocument(rvdpBody);
    const QRectF text = TextRect(pageNo);
    // One pixel inside the text area, to stay clear of its edge; the fuzzy hit takes the nearest
    // position when no text lies there.
    int position = body->documentLayout()->hitTest(text.topLeft() + QPointF(1, 1), Qt::FuzzyHit);
    if (position < 0) {
        return -1;
    }
    // The hit may land on the last line of the page before when the page starts with space.
    while (position < body->characterCount() - 1 && PageOfPosition(position) < pageNo) {
        const QTextBlock block = body->findBlock(position);
        const QTextBlock next = block.next();
        if (!next.isValid()) {
            break;
        }
        // Moves on by whole blocks. If the next block starts beyond the wanted page, the final
        // check turns the result into -1.
        position = next.position();
    }
    return PageOfPosition(position) == pageNo ? position : -1;
}

QSizeF TRVPageLayout::PageSize()
{
    Format();
    const Geometry g = Compute();
    return QSizeF(g.PaperW * Scale(), g.PaperH * Scale());
}

QRectF TRVPageLayout::PageRect(int pageNo)
{
    const QSizeF size = PageSize();
    // Pages lie below each other without gaps: with a height of 1000, page 3 starts at 2000.
    return QRectF(QPointF(0, (pageNo - 1) * size.height()), size);
}

QRectF TRVPageLayout::TextRect(int pageNo)
{
    const QRectF page = PageRect(pageNo);
    const Geometry g = Compute();
    const double z = Scale();
    return QRectF(page.left() + g.Left * z, page.top() + g.Top * z,
                  std::max(0.0, g.PaperW - g.Left - g.Right) * z,
                  std::max(0.0, g.PaperH - g.Top - g.Bottom) * z);
}

// The body is laid out with one pair of margins, so mirrored even pages are shifted sideways when
// shown. With a left margin of 100 and a right one of 60 the shift is -40, and the text starts at
// 60.
double TRVPageLayout::PageLeftShift(int pageNo)
{
    if (!fDocument || !fDocument->PageProperties().MirrorMargins || pageNo % 2 != 0) {
        return 0;
    }
    const Geometry g = Compute();
    return (g.Right - g.Left) * Scale();
}

// Page 1 is odd, so the title page and even page cases never compete for a page.
TRVDocPart TRVPageLayout::HeaderPartOfPage(int pageNo)
{
    if (!fDocument) {
        return rvdpHeader;
    }
    const TRVPageProperties &p = fDocument->PageProperties();
    if (p.TitlePage && pageNo == 1) {
        return rvdpFirstPageHeader;
    }
    if (p.FacingPages && pageNo % 2 == 0) {
        return rvdpEvenPageHeader;
    }
    return rvdpHeader;
}

TRVDocPart TRVPageLayout::FooterPartOfPage(int pageNo)
{
    // Derived from the header's choice, so that both ends of a page always follow the same rule.
    switch (HeaderPartOfPage(pageNo)) {
    case rvdpFirstPageHeader:
        return rvdpFirstPageFooter;
    case rvdpEvenPageHeader:
        return rvdpEvenPageFooter;
    default:
        return rvdpFooter;
    }
}

bool TRVPageLayout::HeaderVisible() const
{
    return fDocument && fDocument->PageProperties().HeaderVisible;
}

bool TRVPageLayout::FooterVisible() const
{
    return fDocument && fDocument->PageProperties().FooterVisible;
}

// Tells where the part's own coordinate origin falls on the given page, measured from the page's
// top left corner.
QPointF TRVPageLayout::PartOrigin(TRVDocPart part, int pageNo)
{
    if (!fDocument) {
        return QPointF();
    }
    Format();
    const Geometry g = Compute();
    const double z = Scale();
    QTextDocument *doc = fDocument->TextDocument(part);
    const QTextFrameFormat f = doc->rootFrame()->frameFormat();
    if (part == rvdpBody) {
        // Moves the wanted page up to the top: page 3 of height 1000 gives -2000.
        return QPointF(PageLeftShift(pageNo), -(pageNo - 1) * g.PaperH * z);
    }
    const bool mirrored = fDocument->PageProperties().MirrorMargins && pageNo % 2 == 0;
    // The part's frame margin is taken off so that its text, not its frame, starts at the page
    // margin. Mirrored even pages start at the right margin's width.
    const double x = ((mirrored ? g.Right : g.Left) - f.leftMargin()) * z;
    const bool isFooter
        = part == rvdpFooter || part == rvdpFirstPageFooter || part == rvdpEvenPageFooter;
    if (!isFooter) {
        return QPointF(x, (g.HeaderY - f.topMargin()) * z);
    }
    const double height = doc->documentLayout()->documentSize().height();
    // The document size is already zoomed while the frame margins are not, so they are scaled
    // before being subtracted.
    const double content = height - (f.topMargin() + f.bottomMargin()) * z;
    // A footer is fixed at its lower end and grows upwards. At scale 1, with paper of 1000,
    // FooterY of 50, content of 30 and a top margin of 4, the origin is 916 and the text runs from
    // 920 to 950.
    return QPointF(x, (g.PaperH - g.FooterY) * z - content - f.topMargin() * z);
}

double TRVPageLayout::PartPageWidth(TRVDocPart part)
{
    if (!fDocument) {
        return 0;
    }
    Format();
    return fDocument->TextDocument(part)->pageSize().width();
}

// ----- drawing

void TRVPageLayout::DrawPart(QPainter &painter, TRVDocPart part, const QRectF &clip,
                             const QPalette &palette, int pageNo)
{
    if (!fDocument) {
        return;
    }
    Format();
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = clip;
    context.palette = palette;
    // No text cursor is drawn.
    context.cursorPosition = -1;
    // Set for the duration of this call and then put back, even after an early exit from drawing.
    QScopedValueRollback<int> drawing(fDrawingPage, pageNo);
    QTextDocument *document = fDocument->TextDocument(part);
    // Painting order decides what covers what: decorations and table backgrounds go under the
    // text, turned cells and list markers over it.
    DrawParagraphDecorations(painter, document, clip);
    DrawTableBackgrounds(painter, document, clip);
    document->documentLayout()->draw(&painter, context);
    DrawTurnedCells(painter, document, clip, palette);
    DrawBrailleListMarkers(painter, *fDocument, part, clip);
}

// ----- laid-out lines

void TRVPageLayout::AppendDrawItems(const TRVData &data, int itemNo, QList<TRVDrawItem> &out)
{
    QTextDocument *doc = data.TextDocument();
    const int first = data.GetFirstParaItem(itemNo);
    const int last = data.GetLastParaItem(itemNo);
    // Carried from item to item, so that a run continuing on the line where the previous one ended
    // is not marked as starting a new line.
    int currentLine = -1; // line index within the block of the last piece
    for (int i = first; i <= last; ++i) {
        const int style = data.GetItemStyle(i);
        if (style == rvsTable) {
            const TRVTable table = data.GetTable(i);
            TRVDrawItem item;
            item.ItemNo = i;
            item.FromNewLine = true;
            if (QTextTable *t = table.TextTable()) {
                // A table is a single piece with its whole frame as rectangle; its cells are not
                // split up here.
                item.Rect = doc->documentLayout()->frameBoundingRect(t);
            }
            out.append(item);
            continue;
        }
        const int start = data.ItemPosition(i, data.GetOffsBeforeItem(i));
        const int end = data.ItemPosition(i, data.GetOffsAfterItem(i));
        const QTextBlock block = doc->findBlock(start);
        if (!block.isValid()) {
            continue;
        }
        const QTextLayout *layout = block.layout();
        const QPointF origin = BlockOrigin(doc, block);
        // Breaks, list markers and paragraphs without laid-out lines give one piece each. Without
        // lines its rectangle stays empty, but the item is still reported.
        if (style == rvsBreak || style == rvsListMarker || !layout || layout->lineCount() == 0) {
            TRVDrawItem item;
            item.ItemNo = i;
            item.FromNewLine = currentLine < 0;
            // Marks the first line as begun, so text that follows a marker on it does not count as
            // a new line.
            currentLine = std::max(currentLine, 0);
            if (layout && layout->lineCount() > 0) {
                const QTextLine line = layout->lineAt(0);
                if (style == rvsListMarker) {
                    // A marker takes no width within the line; its place is where the line's text
                    // begins.
                    item.Rect
                        = QRectF(origin.x() + line.x(), origin.y() + line.y(), 0, line.height());
                } else {
                    item.Rect = doc->documentLayout()->blockBoundingRect(block);
                }
            }
            out.append(item);
            continue;
        }
        const int blockPos = block.position();
        const bool isText = style >= 0;
        for (int l = 0; l < layout->lineCount(); ++l) {
            const QTextLine line = layout->lineAt(l);
            const int lineStart = blockPos + line.textStart();
            const int lineEnd = lineStart + line.textLength();
            int from = std::max(start, lineStart);
            int to = std::min(end, lineEnd);
            if (start == end) {
                // An empty run sits on the line that holds its place (the last one that does).
                const bool holds = lineStart <= start && start <= lineEnd;
                // At a wrap both lines touch the position; the later one is taken, so an empty run
                // gives one piece and not two.
                const bool later = l + 1 < layout->lineCount()
                                   && blockPos + layout->lineAt(l + 1).textStart() <= start;
                if (!holds || later) {
                    continue;
                }
                from = to = start;
            } else if (from >= to) {
                continue;
            }
            TRVDrawItem item;
            item.ItemNo = i;
            // Text offsets count from 1, while objects have offset 0.
            item.Offset = isText ? 1 + (from - start) : 0;
            item.Length = to - from;
            item.FromNewLine = l != currentLine;
            currentLine = l;
            const double x1 = line.cursorToX(from - blockPos);
            const double x2 = line.cursorToX(to - blockPos);
            // In text running right to left the end lies left of the start, so the smaller x is
            // the left edge and the width is taken without sign.
            item.Rect = QRectF(origin.x() + std::min(x1, x2), origin.y() + line.y(),
                               std::abs(x2 - x1), line.height());
            out.append(item);
        }
    }
}

// Gives the pieces of every item in the paragraph that holds itemNo, so callers interested in one
// item must filter. An invalid index gives an empty list.
QList<TRVDrawItem> TRVPageLayout::ParagraphDrawItems(const TRVData &data, int itemNo)
{
    QList<TRVDrawItem> items;
    if (!data.IsValid() || itemNo < 0 || itemNo >= data.ItemCount()) {
        return items;
    }
    Format();
    AppendDrawItems(data, itemNo, items);
    return items;
}

QList<TRVDrawItem> TRVPageLayout::LineDrawItems(const TRVData &data, int itemNo, int offset)
{
    const QList<TRVDrawItem> para = ParagraphDrawItems(data, itemNo);
    int found = -1;
    for (int k = 0; k < para.size(); ++k) {
        const TRVDrawItem &d = para.at(k);
        if (d.ItemNo != itemNo) {
            continue;
        }
        // Text keeps the last match: with pieces at offset 1 and 11, both of length 10, offset 11
        // fits both and belongs to the second line. For an object the offset is ignored and its
        // first piece is used.
        if (data.GetItemStyle(itemNo) < 0
            || (d.Offset <= offset && offset <= d.Offset + d.Length)) {
            found = k;
        }
        if (data.GetItemStyle(itemNo) < 0) {
            break;
        }
    }
    if (found < 0) {
        return {};
    }
    int first = found;
    // Widens the match to the whole line, which runs from a piece marked FromNewLine up to the
    // next such piece.
    while (first > 0 && !para.at(first).FromNewLine) {
        --first;
    }
    int last = found;
    while (last + 1 < para.size() && !para.at(last + 1).FromNewLine) {
        ++last;
    }
    return para.mid(first, last - first + 1);
}

QList<TRVDrawItem> TRVPageLayout::DrawItems(const TRVData &data)
{
    QList<TRVDrawItem> items;
    if (!data.IsValid()) {
        return items;
    }
    Format();
    const int count = data.ItemCount();
    // Steps by paragraphs, because AppendDrawItems adds a whole paragraph at a time; stepping by
    // items would repeat pieces.
    for (int i = 0; i < count; i = data.GetLastParaItem(i) + 1) {
        AppendDrawItems(data, i, items);
    }
    return items;
}

// An item wrapped over several lines has one rectangle per line, in order.
QList<QRectF> TRVPageLayout::ItemRects(const TRVData &data, int itemNo)
{
    QList<QRectF> rects;
    for (const TRVDrawItem &d : ParagraphDrawItems(data, itemNo)) {
        if (d.ItemNo == itemNo) {
            rects.append(d.Rect);
        }
    }
    return rects;
}

// For a wrapped item this covers its first line only; an item without pieces gives a null
// rectangle.
QRectF TRVPageLayout::ItemRect(const TRVData &data, int itemNo)
{
    const QList<QRectF> rects = ItemRects(data, itemNo);
    return rects.isEmpty() ? QRectF() : rects.first();
}

#include "RVPageLayout.moc"
