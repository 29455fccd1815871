#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

// The custom paper size: width and height in inches, cells per line and lines per page. OK
// is enabled only while all four are filled. The caller keeps it on the stack and reads the
// four values after exec() returns Accepted.
class TfrmCustomSize : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmCustomSize(QWidget *parent = nullptr);

    QString PaperWidth() const;
    QString PaperHeight() const;
    int CPL() const;
    int LPP() const;

private:
    void UpdateOK();

    QLineEdit *edtWidth = nullptr;
    QLineEdit *edtHeight = nullptr;
    QLineEdit *edtCPL = nullptr;
    QLineEdit *edtLPP = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;
};
