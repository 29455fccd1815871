#include "app/window/GaugePanel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>

TGaugePanel::TGaugePanel(QWidget *parent)
    : QFrame(parent)
{
    gauge = new QProgressBar(this);
    gauge->setObjectName(QStringLiteral("gauge"));
    gauge->setRange(0, 100);
    gauge->setValue(0);
    gauge->setFixedWidth(width() / 2);
    lblText = new QLabel(this);
    lblText->setObjectName(QStringLiteral("lblText"));
    lblText->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    // Gauge margins 2 on every side, label margins 4 left and 2 elsewhere: the outer margins
    // are 2 and the gap between the two is 2 + 4.
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(6);
    layout->addWidget(gauge);
    layout->addWidget(lblText, 1);
}

int TGaugePanel::MinValue() const
{
    return gauge->minimum();
}

void TGaugePanel::SetMinValue(int value)
{
    gauge->setMinimum(value);
}

int TGaugePanel::MaxValue() const
{
    return gauge->maximum();
}

void TGaugePanel::SetMaxValue(int value)
{
    gauge->setMaximum(value);
}

int TGaugePanel::Value() const
{
    return gauge->value();
}

void TGaugePanel::SetValue(int value)
{
    // QProgressBar ignores a value outside its range; the gauge clamps it instead.
    gauge->setValue(qBound(gauge->minimum(), value, gauge->maximum()));
}

bool TGaugePanel::ShowPercent() const
{
    return gauge->isTextVisible();
}

void TGaugePanel::SetShowPercent(bool show)
{
    gauge->setTextVisible(show);
}

QColor TGaugePanel::GaugeBackColor() const
{
    return gauge->palette().color(QPalette::Base);
}

void TGaugePanel::SetGaugeBackColor(const QColor &color)
{
    QPalette palette = gauge->palette();
    palette.setColor(QPalette::Base, color);
    palette.setColor(QPalette::Window, color);
    gauge->setPalette(palette);
}

QColor TGaugePanel::GaugeForeColor() const
{
    return gauge->palette().color(QPalette::Highlight);
}

void TGaugePanel::SetGaugeForeColor(const QColor &color)
{
    QPalette palette = gauge->palette();
    palette.setColor(QPalette::Highlight, color);
    gauge->setPalette(palette);
}

int TGaugePanel::GaugeWidth() const
{
    return gauge->width();
}

void TGaugePanel::SetGaugeWidth(int width)
{
    gauge->setFixedWidth(width);
}

QString TGaugePanel::Text() const
{
    return lblText->text();
}

void TGaugePanel::SetText(const QString &text)
{
    lblText->setText(text);
    // A screen reader that looks at the bar hears what the text says.
    gauge->setAccessibleName(text.isEmpty() ? fName : text);
}

void TGaugePanel::SetName(const QString &name)
{
    fName = name;
    if (lblText->text().isEmpty()) {
        gauge->setAccessibleName(name);
    }
}

void TGaugePanel::Refresh()
{
    repaint();
    lblText->repaint();
}
