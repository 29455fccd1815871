#include "dialogs/format/DlgFillColor.h"

#include "dialogs/format/DlgInsTable.h"
#include "dialogs/format/FormatControls.h"
#include "settings/RVALocalize.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

namespace {

enum : int {
    kMsgTargetText = 437, // then paragraph, cell and table
};

} // namespace

void TFillColorState::UpdateOpacity()
{
    if (Target < 0 || Target > 3 || DefOpacities.at(Target) < 0) {
        Opacity.reset();
        return;
    }
    Opacity = DefOpacities.at(Target) / 1000.0;
}

void TFillColorState::SetPadding(const TRVRect &padding, const std::array<bool, 4> &known,
                                 TRVStyleUnits styleUnits, TRVUnits fineUnits)
{
    const std::array<int, 4> sides{padding.Left, padding.Top, padding.Right, padding.Bottom};
    for (int k = 0; k < 4; ++k) {
        Padding[k] = known[k] ? std::optional<double>(
                         std::round(RVUnitsToUnits(sides[k], styleUnits, fineUnits) * 100) / 100)
                              : std::nullopt;
    }
}

void TFillColorState::GetPadding(TRVRect &padding, std::array<bool, 4> &known,
                                 TRVStyleUnits styleUnits, TRVUnits fineUnits) const
{
    std::array<int, 4> sides{};
    for (int k = 0; k < 4; ++k) {
        known[k] = Padding[k].has_value();
        sides[k] = GetAsRVUnitsEx(Padding[k].value_or(0), fineUnits, styleUnits);
    }
    padding = {sides[0], sides[1], sides[2], sides[3]};
}

void TFillColorState::EqualizePadding()
{
    int sum = 0;
    for (const std::optional<double> &side : Padding) {
        sum += int(std::lround(side.value_or(0)));
    }
    for (std::optional<double> &side : Padding) {
        side = sum / 4;
    }
}

int TFillColorState::OpacityValue() const
{
    return Opacity ? int(std::lround(*Opacity * 1000)) : -1;
}

