#include "dialogs/format/DlgInsTable.h"

#include "dialogs/format/FormatControls.h"
#include "settings/RVALocalize.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cmath>

double ConvertLength(double value, TRVUnits from, TRVUnits to)
{
    return from == to ? value : value * UnitsPerInch(to) / UnitsPerInch(from);
}

TInsertTableState::TInsertTableState(TRVUnits displayUnits, TRVUnits programUnits)
    : DisplayUnits(displayUnits)
    , ProgramUnits(programUnits)
{}

void TInsertTableState::SetBestWidth(int bestWidth)
{
    if (bestWidth == 0) {
        SizeMode = smAuto;
    } else if (bestWidth == -100) {
        SizeMode = smFitWindow;
    } else if (bestWidth < 0) {
        SizeMode = smCustom;
        Percent = true;
        Width = std::min(-bestWidth, 100);
    } else {
        SizeMode = smCustom;
        Percent = false;
        Width = ConvertLength(bestWidth, ProgramUnits, DisplayUnits);
    }
}

int TInsertTableState::BestWidth() const
{
    switch (SizeMode) {
    case smAuto:
        return 0;
    case smFitWindow:
        return -100;
    case smCustom:
        break;
    }
    if (Percent) {
        return -std::clamp(int(std::lround(Width)), 1, 100);
    }
    return std::max(1, int(std::lround(ConvertLength(Width, DisplayUnits, ProgramUnits))));
}

void TInsertTableState::ChooseUnit(bool percent)
{
    Percent = percent;
    Width = percent ? 100 : ConvertLength(OptimalBestWidth, ProgramUnits, DisplayUnits);
}

TfrmInsertTable::TfrmInsertTable(QWidget *parent, TRVUnits displayUnits, TRVUnits programUnits)
    : QDialog(parent)
    , fState(displayUnits, programUnits)
{
    setObjectName(QStringLiteral("TfrmInsertTable"));
    grpSize = MakeNamed<QGroupBox>(this, "grpSize");
    lblCols = MakeNamed<QLabel>(grpSize, "lblCols");
    spnCols = MakeNamed<QSpinBox>(grpSize, "spnCols");
    spnCols->setRange(1, 100);
    lblRows = MakeNamed<QLabel>(grpSize, "lblRows");
    spnRows = MakeNamed<QSpinBox>(grpSize, "spnRows");
    spnRows->setRange(1, 500);
    grpLayout = MakeNamed<QGroupBox>(this, "grpLayout");
    radAutoSize = MakeNamed<QRadioButton>(grpLayout, "radAutoSize");
    radFitWindow = MakeNamed<QRadioButton>(grpLayout, "radFitWindow");
    radCustomSize = MakeNamed<QRadioButton>(grpLayout, "radCustomSize");
    spnWidth = MakeNamed<TRVSpinEdit>(grpLayout, "spnWidth");
    lblUnit = MakeNamed<QLabel>(grpLayout, "lblUnit");
    cboUnit = MakeNamed<QComboBox>(grpLayout, "cboUnit");
    chkRemember = MakeNamed<QCheckBox>(this, "chkRemember");
    btnOk = MakeNamed<QPushButton>(this, "btnOk");
    btnOk->setDefault(true);
    btnCancel = MakeNamed<QPushButton>(this, "btnCancel");

    auto *size = new QGridLayout(grpSize);
    size->addWidget(lblCols, 0, 0);
    size->addWidget(spnCols, 0, 1);
    size->addWidget(lblRows, 1, 0);
    size->addWidget(spnRows, 1, 1);
    auto *layout = new QGridLayout(grpLayout);
    layout->addWidget(radAutoSize, 0, 0, 1, 4);
    layout->addWidget(radFitWindow, 1, 0, 1, 4);
    layout->addWidget(radCustomSize, 2, 0);
    layout->addWidget(spnWidth, 2, 1);
    layout->addWidget(lblUnit, 2, 2);
    layout->addWidget(cboUnit, 2, 3);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(chkRemember);
    buttons->addStretch(1);
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    auto *main = new QVBoxLayout(this);
    main->addWidget(grpSize);
    main->addWidget(grpLayout);
    main->addLayout(buttons);

    setWindowTitle(GetLocalizedText("rvam_it_Title", "Insert Table"));
    grpSize->setTitle(GetLocalizedText("rvam_it_TableSize", "Table size"));
    lblCols->setText(GetLocalizedText("rvam_it_nCols", "Number of &columns:"));
    lblRows->setText(GetLocalizedText("rvam_it_nRows", "Number of &rows:"));
    grpLayout->setTitle(GetLocalizedText("rvam_it_TableLayout", "Table layout"));
    radAutoSize->setText(GetLocalizedText("rvam_it_Autosize", "&Autosize"));
    radFitWindow->setText(GetLocalizedText("rvam_it_Fit", "Fit to &window"));
    radCustomSize->setText(GetLocalizedText("rvam_it_Manual", "&Manual size"));
    chkRemember->setText(
        GetLocalizedText("rvam_it_Remember", "R&emember dimensions for new tables"));
    btnOk->setText(GetLocalizedText("rvam_btn_Insert", "Insert"));
    btnCancel->setText(Msg(kMsgCancel));
    cboUnit->addItem(GetLocalizedText("rvam_Percents", "%"));
    cboUnit->addItem(UnitsCaption(int(displayUnits), true));
    BindLabel(lblCols, spnCols);
    BindLabel(lblRows, spnRows);
    lblUnit->setText(GetLocalizedText("tvam_instable_Unit", "&Unit:"));
    spnWidth->setAccessibleName(StripAccelerator(radCustomSize->text()));
    // On Linux a combo box is announced by its label, not by an accessible name of its own:
    // without one the unit box would be read as its value alone ("%").
    BindLabel(lblUnit, cboUnit);
    ApplyLanguageDirection(this);

    for (QRadioButton *radio : {radAutoSize, radFitWindow, radCustomSize}) {
        connect(radio, &QRadioButton::toggled, this, [this](bool on) {
            if (on && !fUpdating) {
                TakeControls();
                if (radCustomSize->isChecked()) {
                    fState.ChooseUnit(fState.Percent);
                }
                ShowState();
            }
        });
    }
    connect(cboUnit, &QComboBox::activated, this, [this](int index) {
        TakeControls();
        fState.ChooseUnit(index == 0);
        ShowState();
    });
    connect(btnOk, &QPushButton::clicked, this, &TfrmInsertTable::accept);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmInsertTable::reject);
    ShowState();
}

