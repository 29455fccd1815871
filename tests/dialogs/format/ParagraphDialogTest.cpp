/*
 * Tests the state behind the paragraph dialog: line spacing, alignment of the last line, indents
 * and tab stops. Values are set directly and the matching event method is called after each
 * change, because the coupling between fields happens in those methods. Fill and Read convert
 * between the document's unit and the unit shown to the user. A field left empty or without a
 * selection reads back as undefined, so mixed paragraphs keep their differences.
 */
#include "dialogs/format/ParagraphDialog.h"

#include "common/QtPrinters.h"
#include "common/ScopedLocalizer.h"

#include <gtest/gtest.h>

namespace {

// Stands for a selection in which all paragraphs agree: each property bit is set, so Fill takes
// every value from para.
TRVParaProperties AllValid(const TParaInfo &para)
{
    TRVParaProperties properties;
    properties.Para = para;
    properties.Valid = PropertyBit(kParaPropertyCount) - 1;
    return properties;
}

} // namespace

// A stored line spacing with the list entry and number it opens as. The number is empty for
// entries such as Single that need none.
struct LineSpacingCase
{
    const char *name;
    TRVLineSpacingType type;
    int value;                // per cent or twips
    int entry;                // the list entry shown
    std::optional<double> at; // the value field
};

class ParagraphLineSpacing : public testing::TestWithParam<LineSpacingCase>
{
};

TEST_P(ParagraphLineSpacing, OpensOnItsEntryAndReadsBack)
{
    const LineSpacingCase &c = GetParam();
    TParaInfo para;
    para.LineSpacingType = c.type;
    para.LineSpacing = c.value;
    TParagraphDialogState state(rvuMillimeters, rvstuTwips);
    state.Fill(AllValid(para));
    EXPECT_EQ(state.Values.Spacing, c.entry);
    EXPECT_EQ(state.Values.At, c.at);
    const TRVParaProperties read = state.Read();
    EXPECT_TRUE(read.Has(rvpiLineSpacing));
    EXPECT_EQ(read.Para.LineSpacingType, c.type);
    EXPECT_EQ(read.Para.LineSpacing, c.value);
}

// Per cent values are divided by 100, so 120 gives 1.2. Heights are in twips, 20 to the point, so
// 240 gives 12 and 252 gives 12.6.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ParagraphLineSpacing,
    testing::Values(LineSpacingCase{"single", rvlsPercent, 100, lseSingle, std::nullopt},
                    LineSpacingCase{"double", rvlsPercent, 200, lseDouble, std::nullopt},
                    // 120 per cent opens as Multiple 1.2.
                    LineSpacingCase{"multiple", rvlsPercent, 120, lseMultiple, 1.2},
                    LineSpacingCase{"atLeast", rvlsLineHeightAtLeast, 240, lseAtLeast, 12},
                    // An exact 12.6 points keeps its fraction.
                    LineSpacingCase{"exactFraction", rvlsLineHeightExact, 252, lseExactly, 12.6}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ParagraphDialogState, AtLeastIsKeptInWholePoints)
{
    TParagraphDialogState state(rvuMillimeters, rvstuTwips);
    state.Values.Spacing = lseAtLeast;
    state.Values.At = 12.6;
    // 12.6 is rounded to 13, and 13 * 20 = 260. The same number under Exactly would keep its
    // fraction and give 252.
    EXPECT_EQ(state.Read().Para.LineSpacing, 260); // 13 points
}

