#include "platform/richview/model/EquationDrawing.h"

#include "common/QtPrinters.h"
#include "platform/richview/model/RVDocument.h"
#include "platform/richview/model/RVItem.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <gtest/gtest.h>

namespace {

// A drawing with fixed measures that records where each equation was drawn.
class FakeEquationDrawing
{
public:
    // The first function reports the same box for any formula; the second paints nothing and only
    // notes its arguments. The second captures this, so the object must stay where it was built
    // for as long as the functions are installed.
    explicit FakeEquationDrawing(TEquationBox box)
    {
        SetEquationDrawing(
            [box](const QString &, const QFont &, bool, TEquationBox &out) {
                out = box;
                return true;
            },
            [this](QPainter *, const QRectF &rect, const QString &, const QFont &,
                   const QColor &color, bool) {
                Rects.append(rect);
                Colors.append(color);
                return true;
            });
    }
    // Removes both functions, since the drawing one would otherwise keep pointing to a destroyed
    // object.
    ~FakeEquationDrawing() { SetEquationDrawing({}, {}); }

    QList<QRectF> Rects;
    QList<QColor> Colors;
};

struct DrawnEquation
{
    QRectF Rect;
    qreal Baseline = 0;
    qreal LineLeft = 0;
    qreal LineHeight = 0;
};

// Returns the first recorded rectangle with the measures of the line that holds it. If nothing was
// drawn, Rect stays null, which the tests check before anything else.
DrawnEquation DrawParagraph(TRVDocument &doc, FakeEquationDrawing &drawing)
{
    QTextDocument *text = doc.TextDocument(rvdpBody);
    doc.DocumentLayout(rvdpBody);
    // Laid out again now that the drawing is installed.
    text->markContentsDirty(0, text->characterCount());
    QImage image(400, 200, QImage::Format_RGB32);
    QPainter painter(&image);
    text->drawContents(&painter);
    painter.end();
    DrawnEquation drawn;
    if (drawing.Rects.isEmpty()) {
        return drawn;
    }
    drawn.Rect = drawing.Rects.first();
    QTextBlock block = text->firstBlock();
    // An inline object stands in the block's text as the object replacement character, which is
    // how the equation's paragraph is found.
    while (block.isValid() && !block.text().contains(QChar::ObjectReplacementCharacter)) {
        block = block.next();
    }
    if (!block.isValid()) {
        return drawn;
    }
    // Only the first line is looked at, so the equation has to fit on it.
    const QTextLine line = block.layout()->lineAt(0);
    const QPointF origin = text->documentLayout()->blockBoundingRect(block).topLeft();
    // Line positions are relative to their block, so the block's origin is added to get the
    // document coordinates in which the rectangle was recorded.
    drawn.Baseline = origin.y() + line.y() + line.ascent();
    drawn.LineLeft = origin.x() + line.x();
    drawn.LineHeight = line.height();
    return drawn;
}

TEST(EquationDrawing, AnEquationReachesBelowTheBaselineByItsDepth)
{
    // Deep ones (a fraction) and shallow ones (x squared) both keep their baseline.
    for (const TEquationBox &box : {TEquationBox{40, 12, 9}, TEquationBox{30, 20, 2}}) {
        // Built anew for each box, so one drawing is removed before the next is installed.
        FakeEquationDrawing drawing(box);
        TRVDocument doc;
        TRVData body = doc.Body();
        body.Clear();
        body.AddText(QStringLiteral("x = "), 0, 0);
        TRVMathItemInfo math;
        math.LaTeX = QStringLiteral("\\frac{1}{2}");
        body.AddItem(math);
        const DrawnEquation drawn = DrawParagraph(doc, drawing);
        ASSERT_FALSE(drawn.Rect.isNull());
        // For the box {40, 12, 9} the rectangle runs from 12 above the baseline to 9 below it, 21
        // in all.
        EXPECT_NEAR(drawn.Rect.top(), drawn.Baseline - box.Ascent, 1.0);
        EXPECT_NEAR(drawn.Rect.bottom(), drawn.Baseline + box.Descent, 1.0);
        EXPECT_NEAR(drawn.Rect.width(), box.Width, 0.01);
        EXPECT_GE(drawn.LineHeight, box.Ascent + box.Descent);
    }
}

TEST(EquationDrawing, SpacingBorderAndColourOfTheItemAreHonoured)
{
    FakeEquationDrawing drawing({40, 12, 6});
    TRVDocument doc;
    TRVData body = doc.Body();
    body.Clear();
    TRVMathItemInfo math;
    math.LaTeX = QStringLiteral("x");
    math.TextColor = Qt::red;
    math.Spacing = 2;
    math.BorderWidth = 1;
    math.HSpacing = 5;
    math.VSpacing = 4;
    body.AddItem(math, 0);
    const DrawnEquation drawn = DrawParagraph(doc, drawing);
    ASSERT_FALSE(drawn.Rect.isNull());
    // Outer spacing, inner spacing and border add up on the left: 5 + 2 + 1 puts the equation 8 to
    // the right of the line's start.
    EXPECT_NEAR(drawn.Rect.left(), drawn.LineLeft + 5 + 2 + 1, 1.0);
    EXPECT_NEAR(drawn.Rect.bottom(), drawn.Baseline + 6, 1.0);
    // The same extras count above and below, here with VSpacing: 18 for the equation plus 2 * 7
    // makes at least 32. The baseline check above shows that they do not shift the equation
    // itself.
    EXPECT_GE(drawn.LineHeight, 12 + 6 + 2 * (2 + 1 + 4));
    EXPECT_EQ(drawing.Colors.first(), QColor(Qt::red));
}

} // namespace
