#pragma once

#include "platform/richview/model/RVUnits.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
class TRVSpinEdit;

// The size of a new table as the insert-table dialog edits it. A table width (BestWidth) is
// 0 for automatic, -1 to -100 for a percentage (-100 fits the window) and positive for a
// length in the program unit; the dialog shows lengths in the display unit.
struct TInsertTableState
{
    enum TSizeMode { smAuto, smFitWindow, smCustom };

    TInsertTableState(TRVUnits displayUnits, TRVUnits programUnits);

    int Rows = 2;
    int Columns = 2;
    bool Remember = false;
    TSizeMode SizeMode = smAuto;
    bool Percent = true;         // the custom width's unit: per cent, else the display unit
    double Width = 100;          // the custom width in that unit
    double OptimalBestWidth = 0; // the width that fills the editor, in the program unit

    void SetBestWidth(int bestWidth);
    // A per-cent width above 100 (typed just before OK, before the field limited it) is
    // taken as 100.
    int BestWidth() const;
    // Switches the custom width's unit: per cent starts at 100, the display unit at the
    // width that fills the editor.
    void ChooseUnit(bool percent);

    TRVUnits DisplayUnits;
    TRVUnits ProgramUnits;
};

// The insert-table dialog: a thin window over TInsertTableState.
class TfrmInsertTable : public QDialog
{
    Q_OBJECT

public:
    TfrmInsertTable(QWidget *parent, TRVUnits displayUnits, TRVUnits programUnits);

    // Rows, columns and BestWidth of the new table; optimalBestWidth in the program unit.
    void Init(int rows, int columns, int bestWidth, double optimalBestWidth);
    TInsertTableState &State() { return fState; }
    void ShowState();
    int Rows() const { return fState.Rows; }
    int Columns() const { return fState.Columns; }
    int BestWidth() const { return fState.BestWidth(); }
    bool Remember() const { return fState.Remember; }

protected:
    void accept() override;

private:
    void UpdateWidthControls();
    void SetupWidthField();
    void TakeControls();

    TInsertTableState fState;
    bool fUpdating = false;
    QGroupBox *grpSize = nullptr;
    QLabel *lblCols = nullptr;
    QSpinBox *spnCols = nullptr;
    QLabel *lblRows = nullptr;
    QSpinBox *spnRows = nullptr;
    QGroupBox *grpLayout = nullptr;
    QRadioButton *radAutoSize = nullptr;
    QRadioButton *radFitWindow = nullptr;
    QRadioButton *radCustomSize = nullptr;
    TRVSpinEdit *spnWidth = nullptr;
    QLabel *lblUnit = nullptr;
    QComboBox *cboUnit = nullptr;
    QCheckBox *chkRemember = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnCancel = nullptr;
};

// A length in one unit in another: no rounding.
double ConvertLength(double value, TRVUnits from, TRVUnits to);