TEST(ParagraphDialogState, SpacingListAndValueFieldFollowEachOther)
{
    TParagraphDialogState state(rvuMillimeters, rvstuPixels);
    state.Values.At.reset();
    // Choosing an entry that needs a number proposes one: 3 lines for Multiple, 12 points for At
    // least. Single takes no number and empties the field.
    state.SpacingChosen(lseMultiple);
    EXPECT_EQ(state.Values.At, 3.0);
    state.SpacingChosen(lseAtLeast);
    EXPECT_EQ(state.Values.At, 12.0);
    state.SpacingChosen(lseSingle);
    EXPECT_EQ(state.Values.At, std::nullopt);
    state.Values.At = 2;
    // A number typed while Single is chosen has no meaning there, so the list moves to Multiple.
    state.AtEdited();
    EXPECT_EQ(state.Values.Spacing, lseMultiple);
    TParagraphDialogState pixels(rvuPixels, rvstuPixels);
    pixels.SpacingChosen(lseExactly);
    // The proposed 12 points are shown in pixels here: 12 * 96 / 72 = 16.
    EXPECT_EQ(pixels.Values.At, 16.0);
    // An empty value field leaves the line spacing undefined.
    state.Values.At.reset();
    EXPECT_FALSE(state.Read().Has(rvpiLineSpacing));
}

TEST(ParagraphDialogState, LastLineListOnlyForJustifyAndDistribute)
{
    TParagraphDialogState state(rvuMillimeters, rvstuPixels);
    // The setting is stored even before the alignment uses it and takes effect once Justify is
    // set.
    state.SetLastLineAlignment(rvllaCenter, true);
    state.SetAlignment(rvaJustify);
    EXPECT_TRUE(state.LastLineEnabled());
    EXPECT_EQ(state.LastLineIndex(), int(rvllaCenter));
    TRVLastLineAlignment lastLine = rvllaDefault;
    EXPECT_TRUE(state.GetLastLineAlignment(lastLine));
    EXPECT_EQ(lastLine, rvllaCenter);
    state.SetAlignment(rvaLeft);
    EXPECT_FALSE(state.LastLineEnabled());
    // With Left the list shows no entry and the property reads back as undefined, so a hidden
    // setting is not written to the paragraphs.
    EXPECT_EQ(state.LastLineIndex(), -1);
    EXPECT_FALSE(state.GetLastLineAlignment(lastLine));
    EXPECT_FALSE(state.Read().Has(rvpiLastLineAlignment));
}

TEST(ParagraphDialogState, HangingFirstLineAndLeftIndentAreCoupled)
{
    TParagraphDialogState state(rvuMillimeters, rvstuPixels);
    // A caller's hanging indent of 5 shows as Hanging and 5.
    TParaInfo para;
    // A negative first line indent means a hanging one. Positions are in whole pixels: 5 mm is
    // about 18.9 pixels, and 19 pixels give 5.03 mm, hence the tolerance below.
    para.FirstIndent = -state.TabPosition(5);
    para.LeftIndent = state.TabPosition(10);
    state.Fill(AllValid(para));
    EXPECT_EQ(state.Values.FirstLineKind, TFirstLineKind::Hanging);
    EXPECT_NEAR(*state.Values.FirstLine, 5, 0.2);

    state.Values.FirstLine = 10;
    state.FirstLineEdited();
    state.Values.LeftIndent = 5;
    // A hanging first line cannot reach further out than the left indent, so lowering the indent
    // to 5 pulls the first line from 10 down to 5.
    state.LeftIndentEdited();
    EXPECT_EQ(state.Values.FirstLine, 5.0);
    // Raising the first line above the left indent raises the left indent.
    state.Values.FirstLine = 8;
    state.FirstLineEdited();
    EXPECT_EQ(state.Values.LeftIndent, 8.0);
    // Zero clears the kind; a new value takes the kind chosen last.
    state.Values.FirstLine = 0;
    state.FirstLineEdited();
    EXPECT_EQ(state.Values.FirstLineKind, TFirstLineKind::None);
    state.Values.FirstLine = 2;
    state.FirstLineEdited();
    EXPECT_EQ(state.Values.FirstLineKind, TFirstLineKind::Hanging);
    // The field shows a positive number for a hanging line; Read gives it the negative sign back.
    EXPECT_LT(state.Read().Para.FirstIndent, 0);
}

