#include "dialogs/format/DlgTableProp.h"

#include "dialogs/format/FormatControls.h"
#include "dialogs/format/FormatUnits.h"
#include "platform/richview/actions/RVActionUI.h"
#include "platform/richview/actions/RVControlPanel.h"
#include "settings/RVALocalize.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <initializer_list>

namespace {

enum : int {
    kMsgErrorTitle = 341,
};

constexpr int kPreviewSize = 75;

// A label and its field in a row of a grid.
template <typename T>
T *Field(QWidget *parent, QGridLayout *grid, int row, const char *name, const char *labelName,
         const QString &caption)
{
    auto *label = MakeNamed<QLabel>(parent, labelName);
    label->setText(caption);
    T *field = MakeNamed<T>(parent, name);
    grid->addWidget(label, row, 0);
    grid->addWidget(field, row, 1);
    BindLabel(label, field);
    return field;
}

// A colour box whose first entry is "Auto" for `autoColor`, or "Transparent" (no colour)
// without one.
TRVColorBox *ColorField(QWidget *parent, QGridLayout *grid, int row, const char *name,
                        const char *labelName, const QString &caption,
                        std::optional<TAutoColor> autoColor)
{
    auto *box = Field<TRVColorBox>(parent, grid, row, name, labelName, caption);
    box->Setup(caption, autoColor.value_or(TAutoColor::None));
    if (!autoColor) {
        box->SetAutoEntry(GetLocalizedText("rvam_cl_Transparent", "Transparent"), QColor());
    }
    return box;
}

struct TRadio
{
    const char *Name;
    int Id;
    const char *Key;
    const char *English;
};

QButtonGroup *Radios(QGroupBox *box, std::initializer_list<TRadio> radios, int columns)
{
    auto *group = new QButtonGroup(box);
    auto *grid = new QGridLayout(box);
    int k = 0;
    for (const TRadio &radio : radios) {
        auto *button = MakeNamed<QRadioButton>(box, radio.Name);
        button->setText(GetLocalizedText(radio.Key, radio.English));
        group->addButton(button, radio.Id);
        grid->addWidget(button, k / columns, k % columns);
        ++k;
    }
    return group;
}

std::optional<int> CheckedId(const QButtonGroup *group)
{
    const int id = group->checkedId();
    return id == -1 ? std::nullopt : std::optional<int>(id);
}

void SetRadio(QButtonGroup *group, const std::optional<int> &id)
{
    SetCheckedId(group, id.value_or(-1));
}

std::optional<int> ComboIndex(const QComboBox *box)
{
    return box->currentIndex() < 0 ? std::nullopt : std::optional<int>(box->currentIndex());
}

// The field's value, with a number typed but not yet confirmed counted in: the field limits
// it only when it is left.
std::optional<double> TypedValue(const TRVSpinEdit *field)
{
    if (field->Indeterminate() && field->text().trimmed().isEmpty()) {
        return std::nullopt;
    }
    if (const std::optional<double> typed = ParseDialogNumber(field->text())) {
        return typed;
    }
    return field->Value();
}

void SetupLength(TRVSpinEdit *field, TRVUnits units)
{
    field->SetupForUnits(units, 0);
}

void SetupWhole(TRVSpinEdit *field, int minimum, int maximum)
{
    field->SetDigits(0);
    field->SetIncrement(1);
    field->SetRange(minimum, maximum);
}

// Puts a page's groups in two columns, which keeps the dialog within a screen 900 pixels
// high; the tab order stays the order the fields were made in.
void AddTwoColumns(QBoxLayout *page, std::initializer_list<QWidget *> left,
                   std::initializer_list<QWidget *> right)
{
    auto *columns = new QHBoxLayout;
    for (const auto &groups : {left, right}) {
        auto *column = new QVBoxLayout;
        for (QWidget *group : groups) {
            column->addWidget(group);
        }
        column->addStretch(1);
        columns->addLayout(column);
    }
    page->addLayout(columns);
}

} // namespace

