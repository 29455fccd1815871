/*
 * Checks the layered picture model through what it shows and what it reports. Most tests build a
 * picture from simple shapes at known positions, run an operation on the selection and then read
 * back layer fields or count black pixels in the flattened result. The helpers at the top do the
 * counting and build the layers, so their coordinates explain the numbers in the tests. The last
 * test covers the shape list that the shape layers draw from.
 */
#include "platform/imaging/LayeredImage.h"

#include "common/QtPrinters.h"
#include "platform/imaging/ShapeList.h"

#include <QImage>
#include <gtest/gtest.h>
#include <string>

namespace {

bool Black(const QImage &image, int x, int y)
{
    // Alpha is part of the comparison, so a transparent pixel does not count as black.
    return image.pixel(x, y) == 0xff000000;
}

// The area must lie within the image, because QImage::pixel gives no defined result outside it.
int BlackCount(const QImage &image, QRect area)
{
    int count = 0;
    // QRect's bottom and right are the last row and column inside it, so <= covers exactly width
    // times height pixels.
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
    // An unfilled shape keeps the layer's default fill and border colours.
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
    // Merging turns the outline into pixels of the background, which is what the fill then has to
    // stop at. The outline takes columns and rows 4 and 27, leaving 5 to 26 inside, which is 22 x
    // 22.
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
    // Same kind of filled square as the one above, so the missing 400 pixels can only come from
    // Visible.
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
    // All 20 x 20 pixels are black, border included, so the shape fills its rectangle to the last
    // row and column.
    EXPECT_EQ(BlackCount(flat, {10, 10, 20, 20}), 400);
    EXPECT_EQ(BlackCount(flat, {40, 40, 20, 20}), 0);
    // The centre of the ellipse, 15 pixels in from the left and top of its 30 x 30 box: grey 100
    // falls on the black side.
    EXPECT_TRUE(Black(flat, 55, 15));
    EXPECT_FALSE(Black(flat, 55, 0)) << "the light border is no dot";
    for (int y = 0; y < flat.height(); ++y) {
        for (int x = 0; x < flat.width(); ++x) {
            const QRgb p = flat.pixel(x, y);
            // Smoothed edges would leave greys, so every pixel has to be one of the two values.
            // The ASSERT ends the test at the first wrong one instead of reporting thousands.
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
        // A value of -1 means that no exact count is given and that the rows of the hatch are
        // checked instead.
        int expectedInside; // black pixels strictly inside the 22 x 22 square
    };
    for (const Case &c : {Case{"solid", Qt::SolidPattern, 22 * 22}, Case{"clear", Qt::NoBrush, 0},
                          Case{"horizontal", Qt::HorPattern, -1}}) {
        TLayeredImage image = SquareOnBackground();
        // Filling with NoBrush also reports success, though it leaves the inside white.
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
            // If every black pixel belongs to a full row, the two counts agree; a single partly
            // black row makes inside larger.
            EXPECT_EQ(fullRows * 22, inside) << c.name;
        }
        // The strip covers columns 30 to 39, to the right of the outline at 27.
        EXPECT_EQ(BlackCount(flat, {30, 0, 10, 40}), 0) << c.name << ": the fill stays inside";
    }
    TLayeredImage image = SquareOnBackground();
    EXPECT_FALSE(image.FloodFill(-1, 3, Qt::SolidPattern));
}

TEST(LayeredImage, UndoKeepsThirtySteps)
{
    TLayeredImage image;
    // Five more changes than the limit, so the oldest steps have to drop out.
    for (int i = 0; i < 35; ++i) {
        image.AddLayer(ShapeLayer(shapeRectangle, {i, 0, 2, 2}, true));
    }
    EXPECT_EQ(image.LayersCount(), 36);
    int undone = 0;
    while (image.Undo()) {
        ++undone;
    }
    EXPECT_EQ(undone, TLayeredImage::UndoLimit);
    // 36 layers less 30 undone additions leave 6: the first five additions can no longer be taken
    // back.
    EXPECT_EQ(image.LayersCount(), 6);
    EXPECT_TRUE(image.Redo());
    EXPECT_EQ(image.LayersCount(), 7);
    // 29 undone steps are still waiting for redo at this point.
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
    // One step down would swap the layer with the background, so the move is refused.
    EXPECT_FALSE(image.MoveCurrentLayer(-1));
    EXPECT_TRUE(image.MoveCurrentLayer(1));
    EXPECT_EQ(image.Layer(2).Shape, shapeEllipse);
    // The selection follows the moved layer to its new index rather than staying at 1.
    EXPECT_EQ(image.CurrentLayer(), 2);
    EXPECT_TRUE(image.RemoveLayer(2));
    // The removed layer was the topmost, so the index has to fall back to one that still exists.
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
    // A cell is 2 dots wide and 3 high, with one empty column and row after it, which makes 3 x 4.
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
    // Two full cells of 6 dots. The layer's Width and Height still say 3 x 4, so the drawing
    // follows the text and is not cut to them.
    EXPECT_EQ(BlackCount(picture, picture.rect()), 12);
    EXPECT_EQ(BlackCount(picture, {2, 1, 2, 3}), 6);
    // The second cell of the second line starts at 2 + 3 = 5 across and 1 + 4 = 5 down.
    EXPECT_EQ(BlackCount(picture, {5, 5, 2, 3}), 6);
}

// Three filled squares: layer 1 at (10, 10) 10 x 10, layer 2 at (30, 20) 4 x 6, layer 3 at
// (50, 50) 8 x 8.
TLayeredImage ThreeSquares()
{
    TLayeredImage image;
    image.NewImage(75, 75);
    image.AddLayer(ShapeLayer(shapeRectangle, {10, 10, 10, 10}, true));
    image.AddLayer(ShapeLayer(shapeRectangle, {30, 20, 4, 6}, true));
    image.AddLayer(ShapeLayer(shapeRectangle, {50, 50, 8, 8}, true));
    return image;
}

TEST(LayeredImage, GroupsAreSelectedAndMovedTogetherAsOneStep)
{
    TLayeredImage image = ThreeSquares();
    // The second argument names the current layer, which must not be confused with the number of
    // layers.
    image.SelectLayers({1, 2}, 2);
    EXPECT_FALSE(image.UngroupSelected()) << "nothing grouped yet";
    ASSERT_TRUE(image.GroupSelected());
    image.SetCurrentLayer(1);
    EXPECT_EQ(image.SelectedLayers(), QList<int>({1, 2})) << "choosing one selects its group";

    image.ChangeLayer(3, [](TImageLayer &layer) { layer.Locked = true; });
    image.SelectAll();
    // The move succeeds for the unlocked layers even though a locked one is selected with them.
    ASSERT_TRUE(image.MoveSelected(3, -2));
    EXPECT_EQ(image.Layer(1).Rect().topLeft(), QPoint(13, 8));
    EXPECT_EQ(image.Layer(2).Rect().topLeft(), QPoint(33, 18));
    EXPECT_EQ(image.Layer(3).Rect().topLeft(), QPoint(50, 50)) << "a locked layer stays";
    // One undo has to bring back both layers, so the move of a whole selection is a single step.
    ASSERT_TRUE(image.Undo());
    EXPECT_EQ(image.Layer(1).Rect().topLeft(), QPoint(10, 10));
    EXPECT_EQ(image.Layer(2).Rect().topLeft(), QPoint(30, 20));

    image.SetCurrentLayer(2);
    ASSERT_TRUE(image.UngroupSelected());
    // Choosing the layer again shows whether its group is really gone, since choosing a grouped
    // layer would select both.
    image.SetCurrentLayer(2);
    EXPECT_EQ(image.SelectedLayers(), QList<int>({2}));
    image.DeselectAll();
    // With nothing selected the current layer is reported as 0, the background, but the selection
    // itself is empty and there is nothing to move.
    EXPECT_EQ(image.CurrentLayer(), 0);
    EXPECT_TRUE(image.SelectedLayers().isEmpty());
    EXPECT_FALSE(image.MoveSelected(1, 1));
}

struct AlignCase
{
    const char *name;
    TLayerAlign align;
    bool withPicture; // only layer 2 selected: it lines up with the 75 x 75 picture
    // Each alignment changes one axis only, so the other coordinate stays at 30 or 20.
    QPoint moved;     // where layer 2 (30, 20, 4 x 6) goes
};

class LayerAlignTest : public testing::TestWithParam<AlignCase>
{
};

TEST_P(LayerAlignTest, LinesUpWithTheCurrentLayerOrThePicture)
{
    const AlignCase &c = GetParam();
    TLayeredImage image = ThreeSquares();
    if (c.withPicture) {
        image.SetCurrentLayer(2);
    } else {
        // Layer 1 is current and therefore the reference; layer 2 is the one that moves.
        image.SelectLayers({1, 2}, 1);
    }
    ASSERT_TRUE(image.AlignSelected(c.align));
    EXPECT_EQ(image.Layer(2).Rect(), QRect(c.moved, QSize(4, 6)));
    EXPECT_EQ(image.Layer(1).Rect(), QRect(10, 10, 10, 10)) << "the reference stays";
    EXPECT_FALSE(image.AlignSelected(c.align)) << "aligned already: no undo step";
}

// Against layer 1, HCenter gives 10 + (10 - 4) / 2 = 13 and Bottom gives 10 + 10 - 6 = 14. Against
// the picture, HCenter gives (75 - 4) / 2 = 35, rounded down, and Bottom gives 75 - 6 = 69.
INSTANTIATE_TEST_SUITE_P(
    Edges, LayerAlignTest,
    testing::Values(AlignCase{"Left", TLayerAlign::Left, false, {10, 20}},
                    AlignCase{"HCenter", TLayerAlign::HCenter, false, {13, 20}},
                    AlignCase{"Right", TLayerAlign::Right, false, {16, 20}},
                    AlignCase{"Top", TLayerAlign::Top, false, {30, 10}},
                    AlignCase{"VCenter", TLayerAlign::VCenter, false, {30, 12}},
                    AlignCase{"Bottom", TLayerAlign::Bottom, false, {30, 14}},
                    AlignCase{"PictureLeft", TLayerAlign::Left, true, {0, 20}},
                    AlignCase{"PictureHCenter", TLayerAlign::HCenter, true, {35, 20}},
                    AlignCase{"PictureBottom", TLayerAlign::Bottom, true, {30, 69}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(LayeredImage, RotateFlipAndMatchChangeTheSelectedLayers)
{
    TLayeredImage image = ThreeSquares();
    image.SetCurrentLayer(1);
    EXPECT_FALSE(image.MatchSelected(Qt::Horizontal)) << "needs two layers";
    // Layer 2 is current, so its 4 x 6 size is the one given to the others.
    image.SelectLayers({1, 2, 3}, 2);
    ASSERT_TRUE(image.MatchSelected(Qt::Horizontal));
    EXPECT_EQ(image.Layer(1).Width, 4);
    EXPECT_EQ(image.Layer(3).Width, 4);
    ASSERT_TRUE(image.MatchSelected(Qt::Vertical));
    EXPECT_EQ(image.Layer(1).Height, 6);

    image.SetCurrentLayer(1);
    ASSERT_TRUE(image.RotateSelected(90));
    EXPECT_EQ(image.Layer(1).Rotation, 90);
    ASSERT_TRUE(image.RotateSelected(-90));
    ASSERT_TRUE(image.RotateSelected(-90));
    // 90 less 90 is 0, and another 90 less wraps to 270 instead of becoming -90.
    EXPECT_EQ(image.Layer(1).Rotation, 270);
    EXPECT_EQ(image.Layer(2).Rotation, 0);

    // An image layer with one black pixel at its top left shows it at the other corners.
    TLayeredImage flipped;
    flipped.NewImage(10, 10);
    TImageLayer dot;
    dot.Bitmap = QImage(4, 3, QImage::Format_ARGB32);
    dot.Bitmap.fill(Qt::white);
    dot.Bitmap.setPixel(0, 0, 0xff000000);
    dot.PosX = 2;
    dot.PosY = 5;
    dot.Width = 4;
    dot.Height = 3;
    flipped.AddLayer(dot);
    // No selection call is needed, as the layer just added is the selected one.
    ASSERT_TRUE(flipped.FlipSelected(Qt::Horizontal));
    // The layer covers columns 2 to 5 and rows 5 to 7. Flipping moves the dot within that box,
    // first to (5, 5) and then to (5, 7), while the box stays in place.
    EXPECT_TRUE(Black(flipped.Flatten(), 5, 5));
    ASSERT_TRUE(flipped.FlipSelected(Qt::Vertical));
    EXPECT_TRUE(Black(flipped.Flatten(), 5, 7));
    EXPECT_EQ(BlackCount(flipped.Flatten(), {0, 0, 10, 10}), 1);
    // Flipping both ways again has to restore the first position, so the flips toggle.
    ASSERT_TRUE(flipped.FlipSelected(Qt::Horizontal));
    ASSERT_TRUE(flipped.FlipSelected(Qt::Vertical));
    EXPECT_TRUE(Black(flipped.Flatten(), 2, 5));
}

TEST(LayeredImage, CopyRemoveAndPasteKeepLayersAndGroupsApart)
{
    TLayeredImage image = ThreeSquares();
    image.SelectLayers({2, 3}, 3);
    ASSERT_TRUE(image.GroupSelected());
    // The copies are held outside the picture, so they can still be pasted after their layers are
    // removed.
    const std::vector<TImageLayer> copies = image.CopySelected();
    ASSERT_EQ(copies.size(), 2u);
    ASSERT_TRUE(image.RemoveSelected());
    EXPECT_EQ(image.LayersCount(), 2);
    EXPECT_EQ(image.CurrentLayer(), 1);

    ASSERT_TRUE(image.PasteLayers(copies));
    ASSERT_TRUE(image.PasteLayers(copies));
    // Two layers remained and each paste adds two on top: 2 and 3 first, then 4 and 5.
    ASSERT_EQ(image.LayersCount(), 6);
    EXPECT_EQ(image.CurrentLayer(), 5);
    EXPECT_EQ(image.SelectedLayers(), QList<int>({4, 5}));
    EXPECT_EQ(image.Layer(2).Rect(), QRect(30, 20, 4, 6));
    EXPECT_EQ(image.Layer(2).Group, image.Layer(3).Group);
    EXPECT_NE(image.Layer(2).Group, image.Layer(4).Group) << "each paste is a group of its own";
    // Had both pastes kept the copied group number, choosing layer 3 would select all four pasted
    // layers.
    image.SetCurrentLayer(3);
    EXPECT_EQ(image.SelectedLayers(), QList<int>({2, 3}));
    // A paste of two layers is one undo step, so the count drops from 6 to 4.
    ASSERT_TRUE(image.Undo());
    EXPECT_EQ(image.LayersCount(), 4);
    EXPECT_FALSE(image.PasteLayers({}));
}

TEST(LayeredImage, FrontAndBackStayAboveTheBackground)
{
    TLayeredImage image = ThreeSquares();
    image.SetCurrentLayer(1);
    ASSERT_TRUE(image.MoveCurrentLayerToEnd(true));
    EXPECT_EQ(image.CurrentLayer(), 3);
    EXPECT_EQ(image.Layer(3).Rect(), QRect(10, 10, 10, 10));
    // Already at the front, so nothing changes and the call reports it.
    EXPECT_FALSE(image.MoveCurrentLayerToEnd(true));
    ASSERT_TRUE(image.MoveCurrentLayerToEnd(false));
    // The lowest place a layer can reach is 1, directly above the background.
    EXPECT_EQ(image.CurrentLayer(), 1);
    EXPECT_EQ(image.Layer(1).Rect(), QRect(10, 10, 10, 10));
    image.SetCurrentLayer(0);
    EXPECT_FALSE(image.MoveCurrentLayerToEnd(true));
}

TEST(ShapeList, NamesOrderAndModifiers)
{
    EXPECT_EQ(ShapeName(shapeFirstPicked), "5-Point Star");
    EXPECT_EQ(ShapeName(shapeEarth), "Earth");
    EXPECT_EQ(ShapeName(shapeCustomStar), "Custom Star");
    // ShapeCount is one past the last valid shape, and such a number gives an empty name.
    EXPECT_EQ(ShapeName(ShapeCount), "");
    int withModifier = 0;
    for (int shape = 0; shape < ShapeCount; ++shape) {
        withModifier += ShapeTakesModifier(shape) ? 1 : 0;
        // Modifier 0 must give a usable path for every shape, including those that take a
        // modifier.
        const QPainterPath path = ShapePath(shape, 0, QRectF(0, 0, 50, 50));
        EXPECT_FALSE(path.isEmpty()) << ShapeName(shape).toStdString();
        // One unit of slack on each side of the 50 x 50 box allows for small overshoots of the
        // outline.
        EXPECT_TRUE(QRectF(-1, -1, 52, 52).contains(path.boundingRect()))
            << ShapeName(shape).toStdString();
    }
    EXPECT_EQ(withModifier, 9);
    // A custom shape with 5 sides has 5 corners.
    EXPECT_EQ(ShapePath(shapeCustomShape, 5, QRectF(0, 0, 50, 50)).toFillPolygon().size(), 6);
}

} // namespace
