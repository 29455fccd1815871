/*
 * Checks the state behind the font dialog without opening any window. Fill turns font properties
 * into field values, handlers keep number and direction fields in step, and Read turns the fields
 * back into properties with a mask of those that are defined. The mask is the point of most cases:
 * a mixed or empty field must come back undefined, so that it does not overwrite the selection.
 * Units are given at construction, first those of the dialog, then those of the style sheet.
 */
#include "dialogs/format/FontDialog.h"

#include "common/QtPrinters.h"
#include "common/ScopedLocalizer.h"

#include <gtest/gtest.h>

namespace {

TRVFontProperties AllValid(const TFontInfo &font)
{
    TRVFontProperties properties;
    properties.Font = font;
    // Sets every bit of the 64-bit mask except the one for rvfiJump, so each font property in
    // these cases counts as defined until it is cleared.
    properties.Valid = ~std::uint64_t(0) & ~PropertyBit(rvfiJump);
    return properties;
}

} // namespace

TEST(FontDialogState, FillAndReadGiveBackEveryDefinedProperty)
{
    TFontInfo font;
    font.FontName = "DejaVu Sans";
    font.Size = 10.5;
    font.Charset = 204;
    font.Bold = true;
    font.Underline = true;
    font.UnderlineType = rvutThickDashed;
    font.UnderlineColor = QColor(0, 0, 255);
    font.Overline = true;
    font.AllCaps = true;
    font.Color = QColor(0xFF, 0, 0);
    font.BackColor = QColor(0xFF, 0xFF, 0);
    font.CharSpacing = -20; // twips: 1 point condensed
    font.VShift = -30;
    font.CharScale = 150;
    font.SubSuperScriptType = rvsssSuperScript;
    // The style sheet is in twips, so at 20 twips to the point the stored -20 has to appear as 1
    // point.
    TFontDialogState state(rvuPoints, rvstuTwips);
    state.Fill(AllValid(font));

    EXPECT_EQ(state.Values.SizeText, QString("10.5"));
    // Entry 0 means no underline, so each underline type is shown one entry further down.
    EXPECT_EQ(state.Values.Underline, 1 + rvutThickDashed);
    EXPECT_EQ(state.Values.Spacing, 1.0);
    EXPECT_EQ(state.Values.SpacingDirection, TFontDirection::Condensed);
    // The fields hold a magnitude and a direction apart: -30 becomes 30 and Down. The offset is
    // not converted by the units, unlike the spacing.
    EXPECT_EQ(state.Values.Shift, 30);
    EXPECT_EQ(state.Values.ShiftDirection, TShiftDirection::Down);

    const TRVFontProperties read = state.Read();
    for (int p :
         {rvfiFontName, rvfiSize, rvfiCharset, rvfiBold, rvfiItalic, rvfiUnderline,
          rvfiUnderlineType, rvfiUnderlineColor, rvfiOverline, rvfiAllCaps, rvfiColor,
          rvfiBackColor, rvfiCharSpacing, rvfiVShift, rvfiCharScale, rvfiSubSuperScriptType}) {
        EXPECT_TRUE(read.Has(TRVFontInfoProperty(p))) << "property " << p;
        // Compares the values as well as the mask, since a property could come back defined but
        // altered by the conversion to field values.
        EXPECT_TRUE(SameTextProperty(read.Font, font, TRVFontInfoProperty(p))) << "property " << p;
    }
    // The dialog does not edit the reading direction: it stays undefined.
    EXPECT_FALSE(read.Has(rvfiBiDiMode));
}

// An undefined property (mixed in the selection) comes back undefined, whatever its value.
TEST(FontDialogState, MixedPropertiesStayUndefined)
{
    // These values are set on purpose although their properties are cleared below: a field must
    // stay empty even when a value is present.
    TFontInfo font;
    font.Bold = true;
    font.Color = QColor(0xFF, 0, 0);
    font.BackColor = QColor(0, 0xFF, 0);
    TRVFontProperties mixed = AllValid(font);
    // The underline type is not cleared here, yet it is expected back undefined, because one field
    // holds both the underline and its type.
    for (int p : {rvfiBold, rvfiColor, rvfiBackColor, rvfiUnderline, rvfiSize, rvfiFontName,
                  rvfiCharSpacing, rvfiVShift, rvfiCharScale, rvfiSubSuperScriptType}) {
        mixed.Set(TRVFontInfoProperty(p), false);
    }
    TFontDialogState state(rvuPoints, rvstuPixels);
    state.Fill(mixed);
    EXPECT_EQ(state.Values.Bold, std::nullopt);
    EXPECT_EQ(state.Values.Color, std::nullopt);
    EXPECT_EQ(state.Values.BackColor, std::nullopt);
    // -1 means that no entry is selected, as opposed to entry 0, which turns the underline off.
    EXPECT_EQ(state.Values.Underline, -1);
    EXPECT_TRUE(state.Values.SizeText.isEmpty());

    const TRVFontProperties read = state.Read();
    for (int p :
         {rvfiBold, rvfiColor, rvfiBackColor, rvfiUnderline, rvfiUnderlineType, rvfiSize,
          rvfiFontName, rvfiCharSpacing, rvfiVShift, rvfiCharScale, rvfiSubSuperScriptType}) {
        EXPECT_FALSE(read.Has(TRVFontInfoProperty(p))) << "property " << p;
    }
    // Italic was left defined, which shows that the undefined fields do not spread to others.
    EXPECT_TRUE(read.Has(rvfiItalic));
}

