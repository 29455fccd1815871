/*
 * Exercises the functions that tie style templates to standard names, dialogs, the style sheet
 * file and readable descriptions. Much of it is tables of cases: a row prepares or names a
 * template, and the test body runs the function and compares the result. A template's value counts
 * only when its bit is set in ValidTextProperties or ValidParaProperties, so the masks are checked
 * along with the values. Transfer tests go from template to dialog state and back into the same
 * template, in that order, to show what survives. Description tests write into a document and read
 * its paragraphs back.
 */
#include "dialogs/format/StyleFuncs.h"

#include "common/QtPrinters.h"
#include "common/ScopedLocalizer.h"
#include "common/TestPaths.h"
#include "dialogs/format/DlgHyperlink.h"
#include "dialogs/format/FontDialog.h"
#include "dialogs/format/ParaBorderDialog.h"
#include "dialogs/format/ParagraphDialog.h"
#include "platform/richview/formats/RVStyleSheetFile.h"
#include "platform/richview/model/RVDocument.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTextDocument>
#include <functional>
#include <gtest/gtest.h>

// ----- standard names

struct StandardNameCase
{
    const char *name;
    QString text;
    // When false, the test looks at nothing but the returned false, so kind and level in such a
    // row just fill their places.
    bool standard;
    TRVStandardStyle kind;
    // 1 to 9 for a numbered heading, -1 for a standard name that has no level.
    int level;
};

class StandardStyleNames : public testing::TestWithParam<StandardNameCase>
{
};

TEST_P(StandardStyleNames, AreRecognisedExactly)
{
    const StandardNameCase &c = GetParam();
    TRVStandardStyle kind = rvssnNormal;
    // No row expects 0, so a recognised name has to write the level itself, even when it is -1.
    int level = 0;
    EXPECT_EQ(ParseStandardStyleName(c.text, kind, level), c.standard);
    if (c.standard) {
        EXPECT_EQ(kind, c.kind);
        EXPECT_EQ(level, c.level);
    }
}

