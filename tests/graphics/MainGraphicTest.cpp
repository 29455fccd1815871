#include "graphics/MainGraphic.h"

#include "common/QtPrinters.h"
#include "graphics/DlgCanvasSize.h"
#include "graphics/GraphicItem.h"
#include "graphics/GraphicMessages.h"
#include "graphics/GraphicRuler.h"
#include "graphics/GraphicView.h"
#include "graphics/LayerList.h"
#include "platform/imaging/LayerFile.h"
#include "platform/imaging/ShapeList.h"
#include "platform/richview/model/TVBItemInfo.h"
#include "translation/QtgGraphic.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Answers the editor's questions and records its messages instead of showing boxes.
class Prompts
{
public:
    explicit Prompts(bool answer = false)
        : Answer(answer)
    {
        fHook.OnMessage
            = [this](QMessageBox::Icon, const QString &, const QString &text) { Messages << text; };
        fHook.OnQuestion = [this](const QString &, const QString &text) {
            Questions << text;
            return Answer;
        };
        SetGraphicMessageHook(&fHook);
    }
    ~Prompts() { SetGraphicMessageHook(nullptr); }

    bool Answer;
    QStringList Messages;
    QStringList Questions;

private:
    TGraphicMessageHook fHook;
};

// A tactile-graphic item whose picture is a dot picture of `dots` at the resolution index.
TTVBGraphicItemInfo GraphicItem(QSize dots, int res)
{
    QImage oneBit(dots, QImage::Format_RGB32);
    oneBit.fill(Qt::white);
    oneBit.setPixel(0, 0, qRgb(0, 0, 0));
    TQtgGraphic qtg;
    qtg.SetPicRes(GraphicResPixels[res >= 0 && res <= 2 ? res : 0]);
    qtg.ZoomIn(oneBit);
    TTVBGraphicItemInfo item(oneBit, rvvaBaseline);
    item.GraphicRes = res;
    item.AltText = "a map";
    return item;
}

struct ExchangeCase
{
    const char *name;
    int res;
    QSize picture; // the item's picture
    QSize canvas;  // in the editor
    int savedRes;
};

class ItemExchangeTest : public testing::TestWithParam<ExchangeCase>
{
};

TEST_P(ItemExchangeTest, OpensAtOnePixelPerDotAndSavesAtTheItemsResolution)
{
    const ExchangeCase &c = GetParam();
    TTVBGraphicItemInfo item = GraphicItem(c.canvas, c.res);
    ASSERT_EQ(item.Image.size(), c.picture);
    TLayeredImage image;
    const TGraphicItemState state = LoadGraphicItem(item, image);
    EXPECT_EQ(state.GraphicRes, c.savedRes);
    EXPECT_EQ(state.AltText, "a map");
    ASSERT_EQ(image.LayersCount(), 2);
    EXPECT_EQ(QSize(image.Width(), image.Height()), c.canvas);
    EXPECT_EQ(image.Layer(1).Rect(), QRect(QPoint(0, 0), c.canvas));
    EXPECT_TRUE(image.Layer(1).AspectRatioLocked);
    EXPECT_FALSE(image.CanUndo());
    EXPECT_EQ(image.Flatten().pixel(0, 0), 0xff000000);

    TTVBGraphicItemInfo saved;
    StoreGraphicItem(image, state, saved);
    const int pixels = GraphicResPixels[c.savedRes];
    EXPECT_EQ(saved.Image.size(), c.canvas * pixels);
    EXPECT_EQ(QSize(saved.Width, saved.Height), c.canvas * pixels);
    EXPECT_EQ(saved.GraphicRes, c.savedRes);
}

