#include "app/window/BrailleFont.h"

#include "app/window/BrailleGeometry.h"
#include "common/QtPrinters.h"
#include "common/TestPaths.h"

#include <QFont>
#include <QFontDatabase>
#include <QPainterPath>
#include <QRawFont>
#include <bit>
#include <gtest/gtest.h>

namespace {

// The North American Braille ASCII cells of U+2800 to U+283F, in code point order.
const QString kBrailleAscii
    = QStringLiteral(" A1B'K2L@CIF/MSP\"E3H9O6R^DJG>NTQ,*5<-U8V.%[$+X!&;:4\\0Z7(_?W]#Y)=");

class BrailleFontTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(font.Load(ShippedDataPath(QStringLiteral("fonts/TVBraille6.ttf"))))
            << font.Error().toStdString();
        QFont f(QString::fromLatin1(kBrailleScreenFontFamily));
        f.setPixelSize(100);
        raw = QRawFont::fromFont(f);
    }

    QPainterPath PathOf(char32_t ch) const
    {
        const QList<quint32> glyphs = raw.glyphIndexesForString(QString::fromUcs4(&ch, 1));
        return glyphs.isEmpty() ? QPainterPath() : raw.pathForGlyph(glyphs.first());
    }

    TBrailleScreenFont font;
    QRawFont raw;
};

TEST_F(BrailleFontTest, LoadsUnderItsFamilyName)
{
    EXPECT_TRUE(font.Families().contains(QStringLiteral("TVBraille 6 dots")));
    ASSERT_TRUE(raw.isValid());
    EXPECT_EQ(raw.familyName(), QStringLiteral("TVBraille 6 dots"));
    EXPECT_TRUE(raw.supportsCharacter(QLatin1Char('a')));
    EXPECT_TRUE(raw.supportsCharacter(char32_t(0x2801)));
}

TEST_F(BrailleFontTest, EveryCellHasItsDotsInBothCasesAndInUnicode)
{
    for (int pattern = 0; pattern < 64; ++pattern) {
        const char32_t unicode = 0x2800 + pattern;
        const char32_t ascii = kBrailleAscii.at(pattern).unicode();
        ASSERT_TRUE(raw.supportsCharacter(unicode)) << pattern;
        ASSERT_TRUE(raw.supportsCharacter(ascii)) << pattern;
        const QPainterPath cell = PathOf(unicode);
        // One closed contour per raised dot.
        EXPECT_EQ(cell.toSubpathPolygons().size(), std::popcount(unsigned(pattern))) << pattern;
        EXPECT_EQ(PathOf(ascii), cell) << "Braille ASCII " << char(ascii);
        if (ascii >= 0x40 && ascii <= 0x5E) {
            EXPECT_EQ(PathOf(ascii + 0x20), cell) << "lower case of " << char(ascii);
        }
    }
}

TEST_F(BrailleFontTest, EightDotCellsHaveDotsSevenAndEightBelowTheSix)
{
    for (int pattern = 64; pattern < 256; ++pattern) {
        const char32_t unicode = 0x2800 + pattern;
        ASSERT_TRUE(raw.supportsCharacter(unicode)) << pattern;
        EXPECT_EQ(PathOf(unicode).toSubpathPolygons().size(), std::popcount(unsigned(pattern)))
            << pattern;
    }
    const QRectF dot3 = PathOf(0x2804).boundingRect();
    const QRectF dot7 = PathOf(0x2840).boundingRect();
    const QRectF dot8 = PathOf(0x2880).boundingRect();
    EXPECT_GT(dot7.center().y(), dot3.center().y());
    EXPECT_NEAR(dot7.center().x(), dot3.center().x(), 1.0);
    EXPECT_GT(dot8.center().x(), dot7.center().x());
}

TEST_F(BrailleFontTest, DotOneIsTopLeftAndDotSixBottomRight)
{
    const QRectF dot1 = PathOf(0x2801).boundingRect();
    const QRectF dot6 = PathOf(0x2820).boundingRect();
    EXPECT_LT(dot1.center().x(), dot6.center().x());
    EXPECT_LT(dot1.center().y(), dot6.center().y()); // y grows downwards
}

TEST_F(BrailleFontTest, CellMeasuresTallerThanWide)
{
    float width = 0;
    float height = 0;
    MeasureBrailleCell(QString::fromLatin1(kBrailleScreenFontFamily), 20, width, height);
    EXPECT_GT(width, 3.0f);
    EXPECT_GT(height, width);
}

TEST(BrailleFont, MissingFileFailsAndReleaseForgetsTheFont)
{
    TBrailleScreenFont font;
    EXPECT_FALSE(font.Load(QStringLiteral("/nonexistent/TVBraille6.ttf")));
    EXPECT_FALSE(font.IsLoaded());
    EXPECT_FALSE(font.Error().isEmpty());
    ASSERT_TRUE(font.Load(ShippedDataPath(QStringLiteral("fonts/TVBraille6.ttf"))));
    font.Release();
    EXPECT_FALSE(font.IsLoaded());
    EXPECT_FALSE(QFontDatabase::families().contains(QStringLiteral("TVBraille 6 dots")));
}

} // namespace
