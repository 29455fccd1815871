#pragma once

#include "app/edit/LineProps.h"
#include "platform/richview/model/RVData.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class TRVColorBox;

// The line dialog: colour, width and style of a horizontal line. A thin window over
// TLineProps; the caller keeps it on the stack: SetItem, exec, GetItem after OK.
class TfrmLineProp : public QDialog
{
    Q_OBJECT
public:
    static constexpr int mrOK = 1;
    static constexpr int mrCancel = 2;

    // pixelUnits: the width list shows pixels rather than points.
    explicit TfrmLineProp(QWidget *parent = nullptr, bool pixelUnits = false);

    // Shows the horizontal line `itemNo` of `data`; false (nothing shown) for another item.
    bool SetItem(const TRVData &data, int itemNo);
    // Writes the chosen values into the line, keeping its tag, as one undo step.
    void GetItem(const TRVData &data, int itemNo);

    // Receives the chosen line when "use for new lines" is ticked on OK; without a receiver
    // the check box is not shown.
    using TDefaultLineEvent = std::function<void(const TRVBreakItemInfo &line)>;
    void SetOnDefaultLine(TDefaultLineEvent event);

    TLineProps &State() { return fState; }

    QGroupBox *grpHorzLine = nullptr;
    QLabel *lblColor = nullptr;
    TRVColorBox *cboColor = nullptr;
    QLabel *lblWidth = nullptr;
    QComboBox *cboWidth = nullptr;
    QLabel *lblStyle = nullptr;
    QComboBox *cboStyle = nullptr;
    QCheckBox *chkDefault = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;

private:
    void ShowState();
    void TakeControls();
    void DrawSamples();

    TLineProps fState;
    bool fPixelUnits = false;
    TDefaultLineEvent fOnDefaultLine;
};
