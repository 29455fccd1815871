#pragma once

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

// The options of a row sort as the table-sort dialog edits them. Rows count from 0.
struct TTableSortState
{
    QStringList Columns; // one entry per column
    int Col = 0;
    bool CaseSensitive = false;
    bool ExcludeHeading = false;
    bool HeadingForced = false; // the range starts in the heading rows: they are left out
    bool Ascending = true;
    bool Numbers = false;
    int FirstRow = 0;
    int LastRow = 0;

    // The rows sorted, counted from 1: the first one after the heading when it is left out.
    QString RowsLabel() const;
    // The first row that moves.
    int SortFrom() const { return FirstRow + (ExcludeHeading ? 1 : 0); }
};

// The table-sort dialog: a thin window over TTableSortState.
class TfrmTableSort : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmTableSort(QWidget *parent = nullptr);

    TTableSortState &State() { return fState; }
    void ShowState();
    void UpdateRowsLabel();

protected:
    void accept() override;

private:
    TTableSortState fState;
    QGroupBox *grpSortBy = nullptr;
    QLabel *lblSortByCol = nullptr;
    QComboBox *cboSortByCol = nullptr;
    QCheckBox *chkCaseSensitive = nullptr;
    QCheckBox *chkExcludeHeading = nullptr;
    QLabel *lblRowsToSort = nullptr;
    QGroupBox *grpOrder = nullptr;
    QRadioButton *radAscending = nullptr;
    QRadioButton *radDescending = nullptr;
    QGroupBox *grpType = nullptr;
    QRadioButton *radText = nullptr;
    QRadioButton *radNumber = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnCancel = nullptr;
};
