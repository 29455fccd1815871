#include "platform/imaging/LayeredImage.h"

#include "common/QtPrinters.h"
#include "platform/imaging/ShapeList.h"

#include <QImage>
#include <gtest/gtest.h>
#include <string>

namespace {

bool Black(const QImage &image, int x, int y)
{
    return image.pixel(x, y) == 0xff000000;
}

int BlackCount(const QImage &image, QRect area)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            count += Black(image, x, y) ? 1 : 0;
        }
    }
    return count;
}

TImageLayer ShapeLayer(int shape, QRect rect, bool filled)
{
    TImageLayer layer;
    layer.Kind = TLayerKind::Shape;
    layer.Shape = shape;
    layer.PosX = rect.x();
    layer.PosY = rect.y();
    layer.Width = rect.width();
    layer.Height = rect.height();
    if (filled) {
        layer.FillColor = Qt::black;
    }
    return layer;
}

// A closed square outline on the background, to fill inside.
TLayeredImage SquareOnBackground()
{
    TLayeredImage image;
    image.NewImage(40, 40);
    image.AddLayer(ShapeLayer(shapeRectangle, {4, 4, 24, 24}, false));
    image.MergeAll();
    return image;
}

TEST(LayeredImage, FlattensVisibleLayersToBlackAndWhite)
{
    TLayeredImage image;
    EXPECT_EQ(image.LayersCount(), 1);
    EXPECT_EQ(QSize(image.Width(), image.Height()), QSize(75, 75));
    EXPECT_FALSE(image.Modified());

    image.AddLayer(ShapeLayer(shapeRectangle, {10, 10, 20, 20}, true));
    TImageLayer hidden = ShapeLayer(shapeRectangle, {40, 40, 20, 20}, true);
    hidden.Visible = false;
    image.AddLayer(hidden);
    TImageLayer grey = ShapeLayer(shapeEllipse, {40, 0, 30, 30}, false);
    grey.FillColor = QColor(100, 100, 100); // darker than middle grey: a dot
    grey.BorderColor = QColor(200, 200, 200);
    image.AddLayer(grey);
    EXPECT_TRUE(image.Modified());

    const QImage flat = image.Flatten();
    EXPECT_EQ(flat.size(), QSize(75, 75));
    EXPECT_EQ(BlackCount(flat, {10, 10, 20, 20}), 400);
    EXPECT_EQ(BlackCount(flat, {40, 40, 20, 20}), 0);
    EXPECT_TRUE(Black(flat, 55, 15));
    EXPECT_FALSE(Black(flat, 55, 0)) << "the light border is no dot";
    for (int y = 0; y < flat.height(); ++y) {
        for (int x = 0; x < flat.width(); ++x) {
            const QRgb p = flat.pixel(x, y);
            ASSERT_TRUE(p == 0xff000000 || p == 0xffffffff) << x << "," << y;
        }
    }
}

TEST(LayeredImage, FloodFillsSolidHatchedOrNotAtAll)
{
    struct Case
    {
        const char *name;
        Qt::BrushStyle style;
        int expectedInside; // black pixels strictly inside the 22 x 22 square
    };
    for (const Case &c : {Case{"solid", Qt::SolidPattern, 22 * 22}, Case{"clear", Qt::NoBrush, 0},
                          Case{"horizontal", Qt::HorPattern, -1}}) {
        TLayeredImage image = SquareOnBackground();
        ASSERT_TRUE(image.FloodFill(15, 15, c.style)) << c.name;
        const QImage flat = image.Flatten();
        const int inside = BlackCount(flat, {5, 5, 22, 22});
        if (c.expectedInside >= 0) {
            EXPECT_EQ(inside, c.expectedInside) << c.name;
        } else {
            // Whole rows of the hatch, and rows left white between them.
            EXPECT_GT(inside, 0) << c.name;
            EXPECT_LT(inside, 22 * 22 / 2) << c.name;
            int fullRows = 0;
            for (int y = 5; y < 27; ++y) {
                fullRows += BlackCount(flat, {5, y, 22, 1}) == 22 ? 1 : 0;
            }
            EXPECT_EQ(fullRows * 22, inside) << c.name;
        }
        EXPECT_EQ(BlackCount(flat, {30, 0, 10, 40}), 0) << c.name << ": the fill stays inside";
    }
    TLayeredImage image = SquareOnBackground();
    EXPECT_FALSE(image.FloodFill(-1, 3, Qt::SolidPattern));
}