TfrmFillColor::TfrmFillColor(QWidget *parent, TRVUnits fineUnits)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TfrmFillColor"));
    lblFillColor = MakeNamed<QLabel>(this, "lblFillColor");
    cboFillColor = MakeNamed<TRVColorBox>(this, "cboFillColor");
    lblOpacity = MakeNamed<QLabel>(this, "lblOpacity");
    spnOpacity = MakeNamed<TRVSpinEdit>(this, "spnOpacity");
    spnOpacity->SetDigits(1);
    spnOpacity->SetRange(0, 100);
    spnOpacity->SetIncrement(1);
    lblApplyTo = MakeNamed<QLabel>(this, "lblApplyTo");
    cboApplyTo = MakeNamed<QComboBox>(this, "cboApplyTo");
    grpTextMargin = MakeNamed<QGroupBox>(this, "grpTextMargin");
    static const char *const kLabels[] = {"lblLeft", "lblTop", "lblRight", "lblBottom"};
    static const char *const kFields[] = {"spnLeft", "spnTop", "spnRight", "spnBottom"};
    static const char *const kCaptions[] = {"&Left", "&Top", "&Right", "&Bottom"};
    auto *margins = new QGridLayout(grpTextMargin);
    for (int k = 0; k < 4; ++k) {
        lblMargins[k] = MakeNamed<QLabel>(grpTextMargin, kLabels[k]);
        spnMargins[k] = MakeNamed<TRVSpinEdit>(grpTextMargin, kFields[k]);
        spnMargins[k]->SetDigits(0);
        spnMargins[k]->SetRange(0, 2100);
        lblMargins[k]->setText(CaptionWithShortUnit(QString::fromLatin1(kCaptions[k]), fineUnits));
        BindLabel(lblMargins[k], spnMargins[k]);
        margins->addWidget(lblMargins[k], k / 2, (k % 2) * 2);
        margins->addWidget(spnMargins[k], k / 2, (k % 2) * 2 + 1);
        spnMargins[k]->SetOnChange([this, k](QObject *) { MarginChanged(k); });
    }
    chkEqual = MakeNamed<QCheckBox>(grpTextMargin, "chkEqual");
    chkEqual->setText(GetLocalizedText("rvam_4s_EqualValues", "&Equal values"));
    margins->addWidget(chkEqual, 2, 0, 1, 4);
    btnOK = MakeNamed<QPushButton>(this, "btnOK");
    btnOK->setDefault(true);
    btnCancel = MakeNamed<QPushButton>(this, "btnCancel");

    auto *fields = new QGridLayout;
    fields->addWidget(lblFillColor, 0, 0);
    fields->addWidget(cboFillColor, 0, 1);
    fields->addWidget(lblOpacity, 1, 0);
    fields->addWidget(spnOpacity, 1, 1);
    fields->addWidget(lblApplyTo, 2, 0);
    fields->addWidget(cboApplyTo, 2, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto *main = new QVBoxLayout(this);
    main->addLayout(fields);
    main->addWidget(grpTextMargin);
    main->addLayout(buttons);

    const QString title = GetLocalizedText("rvam_fillc_Title", "Fill Color");
    setWindowTitle(title);
    lblFillColor->setText(title);
    lblOpacity->setText(GetLocalizedText("rvam_fillc_Opacity", "&Opacity (%):"));
    lblApplyTo->setText(GetLocalizedText("rvam_fillc_ApplyTo", "&Apply to:"));
    grpTextMargin->setTitle(GetLocalizedText("rvam_fillc_Padding", "Padding"));
    btnOK->setText(Msg(kMsgOK));
    btnCancel->setText(Msg(kMsgCancel));
    cboFillColor->Setup(title, TAutoColor::None);
    cboFillColor->SetAutoEntry(GetLocalizedText("rvam_cl_Transparent", "Transparent"), QColor());
    // The labels name their fields for screen readers: on Linux a combo box is announced by
    // its label only, never by an accessible name of its own.
    lblFillColor->setBuddy(cboFillColor); // whose own name tells the chosen colour
    BindLabel(lblOpacity, spnOpacity);
    BindLabel(lblApplyTo, cboApplyTo);
    ApplyLanguageDirection(this);

    connect(cboApplyTo, &QComboBox::activated, this, [this] {
        TakeControls();
        TargetChosen();
    });
    connect(chkEqual, &QCheckBox::toggled, this, [this](bool on) {
        if (on) {
            TakeControls();
            fState.EqualizePadding();
            ShowPadding();
        }
    });
    connect(btnOK, &QPushButton::clicked, this, &TfrmFillColor::accept);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmFillColor::reject);
    ShowState();
}

void TfrmFillColor::ShowState()
{
    fUpdating = true;
    cboFillColor->SetValue(fState.Color);
    cboApplyTo->clear();
    for (int target : fState.Targets) {
        cboApplyTo->addItem(Msg(kMsgTargetText + target), target);
    }
    cboApplyTo->setCurrentIndex(fState.Targets.indexOf(fState.Target));
    spnOpacity->SetValue(fState.Opacity);
    fUpdating = false;
    ShowPadding();
    spnOpacity->setEnabled(fState.Target > TFillColorState::fcText);
    grpTextMargin->setEnabled(fState.Target == TFillColorState::fcParagraph);
}

void TfrmFillColor::ShowPadding()
{
    fUpdating = true;
    for (int k = 0; k < 4; ++k) {
        spnMargins[k]->SetValue(fState.Padding[k]);
    }
    fUpdating = false;
}

void TfrmFillColor::TargetChosen()
{
    fState.Target = cboApplyTo->currentData().isValid() ? cboApplyTo->currentData().toInt() : -1;
    // A value the user typed gives way to the target's own.
    fState.UpdateOpacity();
    ShowState();
}

void TfrmFillColor::MarginChanged(int side)
{
    if (fUpdating || !chkEqual->isChecked()) {
        return;
    }
    fUpdating = true;
    const std::optional<double> value = spnMargins[side]->Value();
    for (int k = 0; k < 4; ++k) {
        if (k != side) {
            spnMargins[k]->SetValue(value);
        }
    }
    fUpdating = false;
}

void TfrmFillColor::TakeControls()
{
    fState.Color = cboFillColor->Value();
    fState.Opacity = spnOpacity->Value();
    for (int k = 0; k < 4; ++k) {
        fState.Padding[k] = spnMargins[k]->Value();
    }
}

void TfrmFillColor::accept()
{
    TakeControls();
    QDialog::accept();
}
