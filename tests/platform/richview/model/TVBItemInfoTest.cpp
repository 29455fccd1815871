/*
 * Checks how the items that carry braille data write, read, copy and show it. The data travels by
 * two routes: text items pack theirs into one comma-separated string, while object items and
 * fields give lists of name and value pairs and take them back one pair at a time. The two routes
 * judge bad input differently, and the tests pin down both. Further tests put items into a
 * document and read them back, because merging, callbacks and raw item data show only there.
 */
#include "platform/richview/model/TVBItemInfo.h"

#include "ItemDump.h"
#include "common/QtPrinters.h"
#include "platform/richview/model/RVDocument.h"

#include <gtest/gtest.h>

struct PropsCase
{
    // Also becomes the last part of the test's name, so it must be unique in the suite and hold
    // only letters, digits and underscores.
    const char *name;
    // Its three strings are the table file, the begin symbol and the end symbol, in that order.
    TLouisTableInfo table;
    int printPageNo;
    int graphicRes;
    QString newTag;
    QString expected;
    // GoogleTest finds this by argument lookup and prints the name for a failed case instead of
    // the raw bytes of the struct.
    friend void PrintTo(const PropsCase &c, std::ostream *os) { *os << c.name; }
};

class AdditionalProperties : public testing::TestWithParam<PropsCase>
{
};

// One case covers both directions: the fields are written and compared with the exact text, then
// that same text is read into a second item. Zero numbers and empty strings are left out of the
// text, so reading has to give them back from their absence.
TEST_P(AdditionalProperties, WriteAsCommaTextAndReadBack)
{
    const PropsCase &c = GetParam();
    TTVBTextItemInfo item;
    item.LouisTable = c.table;
    item.PrintPageNo = c.printPageNo;
    item.GraphicRes = c.graphicRes;
    item.NewTag = c.newTag;
    const QString text = item.GetAdditionalPropertiesAsString();
    EXPECT_EQ(text, c.expected);

    TTVBTextItemInfo back;
    // A value that the text doesn't name must be reset, not kept. The cases with an empty tag
    // would fail here if reading only touched the names it finds.
    back.NewTag = "stale";
    EXPECT_TRUE(back.ReadAdditionalPropertiesFromString(text));
    EXPECT_EQ(back.LouisTable, c.table);
    EXPECT_EQ(back.PrintPageNo, c.printPageNo);
    EXPECT_EQ(back.GraphicRes, c.graphicRes);
    EXPECT_EQ(back.NewTag, c.newTag);
}

// Quotes go around the whole name and value pair, not around the value alone, and quotes inside
// are doubled: say "hi" becomes "NewTag=say ""hi""". The page number -2 is written as well, so
// only zero counts as unset.
INSTANTIATE_TEST_SUITE_P(
    Items, AdditionalProperties,
    testing::Values(
        PropsCase{"nothingSetGivesEmptyText", {}, 0, 0, "", ""},
        PropsCase{"tableAndPrintPage",
                  {".\\tables\\en-us-g1.ctb", "", ""},
                  3,
                  0,
                  "",
                  "LouisTable=.\\tables\\en-us-g1.ctb,PrintPageNo=3"},
        PropsCase{"symbolWithCommaIsQuoted",
                  {"t.ctb", "a,b", ""},
                  0,
                  0,
                  "",
                  "LouisTable=t.ctb,\"BeginSymbol=a,b\""},
        PropsCase{"symbolWithBlankIsQuoted", {"", "", "x y"}, 0, 0, "", "\"EndSymbol=x y\""},
        PropsCase{"innerQuotesAreDoubled", {}, 0, 0, "say \"hi\"", "\"NewTag=say \"\"hi\"\"\""},
        PropsCase{
            "everythingInItsOrder",
            {"t.ctb", "<", ">"},
            -2,
            2,
            "1",
            "LouisTable=t.ctb,BeginSymbol=<,EndSymbol=>,PrintPageNo=-2,GraphicRes=2,NewTag=1"}),
    [](const auto &info) { return std::string(info.param.name); });