TEST(LayeredImage, UndoKeepsThirtySteps)
{
    TLayeredImage image;
    for (int i = 0; i < 35; ++i) {
        image.AddLayer(ShapeLayer(shapeRectangle, {i, 0, 2, 2}, true));
    }
    EXPECT_EQ(image.LayersCount(), 36);
    int undone = 0;
    while (image.Undo()) {
        ++undone;
    }
    EXPECT_EQ(undone, TLayeredImage::UndoLimit);
    EXPECT_EQ(image.LayersCount(), 6);
    EXPECT_TRUE(image.Redo());
    EXPECT_EQ(image.LayersCount(), 7);
    image.ChangeLayer(1, [](TImageLayer &layer) { layer.PosX = 50; });
    EXPECT_FALSE(image.CanRedo()) << "a new change drops what could be redone";
}

TEST(LayeredImage, BackgroundStaysAtTheBottom)
{
    TLayeredImage image;
    EXPECT_FALSE(image.RemoveLayer(0));
    image.AddLayer(ShapeLayer(shapeEllipse, {0, 0, 5, 5}, true));
    image.AddLayer(ShapeLayer(shapeRectangle, {0, 0, 5, 5}, true));
    image.SetCurrentLayer(1);
    EXPECT_FALSE(image.MoveCurrentLayer(-1));
    EXPECT_TRUE(image.MoveCurrentLayer(1));
    EXPECT_EQ(image.Layer(2).Shape, shapeEllipse);
    EXPECT_EQ(image.CurrentLayer(), 2);
    EXPECT_TRUE(image.RemoveLayer(2));
    EXPECT_EQ(image.CurrentLayer(), 1);
}

TEST(LayeredImage, BrailleTextDrawsEachCellAsItsDots)
{
    TImageLayer text;
    text.Kind = TLayerKind::Text;
    text.Text = "a";
    text.FontSize = 30; // the size does not scale Braille cells
    text.PosX = 2;
    text.PosY = 1;
    EXPECT_EQ(TLayeredImage::TextSize(text), QSize(3, 4));
    text.Width = 3;
    text.Height = 4;
    QImage picture = TLayeredImage::RenderLayer(text, {10, 10});
    EXPECT_EQ(BlackCount(picture, picture.rect()), 1);
    EXPECT_TRUE(Black(picture, 2, 1)) << "dot 1";

    // "=" is the full cell; the second line starts 4 pixels lower, the second cell 3 further.
    text.Text = "=\n =";
    EXPECT_EQ(TLayeredImage::TextSize(text), QSize(6, 8));
    picture = TLayeredImage::RenderLayer(text, {10, 10});
    EXPECT_EQ(BlackCount(picture, picture.rect()), 12);
    EXPECT_EQ(BlackCount(picture, {2, 1, 2, 3}), 6);
    EXPECT_EQ(BlackCount(picture, {5, 5, 2, 3}), 6);
}

TEST(ShapeList, NamesOrderAndModifiers)
{
    EXPECT_EQ(ShapeName(shapeFirstPicked), "5-Point Star");
    EXPECT_EQ(ShapeName(shapeEarth), "Earth");
    EXPECT_EQ(ShapeName(shapeCustomStar), "Custom Star");
    EXPECT_EQ(ShapeName(ShapeCount), "");
    int withModifier = 0;
    for (int shape = 0; shape < ShapeCount; ++shape) {
        withModifier += ShapeTakesModifier(shape) ? 1 : 0;
        const QPainterPath path = ShapePath(shape, 0, QRectF(0, 0, 50, 50));
        EXPECT_FALSE(path.isEmpty()) << ShapeName(shape).toStdString();
        EXPECT_TRUE(QRectF(-1, -1, 52, 52).contains(path.boundingRect()))
            << ShapeName(shape).toStdString();
    }
    EXPECT_EQ(withModifier, 9);
    // A custom shape with 5 sides has 5 corners.
    EXPECT_EQ(ShapePath(shapeCustomShape, 5, QRectF(0, 0, 50, 50)).toFillPolygon().size(), 6);
}

} // namespace
