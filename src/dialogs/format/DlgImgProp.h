#pragma once

#include "dialogs/format/PicturePropsState.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class TRVColorBox;
class TRVSpinEdit;

// The picture-properties dialog: a thin window over TPicturePropsState. The caller loads the
// item into State(), runs the dialog and, when it returns Accepted, stores State() back.
// Replacing the picture or removing its background acts on the state's copy only.
class TfrmImgProp : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmImgProp(QWidget *parent = nullptr);

    TPicturePropsState &State() { return fState; }
    // Shows the state in the controls; call after filling State().
    void ShowState();
    // The picture replaced by a file, as the Change button does after its file dialog; a
    // file that does not load is reported and changes nothing.
    bool ChangePicture(const QString &fileName);

protected:
    void accept() override;

private:
    void ShowPicture();
    void ShowSize();
    void ShowShift();
    void btnChangeImageClick();
    void btnSaveImageClick();
    void btnRemoveBkgClick();

    TPicturePropsState fState;
    bool fShowing = false;

    QTabWidget *pagImgProp = nullptr;
    QGroupBox *grpPreview = nullptr;
    QLabel *imgPreview = nullptr;
    QPushButton *btnChangeImage = nullptr;
    QPushButton *btnSaveImage = nullptr;
    QPushButton *btnRemoveBkg = nullptr;
    QGroupBox *grpVAlign = nullptr;
    QLabel *lblAlignTo = nullptr;
    QComboBox *cboAlignTo = nullptr;
    QLabel *lblVShift = nullptr;
    TRVSpinEdit *spnVShift = nullptr;
    QComboBox *cboVShiftType = nullptr;
    QGroupBox *grpStretch = nullptr;
    QLabel *lblWidth = nullptr;
    TRVSpinEdit *spnWidth = nullptr;
    TRVSpinEdit *spnWidthPercent = nullptr;
    QLabel *lblHeight = nullptr;
    TRVSpinEdit *spnHeight = nullptr;
    TRVSpinEdit *spnHeightPercent = nullptr;
    QLabel *lblSizeUnits = nullptr;
    QComboBox *cboSizeUnits = nullptr;
    QLabel *lblDefSize = nullptr;
    QCheckBox *chkScale = nullptr;
    QPushButton *btnReset = nullptr;
    QCheckBox *chkSmoothScaling = nullptr;
    QGroupBox *grpInsideBorder = nullptr;
    QLabel *lblFillColor = nullptr;
    TRVColorBox *cboFillColor = nullptr;
    QLabel *lblPadding = nullptr;
    TRVSpinEdit *spnPadding = nullptr;
    QGroupBox *grpBorder = nullptr;
    QLabel *lblBorderColor = nullptr;
    TRVColorBox *cboBorderColor = nullptr;
    QLabel *lblBorderWidth = nullptr;
    QComboBox *cboBorderWidth = nullptr;
    QGroupBox *grpOutsideBorder = nullptr;
    QLabel *lblHSpacing = nullptr;
    TRVSpinEdit *spnHSpacing = nullptr;
    QLabel *lblVSpacing = nullptr;
    TRVSpinEdit *spnVSpacing = nullptr;
    QGroupBox *grpWeb = nullptr;
    QLabel *lblAltText = nullptr;
    QLineEdit *edtAltText = nullptr;
    QGroupBox *grpMisc = nullptr;
    QLabel *lblHint = nullptr;
    QLineEdit *edtHint = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnCancel = nullptr;
};
