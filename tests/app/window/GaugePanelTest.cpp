#include "app/window/GaugePanel.h"

#include "common/QtPrinters.h"

#include <QLabel>
#include <QProgressBar>
#include <gtest/gtest.h>

TEST(GaugePanel, PropertiesReachTheChildControls)
{
    QWidget host;
    host.resize(400, 30);
    auto *panel = new TGaugePanel(&host);
    panel->resize(300, 24);
    panel->SetGaugeWidth(100);
    panel->SetShowPercent(false);
    panel->SetGaugeForeColor(Qt::red);
    panel->SetText(QStringLiteral("Translating 40%"));
    panel->SetValue(40);
    host.show();

    EXPECT_EQ(panel->GaugeWidth(), 100);
    EXPECT_FALSE(panel->gauge->isTextVisible());
    EXPECT_EQ(panel->GaugeForeColor(), QColor(Qt::red));
    EXPECT_EQ(panel->lblText->text(), QStringLiteral("Translating 40%"));
    EXPECT_EQ(panel->gauge->accessibleName(), QStringLiteral("Translating 40%"));
    EXPECT_EQ(panel->gauge->value(), 40);
    EXPECT_EQ(panel->gauge->geometry().left(), 2);
    EXPECT_GE(panel->lblText->geometry().left(), 2 + 100 + 6);
}

TEST(GaugePanel, ValuesOutsideTheRangeAreClamped)
{
    TGaugePanel panel;
    EXPECT_EQ(panel.MinValue(), 0);
    EXPECT_EQ(panel.MaxValue(), 100);
    panel.SetValue(150);
    EXPECT_EQ(panel.Value(), 100);
    panel.SetValue(-3);
    EXPECT_EQ(panel.Value(), 0);
}

TEST(GaugePanel, GaugeStartsAtHalfThePanelWidth)
{
    QWidget host;
    host.resize(500, 40);
    TGaugePanel panel(&host);
    EXPECT_EQ(panel.GaugeWidth(), panel.width() / 2);
}