INSTANTIATE_TEST_SUITE_P(
    Resolutions, ItemExchangeTest,
    testing::Values(ExchangeCase{"SixPixelsPerDot", 0, {120, 60}, {20, 10}, 0},
                    ExchangeCase{"NinePixelsPerDot", 2, {180, 90}, {20, 10}, 2},
                    // An index outside the table opens and saves as index 0.
                    ExchangeCase{"IndexOutsideTheTable", 7, {120, 60}, {20, 10}, 0}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(CanvasSize, ZeroIsOneAndTextThatIsNoNumberIs100)
{
    EXPECT_EQ(CanvasSizeValue("0"), 1);
    EXPECT_EQ(CanvasSizeValue("40"), 40);
    EXPECT_EQ(CanvasSizeValue("99999999999999999999"), 100);
    EXPECT_EQ(CanvasSizeValue(""), 100);
    TfrmCanvasSize dialog;
    dialog.edtWidth->setText("5");
    EXPECT_FALSE(dialog.btnOK->isEnabled());
    dialog.edtHeight->setText("0");
    EXPECT_TRUE(dialog.btnOK->isEnabled());
    dialog.edtWidth->clear();
    EXPECT_FALSE(dialog.btnOK->isEnabled());
}

class MainGraphicTest : public testing::Test
{
protected:
    void SetUp() override
    {
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        form.activateWindow();
        form.imeEditor->setFocus();
    }

    QAction *Menu(const char *name) { return form.findChild<QAction *>(name); }

    Prompts prompts;
    TfrmMainGraph form;
};

TEST_F(MainGraphicTest, F6VisitsTheParameterPanelOnlyForALayer)
{
    EXPECT_FALSE(form.spnLeft->isEnabled()) << "the background is current";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6);
    EXPECT_EQ(QApplication::focusWidget(), form.lvwLayers);

    form.imeEditor->setFocus();
    Menu("mnuRectTool")->trigger();
    form.imeEditor->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6);
    EXPECT_EQ(QApplication::focusWidget(), form.spnLeft);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6);
    EXPECT_EQ(QApplication::focusWidget(), form.lvwLayers);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6);
    EXPECT_EQ(QApplication::focusWidget(), form.imeEditor);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), form.lvwLayers);
}

TEST_F(MainGraphicTest, ToolLettersActOnlyInTheViewWithoutModifiers)
{
    QTest::keyClick(form.imeEditor, Qt::Key_E);
    EXPECT_TRUE(form.ToolButtons[TfrmMainGraph::toolEllipse]->isChecked());
    QTest::keyClick(form.imeEditor, Qt::Key_R, Qt::ShiftModifier);
    EXPECT_TRUE(form.ToolButtons[TfrmMainGraph::toolEllipse]->isChecked());
    form.lvwLayers->setFocus();
    QTest::keyClick(form.lvwLayers, Qt::Key_R);
    EXPECT_TRUE(form.ToolButtons[TfrmMainGraph::toolEllipse]->isChecked());
    EXPECT_EQ(form.Image().LayersCount(), 1) << "tool buttons add no layer";

    // The release of a key pressed elsewhere, such as a menu's accelerator, chooses nothing.
    form.imeEditor->setFocus();
    QTest::keyRelease(form.imeEditor, Qt::Key_A);
    EXPECT_TRUE(form.ToolButtons[TfrmMainGraph::toolEllipse]->isChecked());
}

TEST_F(MainGraphicTest, ToolsMenuAddsLayersAndThePanelFollows)
{
    EXPECT_TRUE(form.ToolButtons[TfrmMainGraph::toolFill]->isEnabled());
    EXPECT_FALSE(form.spnWidth->isEnabled());

    Menu("mnuPolygonTool")->trigger();
    const TLayeredImage &image = form.Image();
    ASSERT_EQ(image.LayersCount(), 2);
    EXPECT_EQ(image.Layer(1).Shape, shapeCustomShape);
    EXPECT_EQ(image.Layer(1).ShapeModifier, 5);
    EXPECT_EQ(form.spnSides->value(), 5);
    EXPECT_TRUE(form.spnSides->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), form.spnLeft);
    EXPECT_FALSE(form.ToolButtons[TfrmMainGraph::toolFill]->isEnabled());
    EXPECT_TRUE(form.spnWidth->isEnabled());

    Menu("mnuEllipseTool")->trigger();
    EXPECT_EQ(image.Layer(2).Shape, shapeEllipse);
    EXPECT_FALSE(form.spnSides->isEnabled());
    EXPECT_LT(form.pgeShapeParam->sizeHint().height(), form.tabPolylineParam->sizeHint().height())
        << "the shape page leaves the layer list the room the polyline page would take";

    // Typing a position moves the layer.
    QTest::keyClicks(form.spnLeft, "12");
    QTest::keyClick(form.spnLeft, Qt::Key_Return);
    EXPECT_EQ(image.Layer(2).PosX, 12);
}

