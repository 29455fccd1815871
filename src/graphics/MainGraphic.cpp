#include "graphics/MainGraphic.h"

#include "editor/tabs/BrailleSixKeys.h"
#include "graphics/DlgAbout.h"
#include "graphics/DlgCanvasSize.h"
#include "graphics/DlgChart.h"
#include "graphics/DlgGraph.h"
#include "graphics/DlgSelectShape.h"
#include "graphics/GraphicMessages.h"
#include "graphics/GraphicRuler.h"
#include "graphics/GraphicView.h"
#include "graphics/LayerList.h"
#include "platform/imaging/LayerFile.h"
#include "platform/imaging/ShapeList.h"
#include "platform/os/PathHelper.h"
#include "platform/richview/model/TVBItemInfo.h"
#include "translation/QtgGraphic.h"

#include <QActionGroup>
#include <QBuffer>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>
#include <climits>
#include <cmath>

namespace {

// The clipboard format of copied layers: the bytes of a layer file.
constexpr char LayerMimeType[] = "application/x-tvb-graphic-layers";

const QString DefaultFileName = QStringLiteral("Graphic.ien");
const QString DefaultText = QStringLiteral("Your text here");

struct TToolInfo
{
    const char *buttonName;
    const char *hint;
    Qt::Key key;
    const char *menuName;    // null: no menu item
    const char *menuCaption; // with the accelerator
};

constexpr TToolInfo Tools[TfrmMainGraph::ToolCount] = {
    {"btnSelectTool", "Select (S)", Qt::Key_S, "mnuSelectTool", "&Select"},
    {"btnLineTool", "Line (L)", Qt::Key_L, "mnuLineTool", "&Line"},
    {"btnPolylineTool", "Polyline (P)", Qt::Key_P, "mnuPolylineTool", "&Polyline"},
    {"btnEllipseTool", "Ellipse (E)", Qt::Key_E, "mnuEllipseTool", "&Ellipse"},
    {"btnRectTool", "Rectangle (R)", Qt::Key_R, "mnuRectTool", "&Rectangle"},
    {"btnTriangleTool", "Triangle (A)", Qt::Key_A, "mnuTriangleTool", "Tri&angle"},
    {"btnPolygonTool", "Polygon (O)", Qt::Key_O, "mnuPolygonTool", "Polyg&on"},
    {"btnTextTool", "Text (T)", Qt::Key_T, "mnuTextTool", "&Text"},
    {"btnImageTool", "Images (I)", Qt::Key_I, "mnuImageTool", "&Image..."},
    {"btnFillTool", "Fill (F)", Qt::Key_F, nullptr, nullptr},
    {"btnPencilTool", "Pencil (N)", Qt::Key_N, nullptr, nullptr},
    {"btnEraserTool", "Eraser (X)", Qt::Key_X, nullptr, nullptr},
};

// The "None" and "Solid" choices of the border and fill lists.
QColor ColorChoice(int index)
{
    return index == 1 ? QColor(Qt::black) : QColor();
}

QSpinBox *NewSpin(QWidget *parent, const char *name, int low, int high)
{
    auto *spin = new QSpinBox(parent);
    spin->setObjectName(QLatin1String(name));
    spin->setRange(low, high);
    spin->setKeyboardTracking(false);
    return spin;
}

QComboBox *NewCombo(QWidget *parent, const char *name, const QStringList &items)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(QLatin1String(name));
    combo->addItems(items);
    return combo;
}

bool IsTextLayer(const TLayeredImage &image)
{
    return image.Layer(image.CurrentLayer()).Kind == TLayerKind::Text;
}

} // namespace

TfrmMainGraph::TfrmMainGraph(QWidget *parent)
    : QDialog(parent)
{
    FormCreate();
}

TfrmMainGraph::~TfrmMainGraph()
{
    fImage.SetOnChange(nullptr);
    lvwLayers->SetImeView(nullptr);
}

QString TfrmMainGraph::HelpFileName()
{
    return JoinPath(JoinPath(ProgramFolder(), QStringLiteral("Help")),
                    QStringLiteral("TVGHelp.eng.htm"));
}

void TfrmMainGraph::FormCreate()
{
    setObjectName("frmMainGraph");
    setWindowTitle(QStringLiteral("Tavren Graphic"));
    resize(941, 701);

    imeEditor = new TGraphicView(this);
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName("scrImage");
    scroll->setWidget(imeEditor);
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setAccessibleName(QStringLiteral("Picture"));

    tbrTools = new QToolBar(this);
    tbrTools->setObjectName("tbrTools");
    tbrTools->setOrientation(Qt::Vertical);
    tbrTools->setAccessibleName(QStringLiteral("Tools"));
    auto *toolGroup = new QActionGroup(this);
    for (int tool = 0; tool < ToolCount; ++tool) {
        const QString hint = QLatin1String(Tools[tool].hint);
        auto *button = new QAction(hint.left(hint.indexOf(u' ')), this);
        button->setObjectName(QLatin1String(Tools[tool].buttonName));
        button->setCheckable(true);
        button->setStatusTip(hint);
        button->setToolTip(hint);
        toolGroup->addAction(button);
        tbrTools->addAction(button);
        ToolButtons.append(button);
        connect(button, &QAction::triggered, this,
                [this, tool] { btnSelectToolClick(ToolButtonTag + tool, false); });
    }
    ToolButtons[toolSelect]->setChecked(true);

    auto *pnlRight = new QWidget(this);
    pnlRight->setObjectName("pnlRight");
    pnlRight->setFixedWidth(321);
    auto *right = new QVBoxLayout(pnlRight);
    right->setContentsMargins(0, 0, 0, 0);
    edtAltText = new QLineEdit(pnlRight);
    edtAltText->setObjectName("edtAltText");
    auto *lblAltText = new QLabel(QStringLiteral("Alt text"), pnlRight);
    lblAltText->setObjectName("lblAltText");
    lblAltText->setBuddy(edtAltText);
    right->addWidget(lblAltText);
    right->addWidget(edtAltText);
    pnlTop = new QWidget(pnlRight);
    pnlTop->setObjectName("pnlTop");
    CreateParameterPanel(pnlTop);
    right->addWidget(pnlTop);

    lvwLayers = new TLayerListView(pnlRight);
    lvwLayers->SetImeView(&fImage);
    auto *lblLayes = new QLabel(QStringLiteral("Layers"), pnlRight);
    lblLayes->setObjectName("lblLayes");
    lblLayes->setBuddy(lvwLayers);
    right->addWidget(lblLayes);
    right->addWidget(lvwLayers, 1);
    auto *tbrLayers = new QToolBar(pnlRight);
    tbrLayers->setObjectName("tbrLayers");
    tbrLayers->setAccessibleName(QStringLiteral("Layer tools"));
    right->addWidget(tbrLayers);

    statusBar = new QStatusBar(this);
    statusBar->setObjectName("statusBar");
    statusBar->setSizeGripEnabled(false);
    lblPosition = new QLabel(this);
    lblPosition->setObjectName("lblPosition");
    lblPosition->setMinimumWidth(100);
    statusBar->addPermanentWidget(lblPosition);

    // The rulers sit above and left of the scrolled picture and follow its scrolling.
    auto *pictureArea = new QWidget(this);
    pictureArea->setObjectName("pnlPicture");
    auto *grid = new QGridLayout(pictureArea);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    rulHorizontal = new TGraphicRuler(Qt::Horizontal, pictureArea);
    rulVertical = new TGraphicRuler(Qt::Vertical, pictureArea);
    auto *corner = new QWidget(pictureArea);
    corner->setObjectName("pnlRulerCorner");
    corner->setFixedSize(TGraphicRuler::Thickness, TGraphicRuler::Thickness);
    grid->addWidget(corner, 0, 0);
    grid->addWidget(rulHorizontal, 0, 1);
    grid->addWidget(rulVertical, 1, 0);
    grid->addWidget(scroll, 1, 1);
    scrImage = scroll;
    connect(scroll->horizontalScrollBar(), &QScrollBar::valueChanged, this,
            [this] { UpdateRulers(); });
    connect(scroll->verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this] { UpdateRulers(); });

    auto *centre = new QHBoxLayout;
    centre->addWidget(tbrTools);
    centre->addWidget(pictureArea, 1);
    centre->addWidget(pnlRight);
    auto *main = new QVBoxLayout(this);
    main->setContentsMargins(2, 2, 2, 2);
    auto *tbrMain = new QToolBar(this);
    tbrMain->setObjectName("tbrMain");
    tbrMain->setAccessibleName(QStringLiteral("Main tools"));
    main->addWidget(tbrMain);
    main->addLayout(centre, 1);
    main->addWidget(statusBar);

    CreateMenus();
    const QList<QAction *> layerTools = findChildren<QAction *>();
    for (QAction *action : layerTools) {
        const QString name = action->objectName();
        if (name == QLatin1String("actBringForward") || name == QLatin1String("actSendBackward")
            || name == QLatin1String("mnuMergeLayers") || name == QLatin1String("actRemoveLayer")) {
            tbrLayers->addAction(action);
        }
        if (name == QLatin1String("mnuNew") || name == QLatin1String("mnuOpen")
            || name == QLatin1String("actSave")) {
            tbrMain->addAction(action);
        }
    }
    tbrMain->addSeparator();
    tbrMain->addAction(actUndo);
    tbrMain->addAction(actRedo);

    auto *nextPane = new QShortcut(QKeySequence(Qt::Key_F6), this);
    connect(nextPane, &QShortcut::activated, this, [this] { FocusCycle(false); });
    auto *previousPane = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F6), this);
    connect(previousPane, &QShortcut::activated, this, [this] { FocusCycle(true); });

    for (QWidget *moving :
         std::initializer_list<QWidget *>{imeEditor, rulHorizontal, rulVertical}) {
        moving->installEventFilter(this);
    }
    imeEditor->SetOnToolKey([this](int key) { ToolKey(key); });
    imeEditor->SetOnPointerMoved([this](QPoint p) {
        if (p.x() >= 0 && p.y() >= 0) {
            lblPosition->setText(QStringLiteral("(%1,%2)").arg(p.x()).arg(p.y()));
        }
        rulHorizontal->SetMark(p.x());
        rulVertical->SetMark(p.y());
    });
    lvwLayers->SetOnLayerChosen([this] { UpdateLayerParams(); });
    fImage.SetOnChange([this](TLayerChange change) { ImageChanged(change); });

    fImage.NewImage(75, 75);
    fFileName = DefaultFileName;
    fNewFile = true;
    graphicRes = 0;
    SetTitle();
    imeEditor->SetImage(&fImage);
    lvwLayers->ReadLayers();
    RebuildRecentMenu();
    UpdateLayerParams();
    UpdateRulers();
    imeEditor->setFocus();
}

