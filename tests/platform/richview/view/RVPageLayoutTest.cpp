/*
 * Lays out small documents whose page geometry is known and checks the page counts, rectangles and
 * line pieces the layout reports, then what the renderer draws from that layout into images and a
 * PDF. A layout is built on a document and a renderer on a layout, so each test creates them in
 * that order. Edits made to the document afterwards must show in the next answer of the layout,
 * and the model itself gets its item page numbers from there. Layout can also go on in steps on
 * the event loop, which the last test waits for.
 */
#include "platform/richview/view/RVPageLayout.h"

#include "common/QtPrinters.h"
#include "platform/richview/model/RVDocument.h"
#include "platform/richview/model/TVBItemInfo.h"
#include "platform/richview/view/RVPageRenderer.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

// A small page (100 x 80 mm, 10 mm margins) and a monospaced text style, so that the lines
// and pages a text takes are known.
struct PagedDoc
{
    // Layouts get a pointer to this document, so a test must declare its PagedDoc before the
    // layout; locals are destroyed in reverse order.
    TRVDocument doc;
    // The number of the monospaced style in the document's style list, passed along with each text
    // that is added.
    int mono = 0;

    PagedDoc()
    {
        TFontInfo font;
        font.FontName = QStringLiteral("DejaVu Sans Mono");
        font.Size = 14;
        mono = doc.Style().FindOrAddTextStyle(font);
        TRVPageProperties &p = doc.PageProperties();
        p.PaperFormat = rvpfCustom;
        p.PageWidth = 100;
        p.PageHeight = 80;
        // Leaves a text area of 80 x 60 mm: 100 - 2 * 10 wide and 80 - 2 * 10 high.
        p.LeftMargin = p.RightMargin = p.TopMargin = p.BottomMargin = 10;
        // The header starts 4 mm from the top and the text at 10 mm, which leaves a band of 6 mm
        // for it.
        p.HeaderY = p.FooterY = 4;
        // Empties the body so that the first text a test adds becomes item 0.
        doc.Body().Clear();
    }

    // The advance of one character of the monospaced style at 100 %.
    double Advance() const
    {
        // Font metrics take their resolution from the device, so a one-pixel image is set to 96
        // dpi: 96 / 0.0254 gives about 3780 dots per metre.
        QImage device(1, 1, QImage::Format_RGB32);
        device.setDotsPerMeterX(qRound(96 / 0.0254));
        device.setDotsPerMeterY(qRound(96 / 0.0254));
        QFont font(QStringLiteral("DejaVu Sans Mono"));
        font.setPointSizeF(14);
        QTextDocument probe;
        probe.setUseDesignMetrics(true);
        // Measures ten characters and divides by ten, which keeps the fraction of a pixel that
        // adds up over a line.
        return QFontMetricsF(font, &device).horizontalAdvance(QStringLiteral("0123456789")) / 10;
    }
};

} // namespace

TEST(RVPageLayout, PageBreaksStartPagesAndTheModelAsksTheLayout)
{
    PagedDoc d;
    TRVData body = d.doc.Body();
    body.AddText(QStringLiteral("first"), d.mono, 0);
    body.AddText(QStringLiteral("second"), d.mono, 0);
    body.AddText(QStringLiteral("third"), d.mono, 0);
    TRVPageLayout layout(&d.doc);
    EXPECT_EQ(layout.PageCount(), 1);

    // The breaks are set after the layout has already counted one page. The next count must be 3
    // without an explicit call to format again.
    body.SetPageBreakBefore(1, true);
    body.SetPageBreakBefore(2, true);
    EXPECT_EQ(layout.PageCount(), 3);
    // Offsets in a text item count from 1, the place before its first character, so offset 3 lies
    // between the second and third.
    EXPECT_EQ(body.GetItemPageNo(0, 3), 1);
    EXPECT_EQ(body.GetItemPageNo(1, 1), 2);
    EXPECT_EQ(body.GetItemPageNo(2, 6), 3);
    EXPECT_EQ(layout.FirstPositionOfPage(2), body.ItemPosition(1, 1));
    // A page after the last one has no first position and gives -1.
    EXPECT_EQ(layout.FirstPositionOfPage(4), -1);
}

