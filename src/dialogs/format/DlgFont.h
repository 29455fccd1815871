#pragma once

#include "dialogs/format/FontDialog.h"

#include <QDialog>
#include <QWidget>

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

// Draws the font dialog's sample: the text between two marks, on a baseline across the whole
// width. No tab stop; screen readers skip it.
class TFontSample : public QWidget
{
    Q_OBJECT

public:
    explicit TFontSample(QWidget *parent = nullptr);
    void SetSample(const QFont &font, const QString &text, const QColor &color,
                   const QColor &backColor);
    QSize sizeHint() const override { return {360, 70}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QFont fFont;
    QString fText;
    QColor fColor;
    QColor fBackColor;
};

// The font dialog: a thin window over TFontDialogState. The caller fills State(), sets
// PreviewString, runs exec() and on Accepted reads State() back. Changes no document.
class TfrmFont : public QDialog
{
    Q_OBJECT

public:
    // `fineUnits` is the unit of the spacing field; `styleUnits` that of the document.
    TfrmFont(QWidget *parent, TRVUnits fineUnits, TRVStyleUnits styleUnits);

    TFontDialogState &State() { return fState; }
    // Copies State() into the controls; call after filling it.
    void ShowState();
    // The sample text; empty shows the font name.
    QString PreviewString;

protected:
    void accept() override;
    void showEvent(QShowEvent *event) override;

private:
    void FormCreate();
    void Localize();
    void cboFontClick();
    void TakeControls();
    void ControlChanged();
    void UpdateEnabled();
    void UpdateSample();

    TFontDialogState fState;
    bool fUpdating = false;

    QTabWidget *pagFont = nullptr;
    QWidget *tabFont = nullptr;
    QWidget *tabLayout = nullptr;
    QLabel *lblFont = nullptr;
    QComboBox *cboFont = nullptr;
    QLabel *lblSize = nullptr;
    QComboBox *cboSize = nullptr;
    QLabel *lblScript = nullptr;
    QComboBox *cboCharset = nullptr;
    QLabel *lblColor = nullptr;
    TRVColorBox *cboColor = nullptr;
    QLabel *lblBackColor = nullptr;
    TRVColorBox *cboBackColor = nullptr;
    QGroupBox *grpStyle = nullptr;
    QCheckBox *chkBold = nullptr;
    QCheckBox *chkItalic = nullptr;
    QGroupBox *grpUnderline = nullptr;
    QComboBox *cboUnderline = nullptr;
    QLabel *lblUnderlineColor = nullptr;
    TRVColorBox *cboUnderlineColor = nullptr;
    QGroupBox *grpEffects = nullptr;
    QCheckBox *chkOverline = nullptr;
    QCheckBox *chkStrike = nullptr;
    QCheckBox *chkAllCaps = nullptr;
    QGroupBox *grpSpacing = nullptr;
    QLabel *lblSpacing = nullptr;
    TRVSpinEdit *spnSpacing = nullptr;
    QRadioButton *radExpanded = nullptr;
    QRadioButton *radCondensed = nullptr;
    QButtonGroup *grpSpacingDirection = nullptr;
    QGroupBox *grpVShift = nullptr;
    QLabel *lblVShift = nullptr;
    TRVSpinEdit *spnShift = nullptr;
    QRadioButton *radUp = nullptr;
    QRadioButton *radDown = nullptr;
    QButtonGroup *grpShiftDirection = nullptr;
    QGroupBox *grpCharScale = nullptr;
    QLabel *lblCharScale = nullptr;
    TRVSpinEdit *spnCharScale = nullptr;
    QGroupBox *grpScript = nullptr;
    QRadioButton *radNormal = nullptr;
    QRadioButton *radSubscript = nullptr;
    QRadioButton *radSuperscript = nullptr;
    QButtonGroup *grpScriptKind = nullptr;
    QGroupBox *grpSample = nullptr;
    TFontSample *rvSample = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnCancel = nullptr;
};
