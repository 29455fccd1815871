/*
 * Tests the dialog that turns a picture into pure black and white at an adjustable brightness. The
 * state is checked first: how a slider position decides the colour of a pixel, and how a mouse
 * position on the track becomes a slider position. The last test then works the real slider by key
 * and mouse and takes the result after OK.
 */
#include "common/QtPrinters.h"
#include "common/ScopedLocalizer.h"
#include "dialogs/format/DlgInsPic.h"

#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <gtest/gtest.h>

namespace {

constexpr QRgb Black = 0xFF000000;
constexpr QRgb White = 0xFFFFFFFF;

// One pixel colour at one slider position, with the black or white it must turn into.
struct ThresholdCase
{
    const char *name;
    int position;
    QRgb color;
    QRgb expected;
};

class InsertPictureThreshold : public testing::TestWithParam<ThresholdCase>
{
};

// The threshold is twice the position; a lightness equal to it stays white.
TEST_P(InsertPictureThreshold, PositionSetsTheLightnessCut)
{
    const ThresholdCase &c = GetParam();
    TInsertPictureState state;
    state.Before = QImage(2, 1, QImage::Format_ARGB32);
    state.Before.fill(c.color);
    state.Position = c.position;
    // Converted so that pixel gives an opaque value that can be compared with Black and White,
    // whatever format After returns.
    const QImage after = state.After().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(after.size(), QSize(2, 1));
    EXPECT_EQ(after.pixel(1, 0), c.expected);
}

// The values fit a lightness scale of 0 to 240. At position 60 the cut is 120: grey 127 comes to
// about 119.5 and rounds to 120, so it is white, while 126 comes to 119 and is black. At position
// 120 the cut is 240, which only full white reaches; (255, 255, 253) comes to 239. Transparent
// pixels turn white whatever their colour.
INSTANTIATE_TEST_SUITE_P(
    Cases, InsertPictureThreshold,
    testing::Values(ThresholdCase{"greyAtTheStartIsWhite", 60, qRgb(127, 127, 127), White},
                    ThresholdCase{"redAtTheStartIsWhite", 60, qRgb(255, 0, 0), White},
                    ThresholdCase{"darkerGreyAtTheStartIsBlack", 60, qRgb(126, 126, 126), Black},
                    ThresholdCase{"positionZeroIsAllWhite", 0, qRgb(0, 0, 0), White},
                    ThresholdCase{"lastPositionAsTheTranslator", 120, qRgb(255, 255, 253), Black},
                    ThresholdCase{"whiteStaysWhiteAtTheEnd", 120, qRgb(255, 255, 255), White},
                    ThresholdCase{"transparentIsWhite", 120, qRgba(0, 0, 0, 0), White}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(InsertPictureDialog, PressesJumpAcrossTheWholeTrack)
{
    // The track runs from x = 16 to x = 292, which is 276 pixels for 120 positions or 2.3 pixels
    // each, so x = 39 gives 23 / 2.3 = 10. Positions outside the track are clamped to 0 and 120.
    EXPECT_EQ(TInsertPictureState::PositionAtX(16), 0);
    EXPECT_EQ(TInsertPictureState::PositionAtX(39), 10);
    EXPECT_EQ(TInsertPictureState::PositionAtX(292), 120);
    EXPECT_EQ(TInsertPictureState::PositionAtX(2), 0) << "kept in range";
    EXPECT_EQ(TInsertPictureState::PositionAtX(296), 120) << "kept in range";
}

TEST(InsertPictureDialog, ShowsTheSizeAndGivesTheWholePictureBack)
{
    TScopedLocalizer english;
    QImage picture(130, 100, QImage::Format_RGB32);
    picture.fill(Qt::white);
    // A single black pixel in the far corner shows whether the result covers the whole picture,
    // since a cut-out of the middle would lose it.
    picture.setPixel(129, 99, qRgb(0, 0, 0));
    TfrmInsertPicture dialog;
    dialog.SetPicture(picture);
    dialog.show();

    EXPECT_EQ(dialog.findChild<QLabel *>("lblWidth")->text(), QStringLiteral("Width: 130"));
    EXPECT_EQ(dialog.findChild<QLabel *>("lblHeight")->text(), QStringLiteral("Height: 100"));
    EXPECT_EQ(dialog.findChild<QLabel *>("lblBrightness")->text(), QStringLiteral("Brightness 60"));
    auto *track = dialog.findChild<QSlider *>("trkBrightness");
    ASSERT_NE(track, nullptr);
    // A page step is 10 positions, down from the starting value of 60.
    QTest::keyClick(track, Qt::Key_PageDown);
    EXPECT_EQ(dialog.findChild<QLabel *>("lblBrightness")->text(), QStringLiteral("Brightness 50"));
    // The end of the track, so one click goes straight to 120 instead of moving by a page step.
    QTest::mouseClick(track, Qt::LeftButton, {}, QPoint(292, track->height() / 2));
    EXPECT_EQ(track->value(), 120);

    dialog.findChild<QPushButton *>("btnOK")->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    const QImage after = dialog.AfterImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(after.size(), QSize(130, 100)) << "the full picture, not the preview's middle";
    EXPECT_EQ(after.pixel(129, 99), Black);
    EXPECT_EQ(after.pixel(0, 0), White);
}

} // namespace