TEST_F(MainGraphicTest, WidthOfAnAspectLockedLayerKeepsItsShape)
{
    TTVBGraphicItemInfo item = GraphicItem({20, 10}, 0);
    form.SetItem(item);
    form.Image().SetCurrentLayer(1);
    form.spnWidth->setValue(40);
    EXPECT_EQ(form.Image().Layer(1).Rect(), QRect(0, 0, 40, 20));
}

TEST_F(MainGraphicTest, LayerCaptionsFollowAfterTheDelay)
{
    Menu("mnuEllipseTool")->trigger();
    EXPECT_EQ(form.lvwLayers->count(), 1) << "the list waits for changes to settle";
    QTest::qWait(TLayerListView::ReadDelayMs + 100);
    ASSERT_EQ(form.lvwLayers->count(), 2);
    EXPECT_EQ(form.lvwLayers->item(0)->text(), "Layer 1: Ellipse\n0,0 50x50");
    EXPECT_EQ(form.lvwLayers->item(1)->text(), "Background\n0,0 75x75");
    EXPECT_EQ(form.lvwLayers->item(0)->checkState(), Qt::Checked);
    EXPECT_TRUE(form.lvwLayers->item(0)->isSelected());

    form.Image().ChangeLayer(1, [](TImageLayer &layer) {
        layer.Rotation = 30;
        layer.Locked = true;
    });
    EXPECT_EQ(LayerCaption(form.Image(), 1), "Layer 1: Ellipse Locked\n0,0 50x50 30");
    form.Image().ChangeLayer(0, [](TImageLayer &layer) { layer.Locked = true; });
    EXPECT_EQ(LayerCaption(form.Image(), 0), "Background\n0,0 75x75");
}

TEST_F(MainGraphicTest, QtgExportAndImport)
{
    QTemporaryDir dir;
    const QString blank = dir.filePath("blank.qtg");
    ASSERT_TRUE(form.ExportQtg(blank));
    QFile file(blank);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QStringList lines = QString::fromLatin1(file.readAll()).split("\r\n");
    while (!lines.isEmpty() && lines.last().isEmpty()) {
        lines.removeLast();
    }
    ASSERT_EQ(lines.size(), 27) << "25 lines between the two marker lines";
    for (int i = 1; i <= 25; ++i) {
        EXPECT_TRUE(lines[i].trimmed().isEmpty()) << i;
    }

    // A 4 x 3 picture with (0, 0) and (1, 2) black is one cell of dots 1 and 6.
    form.Image().NewImage(4, 3);
    form.Image().DrawPixel(0, 0, true);
    form.Image().DrawPixel(1, 2, true);
    const QString cell = dir.filePath("cell.qtg");
    ASSERT_TRUE(form.ExportQtg(cell));
    QFile cellFile(cell);
    ASSERT_TRUE(cellFile.open(QIODevice::ReadOnly));
    const QStringList cellLines = QString::fromLatin1(cellFile.readAll()).split("\r\n");
    ASSERT_GE(cellLines.size(), 3);
    EXPECT_EQ(cellLines[1], QString(QChar(QtgBrailleChars[0b100001])));

    form.Image().NewImage(30, 30);
    form.ImportQtg(cell);
    ASSERT_EQ(form.Image().LayersCount(), 2);
    const TImageLayer &layer = form.Image().Layer(1);
    EXPECT_EQ(layer.Rect(), QRect(0, 0, 4, 9)) << "the marker lines count in the size";
    const QImage flat = form.Image().Flatten();
    int black = 0;
    for (int y = 0; y < 9; ++y) {
        for (int x = 0; x < 4; ++x) {
            black += flat.pixel(x, y) == 0xff000000 ? 1 : 0;
        }
    }
    EXPECT_EQ(black, 2);
    EXPECT_EQ(flat.pixel(0, 0), 0xff000000);
    EXPECT_EQ(flat.pixel(1, 2), 0xff000000);
}

