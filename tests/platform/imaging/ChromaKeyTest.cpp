/*
 * Draws a synthetic picture and checks how its background is found and removed. The lower tests
 * guess a key colour from the border and clear what matches it, on a QImage. The picture tests run
 * the whole removal on a TPicture, then decode the written bytes to see that format, size and
 * pixels agree. Scene supplies the image for nearly all of this, so the pixel positions in the
 * tests follow from its proportions.
 */
#include "platform/imaging/ChromaKey.h"

#include "common/QtPrinters.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace {

constexpr QRgb Sky = qRgb(170, 200, 240);

// A light blue background with a little deterministic noise, a dark ring whose inside is the
// background colour but closed off from the border, and one dark pixel standing alone.
QImage Scene(int width, int height)
{
    // At 40 x 40 the dark square covers 10 to 29 on both axes and the light one inside it 15 to
    // 24. The ring is therefore 5 pixels wide and the lone dark pixel sits at (2, 37).
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The noise runs from -4 to 4, which keeps red within 166 to 174, green within 196 to
            // 204 and blue within 238 to 242.
            const int noise = (x * 7 + y * 13) % 9 - 4;
            image.setPixel(x, y, qRgb(170 + noise, 200 - noise, 240 + noise / 2));
        }
    }
    QPainter painter(&image);
    // Without a pen the rectangles cover exactly the given width and height; an outline would
    // widen the ring.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(20, 20, 20));
    painter.drawRect(width / 4, height / 4, width / 2, height / 2);
    painter.setBrush(QColor(Sky));
    painter.drawRect(width * 3 / 8, height * 3 / 8, width / 4, height / 4);
    painter.end();
    image.setPixel(2, height - 3, qRgb(10, 10, 10));
    return image;
}

TEST(ChromaKey, GuessTakesTheBorderColourNotTheSubjectTouchingIt)
{
    QImage image = Scene(40, 40);
    // The subject reaches the top edge along a few pixels.
    for (int x = 18; x < 22; ++x) {
        // These are 4 of the 156 border pixels, so the guess has to follow the majority: averaging
        // them in would pull the colour away from Sky.
        image.setPixel(x, 0, qRgb(0, 0, 0));
    }
    const TChromaKey key = GuessChromaKey(image);
    EXPECT_LT(ColorDistance(key.Color, Sky), 0.02);
    EXPECT_GT(key.Tolerance, 0.0);
    EXPECT_LT(key.Tolerance, 0.05) << "the noise is small and the black border pixels far off";
}