void TfrmMainGraph::UpdateRulers()
{
    const QPoint origin = imeEditor->mapTo(scrImage->parentWidget(), QPoint(0, 0));
    rulHorizontal->SetScale(imeEditor->Zoom(), origin.x() - rulHorizontal->x());
    rulVertical->SetScale(imeEditor->Zoom(), origin.y() - rulVertical->y());
}

void TfrmMainGraph::CreateParameterPanel(QWidget *panel)
{
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *common = new QFormLayout;
    spnLeft = NewSpin(panel, "spnLeft", INT_MIN, INT_MAX);
    spnTop = NewSpin(panel, "spnTop", INT_MIN, INT_MAX);
    spnWidth = NewSpin(panel, "spnWidth", 1, INT_MAX);
    spnHeight = NewSpin(panel, "spnHeight", 1, INT_MAX);
    spnRotation = NewSpin(panel, "spnRotation", INT_MIN, INT_MAX);
    spnLineWidth = NewSpin(panel, "spnLineWidth", 0, INT_MAX);
    const QList<QSpinBox *> spins{spnLeft, spnTop, spnWidth, spnHeight, spnRotation, spnLineWidth};
    const char *captions[] = {"Left", "Top", "Width", "Height", "Rotation", "Line Width"};
    for (int tag = 0; tag < spins.size(); ++tag) {
        common->addRow(QLatin1String(captions[tag]), spins[tag]);
        connect(spins[tag], &QSpinBox::valueChanged, this, [this, tag] { spnLeftChange(tag); });
    }
    layout->addLayout(common);

    pgeShapeParam = new QStackedWidget(panel);
    pgeShapeParam->setObjectName("pgeShapeParam");
    layout->addWidget(pgeShapeParam);

    tabShapeParam = new QWidget(pgeShapeParam);
    tabShapeParam->setObjectName("tabShapeParam");
    tabShapeParam->setAccessibleName(QStringLiteral("Shape Parameters"));
    auto *shape = new QFormLayout(tabShapeParam);
    spnSides = NewSpin(tabShapeParam, "spnSides", 4, 50);
    spnSides->setValue(5);
    connect(spnSides, &QSpinBox::valueChanged, this, [this] { spnLeftChange(6); });
    cboBorderStyle = NewCombo(tabShapeParam, "cboBorderStyle", {"None", "Solid"});
    cboBorderStyle->setCurrentIndex(1);
    cboFillStyle = NewCombo(tabShapeParam, "cboFillStyle", {"None", "Solid"});
    cboBorderStyle->setAccessibleName(QStringLiteral("Border"));
    cboFillStyle->setAccessibleName(QStringLiteral("Fill Style"));
    shape->addRow(QStringLiteral("Sides"), spnSides);
    shape->addRow(QStringLiteral("Border"), cboBorderStyle);
    shape->addRow(QStringLiteral("Fill Style"), cboFillStyle);
    connect(cboBorderStyle, &QComboBox::activated, this, [this] { cboLineStyleChange(0); });
    connect(cboFillStyle, &QComboBox::activated, this, [this] { cboLineStyleChange(1); });
    pgeShapeParam->addWidget(tabShapeParam);

    tabLineParam = new QWidget(pgeShapeParam);
    tabLineParam->setObjectName("tabLineParam");
    tabLineParam->setAccessibleName(QStringLiteral("Line Parameters"));
    auto *line = new QFormLayout(tabLineParam);
    spnCurve = NewSpin(tabLineParam, "spnCurve", -50, 50);
    connect(spnCurve, &QSpinBox::valueChanged, this, [this] { spnLeftChange(7); });
    cboLineStyle
        = NewCombo(tabLineParam, "cboLineStyle",
                   {"Solid", "Dash", "Dot", "DashDot", "DashDotDot", "NarrowDash", "WideDash"});
    cboLineStyle->setAccessibleName(QStringLiteral("Line Style"));
    connect(cboLineStyle, &QComboBox::activated, this, [this] { cboLineStyleChange(2); });
    line->addRow(QStringLiteral("Curve"), spnCurve);
    line->addRow(QStringLiteral("Line Style"), cboLineStyle);
    pgeShapeParam->addWidget(tabLineParam);

    tabPolylineParam = new QWidget(pgeShapeParam);
    tabPolylineParam->setObjectName("tabPolylineParam");
    tabPolylineParam->setAccessibleName(QStringLiteral("Polyline Parameters"));
    auto *poly = new QFormLayout(tabPolylineParam);
    lstPoints = new QListWidget(tabPolylineParam);
    lstPoints->setObjectName("lstPoints");
    lstPoints->setMaximumHeight(90);
    lstPoints->setAccessibleName(QStringLiteral("Points"));
    auto *digits
        = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this);
    edtPointX = new QLineEdit(QStringLiteral("0"), tabPolylineParam);
    edtPointX->setObjectName("edtPointX");
    edtPointX->setValidator(digits);
    edtPointY = new QLineEdit(QStringLiteral("0"), tabPolylineParam);
    edtPointY->setObjectName("edtPointY");
    edtPointY->setValidator(digits);
    spnPolylineCurve = NewSpin(tabPolylineParam, "spnPolylineCurve", -10, 10);
    chkClosePolyline = new QCheckBox(QStringLiteral("Close polyline"), tabPolylineParam);
    chkClosePolyline->setObjectName("chkClosePolyline");
    btnDelete = new QPushButton(QStringLiteral("Delete"), tabPolylineParam);
    btnDelete->setObjectName("btnDelete");
    btnDelete->setAutoDefault(false);
    poly->addRow(QStringLiteral("Points"), lstPoints);
    poly->addRow(QStringLiteral("X"), edtPointX);
    poly->addRow(QStringLiteral("Y"), edtPointY);
    poly->addRow(QStringLiteral("Curve"), spnPolylineCurve);
    poly->addRow(chkClosePolyline);
    poly->addRow(btnDelete);
    for (QObject *watched :
         std::initializer_list<QObject *>{edtPointX, edtPointY, lstPoints, spnPolylineCurve}) {
        watched->installEventFilter(this);
    }
    connect(lstPoints, &QListWidget::currentRowChanged, this, [this] { lstPointsClick(); });
    connect(lstPoints, &QListWidget::itemDoubleClicked, this, [this] { DeletePolylinePoint(); });
    connect(btnDelete, &QPushButton::clicked, this, [this] { DeletePolylinePoint(); });
    connect(chkClosePolyline, &QCheckBox::toggled, this, [this](bool closed) {
        const int current = fImage.CurrentLayer();
        if (!fUpdating && fImage.Layer(current).Kind == TLayerKind::Polyline) {
            fImage.ChangeLayer(current, [closed](TImageLayer &layer) { layer.Closed = closed; });
        }
    });
    pgeShapeParam->addWidget(tabPolylineParam);

    tabTextParam = new QWidget(pgeShapeParam);
    tabTextParam->setObjectName("tabTextParam");
    tabTextParam->setAccessibleName(QStringLiteral("Text Parameters"));
    auto *text = new QFormLayout(tabTextParam);
    edtText = new QLineEdit(tabTextParam);
    edtText->setObjectName("edtText");
    cboFontName = new QComboBox(tabTextParam);
    cboFontName->setObjectName("cboFontName");
    cboFontName->setEditable(true);
    cboFontName->addItem(QLatin1String(PixelBrailleFontName));
    for (const QString &family : QFontDatabase::families()) {
        if (!family.isEmpty() && !family.startsWith(u'@')) {
            cboFontName->addItem(family);
        }
    }
    cboFontSize
        = NewCombo(tabTextParam, "cboFontSize", {"4", "5", "6", "7", "8", "9", "10", "11", "12"});
    cboFontSize->setEditable(true);
    cboFontName->setAccessibleName(QStringLiteral("Font Name"));
    cboFontSize->setAccessibleName(QStringLiteral("Font Size"));
    text->addRow(QStringLiteral("Text"), edtText);
    text->addRow(QStringLiteral("Font Name"), cboFontName);
    text->addRow(QStringLiteral("Font Size"), cboFontSize);
    connect(edtText, &QLineEdit::textEdited, this, [this](const QString &value) {
        const int current = fImage.CurrentLayer();
        if (!IsTextLayer(fImage)) {
            return;
        }
        fImage.ChangeLayer(current, [&value](TImageLayer &layer) {
            layer.Text = value;
            const QSize size = TLayeredImage::TextSize(layer);
            layer.Width = size.width();
            layer.Height = size.height();
        });
    });
    connect(cboFontName, &QComboBox::currentTextChanged, this, [this] { cboFontNameChange(); });
    connect(cboFontSize->lineEdit(), &QLineEdit::editingFinished, this,
            [this] { cboFontSizeChange(); });
    connect(cboFontSize, &QComboBox::activated, this, [this] { cboFontSizeChange(); });
    pgeShapeParam->addWidget(tabTextParam);

    tabBrushStyle = new QWidget(pgeShapeParam);
    tabBrushStyle->setObjectName("tabBrushStyle");
    tabBrushStyle->setAccessibleName(QStringLiteral("Fill Style"));
    auto *brush = new QFormLayout(tabBrushStyle);
    cboBrushStyle = NewCombo(tabBrushStyle, "cboBrushStyle",
                             {"Solid", "Clear", "Horizontal", "Vertical", "FDiagonal", "BDiagonal",
                              "Cross", "DiagCross"});
    cboBrushStyle->setAccessibleName(QStringLiteral("Fill Style"));
    brush->addRow(QStringLiteral("Fill Style"), cboBrushStyle);
    connect(cboBrushStyle, &QComboBox::currentIndexChanged, this, [this](int index) {
        const Qt::BrushStyle styles[]
            = {Qt::SolidPattern, Qt::NoBrush,      Qt::HorPattern,   Qt::VerPattern,
               Qt::FDiagPattern, Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
        imeEditor->SetFillStyle(styles[std::clamp(index, 0, 7)]);
    });
    pgeShapeParam->addWidget(tabBrushStyle);
    // The page takes only the room of its own controls, not that of the largest page; the
    // layer list below gets the rest.
    pgeShapeParam->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    const auto fitPage = [this](int shown) {
        for (int i = 0; i < pgeShapeParam->count(); ++i) {
            const QSizePolicy::Policy policy
                = i == shown ? QSizePolicy::Preferred : QSizePolicy::Ignored;
            pgeShapeParam->widget(i)->setSizePolicy(policy, policy);
        }
        pgeShapeParam->updateGeometry();
    };
    connect(pgeShapeParam, &QStackedWidget::currentChanged, this, fitPage);
    fitPage(pgeShapeParam->currentIndex());
}

