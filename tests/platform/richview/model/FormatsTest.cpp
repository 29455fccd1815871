/*
 * Checks the conversion between the model's style records and Qt's text formats in both
 * directions. List levels go through ListFormatOf, and the resulting Qt style goes back through
 * ListTypeOf. Fonts and paragraphs are written into a format and read back, and the result is
 * compared with the record that went in. Some checks also look at the Qt format in between,
 * because that is what gets painted.
 */
#include "platform/richview/model/internal/Formats.h"

#include "common/QtPrinters.h"
#include "platform/richview/model/internal/FormatProps.h"

#include <gtest/gtest.h>

struct ListFormatCase
{
    const char *name;
    TRVListType type;
    QString formatString; // the level's number text
    int level;
    QTextListFormat::Style qtStyle;
    // The text before and after the number's placeholder in formatString: "Part %0:s:" gives "Part
    // " and ":". The digit in the placeholder is the index of a level, so the level 1 case uses
    // %1:s.
    QString prefix;
    QString suffix;
    friend void PrintTo(const ListFormatCase &c, std::ostream *os) { *os << c.name; }
};

class ListFormats : public testing::TestWithParam<ListFormatCase>
{
};

// A list level shows as a Qt list and reads back as the same kind of list, so lists survive
// being shown, edited and read again (as HTML does).
TEST_P(ListFormats, ShowALevelAndReadItsKindBack)
{
    const ListFormatCase &c = GetParam();
    TRVListLevel level;
    level.ListType = c.type;
    level.FormatString = c.formatString;
    TRVListInfo list;
    // All nine levels are alike, so differences between the bullet cases can only come from the
    // level number asked for.
    for (int n = 0; n < 9; ++n) {
        list.Levels.append(level);
    }
    TRVStyle style;
    // An empty list takes index 0 so that the tested one has index 1. intProperty gives 0 for a
    // property that is not set, so a list number of 0 would prove nothing.
    style.ListStyles.append(TRVListInfo());
    style.ListStyles.append(list);

    const QTextListFormat format = ListFormatOf(style, 1, c.level);
    EXPECT_EQ(format.style(), c.qtStyle);
    EXPECT_EQ(ListTypeOf(format.style()), c.type);
    // Levels count from 0 but Qt's indent from 1, so level 2 is indented by 3.
    EXPECT_EQ(format.indent(), c.level + 1);
    EXPECT_EQ(format.numberPrefix(), c.prefix);
    EXPECT_EQ(format.numberSuffix(), c.suffix);
    EXPECT_EQ(format.intProperty(RVProp::MarkerListNo), 1);
    EXPECT_EQ(format.intProperty(RVProp::MarkerLevel), c.level);
}

// Bullet shapes start over after the third: levels 0, 1 and 2 give disc, circle and square, and
// level 3 is a disc again.
INSTANTIATE_TEST_SUITE_P(
    Levels, ListFormats,
    testing::Values(ListFormatCase{"decimalInParentheses", rvlstDecimal, "(%0:s)", 0,
                                   QTextListFormat::ListDecimal, "(", ")"},
                    ListFormatCase{"lowerAlphaWithDot", rvlstLowerAlpha, "%1:s.", 1,
                                   QTextListFormat::ListLowerAlpha, "", "."},
                    ListFormatCase{"upperAlphaBare", rvlstUpperAlpha, "%0:s", 0,
                                   QTextListFormat::ListUpperAlpha, "", ""},
                    ListFormatCase{"lowerRoman", rvlstLowerRoman, "%2:s)", 2,
                                   QTextListFormat::ListLowerRoman, "", ")"},
                    ListFormatCase{"upperRomanWithWords", rvlstUpperRoman, "Part %0:s:", 0,
                                   QTextListFormat::ListUpperRoman, "Part ", ":"},
                    // Bullets take their shape from the level, and carry no number text.
                    ListFormatCase{"bulletLevel0IsDisc", rvlstBullet, "\u2022", 0,
                                   QTextListFormat::ListDisc, "", ""},
                    ListFormatCase{"bulletLevel1IsCircle", rvlstBullet, "\u2022", 1,
                                   QTextListFormat::ListCircle, "", ""},
                    ListFormatCase{"bulletLevel2IsSquare", rvlstBullet, "\u2022", 2,
                                   QTextListFormat::ListSquare, "", ""},
                    ListFormatCase{"bulletLevel3IsDiscAgain", rvlstBullet, "\u2022", 3,
                                   QTextListFormat::ListDisc, "", ""}),
    [](const auto &info) { return std::string(info.param.name); });