TfrmTableProperties::TfrmTableProperties(QWidget *parent, TRVUnits displayUnits)
    : QDialog(parent)
    , fState(displayUnits)
{
    setObjectName(QStringLiteral("TfrmTableProperties"));
    const TRVUnits fine = fState.FineUnits;
    pagTableProps = MakeNamed<QTabWidget>(this, "pagTableProps");
    tabTable = MakeNamed<QWidget>(pagTableProps, "tabTable");
    tabRows = MakeNamed<QWidget>(pagTableProps, "tabRows");
    tabColumns = MakeNamed<QWidget>(pagTableProps, "tabColumns");
    tabCells = MakeNamed<QWidget>(pagTableProps, "tabCells");
    pagTableProps->addTab(tabTable, GetLocalizedText("rvam_ip_TableTab", "Table"));
    pagTableProps->addTab(tabRows, GetLocalizedText("rvam_ip_RowsTab", "Rows"));
    pagTableProps->addTab(tabColumns, GetLocalizedText("rvam_ip_ColsTab", "Columns"));
    pagTableProps->addTab(tabCells, GetLocalizedText("rvam_ip_CellsTab", "Cells"));
    const QStringList measures{GetLocalizedText("rvam_ip_TableAutoSize", "Auto"),
                               GetLocalizedText("rvam_Percents", "%"),
                               UnitsCaption(int(displayUnits), true)};
    const QString measureIn = GetLocalizedText("tvam_tableprops_MeasureIn", "&Measure in:");

    // ----- page Table
    auto *table = new QVBoxLayout(tabTable);
    auto *dimensions = MakeNamed<QGroupBox>(tabTable, "grpTableDimensions");
    dimensions->setTitle(GetLocalizedText("tvam_tableprops_Dimensions", "Size"));
    auto *dimensionGrid = new QGridLayout(dimensions);
    cboTableMeasureIn = Field<QComboBox>(dimensions, dimensionGrid, 0, "cboTableMeasureIn",
                                         "lblTableMeasureIn", measureIn);
    cboTableMeasureIn->addItems(measures);
    spnTableWidth
        = Field<TRVSpinEdit>(dimensions, dimensionGrid, 1, "spnTableWidth", "lblTableWidth",
                             GetLocalizedText("rvam_ip_TableWidth", "&Width:"));
    spnHorz = Field<TRVSpinEdit>(
        dimensions, dimensionGrid, 2, "spnHorz", "lblHorz",
        CaptionWithShortUnit(GetLocalizedText("rvam_ip_CellHPadding", "&Horizontal padding"),
                             fine));
    spnVert = Field<TRVSpinEdit>(
        dimensions, dimensionGrid, 3, "spnVert", "lblVert",
        CaptionWithShortUnit(GetLocalizedText("rvam_ip_CellVPadding", "&Vertical padding"), fine));
    auto *between = MakeNamed<QGroupBox>(tabTable, "grpTableBetween");
    between->setTitle(CaptionWithShortUnit(
        GetLocalizedText("tvam_tableprops_TableBetween", "Border to cells"), fine));
    auto *betweenGrid = new QGridLayout(between);
    spnTableHSpacing
        = Field<TRVSpinEdit>(between, betweenGrid, 0, "spnTableHSpacing", "lblTableHSpacing",
                             GetLocalizedText("tvam_tableprops_HSpacing", "Hori&zontal:"));
    spnTableVSpacing
        = Field<TRVSpinEdit>(between, betweenGrid, 1, "spnTableVSpacing", "lblTableVSpacing",
                             GetLocalizedText("tvam_tableprops_VSpacing", "Verti&cal:"));
    auto *background = MakeNamed<QGroupBox>(tabTable, "grpTableBackground");
    background->setTitle(GetLocalizedText("tvam_tableprops_Background", "Background"));
    auto *backgroundGrid = new QGridLayout(background);
    cboTableBkColor
        = ColorField(background, backgroundGrid, 0, "cboTableBkColor", "lblTableBkColor",
                     GetLocalizedText("rvam_ip_CellFillColor", "&Fill color:"), std::nullopt);
    spnTableOpacity
        = Field<TRVSpinEdit>(background, backgroundGrid, 1, "spnTableOpacity", "lblTableOpacity",
                             GetLocalizedText("rvam_cl_Opacity", "O&pacity (%):"));
    btnTableOpenPic = MakeNamed<QPushButton>(background, "btnTableOpenPic");
    btnTableOpenPic->setText(GetLocalizedText("tvam_tableprops_OpenPic", "Open &picture..."));
    btnTableClearPic = MakeNamed<QPushButton>(background, "btnTableClearPic");
    btnTableClearPic->setText(GetLocalizedText("tvam_tableprops_ClearPic", "C&lear picture"));
    imgTablePic = MakeNamed<QLabel>(background, "imgTablePic");
    imgTablePic->setFixedSize(kPreviewSize, kPreviewSize);
    backgroundGrid->addWidget(btnTableOpenPic, 2, 0);
    backgroundGrid->addWidget(btnTableClearPic, 2, 1);
    backgroundGrid->addWidget(imgTablePic, 0, 2, 3, 1);
    auto *tablePosition = MakeNamed<QGroupBox>(background, "grpTablePicPosition");
    tablePosition->setTitle(GetLocalizedText("tvam_tableprops_Position", "Position"));
    grpTablePicPosition
        = Radios(tablePosition,
                 {{"radTableNone", TRVTable::rvbsColor, "tvam_tableprops_PicNone", "None"},
                  {"radTableTiles", TRVTable::rvbsTiled, "tvam_tableprops_PicTiles", "Tiles"},
                  {"radTableCenter", TRVTable::rvbsCentered, "tvam_tableprops_PicCenter", "Center"},
                  {"radTableStretched", TRVTable::rvbsStretched, "tvam_tableprops_PicStretched",
                   "Stretched"}},
                 2);
    backgroundGrid->addWidget(tablePosition, 3, 0, 1, 3);
    auto *borders = MakeNamed<QGroupBox>(tabTable, "grpTableBorders");
    borders->setTitle(GetLocalizedText("tvam_tableprops_Border", "Border"));
    auto *borderGrid = new QGridLayout(borders);
    spnTableBorderWidth = Field<TRVSpinEdit>(
        borders, borderGrid, 0, "spnTableBorderWidth", "lblTableBorderWidth",
        CaptionWithShortUnit(GetLocalizedText("tvam_tableprops_BorderWidth", "Wi&dth"), fine));
    cboTableBorderDarkColor
        = ColorField(borders, borderGrid, 1, "cboTableBorderDarkColor", "lblTableBorderDarkColor",
                     GetLocalizedText("tvam_tableprops_BorderDarkColor", "Dar&k color:"),
                     TAutoColor::WindowText);
    cboTableBorderLightColor
        = ColorField(borders, borderGrid, 2, "cboTableBorderLightColor", "lblTableBorderLightColor",
                     GetLocalizedText("tvam_tableprops_BorderLightColor", "Li&ght color:"),
                     TAutoColor::ButtonHighlight);
    auto *tableType = MakeNamed<QGroupBox>(borders, "grpTableBorderType");
    tableType->setTitle(GetLocalizedText("tvam_tableprops_BorderType", "Type"));
    const std::initializer_list<TRadio> borderTypes{
        {"radNone", TTablePropertiesState::btNone, "tvam_tableprops_BorderNone", "None"},
        {"radSunken", TTablePropertiesState::btSunken, "tvam_tableprops_BorderSunken", "Sunken"},
        {"radRaised", TTablePropertiesState::btRaised, "tvam_tableprops_BorderRaised", "Raised"},
        {"radFlat", TTablePropertiesState::btFlat, "tvam_tableprops_BorderFlat", "Flat"}};
    grpTableBorderType = Radios(tableType, borderTypes, 2);
    borderGrid->addWidget(tableType, 3, 0, 1, 2);
    static const char *const kSideNames[2][4]
        = {{"chkTableLeft", "chkTableTop", "chkTableRight", "chkTableBottom"},
           {"chkCellLeft", "chkCellTop", "chkCellRight", "chkCellBottom"}};
    const QString sideTexts[4] = {GetLocalizedText("tvam_tableprops_BorderLeft", "Left"),
                                  GetLocalizedText("tvam_tableprops_BorderTop", "Top"),
                                  GetLocalizedText("tvam_tableprops_BorderRight", "Right"),
                                  GetLocalizedText("tvam_tableprops_BorderBottom", "Bottom")};
    auto *tableSides = new QHBoxLayout;
    for (int k = 0; k < 4; ++k) {
        chkTableSides[k] = MakeNamed<QCheckBox>(borders, kSideNames[0][k]);
        chkTableSides[k]->setText(sideTexts[k]);
        tableSides->addWidget(chkTableSides[k]);
    }
    borderGrid->addLayout(tableSides, 4, 0, 1, 2);
    auto *printing = MakeNamed<QGroupBox>(tabTable, "grpTablePrinting");
    printing->setTitle(GetLocalizedText("rvam_ip_TablePrinting", "Printing"));
    auto *printingGrid = new QGridLayout(printing);
    spnHeadingRows
        = Field<TRVSpinEdit>(printing, printingGrid, 0, "spnHeadingRows", "lblHeadingRows",
                             GetLocalizedText("rvam_ip_HeadingRows", "&Heading rows:"));
    chkDontAllow = MakeNamed<QCheckBox>(printing, "chkDontAllow");
    chkDontAllow->setText(
        GetLocalizedText("rvam_ip_KeepOnPage", "Do not allow rows to &break across pages"));
    printingGrid->addWidget(chkDontAllow, 1, 0, 1, 2);
    AddTwoColumns(table, {dimensions, between, printing}, {background, borders});

    // ----- pages Rows and Columns
    auto *rows = new QVBoxLayout(tabRows);
    auto *rowColors = MakeNamed<QGroupBox>(tabRows, "grpDefRowColors");
    rowColors->setTitle(GetLocalizedText("rvam_ip_DefCellColor", "Default cell colors"));
    auto *rowGrid = new QGridLayout(rowColors);
    static const char *const kRowNames[4][2] = {{"cboFirstRowColor", "lblFirstRowColor"},
                                                {"cboLastRowColor", "lblLastRowColor"},
                                                {"cboOddRowsColor", "lblOddRowsColor"},
                                                {"cboEvenRowsColor", "lblEvenRowsColor"}};
    const QString rowTexts[4] = {GetLocalizedText("rvam_ip_HeadingRowColor", "&Heading row:"),
                                 GetLocalizedText("rvam_ip_LastRowColor", "&Last row:"),
                                 GetLocalizedText("rvam_ip_OddRowsColor", "&Odd rows:"),
                                 GetLocalizedText("rvam_ip_EvenRowsColor", "&Even rows:")};
    for (int k = 0; k < 4; ++k) {
        cboRowColors[k] = ColorField(rowColors, rowGrid, k, kRowNames[k][0], kRowNames[k][1],
                                     rowTexts[k], std::nullopt);
    }
    spnRowsInBand = Field<TRVSpinEdit>(rowColors, rowGrid, 4, "spnRowsInBand", "lblRowsInBand",
                                       GetLocalizedText("rvam_ip_RowBandSize", "Rows in &band:"));
    auto *rowAlign = MakeNamed<QGroupBox>(tabRows, "grpRowVertAlign");
    rowAlign->setTitle(GetLocalizedText("rvam_ip_VAlign", "Vertical alignment"));
    grpRowVertAlign = Radios(rowAlign,
                             {{"radRowTop", 0, "rvam_ip_VATop", "Top"},
                              {"radRowCenter", 1, "rvam_ip_VACenter", "Center"},
                              {"radRowBottom", 2, "rvam_ip_VABottom", "Bottom"}},
                             3);
    auto *rowPrinting = MakeNamed<QGroupBox>(tabRows, "grpRowPrinting");
    rowPrinting->setTitle(GetLocalizedText("tvam_tableprops_RowPrinting", "Printing"));
    auto *rowPrintingLayout = new QVBoxLayout(rowPrinting);
    chkKeepTogether = MakeNamed<QCheckBox>(rowPrinting, "chkKeepTogether");
    chkKeepTogether->setText(
        GetLocalizedText("rvam_ip_RowKeepTogether", "&Keep row content together"));
    rowPrintingLayout->addWidget(chkKeepTogether);
    rows->addWidget(rowColors);
    rows->addWidget(rowAlign);
    rows->addWidget(rowPrinting);
    rows->addStretch(1);

    auto *columns = new QVBoxLayout(tabColumns);
    auto *colColors = MakeNamed<QGroupBox>(tabColumns, "grpDefColColors");
    colColors->setTitle(GetLocalizedText("rvam_ip_DefCellColor", "Default cell colors"));
    auto *colGrid = new QGridLayout(colColors);
    static const char *const kColNames[4][2] = {{"cboFirstColColor", "lblFirstColColor"},
                                                {"cboLastColColor", "lblLastColColor"},
                                                {"cboOddColsColor", "lblOddColsColor"},
                                                {"cboEvenColsColor", "lblEvenColsColor"}};
    const QString colTexts[4] = {GetLocalizedText("rvam_ip_FirstColColor", "&First column:"),
                                 GetLocalizedText("rvam_ip_LastColColor", "&Last column:"),
                                 GetLocalizedText("rvam_ip_OddColsColor", "&Odd columns:"),
                                 GetLocalizedText("rvam_ip_EvenColsColor", "&Even columns:")};
    for (int k = 0; k < 4; ++k) {
        cboColColors[k] = ColorField(colColors, colGrid, k, kColNames[k][0], kColNames[k][1],
                                     colTexts[k], std::nullopt);
    }
    spnColsInBand
        = Field<TRVSpinEdit>(colColors, colGrid, 4, "spnColsInBand", "lblColsInBand",
                             GetLocalizedText("rvam_ip_ColBandSize", "Columns in &band:"));
    columns->addWidget(colColors);
    columns->addStretch(1);

    // ----- page Cells
    auto *cells = new QVBoxLayout(tabCells);
    auto *cellSize = MakeNamed<QGroupBox>(tabCells, "grpCellDimensions");
    cellSize->setTitle(GetLocalizedText("tvam_tableprops_Dimensions", "Size"));
    auto *cellSizeGrid = new QGridLayout(cellSize);
    cboCellMeasureIn = Field<QComboBox>(cellSize, cellSizeGrid, 0, "cboCellMeasureIn",
                                        "lblCellMeasureIn", measureIn);
    cboCellMeasureIn->addItems(measures);
    spnCellWidth
        = Field<TRVSpinEdit>(cellSize, cellSizeGrid, 1, "spnCellWidth", "lblCellWidth",
                             GetLocalizedText("rvam_ip_CellBestWidth", "Preferred &width:"));
    spnCellHeight = Field<TRVSpinEdit>(
        cellSize, cellSizeGrid, 2, "spnCellHeight", "lblCellHeight",
        CaptionWithShortUnit(GetLocalizedText("tvam_tableprops_CellHeight", "&Height"),
                             displayUnits));
    cboCellHeightIs
        = Field<QComboBox>(cellSize, cellSizeGrid, 3, "cboCellHeightIs", "lblCellHeightIs",
                           GetLocalizedText("tvam_tableprops_CellHeightIs", "Height &is:"));
    cboCellHeightIs->addItems({GetLocalizedText("rvam_par_AtLeast", "At least"),
                               GetLocalizedText("rvam_par_Exactly", "Exactly")});
    auto *cellBetween = MakeNamed<QGroupBox>(tabCells, "grpCellBetween");
    cellBetween->setTitle(CaptionWithShortUnit(
        GetLocalizedText("tvam_tableprops_CellBetween", "Between cells"), fine));
    auto *cellBetweenGrid = new QGridLayout(cellBetween);
    spnCellHSpacing
        = Field<TRVSpinEdit>(cellBetween, cellBetweenGrid, 0, "spnCellHSpacing", "lblCellHSpacing",
                             GetLocalizedText("tvam_tableprops_HSpacing", "Hori&zontal:"));
    spnCellVSpacing
        = Field<TRVSpinEdit>(cellBetween, cellBetweenGrid, 1, "spnCellVSpacing", "lblCellVSpacing",
                             GetLocalizedText("tvam_tableprops_VSpacing", "Verti&cal:"));
    auto *cellBackground = MakeNamed<QGroupBox>(tabCells, "grpCellBackground");
    cellBackground->setTitle(GetLocalizedText("tvam_tableprops_Background", "Background"));
    auto *cellBackgroundGrid = new QGridLayout(cellBackground);
    cboCellBkColor
        = ColorField(cellBackground, cellBackgroundGrid, 0, "cboCellBkColor", "lblCellBkColor",
                     GetLocalizedText("rvam_ip_CellFillColor", "&Fill color:"), std::nullopt);
    spnCellOpacity = Field<TRVSpinEdit>(cellBackground, cellBackgroundGrid, 1, "spnCellOpacity",
                                        "lblCellOpacity",
                                        GetLocalizedText("rvam_cl_Opacity", "O&pacity (%):"));
    btnCellOpenPic = MakeNamed<QPushButton>(cellBackground, "btnCellOpenPic");
    btnCellOpenPic->setText(GetLocalizedText("tvam_tableprops_OpenPic", "Open &picture..."));
    btnCellClearPic = MakeNamed<QPushButton>(cellBackground, "btnCellClearPic");
    btnCellClearPic->setText(GetLocalizedText("tvam_tableprops_ClearPic", "C&lear picture"));
    imgCellPic = MakeNamed<QLabel>(cellBackground, "imgCellPic");
    imgCellPic->setFixedSize(kPreviewSize, kPreviewSize);
    cellBackgroundGrid->addWidget(btnCellOpenPic, 2, 0);
    cellBackgroundGrid->addWidget(btnCellClearPic, 2, 1);
    cellBackgroundGrid->addWidget(imgCellPic, 0, 2, 3, 1);
    auto *cellPosition = MakeNamed<QGroupBox>(cellBackground, "grpCellPicPosition");
    cellPosition->setTitle(GetLocalizedText("tvam_tableprops_Position", "Position"));
    grpCellPicPosition
        = Radios(cellPosition,
                 {{"radCellNone", TRVTable::rvbsColor, "tvam_tableprops_PicNone", "None"},
                  {"radCellTiles", TRVTable::rvbsTiled, "tvam_tableprops_PicTiles", "Tiles"},
                  {"radCellCenter", TRVTable::rvbsCentered, "tvam_tableprops_PicCenter", "Center"},
                  {"radCellStretched", TRVTable::rvbsStretched, "tvam_tableprops_PicStretched",
                   "Stretched"}},
                 2);
    cellBackgroundGrid->addWidget(cellPosition, 3, 0, 1, 3);
    auto *cellBorders = MakeNamed<QGroupBox>(tabCells, "grpCellBorders");
    cellBorders->setTitle(GetLocalizedText("rvam_ip_TableBorderGB", "Cell borders"));
    auto *cellBorderGrid = new QGridLayout(cellBorders);
    spnCellBorderWidth = Field<TRVSpinEdit>(
        cellBorders, cellBorderGrid, 0, "spnCellBorderWidth", "lblCellBorderWidth",
        CaptionWithShortUnit(GetLocalizedText("tvam_tableprops_BorderWidth", "Wi&dth"), fine));
    cboCellBorderDarkColor = ColorField(
        cellBorders, cellBorderGrid, 1, "cboCellBorderDarkColor", "lblCellBorderDarkColor",
        GetLocalizedText("tvam_tableprops_BorderDarkColor", "Dar&k color:"),
        TAutoColor::WindowText);
    cboCellBorderLightColor = ColorField(
        cellBorders, cellBorderGrid, 2, "cboCellBorderLightColor", "lblCellBorderLightColor",
        GetLocalizedText("tvam_tableprops_BorderLightColor", "Li&ght color:"),
        TAutoColor::ButtonHighlight);
    auto *cellType = MakeNamed<QGroupBox>(cellBorders, "grpCellBorderType");
    cellType->setTitle(GetLocalizedText("tvam_tableprops_BorderType", "Type"));
    grpCellBorderType = Radios(
        cellType,
        {{"radCellBorderNone", TTablePropertiesState::btNone, "tvam_tableprops_BorderNone", "None"},
         {"radCellBorderSunken", TTablePropertiesState::btSunken, "tvam_tableprops_BorderSunken",
          "Sunken"},
         {"radCellBorderRaised", TTablePropertiesState::btRaised, "tvam_tableprops_BorderRaised",
          "Raised"},
         {"radCellBorderFlat", TTablePropertiesState::btFlat, "tvam_tableprops_BorderFlat",
          "Flat"}},
        2);
    cellBorderGrid->addWidget(cellType, 3, 0, 1, 2);
    auto *cellSides = new QHBoxLayout;
    for (int k = 0; k < 4; ++k) {
        chkCellSides[k] = MakeNamed<QCheckBox>(cellBorders, kSideNames[1][k]);
        chkCellSides[k]->setText(sideTexts[k]);
        chkCellSides[k]->setTristate(true);
        cellSides->addWidget(chkCellSides[k]);
    }
    cellBorderGrid->addLayout(cellSides, 4, 0, 1, 2);
    auto *cellAlign = MakeNamed<QGroupBox>(tabCells, "grpCellVertAlign");
    cellAlign->setTitle(GetLocalizedText("rvam_ip_VAlign", "Vertical alignment"));
    grpCellVertAlign
        = Radios(cellAlign,
                 {{"radCellTop", TRVTable::rvcTop, "rvam_ip_VATop", "Top"},
                  {"radCellCenter", TRVTable::rvcMiddle, "rvam_ip_VACenter", "Center"},
                  {"radCellBottom", TRVTable::rvcBottom, "rvam_ip_VABottom", "Bottom"},
                  {"radCellDefault", TRVTable::rvcVDefault, "rvam_ip_VADefault", "Default"}},
                 2);
    auto *rotation = MakeNamed<QGroupBox>(tabCells, "grpRotation");
    rotation->setTitle(GetLocalizedText("rvam_ip_CellRotationGB", "Rotation"));
    grpRotation = Radios(rotation,
                         {{"radRotation0", 0, "rvam_ip_CellRotation0", "None"},
                          {"radRotation90", 1, "rvam_ip_CellRotation90", "90 degrees"},
                          {"radRotation180", 2, "rvam_ip_CellRotation180", "180 degrees"},
                          {"radRotation270", 3, "rvam_ip_CellRotation270", "270 degrees"}},
                         2);
    AddTwoColumns(cells, {cellSize, cellBetween, cellAlign, rotation},
                  {cellBackground, cellBorders});

    chkDefault = MakeNamed<QCheckBox>(this, "chkDefault");
    chkDefault->setText(GetLocalizedText("rvam_ip_Default", "&Use these settings for new tables"));
    btnOk = MakeNamed<QPushButton>(this, "btnOk");
    btnOk->setDefault(true);
    btnCancel = MakeNamed<QPushButton>(this, "btnCancel");
    btnOk->setText(Msg(kMsgOK));
    btnCancel->setText(Msg(kMsgCancel));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(chkDefault);
    buttons->addStretch(1);
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    auto *main = new QVBoxLayout(this);
    main->addWidget(pagTableProps);
    main->addLayout(buttons);
    setWindowTitle(GetLocalizedText("rvam_ip_Title", "Properties"));

    // Limits: paddings, spacings and border widths in the fine unit, heights in the
    // display unit; the width fields follow their mode.
    for (TRVSpinEdit *field :
         {spnHorz, spnVert, spnTableHSpacing, spnTableVSpacing, spnCellHSpacing, spnCellVSpacing,
          spnTableBorderWidth, spnCellBorderWidth}) {
        SetupLength(field, fine);
    }
    SetupLength(spnCellHeight, displayUnits);
    SetupWhole(spnTableOpacity, 0, 100);
    SetupWhole(spnCellOpacity, 0, 100);
    SetupWhole(spnHeadingRows, 0, 1000);
    SetupWhole(spnRowsInBand, 0, 1000);
    SetupWhole(spnColsInBand, 0, 1000);
    ApplyLanguageDirection(this);

    connect(cboTableMeasureIn, &QComboBox::activated, this, [this] {
        TakeControls();
        // A new mode starts from a whole width: 100 per cent, or 100 of the display unit.
        fState.V.TableWidth = 100.0;
        ShowState();
    });
    connect(cboCellMeasureIn, &QComboBox::activated, this, [this] {
        TakeControls();
        if (!fState.V.CellWidth) {
            fState.V.CellWidth = fState.V.CellWidthMode == TTablePropertiesState::wmPercent
                                     ? 100.0 / std::max(1, fState.Cells.ColCount())
                                     : 30.0;
        }
        ShowState();
    });
    for (QButtonGroup *group : {grpTableBorderType, grpCellBorderType}) {
        connect(group, &QButtonGroup::idClicked, this, [this] { UpdateBorderControls(); });
    }
    for (QCheckBox *side : chkCellSides) {
        // A grey box the user sets is no longer grey.
        connect(side, &QCheckBox::clicked, this, [side] {
            if (side->checkState() == Qt::PartiallyChecked) {
                side->setCheckState(Qt::Checked);
            }
        });
    }
    connect(btnTableOpenPic, &QPushButton::clicked, this, [this] { OpenPicture(true); });
    connect(btnCellOpenPic, &QPushButton::clicked, this, [this] { OpenPicture(false); });
    connect(btnTableClearPic, &QPushButton::clicked, this, [this] { ClearPicture(true); });
    connect(btnCellClearPic, &QPushButton::clicked, this, [this] { ClearPicture(false); });
    connect(btnOk, &QPushButton::clicked, this, &TfrmTableProperties::accept);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmTableProperties::reject);
}