void TfrmMainGraph::CreateMenus()
{
    auto *menuBar = new QMenuBar(this);
    menuBar->setObjectName("mnuMain");
    layout()->setMenuBar(menuBar);
    auto action = [this](QMenu *menu, const char *name, const QString &caption,
                         const QKeySequence &keys, auto handler) {
        auto *a = new QAction(caption, this);
        a->setObjectName(QLatin1String(name));
        a->setShortcut(keys);
        connect(a, &QAction::triggered, this, handler);
        if (menu) {
            menu->addAction(a);
        }
        return a;
    };

    QMenu *file = menuBar->addMenu(QStringLiteral("&File"));
    action(file, "mnuNew", QStringLiteral("&New..."), QKeySequence(Qt::CTRL | Qt::Key_N),
           [this] { NewCommand(); });
    action(file, "mnuOpen", QStringLiteral("&Open File..."), QKeySequence(), [this] {
        if (!PromptToSave()) {
            return;
        }
        const QString name = QFileDialog::getOpenFileName(
            this, QStringLiteral("Open"), QString(),
            QStringLiteral("Layer files (*.ien);;Pictures (*.png *.bmp *.gif *.jpg *.jpeg "
                           "*.tif *.tiff);;All files (*)"));
        if (!name.isEmpty()) {
            OpenLayerFile(name);
        }
    });
    mnuOpenRecent = file->addMenu(QStringLiteral("Open &Recent"));
    mnuOpenRecent->setObjectName("mnuOpenRecent");
    action(file, "mnuSave", QStringLiteral("Save and E&xit"), QKeySequence(Qt::CTRL | Qt::Key_S),
           [this] { SaveAndExit(); });
    auto saveAs = [this] {
        const QString name = QFileDialog::getSaveFileName(
            this, QStringLiteral("Save As"), fFileName,
            QStringLiteral("Layer files (*.ien);;Pictures (*.png *.bmp)"));
        if (!name.isEmpty()) {
            SaveLayerFile(name);
        }
    };
    action(file, "mnuSaveAs", QStringLiteral("Save &As..."), QKeySequence(), saveAs);
    auto *save = action(nullptr, "actSave", QStringLiteral("Save"), QKeySequence(), [this, saveAs] {
        if (fNewFile) {
            saveAs();
        } else {
            SaveLayerFile(fFileName);
        }
    });
    save->setStatusTip(QStringLiteral("Save changes to this image to file"));
    file->addSeparator();
    action(file, "mnuImportQTG", QStringLiteral("&Import QTG..."), QKeySequence(), [this] {
        const QString name = QFileDialog::getOpenFileName(
            this, QStringLiteral("Import QTG"), QString(), QStringLiteral("Qtg files (*.qtg)"));
        if (!name.isEmpty()) {
            ImportQtg(name);
        }
    });
    action(file, "mnuExportQTG", QStringLiteral("&Export as QTG..."), QKeySequence(), [this] {
        QFileDialog dialog(this, QStringLiteral("Export as QTG"), QString(),
                           QStringLiteral("Qtg files (*.qtg)"));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(QStringLiteral("qtg"));
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
            ExportQtg(dialog.selectedFiles().constFirst());
        }
    });
    file->addSeparator();
    action(file, "mnuExit", QStringLiteral("&Discard and Exit"), QKeySequence(),
           [this] { reject(); });

    QMenu *edit = menuBar->addMenu(QStringLiteral("&Edit"));
    actUndo = action(edit, "actUndo", QStringLiteral("&Undo"), QKeySequence(Qt::CTRL | Qt::Key_Z),
                     [this] { fImage.Undo(); });
    actRedo = action(edit, "actRedo", QStringLiteral("&Redo"), QKeySequence(Qt::CTRL | Qt::Key_Y),
                     [this] { fImage.Redo(); });
    edit->addSeparator();
    action(edit, "actCut", QStringLiteral("Cu&t"), QKeySequence(Qt::CTRL | Qt::Key_X),
           [this] { CutLayers(); });
    action(edit, "actCopy", QStringLiteral("&Copy"), QKeySequence(Qt::CTRL | Qt::Key_C),
           [this] { CopyLayers(); });
    action(edit, "actPaste", QStringLiteral("&Paste"), QKeySequence(Qt::CTRL | Qt::Key_V),
           [this] { PasteLayers(); });
    edit->addSeparator();
    action(edit, "actSelectAll", QStringLiteral("Select &All"), QKeySequence(Qt::CTRL | Qt::Key_A),
           [this] { fImage.SelectAll(); });
    action(edit, "actDeselectAll", QStringLiteral("&Deselect All"),
           QKeySequence(Qt::CTRL | Qt::Key_D), [this] { fImage.DeselectAll(); });
    edit->addSeparator();
    action(edit, "mnuCanvasSize", QStringLiteral("Canvas si&ze..."), QKeySequence(),
           [this] { CanvasSizeCommand(); });
    mnuUseSixKey = action(edit, "mnuUseSixKey", QStringLiteral("Use &Six-key"), QKeySequence(),
                          [this] { SetSixKeyMode(); });
    mnuUseSixKey->setCheckable(true);
    mnuUseSixKey->setStatusTip(QStringLiteral("Use six-key to input text"));

    QMenu *view = menuBar->addMenu(QStringLiteral("&View"));
    mnuShowRulers
        = action(view, "actShowRulers", QStringLiteral("Show &Rulers"), QKeySequence(), [this] {
              const bool shown = mnuShowRulers->isChecked();
              rulHorizontal->setVisible(shown);
              rulVertical->setVisible(shown);
              rulHorizontal->parentWidget()
                  ->findChild<QWidget *>("pnlRulerCorner")
                  ->setVisible(shown);
          });
    mnuShowRulers->setCheckable(true);
    mnuShowRulers->setChecked(true);
    mnuPixelGrid = action(view, "mnuPixelGrid", QStringLiteral("Show Pixel &Grid"), QKeySequence(),
                          [this] { imeEditor->SetPixelGrid(mnuPixelGrid->isChecked()); });
    mnuPixelGrid->setCheckable(true);

    QMenu *tools = menuBar->addMenu(QStringLiteral("&Tools"));
    auto *menuGroup = new QActionGroup(this);
    for (int tool = 0; tool < ToolCount; ++tool) {
        if (!Tools[tool].menuName) {
            continue;
        }
        auto *item = action(tools, Tools[tool].menuName, QLatin1String(Tools[tool].menuCaption),
                            QKeySequence(Qt::SHIFT | Qt::CTRL | Tools[tool].key),
                            [this, tool] { btnSelectToolClick(tool, true); });
        item->setCheckable(true);
        menuGroup->addAction(item);
        ToolMenuItems.append(item);
    }
    ToolMenuItems[toolSelect]->setChecked(true);
    action(tools, "mnuMoreShapes", QStringLiteral("&More..."), QKeySequence(),
           [this] { AddPickedShape(); });
    tools->addSeparator();
    action(tools, "mnuChart", QStringLiteral("&Chart..."), QKeySequence(), [this] { AddChart(); });
    action(tools, "mnuGraph", QStringLiteral("&Graph..."), QKeySequence(), [this] { AddGraph(); });

    QMenu *text = menuBar->addMenu(QStringLiteral("Te&xt"));
    action(text, "actSelectFont", QStringLiteral("Select &Font..."), QKeySequence(),
           [this] { SelectFontCommand(); });
    text->addSeparator();
    const struct
    {
        const char *name;
        const char *caption;
        const char *hint;
        Qt::Alignment alignment;
    } alignments[] = {
        {"actTextAlignLeft", "Align &Left", "Align text to the left", Qt::AlignLeft},
        {"actTextAlignCenter", "Center &Horizontally", "Center text", Qt::AlignHCenter},
        {"actTextAlignRight", "Align &Right", "Align text to the right", Qt::AlignRight},
    };
    for (const auto &l : alignments) {
        const Qt::Alignment value = l.alignment;
        auto *item = action(text, l.name, QLatin1String(l.caption), QKeySequence(), [this, value] {
            EditTextLayers([value](TImageLayer &layer) { layer.Alignment = value; });
        });
        item->setStatusTip(QLatin1String(l.hint));
    }
    text->addSeparator();
    const struct
    {
        const char *name;
        const char *caption;
        const char *hint;
        TTextLayout layout;
    } layouts[] = {
        {"mnuTextAlignTop", "Align &Top", "Align text on top", TTextLayout::Top},
        {"mnuTextAlignMiddle", "Align &Center", "Align text to center", TTextLayout::Center},
        {"mnuTextAlignBottom", "Align &Bottom", "Align text on bottom", TTextLayout::Bottom},
    };
    for (const auto &l : layouts) {
        const TTextLayout value = l.layout;
        auto *item = action(text, l.name, QLatin1String(l.caption), QKeySequence(), [this, value] {
            EditTextLayers([value](TImageLayer &layer) { layer.Layout = value; });
        });
        item->setStatusTip(QLatin1String(l.hint));
    }

    QMenu *layer = menuBar->addMenu(QStringLiteral("&Layer"));
    action(layer, "mnuMergeLayers", QStringLiteral("&Merge Layers"), QKeySequence(),
           [this] { fImage.MergeAll(); });
    layer->addSeparator();
    action(layer, "actBringToFront", QStringLiteral("Bring to Fro&nt"), QKeySequence(),
           [this] { fImage.MoveCurrentLayerToEnd(true); });
    action(layer, "actBringForward", QStringLiteral("Bring &Forward"), QKeySequence(),
           [this] { fImage.MoveCurrentLayer(1); });
    action(layer, "actSendBackward", QStringLiteral("Send &Backward"), QKeySequence(),
           [this] { fImage.MoveCurrentLayer(-1); });
    action(layer, "actSendToBack", QStringLiteral("Send to Bac&k"), QKeySequence(),
           [this] { fImage.MoveCurrentLayerToEnd(false); });
    layer->addSeparator();
    QMenu *align = layer->addMenu(QStringLiteral("&Align"));
    align->setObjectName("mnuAlign");
    const struct
    {
        const char *name;
        const char *caption;
        TLayerAlign align;
    } edges[] = {
        {"actAlignLeft", "&Left Edges", TLayerAlign::Left},
        {"actAlignHCenter", "&Horizontal Centers", TLayerAlign::HCenter},
        {"actAlignRight", "&Right Edges", TLayerAlign::Right},
        {"actAlignTop", "&Top Edges", TLayerAlign::Top},
        {"actAlignVCenter", "&Vertical Centers", TLayerAlign::VCenter},
        {"actAlignBottom", "&Bottom Edges", TLayerAlign::Bottom},
    };
    for (const auto &e : edges) {
        const TLayerAlign value = e.align;
        auto *item = action(align, e.name, QLatin1String(e.caption), QKeySequence(),
                            [this, value] { fImage.AlignSelected(value); });
        item->setStatusTip(QStringLiteral(
            "Line up the selected layers with the current one, or a single layer with the page"));
    }
    action(layer, "actMatchWidths", QStringLiteral("Match &Widths"), QKeySequence(),
           [this] { fImage.MatchSelected(Qt::Horizontal); });
    action(layer, "actMatchHeights", QStringLiteral("Match &Heights"), QKeySequence(),
           [this] { fImage.MatchSelected(Qt::Vertical); });
    layer->addSeparator();
    action(layer, "actRotateLeft", QStringLiteral("Rotate &Left"), QKeySequence(),
           [this] { fImage.RotateSelected(90); });
    action(layer, "actRotateRight", QStringLiteral("Rotate R&ight"), QKeySequence(),
           [this] { fImage.RotateSelected(-90); });
    action(layer, "actFlipHorizontal", QStringLiteral("Flip Hori&zontal"), QKeySequence(),
           [this] { fImage.FlipSelected(Qt::Horizontal); });
    action(layer, "actFlipVertical", QStringLiteral("Flip &Vertical"), QKeySequence(),
           [this] { fImage.FlipSelected(Qt::Vertical); });
    layer->addSeparator();
    action(layer, "actGroup", QStringLiteral("&Group"), QKeySequence(Qt::CTRL | Qt::Key_G),
           [this] { fImage.GroupSelected(); });
    action(layer, "actUngroup", QStringLiteral("&Ungroup"),
           QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_G), [this] { fImage.UngroupSelected(); });
    layer->addSeparator();
    actEditLayerPoints
        = action(layer, "actEditLayerPoints", QStringLiteral("&Edit Layer Points"), QKeySequence(),
                 [this] { imeEditor->SetEditPoints(actEditLayerPoints->isChecked()); });
    actEditLayerPoints->setCheckable(true);
    actEditLayerPoints->setStatusTip(
        QStringLiteral("Drag the points of a line or polyline; a click adds a polyline point"));
    actLockAspectRatio = action(
        layer, "actLockAspectRatio", QStringLiteral("Lock Aspect Ra&tio"), QKeySequence(), [this] {
            const bool locked = actLockAspectRatio->isChecked();
            EditCurrentLayer([locked](TImageLayer &l) { l.AspectRatioLocked = locked; });
        });
    actLockAspectRatio->setCheckable(true);
    actLockPosition = action(layer, "actLockPosition", QStringLiteral("Lock &Position"),
                             QKeySequence(), [this] {
                                 const bool locked = actLockPosition->isChecked();
                                 EditCurrentLayer([locked](TImageLayer &l) { l.Locked = locked; });
                             });
    actLockPosition->setCheckable(true);
    actVisible = action(layer, "actVisible", QStringLiteral("Vi&sible"), QKeySequence(), [this] {
        const bool visible = actVisible->isChecked();
        EditCurrentLayer([visible](TImageLayer &l) { l.Visible = visible; });
    });
    actVisible->setCheckable(true);
    layer->addSeparator();
    action(layer, "actRemoveLayer", QStringLiteral("&Remove Layer"), QKeySequence(),
           [this] { fImage.RemoveSelected(); });

    QMenu *help = menuBar->addMenu(QStringLiteral("&Help"));
    action(help, "mnuTVGHelp", QStringLiteral("Tavren Graphic &Help"), QKeySequence(Qt::Key_F1),
           [this] { ShowHelp(); });
    action(help, "mnuAbout", QStringLiteral("&About..."), QKeySequence(), [this] {
        TfrmDlgAbout about(this);
        about.exec();
    });
}

