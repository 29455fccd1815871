#include "dialogs/format/DlgHyperlink.h"

#include "dialogs/format/FormatControls.h"
#include "settings/RVALocalize.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

enum : int {
    kMsgTitle = 489,
    kMsgGBActive = 491,
    kMsgHoverText = 495,
    kMsgHoverTextBack = 496,
    kMsgHoverUnderlineColor = 497,
    kMsgGBAttributes = 498,
    kMsgAsNormal = 503,
    kMsgUnderlineActiveLinks = 504,
};

} // namespace

void THyperlinkDialogState::Fill(const TRVFontProperties &properties)
{
    const TFontInfo &font = properties.Font;
    *this = THyperlinkDialogState();
    if (properties.Has(rvfiHoverColor)) {
        HoverColor = font.HoverColor;
    }
    if (properties.Has(rvfiHoverBackColor)) {
        HoverBackColor = font.HoverBackColor;
    }
    if (properties.Has(rvfiHoverUnderlineColor)) {
        HoverUnderlineColor = font.HoverUnderlineColor;
    }
    if (properties.Has(rvfiHoverUnderline)) {
        HoverUnderline = font.HoverUnderline;
    }
}

TRVFontProperties THyperlinkDialogState::Read() const
{
    TRVFontProperties result;
    TFontInfo &font = result.Font;
    if (HoverColor) {
        font.HoverColor = *HoverColor;
        result.Set(rvfiHoverColor);
    }
    if (HoverBackColor) {
        font.HoverBackColor = *HoverBackColor;
        result.Set(rvfiHoverBackColor);
    }
    if (HoverUnderlineColor) {
        font.HoverUnderlineColor = *HoverUnderlineColor;
        result.Set(rvfiHoverUnderlineColor);
    }
    if (HoverUnderline) {
        font.HoverUnderline = *HoverUnderline;
        result.Set(rvfiHoverUnderline);
    }
    return result;
}

TfrmHyperlink::TfrmHyperlink(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TfrmHyperlink"));
    grpActiveColor = MakeNamed<QGroupBox>(this, "grpActiveColor");
    chkAsNormal = MakeNamed<QCheckBox>(grpActiveColor, "chkAsNormal");
    lblTextColor = MakeNamed<QLabel>(grpActiveColor, "lblTextColor");
    cboTextColor = MakeNamed<TRVColorBox>(grpActiveColor, "cboTextColor");
    lblBkgColor = MakeNamed<QLabel>(grpActiveColor, "lblBkgColor");
    cboBkgColor = MakeNamed<TRVColorBox>(grpActiveColor, "cboBkgColor");
    lblUnderlineColor = MakeNamed<QLabel>(grpActiveColor, "lblUnderlineColor");
    cboUnderlineColor = MakeNamed<TRVColorBox>(grpActiveColor, "cboUnderlineColor");
    grpAttribute = MakeNamed<QGroupBox>(this, "grpAttribute");
    chkUnderline = MakeNamed<QCheckBox>(grpAttribute, "chkUnderline");
    btnOk = MakeNamed<QPushButton>(this, "btnOk");
    btnOk->setDefault(true);
    btnCancel = MakeNamed<QPushButton>(this, "btnCancel");

    auto *colors = new QVBoxLayout(grpActiveColor);
    colors->addWidget(chkAsNormal);
    colors->addLayout(LabelledRow(lblTextColor, cboTextColor));
    colors->addLayout(LabelledRow(lblBkgColor, cboBkgColor));
    colors->addLayout(LabelledRow(lblUnderlineColor, cboUnderlineColor));
    auto *attributes = new QVBoxLayout(grpAttribute);
    attributes->addWidget(chkUnderline);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    auto *main = new QVBoxLayout(this);
    main->addWidget(grpActiveColor);
    main->addWidget(grpAttribute);
    main->addLayout(buttons);

    setWindowTitle(Msg(kMsgTitle));
    grpActiveColor->setTitle(Msg(kMsgGBActive));
    grpAttribute->setTitle(Msg(kMsgGBAttributes));
    lblTextColor->setText(Msg(kMsgHoverText));
    lblBkgColor->setText(Msg(kMsgHoverTextBack));
    lblUnderlineColor->setText(Msg(kMsgHoverUnderlineColor));
    chkAsNormal->setText(Msg(kMsgAsNormal));
    chkUnderline->setText(Msg(kMsgUnderlineActiveLinks));
    btnOk->setText(Msg(kMsgOK));
    btnCancel->setText(Msg(kMsgCancel));
    cboTextColor->Setup(Msg(kMsgHoverText), TAutoColor::WindowText);
    cboBkgColor->Setup(Msg(kMsgHoverTextBack), TAutoColor::None);
    cboUnderlineColor->Setup(Msg(kMsgHoverUnderlineColor), TAutoColor::None);
    BindLabel(lblTextColor, cboTextColor);
    BindLabel(lblBkgColor, cboBkgColor);
    BindLabel(lblUnderlineColor, cboUnderlineColor);
    ApplyLanguageDirection(this);

    connect(chkAsNormal, &QCheckBox::toggled, this, [this](bool on) {
        for (TRVColorBox *box : {cboTextColor, cboBkgColor, cboUnderlineColor}) {
            box->setEnabled(!on);
        }
    });
    connect(btnOk, &QPushButton::clicked, this, &TfrmHyperlink::accept);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmHyperlink::reject);
    ShowState();
}

void TfrmHyperlink::ShowState()
{
    cboTextColor->SetValue(fState.HoverColor);
    cboBkgColor->SetValue(fState.HoverBackColor);
    cboUnderlineColor->SetValue(fState.HoverUnderlineColor);
    SetCheckValue(chkUnderline, fState.HoverUnderline);
    chkAsNormal->setChecked(fState.AsNormal);
}

void TfrmHyperlink::TakeControls()
{
    fState.HoverColor = cboTextColor->Value();
    fState.HoverBackColor = cboBkgColor->Value();
    fState.HoverUnderlineColor = cboUnderlineColor->Value();
    fState.HoverUnderline = CheckValue(chkUnderline);
    fState.AsNormal = chkAsNormal->isChecked();
}

void TfrmHyperlink::accept()
{
    TakeControls();
    QDialog::accept();
}
