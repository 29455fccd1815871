#pragma once

#include "dialogs/format/TablePropertiesState.h"

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTabWidget;
class TRVColorBox;
class TRVSpinEdit;

// The table-properties dialog: four pages over TTablePropertiesState. The caller fills
// State() (Fill), calls ShowState(), runs exec() and on Accepted applies State().
// Without cells (HasCells false) only the Table page shows.
class TfrmTableProperties : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmTableProperties(QWidget *parent = nullptr, TRVUnits displayUnits = rvuMillimeters);

    TTablePropertiesState &State() { return fState; }
    void ShowState();
    bool IsDefaultChecked() const;
    void SetDefaultChecked(bool checked);
    // Loads a background picture for the table or the cells through QImageReader; false,
    // with the preview and the stored picture as they were, when the file is no picture.
    bool LoadPicture(const QString &fileName, bool forTable);
    void ClearPicture(bool forTable);

protected:
    void accept() override;

private:
    void TakeControls();
    void ShowWidthField(TRVSpinEdit *field, const std::optional<int> &mode,
                        const std::optional<double> &value);
    void UpdateBorderControls();
    void ShowPicture(bool forTable);
    void OpenPicture(bool forTable);

    TTablePropertiesState fState;
    bool fUpdating = false;

    QTabWidget *pagTableProps = nullptr;
    QWidget *tabTable = nullptr;
    QWidget *tabRows = nullptr;
    QWidget *tabColumns = nullptr;
    QWidget *tabCells = nullptr;
    // page Table
    QComboBox *cboTableMeasureIn = nullptr;
    TRVSpinEdit *spnTableWidth = nullptr;
    TRVSpinEdit *spnHorz = nullptr;
    TRVSpinEdit *spnVert = nullptr;
    TRVSpinEdit *spnTableHSpacing = nullptr;
    TRVSpinEdit *spnTableVSpacing = nullptr;
    TRVColorBox *cboTableBkColor = nullptr;
    TRVSpinEdit *spnTableOpacity = nullptr;
    QPushButton *btnTableOpenPic = nullptr;
    QPushButton *btnTableClearPic = nullptr;
    QLabel *imgTablePic = nullptr;
    QButtonGroup *grpTablePicPosition = nullptr;
    TRVSpinEdit *spnTableBorderWidth = nullptr;
    TRVColorBox *cboTableBorderDarkColor = nullptr;
    TRVColorBox *cboTableBorderLightColor = nullptr;
    QButtonGroup *grpTableBorderType = nullptr;
    QCheckBox *chkTableSides[4] = {};
    TRVSpinEdit *spnHeadingRows = nullptr;
    QCheckBox *chkDontAllow = nullptr;
    // pages Rows and Columns
    TRVColorBox *cboRowColors[4] = {};
    TRVSpinEdit *spnRowsInBand = nullptr;
    QButtonGroup *grpRowVertAlign = nullptr;
    QCheckBox *chkKeepTogether = nullptr;
    TRVColorBox *cboColColors[4] = {};
    TRVSpinEdit *spnColsInBand = nullptr;
    // page Cells
    QComboBox *cboCellMeasureIn = nullptr;
    TRVSpinEdit *spnCellWidth = nullptr;
    TRVSpinEdit *spnCellHeight = nullptr;
    QComboBox *cboCellHeightIs = nullptr;
    TRVSpinEdit *spnCellHSpacing = nullptr;
    TRVSpinEdit *spnCellVSpacing = nullptr;
    TRVColorBox *cboCellBkColor = nullptr;
    TRVSpinEdit *spnCellOpacity = nullptr;
    QPushButton *btnCellOpenPic = nullptr;
    QPushButton *btnCellClearPic = nullptr;
    QLabel *imgCellPic = nullptr;
    QButtonGroup *grpCellPicPosition = nullptr;
    TRVSpinEdit *spnCellBorderWidth = nullptr;
    TRVColorBox *cboCellBorderDarkColor = nullptr;
    TRVColorBox *cboCellBorderLightColor = nullptr;
    QButtonGroup *grpCellBorderType = nullptr;
    QCheckBox *chkCellSides[4] = {};
    QButtonGroup *grpCellVertAlign = nullptr;
    QButtonGroup *grpRotation = nullptr;

    QCheckBox *chkDefault = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnCancel = nullptr;
};
