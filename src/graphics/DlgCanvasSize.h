#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

// Asks for a canvas width and height in dots and a dot distance. Modal, on its caller's
// stack: the caller fills the controls, and reads them back after Accepted.
class TfrmCanvasSize : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmCanvasSize(QWidget *parent = nullptr);

    // The typed sizes: text that is no number (such as one too long) gives 100, and 0 is
    // taken as 1, so that no canvas is empty.
    int CanvasWidth() const;
    int CanvasHeight() const;
    int Resolution() const; // 0, 1 or 2; 0 when none is chosen

    QLineEdit *edtWidth;
    QLineEdit *edtHeight;
    QComboBox *cboResolution;
    QPushButton *btnOK;
    QPushButton *btnCancel;

private:
    void edtWidthChange();
};

// The size a canvas edit gives: 100 for text that is no number, at least 1.
int CanvasSizeValue(const QString &text);
