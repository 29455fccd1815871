#include "translation/BrailleTableLayout.h"

#include "common/QtPrinters.h"
#include "settings/AppConfig.h"

#include <gtest/gtest.h>

namespace {

struct FitCase
{
    const char *name;
    QString text;
    QString fill;
    int width;
    QString expected;
    friend void PrintTo(const FitCase &c, std::ostream *os) { *os << c.name; }
};

class FitCellToColumnTest : public testing::TestWithParam<FitCase>
{
};

TEST_P(FitCellToColumnTest, Fits)
{
    const FitCase &c = GetParam();
    EXPECT_EQ(FitCellToColumn(c.text, c.fill, c.width), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FitCellToColumnTest,
    testing::Values(FitCase{"shortGapPadsWithSpaces", "ab cd", "g", 9, "ab cd    "},
                    FitCase{"wideGapGuideDots", "a", "g", 9, "a ggggggg"},
                    FitCase{"wideGapWithoutFill", "a", "", 9, "a"},
                    FitCase{"emptyCellAllFill", "", "g", 4, "gggg"},
                    FitCase{"exactWidth", "abcd", "g", 4, "abcd"},
                    FitCase{"longCutAtSpacePadded", "ab cdefg", "g", 5, "ab   \r\ncdefg"},
                    FitCase{"spaceRightAfterTheColumn", "abcde fg", "g", 5, "abcde\r\nfg   "},
                    FitCase{"noSpaceCut", "abcdefgh", "g", 5, "abcde\r\nfgh  "},
                    FitCase{"zeroWidth", "abc", "g", 0, ""}),
    [](const auto &info) { return std::string(info.param.name); });

class BrailleTableLayoutTest : public testing::Test
{
protected:
    BrailleTableLayoutTest()
        : fConfig(QStringLiteral("unused.config"))
    {
        TTableOptions &t = fConfig.TableOptions();
        t.RowListOptions.RowStyle = "Row";
        t.RowListOptions.FirstCellDot = "1";
        t.RowListOptions.SecondCellDot = "2";
        t.RowListOptions.ColumnSpaces = 2;
        t.PrintTableOptions.ColumnSpaces = 2;
        t.PrintTableOptions.GuideDot = "g";
        t.PrintTableOptions.HeaderLine = "-=";
        t.CellListOptions.HeaderRowDot = "h";
        AddStyle("Row", 0, 2);
        AddStyle("Body", 0, 0);
        AddStyle("Level 05-05", 4, 4);
        AddStyle("Level 01-03", 0, 2);
        fContext.Config = &fConfig;
        fContext.CPL = 20;
        fContext.LineBreak = "\r\n";
    }

    void AddStyle(const QString &name, int firstLine, int leftIndent)
    {
        auto s = std::make_unique<TParaStyle>();
        s->Name = name;
        s->ListStyle = -1;
        s->FirstLine = firstLine;
        s->LeftIndent = leftIndent;
        fConfig.ParaStyles().push_back(std::move(s));
    }

    static TLayoutGrid Grid(const QList<QStringList> &rows)
    {
        TLayoutGrid grid(int(rows.size()), rows.isEmpty() ? 0 : int(rows[0].size()));
        for (int i = 0; i < rows.size(); ++i) {
            for (int j = 0; j < rows[i].size(); ++j) {
                grid.SetCell(i, j, TLayoutCell{rows[i][j]});
            }
        }
        return grid;
    }

    TAppConfig fConfig;
    TTableLayoutContext fContext;
};

TEST_F(BrailleTableLayoutTest, ColumnsShareTheLineByTheFirstRowsWidths)
{
    // CPL 20, two spaces between columns, equal widths: 9 cells each.
    const QString text = LayoutColumnTable(fContext, Grid({{"ab cd", "x"}, {"a", "y"}}));
    EXPECT_EQ(text, "ab cd      x\r\n"
                    "tvbRow\r\n=========  =========\r\n"
                    "a ggggggg  y\r\n");
}

TEST_F(BrailleTableLayoutTest, ColumnSpanShowsGuideDotsBelowAndInTheMidLine)
{
    fConfig.TableOptions().MidLine = "7";
    fConfig.TableOptions().PrintTableOptions.HeaderLine.clear();
    TLayoutGrid grid(3, 2);
    grid.SetCell(0, 0, {"h1"});
    grid.SetCell(0, 1, {"h2"});
    grid.SetCell(1, 0, {"tall", 2, 1});
    grid.SetCell(1, 1, {"b"});
    grid.SetCell(2, 1, {"c"});
    const QString text = LayoutColumnTable(fContext, grid);
    EXPECT_EQ(text, "h1 gggggg  h2\r\n"
                    "tall gggg  b\r\n"
                    "tvbRow\r\nggggggggg  777777777\r\n"
                    "ggggggggg  c\r\n")
        << text.toStdString();
}

TEST_F(BrailleTableLayoutTest, SurplusColumnsAreLeftOutAndZeroWidthsShareEqually)
{
    fContext.CPL = 5; // (5 - 1) / 3 + 1 = 2 columns shown
    TLayoutGrid grid(1, 3);
    for (int j = 0; j < 3; ++j) {
        grid.SetCell(0, j, TLayoutCell{QString(QChar(u'a' + j)), 1, 1, 0});
    }
    EXPECT_EQ(LayoutColumnTable(fContext, grid), "a   b\r\n");
}

TEST_F(BrailleTableLayoutTest, HeaderLineOfOneCharacterServesAsBoth)
{
    fConfig.TableOptions().PrintTableOptions.HeaderLine = "=";
    fConfig.TableOptions().PrintTableOptions.HeaderRow = true;
    const QString text = LayoutColumnTable(fContext, Grid({{"a", "b"}, {"c", "d"}}));
    EXPECT_TRUE(text.contains("tvbRow\r\n=========  =========\r\n")) << text.toStdString();
}

TEST_F(BrailleTableLayoutTest, RowListWithIndicatorsAndRules)
{
    fConfig.TableOptions().TopLine = "3";
    fConfig.TableOptions().MidLine = "-";
    fContext.CPL = 32;
    const QString text = LayoutRowList(fContext, Grid({{"x", "y", "z"}, {"only", "", ""}}));
    EXPECT_EQ(text, QString(32, u'3')
                        + "\r\n"
                          "x1  y2  z\r\n"
                          "tvbRow\r\n"
                        + QString(32, u'-') + "\r\n" + "only1  2\r\n")
        << text.toStdString();
}

TEST_F(BrailleTableLayoutTest, OneColumnRowStillGetsTheFirstIndicator)
{
    EXPECT_EQ(LayoutRowList(fContext, Grid({{"x"}})), "x1\r\n");
}

TEST_F(BrailleTableLayoutTest, CellListWithHeaderRow)
{
    fConfig.TableOptions().MidLine = "-";
    fConfig.TableOptions().CellListOptions.HeaderRow = true;
    const QString text = LayoutCellList(fContext, Grid({{"Name", "Age"}, {"Ann", "7"}}));
    // The header row is not written and no mid line follows it; first column "Level 05-05"
    // (first line 4), second "Level 01-03".
    EXPECT_EQ(text, "    Nameh Ann\r\nAgeh 7\r\n") << text.toStdString();
}

TEST(BrailleTableLayout, DerivedLevelStyleNames)
{
    TTableOptions options;
    QStringList names;
    TLevelNumbers derived;
    for (int col = 0; col < 8; ++col) {
        names << CellListStyleName(options, col, derived);
    }
    EXPECT_EQ(names, QStringList({"Level 05-05", "Level 01-03", "Level 03-05", "Level 05-07",
                                  "Level 07-09", "Level 09-11", "Level 09-11", "Level 09-11"}));

    // A second style not of the form Level AA-BB is used as it stands.
    options.CellListOptions.SecondStyle = "Second";
    derived = {};
    EXPECT_EQ(CellListStyleName(options, 2, derived), "Second");
    options.CellListOptions.UseSecondStyle = true;
    options.CellListOptions.SecondStyle = "Level 02-04";
    EXPECT_EQ(CellListStyleName(options, 4, derived), "Level 02-04");
}

TEST(BrailleTableLayout, LayoutKindAndBlankCells)
{
    EXPECT_EQ(TableLayoutKind("", 2), 2);
    EXPECT_EQ(TableLayoutKind("1", 2), 1);
    EXPECT_EQ(TableLayoutKind("cells", 2), 0);
    EXPECT_EQ(CellTextOrBlank("", "-"), "-");
    EXPECT_EQ(CellTextOrBlank(QStringLiteral("\u0100"), "-"), QStringLiteral("-\u0100"));
    EXPECT_EQ(CellTextOrBlank("a", "-"), "a");
}

} // namespace
