/*
 * Saves layered pictures, loads them again and checks that nothing is lost, on disk as well as in
 * the byte form used for the clipboard. SampleImage supplies a picture with one layer of each of
 * several kinds and with unusual values in their fields. The failure tests feed damaged input to
 * the same TLayerFile calls and check that the target keeps its state and that an error text is
 * set.
 */
#include "platform/imaging/LayerFile.h"

#include "common/QtPrinters.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Gives five layers: the background as 0, then shape, line, text and polyline. Most values set
// here are meant to differ from a plain layer, so that a field dropped on the way shows up in the
// comparison. A new layer field needs a value here and a check in the round trip test.
TLayeredImage SampleImage()
{
    TLayeredImage image;
    image.NewImage(30, 20);
    // This pixel lives in the background's bitmap, and the tests use it to see that bitmaps
    // survive.
    image.DrawPixel(3, 4, true);
    TImageLayer shape;
    shape.Kind = TLayerKind::Shape;
    shape.Shape = 16;
    shape.ShapeModifier = 7;
    shape.PosX = 2;
    shape.PosY = 3;
    shape.Width = 12;
    shape.Height = 10;
    shape.Rotation = 30;
    shape.FillColor = Qt::black;
    shape.Name = "star";
    shape.FlipH = true;
    shape.Group = 2;
    image.AddLayer(shape);
    TImageLayer line; // drawn backwards, up and to the left
    line.Kind = TLayerKind::Line;
    line.PosX = 25;
    line.PosY = 15;
    // Negative sizes must survive as they are: the line runs from (25, 15) to (17, 12), and
    // storing absolute values would turn it around.
    line.Width = -8;
    line.Height = -3;
    line.FlipV = true;
    line.Group = 2;
    image.AddLayer(line);
    TImageLayer text;
    text.Kind = TLayerKind::Text;
    text.Text = "ab\ncd";
    text.Locked = true;
    text.Width = 6;
    text.Height = 8;
    text.PosX = 20;
    image.AddLayer(text);
    TImageLayer polyline;
    polyline.Kind = TLayerKind::Polyline;
    polyline.Points = {{0, 0}, {5, 5}, {9, 1}};
    polyline.Closed = true;
    // A hidden layer leaves no trace in the flattened picture, so only the field checks can show
    // that it was kept.
    polyline.Visible = false;
    image.AddLayer(polyline);
    image.SetCurrentLayer(1);
    return image;
}

TEST(LayerFile, LayeredFileRoundTripsEveryLayer)
{
    QTemporaryDir dir;
    const QString fileName = dir.filePath("Graphic.ien");
    const TLayeredImage original = SampleImage();
    TLayerFile file;
    ASSERT_TRUE(file.Save(original, fileName)) << file.Error().toStdString();

    TLayeredImage loaded;
    // The extra layer gives the target an undo step and a modified state, so the checks below show
    // that loading clears both.
    loaded.AddLayer({}); // replaced, with its undo list
    ASSERT_TRUE(file.Load(loaded, fileName)) << file.Error().toStdString();
    // This has to stop the test on a mismatch, since the loop reads loaded layers by the
    // original's indexes.
    ASSERT_EQ(loaded.LayersCount(), original.LayersCount());
    EXPECT_EQ(loaded.CurrentLayer(), 1);
    EXPECT_FALSE(loaded.CanUndo());
    EXPECT_FALSE(loaded.Modified());
    for (int i = 0; i < original.LayersCount(); ++i) {
        const TImageLayer &a = original.Layer(i);
        const TImageLayer &b = loaded.Layer(i);
        EXPECT_EQ(int(b.Kind), int(a.Kind)) << i;
        EXPECT_EQ(b.Name, a.Name) << i;
        EXPECT_EQ(b.Rect(), a.Rect()) << i;
        EXPECT_EQ(b.Rotation, a.Rotation) << i;
        EXPECT_EQ(b.Visible, a.Visible) << i;
        EXPECT_EQ(b.Locked, a.Locked) << i;
        EXPECT_EQ(b.Selectable, a.Selectable) << i;
        EXPECT_EQ(b.FillColor, a.FillColor) << i;
        EXPECT_EQ(b.Shape, a.Shape) << i;
        EXPECT_EQ(b.ShapeModifier, a.ShapeModifier) << i;
        EXPECT_EQ(b.Points, a.Points) << i;
        EXPECT_EQ(b.Closed, a.Closed) << i;
        EXPECT_EQ(b.Text, a.Text) << i;
        EXPECT_EQ(b.FontName, a.FontName) << i;
        EXPECT_EQ(b.Group, a.Group) << i;
        EXPECT_EQ(b.FlipH, a.FlipH) << i;
        EXPECT_EQ(b.FlipV, a.FlipV) << i;
    }
    // The loop compares no bitmaps, so the background's pixels are covered only by this
    // comparison.
    EXPECT_EQ(loaded.Flatten(), original.Flatten());
}