// A plain TEST can share the name of the fixture class because the parameterised tests are
// registered under the prefix Levels/.
TEST(ListFormats, UnknownListStyleShowsAsBulletsAndAMissingLevelAsTheLastOne)
{
    TRVStyle style;
    EXPECT_EQ(ListFormatOf(style, 0, 0).style(), QTextListFormat::ListDisc) << "no list styles";
    // Even with no list to look up, the level still picks the bullet shape: level 1 gives the
    // circle.
    EXPECT_EQ(ListFormatOf(style, -1, 1).style(), QTextListFormat::ListCircle);

    TRVListLevel decimal;
    decimal.ListType = rvlstDecimal;
    decimal.FormatString = "%0:s.";
    TRVListInfo oneLevel;
    oneLevel.Levels.append(decimal);
    style.ListStyles.append(oneLevel);
    // The list has level 0 only, so level 4 borrows its number type and text. The indent (4 + 1)
    // and the stored level stay those asked for, so the real level is not lost when the format is
    // read again.
    const QTextListFormat deep = ListFormatOf(style, 0, 4);
    EXPECT_EQ(deep.style(), QTextListFormat::ListDecimal);
    EXPECT_EQ(deep.numberSuffix(), ".");
    EXPECT_EQ(deep.indent(), 5) << "the indent follows the level asked for";
    EXPECT_EQ(deep.intProperty(RVProp::MarkerLevel), 4);

    // With no levels there is no last one to borrow from, so the result is the same bullet as for
    // an unknown list.
    style.ListStyles.append(TRVListInfo());
    EXPECT_EQ(ListFormatOf(style, 1, 0).style(), QTextListFormat::ListDisc) << "no levels";
}

TEST(ListFormats, EveryBulletShapeReadsAsABullet)
{
    // Three shapes map to one list type, so the type alone does not tell the shape.
    for (QTextListFormat::Style shape :
         {QTextListFormat::ListDisc, QTextListFormat::ListCircle, QTextListFormat::ListSquare}) {
        EXPECT_EQ(ListTypeOf(shape), rvlstBullet) << int(shape);
    }
}

// The editor keeps styles in Qt's formats: system colours survive the trip by name, and text
// in the window-text colour leaves its colour to the palette it is painted with.
TEST(StyleFormats, SystemColoursKeepTheirNames)
{
    TFontInfo font;
    font.Color = TRVColor::WindowText();
    font.BackColor = TRVColor::Window();
    font.UnderlineColor = TRVColor::ButtonHighlight();
    font.HoverColor = TRVColor::WindowText();
    QTextCharFormat charFormat;
    WriteFontInfo(charFormat, font, 0);
    // A foreground brush would fix the colour, so none may be set. The next check shows that the
    // name is still read back from elsewhere in the format.
    EXPECT_FALSE(charFormat.hasProperty(QTextFormat::ForegroundBrush));
    EXPECT_EQ(ReadFontInfo(charFormat), font);

    // A plain value replaces the name again.
    font.Color = QColor(Qt::black);
    // Written into the same format on purpose: a system colour name left over from the first write
    // would win over the plain black.
    WriteFontInfo(charFormat, font, 0);
    EXPECT_EQ(ReadFontInfo(charFormat).Color, TRVColor(Qt::black));

    TParaInfo para;
    para.BackColor = TRVColor::Window();
    para.Border.Style = rvbSingle;
    para.Border.Color = TRVColor::WindowText();
    QTextBlockFormat blockFormat;
    WriteParaInfo(blockFormat, para, 0);
    EXPECT_EQ(ReadParaInfo(blockFormat), para);
}

// A paragraph's background is painted at its opacity, and the colour reads back as it was.
TEST(StyleFormats, ParagraphBackgroundIsPaintedAtItsOpacity)
{
    TParaInfo para;
    para.BackColor = QColor(255, 0, 0);
    para.BackOpacity = 50000;
    QTextBlockFormat blockFormat;
    WriteParaInfo(blockFormat, para, 0);
    // BackOpacity counts in thousandths of a per cent: 50000 out of 100000 gives an alpha of 0.5.
    EXPECT_NEAR(blockFormat.background().color().alphaF(), 0.5, 0.01);
    // rgb() leaves the alpha out, so this compares the colour channels alone.
    EXPECT_EQ(blockFormat.background().color().rgb(), QColor(255, 0, 0).rgb());
    // The record holds an opaque red and a separate opacity, so reading must not return the
    // half-transparent brush colour as BackColor.
    EXPECT_EQ(ReadParaInfo(blockFormat), para);
}