TEST_F(MainGraphicTest, SaveAndExitStoresWithoutAskingAndOtherClosesAsk)
{
    Menu("mnuRectTool")->trigger();
    Menu("mnuSave")->trigger();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_TRUE(prompts.Questions.isEmpty());

    TfrmMainGraph other;
    other.show();
    other.findChild<QAction *>("mnuEllipseTool")->trigger();
    prompts.Answer = true;
    other.findChild<QAction *>("mnuExit")->trigger();
    EXPECT_EQ(prompts.Questions, QStringList{"Save changes ?"});
    EXPECT_EQ(other.result(), QDialog::Accepted) << "Yes stores the graphic";

    TfrmMainGraph unchanged;
    unchanged.show();
    unchanged.close();
    EXPECT_EQ(prompts.Questions.size(), 1) << "an unchanged picture closes without a question";
    EXPECT_EQ(unchanged.result(), QDialog::Rejected);
}

TEST_F(MainGraphicTest, BadFontSizeAndBadFilesAreReportedAndChangeNothing)
{
    Menu("mnuTextTool")->trigger();
    const int before = form.Image().Layer(1).FontSize;
    form.cboFontSize->setEditText("2.5");
    emit form.cboFontSize->lineEdit()->editingFinished();
    EXPECT_EQ(prompts.Messages.size(), 1);
    EXPECT_EQ(form.Image().Layer(1).FontSize, before);

    QTemporaryDir dir;
    const QString damaged = dir.filePath("damaged.ien");
    QFile out(damaged);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("PK\x03\x04 not really");
    out.close();
    EXPECT_FALSE(form.OpenLayerFile(damaged));
    EXPECT_EQ(prompts.Messages.size(), 2);
    EXPECT_EQ(form.Image().LayersCount(), 2);
    EXPECT_TRUE(form.RecentFiles().isEmpty());
}

TEST_F(MainGraphicTest, LayerFilesGoToTheRecentListAndTheTitle)
{
    QTemporaryDir dir;
    for (int i = 0; i < 10; ++i) {
        const QString name = dir.filePath(QStringLiteral("g%1.ien").arg(i));
        ASSERT_TRUE(form.SaveLayerFile(name));
    }
    const QString first = dir.filePath("g0.ien");
    ASSERT_TRUE(form.OpenLayerFile(first));
    EXPECT_EQ(form.windowTitle(), "Tavren Graphic - " + first);
    EXPECT_EQ(form.RecentFiles().size(), TfrmMainGraph::MaxRecentFiles);
    EXPECT_EQ(form.RecentFiles().first(), first);
    EXPECT_FALSE(form.RecentFiles().contains(dir.filePath("g1.ien")));
}

TEST_F(MainGraphicTest, LayerClipboardCutsCopiesAndPastesLayersAndPictures)
{
    Menu("mnuEllipseTool")->trigger();
    TLayeredImage &image = form.Image();
    image.ChangeLayer(1, [](TImageLayer &layer) { layer.PosX = 7; });
    Menu("actCopy")->trigger();
    EXPECT_TRUE(QGuiApplication::clipboard()->mimeData()->hasImage()) << "for other programs";
    Menu("actPaste")->trigger();
    ASSERT_EQ(image.LayersCount(), 3);
    EXPECT_EQ(image.Layer(2).Shape, shapeEllipse);
    EXPECT_EQ(image.Layer(2).Rect(), QRect(7, 0, 50, 50));
    EXPECT_EQ(image.CurrentLayer(), 2);

    Menu("actCut")->trigger();
    EXPECT_EQ(image.LayersCount(), 2);
    Menu("actPaste")->trigger();
    EXPECT_EQ(image.LayersCount(), 3);

    QImage picture(5, 4, QImage::Format_RGB32);
    picture.fill(Qt::black);
    QGuiApplication::clipboard()->setImage(picture);
    Menu("actPaste")->trigger();
    ASSERT_EQ(image.LayersCount(), 4);
    EXPECT_EQ(image.Layer(3).Kind, TLayerKind::Image);
    EXPECT_EQ(image.Layer(3).Rect(), QRect(0, 0, 5, 4));
    EXPECT_EQ(QApplication::focusWidget(), form.spnLeft) << "placed by typing next";
}

