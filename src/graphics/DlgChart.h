#pragma once

#include <QDialog>
#include <QImage>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;

// Collects a list of values, each with a fill style, and draws a line, bar or pie chart of
// them into Bitmap on OK. Modal, on its caller's stack; the caller reads Bitmap after
// Accepted. A chart that cannot be drawn is reported and the dialog stays open.
class TfrmChart : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmChart(QWidget *parent = nullptr);

    QImage Bitmap;

    QLineEdit *edtValue;
    QListWidget *lstValues;
    QPushButton *btnInsert;
    QPushButton *btnDelete;
    QComboBox *cboType;
    QSpinBox *spnChartWidth;
    QSpinBox *spnChartHeight;
    QSpinBox *spnBarWidth;
    QComboBox *cboFillStyle;
    QPushButton *btnOK;
    QPushButton *btnCancel;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void edtValueChange();
    void btnInsertClick();
    void btnDeleteClick();
    void lstValuesClick();
    void cboFillStyleChange();
    void cboTypeChange();
    void btnOKClick();
};
