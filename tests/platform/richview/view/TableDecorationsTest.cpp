#include "platform/richview/view/internal/TableDecorations.h"

#include "common/QtPrinters.h"
#include "platform/richview/model/RVDocument.h"
#include "platform/richview/model/RVTable.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QTextBlock>
#include <QTextTable>
#include <gtest/gtest.h>

namespace {

QColor CellColor(int row, int col)
{
    return QColor(40 + 60 * row, 40 + 60 * col, 200);
}

// A 3 x 3 table under a paragraph: cell (0,0) centred down, (0,1) three paragraphs high,
// (0,2) at the bottom, (1,0) merged with (2,0); every cell has a colour of its own.
struct TableDoc
{
    TRVDocument doc;
    TRVTable table;

    explicit TableDoc(const std::function<void(TRVTable::Properties &)> &change = {})
    {
        TRVData body = doc.Body();
        body.Clear();
        body.AddText(QStringLiteral("above"), 0, 0);
        table = body.AddTable(3, 3, 0);
        TRVTable::Properties p = table.GetProperties();
        if (change) {
            change(p);
        }
        table.SetProperties(p);
        table.MergeCells(1, 0, 2, 1);
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 3; ++c) {
                if (!table.HasCell(r, c)) {
                    continue;
                }
                TRVTable::CellProperties cell = table.GetCellProperties(r, c);
                cell.Color = CellColor(r, c);
                cell.VAlign = r == 0 && c == 0   ? TRVTable::rvcMiddle
                              : r == 0 && c == 2 ? TRVTable::rvcBottom
                                                 : TRVTable::rvcTop;
                table.SetCellProperties(r, c, cell);
                TRVData data = table.Cell(r, c);
                data.Clear();
                data.AddText(QStringLiteral("x"), 0, 0);
                if (r == 0 && c == 1) {
                    data.AddText(QStringLiteral("second"), 0, 0);
                    data.AddText(QStringLiteral("third"), 0, 0);
                }
            }
        }
        TextDocument()->setTextWidth(400);
    }

    QTextDocument *TextDocument() { return doc.TextDocument(rvdpBody); }

    QImage Draw(bool decorations = false)
    {
        QImage image(420, 300, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = image.rect();
        QPalette palette;
        palette.setColor(QPalette::Base, Qt::white);
        palette.setColor(QPalette::Text, Qt::black);
        context.palette = palette;
        if (decorations) {
            DrawTableBackgrounds(painter, TextDocument(), image.rect());
        }
        TextDocument()->documentLayout()->draw(&painter, context);
        if (decorations) {
            DrawTurnedCells(painter, TextDocument(), image.rect(), palette);
        }
        return image;
    }
};

// The smallest rectangle holding every pixel of a colour.
QRect Extent(const QImage &image, const QColor &color)
{
    QRect extent;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) == color.rgb()) {
                extent |= QRect(x, y, 1, 1);
            }
        }
    }
    return extent;
}

// The smallest rectangle holding every dark pixel inside `area`.
QRect Ink(const QImage &image, const QRect &area)
{
    QRect extent;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (qGray(image.pixel(x, y)) < 100) {
                extent |= QRect(x, y, 1, 1);
            }
        }
    }
    return extent;
}

struct BoxCase
{
    const char *name;
    std::function<void(TRVTable::Properties &)> change;
    int padDown; // the cells' padding at the top
};

void PrintTo(const BoxCase &c, std::ostream *os)
{
    *os << c.name;
}

class TableCellBoxesTest : public testing::TestWithParam<BoxCase>
{
};

} // namespace