struct ReadCase
{
    const char *name;
    QString text;
    TLouisTableInfo table;
    int printPageNo;
    friend void PrintTo(const ReadCase &c, std::ostream *os) { *os << c.name; }
};

class ReadAdditionalProperties : public testing::TestWithParam<ReadCase>
{
};

// Goes in the reading direction only, since these texts are not what writing would give for the
// same values.
TEST_P(ReadAdditionalProperties, AcceptsOlderFormsAndBadNumbers)
{
    const ReadCase &c = GetParam();
    TTVBTextItemInfo item;
    // Even a bad number doesn't make reading fail: PrintPageNo=abc returns true and leaves 0.
    EXPECT_TRUE(item.ReadAdditionalPropertiesFromString(c.text));
    EXPECT_EQ(item.LouisTable, c.table);
    EXPECT_EQ(item.PrintPageNo, c.printPageNo);
}

// In the older form bars divide the text: the first part is read as an item, the second is the
// begin symbol and the third the end symbol. Blanks divide items as commas do, which is why a
// value with a blank has to be written in quotes.
INSTANTIATE_TEST_SUITE_P(
    Items, ReadAdditionalProperties,
    testing::Values(
        ReadCase{"olderFormWithTableItem", "LouisTable=t.ctb|BB|EE", {"t.ctb", "BB", "EE"}, 0},
        // The first part is taken as it stands: a bare file name is no "LouisTable" item.
        ReadCase{"olderFormWithBareName", "t.ctb|BB|EE", {"", "BB", "EE"}, 0},
        ReadCase{"olderFormWithTwoParts", "LouisTable=t.ctb|BB", {"t.ctb", "BB", ""}, 0},
        ReadCase{"olderFormExtraPartsIgnored", "LouisTable=t|B|E|X", {"t", "B", "E"}, 0},
        ReadCase{"namesIgnoreCase", "louistable=x,PRINTPAGENO=7", {"x", "", ""}, 7},
        ReadCase{"nonNumericPageReadsAsZero", "PrintPageNo=abc", {}, 0},
        ReadCase{"blanksSeparateItems", "LouisTable=a PrintPageNo=4", {"a", "", ""}, 4}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(TVBTextItemInfo, RunsDifferingOnlyInGraphicResAreOneItemButNewTagSplitsThem)
{
    TRVDocument doc;
    TRVData body = doc.Body();
    body.Clear();
    TTVBTextItemInfo run(0);
    run.ItemText = "ab";
    run.GraphicRes = 1;
    // The second argument starts a new paragraph in that style. The calls below leave it out, so
    // their runs continue the paragraph and may join the item before them.
    body.AddItem(run, 0);
    run.ItemText = "cd";
    run.GraphicRes = 2;
    body.AddItem(run);
    EXPECT_EQ(body.ItemCount(), 1);
    EXPECT_EQ(body.GetItemText(0), "abcd");

    run.ItemText = "ef";
    run.NewTag = "2";
    // The run still has the graphic value 2 of the one before it, so the tag alone keeps the two
    // apart.
    body.AddItem(run);
    ASSERT_EQ(body.ItemCount(), 2);
    EXPECT_EQ(body.GetItemText(1), "ef");
    auto item = body.GetItem(1);
    EXPECT_EQ(static_cast<TTVBTextItemInfo &>(*item).NewTag, "2");
}

TEST(TVBTextItemInfo, AssignCopiesTheBrailleDataOnlyFromTextItems)
{
    TTVBTextItemInfo source(3);
    source.Tag = "t";
    source.LouisTable.Init("a.ctb", "<", ">");
    source.PrintPageNo = 9;
    source.GraphicRes = 1;
    source.NewTag = "n";
    TTVBTextItemInfo copy;
    copy.Assign(source);
    EXPECT_EQ(copy.StyleNo, 3);
    EXPECT_EQ(copy.Tag, "t");
    EXPECT_EQ(copy.LouisTable, source.LouisTable);
    EXPECT_EQ(copy.PrintPageNo, 9);
    EXPECT_EQ(copy.GraphicRes, 1);
    EXPECT_EQ(copy.NewTag, "n");

    // A page number field is no text item, so only what all items share, such as the tag, may come
    // across. The page number 4 is set first to show that it is neither overwritten nor reset.
    TTVBPageNumberItemInfo field;
    field.Tag = "f";
    TTVBTextItemInfo other;
    other.PrintPageNo = 4;
    other.Assign(field);
    EXPECT_EQ(other.Tag, "f");
    EXPECT_EQ(other.PrintPageNo, 4);
}

struct PageTextCase
{
    const char *name;
    TRVPageNumberType type;
    int page;
    QString expected;
    friend void PrintTo(const PageTextCase &c, std::ostream *os) { *os << c.name; }
};

class PageNumberText : public testing::TestWithParam<PageTextCase>
{
};

// The tested number is passed as the first argument for the page field and as the second for the
// count field. The other arguments, 99 and 1, would show up in the text if a field took the wrong
// one.
TEST_P(PageNumberText, ShowsTheNumberInItsType)
{
    const PageTextCase &c = GetParam();
    TTVBPageNumberItemInfo field;
    field.NumberType = c.type;
    EXPECT_EQ(field.GetTextForPrinting(c.page, 99), c.expected);
    TTVBPageCountItemInfo count;
    count.NumberType = c.type;
    EXPECT_EQ(count.GetTextForPrinting(1, c.page), c.expected);
}

// Letters go on after z with two places: 28 is 26 + 2 and gives "ab". The Roman 1999 is built from
// M, CM, XC and IX.
INSTANTIATE_TEST_SUITE_P(Fields, PageNumberText,
                         testing::Values(PageTextCase{"decimal", rvpntDecimal, 12, "12"},
                                         PageTextCase{"lowerRoman", rvpntLowerRoman, 14, "xiv"},
                                         PageTextCase{"upperRoman", rvpntUpperRoman, 1999,
                                                      "MCMXCIX"},
                                         PageTextCase{"lowerAlpha", rvpntLowerAlpha, 28, "ab"},
                                         PageTextCase{"upperAlpha", rvpntUpperAlpha, 3, "C"}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(TVBPageNumberItemInfo, TranslationCallbackGetsTheNumberAndTheTable)
{
    TTVBPageNumberItemInfo field;
    field.NumberType = rvpntLowerRoman;
    field.LouisTable.Init("en.ctb", "", "");
    QString seenTable;
    // The callback gets the number already formatted in the field's type: page 4 arrives as "iv",
    // and what it returns is the text shown.
    field.OnTranslatePageNumber = [&](const QString &number, const QString &table) {
        seenTable = table;
        return "[" + number + "]";
    };
    EXPECT_EQ(field.GetTextForPrinting(4, 10), "[iv]");
    EXPECT_EQ(seenTable, "en.ctb");
    // A fixed text replaces the number and also bypasses the callback, or the result would be
    // "[label]".
    field.AlwaysUseText = true;
    field.Text = "label";
    EXPECT_EQ(field.GetTextForPrinting(4, 10), "label");

    // The document hands its callbacks to the fields it reads.
    TRVDocument doc;
    // The item added next has no callback of its own, so the "#" in the final check can only come
    // from the document.
    doc.OnTranslatePageCount = [](const QString &number, const QString &) { return "#" + number; };
    doc.Body().AddItem(TTVBPageCountItemInfo());
    ASSERT_EQ(doc.Body().ItemCount(), 1) << "the field fills the empty paragraph";
    // The smart pointer must stay alive while the plain pointer taken from it is in use.
    auto item = doc.Body().GetItem(0);
    auto *count = dynamic_cast<TTVBPageCountItemInfo *>(item.get());
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->GetTextForPrinting(1, 7), "#7");
}

// MinWidth is the exception: a fresh music item already writes it with its value 1, while the
// other properties appear once they hold something.
TEST(TVBItemInfo, ExtraPropertiesAreWrittenOnlyWhenSet)
{
    TTVBMusicItemInfo music;
    EXPECT_EQ(music.MinWidth, 1);
    TRVExtraProperties props = music.GetExtraProperties();
    ASSERT_EQ(props.size(), 1);
    EXPECT_EQ(props.at(0).first, "MinWidth");

    music.PrintPageNo = 5;
    music.LouisTable.Init("m.ctb", "b", "e");
    music.Profile = "p.profile";
    props = music.GetExtraProperties();
    QStringList names;
    for (const auto &[name, value] : props) {
        names.append(name);
    }
    // The order counts too, and the index 2 in the next check relies on it.
    EXPECT_EQ(names, (QStringList{"MinWidth", "PrintPageNo", "LouisTable", "Profile"}));
    EXPECT_EQ(props.at(2).second, "m.ctb") << "only the table's file is written";

    TTVBGraphicItemInfo graphic;
    EXPECT_TRUE(graphic.GetExtraProperties().isEmpty());
    graphic.GraphicRes = 2;
    EXPECT_EQ(graphic.GetExtraProperties(), (TRVExtraProperties{{"GraphicRes", "2"}}));
}

TEST(TVBItemInfo, ReadingExtraPropertiesRejectsBadNumbersAndUnknownNames)
{
    TTVBMusicItemInfo music;
    EXPECT_TRUE(music.SetExtraCustomProperty("LouisTable", "x.ctb"));
    EXPECT_EQ(music.LouisTable, (TLouisTableInfo{"x.ctb", "", ""}));
    EXPECT_TRUE(music.SetExtraCustomProperty("PrintPageNo", "12"));
    EXPECT_EQ(music.PrintPageNo, 12);
    // A bad number is refused here and the earlier 12 stays, unlike in the comma text, where it is
    // accepted and read as zero.
    EXPECT_FALSE(music.SetExtraCustomProperty("PrintPageNo", "twelve"));
    EXPECT_EQ(music.PrintPageNo, 12);
    EXPECT_FALSE(music.SetExtraCustomProperty("GraphicRes", "1")) << "not a music property";
    EXPECT_FALSE(music.SetExtraCustomProperty("profile", "p")) << "names compare exactly";

    TTVBPageNumberItemInfo field;
    // The type travels as its number, 3 for lower Roman; a number outside the known types, such as
    // 17, is refused.
    EXPECT_TRUE(field.SetExtraCustomProperty("NumberType", "3"));
    EXPECT_EQ(field.NumberType, rvpntLowerRoman);
    EXPECT_FALSE(field.SetExtraCustomProperty("NumberType", "17"));
    EXPECT_FALSE(field.SetExtraCustomProperty("Profile", "p"));

    TTVBGraphicItemInfo graphic;
    EXPECT_FALSE(graphic.SetExtraCustomProperty("GraphicRes", "1.5"));
}

TEST(TVBItemInfo, ObjectItemsKeepTheirDataInTheDocument)
{
    TRVDocument doc;
    TRVData body = doc.Body();
    body.Clear();
    TTVBMusicItemInfo music;
    music.Text = "Score";
    music.ItemText = "<score-partwise/>\r\n";
    music.Profile = "p";
    music.Hidden = true;
    body.AddItem(music, 0);
    QImage image(8, 4, QImage::Format_Mono);
    image.fill(1);
    TTVBGraphicItemInfo graphic(image, rvvaMiddle);
    graphic.GraphicRes = 2;
    graphic.AltText = "a map";
    body.AddItem(graphic);
    TRVMathItemInfo math;
    math.LaTeX = "x^2";
    body.AddItem(math);

    // In the dump "P" marks an item that starts a paragraph and "-" one that continues it. The 19
    // is the length of the music data: 17 characters of markup plus the carriage return and line
    // feed.
    EXPECT_EQ(DumpItems(body),
              (QStringList{
                  "P  s-400 p0 ts0 MinWidth=1 Profile=p label='Score' data=19 hidden",
                  "-  s-401 p0 ts0 GraphicRes=2 image=8x4 alt='a map'",
                  "-  s-210 p0 ts0 latex='x^2'",
              }));
    // The line break stays inside the item's data and doesn't split the paragraph.
    EXPECT_EQ(body.GetItemText(0), "<score-partwise/>\r\n");
    auto item = body.GetItem(1);
    // The dump doesn't show the alignment, so it is read from the item itself.
    EXPECT_EQ(static_cast<TRVGraphicItemInfo &>(*item).VAlign, rvvaMiddle);
}