bool TfrmTableProperties::IsDefaultChecked() const
{
    return chkDefault->isChecked();
}

void TfrmTableProperties::SetDefaultChecked(bool checked)
{
    chkDefault->setChecked(checked);
}

void TfrmTableProperties::ShowWidthField(TRVSpinEdit *field, const std::optional<int> &mode,
                                         const std::optional<double> &value)
{
    if (mode == TTablePropertiesState::wmPercent) {
        SetupWhole(field, 1, 100);
    } else {
        // Lengths take the limits of the unit they show, from one step up.
        field->SetupForUnits(fState.DisplayUnits, 0);
        field->SetRange(field->Increment(), field->Maximum());
    }
    if (mode == TTablePropertiesState::wmAuto || !value) {
        field->SetIndeterminate();
    } else {
        field->SetValue(*value);
    }
    field->setEnabled(mode != TTablePropertiesState::wmAuto);
}

void TfrmTableProperties::ShowState()
{
    fUpdating = true;
    const TTablePropertiesState::Values &v = fState.V;
    cboTableMeasureIn->setCurrentIndex(v.TableWidthMode.value_or(-1));
    ShowWidthField(spnTableWidth, v.TableWidthMode, v.TableWidth);
    spnHorz->SetValue(v.HPadding);
    spnVert->SetValue(v.VPadding);
    spnTableHSpacing->SetValue(v.TableHSpacing);
    spnTableVSpacing->SetValue(v.TableVSpacing);
    cboTableBkColor->SetValue(v.TableColor);
    spnTableOpacity->SetValue(v.TableOpacity);
    SetRadio(grpTablePicPosition, v.TablePicturePosition);
    spnTableBorderWidth->SetValue(v.TableBorderWidth);
    cboTableBorderDarkColor->SetValue(v.TableBorderDark);
    cboTableBorderLightColor->SetValue(v.TableBorderLight);
    SetRadio(grpTableBorderType, v.TableBorderType);
    for (int k = 0; k < 4; ++k) {
        chkTableSides[k]->setChecked(v.TableSides[k]);
    }
    spnHeadingRows->SetValue(v.HeadingRows);
    chkDontAllow->setChecked(v.DontAllowRowSplit);
    for (int k = 0; k < 4; ++k) {
        cboRowColors[k]->SetValue(v.RowColors[k]);
        cboColColors[k]->SetValue(v.ColColors[k]);
    }
    if (v.RowsInBand) {
        spnRowsInBand->SetValue(double(*v.RowsInBand));
    } else {
        spnRowsInBand->SetIndeterminate();
    }
    if (v.ColsInBand) {
        spnColsInBand->SetValue(double(*v.ColsInBand));
    } else {
        spnColsInBand->SetIndeterminate();
    }
    SetRadio(grpRowVertAlign, v.RowVAlign);
    SetCheckValue(chkKeepTogether, v.KeepTogether);
    cboCellMeasureIn->setCurrentIndex(v.CellWidthMode.value_or(-1));
    ShowWidthField(spnCellWidth, v.CellWidthMode, v.CellWidth);
    // While the cells differ the field stays open for a width.
    spnCellWidth->setEnabled(v.CellWidthMode != TTablePropertiesState::wmAuto);
    spnCellHeight->SetValue(v.CellHeight);
    cboCellHeightIs->setCurrentIndex(v.CellHeightIs.value_or(-1));
    spnCellHSpacing->SetValue(v.CellHSpacing);
    spnCellVSpacing->SetValue(v.CellVSpacing);
    cboCellBkColor->SetValue(v.CellColor);
    spnCellOpacity->SetValue(v.CellOpacity);
    SetRadio(grpCellPicPosition, v.CellPicturePosition);
    spnCellBorderWidth->SetValue(v.CellBorderWidth);
    cboCellBorderDarkColor->SetValue(v.CellBorderDark);
    cboCellBorderLightColor->SetValue(v.CellBorderLight);
    SetRadio(grpCellBorderType, v.CellBorderType);
    for (int k = 0; k < 4; ++k) {
        SetCheckValue(chkCellSides[k], v.CellSides[k]);
    }
    SetRadio(grpCellVertAlign, v.CellVAlign);
    SetRadio(grpRotation, v.Rotation);
    ShowPicture(true);
    ShowPicture(false);
    for (int page : {1, 2, 3}) {
        pagTableProps->setTabVisible(page, fState.HasCells);
    }
    pagTableProps->setCurrentIndex(0);
    UpdateBorderControls();
    fUpdating = false;
}

