#include "platform/richview/model/RVColor.h"

#include "common/QtPrinters.h"

#include <QPalette>
#include <gtest/gtest.h>

inline void PrintTo(const TRVColor &color, std::ostream *os)
{
    *os << color.Name().toStdString();
}

namespace {

struct ColorNameCase
{
    const char *name;
    TRVColor color;
    const char *stored;
    friend void PrintTo(const ColorNameCase &c, std::ostream *os) { *os << c.name; }
};

class RVColorNames : public testing::TestWithParam<ColorNameCase>
{
};

} // namespace

// Every kind of colour is stored under a name of its own and reads back as that kind, so a
// system colour never turns into the value it shows today.
TEST_P(RVColorNames, AreStoredAndReadBackByName)
{
    const ColorNameCase &c = GetParam();
    EXPECT_EQ(c.color.Name(), QString::fromLatin1(c.stored));
    EXPECT_EQ(TRVColor::FromName(QString::fromLatin1(c.stored)), c.color);
    EXPECT_EQ(TRVColor::FromVariant(c.color.ToVariant()), c.color);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, RVColorNames,
    testing::Values(ColorNameCase{"none", TRVColor::None(), "none"},
                    ColorNameCase{"window", TRVColor::Window(), "window"},
                    ColorNameCase{"windowText", TRVColor::WindowText(), "windowText"},
                    ColorNameCase{"buttonHighlight", TRVColor::ButtonHighlight(),
                                  "buttonHighlight"},
                    ColorNameCase{"rgb", QColor(0x10, 0x20, 0x30), "#ff102030"},
                    ColorNameCase{"translucent", QColor(1, 2, 3, 128), "#80010203"}),
    [](const auto &info) { return std::string(info.param.name); });

// Files written before colours had names hold colour values, which read as those values.
TEST(RVColor, OlderColourTextsReadAsTheirValues)
{
    EXPECT_EQ(TRVColor::FromName("#102030"), TRVColor(QColor(0x10, 0x20, 0x30)));
    EXPECT_EQ(TRVColor::FromName("red"), TRVColor(Qt::red));
    EXPECT_EQ(TRVColor::FromName("window-text"), std::nullopt);
    EXPECT_EQ(TRVColor::FromName(""), std::nullopt);
    EXPECT_TRUE(TRVColor::FromVariant(QVariant()).IsNone());
}

TEST(RVColor, SystemColoursArePaintedThroughThePalette)
{
    QPalette palette;
    palette.setColor(QPalette::Base, QColor(1, 2, 3));
    palette.setColor(QPalette::Text, QColor(4, 5, 6));
    palette.setColor(QPalette::Light, QColor(7, 8, 9));
    EXPECT_EQ(TRVColor::Window().Resolve(palette), QColor(1, 2, 3));
    EXPECT_EQ(TRVColor::WindowText().Resolve(palette), QColor(4, 5, 6));
    EXPECT_EQ(TRVColor::ButtonHighlight().Resolve(palette), QColor(7, 8, 9));
    EXPECT_EQ(TRVColor(Qt::red).Resolve(palette), QColor(Qt::red));
    EXPECT_FALSE(TRVColor().Resolve(palette).isValid());
    // Showing the same value does not make them the same colour.
    EXPECT_NE(TRVColor::WindowText(), TRVColor(Qt::black));
}