// The cell rectangles found again are where Qt fills the cells with their colours, whatever
// the borders, spacing, paddings, vertical alignments and merged cells.
TEST_P(TableCellBoxesTest, AreWhereQtFillsTheCells)
{
    TableDoc t(GetParam().change);
    const QImage image = t.Draw();
    const QList<TRVCellBox> boxes = TableCellBoxes(t.table.TextTable());
    ASSERT_EQ(boxes.size(), 8);
    for (const TRVCellBox &box : boxes) {
        const QRect filled = Extent(image, CellColor(box.Row, box.Col));
        ASSERT_FALSE(filled.isEmpty()) << box.Row << "," << box.Col;
        const QRectF found = box.Rect;
        EXPECT_NEAR(found.left(), filled.left(), 1) << box.Row << "," << box.Col;
        EXPECT_NEAR(found.top(), filled.top(), 1) << box.Row << "," << box.Col;
        EXPECT_NEAR(found.right(), filled.right() + 1, 1) << box.Row << "," << box.Col;
        EXPECT_NEAR(found.bottom(), filled.bottom() + 1, 1) << box.Row << "," << box.Col;
    }
    // The paragraphs of a cell start below its padding down.
    const QTextBlock first = t.table.TextTable()->cellAt(0, 1).firstCursorPosition().block();
    const QRectF line = t.TextDocument()->documentLayout()->blockBoundingRect(first);
    EXPECT_NEAR(line.top() - Extent(image, CellColor(0, 1)).top(), GetParam().padDown, 1);
}

INSTANTIATE_TEST_SUITE_P(Tables, TableCellBoxesTest,
                         testing::Values(BoxCase{"sharedBorders", {}, 2},
                                         BoxCase{"spacedWithWideBorders",
                                                 [](TRVTable::Properties &p) {
                                                     p.CellSpacing = 6;
                                                     p.CellVSpacing = 6;
                                                     p.BorderWidth = 3;
                                                     p.CellBorderWidth = 2;
                                                 },
                                                 2},
                                         BoxCase{"paddedMoreDownThanAcross",
                                                 [](TRVTable::Properties &p) {
                                                     p.CellPadding = 2;
                                                     p.CellVPadding = 9;
                                                 },
                                                 9}),
                         [](const auto &info) { return std::string(info.param.name); });

namespace {

struct PictureCase
{
    const char *name;
    TRVTable::TBackgroundStyle style;
    bool cornerIsPicture; // the cell's top-left corner shows the picture
    bool centreIsPicture;
};

void PrintTo(const PictureCase &c, std::ostream *os)
{
    *os << c.name;
}

class TablePictures : public testing::TestWithParam<PictureCase>
{
};

} // namespace

// A cell's picture lies where its position puts it, over the table's colour and under the
// text; the other cells keep the table's colour, which the views draw themselves then.
TEST_P(TablePictures, LieUnderTheTextOverTheTableColour)
{
    const PictureCase &c = GetParam();
    TableDoc t([](TRVTable::Properties &p) { p.Color = QColor(0, 0, 255); });
    for (const TRVCellBox &box : TableCellBoxes(t.table.TextTable())) {
        TRVTable::CellProperties cell = t.table.GetCellProperties(box.Row, box.Col);
        cell.Color = QColor();
        t.table.SetCellProperties(box.Row, box.Col, cell);
    }
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(QColor(255, 0, 0));
    TRVTable::CellProperties cell = t.table.GetCellProperties(2, 1);
    cell.BackgroundImage = picture;
    cell.BackgroundStyle = c.style;
    ASSERT_TRUE(t.table.SetCellProperties(2, 1, cell));

    const QImage image = t.Draw(true);
    const QList<TRVCellBox> boxes = TableCellBoxes(t.table.TextTable());
    const auto box = std::find_if(boxes.begin(), boxes.end(),
                                  [](const TRVCellBox &b) { return b.Row == 2 && b.Col == 1; });
    ASSERT_NE(box, boxes.end());
    const QRect cellRect = box->Rect.toAlignedRect().adjusted(1, 1, -1, -1);
    const QColor red(255, 0, 0);
    EXPECT_EQ(image.pixelColor(cellRect.topLeft()) == red, c.cornerIsPicture);
    // The cell's text "x" is at its left, away from the centre.
    EXPECT_EQ(image.pixelColor(cellRect.center()) == red, c.centreIsPicture);
    EXPECT_FALSE(Ink(image, cellRect).isEmpty()) << "the text is drawn over the picture";
    const auto other = std::find_if(boxes.begin(), boxes.end(),
                                    [](const TRVCellBox &b) { return b.Row == 0 && b.Col == 0; });
    EXPECT_EQ(image.pixelColor(other->Rect.toAlignedRect().topLeft() + QPoint(1, 1)),
              QColor(0, 0, 255));
}

