#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class TMathView;

// "Math navigation": one equation in a math view above a one-line Braille box. Each place
// reached is spoken through the screen reader and its Braille shown in the box. The caller
// sets the view's reader and loads the equation before showing it, so the first reading is
// heard as the dialog opens. Modal, on the caller's stack.
class TfrmEquation : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmEquation(QWidget *parent = nullptr);

    TMathView *mv = nullptr;
    QLabel *lblBrailleCode = nullptr;
    QLineEdit *edtBrailleCode = nullptr;
    QPushButton *btnOK = nullptr;
    // The name of the math Braille code, kept for the caller.
    QString mathBrailleCode;

    void MathViewGetItem(QObject *sender, const QString &spokenText, const QString &brailleText);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormCreate();
    void FormShow();
};
