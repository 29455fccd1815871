/*
 * Gives Qt the size of a document's object characters and paints them, in two calls that must
 * agree: intrinsicSize reserves the room, and drawObject later fills the rectangle made from it.
 * Both read everything from the character's format and take the same path by item style: pictures
 * use their image, equations go through MeasureEquation, and the rest is shown as one line of text
 * from DisplayText. That text path also serves equations when no measuring or painting function is
 * set or when one of them fails. Page fields get their numbers from the document's paginator.
 */
#include "platform/richview/model/internal/ObjectHandler.h"

#include "platform/richview/model/EquationDrawing.h"
#include "platform/richview/model/RVDocument.h"
#include "platform/richview/model/TVBItemInfo.h"
#include "platform/richview/model/internal/FormatProps.h"
#include "platform/richview/model/internal/Formats.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>
#include <QPen>
#include <QTextDocument>

namespace {

// Each side is chosen separately: a 400 by 300 image with a stored width of 200 and no stored
// height measures 200 by 300. Without an image, a side that is not stored is 0.
QSizeF ImageSize(const QTextFormat &format)
{
    const QImage image = format.property(RVProp::Image).value<QImage>();
    const int w = format.intProperty(RVProp::ImageWidth);
    const int h = format.intProperty(RVProp::ImageHeight);
    return QSizeF(w > 0 ? w : image.width(), h > 0 ? h : image.height());
}

bool IsPicture(int styleNo)
{
    return styleNo == rvsPicture || styleNo == rvsTactileGraphic;
}

// An equation item's box: the drawn equation, its inner spacing and border, its outer spacing.
// Qt places a centred object half an x-height above the middle of its height, so the height
// asked for is chosen to leave room for the equation's ascent above the baseline and its
// depth below it, whichever is the larger part.
struct TEquationFrame
{
    TEquationBox Box;
    QFont Font;
    bool Display = true;
    qreal Inner = 0;  // inner spacing and border
    qreal OuterH = 0; // outer spacing left and right
    qreal OuterV = 0; // outer spacing above and below

    qreal Ascent() const { return Box.Ascent + Inner + OuterV; }
    qreal Descent() const { return Box.Descent + Inner + OuterV; }
    // Takes the font of the surrounding text, not the equation's own font in Font, because Qt
    // centres the object by the text's metrics.
    qreal HalfX(const QFont &textFont) const { return QFontMetrics(textFont).xHeight() / 2.0; }
    // The height to ask Qt for, and where the baseline then lies from the top.
    qreal Height(const QFont &textFont) const
    {
        // With an ascent of 20, a descent of 6 and half an x-height of 4, the larger part is 16,
        // so the height is 36 and the baseline lies at 20. With an ascent of 8 and a descent of 10
        // it is 24 and 14, which leaves exactly 10 below.
        const qreal halfX = HalfX(textFont);
        return 2 * qMax(Descent(), Ascent() - halfX) + halfX;
    }
    qreal Baseline(const QFont &textFont) const { return (Height(textFont) + HalfX(textFont)) / 2; }
};

// Fills the frame from the format and lets the installed function measure the formula. On false
// the frame may be partly filled, so callers must not use it and show the source text instead.
bool MeasureEquation(const QTextFormat &format, TEquationFrame &frame)
{
    if (!EquationMeasure()) {
        return false;
    }
    frame.Font = format.toCharFormat().font();
    // The size is stored doubled so that an integer can hold half points: 21 means 10.5 points.
    // Zero keeps the size of the character format.
    const int sizeDouble = format.intProperty(RVProp::MathFontSizeDouble);
    if (sizeDouble > 0) {
        frame.Font.setPointSizeF(sizeDouble / 2.0);
    }
    frame.Display = format.intProperty(RVProp::MathInline) == 0;
    frame.Inner
        = format.intProperty(RVProp::MathSpacing) + format.intProperty(RVProp::MathBorderWidth);
    frame.OuterH = format.intProperty(RVProp::MathHSpacing);
    frame.OuterV = format.intProperty(RVProp::MathVSpacing);
    return EquationMeasure()(format.stringProperty(RVProp::LaTeX), frame.Font, frame.Display,
                             frame.Box);
}

} // namespace

