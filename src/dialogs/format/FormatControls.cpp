#include "dialogs/format/FormatControls.h"

#include "settings/RVALocalize.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <algorithm>
#include <cmath>

namespace {

constexpr int kCharsetHebrew = 177;
constexpr int kMsgAuto = 418;

} // namespace

TRVSpinEdit::TRVSpinEdit(QWidget *parent)
    : QAbstractSpinBox(parent)
{
    setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    connect(lineEdit(), &QLineEdit::textEdited, this, &TRVSpinEdit::TextEdited);
    connect(this, &QAbstractSpinBox::editingFinished, this, &TRVSpinEdit::EditingFinished);
    Show();
}

void TRVSpinEdit::SetIndeterminate()
{
    const bool changed = fValue.has_value();
    fValue.reset();
    Show();
    if (changed) {
        Changed();
    }
}

void TRVSpinEdit::SetValue(double value)
{
    value = std::clamp(value, fMinimum, fMaximum);
    if (fDigits == 0) {
        value = std::round(value);
    }
    const bool changed = !fValue || *fValue != value;
    fValue = value;
    Show();
    if (changed) {
        Changed();
    }
}

void TRVSpinEdit::SetValue(const std::optional<double> &value)
{
    if (value) {
        SetValue(*value);
    } else {
        SetIndeterminate();
    }
}

void TRVSpinEdit::SetRange(double minimum, double maximum)
{
    fMinimum = minimum;
    fMaximum = std::max(minimum, maximum);
    if (fValue && (*fValue < fMinimum || *fValue > fMaximum)) {
        SetValue(*fValue);
    }
}

void TRVSpinEdit::SetDigits(int digits)
{
    fDigits = std::max(0, digits);
    Show();
}

void TRVSpinEdit::SetMaxLength(int characters)
{
    lineEdit()->setMaxLength(characters);
}

void TRVSpinEdit::SetupForUnits(TRVUnits units, double minimum)
{
    const TSpinUnitSetup setup = SpinSetupOf(units);
    fDigits = setup.Digits;
    fIncrement = setup.Increment;
    SetRange(minimum == kMinusMaximum ? -setup.Maximum : minimum, setup.Maximum);
    Show();
}

void TRVSpinEdit::stepBy(int steps)
{
    const double start = fValue.value_or(std::clamp(0.0, fMinimum, fMaximum));
    SetValue(fValue ? start + steps * fIncrement : start);
}

QAbstractSpinBox::StepEnabled TRVSpinEdit::stepEnabled() const
{
    if (!fValue) {
        return StepUpEnabled | StepDownEnabled;
    }
    StepEnabled enabled = StepNone;
    if (*fValue < fMaximum) {
        enabled |= StepUpEnabled;
    }
    if (*fValue > fMinimum) {
        enabled |= StepDownEnabled;
    }
    return enabled;
}

QValidator::State TRVSpinEdit::validate(QString &input, int &pos) const
{
    Q_UNUSED(pos);
    if (input.isEmpty()) {
        return QValidator::Acceptable;
    }
    for (qsizetype i = 0; i < input.size(); ++i) {
        const QChar c = input.at(i);
        const bool sign = c == QLatin1Char('-') && i == 0 && fMinimum < 0;
        const bool point = c == QLatin1Char('.') && fDigits > 0;
        if (!c.isDigit() && !sign && !point) {
            return QValidator::Invalid;
        }
    }
    return ParseDialogNumber(input) ? QValidator::Acceptable : QValidator::Intermediate;
}

void TRVSpinEdit::fixup(QString &input) const
{
    if (!ParseDialogNumber(input)) {
        input.clear();
    }
}

void TRVSpinEdit::TextEdited(const QString &text)
{
    const std::optional<double> value = ParseDialogNumber(text);
    if (value == fValue) {
        return;
    }
    fValue = value;
    Changed();
}

void TRVSpinEdit::EditingFinished()
{
    if (fValue) {
        SetValue(*fValue);
    } else {
        Show();
    }
}

void TRVSpinEdit::Show()
{
    const QString text = fValue ? FormatDialogNumber(*fValue, fDigits) : QString();
    if (lineEdit()->text() != text) {
        lineEdit()->setText(text);
    }
}