bool TfrmMainGraph::SetItem(const TTVBGraphicItemInfo &item)
{
    fState = LoadGraphicItem(item, fImage);
    graphicRes = fState.GraphicRes;
    edtAltText->setText(fState.AltText);
    imeEditor->ImageChanged();
    lvwLayers->ReadLayers();
    UpdateLayerParams();
    return true;
}

void TfrmMainGraph::GetItem(TTVBGraphicItemInfo &item) const
{
    TGraphicItemState state;
    state.GraphicRes = graphicRes;
    state.AltText = edtAltText->text();
    StoreGraphicItem(fImage, state, item);
}

void TfrmMainGraph::ImageChanged(TLayerChange change)
{
    imeEditor->ImageChanged();
    lvwLayers->AttachedImageChange(change);
    actUndo->setEnabled(fImage.CanUndo());
    actRedo->setEnabled(fImage.CanRedo());
    if (!fUpdating) {
        UpdateLayerParams();
    }
}

void TfrmMainGraph::btnSelectToolClick(int tag, bool fromMenu)
{
    switch (tag) {
    case toolEllipse:
    case ToolButtonTag + toolEllipse:
        selectedShape = shapeEllipse;
        break;
    case toolRect:
    case ToolButtonTag + toolRect:
        selectedShape = shapeRectangle;
        break;
    case toolTriangle:
    case ToolButtonTag + toolTriangle:
        selectedShape = shapeTriangle;
        break;
    case toolPolygon:
    case ToolButtonTag + toolPolygon:
        selectedShape = shapeCustomShape;
        break;
    default:
        break;
    }
    imeEditor->SetTool(TViewTool::Select);
    if (tag < ToolButtonTag) {
        ToolButtons[tag]->setChecked(true);
    }
    switch (tag) {
    case toolSelect:
        break;
    case toolLine: {
        TImageLayer line;
        line.Kind = TLayerKind::Line;
        line.PosX = 2;
        line.PosY = 2;
        line.Width = 46;
        line.Height = 0;
        fImage.AddLayer(line);
        FocusLeft();
        break;
    }
    case toolPolyline: {
        TImageLayer polyline;
        polyline.Kind = TLayerKind::Polyline;
        polyline.Width = fImage.Width();
        polyline.Height = fImage.Height();
        polyline.Closed = chkClosePolyline->isChecked();
        fImage.AddLayer(polyline);
        pgeShapeParam->setVisible(true);
        pgeShapeParam->setCurrentWidget(tabPolylineParam);
        edtPointX->setFocus();
        break;
    }
    case toolEllipse:
    case toolRect:
    case toolTriangle:
    case toolPolygon:
        AddShapeLayer(selectedShape, tag == toolPolygon ? 5 : 0);
        FocusLeft();
        break;
    case toolText: {
        TImageLayer text;
        text.Kind = TLayerKind::Text;
        text.Text = DefaultText;
        text.FontSize = 2;
        const QSize size = TLayeredImage::TextSize(text);
        text.Width = size.width();
        text.Height = size.height();
        fImage.AddLayer(text);
        FocusLeft();
        pgeShapeParam->setCurrentWidget(tabTextParam);
        break;
    }
    case toolImage: {
        const QString name = QFileDialog::getOpenFileName(
            this, QStringLiteral("Open"), ProgramFolder(),
            QStringLiteral("Pictures (*.png *.bmp *.gif *.jpg *.jpeg *.tif *.tiff)"));
        if (!name.isEmpty()) {
            TLayerFile reader;
            if (!reader.Load(fImage, name)) {
                ShowGraphicMessage(this, QMessageBox::Critical, QStringLiteral("Error"),
                                   reader.Error());
            } else {
                FocusLeft();
            }
        }
        break;
    }
    case ToolButtonTag + toolPolyline:
        ToolMenuItems[toolPolyline]->setChecked(true);
        imeEditor->SetTool(TViewTool::Polyline);
        break;
    case ToolButtonTag + toolSelect:
    case ToolButtonTag + toolText:
    case ToolButtonTag + toolImage:
        ToolMenuItems[tag - ToolButtonTag]->setChecked(true);
        break;
    case ToolButtonTag + toolLine:
        ToolMenuItems[toolLine]->setChecked(true);
        imeEditor->SetTool(TViewTool::Line);
        break;
    case ToolButtonTag + toolEllipse:
    case ToolButtonTag + toolRect:
    case ToolButtonTag + toolTriangle:
    case ToolButtonTag + toolPolygon:
        ToolMenuItems[tag - ToolButtonTag]->setChecked(true);
        imeEditor->SetShape(selectedShape);
        imeEditor->SetTool(TViewTool::Shape);
        break;
    case ToolButtonTag + toolFill:
        pgeShapeParam->setVisible(true);
        pgeShapeParam->setCurrentWidget(tabBrushStyle);
        imeEditor->SetTool(TViewTool::Fill);
        break;
    case ToolButtonTag + toolPencil:
        pgeShapeParam->setVisible(false);
        imeEditor->SetTool(TViewTool::Pencil);
        break;
    case ToolButtonTag + toolEraser:
        pgeShapeParam->setVisible(false);
        imeEditor->SetTool(TViewTool::Eraser);
        break;
    default:
        break;
    }
    if (fromMenu && tag >= 0 && tag < ToolMenuItems.size()) {
        UpdateLayerParams();
        ToolMenuItems[tag]->setChecked(true);
    }
}

