#pragma once

#include <QObject>
#include <functional>

// Turns Escape, anywhere in the program, into a cancel request while it lives: long work that
// lets events run installs one, so the key stops the work instead of reaching a control.
class TEscapeCancel : public QObject
{
public:
    explicit TEscapeCancel(std::function<void()> cancel);
    ~TEscapeCancel() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::function<void()> fCancel;
};

// Waits `ms` milliseconds letting events run; false as soon as Escape is pressed.
bool WaitOrEscape(int ms);
