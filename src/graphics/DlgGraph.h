#pragma once

#include <QDialog>
#include <QImage>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// Collects an expression in x, the ranges and the pixels per unit, and draws the function's
// graph into Bitmap on OK. Modal, on its caller's stack; the caller reads Bitmap after
// Accepted. An expression that fails its check is reported and the dialog stays open.
class TfrmGraph : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmGraph(QWidget *parent = nullptr);

    QImage Bitmap;

    QPlainTextEdit *txtFunction;
    QList<QPushButton *> FunctionButtons; // by tag: x^y, Root n, Pi, e^x, ... ArcCotan
    QPushButton *btnClear;
    QLineEdit *edtFromX;
    QLineEdit *edtToX;
    QLineEdit *edtDx;
    QLineEdit *edtFromY;
    QLineEdit *edtToY;
    QLineEdit *edtDy;
    QPushButton *btnOK;
    QPushButton *btnCancel;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void btnPowerXClick(int tag);
    void btnClearClick();
    void txtFunctionChange();
    void btnOKClick();
};