void TfrmInsertTable::Init(int rows, int columns, int bestWidth, double optimalBestWidth)
{
    fState.Rows = rows;
    fState.Columns = columns;
    fState.SetBestWidth(bestWidth);
    fState.OptimalBestWidth = optimalBestWidth;
    ShowState();
}

void TfrmInsertTable::SetupWidthField()
{
    if (fState.Percent) {
        spnWidth->SetDigits(0);
        spnWidth->SetIncrement(1);
        spnWidth->SetRange(1, 100);
    } else {
        spnWidth->SetupForUnits(fState.DisplayUnits, 0);
    }
}

void TfrmInsertTable::ShowState()
{
    fUpdating = true;
    spnCols->setValue(fState.Columns);
    spnRows->setValue(fState.Rows);
    radAutoSize->setChecked(fState.SizeMode == TInsertTableState::smAuto);
    radFitWindow->setChecked(fState.SizeMode == TInsertTableState::smFitWindow);
    radCustomSize->setChecked(fState.SizeMode == TInsertTableState::smCustom);
    cboUnit->setCurrentIndex(fState.Percent ? 0 : 1);
    SetupWidthField();
    spnWidth->SetValue(fState.Width);
    chkRemember->setChecked(fState.Remember);
    UpdateWidthControls();
    fUpdating = false;
}

void TfrmInsertTable::UpdateWidthControls()
{
    const bool custom = radCustomSize->isChecked();
    spnWidth->setEnabled(custom);
    cboUnit->setEnabled(custom);
}

void TfrmInsertTable::TakeControls()
{
    fState.Columns = spnCols->value();
    fState.Rows = spnRows->value();
    fState.SizeMode = radAutoSize->isChecked()    ? TInsertTableState::smAuto
                      : radFitWindow->isChecked() ? TInsertTableState::smFitWindow
                                                  : TInsertTableState::smCustom;
    fState.Percent = cboUnit->currentIndex() == 0;
    // The field limits a typed value only when it is left; the state clamps what it gets.
    if (const std::optional<double> typed = ParseDialogNumber(spnWidth->text())) {
        fState.Width = *typed;
    } else if (spnWidth->Value()) {
        fState.Width = *spnWidth->Value();
    }
    fState.Remember = chkRemember->isChecked();
}

void TfrmInsertTable::accept()
{
    TakeControls();
    QDialog::accept();
}