TEST(RVPageLayout, ZoomScalesThePagesAndTheTextTogether)
{
    PagedDoc d;
    TRVData body = d.doc.Body();
    body.AddText(QStringLiteral("short"), d.mono, 0);
    // Each paragraph is longer than the 26 or so characters of a line and takes two lines, so the
    // text needs several pages.
    for (int i = 0; i < 40; ++i) {
        body.AddText(QStringLiteral("line %1 of a text that fills some pages").arg(i), d.mono, 0);
    }
    TRVPageLayout layout(&d.doc);
    ASSERT_GT(layout.PageCount(), 3);
    EXPECT_NEAR(layout.PageSize().width(), 100 * RVPixelsPerMm, 0.01);
    // Has to be measured before the zoom changes, as it is the base for the ratio below.
    const double lineWidth = layout.ItemRect(body, 0).width();

    layout.SetZoom(125);
    EXPECT_NEAR(layout.PageSize().width(), 100 * RVPixelsPerMm * 1.25, 0.01);
    EXPECT_NEAR(layout.TextRect(2).left(), 10 * RVPixelsPerMm * 1.25, 0.01);
    // Pages lie directly under one another in layout coordinates: the text of page 2 starts after
    // one page height of 80 mm and a top margin of 10 mm, both scaled by 1.25.
    EXPECT_NEAR(layout.TextRect(2).top(), (80 + 10) * RVPixelsPerMm * 1.25, 0.01);
    // Glyph sizes are whole pixels at each zoom, so the text scales nearly, not exactly.
    EXPECT_NEAR(layout.ItemRect(body, 0).width() / lineWidth, 1.25, 0.05);
    // The pages are those of the layout at its zoom: every item lies inside a page's text area.
    for (int i = 0; i < body.ItemCount(); ++i) {
        // Asks the model for the page and the layout for the rectangles, so the two must agree at
        // the new zoom.
        const int page = body.GetItemPageNo(i, 1);
        EXPECT_TRUE(layout.TextRect(page).contains(layout.ItemRect(body, i).center())) << i;
    }
}

TEST(RVPageLayout, MarginsAreSilentOnANewDocumentAndOneUndoStepLater)
{
    PagedDoc d;
    TRVData body = d.doc.Body();
    body.AddText(QStringLiteral("text"), d.mono, 0);
    QTextDocument *text = d.doc.TextDocument(rvdpBody);
    // Adding the text left undo steps and a modified mark behind. Both are cleared so that the
    // checks after formatting see only what the layout itself does.
    text->clearUndoRedoStacks();
    text->setModified(false);
    TRVPageLayout layout(&d.doc);
    layout.Format();
    EXPECT_FALSE(d.doc.IsModified());
    EXPECT_FALSE(text->isUndoAvailable());

    TRVPageProperties wide = d.doc.PageProperties();
    // Two properties change in one call, and the single undo below must take both back.
    wide.LeftMargin = 30;
    wide.Landscape = true;
    layout.ChangePageProperties(wide);
    EXPECT_TRUE(d.doc.IsModified());
    EXPECT_NEAR(layout.TextRect(1).left(), 30 * RVPixelsPerMm, 0.01);
    // Landscape swaps the sides of the paper, so the page that was 100 mm wide is now 80 mm wide.
    EXPECT_NEAR(layout.PageSize().width(), 80 * RVPixelsPerMm, 0.01);

    // Undo is called on the text document, not on the layout, so page properties and layout must
    // follow the text's undo stack. Queued events are run before the result is checked.
    text->undo();
    QCoreApplication::processEvents();
    EXPECT_EQ(d.doc.PageProperties().LeftMargin, 10);
    EXPECT_FALSE(d.doc.PageProperties().Landscape);
    EXPECT_NEAR(layout.TextRect(1).left(), 10 * RVPixelsPerMm, 0.01);
    // Undo returns to the state that was marked as unmodified above, so the document counts as
    // unchanged again.
    EXPECT_FALSE(d.doc.IsModified());

    text->redo();
    QCoreApplication::processEvents();
    EXPECT_EQ(d.doc.PageProperties(), wide);
    EXPECT_NEAR(layout.TextRect(1).left(), 30 * RVPixelsPerMm, 0.01);
}

