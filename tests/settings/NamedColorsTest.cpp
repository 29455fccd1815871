#include "settings/NamedColors.h"

#include "common/QtPrinters.h"
#include "common/ScopedLocalizer.h"

#include <QSet>
#include <gtest/gtest.h>

struct ComboTextCase
{
    const char *name;
    QColor color;
    QColor autoColor;
    bool withNames;
    QString expected;
    friend void PrintTo(const ComboTextCase &c, std::ostream *os) { *os << c.name; }
};

class ColorComboTextRule : public testing::TestWithParam<ComboTextCase>
{
};

TEST_P(ColorComboTextRule, CaptionBlankAndColourName)
{
    TScopedLocalizer english;
    const ComboTextCase &c = GetParam();
    const QList<TColorName> names = c.withNames ? LocalizedColorNames() : QList<TColorName>();
    EXPECT_EQ(ColorComboText("Color", ColorDisplayName(c.color, c.autoColor, names)), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Colors, ColorComboTextRule,
    testing::Values(ComboTextCase{"namedColour", QColor(0xFF, 0, 0), QColor(), true, "Color Red"},
                    ComboTextCase{"otherColour", QColor(18, 52, 86), QColor(), true,
                                  "Color R: 18, G: 52, B: 86"},
                    ComboTextCase{"noNamesGivesNumbers", QColor(0xFF, 0, 0), QColor(), false,
                                  "Color R: 255, G: 0, B: 0"},
                    // The automatic colour is unnamed even when a named colour has the same value.
                    ComboTextCase{"automaticColour", QColor(0, 0, 0), QColor(0, 0, 0), true,
                                  "Color "},
                    ComboTextCase{"noColour", QColor(), QColor(0, 0, 0), true, "Color "},
                    ComboTextCase{"alphaIgnored", QColor(0xFF, 0xFF, 0xFF, 0x80), QColor(), true,
                                  "Color White"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(NamedColors, FortyDistinctColoursNamedByMessages377To416)
{
    TScopedLocalizer english;
    const QList<TColorName> names = LocalizedColorNames();
    ASSERT_EQ(names.size(), 40);
    QSet<QRgb> colours;
    for (int i = 0; i < 40; ++i) {
        const TNamedColor &named = NamedColors()[i];
        EXPECT_EQ(named.Message, 377 + i);
        EXPECT_EQ(GetLocalizedMessage(named.Message), QString(named.DefaultName)) << named.Key;
        EXPECT_EQ(names[i].Name, QString(named.DefaultName));
        colours.insert(named.Color);
    }
    EXPECT_EQ(colours.size(), 40);
    EXPECT_EQ(names[14].Name, QString("Blue-Gray"));
    EXPECT_EQ(names[14].Color, QColor(0x66, 0x66, 0x99));
}
