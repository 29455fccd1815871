#pragma once

#include "platform/richview/model/RVItem.h"

#include <QDialog>

class QButtonGroup;
class QGroupBox;
class QPushButton;

// The object-position dialog: how an inline object such as a picture sits against its line,
// one of the seven TRVVAlign values. No radio is checked for a value outside them.
class TfrmObjPosition : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmObjPosition(QWidget *parent = nullptr);

    void SetVAlign(int vAlign);
    TRVVAlign GetVAlign() const { return TRVVAlign(fVAlign); }

private:
    int fVAlign = rvvaBaseline;
    QGroupBox *grpAlign = nullptr;
    QButtonGroup *grpAlignButtons = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnCancel = nullptr;
};