TEST(RVPageLayout, DrawnItemsFollowTheLaidOutLines)
{
    PagedDoc d;
    // Copies the monospaced style and changes only the weight, so that the second text becomes an
    // item of its own.
    TFontInfo boldMono = d.doc.Style().TextStyle(d.mono);
    boldMono.Bold = true;
    const int bold = d.doc.Style().FindOrAddTextStyle(boldMono);
    TRVData body = d.doc.Body();
    // The text area is 80 mm wide: about 26 characters of 14 pt DejaVu Sans Mono.
    body.AddText(QStringLiteral("abcd efgh ijkl mnop "), d.mono, 0);
    body.AddText(QStringLiteral("qrst uvwx"), bold);
    TRVPageLayout layout(&d.doc);
    const double advance = d.Advance();
    const int perLine = int((80 * RVPixelsPerMm) / advance);
    // The expected wrap holds only within these bounds. The first run and "qrst " need 20 + 5 = 25
    // characters, and the whole text needs 20 + 9 = 29, so a line must take at least 25 but fewer
    // than 29.
    ASSERT_GE(perLine, 25);
    ASSERT_LT(perLine, 29);

    // Asking with item 1 gives the pieces of its whole paragraph, those of item 0 included. A
    // piece is the part of one item on one line, so the wrapped second item gives two.
    const QList<TRVDrawItem> items = layout.ParagraphDrawItems(body, 1);
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0].ItemNo, 0);
    EXPECT_EQ(items[0].Offset, 1);
    EXPECT_EQ(items[0].Length, 20);
    EXPECT_TRUE(items[0].FromNewLine);
    EXPECT_NEAR(items[0].Rect.width(), 20 * advance, 0.5);
    // "qrst " fits after the first run; "uvwx" wraps.
    EXPECT_EQ(items[1].ItemNo, 1);
    EXPECT_EQ(items[1].Offset, 1);
    // The blank at the end of "qrst " belongs to the piece before the wrap, so the next piece
    // starts at offset 1 + 5 = 6.
    EXPECT_EQ(items[1].Length, 5);
    EXPECT_FALSE(items[1].FromNewLine);
    EXPECT_NEAR(items[1].Rect.left(), items[0].Rect.right(), 0.5);
    EXPECT_EQ(items[2].ItemNo, 1);
    EXPECT_EQ(items[2].Offset, 6);
    EXPECT_EQ(items[2].Length, 4);
    EXPECT_TRUE(items[2].FromNewLine);
    EXPECT_GT(items[2].Rect.top(), items[0].Rect.top());

    // The place between the two pieces of the run belongs to the later one.
    const QList<TRVDrawItem> line = layout.LineDrawItems(body, 1, 6);
    ASSERT_EQ(line.size(), 1);
    EXPECT_EQ(line[0].Offset, 6);
    // The first line holds two pieces: all of item 0 and the start of item 1.
    EXPECT_EQ(layout.LineDrawItems(body, 0, 3).size(), 2);
}