void TfrmTableProperties::UpdateBorderControls()
{
    const int tableType = grpTableBorderType->checkedId();
    const bool tableShades = tableType == TTablePropertiesState::btSunken
                             || tableType == TTablePropertiesState::btRaised;
    cboTableBorderLightColor->setEnabled(tableShades);
    for (QCheckBox *side : chkTableSides) {
        side->setEnabled(tableType != TTablePropertiesState::btNone);
    }
    const int cellType = grpCellBorderType->checkedId();
    const bool cellShades = cellType == TTablePropertiesState::btSunken
                            || cellType == TTablePropertiesState::btRaised;
    cboCellBorderLightColor->setEnabled(cellShades);
    for (QCheckBox *side : chkCellSides) {
        side->setEnabled(cellType != TTablePropertiesState::btNone);
    }
}

void TfrmTableProperties::ShowPicture(bool forTable)
{
    const QImage &picture = forTable ? fState.V.TablePicture : fState.V.CellPicture;
    QLabel *preview = forTable ? imgTablePic : imgCellPic;
    QPixmap pixmap = QPixmap::fromImage(picture);
    if (!pixmap.isNull() && (pixmap.width() > kPreviewSize || pixmap.height() > kPreviewSize)) {
        pixmap = pixmap.scaled(kPreviewSize, kPreviewSize, Qt::KeepAspectRatio,
                               Qt::SmoothTransformation);
    }
    preview->setPixmap(pixmap);
    (forTable ? btnTableClearPic : btnCellClearPic)->setEnabled(!picture.isNull());
}