void TfrmMainGraph::ToolKey(int key)
{
    for (int tool = 0; tool < ToolCount; ++tool) {
        if (Tools[tool].key == key && ToolButtons[tool]->isEnabled()) {
            ToolButtons[tool]->setChecked(true);
            btnSelectToolClick(ToolButtonTag + tool, false);
            return;
        }
    }
}

void TfrmMainGraph::AddShapeLayer(int shape, int modifier)
{
    TImageLayer layer;
    layer.Kind = TLayerKind::Shape;
    layer.Shape = shape;
    layer.ShapeModifier = modifier;
    layer.Width = 50;
    layer.Height = 50;
    layer.BorderColor = ColorChoice(cboBorderStyle->currentIndex());
    layer.FillColor = ColorChoice(cboFillStyle->currentIndex());
    fImage.AddLayer(layer);
}

void TfrmMainGraph::EditCurrentLayer(const std::function<void(TImageLayer &)> &change)
{
    if (fImage.CurrentLayer() > 0) {
        fImage.ChangeLayer(fImage.CurrentLayer(), change);
    }
}

void TfrmMainGraph::EditTextLayers(const std::function<void(TImageLayer &)> &change)
{
    if (IsTextLayer(fImage)) {
        fImage.ChangeLayer(fImage.CurrentLayer(), change);
    }
}

