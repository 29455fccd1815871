#pragma once

#include <QSpinBox>

// A number box that may also be empty: the empty box stands for "leave as it is". Typing a
// number fills it; clearing the text empties it again.
class TOptionalSpinBox : public QSpinBox
{
    Q_OBJECT

public:
    explicit TOptionalSpinBox(QWidget *parent = nullptr);

    bool IsEmpty() const { return value() == minimum(); }
    void Clear() { setValue(minimum()); }
    // Sets the range of numbers; the empty state lies just below it.
    void SetNumberRange(int lowest, int highest);

protected:
    QString textFromValue(int value) const override;
    int valueFromText(const QString &text) const override;
    QValidator::State validate(QString &text, int &pos) const override;
};