bool TfrmTableProperties::LoadPicture(const QString &fileName, bool forTable)
{
    QImageReader reader(fileName);
    const QImage picture = reader.read();
    if (picture.isNull()) {
        return false;
    }
    TakeControls();
    QImage &stored = forTable ? fState.V.TablePicture : fState.V.CellPicture;
    int &position = forTable ? fState.V.TablePicturePosition : fState.V.CellPicturePosition;
    stored = picture;
    if (position == TRVTable::rvbsColor) {
        position = TRVTable::rvbsTiled;
    }
    ShowState();
    return true;
}

void TfrmTableProperties::ClearPicture(bool forTable)
{
    TakeControls();
    (forTable ? fState.V.TablePicture : fState.V.CellPicture) = QImage();
    (forTable ? fState.V.TablePicturePosition : fState.V.CellPicturePosition) = TRVTable::rvbsColor;
    ShowState();
}

void TfrmTableProperties::OpenPicture(bool forTable)
{
    QStringList patterns;
    for (const QByteArray &format : QImageReader::supportedImageFormats()) {
        patterns.append(QStringLiteral("*.") + QString::fromLatin1(format));
    }
    const QString fileName = QFileDialog::getOpenFileName(
        this, GetLocalizedText("tvam_tableprops_OpenPic", "Open picture"), QString(),
        QStringLiteral("(%1)").arg(patterns.join(QLatin1Char(' '))));
    if (fileName.isEmpty()) {
        return;
    }
    if (!LoadPicture(fileName, forTable) && TRVAControlPanel::MainControlPanel()) {
        TRVAControlPanel::MainControlPanel()->UI().MessageBox(
            this,
            GetLocalizedText("rvam_err_ErrorLoadingImageFile", "The picture could not be loaded."),
            Msg(kMsgErrorTitle), rvmbOK | rvmbIconError);
    }
}

