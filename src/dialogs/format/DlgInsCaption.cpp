#include "dialogs/format/DlgInsCaption.h"

#include "dialogs/format/FormatControls.h"
#include "settings/RVALocalize.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

constexpr int kTypeRole = Qt::UserRole;

} // namespace

bool TInsCaptionState::NameUsable(const QString &name)
{
    const QString trimmed = name.trimmed();
    return !trimmed.isEmpty() && !trimmed.startsWith(u'@');
}

TfrmInsertCaption::TfrmInsertCaption(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmInsertCaption"));
    grpProperties = MakeNamed<QGroupBox>(this, "grpProperties");
    lblName = MakeNamed<QLabel>(grpProperties, "lblName");
    cboName = MakeNamed<QComboBox>(grpProperties, "cboName");
    cboName->setEditable(true);
    cboName->setInsertPolicy(QComboBox::NoInsert);
    lblNumType = MakeNamed<QLabel>(grpProperties, "lblNumType");
    cboNumType = MakeNamed<QComboBox>(grpProperties, "cboNumType");
    cboNumType->addItems({QStringLiteral("1, 2, 3, ..."), QStringLiteral("a, b, c, ..."),
                          QStringLiteral("A, B, C, ..."), QStringLiteral("i, ii, iii, ..."),
                          QStringLiteral("I, II, III, ...")});
    lblCaption = MakeNamed<QLabel>(grpProperties, "lblCaption");
    edtCaption = MakeNamed<QLineEdit>(grpProperties, "edtCaption");
    chkExcludeLabel = MakeNamed<QCheckBox>(grpProperties, "chkExcludeLabel");
    grpPosition = MakeNamed<QGroupBox>(this, "grpPosition");
    radAbove = MakeNamed<QRadioButton>(grpPosition, "radAbove");
    radBelow = MakeNamed<QRadioButton>(grpPosition, "radBelow");
    radBelow->setChecked(true);
    btnOk = MakeNamed<QPushButton>(this, "btnOk");
    btnOk->setDefault(true);
    btnCancel = MakeNamed<QPushButton>(this, "btnCancel");

    auto *properties = new QGridLayout(grpProperties);
    properties->addWidget(lblName, 0, 0);
    properties->addWidget(cboName, 0, 1);
    properties->addWidget(lblNumType, 1, 0);
    properties->addWidget(cboNumType, 1, 1);
    properties->addWidget(lblCaption, 2, 0);
    properties->addWidget(edtCaption, 2, 1);
    properties->addWidget(chkExcludeLabel, 3, 0, 1, 2);
    properties->setColumnStretch(1, 1);
    auto *position = new QHBoxLayout(grpPosition);
    position->addWidget(radAbove);
    position->addWidget(radBelow);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(grpProperties);
    layout->addWidget(grpPosition);
    layout->addLayout(buttons);

    setWindowTitle(GetLocalizedText("rvam_ic_Title", "Caption"));
    grpProperties->setTitle(GetLocalizedText("rvam_in_PropGB", "Properties"));
    lblName->setText(GetLocalizedText("rvam_in_Label", "&Label:"));
    lblNumType->setText(GetLocalizedText("rvam_in_NumType", "&Numbering:"));
    lblCaption->setText(GetLocalizedText("rvam_in_CaptionText", "&Caption:"));
    chkExcludeLabel->setText(
        GetLocalizedText("rvam_in_ExcludeLabel", "&Exclude label from caption"));
    grpPosition->setTitle(GetLocalizedText("rvam_in_Position", "Position"));
    radAbove->setText(GetLocalizedText("rvam_in_Above", "&Above the selected object"));
    radBelow->setText(GetLocalizedText("rvam_in_Below", "&Below the selected object"));
    btnOk->setText(GetLocalizedText("rvam_btn_Insert", "Insert"));
    btnCancel->setText(Msg(kMsgCancel));
    BindLabel(lblName, cboName);
    BindLabel(lblNumType, cboNumType);
    BindLabel(lblCaption, edtCaption);

    connect(cboName, &QComboBox::editTextChanged, this, [this] { cboNameChange(); });
    connect(cboName, &QComboBox::activated, this, [this](int index) { cboNameSelect(index); });
    connect(btnOk, &QPushButton::clicked, this, [this] {
        if (!btnOk->isEnabled()) {
            return;
        }
        TakeControls();
        done(mrOK);
    });
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
    setTabOrder(edtCaption, cboName);
    setTabOrder(cboName, cboNumType);
    setTabOrder(cboNumType, chkExcludeLabel);
    setTabOrder(chkExcludeLabel, radAbove);
    setTabOrder(radAbove, radBelow);
    setTabOrder(radBelow, btnOk);
    setTabOrder(btnOk, btnCancel);
    ApplyLanguageDirection(this);
}

void TfrmInsertCaption::ShowState()
{
    cboName->clear();
    for (const TSeqName &name : fState.Names) {
        cboName->addItem(name.Name, int(name.NumberType));
    }
    cboName->setCurrentIndex(-1);
    cboName->setEditText(fState.SeqName);
    cboNumType->setCurrentIndex(std::clamp(int(fState.NumberType), 0, cboNumType->count() - 1));
    edtCaption->setText(fState.Caption);
    chkExcludeLabel->setChecked(fState.ExcludeLabel);
    (fState.Above ? radAbove : radBelow)->setChecked(true);
    cboNameChange();
    edtCaption->setFocus();
}

void TfrmInsertCaption::cboNameChange()
{
    btnOk->setEnabled(TInsCaptionState::NameUsable(cboName->currentText()));
}

void TfrmInsertCaption::cboNameSelect(int index)
{
    if (index >= 0) {
        cboNumType->setCurrentIndex(cboName->itemData(index, kTypeRole).toInt());
    }
    cboNameChange();
}

void TfrmInsertCaption::TakeControls()
{
    fState.SeqName = cboName->currentText().trimmed();
    fState.NumberType = TRVPageNumberType(std::max(0, cboNumType->currentIndex()));
    fState.Caption = edtCaption->text();
    fState.ExcludeLabel = chkExcludeLabel->isChecked();
    fState.Above = radAbove->isChecked();
}
