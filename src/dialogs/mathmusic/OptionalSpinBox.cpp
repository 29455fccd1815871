/*
 * Takes the value one below the lowest number as the empty state and shows it as no text: with the
 * range 0 to 500 the box runs from -1, and -1 is the empty box.
 */
#include "dialogs/mathmusic/OptionalSpinBox.h"

TOptionalSpinBox::TOptionalSpinBox(QWidget *parent)
    : QSpinBox(parent)
{
    SetNumberRange(0, 500);
    // Comes after the range, since Clear sets the minimum then in force.
    Clear();
}

void TOptionalSpinBox::SetNumberRange(int lowest, int highest)
{
    setRange(lowest - 1, highest);
}

QString TOptionalSpinBox::textFromValue(int value) const
{
    return value == minimum() ? QString() : QSpinBox::textFromValue(value);
}

int TOptionalSpinBox::valueFromText(const QString &text) const
{
    return text.trimmed().isEmpty() ? minimum() : QSpinBox::valueFromText(text);
}

QValidator::State TOptionalSpinBox::validate(QString &text, int &pos) const
{
    if (text.trimmed().isEmpty()) {
        return QValidator::Acceptable;
    }
    return QSpinBox::validate(text, pos);
}