TEST_F(MainGraphicTest, PointsOfLinesAndPolylinesFollowTheMouse)
{
    const int zoom = form.imeEditor->Zoom();
    const auto at
        = [zoom](int x, int y) { return QPoint(x * zoom + zoom / 2, y * zoom + zoom / 2); };
    Menu("mnuLineTool")->trigger(); // from (2, 2), 46 dots across
    TLayeredImage &image = form.Image();
    Menu("actEditLayerPoints")->trigger();
    QTest::mousePress(form.imeEditor, Qt::LeftButton, {}, at(48, 2));
    QTest::mouseMove(form.imeEditor, at(40, 10));
    QTest::mouseRelease(form.imeEditor, Qt::LeftButton, {}, at(40, 10));
    EXPECT_EQ(image.Layer(1).Rect(), QRect(2, 2, 38, 8)) << "the end point moved";
    QTest::mousePress(form.imeEditor, Qt::LeftButton, {}, at(2, 2));
    QTest::mouseRelease(form.imeEditor, Qt::LeftButton, {}, at(6, 0));
    EXPECT_EQ(image.Layer(1).Rect(), QRect(6, 0, 34, 10)) << "the start point moved";
    ASSERT_TRUE(image.Undo());
    EXPECT_EQ(image.Layer(1).Rect(), QRect(2, 2, 38, 8)) << "each drag is one step";

    Menu("mnuPolylineTool")->trigger();
    QTest::mouseClick(form.imeEditor, Qt::LeftButton, {}, at(5, 6));
    QTest::mouseClick(form.imeEditor, Qt::LeftButton, {}, at(9, 3));
    ASSERT_EQ(image.Layer(2).Points.size(), 2);
    ASSERT_EQ(form.lstPoints->count(), 2);
    EXPECT_EQ(form.lstPoints->item(1)->text(), "9,3");
    QTest::mousePress(form.imeEditor, Qt::LeftButton, {}, at(5, 6));
    QTest::mouseRelease(form.imeEditor, Qt::LeftButton, {}, at(1, 1));
    EXPECT_EQ(form.lstPoints->item(0)->text(), "1,1");
}

TEST_F(MainGraphicTest, LayersChosenTogetherInTheListAreGroupedAndAligned)
{
    Menu("mnuRectTool")->trigger();
    Menu("mnuEllipseTool")->trigger();
    TLayeredImage &image = form.Image();
    image.ChangeLayer(2, [](TImageLayer &layer) {
        layer.PosX = 20;
        layer.Width = 10;
    });
    QTest::qWait(TLayerListView::ReadDelayMs + 100);
    form.lvwLayers->setFocus();
    form.lvwLayers->setCurrentRow(0);
    QTest::keyClick(form.lvwLayers, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(image.SelectedLayers(), QList<int>({1, 2}));
    EXPECT_EQ(image.CurrentLayer(), 1);

    Menu("actAlignRight")->trigger();
    EXPECT_EQ(image.Layer(2).PosX, 40) << "lined up with the rectangle, the current layer";
    Menu("actGroup")->trigger();
    image.SetCurrentLayer(2);
    EXPECT_EQ(image.SelectedLayers(), QList<int>({1, 2}));
    QTest::keyClick(form.imeEditor, Qt::Key_Right);
    EXPECT_EQ(image.Layer(1).PosX, 1);
    EXPECT_EQ(image.Layer(2).PosX, 41);
}

TEST_F(MainGraphicTest, RulersFollowTheScrolledPictureAndCanBeHidden)
{
    form.Image().NewImage(200, 200);
    QApplication::processEvents();
    QScrollBar *bar = form.scrImage->horizontalScrollBar();
    ASSERT_GT(bar->maximum(), 80);
    const int origin = form.rulHorizontal->Origin();
    bar->setValue(80);
    EXPECT_EQ(form.rulHorizontal->Origin(), origin - 80);
    EXPECT_EQ(form.rulHorizontal->Zoom(), form.imeEditor->Zoom());
    EXPECT_TRUE(form.rulVertical->isVisible());
    Menu("actShowRulers")->trigger();
    EXPECT_FALSE(form.rulHorizontal->isVisible());
    EXPECT_FALSE(form.rulVertical->isVisible());
}

} // namespace
