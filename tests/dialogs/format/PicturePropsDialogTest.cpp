/*
 * Tests the state behind the picture properties and the dialog that shows it. The common path is
 * Load from an item, edits to the state, then Store into an item, which is the step that changes
 * the item. Tests of the dialog call ShowState after Load and then work on widgets found by object
 * name. Fields hold display units while the item is checked in pixels, so many expectations are
 * conversions at 96 pixels to the inch.
 */
#include "common/QtPrinters.h"
#include "common/ScopedLocalizer.h"
#include "dialogs/format/DlgImgProp.h"
#include "dialogs/format/FormatControls.h"

#include <QBuffer>
#include <QComboBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// 96 pixels make an inch, 25.4 millimetres.
double Mm(double pixels)
{
    return pixels * 25.4 / 96;
}

// Sets nothing but the image, so a test can tell a natural size from an explicit Width and Height,
// and an absent fill or border entry from a given one.
TRVGraphicItemInfo Picture(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    TRVGraphicItemInfo item;
    item.Image = image;
    return item;
}

// Each row starts from a 200 x 100 picture without an explicit size, opened in millimetres,
// does one thing to the dialog's state and says what OK writes.
struct SizeCase
{
    // Becomes part of the test's name, so it must be unique in the table and hold only letters,
    // digits and underscores.
    const char *name;
    // Runs after Load and before the percentages are compared. It may hold expectations of its own
    // for values on the way, as pixelsAndBack does.
    std::function<void(TPicturePropsState &)> act;
    int width; // written to the item; 0: the natural width
    int height;
    std::optional<int> widthPercent;
    std::optional<int> heightPercent;
};

class PictureSize : public testing::TestWithParam<SizeCase>
{
};

