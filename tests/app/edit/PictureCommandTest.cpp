#include "CommandWindowFixture.h"
#include "app/window/MainActions.h"
#include "app/window/TVBActions.h"
#include "common/AnsweringActionUI.h"
#include "common/QtPrinters.h"
#include "dialogs/format/DlgImgProp.h"
#include "dialogs/format/DlgInsPic.h"
#include "platform/richview/actions/RVControlPanel.h"
#include "platform/richview/model/TVBItemInfo.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

class PictureCommand : public CommandWindow
{
protected:
    void SetUp() override
    {
        CommandWindow::SetUp();
        fWindow->ControlPanel()->SetUI(&fUI);
        fEditor = Source(dtBrailleRich, {"ab"});
        fEditor->RichViewEdit()->SetCaret(0, 3); // after "ab"
        fAction = fWindow->Actions().tvbInsPicFile;
        fAction->SetMaxWidth(10);
        fAction->SetMaxHeight(10);
    }

    QString WritePicture(int width, int height)
    {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::white);
        image.setPixel(0, 0, qRgb(0, 0, 0));
        const QString fileName = fRoot.filePath(QStringLiteral("picture.png"));
        EXPECT_TRUE(image.save(fileName));
        return fileName;
    }

    // Runs the command on `fileName`; the insert-picture dialog, when it shows, is answered
    // with OK or Cancel and counted.
    void Insert(const QString &fileName, bool ok = true)
    {
        fUI.FileName = fileName;
        QTimer answer;
        answer.setInterval(10);
        QObject::connect(&answer, &QTimer::timeout, [&] {
            if (auto *dialog
                = qobject_cast<TfrmInsertPicture *>(QApplication::activeModalWidget())) {
                ++fDialogs;
                ok ? dialog->accept() : dialog->reject();
            }
        });
        answer.start();
        fAction->ExecuteTarget(fEditor);
    }

    int Count() const { return fEditor->Document()->Body().ItemCount(); }

    TAnsweringActionUI fUI;
    TSRichViewEditor *fEditor = nullptr;
    TTVBActionInsertPicture *fAction = nullptr;
    int fDialogs = 0;
};

struct LimitCase
{
    const char *name;
    int width;
    int height;
    bool accepted;
};

class PictureCommandLimits : public PictureCommand, public testing::WithParamInterface<LimitCase>
{
};

TEST_P(PictureCommandLimits, LargerPicturesAreRefusedBeforeTheDialog)
{
    const LimitCase &c = GetParam();
    Insert(WritePicture(c.width, c.height));
    EXPECT_EQ(fDialogs, c.accepted ? 1 : 0);
    EXPECT_EQ(fUI.Messages.size(), c.accepted ? 0 : 1);
    EXPECT_EQ(Count(), c.accepted ? 2 : 1);
}

