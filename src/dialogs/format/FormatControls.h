#pragma once

#include "dialogs/controls/ColorCombo.h"
#include "dialogs/format/FormatUnits.h"
#include "platform/richview/model/RVColor.h"
#include "settings/Events.h"

#include <QAbstractSpinBox>
#include <QColor>
#include <optional>
#include <utility>

class QButtonGroup;
class QCheckBox;
class QHBoxLayout;
class QLabel;
class QWidget;

// The controls every formatting dialog is built from. Each shows an undefined value (mixed
// formatting, a property a style does not set) as a state of its own, and gives it back as an
// empty optional, so that a dialog never guesses a value it was not given.

// A number field that may be empty: empty means "indeterminate" and is what a caller reads
// back as an undefined value. Digits, step and range follow the unit it is set up for;
// numbers are read and written with "." whatever the locale. Typing beyond the range is
// clamped when the field is left.
class TRVSpinEdit : public QAbstractSpinBox
{
    Q_OBJECT

public:
    explicit TRVSpinEdit(QWidget *parent = nullptr);

    bool Indeterminate() const { return !fValue.has_value(); }
    void SetIndeterminate();
    const std::optional<double> &Value() const { return fValue; }
    double ValueOr(double fallback) const { return fValue.value_or(fallback); }
    // Clamps into the range and shows the value. Raises OnChange when it changes.
    void SetValue(double value);
    void SetValue(const std::optional<double> &value);

    double Minimum() const { return fMinimum; }
    double Maximum() const { return fMaximum; }
    void SetRange(double minimum, double maximum);
    double Increment() const { return fIncrement; }
    void SetIncrement(double increment) { fIncrement = increment; }
    int Digits() const { return fDigits; }
    void SetDigits(int digits);
    bool IntegerValue() const { return fDigits == 0; }
    void SetMaxLength(int characters);

    // The set-up of a length field in `units`; kMinusMaximum as `minimum` means minus the
    // unit's maximum.
    void SetupForUnits(TRVUnits units, double minimum);

    // Raised after every change of the value or of the indeterminate state, by the user or
    // by the program.
    void SetOnChange(TNotifyEvent handler) { fOnChange = std::move(handler); }

    void stepBy(int steps) override;
    QValidator::State validate(QString &input, int &pos) const override;
    void fixup(QString &input) const override;

protected:
    StepEnabled stepEnabled() const override;

private:
    void TextEdited(const QString &text);
    void EditingFinished();
    void Show();
    void Changed();

    std::optional<double> fValue;
    double fMinimum = 0;
    double fMaximum = 100;
    double fIncrement = 1;
    int fDigits = 0;
    TNotifyEvent fOnChange;
};

// Check boxes with a grey state: nothing gives a grey box, which the user can leave grey.
void SetCheckValue(QCheckBox *box, const std::optional<bool> &value);
std::optional<bool> CheckValue(const QCheckBox *box);

// Radio groups in which "none checked" is a state: -1 unchecks them all.
void SetCheckedId(QButtonGroup *group, int id);

// Binds `label` to `control`: the label's accelerator moves there, and the control is
// announced by the label's text.
void BindLabel(QLabel *label, QWidget *control);

// What "Auto", the first entry of a colour box, stands for: a system colour, or no colour.
enum class TAutoColor { WindowText, None, Window, ButtonHighlight };

// The colour box of the formatting dialogs: "Auto" and the 40 named colours, an entry of its
// own for a colour outside the list, and an "unchanged" state for a mixed or undefined
// colour, which gives nothing back until the user picks a colour. "Auto" gives its system
// colour itself, never the RGB value that colour shows, so "Black" and "Auto" stay apart.
class TRVColorBox : public TColorCombo
{
    Q_OBJECT

public:
    explicit TRVColorBox(QWidget *parent = nullptr);

    // Captions the box and fills its "Auto" entry, which it then shows.
    void Setup(const QString &caption, TAutoColor autoColor);
    // A colour, or "unchanged" for nothing. The automatic colour selects "Auto"; another
    // system colour shows as the colour it paints.
    void SetValue(const std::optional<TRVColor> &color);
    std::optional<TRVColor> Value() const;
    bool Unchanged() const { return fUnchanged; }
    // The colour "Auto" stands for.
    const TRVColor &AutoValue() const { return fAutoValue; }

    // Raised after the user picked a colour.
    void SetOnChange(TNotifyEvent handler);

private:
    bool fUnchanged = false;
    TRVColor fAutoValue;
    TNotifyEvent fOnChange;
};

// A control of a dialog, named as the design names it (its objectName), so tests and
// screen-reader checks find it.
template <typename T, typename... Args>
T *MakeNamed(QWidget *parent, const char *name, Args &&...args)
{
    T *control = new T(std::forward<Args>(args)..., parent);
    control->setObjectName(QLatin1String(name));
    return control;
}

// A pack message as a control caption ("\n" becomes a line break).
QString Msg(int messageNumber);

// Lays the dialog out right to left for a Hebrew or Arabic user-interface language.
void ApplyLanguageDirection(QWidget *dialog);

// A label and its control side by side, the control taking the spare width.
QHBoxLayout *LabelledRow(QWidget *label, QWidget *control);