TEST_P(PictureSize, WritesWhatTheFieldsShow)
{
    const SizeCase &c = GetParam();
    TPicturePropsState state;
    state.Load(Picture(200, 100));
    c.act(state);
    EXPECT_EQ(state.WidthPercent(), c.widthPercent);
    EXPECT_EQ(state.HeightPercent(), c.heightPercent);
    // Store gets a new item and not the one loaded, so the sizes compared below come from the
    // state.
    TRVGraphicItemInfo item = Picture(200, 100);
    state.Store(item);
    EXPECT_EQ(item.Width, c.width);
    EXPECT_EQ(item.Height, c.height);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PictureSize,
    testing::Values(
        // Opens at the natural size in millimetres, proportional, and keeps it explicit.
        SizeCase{"naturalSizeAt100", [](TPicturePropsState &) {}, 200, 100, 100, 100},
        SizeCase{"clearedWidthWritesZero",
                 [](TPicturePropsState &s) {
                     // While proportional, one side sets the other, as in
                     // heightLeadsWhenProportional. It goes off first so that the height stays at
                     // 100.
                     s.SetProportional(false);
                     // An empty width is stored as 0, the natural width, which is why the
                     // percentage still reads 100.
                     s.SetWidth(std::nullopt);
                 },
                 0, 100, 100, 100},
        SizeCase{"halfIsProportional", [](TPicturePropsState &s) { s.SetWidthPercent(50); }, 100,
                 50, 50, 50},
        SizeCase{"resetAfterHalf",
                 [](TPicturePropsState &s) {
                     // 50 percent of 200 x 100 gives 100 x 50, and the height follows because the
                     // state opens proportional.
                     s.SetWidthPercent(50);
                     s.Reset();
                 },
                 200, 100, 100, 100},
        SizeCase{"heightLeadsWhenProportional", [](TPicturePropsState &s) { s.SetHeight(Mm(50)); },
                 100, 50, 50, 50},
        SizeCase{"pixelsAndBack",
                 [](TPicturePropsState &s) {
                     s.SetSizeInPixels(true);
                     EXPECT_EQ(s.Width(), 200.0);
                     // 300 of 200 pixels is 150 percent, so the height follows to 150. Going back
                     // to millimetres converts the field to 300 * 25.4 / 96 = 79.375 and leaves
                     // the stored 300 pixels alone.
                     s.SetWidth(300);
                     s.SetSizeInPixels(false);
                     EXPECT_NEAR(*s.Width(), Mm(300), 1e-9);
                 },
                 300, 150, 150, 150}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(PictureProps, ShiftOfTenPercentBecomesALengthAndBack)
{
    TRVGraphicItemInfo item = Picture(50, 200);
    // A percentage of the height: 10 percent of 200 is 20 pixels. The width of 50 would give 5, so
    // the test also settles which side counts.
    item.VShift = 10;
    TPicturePropsState state;
    state.Load(item);
    // Changing the kind converts the value and does not just relabel it: 20 pixels * 72 / 96 = 15
    // points.
    state.SetShiftKind(TPicturePropsState::ShiftLength);
    // 20 pixels, shown in points.
    EXPECT_DOUBLE_EQ(*state.Shift, 15.0);
    // The 15 points go back to whole pixels, and VShiftAbs tells the length from a percentage.
    state.Store(item);
    EXPECT_TRUE(item.VShiftAbs);
    EXPECT_EQ(item.VShift, 20);
    state.SetShiftKind(TPicturePropsState::ShiftPercent);
    EXPECT_DOUBLE_EQ(*state.Shift, 10.0);
}

TEST(PictureProps, BorderEntryLivesApartFromTheTag)
{
    TRVGraphicItemInfo item = Picture(10, 10);
    item.Tag = QStringLiteral("link target");
    TPicturePropsState state;
    state.Load(item);
    EXPECT_EQ(state.BorderEntry, 0) << "a tag that is no number gives entry 0";
    state.BorderEntry = 3;
    state.Store(item);
    EXPECT_EQ(item.Tag, QStringLiteral("link target"));
    EXPECT_EQ(item.BorderEntry, 3);
    // The item holds pixels: 0.75 * 96 / 72 = 1.
    EXPECT_DOUBLE_EQ(item.BorderWidth, 1.0) << "0.75 points";
    state.Load(item);
    EXPECT_EQ(state.BorderEntry, 3);

    // An older file kept the entry in the tag: read it once, while the property is absent.
    TRVGraphicItemInfo older = Picture(10, 10);
    older.Tag = QStringLiteral("4");
    state.Load(older);
    EXPECT_EQ(state.BorderEntry, 4);
    // The tag still reads 4, but once the property is present it wins.
    older.BorderEntry = 2;
    state.Load(older);
    EXPECT_EQ(state.BorderEntry, 2);
}

// A system colour goes through the dialog as that colour, not as the value it shows today. A
// picture without a fill opens on the fill's "Auto", the window colour, which OK writes.
TEST(PictureProps, OkKeepsASystemBorderColourAndAutoFillIsTheWindowColour)
{
    // Declared before the dialog, so it is still in place when the dialog is destroyed.
    TScopedLocalizer english;
    TRVGraphicItemInfo item = Picture(10, 10);
    item.BorderColor = TRVColor::WindowText();
    TfrmImgProp dialog;
    dialog.State().Load(item);
    dialog.ShowState();
    auto *fill = dialog.findChild<TRVColorBox *>("cboFillColor");
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(fill->currentIndex(), 0);
    EXPECT_EQ(fill->AutoValue(), TRVColor::Window());
    dialog.findChild<QPushButton *>("btnOk")->click();
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    // Clicking OK does not write to the item; the caller has to call Store afterwards.
    dialog.State().Store(item);
    EXPECT_EQ(item.BorderColor, TRVColor::WindowText());
    EXPECT_EQ(item.FillColor, TRVColor::Window());
}

TEST(PictureProps, RemovingTheBackgroundOfAWideJpegRenewsTheNaturalSize)
{
    QImage photo(3000, 1500, QImage::Format_RGB32);
    photo.fill(qRgb(170, 200, 240));
    // A dark block in the middle of an even light field gives the removal a clear subject and a
    // clear background.
    for (int y = 500; y < 1000; ++y) {
        for (int x = 1000; x < 2000; ++x) {
            photo.setPixel(x, y, qRgb(20, 20, 20));
        }
    }
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(photo.save(&buffer, "JPEG"));
    TRVGraphicItemInfo item;
    item.Image = photo;
    item.ImageBytes = jpeg;
    item.ImageFormat = "jpeg";
    // Half of 3000 x 1500, so the explicit size opens at 50 percent.
    item.Width = 1500;
    item.Height = 750;

    TPicturePropsState state;
    state.Load(item);
    EXPECT_EQ(state.WidthPercent(), 50);
    ASSERT_TRUE(state.RemoveBackground());
    EXPECT_EQ(state.Picture().Format, QByteArray("jpeg"));
    EXPECT_EQ(state.NaturalWidth(), 1024);
    // The natural width changes under an explicit size that stays, so the percentage has to be
    // worked out again: 1500 * 100 / 1024 = 146.48, which reads 146.
    EXPECT_EQ(state.WidthPercent(), 146) << "1500 pixels of the new 1024";
    state.Store(item);
    EXPECT_EQ(item.Image.width(), 1024);
    EXPECT_EQ(item.ImageFormat, QByteArray("jpeg"));
    EXPECT_EQ(item.Width, 1500) << "the shown size stays";

    // An svg picture is refused. The same state is loaded again, so PictureChanged being false
    // also shows that the removal above leaves no trace.
    TRVGraphicItemInfo vector = Picture(10, 10);
    vector.ImageFormat = "svg";
    state.Load(vector);
    EXPECT_FALSE(state.RemoveBackground());
    EXPECT_FALSE(state.PictureChanged());
}

TEST(PictureProps, CancelAfterChangeLeavesThePicture)
{
    TScopedLocalizer english;
    QTemporaryDir dir;
    const QString other = dir.filePath(QStringLiteral("other.png"));
    // A size unlike the item's 20 x 10, so that a swapped picture shows in the dimensions.
    QImage replacement(7, 9, QImage::Format_RGB32);
    replacement.fill(Qt::red);
    ASSERT_TRUE(replacement.save(other));

    TRVGraphicItemInfo item = Picture(20, 10);
    TfrmImgProp dialog;
    dialog.State().Load(item);
    dialog.ShowState();
    // Changes the dialog's state at once, but not the item, which is why Cancel has nothing to
    // undo.
    ASSERT_TRUE(dialog.ChangePicture(other));
    EXPECT_EQ(dialog.State().NaturalWidth(), 7);
    dialog.findChild<QPushButton *>("btnCancel")->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(item.Image.size(), QSize(20, 10));

    // OK writes the new picture and its file's bytes.
    TfrmImgProp accepted;
    // The same item, still 20 x 10 after the cancelled dialog.
    accepted.State().Load(item);
    accepted.ShowState();
    ASSERT_TRUE(accepted.ChangePicture(other));
    accepted.findChild<QPushButton *>("btnOk")->click();
    accepted.State().Store(item);
    EXPECT_EQ(item.Image.size(), QSize(7, 9));
    EXPECT_EQ(item.ImageFormat, QByteArray("png"));
}

TEST(PictureProps, SideAlignmentsDisableTheShift)
{
    TScopedLocalizer english;
    TfrmImgProp dialog;
    dialog.State().Load(Picture(20, 10));
    dialog.ShowState();
    auto *align = dialog.findChild<QComboBox *>("cboAlignTo");
    auto *shift = dialog.findChild<TRVSpinEdit *>("spnVShift");
    ASSERT_TRUE(align && shift);
    EXPECT_EQ(align->count(), 7);
    // The enumerator serves as a row number, so the rows of the combo box must keep the order of
    // the enumeration.
    align->setCurrentIndex(rvvaLeft);
    EXPECT_FALSE(shift->isEnabled());
    align->setCurrentIndex(rvvaAbsMiddle);
    EXPECT_TRUE(shift->isEnabled());
}

} // namespace