void TfrmMainGraph::UpdateLayerActions()
{
    const int current = fImage.CurrentLayer();
    const TImageLayer &layer = fImage.Layer(current);
    const int selected = int(fImage.SelectedLayers().size());
    const auto enable = [this](const char *name, bool enabled) {
        if (QAction *a = findChild<QAction *>(QLatin1String(name))) {
            a->setEnabled(enabled);
        }
    };
    for (const char *name :
         {"actCut", "actCopy", "actRotateLeft", "actRotateRight", "actFlipHorizontal",
          "actFlipVertical", "actRemoveLayer", "actAlignLeft", "actAlignHCenter", "actAlignRight",
          "actAlignTop", "actAlignVCenter", "actAlignBottom"}) {
        enable(name, selected > 0);
    }
    for (const char *name : {"actMatchWidths", "actMatchHeights", "actGroup"}) {
        enable(name, selected > 1 && current > 0);
    }
    bool grouped = false;
    for (int index : fImage.SelectedLayers()) {
        grouped = grouped || fImage.Layer(index).Group > 0;
    }
    enable("actUngroup", grouped);
    for (const char *name : {"actBringToFront", "actBringForward"}) {
        enable(name, current > 0 && current < fImage.LayersCount() - 1);
    }
    for (const char *name : {"actSendToBack", "actSendBackward"}) {
        enable(name, current > 1);
    }
    const bool text = layer.Kind == TLayerKind::Text && current > 0;
    for (const char *name :
         {"actSelectFont", "actTextAlignLeft", "actTextAlignCenter", "actTextAlignRight",
          "mnuTextAlignTop", "mnuTextAlignMiddle", "mnuTextAlignBottom"}) {
        enable(name, text);
    }
    for (QAction *a : {actLockAspectRatio, actLockPosition, actVisible}) {
        a->setEnabled(current > 0);
    }
    actLockAspectRatio->setChecked(current > 0 && layer.AspectRatioLocked);
    actLockPosition->setChecked(current > 0 && layer.Locked);
    actVisible->setChecked(layer.Visible);
}

void TfrmMainGraph::CopyLayers()
{
    std::vector<TImageLayer> layers = fImage.CopySelected();
    if (layers.empty()) {
        return;
    }
    // Packed as a layer file whose first layer stands in for the background, so that pasting
    // reads it with every check of a file.
    TImageLayer background;
    background.Bitmap = QImage(1, 1, QImage::Format_ARGB32);
    background.Bitmap.fill(Qt::white);
    std::vector<TImageLayer> packed{background};
    QRect bounds;
    for (const TImageLayer &layer : layers) {
        bounds = bounds.united(layer.Rect().normalized().adjusted(0, 0, 1, 1));
    }
    TLayeredImage picture;
    picture.NewImage(fImage.Width(), fImage.Height());
    for (TImageLayer &layer : layers) {
        picture.AddLayer(layer);
        packed.push_back(std::move(layer));
    }
    TLayerFile file;
    const QByteArray bytes = file.Pack(packed, 0);
    if (bytes.isEmpty()) {
        ShowGraphicMessage(this, QMessageBox::Critical, QStringLiteral("Error"), file.Error());
        return;
    }
    auto *data = new QMimeData;
    data->setData(QLatin1String(LayerMimeType), bytes);
    bounds = bounds.intersected(QRect(0, 0, fImage.Width(), fImage.Height()));
    if (!bounds.isEmpty()) {
        data->setImageData(picture.Flatten().copy(bounds));
    }
    QGuiApplication::clipboard()->setMimeData(data);
}

void TfrmMainGraph::CutLayers()
{
    if (fImage.SelectedLayers().isEmpty()) {
        return;
    }
    CopyLayers();
    fImage.RemoveSelected();
}

void TfrmMainGraph::PasteLayers()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    if (!data) {
        return;
    }
    if (data->hasFormat(QLatin1String(LayerMimeType))) {
        TLayerFile file;
        std::vector<TImageLayer> layers;
        int current = 0;
        if (!file.Unpack(data->data(QLatin1String(LayerMimeType)), layers, current)) {
            ShowGraphicMessage(this, QMessageBox::Critical, QStringLiteral("Error"), file.Error());
            return;
        }
        layers.erase(layers.begin());
        fImage.PasteLayers(std::move(layers));
    } else if (data->hasImage()) {
        const QImage picture = qvariant_cast<QImage>(data->imageData());
        if (picture.isNull()) {
            return;
        }
        if (picture.width() > TLayeredImage::MaxSide || picture.height() > TLayeredImage::MaxSide) {
            ShowGraphicMessage(this, QMessageBox::Critical, QStringLiteral("Error"),
                               QStringLiteral("The picture is larger than %1 pixels a side")
                                   .arg(TLayeredImage::MaxSide));
            return;
        }
        AddImageLayer(picture, false);
    } else {
        return;
    }
    FocusLeft();
}

void TfrmMainGraph::SelectFontCommand()
{
    if (!IsTextLayer(fImage)) {
        return;
    }
    const TImageLayer &layer = fImage.Layer(fImage.CurrentLayer());
    QFont initial(layer.FontName);
    initial.setPixelSize(std::max(layer.FontSize, 1));
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, initial, this, QStringLiteral("Select Font"));
    if (!ok) {
        return;
    }
    const int size = chosen.pixelSize() > 0 ? chosen.pixelSize() : chosen.pointSize();
    EditTextLayers([&chosen, size](TImageLayer &l) {
        l.FontName = chosen.family();
        l.FontSize = std::max(size, 1);
        const QSize box = TLayeredImage::TextSize(l);
        l.Width = box.width();
        l.Height = box.height();
    });
}

void TfrmMainGraph::FocusLeft()
{
    spnLeft->setEnabled(true);
    spnLeft->setFocus();
    spnLeft->selectAll();
}

void TfrmMainGraph::UpdateLayerParams()
{
    UpdateLayerActions();
    // What the view shows as current, for a screen reader that reaches it with F6.
    imeEditor->setAccessibleDescription(
        LayerCaption(fImage, fImage.CurrentLayer()).replace(u'\n', QStringLiteral(", ")));
    fUpdating = true;
    lstPoints->clear();
    edtPointX->clear();
    edtPointY->clear();
    const int current = fImage.CurrentLayer();
    const bool background = current == 0;
    const QList<QSpinBox *> spins{spnLeft, spnTop, spnWidth, spnHeight, spnRotation, spnLineWidth};
    for (QSpinBox *spin : spins) {
        spin->setEnabled(!background);
    }
    for (int tool : {toolFill, toolPencil, toolEraser}) {
        ToolButtons[tool]->setEnabled(background);
    }
    if (background) {
        if (!ToolButtons[toolFill]->isChecked()) {
            pgeShapeParam->setVisible(false);
        }
        fUpdating = false;
        return;
    }
    pgeShapeParam->setVisible(true);
    const TImageLayer &layer = fImage.Layer(current);
    for (QSpinBox *spin : spins) {
        spin->blockSignals(true);
    }
    spnLeft->setValue(layer.PosX);
    spnTop->setValue(layer.PosY);
    spnWidth->setValue(layer.Width);
    spnHeight->setValue(layer.Height);
    spnRotation->setValue(int(std::lround(layer.Rotation)));
    spnLineWidth->setValue(layer.BorderWidth);
    for (QSpinBox *spin : spins) {
        spin->blockSignals(false);
    }
    switch (layer.Kind) {
    case TLayerKind::Line:
        pgeShapeParam->setCurrentWidget(tabLineParam);
        cboLineStyle->setCurrentIndex(std::clamp(layer.LineStyle, 0, 6));
        spnCurve->blockSignals(true);
        spnCurve->setValue(layer.LineCurve == 0 ? 0 : int(std::lround(10 / layer.LineCurve)));
        spnCurve->blockSignals(false);
        break;
    case TLayerKind::Shape: {
        const bool takesModifier = ShapeTakesModifier(layer.Shape);
        if (takesModifier && layer.ShapeModifier == 0) {
            fImage.ChangeLayer(current, [](TImageLayer &l) { l.ShapeModifier = 10; });
        }
        spnSides->blockSignals(true);
        spnSides->setValue(fImage.Layer(current).ShapeModifier);
        spnSides->blockSignals(false);
        spnSides->setEnabled(takesModifier);
        pgeShapeParam->setCurrentWidget(tabShapeParam);
        break;
    }
    case TLayerKind::Polyline:
        if (layer.Selected) {
            for (const QPoint &p : layer.Points) {
                lstPoints->addItem(
                    QStringLiteral("%1,%2").arg(p.x() + layer.PosX).arg(p.y() + layer.PosY));
            }
        }
        chkClosePolyline->setChecked(layer.Closed);
        pgeShapeParam->setCurrentWidget(tabPolylineParam);
        break;
    case TLayerKind::Text:
        edtText->setText(layer.Text);
        cboFontName->blockSignals(true);
        cboFontName->setCurrentText(layer.FontName);
        cboFontName->blockSignals(false);
        cboFontSize->setCurrentText(QString::number(layer.FontSize));
        pgeShapeParam->setCurrentWidget(tabTextParam);
        break;
    case TLayerKind::Image:
        spnLineWidth->setEnabled(false);
        pgeShapeParam->setVisible(false);
        break;
    }
    fUpdating = false;
}