void TRVSpinEdit::Changed()
{
    if (fOnChange) {
        fOnChange(this);
    }
}

void SetCheckValue(QCheckBox *box, const std::optional<bool> &value)
{
    if (!value) {
        box->setTristate(true);
        box->setCheckState(Qt::PartiallyChecked);
        return;
    }
    box->setCheckState(*value ? Qt::Checked : Qt::Unchecked);
}

std::optional<bool> CheckValue(const QCheckBox *box)
{
    switch (box->checkState()) {
    case Qt::Checked:
        return true;
    case Qt::Unchecked:
        return false;
    default:
        return std::nullopt;
    }
}

void SetCheckedId(QButtonGroup *group, int id)
{
    if (QAbstractButton *button = group->button(id)) {
        button->setChecked(true);
        return;
    }
    // An exclusive group keeps one button checked; "none" needs the rule off for a moment.
    group->setExclusive(false);
    for (QAbstractButton *button : group->buttons()) {
        button->setChecked(false);
    }
    group->setExclusive(true);
}

void BindLabel(QLabel *label, QWidget *control)
{
    label->setBuddy(control);
    control->setAccessibleName(StripAccelerator(label->text()));
    // The edit field of an editable combo box takes the focus, so it carries the name too.
    if (auto *combo = qobject_cast<QComboBox *>(control); combo && combo->lineEdit()) {
        combo->lineEdit()->setAccessibleName(control->accessibleName());
    }
}

TRVColorBox::TRVColorBox(QWidget *parent)
    : TColorCombo(parent)
{
    SetOnChange(nullptr);
}

void TRVColorBox::Setup(const QString &caption, TAutoColor autoColor)
{
    switch (autoColor) {
    case TAutoColor::WindowText:
        fAutoValue = TRVColor::WindowText();
        break;
    case TAutoColor::None:
        fAutoValue = TRVColor::None();
        break;
    case TAutoColor::Window:
        fAutoValue = TRVColor::Window();
        break;
    case TAutoColor::ButtonHighlight:
        fAutoValue = TRVColor::ButtonHighlight();
        break;
    }
    SetCaption(StripAccelerator(caption));
    // The entry carries no colour value, so that no RGB value can select it; its swatch
    // shows what the system colour paints.
    SetAutoEntry(StripAccelerator(GetLocalizedMessage(kMsgAuto)), QColor());
    QPixmap swatch(16, 16);
    swatch.fill(fAutoValue.isValid() ? fAutoValue.ToQColor() : QColor(Qt::white));
    setItemIcon(0, QIcon(swatch));
    SetValue(fAutoValue);
}

void TRVColorBox::SetValue(const std::optional<TRVColor> &color)
{
    if (color) {
        fUnchanged = false;
        setPlaceholderText(QString());
        SetChosenColor(*color == fAutoValue || color->IsNone() ? QColor() : color->ToQColor());
        return;
    }
    fUnchanged = true;
    const QString text
        = GetLocalizedText(QStringLiteral("tvam_dlg_ColorUnchanged"), QStringLiteral("unchanged"));
    setCurrentIndex(-1);
    setPlaceholderText(text);
    setAccessibleName(ColorComboText(Caption(), text));
}

std::optional<TRVColor> TRVColorBox::Value() const
{
    if (fUnchanged) {
        return std::nullopt;
    }
    return ChosenColor().isValid() ? TRVColor(ChosenColor()) : fAutoValue;
}

void TRVColorBox::SetOnChange(TNotifyEvent handler)
{
    fOnChange = std::move(handler);
    // A pick ends the "unchanged" state before anyone hears of it.
    SetOnColorChange([this](QObject *sender) {
        fUnchanged = false;
        if (fOnChange) {
            fOnChange(sender);
        }
    });
}

void ApplyLanguageDirection(QWidget *dialog)
{
    const int charset = GetLanguageCharset();
    if (charset == kCharsetHebrew || charset == kCharsetArabic) {
        dialog->setLayoutDirection(Qt::RightToLeft);
    }
}

QString Msg(int messageNumber)
{
    return GetLocalizedMessage(messageNumber);
}

QHBoxLayout *LabelledRow(QWidget *label, QWidget *control)
{
    auto *row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(control, 1);
    return row;
}
