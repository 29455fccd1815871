#pragma once

#include "app/edit/PageNumberProps.h"
#include "platform/richview/model/RVData.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class TSRichViewEdit;

// The page-number dialog: the number type of a page-number or page-count field and, for a page
// number, the document's first page number. A thin window over TPageNumberProps; the caller
// keeps it on the stack: SetItem, exec, GetItem after OK.
class TfrmPageNumber : public QDialog
{
    Q_OBJECT
public:
    static constexpr int mrOK = 1;
    static constexpr int mrCancel = 2;

    explicit TfrmPageNumber(QWidget *parent = nullptr);

    // Shows the page field `itemNo` of `data`; false (nothing shown) for another item.
    bool SetItem(const TRVData &data, int itemNo);
    // Writes the chosen type into the field and, for a page number, the first page number
    // into the document's page properties: one undo step when the field is in the body.
    void GetItem(TSRichViewEdit *editor, const TRVData &data, int itemNo);

    TPageNumberProps &State() { return fState; }

    QLabel *lblPageNumberType = nullptr;
    QComboBox *cboPageNumberType = nullptr;
    QLabel *lblStartFrom = nullptr;
    QSpinBox *spnStartFrom = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;

private:
    void ShowState();
    void TakeControls();

    TPageNumberProps fState;
};
