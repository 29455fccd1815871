#include "dialogs/format/DlgObjPosition.h"

#include "dialogs/format/FormatControls.h"
#include "settings/RVALocalize.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

struct TAlignRadio
{
    const char *Name;
    TRVVAlign Align;
    const char *Key;
    const char *English;
};

constexpr TAlignRadio kRadios[] = {
    {"radBottomToBaseLine", rvvaBaseline, "rvam_op_VAlign1", "Align bottom to &base line"},
    {"radMiddleToBaseLine", rvvaMiddle, "rvam_op_VAlign2", "Align &middle to base line"},
    {"radTopToLineTop", rvvaAbsTop, "rvam_op_VAlign3", "Align &top to line top"},
    {"radBottomToLineBottom", rvvaAbsBottom, "rvam_op_VAlign4", "Align b&ottom to line bottom"},
    {"radMiddleToLineMiddle", rvvaAbsMiddle, "rvam_op_VAlign5", "Align m&iddle to line middle"},
    {"radToLeftSide", rvvaLeft, "rvam_op_VAlign6", "Align to &left side"},
    {"radToRightSide", rvvaRight, "rvam_op_VAlign7", "Align to &right side"},
};

} // namespace

TfrmObjPosition::TfrmObjPosition(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TfrmObjPosition"));
    grpAlign = MakeNamed<QGroupBox>(this, "grpAlign");
    grpAlignButtons = new QButtonGroup(this);
    auto *radios = new QVBoxLayout(grpAlign);
    for (const TAlignRadio &radio : kRadios) {
        auto *button = MakeNamed<QRadioButton>(grpAlign, radio.Name);
        button->setText(GetLocalizedText(radio.Key, radio.English));
        grpAlignButtons->addButton(button, int(radio.Align));
        radios->addWidget(button);
    }
    btnOk = MakeNamed<QPushButton>(this, "btnOk");
    btnOk->setDefault(true);
    btnCancel = MakeNamed<QPushButton>(this, "btnCancel");
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    auto *main = new QVBoxLayout(this);
    main->addWidget(grpAlign);
    main->addLayout(buttons);

    setWindowTitle(GetLocalizedText("rvam_va_Title", "Object Position"));
    grpAlign->setTitle(GetLocalizedText("rvam_op_VAlign", "Vertical alignment"));
    btnOk->setText(Msg(kMsgOK));
    btnCancel->setText(Msg(kMsgCancel));
    ApplyLanguageDirection(this);

    connect(grpAlignButtons, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (on) {
            fVAlign = id;
        }
    });
    connect(btnOk, &QPushButton::clicked, this, &TfrmObjPosition::accept);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmObjPosition::reject);
}

void TfrmObjPosition::SetVAlign(int vAlign)
{
    SetCheckedId(grpAlignButtons, vAlign);
    fVAlign = vAlign;
    if (QAbstractButton *checked = grpAlignButtons->checkedButton()) {
        checked->setFocus();
    }
}