void TfrmMainGraph::spnLeftChange(int tag)
{
    if (fUpdating) {
        return;
    }
    const int current = fImage.CurrentLayer();
    if (current == 0) {
        return;
    }
    const QList<QSpinBox *> spins{spnLeft,     spnTop,       spnWidth, spnHeight,
                                  spnRotation, spnLineWidth, spnSides, spnCurve};
    const int v = spins[tag]->value();
    if ((tag == 2 || tag == 3) && v <= 0) {
        return;
    }
    fImage.ChangeLayer(current, [tag, v](TImageLayer &layer) {
        switch (tag) {
        case 0:
            layer.PosX = v;
            break;
        case 1:
            layer.PosY = v;
            break;
        case 2:
            if (layer.AspectRatioLocked && layer.Width != 0) {
                layer.Height = int(std::lround(double(layer.Height) * v / layer.Width));
            }
            layer.Width = v;
            break;
        case 3:
            if (layer.AspectRatioLocked && layer.Height != 0) {
                layer.Width = int(std::lround(double(layer.Width) * v / layer.Height));
            }
            layer.Height = v;
            break;
        case 4:
            layer.Rotation = v;
            if (layer.Kind == TLayerKind::Text) {
                const QSize size = TLayeredImage::TextSize(layer);
                layer.Width = size.width();
                layer.Height = size.height();
            }
            break;
        case 5:
            layer.BorderWidth = v;
            break;
        case 6:
            layer.ShapeModifier = v;
            break;
        case 7:
            layer.LineCurve = v == 0 ? 0 : 10.0 / v;
            break;
        default:
            break;
        }
    });
}

void TfrmMainGraph::cboLineStyleChange(int tag)
{
    const int current = fImage.CurrentLayer();
    if (current == 0) {
        return;
    }
    const int border = cboBorderStyle->currentIndex();
    const int fill = cboFillStyle->currentIndex();
    const int style = cboLineStyle->currentIndex();
    fImage.ChangeLayer(current, [=](TImageLayer &layer) {
        if (tag == 0) {
            layer.BorderColor = ColorChoice(border);
        } else if (tag == 1) {
            layer.FillColor = ColorChoice(fill);
        } else {
            layer.LineStyle = style;
        }
    });
}

void TfrmMainGraph::cboFontNameChange()
{
    if (fUpdating || !IsTextLayer(fImage) || cboFontName->currentText().isEmpty()) {
        return;
    }
    const QString name = cboFontName->currentText();
    fImage.ChangeLayer(fImage.CurrentLayer(), [&name](TImageLayer &layer) {
        layer.FontName = name;
        const QSize size = TLayeredImage::TextSize(layer);
        layer.Width = size.width();
        layer.Height = size.height();
    });
}

void TfrmMainGraph::cboFontSizeChange()
{
    const QString text = cboFontSize->currentText();
    if (fUpdating || !IsTextLayer(fImage) || text.isEmpty()) {
        return;
    }
    bool ok = false;
    const int size = text.toInt(&ok);
    if (!ok) {
        ShowGraphicMessage(this, QMessageBox::Critical, QStringLiteral("Error"),
                           QStringLiteral("'%1' is not a valid integer value").arg(text));
        return;
    }
    if (fImage.Layer(fImage.CurrentLayer()).FontSize == size) {
        return;
    }
    fImage.ChangeLayer(fImage.CurrentLayer(), [size](TImageLayer &layer) {
        layer.FontSize = size;
        const QSize box = TLayeredImage::TextSize(layer);
        layer.Width = box.width();
        layer.Height = box.height();
    });
}

void TfrmMainGraph::SetSixKeyMode()
{
    SetSixKeyInput(edtText, mnuUseSixKey->isChecked() ? 1 : 0, false);
}

void TfrmMainGraph::AddPolylinePoint(bool replaceSelected)
{
    const int current = fImage.CurrentLayer();
    if (fImage.Layer(current).Kind != TLayerKind::Polyline) {
        return;
    }
    const int x = edtPointX->text().toInt();
    const int y = edtPointY->text().toInt();
    const QString line = QStringLiteral("%1,%2").arg(x).arg(y);
    const int row = lstPoints->currentRow();
    fUpdating = true;
    if (replaceSelected && row >= 0 && lstPoints->currentItem()->isSelected()) {
        lstPoints->item(row)->setText(line);
        fImage.ChangeLayer(current, [row, x, y](TImageLayer &layer) {
            if (row < layer.Points.size()) {
                layer.Points[row] = QPoint(x - layer.PosX, y - layer.PosY);
            }
        });
    } else {
        lstPoints->addItem(line);
        lstPoints->setCurrentRow(lstPoints->count() - 1);
        fImage.ChangeLayer(current, [x, y](TImageLayer &layer) {
            layer.Points.append(QPoint(x - layer.PosX, y - layer.PosY));
        });
    }
    fUpdating = false;
}

void TfrmMainGraph::lstPointsClick()
{
    if (fUpdating) {
        return;
    }
    QListWidgetItem *item = lstPoints->currentItem();
    if (!item) {
        edtPointX->clear();
        edtPointY->clear();
        return;
    }
    const QStringList parts = item->text().split(u',');
    edtPointX->setText(parts.value(0));
    edtPointY->setText(parts.value(1));
}

void TfrmMainGraph::DeletePolylinePoint()
{
    const int current = fImage.CurrentLayer();
    const int row = lstPoints->currentRow();
    if (row < 0 || fImage.Layer(current).Kind != TLayerKind::Polyline) {
        return;
    }
    fUpdating = true;
    delete lstPoints->takeItem(row);
    if (lstPoints->count() > 0) {
        lstPoints->setCurrentRow(std::min(row, lstPoints->count() - 1));
    }
    fImage.ChangeLayer(current, [row](TImageLayer &layer) {
        if (row < layer.Points.size()) {
            layer.Points.removeAt(row);
        }
    });
    fUpdating = false;
    lstPointsClick();
}

void TfrmMainGraph::InsertCurvePoints()
{
    const int current = fImage.CurrentLayer();
    const int i = lstPoints->currentRow();
    const int v = spnPolylineCurve->value();
    const TImageLayer &layer = fImage.Layer(current);
    if (layer.Kind != TLayerKind::Polyline || i < 0 || i + 1 >= layer.Points.size() || v == 0) {
        return;
    }
    const int m = spnPolylineCurve->maximum();
    const double factor = v > 0 ? (m - v + 1) / 2.0 : -(m + v + 1) / 2.0;
    fImage.ChangeLayer(current, [i, factor](TImageLayer &l) {
        // Ten points on a bow between the two points; a larger factor bends it less.
        const QPointF a = l.Points[i];
        const QPointF b = l.Points[i + 1];
        const QPointF normal(-(b - a).y(), (b - a).x());
        const QPointF control = (a + b) / 2 + normal / (2 * factor);
        QList<QPoint> bow;
        for (int k = 1; k <= 10; ++k) {
            const double t = k / 11.0;
            const QPointF p = (1 - t) * (1 - t) * a + 2 * (1 - t) * t * control + t * t * b;
            bow.append(p.toPoint());
        }
        for (int k = 0; k < bow.size(); ++k) {
            l.Points.insert(i + 1 + k, bow[k]);
        }
    });
    UpdateLayerParams();
}