TEST(ParagraphDialogState, DeletedTabsAreReadOutAndKeptAtTheirExactPositions)
{
    TScopedLocalizer english;
    TParagraphDialogState state(rvuPoints, rvstuTwips);
    // 10, 25.5 and 90 points.
    state.SetTabs({{200, rvtaLeft, {}}, {510, rvtaRight, "."}, {1800, rvtaCenter, {}}});
    state.DeleteTab(0);
    // Index 0 again, because the first deletion moved the stop at 25.5 points to the front.
    state.DeleteTab(0);
    EXPECT_EQ(state.DeletedTabsText(), QString("Tab stops to be deleted: 10;25.5."));
    EXPECT_EQ(state.TabsToDelete(), (QList<int>{200, 510}));
    // 1446 twips lists as 25.51 mm; its deletion keeps the exact position, not the listed one.
    TParagraphDialogState millimetres(rvuMillimeters, rvstuTwips);
    millimetres.SetTabs({{1446, rvtaLeft, {}}});
    EXPECT_EQ(millimetres.TabText(0), QString("25.51"));
    millimetres.DeleteTab(0);
    EXPECT_EQ(millimetres.TabsToDelete(), QList<int>{1446});
    EXPECT_TRUE(state.TabsModified());
    // Replaces the list of single positions by All. Read then defines the tabs as an empty list,
    // which differs from leaving them undefined.
    state.DeleteAll();
    EXPECT_EQ(state.DeletedTabsText(), QString("Tab stops to be deleted: All."));
    EXPECT_TRUE(state.Read().Has(rvpiTabs));
    EXPECT_TRUE(state.Read().Para.Tabs.isEmpty());

    TParagraphDialogState simple(rvuMillimeters, rvstuTwips);
    // With simple management a deletion only removes the stop from the list and is not recorded as
    // a position to delete.
    simple.SimpleTabManagement = true;
    simple.SetTabs({{567, rvtaLeft, {}}});
    simple.DeleteTab(0);
    EXPECT_EQ(simple.DeletedTabsText(), QString("Tab stops to be deleted: (none)"));
}

TEST(ParagraphDialogState, AddingAtATakenPositionChangesNothing)
{
    TParagraphDialogState state(rvuMillimeters, rvstuTwips);
    EXPECT_TRUE(state.AddTab(20, rvtaLeft, {}));
    EXPECT_TRUE(state.AddTab(10, rvtaDecimal, "."));
    // The earlier stop at 20 keeps its left alignment. The list is sorted by position, so the stop
    // at 10, added second, is at index 0.
    EXPECT_FALSE(state.AddTab(20, rvtaRight, {}));
    ASSERT_EQ(state.Tabs().size(), 2);
    EXPECT_EQ(state.TabText(0), QString("10"));
    EXPECT_EQ(state.Tabs().at(1).Align, rvtaLeft);
    // SetTab is the counterpart of AddTab: it changes a stop that exists and refuses a position
    // without one.
    EXPECT_TRUE(state.SetTab(20, rvtaCenter, "-"));
    EXPECT_EQ(state.Tabs().at(1).Align, rvtaCenter);
    EXPECT_FALSE(state.SetTab(30, rvtaCenter, {}));
}

TEST(ParagraphDialogState, UndefinedValuesStayUndefined)
{
    TRVParaProperties mixed;
    TParagraphDialogState state(rvuMillimeters, rvstuPixels);
    state.Fill(mixed);
    EXPECT_FALSE(state.TabsShown());
    // Undefined spacing rests on Multiple with no number, and the missing number is what keeps it
    // undefined on reading.
    EXPECT_EQ(state.Values.Spacing, lseMultiple);
    EXPECT_EQ(state.Values.OutlineLevel, -1);
    const TRVParaProperties read = state.Read();
    EXPECT_EQ(read.Valid, 0u);
    // An outline level above 9 leaves the list without a selection.
    TParaInfo para;
    para.OutlineLevel = 10;
    state.Fill(AllValid(para));
    EXPECT_EQ(state.Values.OutlineLevel, -1);
    // The level was defined on the way in, but without a selection it is not written back, so the
    // paragraph's own level 10 is left alone.
    EXPECT_FALSE(state.Read().Has(rvpiOutlineLevel));
}