// The clipboard carries layers as the bytes of a layer file, read back with the same checks.
TEST(LayerFile, PackedLayersUnpackAsTheyWereAndBadBytesChangeNothing)
{
    const TLayeredImage original = SampleImage();
    TLayerFile file;
    // The current layer is passed beside the layers: 2 here, although SampleImage selects 1, so
    // the value read back must come from the bytes.
    const QByteArray bytes = file.Pack(original.Layers(), 2);
    ASSERT_FALSE(bytes.isEmpty()) << file.Error().toStdString();
    std::vector<TImageLayer> layers;
    int current = 0;
    ASSERT_TRUE(file.Unpack(bytes, layers, current)) << file.Error().toStdString();
    EXPECT_EQ(current, 2);
    ASSERT_EQ(layers.size(), original.Layers().size());
    EXPECT_EQ(layers[2].Rect(), original.Layer(2).Rect());
    EXPECT_EQ(layers[0].Bitmap.pixel(3, 4), 0xff000000);

    // Empty input, junk and a valid start cut off after 40 bytes each have to fail before the
    // target is touched. The vector holds one layer beforehand, so both clearing it and appending
    // to it would be noticed.
    for (const QByteArray &bad : {QByteArray(), QByteArray("PK\x03\x04junk"), bytes.left(40)}) {
        std::vector<TImageLayer> kept(1);
        EXPECT_FALSE(file.Unpack(bad, kept, current));
        EXPECT_FALSE(file.Error().isEmpty());
        EXPECT_EQ(kept.size(), 1u);
    }
}

TEST(LayerFile, OtherExtensionsSaveFlatAndOpenAsALayer)
{
    QTemporaryDir dir;
    const QString fileName = dir.filePath("flat.png");
    const TLayeredImage original = SampleImage();
    TLayerFile file;
    ASSERT_TRUE(file.Save(original, fileName)) << file.Error().toStdString();
    QImage saved(fileName);
    // QImage treats images of different formats as unequal, so the loaded file is converted before
    // the comparison.
    EXPECT_EQ(saved.convertToFormat(QImage::Format_RGB32), original.Flatten());

    TLayeredImage image;
    ASSERT_TRUE(file.Load(image, fileName));
    // The flat picture does not become the background: it lies above it as layer 1, at its full 30
    // x 20 size.
    EXPECT_EQ(image.LayersCount(), 2);
    EXPECT_EQ(image.Layer(1).Rect(), QRect(0, 0, 30, 20));
    EXPECT_TRUE(image.Layer(1).AspectRatioLocked);
}

// A file that is no layered picture, or is damaged, leaves the picture as it was.
TEST(LayerFile, DamagedForeignOrHugeFilesChangeNothing)
{
    QTemporaryDir dir;
    const QString good = dir.filePath("good.ien");
    TLayerFile file;
    ASSERT_TRUE(file.Save(SampleImage(), good));
    QFile in(good);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QByteArray bytes = in.readAll();

    // The local QFile closes when the lambda returns, so the bytes are on disk before Load opens
    // the path.
    auto write = [&](const char *name, const QByteArray &data) {
        const QString path = dir.filePath(name);
        QFile out(path);
        out.open(QIODevice::WriteOnly);
        out.write(data);
        return path;
    };
    // One pixel over the limit in width only, in a format of one bit a pixel. The PNG itself is
    // valid, so its size is the reason for the refusal.
    QImage huge(TLayeredImage::MaxSide + 1, 1, QImage::Format_Mono);
    huge.fill(1);
    const QString hugePng = dir.filePath("huge.png");
    ASSERT_TRUE(huge.save(hugePng));

    const QStringList bad{write("text.ien", "just text"),
                          write("cut.ien", bytes.left(bytes.size() / 2)),
                          write("flipped.ien", QByteArray(bytes).replace("layer", "lAyer")),
                          dir.filePath("missing.ien"),
                          hugePng,
                          write("junk.png", "junk")};
    for (const QString &path : bad) {
        TLayeredImage image;
        image.AddLayer({});
        // Adding the layer marked the picture as modified. With the flag cleared, a failed load
        // that touches the picture can be noticed.
        image.SetModified(false);
        EXPECT_FALSE(file.Load(image, path)) << path.toStdString();
        EXPECT_FALSE(file.Error().isEmpty()) << path.toStdString();
        EXPECT_EQ(image.LayersCount(), 2) << path.toStdString();
        EXPECT_FALSE(image.Modified()) << path.toStdString();
    }
}

} // namespace
