#include "translation/BitmapThreshold.h"

#include <gtest/gtest.h>

namespace {

struct LightnessCase
{
    const char *name;
    QRgb color;
    int lightness;
    friend void PrintTo(const LightnessCase &c, std::ostream *os) { *os << c.name; }
};

class ColorLightnessTest : public testing::TestWithParam<LightnessCase>
{
};

QImage Row(const QList<QRgb> &colors)
{
    QImage image(int(colors.size()), 1, QImage::Format_ARGB32);
    for (int x = 0; x < colors.size(); ++x) {
        image.setPixel(x, 0, colors.at(x));
    }
    return image;
}

// '#' for black, '.' for white, per pixel of the first row.
std::string Pattern(const QImage &image)
{
    std::string text;
    for (int x = 0; x < image.width(); ++x) {
        const QRgb c = image.pixel(x, 0) & 0xFFFFFF;
        text += c == 0 ? '#' : c == 0xFFFFFF ? '.' : '?';
    }
    return text;
}

const QList<QRgb> Colors
    = {qRgb(255, 255, 255), qRgb(255, 255, 254), qRgb(255, 255, 253), qRgb(127, 127, 127),
       qRgb(126, 126, 126), qRgb(255, 0, 0),     qRgb(0, 0, 0)};

} // namespace

TEST_P(ColorLightnessTest, OnTheScaleTo240)
{
    EXPECT_EQ(ColorLightness(GetParam().color), GetParam().lightness);
}

INSTANTIATE_TEST_SUITE_P(Colours, ColorLightnessTest,
                         testing::Values(LightnessCase{"white", qRgb(255, 255, 255), 240},
                                         LightnessCase{"almostWhite254", qRgb(255, 255, 254), 240},
                                         LightnessCase{"almostWhite253", qRgb(255, 255, 253), 239},
                                         LightnessCase{"silver", qRgb(192, 192, 192), 181},
                                         LightnessCase{"grey128", qRgb(128, 128, 128), 120},
                                         LightnessCase{"grey127", qRgb(127, 127, 127), 120},
                                         LightnessCase{"red", qRgb(255, 0, 0), 120},
                                         LightnessCase{"blue", qRgb(0, 0, 255), 120},
                                         LightnessCase{"yellow", qRgb(255, 255, 0), 120},
                                         LightnessCase{"darkRed2", qRgb(2, 0, 0), 1},
                                         LightnessCase{"grey1", qRgb(1, 1, 1), 1},
                                         LightnessCase{"darkRed1", qRgb(1, 0, 0), 0},
                                         LightnessCase{"black", qRgb(0, 0, 0), 0},
                                         LightnessCase{"alphaIgnored", qRgba(255, 255, 255, 0),
                                                       240}),
                         [](const auto &info) { return std::string(info.param.name); });

struct ThresholdCase
{
    const char *name;
    int threshold;
    std::string expected; // over Colors
    friend void PrintTo(const ThresholdCase &c, std::ostream *os) { *os << c.name; }
};

class ThresholdBitmapTest : public testing::TestWithParam<ThresholdCase>
{
};

TEST_P(ThresholdBitmapTest, BlackBelowTheThresholdWhiteFromIt)
{
    const QImage source = Row(Colors);
    QImage target(1, 1, QImage::Format_Mono);
    ThresholdBitmap(source, target, quint8(GetParam().threshold));
    EXPECT_EQ(target.format(), QImage::Format_Mono);
    EXPECT_EQ(Pattern(target), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Thresholds, ThresholdBitmapTest,
                         testing::Values(ThresholdCase{"zeroAllWhite", 0, "......."},
                                         ThresholdCase{"dialogStart120", 120, "....#.#"},
                                         ThresholdCase{"translator240", 240, "..#####"},
                                         ThresholdCase{"above240AllBlack", 241, "#######"}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(ThresholdBitmap, TargetTakesTheSourceSizeAndKeepsItsFormat)
{
    QImage source(7, 5, QImage::Format_RGB32);
    source.fill(qRgb(10, 10, 10));
    const QImage before = source.copy();

    for (const QImage::Format format :
         {QImage::Format_Mono, QImage::Format_Grayscale8, QImage::Format_Indexed8,
          QImage::Format_RGB32, QImage::Format_RGB16}) {
        QImage target(2, 2, format);
        ThresholdBitmap(source, target, 240);
        EXPECT_EQ(target.format(), format);
        EXPECT_EQ(target.size(), QSize(7, 5));
        EXPECT_EQ(target.pixel(6, 4) & 0xFFFFFF, 0u);
    }
    QImage fresh;
    ThresholdBitmap(source, fresh, 240);
    EXPECT_EQ(fresh.format(), QImage::Format_RGB32);
    EXPECT_EQ(source, before);
}

TEST(ThresholdBitmap, TransparentPartsCountAsWhite)
{
    const QImage source = Row({qRgba(0, 0, 0, 0), qRgba(0, 0, 0, 255), qRgba(0, 0, 0, 128)});
    QImage target;
    ThresholdBitmap(source, target, 240);
    EXPECT_EQ(Pattern(target), ".##");
}

TEST(ThresholdBitmap, EmptySourceGivesEmptyTarget)
{
    QImage target(3, 3, QImage::Format_Mono);
    ThresholdBitmap(QImage(), target, 240);
    EXPECT_TRUE(target.isNull());
}
