#pragma once

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

// The about box of the tactile graphics editor. Modal, on its caller's stack.
class TfrmDlgAbout : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmDlgAbout(QWidget *parent = nullptr);

    QPlainTextEdit *txtInfos;
    QPushButton *btnClose;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
