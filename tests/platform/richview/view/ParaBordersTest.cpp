#include "platform/richview/view/internal/ParaBorders.h"

#include "common/QtPrinters.h"
#include "platform/richview/model/internal/Formats.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

struct BorderCase
{
    const char *name;
    TRVBorderStyle style;
    bool visibleLeft;
    bool leftLine;  // a line just left of the border rectangle
    bool outerLine; // a second line further out
};

void PrintTo(const BorderCase &c, std::ostream *os)
{
    *os << c.name;
}

class ParaBorders : public testing::TestWithParam<BorderCase>
{
};

bool Dark(const QImage &image, double x, double y)
{
    return qGray(image.pixel(int(x), int(y))) < 128;
}

} // namespace

// A paragraph's border is drawn around its text, widened by the offsets, on the visible sides
// only, with one line per line of its style.
TEST_P(ParaBorders, AreDrawnOnTheirVisibleSides)
{
    const BorderCase &c = GetParam();
    QTextDocument document;
    document.setTextWidth(200);
    document.setPlainText(QStringLiteral("bordered"));
    TParaInfo para;
    para.LeftIndent = 40;
    para.Border.Style = c.style;
    para.Border.Width = 2;
    para.Border.InternalWidth = 3;
    para.Border.Offsets = {6, 0, 0, 0};
    para.Border.VisibleLeft = c.visibleLeft;
    QTextBlockFormat format;
    WriteParaInfo(format, para, 0);
    QTextCursor(&document).setBlockFormat(format);

    QImage image(260, 80, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    DrawParagraphDecorations(painter, &document, image.rect());
    painter.end();

    const QRectF rect = ParagraphBorderRect(ParagraphTextRect(document.begin()), para.Border);
    // The document margin, the left indent, and the offset outwards.
    EXPECT_EQ(rect.left(), document.documentMargin() + 40 - 6);
    const double y = rect.center().y();
    EXPECT_EQ(Dark(image, rect.left() - 1, y), c.leftLine);
    // The second line of a double border starts a line and a gap further out.
    EXPECT_EQ(Dark(image, rect.left() - 2 - 3 - 1, y), c.outerLine);
    EXPECT_FALSE(Dark(image, rect.left() + 2, y));
}

INSTANTIATE_TEST_SUITE_P(Styles, ParaBorders,
                         testing::Values(BorderCase{"none", rvbNone, true, false, false},
                                         BorderCase{"single", rvbSingle, true, true, false},
                                         BorderCase{"double", rvbDouble, true, true, true},
                                         BorderCase{"hiddenLeftSide", rvbDouble, false, false,
                                                    false}),
                         [](const auto &info) { return std::string(info.param.name); });

// A padded background reaches out from the text by its padding, in one tone with the part Qt
// fills over the lines, also at half opacity; the text stays where the indents put it.
TEST(ParaBackgrounds, ReachOutByTheirPadding)
{
    QTextDocument document;
    document.setDocumentMargin(0);
    document.setTextWidth(200);
    document.setPlainText(QStringLiteral("above\nx"));
    TParaInfo para;
    para.LeftIndent = 40;
    para.SpaceBefore = 30;
    para.BackColor = QColor(Qt::red);
    para.BackOpacity = 50000;
    para.BackPadding = {10, 8, 0, 0};
    QTextBlockFormat format;
    WriteParaInfo(format, para, 0);
    QTextCursor(document.lastBlock()).setBlockFormat(format);

    QImage image(260, 120, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    DrawParagraphDecorations(painter, &document, image.rect());
    QAbstractTextDocumentLayout::PaintContext context;
    document.documentLayout()->draw(&painter, context);
    painter.end();

    const QRectF text = ParagraphTextRect(document.lastBlock());
    EXPECT_EQ(text.left(), 40);
    EXPECT_EQ(text.top(), ParagraphTextRect(document.begin()).bottom() + 30);
    EXPECT_EQ(ParagraphBackgroundRect(text, para.BackPadding), text.adjusted(-10, -8, 0, 0));
    const QRgb inside = image.pixel(int(text.right()) - 5, int(text.center().y()));
    EXPECT_EQ(qRed(inside), 255);
    EXPECT_NEAR(qGreen(inside), 127, 2);
    EXPECT_EQ(image.pixel(int(text.left()) - 5, int(text.center().y())), inside);
    EXPECT_EQ(image.pixel(int(text.left()) - 5, int(text.top()) - 4), inside);
    EXPECT_EQ(image.pixel(int(text.center().x()), int(text.top()) - 4), inside);
    EXPECT_EQ(image.pixel(int(text.left()) - 12, int(text.center().y())), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(int(text.center().x()), int(text.top()) - 10), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(int(text.center().x()), int(text.bottom()) + 2), qRgb(255, 255, 255));
}