TEST(ChromaKey, ClearsOnlyWhatConnectsToTheBorder)
{
    const QImage image = Scene(40, 40);
    // The light square inside the ring has exactly the key colour, so only its missing link to the
    // border can keep it.
    const TChromaKey key{Sky, MinBackgroundTolerance};
    const QImage removed = RemoveChromaKey(image, key, false);
    EXPECT_EQ(removed.format(), QImage::Format_ARGB32);
    EXPECT_EQ(qAlpha(removed.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(removed.pixel(39, 20)), 0);
    EXPECT_EQ(removed.pixel(11, 11), qRgb(20, 20, 20)) << "the ring stays";
    EXPECT_EQ(qAlpha(removed.pixel(20, 20)), 255) << "the ring's inside does not reach the border";
    EXPECT_EQ(removed.pixel(2, 37), qRgb(10, 10, 10)) << "specks stay unless asked";

    const QImage cleaned = RemoveChromaKey(image, key, true);
    EXPECT_EQ(qAlpha(cleaned.pixel(2, 37)), 0) << "a lone pixel is a speck";
    // The ring has 20 x 20 - 10 x 10 = 300 pixels, against the single one that is cleared.
    EXPECT_EQ(cleaned.pixel(11, 11), qRgb(20, 20, 20)) << "the ring is no speck";
}

TEST(ChromaKey, TransparentPixelsCountAsBackground)
{
    QImage image(10, 10, QImage::Format_ARGB32);
    // Qt::transparent has the same red, green and blue as the black pixels set below, so alpha
    // alone tells background from subject here.
    image.fill(Qt::transparent);
    image.setPixel(0, 0, Sky);
    image.setPixel(5, 5, qRgb(0, 0, 0));
    image.setPixel(5, 6, qRgb(0, 0, 0));
    image.setPixel(6, 5, qRgb(0, 0, 0));
    image.setPixel(6, 6, qRgb(0, 0, 0));
    // This pixel touches the 2 x 2 block only at a corner.
    image.setPixel(4, 4, qRgb(0, 0, 0));
    const QImage removed = RemoveChromaKey(image, {Sky, MinBackgroundTolerance}, true);
    EXPECT_EQ(qAlpha(removed.pixel(0, 0)), 0) << "reached through the transparent pixels";
    EXPECT_EQ(removed.pixel(5, 5), qRgb(0, 0, 0));
}

struct RemovalCase
{
    const char *name;
    const char *format;
    int width;
    const char *writtenFormat;
    int writtenWidth;
    // When false, the written picture has to be opaque, as JPEG has no alpha channel.
    bool transparent; // else the background is drawn on white
};

class PictureBackground : public testing::TestWithParam<RemovalCase>
{
};

TEST_P(PictureBackground, IsRemovedInThePicturesOwnFormat)
{
    const RemovalCase &c = GetParam();
    TPicture picture;
    picture.Image = Scene(c.width, c.width / 2);
    picture.Format = c.format;
    TPicture result;
    ASSERT_TRUE(RemovePictureBackground(picture, result));
    EXPECT_EQ(result.Format, QByteArray(c.writtenFormat));
    // Scene is half as high as wide, so 3000 x 1500 has to come out as 1024 x 512.
    EXPECT_EQ(result.Image.size(), QSize(c.writtenWidth, c.writtenWidth / 2))
        << "the natural size follows the scaled picture";
    QImage decoded;
    QByteArray detected;
    ASSERT_EQ(DecodePicture(result.Bytes, decoded, &detected), TPictureStatus::Ok);
    EXPECT_EQ(detected, QByteArray(c.writtenFormat));

    const QRgb corner = result.Image.pixel(1, 1);
    if (c.transparent) {
        EXPECT_EQ(qAlpha(corner), 0);
    } else {
        EXPECT_GE(qGray(corner), 245) << "on white, no longer the blue background";
        // The original background has blue about 70 above red, so a difference within 8 means that
        // the tint is gone as well.
        EXPECT_GE(qBlue(corner) - qRed(corner), -8);
        EXPECT_LE(qBlue(corner) - qRed(corner), 8);
    }
    // This is the top row of the ring, midway across its left side. At width 200 the point is (62,
    // 25), where the side covers x from 50 to 74, so a removal that eats into the edge shows up
    // here.
    const QRgb subject = result.Image.pixel(c.writtenWidth * 5 / 16, c.writtenWidth / 8);
    EXPECT_EQ(qAlpha(subject), 255);
    EXPECT_LT(qGray(subject), 60);
}

// The widths 3000 and 1024 lie on both sides of the scaling limit: 1024 itself must pass through
// unscaled.
INSTANTIATE_TEST_SUITE_P(
    Formats, PictureBackground,
    testing::Values(RemovalCase{"wideJpegTo1024", "jpeg", 3000, "jpeg", 1024, false},
                    RemovalCase{"bmpOnWhite", "bmp", 200, "bmp", 200, false},
                    RemovalCase{"png", "png", 200, "png", 200, true},
                    RemovalCase{"gifAsPng", "gif", 200, "png", 200, true},
                    RemovalCase{"exactly1024Stays", "png", 1024, "png", 1024, true}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(PictureBackground, VectorAndIconPicturesAreLeftAlone)
{
    for (const char *format : {"svg", "ico", "wmf"}) {
        TPicture picture;
        picture.Image = Scene(40, 40);
        picture.Format = format;
        TPicture result;
        // A marker value: a refused picture must leave the result as the caller had it.
        result.Format = "kept";
        EXPECT_FALSE(RemovePictureBackground(picture, result)) << format;
        EXPECT_EQ(result.Format, QByteArray("kept"));
    }
}

} // namespace
