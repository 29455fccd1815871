/*
 * Checks the background settings at two levels: the plain state object that takes a document's
 * background and its style sheet's colour, and the dialog whose radios, buttons and colour box
 * drive the same rules. Each case calls Init first, then edits or clicks, and reads the outcome
 * through Result. Pictures are made in memory or written as a small PNG into a temporary
 * directory.
 */
#include "common/QtPrinters.h"
#include "dialogs/format/DlgBackground.h"
#include "dialogs/format/FormatControls.h"

#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The sides differ, 6 by 4, so a size check would also notice width and height being swapped.
QImage Picture()
{
    QImage image(6, 4, QImage::Format_RGB32);
    image.fill(Qt::blue);
    return image;
}

TRVBackground WithPicture(int style)
{
    TRVBackground background;
    background.Image = Picture();
    background.Style = style;
    return background;
}

QString WritePicture(const QTemporaryDir &dir)
{
    // The path is usable only while the caller's QTemporaryDir lives, because its destructor
    // removes the directory with the file.
    const QString path = dir.filePath(QStringLiteral("tile.png"));
    Picture().save(path, "PNG");
    return path;
}

} // namespace

TEST(BackgroundState, OkWithoutChangesKeepsACorner)
{
    TBackgroundState state;
    TRVBackground document = WithPicture(rvbgBottomLeft);
    document.Color = QColor(Qt::green);
    state.Init(document, TRVColor::Window());
    // What is shown and what is stored may differ: the corner appears as centred, yet Result must
    // still hold the corner, or a plain OK would move the picture.
    EXPECT_EQ(state.ShownPosition(), rvbgCentered) << "corners are shown centred";
    EXPECT_FALSE(state.Changed());
    EXPECT_EQ(state.Result().Style, rvbgBottomLeft);
    EXPECT_EQ(state.Result().Color, QColor(Qt::green));

    // Choosing a position, or a colour, is a change of that alone.
    state.SetPosition(rvbgStretched);
    state.SetColor(QColor(Qt::yellow));
    EXPECT_TRUE(state.Changed());
    EXPECT_EQ(state.Result().Style, rvbgStretched);
    EXPECT_EQ(state.Result().Color, QColor(Qt::yellow));
    // The picture has to survive both setters, which touch only the style and the colour.
    EXPECT_EQ(state.Result().Image, Picture());
}

// A document without a colour of its own shows its style sheet's colour and takes it on OK,
// even when nothing else changed; one with a colour keeps it.
TEST(BackgroundState, ADocumentWithoutAColourTakesItsStyleSheetsOnOk)
{
    const struct
    {
        const char *name;
        TRVColor document;
        TRVColor style;
        TRVColor result;
        // True where the resulting colour differs from the document's own, so OK has something to
        // apply although the user edited nothing.
        bool changed;
    } cases[] = {
        {"noColourWindowStyle", TRVColor(), TRVColor::Window(), TRVColor::Window(), true},
        {"noColourYellowStyle", TRVColor(), QColor(Qt::yellow), QColor(Qt::yellow), true},
        {"ownColour", QColor(Qt::red), TRVColor::Window(), QColor(Qt::red), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The background has no picture and no edits follow, so the colour alone decides what
        // Changed reports.
        TRVBackground document;
        document.Color = c.document;
        TBackgroundState state;
        state.Init(document, c.style);
        EXPECT_EQ(state.Sample().Color, c.result);
        EXPECT_EQ(state.Result().Color, c.result);
        EXPECT_EQ(state.Changed(), c.changed);
    }
}

TEST(BackgroundState, OpeningAPictureTilesItAndClearKeepsThePosition)
{
    QTemporaryDir dir;
    TBackgroundState state;
    state.Init(TRVBackground(), TRVColor::Window());
    ASSERT_EQ(state.OpenPicture(WritePicture(dir)), TPictureStatus::Ok);
    // No position was set by hand; opening the picture is what selects tiling.
    EXPECT_EQ(state.ShownPosition(), rvbgTiledAndScrolled);
    EXPECT_EQ(state.Result().Image.size(), QSize(6, 4));
    EXPECT_EQ(state.Result().ImageFormat, QByteArray("png"));

    // A file that does not read changes nothing.
    const QString broken = dir.filePath(QStringLiteral("broken.png"));
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
    // Closing flushes the bytes to disk before OpenPicture reads the file by its path.
    file.close();
    EXPECT_NE(state.OpenPicture(broken), TPictureStatus::Ok);
    // The picture opened earlier is still there after the failed read.
    EXPECT_TRUE(state.HasPicture());

    TBackgroundState clearing;
    clearing.Init(WithPicture(rvbgStretched), TRVColor::Window());
    clearing.ClearPicture();
    EXPECT_TRUE(clearing.Changed());
    EXPECT_FALSE(clearing.Result().HasPicture());
    EXPECT_EQ(clearing.Result().Style, rvbgStretched);
}

TEST(BackgroundDialog, RadiosAndPictureButtonsFollowTheSample)
{
    QTemporaryDir dir;
    TfrmBackground dialog;
    // A corner position has no radio of its own in this check, so the centre radio is expected to
    // be the one marked.
    dialog.Init(WithPicture(rvbgTopRight), TRVColor::Window());
    auto *center = dialog.findChild<QRadioButton *>(QStringLiteral("radCenter"));
    auto *tiles = dialog.findChild<QRadioButton *>(QStringLiteral("radTiles"));
    auto *none = dialog.findChild<QRadioButton *>(QStringLiteral("radNone"));
    auto *save = dialog.findChild<QPushButton *>(QStringLiteral("btnSave"));
    auto *clear = dialog.findChild<QPushButton *>(QStringLiteral("btnClear"));
    ASSERT_TRUE(center && tiles && none && save && clear);
    EXPECT_TRUE(center->isChecked());
    EXPECT_TRUE(save->isEnabled());

    // click() runs the connected slots before it returns, so the button states can be checked
    // straight away.
    clear->click();
    EXPECT_FALSE(save->isEnabled());
    EXPECT_FALSE(clear->isEnabled());
    EXPECT_TRUE(center->isChecked()) << "the position stays";

    // Moves the position away from the centre first, showing that opening a picture switches to
    // tiles even from "none".
    none->click();
    ASSERT_TRUE(dialog.OpenPicture(WritePicture(dir)));
    EXPECT_TRUE(tiles->isChecked());
    EXPECT_TRUE(clear->isEnabled());
    EXPECT_EQ(dialog.Result().Style, rvbgTiledAndScrolled);
}

// "Auto" is the window colour, kept as that system colour: a document without a colour of its
// own opens on it when its style sheet has the window colour, and OK gives it that colour.
TEST(BackgroundDialog, AutoIsTheWindowColour)
{
    TfrmBackground dialog;
    dialog.Init(TRVBackground(), TRVStyle().Color);
    auto *color = dialog.findChild<TRVColorBox *>(QStringLiteral("cboColor"));
    ASSERT_NE(color, nullptr);
    EXPECT_EQ(color->currentIndex(), 0);
    EXPECT_EQ(dialog.Result().Color, TRVColor::Window());

    // The same dialog is initialised again, and the colour box found earlier stays in use, so Init
    // must refill the controls and not recreate them.
    dialog.Init(TRVBackground{QColor(Qt::red)}, TRVColor::Window());
    color->setCurrentIndex(0);
    // Qt emits activated only for a user's choice, not for setCurrentIndex, so the signal is sent
    // by hand to make the dialog take the entry.
    emit color->activated(0);
    EXPECT_EQ(dialog.Result().Color, TRVColor::Window());
}
