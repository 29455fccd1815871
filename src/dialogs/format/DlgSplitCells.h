#pragma once

#include "platform/richview/model/RVTable.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;

// What the split-cells dialog does to the selected cells of a table: split them into a
// number of columns and rows (merging them first when asked), or give merged cells back
// their rows and columns.
struct TSplitCellsState
{
    bool Unmerge = false;
    int Cols = 2;
    int Rows = 2;
    bool Merge = false;
    bool UnmergeRows = false;
    bool UnmergeCols = false;
    // What the selection allows.
    bool CanUnmergeRows = false;
    bool CanUnmergeCols = false;
    bool CanMerge = false;

    // Takes the options the cells `rect` of `table` allow. Always true.
    bool SetItem(const TRVTable &table, const TRVCellRect &rect);
    // Splits or unmerges, as one undo step. True when the table changed.
    bool GetItem(TRVTable &table, const TRVCellRect &rect) const;
};

// The split-cells dialog: a thin window over TSplitCellsState.
class TfrmSplitCells : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmSplitCells(QWidget *parent = nullptr);

    TSplitCellsState &State() { return fState; }
    void ShowState();

protected:
    void accept() override;

private:
    void UpdatePage();

    TSplitCellsState fState;
    QRadioButton *radSplit = nullptr;
    QRadioButton *radUnmerge = nullptr;
    QStackedWidget *pagSplit = nullptr;
    QWidget *tabSplit = nullptr;
    QWidget *tabUnmerge = nullptr;
    QLabel *lblCols = nullptr;
    QSpinBox *spnCols = nullptr;
    QLabel *lblRows = nullptr;
    QSpinBox *spnRows = nullptr;
    QCheckBox *chkMerge = nullptr;
    QCheckBox *chkUnmergeCols = nullptr;
    QCheckBox *chkUnmergeRows = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnCancel = nullptr;
};
