#pragma once

#include <QColor>
#include <QFrame>

class QLabel;
class QProgressBar;

// The status-bar gauge: a bar on the left, half the panel's width when it is made, and a text
// filling the rest. Values outside the range are clamped to it.
class TGaugePanel : public QFrame
{
    Q_OBJECT

public:
    explicit TGaugePanel(QWidget *parent = nullptr);

    int MinValue() const;
    void SetMinValue(int value);
    int MaxValue() const;
    void SetMaxValue(int value);
    int Value() const;
    void SetValue(int value);
    bool ShowPercent() const;
    void SetShowPercent(bool show);
    QColor GaugeBackColor() const;
    void SetGaugeBackColor(const QColor &color);
    QColor GaugeForeColor() const;
    void SetGaugeForeColor(const QColor &color);
    int GaugeWidth() const;
    void SetGaugeWidth(int width);
    QString Text() const;
    void SetText(const QString &text);
    // What a screen reader calls the bar while it has no text.
    void SetName(const QString &name);

    // Repaints the panel and its text now, not at the next idle moment.
    void Refresh();

    QProgressBar *gauge = nullptr;
    QLabel *lblText = nullptr;

private:
    QString fName;
};