INSTANTIATE_TEST_SUITE_P(Limits, PictureCommandLimits,
                         testing::Values(LimitCase{"exactlyTheLimits", 10, 10, true},
                                         LimitCase{"onePixelTooWide", 11, 10, false},
                                         LimitCase{"onePixelTooHigh", 10, 11, false}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(PictureCommand, APictureBecomesATactileGraphicInOneUndoStep)
{
    fAction->SetGraphicRes(2);
    Insert(WritePicture(4, 3));
    ASSERT_EQ(Count(), 2);
    const auto item = fEditor->Document()->Body().GetItem(1);
    const auto &graphic = dynamic_cast<const TTVBGraphicItemInfo &>(*item);
    EXPECT_EQ(graphic.GraphicRes, 2);
    EXPECT_EQ(graphic.Image.size(), QSize(36, 27)) << "a nine-pixel grid at resolution 2";
    EXPECT_EQ(graphic.Image.pixel(2, 2), qRgb(0, 0, 0));
    EXPECT_EQ(graphic.Image.pixel(11, 2), qRgb(255, 255, 255));

    fEditor->Document()->TextDocument(rvdpBody)->undo();
    EXPECT_EQ(Count(), 1);
}

TEST_F(PictureCommand, CancellingTheDialogLeavesNothing)
{
    QTextDocument *text = fEditor->Document()->TextDocument(rvdpBody);
    const int steps = text->availableUndoSteps();
    Insert(WritePicture(4, 3), false);
    EXPECT_EQ(fDialogs, 1);
    EXPECT_EQ(Count(), 1);
    EXPECT_EQ(text->availableUndoSteps(), steps);
}

TEST_F(PictureCommand, AQtgFileIsInsertedWithoutDialogOrLimits)
{
    // One line of 8 cells, wider than the 10-pixel limit once read (16 dot columns).
    const QString fileName = fRoot.filePath(QStringLiteral("dots.qtg"));
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("\x1b"
               "1\r\naaaaaaaa\r\n\x1b]\r\n");
    file.close();
    fAction->SetGraphicRes(2);
    Insert(fileName);
    EXPECT_EQ(fDialogs, 0);
    EXPECT_TRUE(fUI.Messages.isEmpty()) << fUI.Messages.value(0).toStdString();
    ASSERT_EQ(Count(), 2);
    const auto item = fEditor->Document()->Body().GetItem(1);
    const auto &graphic = dynamic_cast<const TTVBGraphicItemInfo &>(*item);
    EXPECT_EQ(graphic.GraphicRes, 2);
    EXPECT_EQ(graphic.AltText, QStringLiteral("dots.qtg"));
    EXPECT_EQ(graphic.Image.size(), QSize(16 * 9, 9 * 9));
    EXPECT_EQ(graphic.Image.pixel(2, 2), qRgb(0, 0, 0)) << "dot 1 of the first cell";
}

// The item-properties command opens the picture dialog; OK writes the frame in one undo step
// and leaves the tag, which carries link targets, alone.
TEST_F(PictureCommand, ItemPropertiesOfAPictureWritesTheBorderEntryApartFromTheTag)
{
    TSRichViewEditor *tab = Source(dtPrintRich, {"a"});
    TRVGraphicItemInfo picture;
    picture.Image = QImage(20, 10, QImage::Format_RGB32);
    picture.Image.fill(Qt::white);
    picture.Tag = QStringLiteral("#target");
    TRVData body = tab->Document()->Body();
    body.AddItem(picture);
    tab->Format();
    tab->RichViewEdit()->SetSelectionBounds(1, 0, 1, 1);
    ActivateActions();
    TTVBActionItemProperties *action = fWindow->Actions().tvbItemProp;
    ASSERT_TRUE(action->isEnabled());

    QTextDocument *text = tab->Document()->TextDocument(rvdpBody);
    QTimer answer;
    answer.setInterval(10);
    int shown = 0;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (auto *dialog = qobject_cast<TfrmImgProp *>(QApplication::activeModalWidget())) {
            ++shown;
            dialog->findChild<QComboBox *>("cboBorderWidth")->setCurrentIndex(3);
            dialog->findChild<QPushButton *>("btnOk")->click();
        }
    });
    answer.start();
    EXPECT_TRUE(action->Execute());
    answer.stop();
    EXPECT_EQ(shown, 1);
    const auto item = tab->Document()->Body().GetItem(1);
    const auto &changed = dynamic_cast<const TRVGraphicItemInfo &>(*item);
    EXPECT_EQ(changed.BorderEntry, 3);
    EXPECT_EQ(changed.Tag, QStringLiteral("#target"));
    EXPECT_EQ(changed.Width, 20) << "the natural size, now explicit";
    text->undo();
    const auto undone = tab->Document()->Body().GetItem(1);
    EXPECT_EQ(dynamic_cast<const TRVGraphicItemInfo &>(*undone).BorderEntry, -1)
        << "one undo takes the whole change back";
}

} // namespace