// Names must match whole and in case: "heading 9" is lower case while "Normal" has a capital. A
// character added at the end, a level outside 1 to 9 or an accented letter in an otherwise
// matching name makes it an ordinary name.
INSTANTIATE_TEST_SUITE_P(
    Names, StandardStyleNames,
    testing::Values(StandardNameCase{"heading9", "heading 9", true, rvssnHeadingN, 9},
                    StandardNameCase{"heading10", "heading 10", false, rvssnNormal, -1},
                    StandardNameCase{"heading0", "heading 0", false, rvssnNormal, -1},
                    StandardNameCase{"capitalHeading", "Heading 1", false, rvssnNormal, -1},
                    StandardNameCase{"normal", "Normal", true, rvssnNormal, -1},
                    StandardNameCase{"lowerCaseNormal", "normal", false, rvssnNormal, -1},
                    StandardNameCase{"normalPercent", "Normal%", false, rvssnNormal, -1},
                    StandardNameCase{"normalDigit", "Normal2", false, rvssnNormal, -1},
                    StandardNameCase{"accented", "Sidenote T\u00e9xt", false, rvssnNormal, -1},
                    StandardNameCase{"lastOfTheTable", "Sidenote Text", true, rvssnSidenoteText,
                                     -1},
                    StandardNameCase{"empty", "", false, rvssnNormal, -1}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(StyleFuncs, StandardNamesShowLocalizedWithTheirMark)
{
    TScopedLocalizer localizer;
    // The second argument asks for the mark. Without it the result is the localized name alone,
    // which must keep the level's digit and yet differ from the stored name.
    const QString heading = GetStyleTemplateDisplayName("heading 2", false);
    EXPECT_TRUE(heading.contains(u'2')) << heading.toStdString();
    EXPECT_NE(heading, QString("heading 2"));
    EXPECT_EQ(GetStyleTemplateDisplayName("heading 2", true),
              heading + u' ' + GetLocalizedMessage(1170));
    // A name that is not standard passes through unchanged, and gets no mark even though one is
    // asked for.
    EXPECT_EQ(GetStyleTemplateDisplayName("Body", true), QString("Body"));
}

// ----- building standard templates

namespace {

// At 96 pixels to the inch, 96 / 4 = 24 here and 3 * 96 / 72 = 4 for the space below.
constexpr int kIndent = 24; // a quarter inch in pixels
constexpr int kSpace = 4;   // three points in pixels

// Joins one bit for each property into a mask like ValidTextProperties, so that a row can name its
// properties instead of giving a number. An empty list gives 0.
std::uint64_t TextBits(std::initializer_list<TRVFontInfoProperty> properties)
{
    std::uint64_t bits = 0;
    for (TRVFontInfoProperty p : properties) {
        bits |= PropertyBit(p);
    }
    return bits;
}

// The counterpart of TextBits for ValidParaProperties. The two masks number their properties
// separately, so a font property must not end up in a paragraph mask; the parameter type guards
// against that.
std::uint64_t ParaBits(std::initializer_list<TRVParaInfoProperty> properties)
{
    std::uint64_t bits = 0;
    for (TRVParaInfoProperty p : properties) {
        bits |= PropertyBit(p);
    }
    return bits;
}

// A collection holding Normal (id 7) for the templates to be based on.
TRVStyleTemplateCollection WithNormal()
{
    TRVStyleTemplateCollection templates;
    TRVStyleTemplate normal;
    // Set by hand and expected back as ParentId and NextId, so it must differ from -1, which means
    // no link, and from the ids the tests give to the template being built.
    normal.Id = 7;
    normal.Name = "Normal";
    normal.Kind = rvstkPara;
    templates.Add(normal);
    return templates;
}

} // namespace

struct BuildCase
{
    const char *name;
    TRVStandardStyle kind;
    // -1 for each row but the numbered headings.
    int level;
    TRVStyleTemplateKind templateKind;
    // The exact mask, here and for the paragraph below: a surplus bit fails the test just as a
    // missing one does.
    std::uint64_t text;
    std::uint64_t para;
    // Checked as a link to id 7, the Normal of WithNormal; false means -1. The same goes for the
    // next field.
    bool basedOnNormal;
    bool followedByNormal;
    // Writes the expected values of the defined properties into a fresh template.
    std::function<void(TRVStyleTemplate &)> values;
};

class StandardTemplateBuild : public testing::TestWithParam<BuildCase>
{
};

TEST_P(StandardTemplateBuild, FollowsTheTable)
{
    const BuildCase &c = GetParam();
    const TRVStyleTemplateCollection target = WithNormal();
    TRVStyleTemplate built;
    // Set before the call to show that building fills in the template around its id and leaves the
    // id alone.
    built.Id = 3;
    MakeStandardStyleTemplate(c.kind, c.level, built, rvstuPixels, target);
    EXPECT_EQ(built.Id, 3);
    EXPECT_EQ(built.Name, StandardStyleStoredName(c.kind, c.level));
    EXPECT_EQ(built.Kind, c.templateKind);
    EXPECT_EQ(built.ValidTextProperties, c.text);
    EXPECT_EQ(built.ValidParaProperties, c.para);
    EXPECT_EQ(built.ParentId, c.basedOnNormal ? 7 : -1);
    EXPECT_EQ(built.NextId, c.followedByNormal ? 7 : -1);
    // A row without a values function compares with this default template. That suits NoSpacing
    // and ListParagraph, which define properties whose values equal the defaults: defined, yet
    // nothing to set.
    TRVStyleTemplate expected;
    if (c.values) {
        c.values(expected);
    }
    for (int p = 0; p < kTextPropertyCount; ++p) {
        // Only defined properties are compared, because the value behind a cleared bit has no
        // meaning. The message gives the property's number, to be looked up in the enumeration.
        if (c.text & PropertyBit(p)) {
            EXPECT_TRUE(
                SameTextProperty(built.TextStyle, expected.TextStyle, TRVFontInfoProperty(p)))
                << "text property " << p;
        }
    }
    for (int p = 0; p < kParaPropertyCount; ++p) {
        if (c.para & PropertyBit(p)) {
            EXPECT_TRUE(
                SameParaProperty(built.ParaStyle, expected.ParaStyle, TRVParaInfoProperty(p)))
                << "paragraph property " << p;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, StandardTemplateBuild,
    testing::Values(
        BuildCase{"Normal", rvssnNormal, -1, rvstkPara, 0, 0, false, false, nullptr},
        BuildCase{"NormalIndent", rvssnNormalIndent, -1, rvstkPara, 0, ParaBits({rvpiLeftIndent}),
                  true, false, [](TRVStyleTemplate &t) { t.ParaStyle.LeftIndent = kIndent; }},
        BuildCase{"NoSpacing", rvssnNoSpacing, -1, rvstkPara, 0,
                  ParaBits({rvpiLineSpacing, rvpiLineSpacingType}), false, false, nullptr},
        BuildCase{"heading1", rvssnHeadingN, 1, rvstkParaText,
                  TextBits({rvfiSize, rvfiBold}),
                  ParaBits({rvpiSpaceBefore, rvpiSpaceAfter, rvpiKeepWithNext, rvpiOutlineLevel}),
                  true, true,
                  [](TRVStyleTemplate &t) {
                      // Heading 1 is bold at size 16, with 4 * 4 = 16 pixels, or 12 points, before
                      // it and 4 pixels, or 3 points, after it.
                      t.TextStyle.Size = 16;
                      t.TextStyle.Bold = true;
                      t.ParaStyle.SpaceBefore = 4 * kSpace;
                      t.ParaStyle.SpaceAfter = kSpace;
                      t.ParaStyle.KeepWithNext = true;
                      // The outline level repeats the heading level, in this row as in those for
                      // headings 8 and 9.
                      t.ParaStyle.OutlineLevel = 1;
                  }},
        BuildCase{"heading8", rvssnHeadingN, 8, rvstkParaText, TextBits({rvfiSize, rvfiItalic}),
                  ParaBits({rvpiSpaceBefore, rvpiSpaceAfter, rvpiKeepWithNext, rvpiOutlineLevel}),
                  true, true,
                  [](TRVStyleTemplate &t) {
                      // Heading 8 is told apart by italics at size 10 and does not define bold, so
                      // the bold bit must be absent from its mask.
                      t.TextStyle.Size = 10;
                      t.TextStyle.Italic = true;
                      t.ParaStyle.SpaceBefore = 4 * kSpace;
                      t.ParaStyle.SpaceAfter = kSpace;
                      t.ParaStyle.KeepWithNext = true;
                      t.ParaStyle.OutlineLevel = 8;
                  }},
        BuildCase{"heading9", rvssnHeadingN, 9, rvstkParaText, 0,
                  ParaBits({rvpiSpaceBefore, rvpiSpaceAfter, rvpiKeepWithNext, rvpiOutlineLevel}),
                  true, true,
                  [](TRVStyleTemplate &t) {
                      // Heading 9 defines no text property at all, though its kind is still
                      // rvstkParaText. Only the paragraph side is compared here.
                      t.ParaStyle.SpaceBefore = 4 * kSpace;
                      t.ParaStyle.SpaceAfter = kSpace;
                      t.ParaStyle.KeepWithNext = true;
                      t.ParaStyle.OutlineLevel = 9;
                  }},
        BuildCase{"ListParagraph", rvssnListParagraph, -1, rvstkPara, 0,
                  ParaBits({rvpiSpaceBefore, rvpiSpaceAfter}), true, false, nullptr},
        BuildCase{"Hyperlink", rvssnHyperlink, -1, rvstkText, TextBits({rvfiUnderline, rvfiColor}),
                  0, false, false,
                  [](TRVStyleTemplate &t) {
                      // Like the other rows of kind rvstkText, Hyperlink is neither based on
                      // Normal nor followed by it.
                      t.TextStyle.Underline = true;
                      t.TextStyle.Color = QColor(0, 0, 255);
                  }},
        BuildCase{"Title", rvssnTitle, -1, rvstkParaText, TextBits({rvfiSize, rvfiBold}),
                  ParaBits({rvpiSpaceBefore, rvpiSpaceAfter, rvpiAlignment}), true, true,
                  [](TRVStyleTemplate &t) {
                      // Title has the spacing of heading 1 but defines neither KeepWithNext nor an
                      // outline level, and it is centred.
                      t.TextStyle.Size = 20;
                      t.TextStyle.Bold = true;
                      t.ParaStyle.SpaceBefore = 4 * kSpace;
                      t.ParaStyle.SpaceAfter = kSpace;
                      t.ParaStyle.Alignment = rvaCenter;
                  }},
        BuildCase{"Subtitle", rvssnSubtitle, -1, rvstkParaText, TextBits({rvfiSize, rvfiItalic}),
                  ParaBits({rvpiAlignment}), true, true,
                  [](TRVStyleTemplate &t) {
                      // Subtitle defines alignment as its only paragraph property, so unlike Title
                      // it brings no spacing of its own.
                      t.TextStyle.Size = 12;
                      t.TextStyle.Italic = true;
                      t.ParaStyle.Alignment = rvaCenter;
                  }},
        BuildCase{"HTMLCite", rvssnHTMLCite, -1, rvstkText, TextBits({rvfiItalic}), 0, false,
                  false, [](TRVStyleTemplate &t) { t.TextStyle.Italic = true; }},
        BuildCase{"SubtleEmphasis", rvssnSubtleEmphasis, -1, rvstkText,
                  TextBits({rvfiItalic, rvfiColor}), 0, false, false,
                  [](TRVStyleTemplate &t) {
                      t.TextStyle.Italic = true;
                      t.TextStyle.Color = QColor(0x80, 0x80, 0x80);
                  }},
        BuildCase{"IntenseEmphasis", rvssnIntenseEmphasis, -1, rvstkText,
                  TextBits({rvfiBold, rvfiItalic}), 0, false, false,
                  [](TRVStyleTemplate &t) {
                      t.TextStyle.Bold = true;
                      t.TextStyle.Italic = true;
                  }},
        BuildCase{"Strong", rvssnStrong, -1, rvstkText, TextBits({rvfiBold}), 0, false, false,
                  [](TRVStyleTemplate &t) { t.TextStyle.Bold = true; }},
        BuildCase{"Quote", rvssnQuote, -1, rvstkParaText, TextBits({rvfiItalic}), 0, true, true,
                  [](TRVStyleTemplate &t) { t.TextStyle.Italic = true; }},
        BuildCase{"IntenseQuote", rvssnIntenseQuote, -1, rvstkParaText,
                  TextBits({rvfiBold, rvfiItalic}), ParaBits({rvpiLeftIndent, rvpiRightIndent}),
                  true, true,
                  [](TRVStyleTemplate &t) {
                      t.TextStyle.Bold = true;
                      t.TextStyle.Italic = true;
                      t.ParaStyle.LeftIndent = kIndent;
                      t.ParaStyle.RightIndent = kIndent;
                  }},
        BuildCase{"IntenseReference", rvssnIntenseReference, -1, rvstkText,
                  TextBits({rvfiBold, rvfiUnderline}), 0, false, false,
                  [](TRVStyleTemplate &t) {
                      t.TextStyle.Bold = true;
                      t.TextStyle.Underline = true;
                  }},
        BuildCase{"BlockText", rvssnBlockText, -1, rvstkParaText, TextBits({rvfiItalic}),
                  ParaBits({rvpiSpaceBefore, rvpiSpaceAfter, rvpiLeftIndent, rvpiRightIndent,
                            rvpiBorder_Style, rvpiBorder_Width, rvpiBorder_BO_Left,
                            rvpiBorder_BO_Top, rvpiBorder_BO_Right, rvpiBorder_BO_Bottom}),
                  true, false,
                  [](TRVStyleTemplate &t) {
                      t.TextStyle.Italic = true;
                      // 2 * 4 = 8 pixels, or 6 points, on both sides, where the headings have 16
                      // before and 4 after.
                      t.ParaStyle.SpaceBefore = 2 * kSpace;
                      t.ParaStyle.SpaceAfter = 2 * kSpace;
                      t.ParaStyle.LeftIndent = kIndent;
                      t.ParaStyle.RightIndent = kIndent;
                      t.ParaStyle.Border.Style = rvbSingle;
                      t.ParaStyle.Border.Width = 1;
                      // Each side's offset has a bit of its own, which is why the mask lists all
                      // four. The visibility of the sides is not in the mask.
                      t.ParaStyle.Border.Offsets = {kSpace, kSpace, kSpace, kSpace};
                  }},
        BuildCase{"HTMLKeyboard", rvssnHTMLKeyboard, -1, rvstkText, TextBits({rvfiFontName}), 0,
                  false, false,
                  [](TRVStyleTemplate &t) { t.TextStyle.FontName = "Courier New"; }},
        BuildCase{"HTMLPreformatted", rvssnHTMLPreformatted, -1, rvstkParaText,
                  TextBits({rvfiFontName}), ParaBits({rvpiNoWrap}), true, false,
                  [](TRVStyleTemplate &t) {
                      t.TextStyle.FontName = "Courier New";
                      t.ParaStyle.NoWrap = true;
                  }},
        BuildCase{"pageNumber", rvssnPageNumber, -1, rvstkText, 0, 0, false, false, nullptr},
        BuildCase{"footnoteText", rvssnFootnoteText, -1, rvstkParaText, 0, 0, true, false,
                  nullptr},
        BuildCase{"caption", rvssnCaption, -1, rvstkPara, TextBits({rvfiSize, rvfiBold}), 0, true,
                  true,
                  [](TRVStyleTemplate &t) {
                      // Caption defines text properties although its kind is rvstkPara, so the
                      // kind does not tell whether the text mask is empty.
                      t.TextStyle.Size = 9;
                      t.TextStyle.Bold = true;
                  }},
        BuildCase{"SidenoteReference", rvssnSidenoteReference, -1, rvstkText,
                  TextBits({rvfiSubSuperScriptType}), 0, false, false,
                  [](TRVStyleTemplate &t) { t.TextStyle.SubSuperScriptType = rvsssSuperScript; }}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(StyleFuncs, AHeadingWithoutNormalStandsAlone)
{
    TRVStyleTemplate built;
    // The empty collection has no Normal to point to, so both links must be -1. With Normal
    // present the same heading gets 7 for both, as the heading1 row shows.
    MakeStandardStyleTemplate(rvssnHeadingN, 1, built, rvstuPixels, TRVStyleTemplateCollection());
    EXPECT_EQ(built.ParentId, -1);
    EXPECT_EQ(built.NextId, -1);
}

TEST(StyleFuncs, AStandardTemplateOfTheSourceIsCopiedInTheTargetsUnits)
{
    TRVStyleTemplateCollection source;
    TRVStyleTemplate quote;
    // The stored standard name is what makes this template the source's version of rvssnQuote.
    quote.Name = "Quote";
    quote.Kind = rvstkParaText;
    quote.ParaStyle.LeftIndent = 48; // pixels: half an inch
    quote.ValidParaProperties = PropertyBit(rvpiLeftIndent);
    // An id of the source collection. Copied as it is, it would point to nothing, or to the wrong
    // template, in the target.
    quote.ParentId = 99;
    source.Add(quote);

    TRVStyleTemplate built;
    built.Id = 4;
    // The units come in pairs: twips belong to the target, and the pixels at the end to the source
    // given just before them.
    MakeStandardStyleTemplate(rvssnQuote, -1, built, rvstuTwips, WithNormal(), &source,
                              rvstuPixels);
    EXPECT_EQ(built.Id, 4);
    // 48 pixels are half an inch, and at 1440 twips to the inch that is 720.
    EXPECT_EQ(built.ParaStyle.LeftIndent, 720);
    EXPECT_EQ(built.ValidParaProperties, PropertyBit(rvpiLeftIndent));
    EXPECT_EQ(built.ValidTextProperties, 0u) << "the source's own, not the table's";
    EXPECT_EQ(built.ParentId, 7) << "based on the target's Normal, not the source's link";
}

TEST(StyleFuncs, UsedStandardStylesGiveKindsAndHeadingLevels)
{
    TRVStyleTemplateCollection templates;
    // Two of the four count. "Body" is not standard, and "Heading 3" fails on its capital letter,
    // so level 3 must not turn up in the result.
    for (const char *name : {"heading 2", "Quote", "Body", "Heading 3"}) {
        TRVStyleTemplate t;
        t.Name = name;
        templates.Add(t);
    }
    QSet<TRVStandardStyle> kinds;
    QSet<int> levels;
    GetUsedStandardStyles(templates, kinds, levels);
    EXPECT_EQ(kinds, (QSet<TRVStandardStyle>{rvssnHeadingN, rvssnQuote}));
    EXPECT_EQ(levels, QSet<int>{2});
}

TEST(StyleFuncs, NameListsLeaveOutTheExcludedTemplateAndAllItsDescendants)
{
    TScopedLocalizer localizer;
    TRVStyleTemplateCollection templates;
    // Returns the id from the collection, which the later calls use as their parent. The result is
    // a chain of Base, Child and Grandchild, with Letters and Other standing alone.
    auto add = [&](const char *name, TRVStyleTemplateKind kind, int parent) {
        TRVStyleTemplate t;
        t.Name = name;
        t.Kind = kind;
        t.ParentId = parent;
        return templates.Add(t);
    };
    const int base = add("Base", rvstkPara, -1);
    const int child = add("Child", rvstkParaText, base);
    // Two steps below Base, so a check of the direct parent alone would wrongly keep it in the
    // list.
    add("Grandchild", rvstkPara, child);
    add("Letters", rvstkText, -1);
    const int other = add("Other", rvstkParaText, -1);

    // Base and its two descendants drop out through the last argument, and Letters through its
    // kind, which leaves Other. Leaving out descendants keeps a template from being offered a
    // parent that would close a circle.
    const QList<TStyleTemplateEntry> list = GetStyleTemplateNameList(
        templates, StyleKindBit(rvstkParaText) | StyleKindBit(rvstkPara), base);
    EXPECT_EQ(list, (QList<TStyleTemplateEntry>{{"Other", other}}));
    // The search goes by template id and gives the row in the list, or -1 for an id that was left
    // out.
    EXPECT_EQ(IndexOfStyleTemplate(list, other), 0);
    EXPECT_EQ(IndexOfStyleTemplate(list, base), -1);

    // Without an excluded template every one of the kinds is there.
    EXPECT_EQ(GetStyleTemplateNameList(templates, StyleKindBit(rvstkText)).size(), 1);
    // The mask 7 lets all five templates through, so it covers each of the kinds used here.
    EXPECT_EQ(GetStyleTemplateNameList(templates, 7).size(), 5);
}

// ----- transfer between templates and the dialogs

TEST(StyleTransfer, FontDialogKeepsUndefinedPropertiesUndefined)
{
    TRVStyleTemplate templ;
    // No collection is passed to the transfer functions, so a parent id other than -1 is all they
    // can see of the parent.
    templ.ParentId = 1; // inherits its colours
    templ.TextStyle.Size = 10.5;
    templ.TextStyle.BiDiMode = rvbdRightToLeft;
    templ.ValidTextProperties = PropertyBit(rvfiSize) | PropertyBit(rvfiBiDiMode);
    // The first unit is the one the dialog shows, the second the one in which the style sheet
    // stores its lengths.
    TFontDialogState form(rvuPoints, rvstuPixels);
    StyleTemplateToFontForm(templ, form);
    EXPECT_FALSE(form.Values.Bold.has_value()) << "an undefined bold shows grey";
    // The size travels as text, and its half point must not be lost on the way.
    EXPECT_EQ(form.Values.SizeText, QString("10.5"));

    // Written into the template it came from: an empty optional leaves its property undefined, and
    // a property without a field keeps both its bit and its value.
    FontFormToStyleTemplate(form, templ);
    EXPECT_EQ(templ.ValidTextProperties, PropertyBit(rvfiSize) | PropertyBit(rvfiBiDiMode))
        << "grey bold, untouched colours and the reading direction stay as they were";
    EXPECT_EQ(templ.TextStyle.BiDiMode, rvbdRightToLeft);

    // A colour the user picks is defined from then on.
    form.Values.Color = QColor(Qt::red);
    // False is a choice, unlike the empty optional before it, so the bit for bold is set although
    // bold is off.
    form.Values.Bold = false;
    FontFormToStyleTemplate(form, templ);
    EXPECT_TRUE(templ.DefinesText(rvfiColor));
    EXPECT_EQ(templ.TextStyle.Color, QColor(Qt::red));
    EXPECT_TRUE(templ.DefinesText(rvfiBold));
    // The background colour was not touched. Picking one colour must not define the other.
    EXPECT_FALSE(templ.DefinesText(rvfiBackColor));
}

TEST(StyleTransfer, CondensedSpacingOfATwipsSheetShowsInPointsAndReadsBack)
{
    TRVStyleTemplate templ;
    // Minus one point, at 20 twips to the point. The form splits it into the positive amount 1.0
    // and the direction Condensed, and the way back has to join them into a negative number again.
    templ.TextStyle.CharSpacing = -20;
    templ.ValidTextProperties = PropertyBit(rvfiCharSpacing);
    TFontDialogState form(rvuPoints, rvstuTwips);
    StyleTemplateToFontForm(templ, form);
    EXPECT_EQ(form.Values.Spacing, std::optional<double>(1.0));
    EXPECT_EQ(form.Values.SpacingDirection, TFontDirection::Condensed);
    FontFormToStyleTemplate(form, templ);
    EXPECT_EQ(templ.TextStyle.CharSpacing, -20);
}

struct ParaRoundTripCase
{
    const char *name;
    TRVLineSpacingType type;
    // With rvlsPercent the number is a percentage, so the 150 of the last row goes through no unit
    // conversion.
    int spacing;         // twips
    int outline;         // the template's outline level
    int expectedSpacing; // twips after OK
    bool outlineDefined;
};

class ParagraphTransfer : public testing::TestWithParam<ParaRoundTripCase>
{
};

TEST_P(ParagraphTransfer, ReadsBackInTheSheetsUnits)
{
    const ParaRoundTripCase &c = GetParam();
    TRVStyleTemplate templ;
    templ.ParaStyle.LineSpacingType = c.type;
    templ.ParaStyle.LineSpacing = c.spacing;
    templ.ParaStyle.OutlineLevel = c.outline;
    // The dialog has no field for this property or the next two. They are set here so that a
    // write-back that rebuilt the whole mask from the form would lose them and fail.
    templ.ParaStyle.NoWrap = true;
    templ.ParaStyle.ReadOnly = true;
    templ.ParaStyle.BiDiMode = rvbdRightToLeft;
    templ.ValidParaProperties = ParaBits({rvpiLineSpacing, rvpiLineSpacingType, rvpiOutlineLevel,
                                          rvpiNoWrap, rvpiReadOnly, rvpiBiDiMode});
    // Millimetres on screen and twips in the sheet, so that the round trip has to convert lengths
    // and does not just copy them.
    TParagraphDialogState form(rvuMillimeters, rvstuTwips);
    StyleTemplateToParagraphForm(templ, form);
    ParagraphFormToStyleTemplate(form, templ, false);
    EXPECT_EQ(templ.ParaStyle.LineSpacing, c.expectedSpacing);
    EXPECT_EQ(templ.ParaStyle.LineSpacingType, c.type);
    // The bit was set before the transfer, so a false here means the write-back cleared it.
    EXPECT_EQ(templ.DefinesPara(rvpiOutlineLevel), c.outlineDefined);
    // What the dialog has no field for stays defined.
    EXPECT_EQ(templ.ValidParaProperties & ParaBits({rvpiNoWrap, rvpiReadOnly, rvpiBiDiMode}),
              ParaBits({rvpiNoWrap, rvpiReadOnly, rvpiBiDiMode}));
    EXPECT_TRUE(templ.ParaStyle.NoWrap);
}

// At 20 twips to the point, 252 twips are 12.6 points. As a minimum height they become 13 points,
// 13 * 20 = 260, while an exact height comes back as 252. Outline levels 1 and 9 keep their bit.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParagraphTransfer,
    testing::Values(
        // A minimum line height is kept in whole points: 12.6 points comes back as 13.
        ParaRoundTripCase{"atLeastRoundsToWholePoints", rvlsLineHeightAtLeast, 252, 1, 260, true},
        ParaRoundTripCase{"exactlyKeepsItsFraction", rvlsLineHeightExact, 252, 9, 252, true},
        // An outline level the list cannot show stays undefined.
        ParaRoundTripCase{"outlineTenIsUndefined", rvlsPercent, 150, 10, 150, false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(StyleTransfer, DefinedTabStopsStayDefinedAndGreyChecksStayUndefined)
{
    TRVStyleTemplate templ;
    templ.ParaStyle.Tabs = {{96, rvtaLeft, QString()}};
    templ.ParaStyle.LastLineAlignment = rvllaCenter;
    templ.ValidParaProperties = ParaBits({rvpiTabs, rvpiLastLineAlignment});
    TParagraphDialogState form(rvuMillimeters, rvstuPixels);
    StyleTemplateToParagraphForm(templ, form);
    ParagraphFormToStyleTemplate(form, templ, true);
    // Equality works both ways: the two defined properties keep their bits, and the fields left
    // undecided add none.
    EXPECT_EQ(templ.ValidParaProperties, ParaBits({rvpiTabs, rvpiLastLineAlignment}));
    EXPECT_EQ(templ.ParaStyle.Tabs.size(), 1);
}

TEST(StyleTransfer, AnUncheckedBorderSideIsDefinedHiddenAndAGreyOneStaysOpen)
{
    // A child of a template with a full border.
    TRVStyleTemplate templ;
    // The id alone makes this a child; no such parent exists in the test. It leaves the border
    // sides undecided in the form, not unchecked.
    templ.ParentId = 1;
    TParaBorderDialogState form(rvuPoints, rvuPoints, rvstuPixels);
    StyleTemplateToBorderForm(templ, form);
    EXPECT_FALSE(form.Values.Sides[0].has_value());
    form.Values.Sides[0] = false; // the user unchecks the left side
    BorderFormToStyleTemplate(form, templ);
    // Exactly one bit: the left side becomes defined as hidden, which overrides what a parent
    // shows there, while the three sides still undecided stay inherited.
    EXPECT_EQ(templ.ValidParaProperties, PropertyBit(rvpiBorder_Vis_Left));
    EXPECT_FALSE(templ.ParaStyle.Border.VisibleLeft);
}

TEST(StyleTransfer, HoverColoursStayUndefinedUntilPicked)
{
    TRVStyleTemplate templ;
    templ.TextStyle.HoverUnderline = true;
    // Bold stands for a property that the hyperlink form does not handle; its bit has to come
    // through the write-back.
    templ.ValidTextProperties = PropertyBit(rvfiHoverUnderline) | PropertyBit(rvfiBold);
    THyperlinkDialogState form;
    StyleTemplateToHyperlinkForm(templ, form);
    EXPECT_EQ(form.HoverUnderline, std::optional<bool>(true));
    // Switched off, not emptied, so the property stays defined with the value false. The mask
    // below also shows that colours nobody picked have gained no bit.
    form.HoverUnderline = false;
    HyperlinkFormToStyleTemplate(form, templ);
    EXPECT_EQ(templ.ValidTextProperties, PropertyBit(rvfiHoverUnderline) | PropertyBit(rvfiBold));
    EXPECT_FALSE(templ.TextStyle.HoverUnderline);
}

// ----- the shipped style sheet

TEST(DefaultStyleSheet, TheShippedFileIsWhatTheStandardTableBuilds)
{
    const TRVStyleTemplateCollection built = MakeDefaultStyleTemplates();
    ASSERT_GT(built.Count(), 0);
    EXPECT_EQ(built.Item(0).Name, QString("Normal"));
    const TRVStyleTemplate *body = built.FindByName("Body");
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->ParentId, built.NormalStyleTemplate()->Id);
    // Joining both masks checks in one step that Body defines nothing itself and takes its look
    // from Normal.
    EXPECT_EQ(body->ValidTextProperties | body->ValidParaProperties, 0u);
    for (int level = 1; level <= kMaxHeadingLevel; ++level) {
        EXPECT_NE(built.FindByName(StandardStyleStoredName(rvssnHeadingN, level)), nullptr);
    }

    QTemporaryDir dir;
    const QString fresh = dir.filePath("Default.rvst");
    ASSERT_TRUE(TRVStyleSheetFile().Save(fresh, built));
    const QString shipped = ShippedDataPath("Default.rvst");
    // With the variable set, the shipped file is replaced by the fresh one first, so the
    // comparison below then compares a file with its own copy. Without it the test only reads the
    // shipped file.
    if (qEnvironmentVariableIsSet("TVB_WRITE_REFS")) {
        // QFile::copy does not overwrite an existing file, so the old one has to go first.
        QFile::remove(shipped);
        ASSERT_TRUE(QFile::copy(fresh, shipped));
    }
    QFile a(fresh);
    QFile b(shipped);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly));
    ASSERT_TRUE(b.open(QIODevice::ReadOnly)) << shipped.toStdString();
    // Compared byte by byte, so a change in the table, in the order of the templates or in how the
    // file is written calls for a new shipped file.
    EXPECT_EQ(a.readAll(), b.readAll()) << "rebuild data/Default.rvst with TVB_WRITE_REFS=1";
}

// ----- descriptions

namespace {

// The view of a description: the description sheet over the templates, in pixels.
struct TDescribed
{
    TRVDocument view;
    TStyleDescriptionContext context;

    explicit TDescribed(const TRVStyleTemplateCollection &templates)
    {
        SetupDescriptionSheet(view, "DejaVu Sans", 8);
        // DescribeStyleTemplate is given no collection, so the view's own style has to carry the
        // templates, where the parent of a described one can be found.
        view.Style().StyleTemplates = templates;
        context.DisplayUnits = rvuMillimeters;
        // The only colour with a name here; others are written as RGB numbers. The expected texts
        // show the name in lower case.
        context.ColorNames = {{QColor(Qt::red), "Red"}};
    }
    QStringList Lines(const TRVStyleTemplate &templ, bool showLinks = true)
    {
        // Emptied first, so that the lines returned belong to this call alone.
        view.Body().Clear();
        DescribeStyleTemplate(templ, view, showLinks, context);
        // Raw text keeps the no-break spaces that plain text turns into blanks.
        return view.TextDocument(rvdpBody)->toRawText().split(QChar::ParagraphSeparator);
    }
};

} // namespace

struct DescriptionCase
{
    const char *name;
    // True puts the template under "Parent". The text then starts with "+" or speaks of
    // inheriting, where a base template starts from "default font" or "default paragraph".
    bool child;
    TRVStyleTemplateKind kind;
    std::function<void(TRVStyleTemplate &)> setup;
    int line; // the group's paragraph: 0 font, 1 link, 2 paragraph, 3 border and background
    QString expected;
    // Defaulted so that only the row without links has to give it.
    bool showLinks = true;
};

class StyleDescriptionText : public testing::TestWithParam<DescriptionCase>
{
protected:
    // A member of the fixture, so it is set up before the test body runs and stays until the
    // body's objects are gone.
    TScopedLocalizer fLocalizer;
};

TEST_P(StyleDescriptionText, ReadsAsPlainWords)
{
    const DescriptionCase &c = GetParam();
    TRVStyleTemplateCollection templates;
    TRVStyleTemplate parent;
    parent.Name = "Parent";
    // Added first, because the child needs the id that Add returns.
    const int parentId = templates.Add(parent);
    TRVStyleTemplate templ;
    templ.Name = "Described";
    templ.Kind = c.kind;
    templ.ParentId = c.child ? parentId : -1;
    // Runs before the template is added, so the one in the collection has the row's properties
    // too.
    c.setup(templ);
    // The id is taken over so that the local template, which is the one described, goes by the
    // same id as the one in the collection.
    templ.Id = templates.Add(templ);
    TDescribed described(templates);
    const QStringList lines = described.Lines(templ, c.showLinks);
    // Ends the test when the description is too short, since lines.at would go out of range.
    ASSERT_GT(lines.size(), c.line);
    EXPECT_EQ(lines.at(c.line), c.expected) << lines.join(u'\n').toStdString();
}

// Reset is offered only where a group has something of its own to take back. A child mentions bold
// being off, because that can override its parent; in a base template off is the default and goes
// unmentioned.
INSTANTIATE_TEST_SUITE_P(
    Templates, StyleDescriptionText,
    testing::Values(
        // A base template that defines only what the defaults are reads the caption alone
        // and offers no Reset.
        DescriptionCase{
            "baseLeftAlignedOnly", false, rvstkPara,
            [](TRVStyleTemplate &t) { t.ValidParaProperties = PropertyBit(rvpiAlignment); }, 2,
            "Paragraph: default paragraph [Edit]"},
        DescriptionCase{"childBoldOff", true, rvstkParaText,
                        [](TRVStyleTemplate &t) { t.ValidTextProperties = PropertyBit(rvfiBold); },
                        0, "Font: + not bold [Edit | Reset]"},
        DescriptionCase{"baseBoldOffIsNotMentioned", false, rvstkParaText,
                        [](TRVStyleTemplate &t) { t.ValidTextProperties = PropertyBit(rvfiBold); },
                        0, "Font: default font [Edit]"},
        DescriptionCase{"childInheritsAllLinkLooks", true, rvstkParaText, [](TRVStyleTemplate &) {},
                        1, "Link: nothing of its own, all inherited [Edit]"},
        DescriptionCase{"halfPointSize", false, rvstkParaText,
                        [](TRVStyleTemplate &t) {
                            // The expected text has a no-break space between number and unit,
                            // which is why Lines reads raw text.
                            t.TextStyle.Size = 10.5;
                            t.ValidTextProperties = PropertyBit(rvfiSize);
                        },
                        0, "Font: default font + 10.5\u00a0pt [Edit | Reset]"},
        DescriptionCase{"unnamedAndNamedColours", true, rvstkText,
                        [](TRVStyleTemplate &t) {
                            // Not among the context's names, so it is written as RGB(255,0,255),
                            // while the red background appears by name.
                            t.TextStyle.Color = QColor(255, 0, 255);
                            t.TextStyle.BackColor = QColor(Qt::red);
                            t.ValidTextProperties
                                = PropertyBit(rvfiColor) | PropertyBit(rvfiBackColor);
                        },
                        0,
                        "Font: + colour: RGB(255,0,255), background colour: red [Edit | "
                        "Reset]"},
        DescriptionCase{"leftPaddingOnly", false, rvstkPara,
                        [](TRVStyleTemplate &t) {
                            // 4 pixels * 72 / 96 = 3 points; the padding reads in points although
                            // the display units are millimetres. Only the left side has its bit
                            // set, so no other side is mentioned.
                            t.ParaStyle.BackPadding.Left = 4;
                            t.ValidParaProperties = PropertyBit(rvpiBackground_BO_Left);
                        },
                        3,
                        "Border and background: default paragraph + background (padding: "
                        "left:3\u00a0pt) [Edit | Reset]"},
        DescriptionCase{"withoutLinks", false, rvstkPara,
                        [](TRVStyleTemplate &t) { t.ValidTextProperties = PropertyBit(rvfiBold); },
                        0, "Font: default font", false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(StyleDescription, LinksCarryTheirGroupsTagsAndASampleFollows)
{
    TScopedLocalizer localizer;
    TRVStyleTemplateCollection templates;
    TRVStyleTemplate templ;
    templ.Name = "Strong words";
    templ.Kind = rvstkText;
    templ.TextStyle.Bold = true;
    templ.ValidTextProperties = PropertyBit(rvfiBold);
    templ.Id = templates.Add(templ);
    TDescribed described(templates);
    const QStringList lines = described.Lines(templ);
    // A template of kind rvstkText has just the font and link groups; the paragraph and border
    // groups are left out.
    EXPECT_EQ(lines.size(), 4) << "two groups, the line, the sample";
    EXPECT_EQ(lines.last(), ">>>   Sample text   <<<");
    QStringList tags;
    const TRVData body = described.view.Body();
    // Links are found by their text style, and each item's tag is collected in reading order.
    for (int i = 0; i < body.ItemCount(); ++i) {
        if (body.GetItemStyle(i) == sdsLink) {
            tags.append(body.GetItemTag(i));
        }
    }
    // The font group defines bold, so it has both Edit and Reset, with tags 1 and 2. The link
    // group defines nothing and has only Edit, with tag 7.
    EXPECT_EQ(tags, (QStringList{"1", "2", "7"}));
    // Describing the template also changes the sample's text style in the view's own sheet.
    EXPECT_TRUE(described.view.Style().TextStyle(sdsSample).Bold) << "the sample takes the style";
}

TEST(StyleDescription, UnnamedColoursGetALeftToRightMarkUnderRightToLeftLanguages)
{
    // Holds no colour names, so the colour below has to be written as numbers.
    TStyleDescriptionContext context;
    context.Charset = 177;
    // The mark U+200E comes after the closing bracket.
    EXPECT_EQ(ColorDescription(QColor(255, 0, 255), "none", context),
              QString("RGB(255,0,255)\u200e"));
    // A default QColor is invalid. It gives the caller's own word for no colour, without a mark.
    EXPECT_EQ(ColorDescription(QColor(), "none", context), QString("none"));
}
