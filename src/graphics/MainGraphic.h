#pragma once

#include "graphics/GraphicItem.h"
#include "platform/imaging/LayeredImage.h"

#include <QDialog>
#include <QStringList>

class QAction;
class QActionGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QScrollArea;
class QSpinBox;
class QStackedWidget;
class QStatusBar;
class QToolBar;
class TGraphicRuler;
class TGraphicView;
class TLayerListView;
class TTVBGraphicItemInfo;

// The tactile graphics editor: a layered one-bit picture (one pixel per Braille dot) with
// drawing tools, a parameter panel and a layer list, used by keyboard alone. Modal, made for
// one edit by the item-properties command: SetItem, exec(), and GetItem after Accepted.
class TfrmMainGraph : public QDialog
{
    Q_OBJECT

public:
    // Tool tags of the tool bar buttons; the Tools menu items use tag - ToolButtonTag.
    static constexpr int ToolButtonTag = 50;
    enum TTool {
        toolSelect,
        toolLine,
        toolPolyline,
        toolEllipse,
        toolRect,
        toolTriangle,
        toolPolygon,
        toolText,
        toolImage,
        toolFill,
        toolPencil,
        toolEraser,
        ToolCount
    };
    static constexpr int MaxRecentFiles = 9;

    explicit TfrmMainGraph(QWidget *parent = nullptr);
    ~TfrmMainGraph() override;

    // Loads the item's picture for editing; false, with nothing changed, for another kind of
    // item.
    bool SetItem(const TTVBGraphicItemInfo &item);
    // Writes the edited picture, resolution and alternative text back into the item.
    void GetItem(TTVBGraphicItemInfo &item) const;

    TLayeredImage &Image() { return fImage; }
    int GraphicRes() const { return graphicRes; }
    const QStringList &RecentFiles() const { return recentList; }

    // The commands, public for the menus, the tests and the keyboard alike.
    void btnSelectToolClick(int tag, bool fromMenu);
    void UpdateLayerParams();
    void AddChart();
    void AddGraph();
    void AddPickedShape();
    void ImportQtg(const QString &fileName);
    bool ExportQtg(const QString &fileName);
    void CanvasSizeCommand();
    void NewCommand();
    bool OpenLayerFile(const QString &fileName);
    bool SaveLayerFile(const QString &fileName);
    void SaveAndExit();
    void AddPolylinePoint(bool replaceSelected);
    void DeletePolylinePoint();
    void ShowHelp();
    // The layer clipboard: the selected layers with all their properties, and their picture
    // for other programs; a picture from elsewhere pastes as an image layer.
    void CopyLayers();
    void CutLayers();
    void PasteLayers();
    void SelectFontCommand();
    // The help file, relative to the program folder.
    static QString HelpFileName();

    // Controls (named as the design names them).
    TGraphicView *imeEditor;
    QScrollArea *scrImage;
    TGraphicRuler *rulHorizontal;
    TGraphicRuler *rulVertical;
    TLayerListView *lvwLayers;
    QToolBar *tbrTools;
    QList<QAction *> ToolButtons;   // by tool
    QList<QAction *> ToolMenuItems; // by tool, the nine that have one
    QLineEdit *edtAltText;
    QWidget *pnlTop;
    QSpinBox *spnLeft;
    QSpinBox *spnTop;
    QSpinBox *spnWidth;
    QSpinBox *spnHeight;
    QSpinBox *spnRotation;
    QSpinBox *spnLineWidth;
    QStackedWidget *pgeShapeParam;
    QWidget *tabShapeParam;
    QWidget *tabLineParam;
    QWidget *tabPolylineParam;
    QWidget *tabTextParam;
    QWidget *tabBrushStyle;
    QSpinBox *spnSides;
    QComboBox *cboBorderStyle;
    QComboBox *cboFillStyle;
    QSpinBox *spnCurve;
    QComboBox *cboLineStyle;
    QListWidget *lstPoints;
    QLineEdit *edtPointX;
    QLineEdit *edtPointY;
    QSpinBox *spnPolylineCurve;
    QCheckBox *chkClosePolyline;
    QPushButton *btnDelete;
    QLineEdit *edtText;
    QComboBox *cboFontName;
    QComboBox *cboFontSize;
    QComboBox *cboBrushStyle;
    QStatusBar *statusBar;
    QLabel *lblPosition;
    QMenu *mnuOpenRecent;
    QAction *mnuUseSixKey;
    QAction *mnuPixelGrid;
    QAction *mnuShowRulers;
    QAction *actEditLayerPoints;
    QAction *actLockAspectRatio;
    QAction *actLockPosition;
    QAction *actVisible;
    QAction *actUndo;
    QAction *actRedo;

protected:
    void done(int result) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormCreate();
    void CreateMenus();
    void CreateParameterPanel(QWidget *parent);
    void ImageChanged(TLayerChange change);
    void spnLeftChange(int tag);
    void cboLineStyleChange(int tag);
    void cboFontNameChange();
    void cboFontSizeChange();
    void FocusCycle(bool backwards);
    void FocusLayerList();
    void ToolKey(int key);
    void AddImageLayer(const QImage &picture, bool whiteTransparent);
    void AddShapeLayer(int shape, int modifier);
    void FocusLeft();
    void EditCurrentLayer(const std::function<void(TImageLayer &)> &change);
    void EditTextLayers(const std::function<void(TImageLayer &)> &change);
    void UpdateLayerActions();
    void UpdateRulers();
    bool PromptToSave();
    void SetTitle();
    void AddRecentFile(const QString &fileName);
    void RebuildRecentMenu();
    void lstPointsClick();
    void InsertCurvePoints();
    void SetSixKeyMode();

    TLayeredImage fImage;
    TGraphicItemState fState;
    QStringList recentList;
    int selectedShape = 0;
    int graphicRes = 0;
    QString fFileName;
    bool fNewFile = true;
    bool fUpdating = false;
    bool fInParameterPanel = false;
};