void TfrmTableProperties::TakeControls()
{
    TTablePropertiesState::Values &v = fState.V;
    v.TableWidthMode = ComboIndex(cboTableMeasureIn);
    v.TableWidth = v.TableWidthMode == TTablePropertiesState::wmAuto ? fState.V.TableWidth
                                                                     : TypedValue(spnTableWidth);
    v.HPadding = spnHorz->Value();
    v.VPadding = spnVert->Value();
    v.TableHSpacing = spnTableHSpacing->Value();
    v.TableVSpacing = spnTableVSpacing->Value();
    v.TableColor = cboTableBkColor->Value();
    v.TableOpacity = spnTableOpacity->Value();
    v.TablePicturePosition = grpTablePicPosition->checkedId() < 0
                                 ? TRVTable::rvbsColor
                                 : grpTablePicPosition->checkedId();
    v.TableBorderWidth = spnTableBorderWidth->Value();
    v.TableBorderDark = cboTableBorderDarkColor->Value();
    v.TableBorderLight = cboTableBorderLightColor->Value();
    v.TableBorderType = CheckedId(grpTableBorderType);
    for (int k = 0; k < 4; ++k) {
        v.TableSides[k] = chkTableSides[k]->isChecked();
    }
    v.HeadingRows = int(spnHeadingRows->ValueOr(0));
    v.DontAllowRowSplit = chkDontAllow->isChecked();
    for (int k = 0; k < 4; ++k) {
        v.RowColors[k] = cboRowColors[k]->Value();
        v.ColColors[k] = cboColColors[k]->Value();
    }
    v.RowsInBand
        = spnRowsInBand->Value() ? std::optional<int>(int(*spnRowsInBand->Value())) : std::nullopt;
    v.ColsInBand
        = spnColsInBand->Value() ? std::optional<int>(int(*spnColsInBand->Value())) : std::nullopt;
    v.RowVAlign = CheckedId(grpRowVertAlign);
    v.KeepTogether = CheckValue(chkKeepTogether);
    v.CellWidthMode = ComboIndex(cboCellMeasureIn);
    v.CellWidth = v.CellWidthMode == TTablePropertiesState::wmAuto ? fState.V.CellWidth
                                                                   : TypedValue(spnCellWidth);
    v.CellHeight = spnCellHeight->Value();
    v.CellHeightIs = ComboIndex(cboCellHeightIs);
    v.CellHSpacing = spnCellHSpacing->Value();
    v.CellVSpacing = spnCellVSpacing->Value();
    v.CellColor = cboCellBkColor->Value();
    v.CellOpacity = spnCellOpacity->Value();
    v.CellPicturePosition = grpCellPicPosition->checkedId() < 0 ? TRVTable::rvbsColor
                                                                : grpCellPicPosition->checkedId();
    v.CellBorderWidth = spnCellBorderWidth->Value();
    v.CellBorderDark = cboCellBorderDarkColor->Value();
    v.CellBorderLight = cboCellBorderLightColor->Value();
    v.CellBorderType = CheckedId(grpCellBorderType);
    for (int k = 0; k < 4; ++k) {
        v.CellSides[k] = CheckValue(chkCellSides[k]);
    }
    v.CellVAlign = CheckedId(grpCellVertAlign);
    v.Rotation = CheckedId(grpRotation);
}

void TfrmTableProperties::accept()
{
    TakeControls();
    QDialog::accept();
}
