#include "app/window/BrailleGeometry.h"

#include "app/start/UserName.h"
#include "common/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

struct CellCase
{
    const char *name;
    int ppi;
    float width;
    float height;
};

void PrintTo(const CellCase &c, std::ostream *os)
{
    *os << c.name;
}

class CellFormula : public testing::TestWithParam<CellCase>
{
};

// A cell whose "a" measures 13 by 20 pixels.
TEST_P(CellFormula, CorrectsForThePixelDensity)
{
    const CellCase &c = GetParam();
    const TCellSize cell = CellSizeFromPixels(13, 20, c.ppi);
    EXPECT_NEAR(cell.width, c.width, 0.0005);
    EXPECT_NEAR(cell.height, c.height, 0.0005);
}

INSTANTIATE_TEST_SUITE_P(Densities, CellFormula,
                         testing::Values(CellCase{"ppi96", 96, 3.440f, 5.186f},
                                         CellCase{"ppi120", 120, 2.848f, 4.233f},
                                         CellCase{"ppi144", 144, 2.339f, 3.4925f},
                                         // 97 to 120: the height stays uncorrected
                                         CellCase{"ppi110", 110, 3.0018f * 1.02f, 4.6182f}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(BrailleGeometry, PageHoldsExactlyTheBraillePage)
{
    const TCellSize cell{3.5f, 5.0f};
    const TBraillePageGeometry g = ComputeBraillePageGeometry(cell, 32, 25, 0, 0);
    EXPECT_DOUBLE_EQ(g.leftMargin, 15);
    EXPECT_DOUBLE_EQ(g.rightMargin, 15);
    EXPECT_DOUBLE_EQ(g.topMargin, 15);
    EXPECT_DOUBLE_EQ(g.bottomMargin, 15);
    EXPECT_DOUBLE_EQ(g.headerY, 7.5);
    EXPECT_DOUBLE_EQ(g.footerY, 7.5);
    EXPECT_DOUBLE_EQ(g.pageWidth, 30 + 32 * 3.5);
    EXPECT_DOUBLE_EQ(g.pageHeight, 30 + 25 * 5.0);
}

TEST(BrailleGeometry, HeaderAndFooterLinesMoveIntoTheMargins)
{
    const TCellSize cell{3.5f, 5.0f};
    const TBraillePageGeometry g = ComputeBraillePageGeometry(cell, 40, 25, 2, 1);
    EXPECT_DOUBLE_EQ(g.topMargin, 25);
    EXPECT_DOUBLE_EQ(g.bottomMargin, 20);
    EXPECT_DOUBLE_EQ(g.headerY, 12.5);
    EXPECT_DOUBLE_EQ(g.footerY, 10);
    // The page is as tall as before: header and footer lines are part of it.
    EXPECT_DOUBLE_EQ(g.pageHeight, 25 + 20 + 22 * 5.0);
}

TEST(BrailleGeometry, MeasuresARealFont)
{
    float width = 0;
    float height = 0;
    MeasureBrailleCell(QStringLiteral("DejaVu Sans Mono"), 20, width, height);
    EXPECT_GT(width, 2.0f);
    EXPECT_GT(height, width);
}

TEST(UserName, NamesTheCurrentUser)
{
    const QString name = GetWindowsUserName();
    EXPECT_FALSE(name.isEmpty());
    EXPECT_LE(name.size(), 256);
    EXPECT_FALSE(name.contains(QLatin1Char('/')));
}

} // namespace
