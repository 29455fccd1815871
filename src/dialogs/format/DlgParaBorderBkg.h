#pragma once

#include "dialogs/format/ParaBorderDialog.h"

#include <QDialog>
#include <QWidget>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTabWidget;
class TRVColorBox;
class TRVSpinEdit;

// Draws a paragraph with the dialog's border and background. No tab stop.
class TBorderSample : public QWidget
{
    Q_OBJECT

public:
    explicit TBorderSample(QWidget *parent = nullptr);
    void SetSample(const TParaInfo &para, const QString &text);
    QSize sizeHint() const override { return {300, 100}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TParaInfo fPara;
    QString fText;
};

// The paragraph border and background dialog: a thin window over TParaBorderDialogState.
// The caller fills State(), calls ShowState(), runs exec() and on Accepted reads State().
class TfrmParaBorderBkg : public QDialog
{
    Q_OBJECT

public:
    TfrmParaBorderBkg(QWidget *parent, TRVUnits fineUnits, TRVUnits borderUnits,
                      TRVStyleUnits styleUnits);

    TParaBorderDialogState &State() { return fState; }
    void ShowState();

protected:
    void accept() override;

private:
    void FormCreate();
    void Localize();
    void TakeControls();
    void TakeEdits();
    void UpdateSample();

    TParaBorderDialogState fState;
    bool fUpdating = false;

    QTabWidget *pagParagraph = nullptr;
    QWidget *tabBorder = nullptr;
    QWidget *tabBackground = nullptr;
    QGroupBox *grpBorderType = nullptr;
    QButtonGroup *grpBorderTypeButtons = nullptr;
    QGroupBox *grpSettings = nullptr;
    QLabel *lblColor = nullptr;
    TRVColorBox *cboColor = nullptr;
    QLabel *lblWidth = nullptr;
    QComboBox *cboWidth = nullptr;
    QLabel *lblInternalW = nullptr;
    TRVSpinEdit *spnInternalW = nullptr;
    QGroupBox *grpSides = nullptr;
    QCheckBox *chkLeft = nullptr;
    QCheckBox *chkTop = nullptr;
    QCheckBox *chkRight = nullptr;
    QCheckBox *chkBottom = nullptr;
    QGroupBox *grpFillColor = nullptr;
    QLabel *lblFillColor = nullptr;
    TRVColorBox *cboFillColor = nullptr;
    QLabel *lblOpacity = nullptr;
    TRVSpinEdit *spnOpacity = nullptr;
    QGroupBox *grpTextMargin = nullptr;
    QLabel *lblLeft = nullptr;
    TRVSpinEdit *spnLeft = nullptr;
    QLabel *lblTop = nullptr;
    TRVSpinEdit *spnTop = nullptr;
    QLabel *lblRight = nullptr;
    TRVSpinEdit *spnRight = nullptr;
    QLabel *lblBottom = nullptr;
    TRVSpinEdit *spnBottom = nullptr;
    QCheckBox *chkEqual = nullptr;
    QPushButton *btnApply = nullptr;
    QGroupBox *grpSample = nullptr;
    TBorderSample *rvSample = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnCancel = nullptr;
};