TEST(RVPageLayout, RendererDrawsTheHeaderAndReportsCheckpointsOfItsPage)
{
    PagedDoc d;
    TRVData body = d.doc.Body();
    body.AddText(QStringLiteral("page one"), d.mono, 0);
    body.AddText(QStringLiteral("page two"), d.mono, 0);
    body.AddText(QStringLiteral("link"), d.mono, 0);
    body.SetPageBreakBefore(1, true);
    body.SetItemCheckpoint(1, TRVCheckpointInfo{QStringLiteral("two"), QString()});
    TFontInfo link = d.doc.Style().TextStyle(d.mono);
    link.Jump = true;
    const int linkStyle = d.doc.Style().FindOrAddTextStyle(link);
    // From before the first letter to after the fourth: offsets 1 to 5 cover the whole of "link".
    body.ApplyTextStyle({2, 1}, {2, 5}, linkStyle);
    body.SetItemTag(2, QStringLiteral("#two"));
    TRVData header = d.doc.Part(rvdpHeader);
    header.Clear();
    header.AddText(QStringLiteral("HEADER HEADER"), d.mono, 0);

    TRVPageLayout layout(&d.doc);
    layout.SetZoom(125); // the renderer draws at its own resolution, whatever the view's zoom
    TRVPageRenderer renderer(layout);
    QList<QPair<QString, QRectF>> checkpoints;
    QList<int> links;
    // Both callbacks report while a page is drawn, so they must be set before that call.
    renderer.SetOnCheckpointDrawn(
        [&](const TRVData &, int, const TRVCheckpointInfo &cp, const QRectF &rect) {
            checkpoints.append({cp.Name, rect});
        });
    renderer.SetOnHyperlinkDrawn(
        [&](const TRVData &, int itemNo, const QRectF &) { links.append(itemNo); });
    ASSERT_EQ(renderer.PageCount(), 2);

    const double dpi = 150;
    // The image has the size of the paper at 150 dpi: 100 / 25.4 * 150 is about 591 pixels, and 80
    // mm give 472.
    const QSize pixels(qRound(100 / 25.4 * dpi), qRound(80 / 25.4 * dpi));
    QImage image(pixels, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    ASSERT_TRUE(renderer.DrawPage(painter, 2, dpi));
    // Painting must end before the pixels are read below.
    painter.end();
    ASSERT_EQ(checkpoints.size(), 1);
    EXPECT_EQ(checkpoints[0].first, QStringLiteral("two"));
    // The checkpoint's paragraph starts the page's text area: 10 mm from the top and left.
    EXPECT_NEAR(checkpoints[0].second.top(), 10 / 25.4 * dpi, 2);
    // The rectangle is in pixels of the drawn page, so 10 mm is about 59 pixels; the view's zoom
    // of 125 must not enter into it.
    EXPECT_NEAR(checkpoints[0].second.left(), 10 / 25.4 * dpi, 2);
    EXPECT_EQ(links, QList<int>{2});

    // Counts the dark pixels of a rectangle. The loops include the last row and column because
    // QRect's bottom and right are the last pixels inside it.
    auto inkIn = [&image](const QRect &rect) {
        int dark = 0;
        for (int y = rect.top(); y <= rect.bottom(); ++y) {
            for (int x = rect.left(); x <= rect.right(); ++x) {
                dark += qGray(image.pixel(x, y)) < 128;
            }
        }
        return dark;
    };
    // Rounds 5.9 pixels per mm up to 6, so the bands lie slightly lower than their millimetres
    // say. Row 71 * 6 = 426 is still well below the end of the text area at about 413.
    const int mmToPx = qRound(dpi / 25.4);
    // The header band (4 to 10 mm from the top) has ink; the text area's first line too; the
    // bottom margin has none.
    EXPECT_GT(inkIn(QRect(10 * mmToPx, 4 * mmToPx, 80 * mmToPx, 6 * mmToPx)), 20);
    EXPECT_GT(inkIn(QRect(10 * mmToPx, 10 * mmToPx, 80 * mmToPx, 7 * mmToPx)), 20);
    EXPECT_EQ(inkIn(QRect(0, 71 * mmToPx, pixels.width(), pixels.height() - 71 * mmToPx)), 0);
    EXPECT_FALSE(renderer.DrawPage(painter, 3, dpi));
}

TEST(RVPageLayout, RendererDrawsTheDocumentBackgroundUnderThePage)
{
    PagedDoc d;
    d.doc.Body().AddText(QStringLiteral("text"), d.mono, 0);
    TRVPageLayout layout(&d.doc);
    TRVPageRenderer renderer(layout);
    const double dpi = 96;
    // Each call starts from a fully transparent image, so an alpha of 0 afterwards means that
    // nothing was painted there.
    auto render = [&]() {
        QImage image(qRound(100 / 25.4 * dpi), qRound(80 / 25.4 * dpi), QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        EXPECT_TRUE(renderer.DrawPage(painter, 1, dpi));
        return image;
    };
    // Without a background of its own the paper stays as it is.
    EXPECT_EQ(render().pixelColor(2, 2).alpha(), 0);

    TRVBackground background;
    background.Color = QColor(Qt::yellow);
    background.Image = QImage(8, 8, QImage::Format_RGB32);
    background.Image.fill(Qt::blue);
    // The 8 x 8 picture sits in the bottom right corner only: three pixels in from that corner is
    // blue, while the top left corner shows the plain colour.
    background.Style = rvbgBottomRight;
    d.doc.SetBackground(background);
    const QImage page = render();
    EXPECT_EQ(page.pixelColor(2, 2), QColor(Qt::yellow));
    EXPECT_EQ(page.pixelColor(page.width() - 3, page.height() - 3), QColor(Qt::blue));
}

TEST(RVPageLayout, RendererPrintsARangeIntoAPdf)
{
    PagedDoc d;
    TRVData body = d.doc.Body();
    for (int i = 0; i < 3; ++i) {
        body.AddText(QStringLiteral("page %1").arg(i + 1), d.mono, 0);
        // Breaks come before every paragraph but the first, so three paragraphs make three pages.
        body.SetPageBreakBefore(i, i > 0);
    }
    TRVPageLayout layout(&d.doc);
    TRVPageRenderer renderer(layout);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("pages.pdf"));
    {
        // The inner block destroys the writer, and with it the open file, before the bytes are
        // read back.
        QPdfWriter pdf(file);
        ASSERT_TRUE(renderer.Print(pdf, 2, 3)) << renderer.Error().toStdString();
    }
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    // The character after the name matters: without it the page tree's "/Type /Pages" would be
    // counted too. The range 2 to 3 includes both ends and gives two pages.
    EXPECT_EQ(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r")
                  + bytes.count("/Type /Page "),
              2);

    QPdfWriter none(dir.filePath(QStringLiteral("none.pdf")));
    // A range whose first page lies after its last is refused and leaves an error code.
    EXPECT_FALSE(renderer.Print(none, 3, 2));
    EXPECT_NE(renderer.ErrorCode(), 0);
}

TEST(RVPageLayout, PicturesTakeTheirRoomInEveryPart)
{
    PagedDoc d;
    TRVData body = d.doc.Body();
    TRVGraphicItemInfo picture;
    picture.Image = QImage(40, 30, QImage::Format_RGB32);
    body.AddItem(picture, 0);
    TRVData header = d.doc.Part(rvdpHeader);
    header.Clear();
    header.AddItem(picture, 0);
    TRVPageLayout layout(&d.doc);
    // Body and header are separate text documents, and each must know how large the picture is.
    for (TRVDocPart part : {rvdpBody, rvdpHeader}) {
        QTextDocument *text = d.doc.TextDocument(part);
        const QRectF rect = text->documentLayout()->blockBoundingRect(text->begin());
        // Only a lower bound, since the line around a 30 pixel picture may be taller than the
        // picture.
        EXPECT_GE(rect.height(), 30) << "part " << part;
    }
}

TEST(RVPageLayout, PagesKnownWithoutWaitingGrowToTheCountOfTheWholeLayout)
{
    // A long body is laid out in steps while the program is idle; the count the status bar
    // shows must end where a full layout ends, without anybody asking for the full layout.
    PagedDoc waited;
    PagedDoc forced;
    // Both documents get the same text, so the count of the one laid out in full is the target for
    // the other.
    for (PagedDoc *d : {&waited, &forced}) {
        TRVData body = d->doc.Body();
        for (int i = 0; i < 400; ++i) {
            body.AddText(QStringLiteral("Paragraph %1 takes a line or two of the page.").arg(i),
                         d->mono, 0);
        }
    }
    TRVPageLayout full(&forced.doc);
    const int expected = full.PageCount();
    ASSERT_GT(expected, 20);

    TRVPageLayout lazy(&waited.doc);
    lazy.Format();
    // Shows that formatting returns before the whole body is laid out; otherwise the wait below
    // would prove nothing.
    EXPECT_LT(lazy.KnownPageCount(), expected);
    // The idle layout runs on the event loop; the deadline only ends a failing wait.
    const auto waitFor = [&lazy](int count) {
        const QDeadlineTimer deadline(10000);
        while (lazy.KnownPageCount() != count && !deadline.hasExpired()) {
            QTest::qWait(5);
        }
        // Returns the count reached even after the 10 seconds have passed, so that a failure shows
        // how far the layout got.
        return lazy.KnownPageCount();
    };
    EXPECT_EQ(waitFor(expected), expected);

    // An edit that adds pages to a laid-out body is counted as soon as it is laid out.
    TRVData body = waited.doc.Body();
    body.AddText(QStringLiteral("A new last page."), waited.mono, 0);
    // A break before the new last paragraph adds exactly one page, however full the page before it
    // was.
    body.SetPageBreakBefore(body.ItemCount() - 1, true);
    EXPECT_EQ(waitFor(expected + 1), expected + 1);
}