QString TRVObjectHandler::DisplayText(QTextDocument *doc, int posInDocument,
                                      const QTextFormat &format) const
{
    const int styleNo = format.intProperty(RVProp::ItemStyleNo);
    const QTextCharFormat charFormat = format.toCharFormat();
    if (styleNo == rvsPageNumber || styleNo == rvsPageCount) {
        auto item = CreateItemInfo(styleNo, charFormat);
        // The cast relies on CreateItemInfo giving a page number item for both styles; the page
        // count item is told apart below by its dynamic type.
        auto *field = static_cast<TTVBPageNumberItemInfo *>(item.get());
        field->OnTranslatePageNumber = fDocument->OnTranslatePageNumber;
        if (auto *count = dynamic_cast<TTVBPageCountItemInfo *>(field)) {
            count->OnTranslatePageCount = fDocument->OnTranslatePageCount;
        }
        // Without a paginator a field reads as page 1 of 1.
        int page = 1;
        int pages = 1;
        IRVPaginator *paginator = fDocument->Paginator();
        // A position in the body decides its own page. A header or footer is one text repeated on
        // many pages, so its position says nothing and the paginator must name the page.
        if (paginator && doc == fDocument->TextDocument(rvdpBody)) {
            page = paginator->PageOfPosition(posInDocument);
            pages = paginator->PageCount();
        } else if (paginator) {
            page = paginator->HeaderFooterPage();
            pages = paginator->PageCount();
        }
        // The start value moves the page number but not the count: with a start of 5, the third of
        // 10 pages is passed on as 7 and 10.
        const int start = fDocument->PageProperties().PageNumbersStart;
        return field->GetTextForPrinting(page + start - 1, pages);
    }
    if (styleNo == rvsEquation) {
        return format.stringProperty(RVProp::LaTeX);
    }
    if (styleNo == rvsSequence) {
        const QString name = format.stringProperty(RVProp::SeqName);
        return FormatPageNumber(SequenceNumberAt(doc, posInDocument, name),
                                TRVPageNumberType(format.intProperty(RVProp::NumberType)));
    }
    return format.stringProperty(RVProp::LabelText);
}

QSizeF TRVObjectHandler::intrinsicSize(QTextDocument *doc, int posInDocument,
                                       const QTextFormat &format)
{
    if (format.boolProperty(RVProp::Hidden)) {
        return QSizeF(0, 0);
    }
    const int styleNo = format.intProperty(RVProp::ItemStyleNo);
    if (IsPicture(styleNo)) {
        return ImageSize(format);
    }
    // If measuring fails, control falls through to the text measurement below, which matches what
    // drawObject then paints.
    TEquationFrame frame;
    if (styleNo == rvsEquation && MeasureEquation(format, frame)) {
        return QSizeF(frame.Box.Width + 2 * (frame.Inner + frame.OuterH),
                      frame.Height(format.toCharFormat().font()));
    }
    const QFontMetricsF metrics(format.toCharFormat().font());
    // MinWidth is a lower bound: a longer text still gets its full width.
    const qreal width = metrics.horizontalAdvance(DisplayText(doc, posInDocument, format));
    return QSizeF(qMax<qreal>(width, format.intProperty(RVProp::MinWidth)), metrics.height());
}

void TRVObjectHandler::drawObject(QPainter *painter, const QRectF &rect, QTextDocument *doc,
                                  int posInDocument, const QTextFormat &format)
{
    if (format.boolProperty(RVProp::Hidden)) {
        return;
    }
    const int styleNo = format.intProperty(RVProp::ItemStyleNo);
    if (IsPicture(styleNo)) {
        painter->drawImage(rect, format.property(RVProp::Image).value<QImage>());
        return;
    }
    const QTextCharFormat charFormat = format.toCharFormat();
    TEquationFrame frame;
    if (styleNo == rvsEquation && EquationPaint() && MeasureEquation(format, frame)) {
        // This holds only if the rectangle has the height that intrinsicSize asked for with the
        // same text font; the baseline is worked out again, not read from the rectangle.
        const qreal baseline = rect.top() + frame.Baseline(charFormat.font());
        // The box for background and border leaves out the outer spacing but includes the inner
        // spacing and the border width, both of which are part of Inner.
        const QRectF box(rect.left() + frame.OuterH, baseline - frame.Box.Ascent - frame.Inner,
                         rect.width() - 2 * frame.OuterH,
                         frame.Box.Ascent + frame.Box.Descent + 2 * frame.Inner);
        const QColor textColor = format.hasProperty(RVProp::MathTextColor)
                                     ? format.colorProperty(RVProp::MathTextColor)
                                     : charFormat.foreground().color();
        painter->save();
        if (format.hasProperty(RVProp::MathBackColor)) {
            painter->fillRect(box, format.colorProperty(RVProp::MathBackColor));
        }
        const int border = format.intProperty(RVProp::MathBorderWidth);
        if (border > 0) {
            const QColor borderColor = format.hasProperty(RVProp::MathBorderColor)
                                           ? format.colorProperty(RVProp::MathBorderColor)
                                           : textColor;
            painter->setPen(QPen(borderColor, border, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
            painter->setBrush(Qt::NoBrush);
            // A pen paints half its width on either side of the line. Moving the line in by half
            // the border, 1 for a border of 2, keeps the outer edge on the box.
            const qreal half = border / 2.0;
            painter->drawRect(box.adjusted(half, half, -half, -half));
        }
        // Restored before the equation is painted, so the border's pen and brush do not reach the
        // painting function.
        painter->restore();
        const QRectF glyphs(box.left() + frame.Inner, baseline - frame.Box.Ascent, frame.Box.Width,
                            frame.Box.Ascent + frame.Box.Descent);
        // When painting fails, the source text is drawn below, over the background and border
        // already painted.
        if (EquationPaint()(painter, glyphs, format.stringProperty(RVProp::LaTeX), frame.Font,
                            textColor, frame.Display)) {
            return;
        }
    }
    painter->save();
    painter->setFont(charFormat.font());
    painter->setPen(charFormat.foreground().color());
    painter->drawText(rect, Qt::AlignLeft | Qt::AlignVCenter,
                      DisplayText(doc, posInDocument, format));
    painter->restore();
}