TEST(FontDialogState, CondensedSpacingIsNegativeInTheStyleSheetsUnits)
{
    // 1 point condensed is -20 twips.
    TFontDialogState state(rvuPoints, rvstuTwips);
    // The fields are set directly, without Fill, as if the user had typed them.
    state.Values.Spacing = 1;
    state.Values.SpacingDirection = TFontDirection::Condensed;
    EXPECT_EQ(state.CharSpacing(), -20);
    state.Values.Spacing.reset();
    // The direction is still Condensed, but without a number there is no spacing to give back.
    EXPECT_EQ(state.CharSpacing(), std::nullopt);
}

// One text of the size field with the size it defines and the size of the sample, which is a whole
// number even when the stored size is not.
struct SizeCase
{
    const char *name;
    QString text;
    std::optional<double> stored; // points, to the half point
    int sample;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// SizeCase. A failing case is then printed by its name.
void PrintTo(const SizeCase &c, std::ostream *os)
{
    *os << c.name;
}

class FontDialogSize : public testing::TestWithParam<SizeCase>
{
};

TEST_P(FontDialogSize, TextGivesSizeAndSample)
{
    const SizeCase &c = GetParam();
    TFontDialogState state(rvuPoints, rvstuPixels);
    state.Values.SizeText = c.text;
    EXPECT_EQ(TFontDialogState::SizeOfText(c.text), c.stored);
    EXPECT_EQ(state.SampleSize(), c.sample);
    // The sample never writes into the size text.
    EXPECT_EQ(state.Values.SizeText, c.text);
    // The size counts as defined only when the text can be read as a number, so "abc" leaves the
    // selection's sizes alone.
    EXPECT_EQ(state.Read().Has(rvfiSize), c.stored.has_value());
}

// Stored and sample sizes are separate results. "11.3" is stored as 11.5, while its sample is 10,
// the same as for "abc" and the empty text. "0" is raised to 1 in both.
INSTANTIATE_TEST_SUITE_P(
    Sizes, FontDialogSize,
    testing::Values(SizeCase{"halfPoint", "10.5", 10.5, 10}, SizeCase{"zeroBecomesOne", "0", 1, 1},
                    // A heading above 100 points keeps its size; only the sample is held.
                    SizeCase{"largeHeadingKept", "144", 144, 100},
                    SizeCase{"roundedToHalfPoints", "11.3", 11.5, 10},
                    SizeCase{"lettersLeaveItUndefined", "abc", std::nullopt, 10},
                    SizeCase{"emptyIsUndefined", "", std::nullopt, 10}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(FontDialogState, SpacingAndOffsetFieldsPickTheirDirection)
{
    TFontDialogState state(rvuPoints, rvstuPixels);
    // A spacing typed with no direction is Expanded; an offset typed so is Down.
    state.Values.Spacing = 2;
    // Values holds plain data, so a change does nothing by itself; the matching handler has to be
    // called after each edit to adjust the other field.
    state.SpacingEdited();
    EXPECT_EQ(state.Values.SpacingDirection, TFontDirection::Expanded);
    state.Values.Shift = 5;
    state.ShiftEdited();
    EXPECT_EQ(state.Values.ShiftDirection, TShiftDirection::Down);
    // Emptying the field clears the direction.
    state.Values.Spacing.reset();
    state.SpacingEdited();
    EXPECT_EQ(state.Values.SpacingDirection, TFontDirection::None);
    // Choosing Condensed on an empty field puts one step (1 point) there.
    state.Values.SpacingDirection = TFontDirection::Condensed;
    state.SpacingDirectionChosen();
    EXPECT_EQ(state.Values.Spacing, 1.0);
    state.Values.Shift.reset();
    state.Values.ShiftDirection = TShiftDirection::Up;
    state.ShiftDirectionChosen();
    EXPECT_EQ(state.Values.Shift, 1);
    // An upward offset is read back as positive, the opposite sign of the downward -30 in the
    // first case.
    EXPECT_EQ(state.Read().Font.VShift, 1);
}

// Underline entry 0 turns the underline off and leaves the underline colour out.
TEST(FontDialogState, NoUnderlineDisablesItsColour)
{
    TFontDialogState state(rvuPoints, rvstuPixels);
    state.Values.Underline = 0;
    state.Values.UnderlineColor = QColor(0, 0, 255);
    EXPECT_FALSE(state.UnderlineColorEnabled());
    TRVFontProperties read = state.Read();
    EXPECT_TRUE(read.Has(rvfiUnderline));
    EXPECT_FALSE(read.Font.Underline);
    EXPECT_FALSE(read.Has(rvfiUnderlineColor));
    // With a mixed underline the colour is offered again, and the blue still kept in the field
    // comes back as defined although the underline itself does not.
    state.Values.Underline = -1;
    EXPECT_TRUE(state.UnderlineColorEnabled());
    read = state.Read();
    EXPECT_FALSE(read.Has(rvfiUnderline));
    EXPECT_TRUE(read.Has(rvfiUnderlineColor));
}

TEST(FontDialogCharsets, DefaultFirstAndNamed)
{
    // Must be alive before any charset name is asked for, as the names are looked up in its
    // language.
    TScopedLocalizer english;
    const QList<int> charsets = CharsetsOfFont(QString());
    ASSERT_FALSE(charsets.isEmpty());
    // Charset 1 is the default charset, expected to lead the list even when no font name is given.
    EXPECT_EQ(charsets.first(), 1);
    EXPECT_EQ(CharsetName(204), QString("Cyrillic"));
    EXPECT_NE(CharsetName(1), QString("<untranslated>"));
}
