#include "common/QtPrinters.h"
#include "platform/richview/model/RVDocument.h"
#include "platform/richview/model/TVBItemInfo.h"
#include "translation/BrailleConverter.h"
#include "translation/QtgGraphic.h"
#include "translation/TranslationTestSupport.h"

#include <gtest/gtest.h>

namespace {

constexpr QRgb Black = 0xFF000000;
constexpr QRgb White = 0xFFFFFFFF;

// A picture of `width` x 2 pixels: black at (0, 0), (255, 255, 253) at (1, 0), which is short
// of white, and transparent at (1, 1); white elsewhere.
QImage Picture(int width)
{
    QImage image(width, 2, QImage::Format_ARGB32);
    image.fill(White);
    image.setPixel(0, 0, Black);
    image.setPixel(1, 0, qRgb(255, 255, 253));
    image.setPixel(1, 1, qRgba(0, 0, 0, 0));
    return image;
}

class PictureTranslation : public testing::Test
{
protected:
    void SetUp() override
    {
        UseTestTableFolders();
        settings.BrailleOptions().DefaultCode = StoredTable("en-ueb-g1.ctb");
        settings.BrailleOptions().DisFile = QStringLiteral("unicode.dis");
        print.Body().Clear();
    }

    // "ab" then a picture carrying the checkpoint "pic", translated into Braille.
    TRVData TranslatePicture(int width)
    {
        print.Body().AddText(QStringLiteral("ab"), 0, 0);
        TRVGraphicItemInfo picture;
        picture.Image = Picture(width);
        picture.AltText = QStringLiteral("a map");
        picture.Tag = QStringLiteral("kept");
        print.Body().AddItem(picture);
        print.Body().SetItemCheckpoint(1, {QStringLiteral("pic"), QString()});
        int caret = 0;
        EXPECT_TRUE(translator.TranslateDoc(print.Body(), braille.Body(), caret, cdToBraille));
        return braille.Body();
    }

    TTactileOptions &Tactile() { return settings.Config().TactileOptions(); }

    TSettingsScope settings;
    TRVDocument print;
    TRVDocument braille;
    TLouisTranslator translator;
};

struct OptionCase
{
    const char *name;
    bool convertAll;
    bool keepOriginal;
    int maxWidth;
    int expectedStyle; // of the item after "ab"; 0: none
};

class PictureTranslationOptions : public PictureTranslation,
                                  public testing::WithParamInterface<OptionCase>
{
};

TEST_P(PictureTranslationOptions, ConvertKeepOrDrop)
{
    const OptionCase &c = GetParam();
    Tactile().ConvertAllImages = c.convertAll;
    Tactile().KeepOrgPicture = c.keepOriginal;
    Tactile().MaxWidth = c.maxWidth;
    const TRVData target = TranslatePicture(10);
    ASSERT_EQ(target.ItemCount(), c.expectedStyle ? 2 : 1);
    const int last = target.ItemCount() - 1;
    EXPECT_EQ(target.GetItemCheckpoint(last)->Name, QStringLiteral("pic"))
        << "the checkpoint goes to the last item, the picture's or the one before";
    if (!c.expectedStyle) {
        return;
    }
    EXPECT_EQ(target.GetItemStyle(1), c.expectedStyle);
    const auto item = target.GetItem(1);
    const auto &picture = dynamic_cast<const TRVGraphicItemInfo &>(*item);
    EXPECT_EQ(picture.Tag, QStringLiteral("kept"));
    EXPECT_EQ(picture.AltText, QStringLiteral("a map"));
    if (c.expectedStyle == rvsPicture) {
        EXPECT_EQ(picture.Image, Picture(10)) << "copied unchanged";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Options, PictureTranslationOptions,
    testing::Values(OptionCase{"exactlyMaxWidthIsConverted", true, false, 10, rvsTactileGraphic},
                    OptionCase{"oneOverIsKept", true, true, 9, rvsPicture},
                    OptionCase{"oneOverIsDropped", true, false, 9, 0},
                    OptionCase{"notConvertingKeeps", false, true, 100, rvsPicture},
                    OptionCase{"neitherDrops", false, false, 100, 0}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(PictureTranslation, ResolutionOneGivesSevenPixelsADotWithDiscsOfThree)
{
    Tactile().ConvertAllImages = true;
    Tactile().MaxWidth = 100;
    translator.SetGraphicRes(1);
    const TRVData target = TranslatePicture(3);
    const auto item = target.GetItem(1);
    const auto &graphic = dynamic_cast<const TTVBGraphicItemInfo &>(*item);
    EXPECT_EQ(graphic.GraphicRes, 1);
    const QImage dots = graphic.Image.convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(dots.size(), QSize(21, 14));
    // Threshold 240: pure black and the nearly white pixel are dots; transparent is white.
    EXPECT_EQ(dots.pixel(1, 1), Black);
    EXPECT_EQ(dots.pixel(8, 1), Black);
    EXPECT_EQ(dots.pixel(15, 1), White) << "pure white stays blank";
    EXPECT_EQ(dots.pixel(8, 8), White) << "transparent counts as white";
    EXPECT_EQ(dots.pixel(4, 4), White) << "the disc fills only the block's top-left corner";
}

TEST_F(PictureTranslation, BackTranslationReducesATactileGraphicByItsOwnResolution)
{
    // Resolution 2: nine pixels a dot position, 27 x 18 pixels for 3 x 2 dots.
    QImage oneBit(3, 2, QImage::Format_RGB32);
    oneBit.fill(White);
    oneBit.setPixel(2, 1, Black);
    TQtgGraphic qtg;
    qtg.SetPicRes(9);
    QImage dots = oneBit;
    qtg.ZoomIn(dots);
    TTVBGraphicItemInfo graphic(dots, rvvaBaseline);
    graphic.GraphicRes = 2;
    braille.Body().Clear();
    braille.Body().AddItem(graphic);

    int caret = 0;
    ASSERT_TRUE(translator.TranslateDoc(braille.Body(), print.Body(), caret, cdToPrint));
    ASSERT_EQ(print.Body().GetItemStyle(0), rvsPicture);
    const auto item = print.Body().GetItem(0);
    const QImage plain = dynamic_cast<const TRVGraphicItemInfo &>(*item).Image.convertToFormat(
        QImage::Format_RGB32);
    ASSERT_EQ(plain.size(), QSize(3, 2));
    EXPECT_EQ(plain.pixel(2, 1), Black);
    EXPECT_EQ(plain.pixel(0, 0), White);
}

} // namespace