bool TfrmMainGraph::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == imeEditor || watched == rulHorizontal || watched == rulVertical)
        && (event->type() == QEvent::Move || event->type() == QEvent::Resize)) {
        UpdateRulers();
        return false;
    }
    if (event->type() != QEvent::KeyPress) {
        return QDialog::eventFilter(watched, event);
    }
    const auto *key = static_cast<QKeyEvent *>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    if (watched == edtPointX || watched == edtPointY) {
        if (enter) {
            AddPolylinePoint(modifiers == Qt::ControlModifier);
            return true;
        }
        return false;
    }
    if (watched == lstPoints || watched == spnPolylineCurve) {
        if (key->key() == Qt::Key_Delete) {
            DeletePolylinePoint();
            return true;
        }
        if (enter && modifiers == Qt::ShiftModifier) {
            InsertCurvePoints();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmMainGraph::FocusLayerList()
{
    lvwLayers->setFocus(Qt::OtherFocusReason);
    if (QListWidgetItem *item = lvwLayers->currentItem()) {
        item->setSelected(true);
    } else if (lvwLayers->count() > 0) {
        lvwLayers->setCurrentRow(0);
    }
}

void TfrmMainGraph::FocusCycle(bool backwards)
{
    QWidget *focus = focusWidget();
    const bool inPanel = focus && pnlTop->isAncestorOf(focus);
    const bool inList = focus == lvwLayers;
    const bool leftTakesFocus = spnLeft->isEnabled() && spnLeft->isVisible();
    if (inList) {
        if (!backwards) {
            imeEditor->setFocus(Qt::OtherFocusReason);
        } else if (leftTakesFocus) {
            spnLeft->setFocus(Qt::OtherFocusReason);
        } else {
            imeEditor->setFocus(Qt::OtherFocusReason);
        }
    } else if (inPanel) {
        if (backwards) {
            imeEditor->setFocus(Qt::OtherFocusReason);
        } else {
            FocusLayerList();
        }
    } else if (focus == imeEditor) {
        if (!backwards && leftTakesFocus) {
            spnLeft->setFocus(Qt::OtherFocusReason);
        } else {
            FocusLayerList();
        }
    } else {
        imeEditor->setFocus(Qt::OtherFocusReason);
    }
}

void TfrmMainGraph::AddImageLayer(const QImage &picture, bool whiteTransparent)
{
    if (picture.isNull()) {
        return;
    }
    TImageLayer layer;
    layer.Kind = TLayerKind::Image;
    layer.Bitmap = picture.convertToFormat(QImage::Format_ARGB32);
    if (whiteTransparent) {
        for (int y = 0; y < layer.Bitmap.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(layer.Bitmap.scanLine(y));
            for (int x = 0; x < layer.Bitmap.width(); ++x) {
                if ((line[x] & 0xffffff) == 0xffffff) {
                    line[x] = 0;
                }
            }
        }
    }
    layer.Width = picture.width();
    layer.Height = picture.height();
    layer.AspectRatioLocked = !whiteTransparent;
    fImage.AddLayer(layer);
    UpdateLayerParams();
}

void TfrmMainGraph::AddChart()
{
    TfrmChart dialog(this);
    if (dialog.exec() == QDialog::Accepted) {
        AddImageLayer(dialog.Bitmap, true);
    }
}

void TfrmMainGraph::AddGraph()
{
    TfrmGraph dialog(this);
    if (dialog.exec() == QDialog::Accepted) {
        AddImageLayer(dialog.Bitmap, true);
    }
}

void TfrmMainGraph::AddPickedShape()
{
    TfrmSelectShape dialog(this);
    if (dialog.exec() == QDialog::Accepted) {
        AddShapeLayer(dialog.SelectedShape, 0);
        FocusLeft();
    }
}

void TfrmMainGraph::ImportQtg(const QString &fileName)
{
    TQtgGraphic qtg;
    QImage bitmap;
    if (!qtg.QtgToBitmap(fileName, bitmap)) {
        ShowGraphicMessage(this, QMessageBox::Critical, QStringLiteral("Error"), qtg.Error());
        return;
    }
    AddImageLayer(bitmap, false);
    FocusLeft();
}

bool TfrmMainGraph::ExportQtg(const QString &fileName)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadWrite);
    fImage.Flatten().save(&buffer, "BMP");
    buffer.seek(0);
    TQtgGraphic qtg;
    qtg.SetPicRes(1);
    if (!qtg.BitmapToQtg(buffer, fileName)) {
        ShowGraphicMessage(this, QMessageBox::Critical, QStringLiteral("Error"), qtg.Error());
        return false;
    }
    return true;
}

void TfrmMainGraph::CanvasSizeCommand()
{
    TfrmCanvasSize dialog(this);
    dialog.edtWidth->setText(QString::number(fImage.Width()));
    dialog.edtHeight->setText(QString::number(fImage.Height()));
    dialog.cboResolution->setCurrentIndex(graphicRes);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    const int width = dialog.CanvasWidth();
    const int height = dialog.CanvasHeight();
    fImage.ChangeLayer(0, [width, height](TImageLayer &background) {
        background.Width = width;
        background.Height = height;
    });
    graphicRes = dialog.Resolution();
}

bool TfrmMainGraph::PromptToSave()
{
    if (!fImage.Modified()) {
        return true;
    }
    if (AskGraphicQuestion(this, QStringLiteral("Confirm"),
                           QStringLiteral("Save changes to %1").arg(fFileName))) {
        if (fNewFile) {
            const QString name = QFileDialog::getSaveFileName(
                this, QStringLiteral("Save As"), fFileName, QStringLiteral("Layer files (*.ien)"));
            if (!name.isEmpty()) {
                SaveLayerFile(name);
            }
        } else {
            SaveLayerFile(fFileName);
        }
    }
    return true;
}

void TfrmMainGraph::NewCommand()
{
    PromptToSave();
    TfrmCanvasSize dialog(this);
    dialog.edtWidth->setText(QStringLiteral("100"));
    dialog.edtHeight->setText(QStringLiteral("100"));
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    fImage.NewImage(dialog.CanvasWidth(), dialog.CanvasHeight());
    graphicRes = dialog.Resolution();
    fFileName = DefaultFileName;
    fNewFile = true;
    SetTitle();
}

bool TfrmMainGraph::OpenLayerFile(const QString &fileName)
{
    TLayerFile file;
    if (!file.Load(fImage, fileName)) {
        ShowGraphicMessage(this, QMessageBox::Critical, QStringLiteral("Error"), file.Error());
        return false;
    }
    fImage.ClearUndo();
    fImage.SetModified(false);
    fFileName = QFileInfo(fileName).absoluteFilePath();
    fNewFile = false;
    SetTitle();
    AddRecentFile(fFileName);
    UpdateLayerParams();
    return true;
}

bool TfrmMainGraph::SaveLayerFile(const QString &fileName)
{
    TLayerFile file;
    if (!file.Save(fImage, fileName)) {
        ShowGraphicMessage(this, QMessageBox::Critical, QStringLiteral("Error"), file.Error());
        return false;
    }
    fImage.SetModified(false);
    fFileName = QFileInfo(fileName).absoluteFilePath();
    fNewFile = false;
    SetTitle();
    AddRecentFile(fFileName);
    return true;
}

void TfrmMainGraph::SetTitle()
{
    setWindowTitle(QStringLiteral("Tavren Graphic - %1").arg(fFileName));
}

void TfrmMainGraph::AddRecentFile(const QString &fileName)
{
    for (qsizetype i = recentList.size() - 1; i >= 0; --i) {
        if (recentList[i].compare(fileName, Qt::CaseInsensitive) == 0) {
            recentList.removeAt(i);
        }
    }
    recentList.prepend(fileName);
    while (recentList.size() > MaxRecentFiles) {
        recentList.removeLast();
    }
    RebuildRecentMenu();
}

void TfrmMainGraph::RebuildRecentMenu()
{
    mnuOpenRecent->clear();
    const QFontMetrics metrics(font());
    for (qsizetype i = 0; i < recentList.size(); ++i) {
        const QString path = recentList[i];
        auto *item = mnuOpenRecent->addAction(QStringLiteral("&%1. %2").arg(i + 1).arg(
            metrics.elidedText(path, Qt::ElideMiddle, 200)));
        item->setStatusTip(path);
        connect(item, &QAction::triggered, this, [this, path] {
            PromptToSave();
            OpenLayerFile(path);
        });
    }
    mnuOpenRecent->setEnabled(!recentList.isEmpty());
}

void TfrmMainGraph::SaveAndExit()
{
    fImage.SetModified(false);
    done(QDialog::Accepted);
}

void TfrmMainGraph::done(int result)
{
    // Every close asks about unsaved changes; Yes keeps them for the document.
    if (result != QDialog::Accepted && fImage.Modified()
        && AskGraphicQuestion(this, QStringLiteral("Confirm"), QStringLiteral("Save changes ?"))) {
        result = QDialog::Accepted;
    }
    QDialog::done(result);
}

bool TfrmMainGraph::event(QEvent *event)
{
    if (event->type() == QEvent::StatusTip) {
        statusBar->showMessage(static_cast<QStatusTipEvent *>(event)->tip());
        return true;
    }
    return QDialog::event(event);
}

void TfrmMainGraph::ShowHelp()
{
    const QString path = HelpFileName();
    if (!QFileInfo::exists(path)) {
        ShowGraphicMessage(this, QMessageBox::Critical, QStringLiteral("Error"),
                           QStringLiteral("File %1 not found").arg(path));
        return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}
