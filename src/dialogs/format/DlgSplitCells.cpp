#include "dialogs/format/DlgSplitCells.h"

#include "dialogs/format/FormatControls.h"
#include "settings/RVALocalize.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>

bool TSplitCellsState::SetItem(const TRVTable &table, const TRVCellRect &rect)
{
    CanUnmergeRows = table.SelectionHasRowSpan(rect);
    CanUnmergeCols = table.SelectionHasColSpan(rect);
    CanMerge = table.CanMergeSelectedCells(rect);
    UnmergeRows = CanUnmergeRows;
    UnmergeCols = CanUnmergeCols;
    Unmerge = false;
    Merge = false;
    return true;
}

bool TSplitCellsState::GetItem(TRVTable &table, const TRVCellRect &selection) const
{
    if (!table.IsValid()) {
        return false;
    }
    const TRVTableEditBlock block(table.TextTable());
    bool changed = false;
    TRVCellRect rect = table.Normalized(selection);
    if (Unmerge) {
        changed = table.UnmergeSelectedCells(rect, UnmergeRows, UnmergeCols);
    } else {
        if (Merge && table.CanMergeSelectedCells(rect)) {
            changed = table.MergeSelectedCells(rect);
        }
        bool split = false;
        if (Cols > 1 && table.SplitSelectedCellsVertically(rect, Cols)) {
            rect.RightCol = rect.LeftCol + rect.ColCount() * Cols - 1;
            split = true;
        }
        if (Rows > 1 && table.SplitSelectedCellsHorizontally(rect, Rows)) {
            split = true;
        }
        // A split can leave lines whose cells all went into merged cells; a merge alone
        // keeps the grid as it is.
        if (split) {
            changed = true;
            table.DeleteEmptyRows();
            table.DeleteEmptyCols();
        }
    }
    return changed;
}

TfrmSplitCells::TfrmSplitCells(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TfrmSplitCells"));
    radSplit = MakeNamed<QRadioButton>(this, "radSplit");
    radUnmerge = MakeNamed<QRadioButton>(this, "radUnmerge");
    pagSplit = MakeNamed<QStackedWidget>(this, "pagSplit");
    tabSplit = MakeNamed<QWidget>(pagSplit, "tabSplit");
    tabUnmerge = MakeNamed<QWidget>(pagSplit, "tabUnmerge");
    pagSplit->addWidget(tabSplit);
    pagSplit->addWidget(tabUnmerge);
    lblCols = MakeNamed<QLabel>(tabSplit, "lblCols");
    spnCols = MakeNamed<QSpinBox>(tabSplit, "spnCols");
    spnCols->setRange(1, 100);
    lblRows = MakeNamed<QLabel>(tabSplit, "lblRows");
    spnRows = MakeNamed<QSpinBox>(tabSplit, "spnRows");
    spnRows->setRange(1, 500);
    chkMerge = MakeNamed<QCheckBox>(tabSplit, "chkMerge");
    chkUnmergeCols = MakeNamed<QCheckBox>(tabUnmerge, "chkUnmergeCols");
    chkUnmergeRows = MakeNamed<QCheckBox>(tabUnmerge, "chkUnmergeRows");
    btnOk = MakeNamed<QPushButton>(this, "btnOk");
    btnOk->setDefault(true);
    btnCancel = MakeNamed<QPushButton>(this, "btnCancel");

    auto *split = new QGridLayout(tabSplit);
    split->addWidget(lblCols, 0, 0);
    split->addWidget(spnCols, 0, 1);
    split->addWidget(lblRows, 1, 0);
    split->addWidget(spnRows, 1, 1);
    split->addWidget(chkMerge, 2, 0, 1, 2);
    auto *unmerge = new QVBoxLayout(tabUnmerge);
    unmerge->addWidget(chkUnmergeCols);
    unmerge->addWidget(chkUnmergeRows);
    unmerge->addStretch(1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    auto *main = new QVBoxLayout(this);
    main->addWidget(radSplit);
    main->addWidget(radUnmerge);
    main->addWidget(pagSplit);
    main->addLayout(buttons);

    setWindowTitle(GetLocalizedText("rvam_spl_Title", "Split Cells"));
    radSplit->setText(
        GetLocalizedText("rvam_spl_Specified", "&Split to specified number of rows and columns"));
    radUnmerge->setText(GetLocalizedText("rvam_spl_Original", "Split to &original cells"));
    lblCols->setText(GetLocalizedText("rvam_spl_nCols", "Number of &columns:"));
    lblRows->setText(GetLocalizedText("rvam_spl_nRows", "Number of &rows:"));
    chkMerge->setText(GetLocalizedText("rvam_spl_Merge", "&Merge before splitting"));
    chkUnmergeRows->setText(GetLocalizedText("rvam_spl_OriginalRows", "Split to original ro&ws"));
    chkUnmergeCols->setText(
        GetLocalizedText("rvam_spl_OriginalCols", "Split to original co&lumns"));
    btnOk->setText(Msg(kMsgOK));
    btnCancel->setText(Msg(kMsgCancel));
    BindLabel(lblCols, spnCols);
    BindLabel(lblRows, spnRows);
    ApplyLanguageDirection(this);

    connect(radSplit, &QRadioButton::toggled, this, &TfrmSplitCells::UpdatePage);
    connect(chkUnmergeCols, &QCheckBox::toggled, this, &TfrmSplitCells::UpdatePage);
    connect(chkUnmergeRows, &QCheckBox::toggled, this, &TfrmSplitCells::UpdatePage);
    connect(btnOk, &QPushButton::clicked, this, &TfrmSplitCells::accept);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmSplitCells::reject);
    ShowState();
    radSplit->setFocus();
}

void TfrmSplitCells::ShowState()
{
    radSplit->setChecked(!fState.Unmerge);
    radUnmerge->setChecked(fState.Unmerge);
    spnCols->setValue(fState.Cols);
    spnRows->setValue(fState.Rows);
    chkMerge->setChecked(fState.Merge && fState.CanMerge);
    chkMerge->setEnabled(fState.CanMerge);
    chkUnmergeRows->setChecked(fState.UnmergeRows && fState.CanUnmergeRows);
    chkUnmergeRows->setEnabled(fState.CanUnmergeRows);
    chkUnmergeCols->setChecked(fState.UnmergeCols && fState.CanUnmergeCols);
    chkUnmergeCols->setEnabled(fState.CanUnmergeCols);
    UpdatePage();
}

void TfrmSplitCells::UpdatePage()
{
    pagSplit->setCurrentWidget(radSplit->isChecked() ? tabSplit : tabUnmerge);
    radUnmerge->setEnabled(chkUnmergeRows->isChecked() || chkUnmergeCols->isChecked());
}

void TfrmSplitCells::accept()
{
    fState.Unmerge = radUnmerge->isChecked();
    fState.Cols = spnCols->value();
    fState.Rows = spnRows->value();
    fState.Merge = chkMerge->isChecked();
    fState.UnmergeRows = chkUnmergeRows->isChecked();
    fState.UnmergeCols = chkUnmergeCols->isChecked();
    QDialog::accept();
}
