#include "dialogs/format/DlgTableSort.h"

#include "dialogs/format/FormatControls.h"
#include "platform/os/TextFill.h"
#include "settings/RVALocalize.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

QString TTableSortState::RowsLabel() const
{
    return FillText(GetLocalizedText("rvam_ts_Rows", "Rows from %d to %d will be sorted"),
                    {QString::number(SortFrom() + 1), QString::number(LastRow + 1)});
}

TfrmTableSort::TfrmTableSort(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TfrmTableSort"));
    grpSortBy = MakeNamed<QGroupBox>(this, "grpSortBy");
    lblSortByCol = MakeNamed<QLabel>(grpSortBy, "lblSortByCol");
    cboSortByCol = MakeNamed<QComboBox>(grpSortBy, "cboSortByCol");
    cboSortByCol->setMaxVisibleItems(20);
    chkCaseSensitive = MakeNamed<QCheckBox>(grpSortBy, "chkCaseSensitive");
    chkExcludeHeading = MakeNamed<QCheckBox>(grpSortBy, "chkExcludeHeading");
    lblRowsToSort = MakeNamed<QLabel>(grpSortBy, "lblRowsToSort");
    // Focusable, so that a screen reader reads the range.
    lblRowsToSort->setFocusPolicy(Qt::StrongFocus);
    lblRowsToSort->setTextInteractionFlags(Qt::TextSelectableByKeyboard);
    grpOrder = MakeNamed<QGroupBox>(this, "grpOrder");
    radAscending = MakeNamed<QRadioButton>(grpOrder, "radAscending");
    radDescending = MakeNamed<QRadioButton>(grpOrder, "radDescending");
    grpType = MakeNamed<QGroupBox>(this, "grpType");
    radText = MakeNamed<QRadioButton>(grpType, "radText");
    radNumber = MakeNamed<QRadioButton>(grpType, "radNumber");
    btnOk = MakeNamed<QPushButton>(this, "btnOk");
    btnOk->setDefault(true);
    btnCancel = MakeNamed<QPushButton>(this, "btnCancel");

    auto *sortBy = new QGridLayout(grpSortBy);
    sortBy->addWidget(lblSortByCol, 0, 0);
    sortBy->addWidget(cboSortByCol, 0, 1);
    sortBy->addWidget(chkCaseSensitive, 1, 0, 1, 2);
    sortBy->addWidget(chkExcludeHeading, 2, 0, 1, 2);
    sortBy->addWidget(lblRowsToSort, 3, 0, 1, 2);
    auto *order = new QVBoxLayout(grpOrder);
    order->addWidget(radAscending);
    order->addWidget(radDescending);
    auto *type = new QVBoxLayout(grpType);
    type->addWidget(radText);
    type->addWidget(radNumber);
    auto *groups = new QHBoxLayout;
    groups->addWidget(grpOrder);
    groups->addWidget(grpType);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    auto *main = new QVBoxLayout(this);
    main->addWidget(grpSortBy);
    main->addLayout(groups);
    main->addLayout(buttons);

    setWindowTitle(GetLocalizedText("rvam_ts_Title", "Sort Table"));
    grpSortBy->setTitle(GetLocalizedText("rvam_ts_MainOptionsGB", "Options"));
    lblSortByCol->setText(GetLocalizedText("rvam_ts_SortByCol", "Sort by &column:"));
    chkCaseSensitive->setText(GetLocalizedText("rvam_ts_CaseSensitive", "Case &sensitive"));
    chkExcludeHeading->setText(
        GetLocalizedText("rvam_ts_ExcludeHeadingRow", "Exclude &heading row"));
    grpOrder->setTitle(GetLocalizedText("rvam_ts_OrderRG", "Order"));
    radAscending->setText(GetLocalizedText("rvam_ts_Ascending", "&Ascending"));
    radDescending->setText(GetLocalizedText("rvam_ts_Descending", "&Descending"));
    grpType->setTitle(GetLocalizedText("rvam_ts_DataType", "Type"));
    radText->setText(GetLocalizedText("rvam_ts_Text", "&Text"));
    radNumber->setText(GetLocalizedText("rvam_ts_Number", "&Number"));
    btnOk->setText(Msg(kMsgOK));
    btnCancel->setText(Msg(kMsgCancel));
    BindLabel(lblSortByCol, cboSortByCol);
    ApplyLanguageDirection(this);

    connect(chkExcludeHeading, &QCheckBox::toggled, this, [this](bool on) {
        fState.ExcludeHeading = on;
        UpdateRowsLabel();
    });
    connect(btnOk, &QPushButton::clicked, this, &TfrmTableSort::accept);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmTableSort::reject);
    ShowState();
}

void TfrmTableSort::ShowState()
{
    cboSortByCol->clear();
    cboSortByCol->addItems(fState.Columns);
    cboSortByCol->setCurrentIndex(fState.Columns.isEmpty() ? -1 : fState.Col);
    chkCaseSensitive->setChecked(fState.CaseSensitive);
    if (fState.HeadingForced) {
        fState.ExcludeHeading = true;
    }
    chkExcludeHeading->setChecked(fState.ExcludeHeading);
    chkExcludeHeading->setEnabled(!fState.HeadingForced);
    radAscending->setChecked(fState.Ascending);
    radDescending->setChecked(!fState.Ascending);
    radText->setChecked(!fState.Numbers);
    radNumber->setChecked(fState.Numbers);
    UpdateRowsLabel();
}

void TfrmTableSort::UpdateRowsLabel()
{
    lblRowsToSort->setText(fState.RowsLabel());
    lblRowsToSort->setAccessibleName(fState.RowsLabel());
}

void TfrmTableSort::accept()
{
    fState.Col = std::max(0, cboSortByCol->currentIndex());
    fState.CaseSensitive = chkCaseSensitive->isChecked();
    fState.ExcludeHeading = chkExcludeHeading->isChecked();
    fState.Ascending = radAscending->isChecked();
    fState.Numbers = radNumber->isChecked();
    QDialog::accept();
}