INSTANTIATE_TEST_SUITE_P(
    Positions, TablePictures,
    testing::Values(PictureCase{"none", TRVTable::rvbsColor, false, false},
                    PictureCase{"stretched", TRVTable::rvbsStretched, true, true},
                    PictureCase{"tiled", TRVTable::rvbsTiled, true, true},
                    PictureCase{"centred", TRVTable::rvbsCentered, false, true}),
    [](const auto &info) { return std::string(info.param.name); });

namespace {

struct TurnCase
{
    const char *name;
    int rotation;
    bool upright; // the text's ink is higher than wide
};

void PrintTo(const TurnCase &c, std::ostream *os)
{
    *os << c.name;
}

class TableTurnedCells : public testing::TestWithParam<TurnCase>
{
};

} // namespace

// A turned cell's text runs along the cell: up or down for a quarter turn, across for none
// or a half turn.
TEST_P(TableTurnedCells, DrawTheirTextAlongTheTurn)
{
    TableDoc t;
    TRVData data = t.table.Cell(1, 1);
    data.Clear();
    data.AddText(QStringLiteral("MMMMMM"), 0, 0);
    // Rows high enough for the turned text.
    TRVData high = t.table.Cell(1, 2);
    high.Clear();
    for (int k = 0; k < 6; ++k) {
        high.AddText(QStringLiteral("line"), 0, 0);
    }
    TRVTable::CellProperties cell = t.table.GetCellProperties(1, 1);
    cell.Rotation = GetParam().rotation;
    ASSERT_TRUE(t.table.SetCellProperties(1, 1, cell));

    const QImage image = t.Draw(true);
    const QList<TRVCellBox> boxes = TableCellBoxes(t.table.TextTable());
    const auto box = std::find_if(boxes.begin(), boxes.end(),
                                  [](const TRVCellBox &b) { return b.Row == 1 && b.Col == 1; });
    ASSERT_NE(box, boxes.end());
    // Inside the cell's borders.
    const QRect ink = Ink(image, box->Rect.toAlignedRect().adjusted(2, 2, -2, -2));
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_EQ(ink.height() > ink.width(), GetParam().upright)
        << ink.width() << " x " << ink.height();
}

INSTANTIATE_TEST_SUITE_P(Turns, TableTurnedCells,
                         testing::Values(TurnCase{"none", 0, false}, TurnCase{"up", 90, true},
                                         TurnCase{"upsideDown", 180, false},
                                         TurnCase{"down", 270, true}),
                         [](const auto &info) { return std::string(info.param.name); });

// A cell's own border colour is drawn around it, also where the cells share their borders.
TEST(TableCellBorders, AreDrawnInTheCellsColour)
{
    TableDoc t;
    TRVTable::CellProperties cell = t.table.GetCellProperties(2, 2);
    cell.Color = QColor();
    cell.BorderColor = QColor(255, 0, 0);
    ASSERT_TRUE(t.table.SetCellProperties(2, 2, cell));
    const QImage image = t.Draw(true);
    const QList<TRVCellBox> boxes = TableCellBoxes(t.table.TextTable());
    const auto box = std::find_if(boxes.begin(), boxes.end(),
                                  [](const TRVCellBox &b) { return b.Row == 2 && b.Col == 2; });
    ASSERT_NE(box, boxes.end());
    const QRect red = Extent(image, QColor(255, 0, 0));
    ASSERT_FALSE(red.isEmpty());
    EXPECT_TRUE(box->Rect.adjusted(-2, -2, 2, 2).contains(QRectF(red)));
}
