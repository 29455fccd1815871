/*
 * Drives TStyleTemplatesEditor without a dialog. Init gives it a collection, a length unit and
 * optionally the templates of the text and the paragraph; after that Select sets the current
 * template, and the setters, Reset and Delete work on it. Results are read through Current(),
 * Templates() and the list and index getters. Links between templates are ids, with -1 for none,
 * and many tests check that these links stay valid when a template is renamed, deleted, changed in
 * kind or imported.
 */
#include "dialogs/format/StylesEditor.h"

#include "common/QtPrinters.h"
#include "common/ScopedLocalizer.h"

#include <gtest/gtest.h>

namespace {

// Normal; Body (paragraph) on Normal; Letters (text only); heading 1; Quote on Body.
class StylesEditorTest : public testing::Test
{
protected:
    // A parent must be added before its child, because Add returns the id that the child stores as
    // ParentId.
    StylesEditorTest()
    {
        fNormal = Add("Normal", rvstkPara, -1);
        fBody = Add("Body", rvstkPara, fNormal);
        fLetters = Add("Letters", rvstkText, -1);
        fHeading = Add("heading 1", rvstkParaText, -1);
        fQuote = Add("Quote", rvstkParaText, fBody);
    }

    int Add(const QString &name, TRVStyleTemplateKind kind, int parent)
    {
        TRVStyleTemplate t;
        t.Name = name;
        t.Kind = kind;
        t.ParentId = parent;
        return fSheet.Add(t);
    }

    // The default -1 means that the text or the paragraph has no template; with both left out,
    // Init leaves no template current.
    TStyleTemplatesEditor Editor(int textTemplate = -1, int paraTemplate = -1)
    {
        TStyleTemplatesEditor editor;
        editor.Init(fSheet, rvstuPixels, textTemplate, paraTemplate);
        return editor;
    }

    TScopedLocalizer fLocalizer;
    TRVStyleTemplateCollection fSheet;
    int fNormal, fBody, fLetters, fHeading, fQuote;
};

QStringList Texts(const QList<TStyleTreeNode> &nodes)
{
    QStringList texts;
    for (const TStyleTreeNode &node : nodes) {
        texts.append(node.Text);
    }
    return texts;
}

} // namespace

TEST_F(StylesEditorTest, OpensOnTheTextsTemplateElseTheParagraphsElseTheFirstNode)
{
    EXPECT_EQ(Editor(fLetters, fBody).InitialSelection(), fLetters);
    EXPECT_EQ(Editor(-1, fBody).InitialSelection(), fBody);
    // The id 99 matches no template and there is no paragraph template, so the choice falls
    // through to the first node of the sorted tree.
    EXPECT_EQ(Editor(99, -1).InitialSelection(), fHeading) << "Heading 1 sorts first";

    const TStyleTreeNode tree = Editor().Tree();
    EXPECT_EQ(Texts(tree.Children),
              (QStringList{"Heading 1 (standard)", "Normal (standard)", "Text styles"}));
    EXPECT_EQ(Texts(tree.Children.at(1).Children), (QStringList{"Body"}));
    // Nesting follows ParentId: Normal holds Body, which holds Quote. Letters has no parent
    // either, yet it sits under the separate text styles node and not at the top level.
    EXPECT_EQ(tree.Children.at(1).Children.at(0).Children.at(0).Id, fQuote);
    EXPECT_EQ(tree.Children.at(2).Children.at(0).Id, fLetters);
}

TEST_F(StylesEditorTest, FieldsFollowTheTemplate)
{
    TStyleTemplatesEditor editor = Editor(-1, fNormal);
    EXPECT_FALSE(editor.NameEditable()) << "a standard name is kept";
    EXPECT_FALSE(editor.BaseEditable()) << "Normal stays at the base";
    EXPECT_FALSE(editor.KindEditable()) << "Normal has children";
    EXPECT_EQ(editor.ShownName(), QString("Normal"));

    editor.Select(fHeading);
    // The fixture sets just name, kind and parent, so the outline level found here is supplied by
    // the code under test for this standard heading.
    EXPECT_TRUE(editor.Current()->DefinesPara(rvpiOutlineLevel));
    EXPECT_EQ(editor.Current()->ParaStyle.OutlineLevel, 1);

    editor.Select(fLetters);
    EXPECT_FALSE(editor.FollowingEditable());
    EXPECT_TRUE(editor.FollowingList().isEmpty());
    EXPECT_EQ(editor.BasedOnList().size(), 1) << "only \"none\": no other text style";

    editor.Select(fBody);
    const QList<TStyleTemplateEntry> bases = editor.BasedOnList();
    // Here -1 is the id of the "none" entry, while on the next line it is a list position meaning
    // not found. BasedOnIndex and FollowingIndex are also positions, not ids.
    EXPECT_EQ(bases.first().Id, -1);
    EXPECT_EQ(IndexOfStyleTemplate(bases, fQuote), -1) << "its own child cannot be its base";
    EXPECT_EQ(bases.at(editor.BasedOnIndex()).Id, fNormal);
    EXPECT_EQ(editor.FollowingList().at(editor.FollowingIndex()).Id, fBody)
        << "no following style: its own entry";
    editor.SetFollowing(fHeading);
    EXPECT_EQ(editor.Current()->NextId, fHeading);
    // Choosing the template's own entry is stored as -1, the same value that FollowingIndex shows
    // as the own entry, so both directions agree.
    editor.SetFollowing(fBody);
    EXPECT_EQ(editor.Current()->NextId, -1);
}

struct NameCase
{
    const char *name;
    QString typed;
    QString stored;
};

class StylesEditorNames : public testing::TestWithParam<NameCase>
{
};

TEST_P(StylesEditorNames, AreCleanedAndMadeDistinct)
{
    TScopedLocalizer localizer;
    TRVStyleTemplateCollection sheet;
    // Body and Body_ are both taken, so typing "Body" needs two underscores: the suffix is
    // repeated until the name is free. Mine is the template being renamed, so its own name is no
    // clash.
    for (const char *name : {"Body", "Body_", "Mine"}) {
        TRVStyleTemplate t;
        t.Name = name;
        sheet.Add(t);
    }
    TStyleTemplatesEditor editor;
    editor.Init(sheet, rvstuPixels, sheet.FindByName("Mine")->Id);
    editor.SetName(GetParam().typed);
    EXPECT_EQ(editor.Current()->Name, GetParam().stored);
}

// Standard names are reserved even though this sheet has no such template, hence "heading 1_".
// Outer spaces are trimmed before the checks: " Mine " becomes the unchanged own name, and two
// spaces become empty and get a generated name.
INSTANTIATE_TEST_SUITE_P(
    Typed, StylesEditorNames,
    testing::Values(NameCase{"standardName", "heading 1", "heading 1_"},
                    NameCase{"defaultFont", "Default Paragraph Font", "Default Paragraph Font_"},
                    NameCase{"takenTwice", "Body", "Body__"}, NameCase{"ownName", " Mine ", "Mine"},
                    NameCase{"backslashAndBraces", "a\\b{c}", "a/b(c)"},
                    NameCase{"emptyGetsAUniqueName", "  ", "Style 1"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(StylesEditorTest, AKindChangeRebasesWhereTheBaseNoLongerFits)
{
    // Added before Editor() is called, since the editor takes its templates from fSheet at Init.
    const int bold = Add("Bold letters", rvstkText, fLetters);
    TStyleTemplatesEditor editor = Editor(bold);
    ASSERT_TRUE(editor.KindEditable());
    editor.SetKind(rvstkPara);
    // The old base, Letters, is a text style and cannot carry a paragraph style, so the link moves
    // to Normal and is not just cleared.
    EXPECT_EQ(editor.Current()->ParentId, fNormal) << "a paragraph style goes on Normal";

    editor.Select(fQuote);
    editor.SetKind(rvstkText);
    EXPECT_EQ(editor.Current()->ParentId, -1) << "text styles stand apart from paragraphs";
}

TEST_F(StylesEditorTest, DeleteRebasesTheChildrenAndRetiresTheId)
{
    TStyleTemplatesEditor editor = Editor(-1, fBody);
    // Body gets links in both directions: its own following style is Quote, and heading 1 is
    // followed by Body. Deleting it therefore tests what happens to each kind of link.
    editor.SetFollowing(fQuote);
    editor.Select(fHeading);
    editor.SetFollowing(fBody);
    editor.Select(fBody);
    editor.Delete();
    EXPECT_EQ(editor.CurrentId(), fNormal) << "its parent is current";
    EXPECT_EQ(editor.Templates().FindById(fQuote)->ParentId, fNormal);
    // The following link is dropped, not passed on to Quote, whereas the parent link of Quote
    // above is passed on to Normal.
    EXPECT_EQ(editor.Templates().FindById(fHeading)->NextId, -1);
    // A reused id would let a leftover reference to Body point silently at an unrelated new
    // template, so several additions are tried.
    for (int i = 0; i < 3; ++i) {
        EXPECT_NE(editor.AddCustom(), fBody);
    }

    editor.Select(fNormal);
    editor.Delete();
    EXPECT_NE(editor.Templates().NormalStyleTemplate(), nullptr) << "Normal cannot be deleted";
}

TEST_F(StylesEditorTest, AddCustomIsBasedOnTheCurrentTemplateOrNormal)
{
    TStyleTemplatesEditor editor = Editor(fLetters);
    const int child = editor.AddCustom();
    EXPECT_EQ(editor.CurrentId(), child);
    EXPECT_EQ(editor.Current()->ParentId, fLetters);
    EXPECT_EQ(editor.Current()->Kind, rvstkText);
    EXPECT_FALSE(editor.Current()->Name.isEmpty());

    // Nothing is current after this Init, although InitialSelection would offer a node, so the new
    // template falls back to Normal and the combined kind.
    TStyleTemplatesEditor none = Editor();
    none.AddCustom();
    EXPECT_EQ(none.Current()->ParentId, fNormal);
    EXPECT_EQ(none.Current()->Kind, rvstkParaText);
}

TEST(StylesEditor, AddStandardPutsNormalFirstAndOffersNothingWhenAllExist)
{
    TScopedLocalizer localizer;
    TStyleTemplatesEditor editor;
    editor.Init(TRVStyleTemplateCollection(), rvstuPixels);
    QList<TStandardStyleChoice> choices = editor.StandardChoices();
    // One of the standard styles stands for the headings and is offered once per level, so it is
    // taken out of the count and kMaxHeadingLevel is added.
    EXPECT_EQ(choices.size(), kStandardStyleCount - 1 + kMaxHeadingLevel);
    const auto title = std::find_if(choices.begin(), choices.end(),
                                    [](const auto &c) { return c.Kind == rvssnTitle; });
    ASSERT_NE(title, choices.end());
    editor.AddStandard(*title, nullptr, rvstuPixels);
    // One call adds two templates: Title needs Normal as its base, and the collection was empty.
    ASSERT_EQ(editor.Templates().Count(), 2);
    EXPECT_EQ(editor.Templates().Item(0).Name, QString("Normal"));
    EXPECT_EQ(editor.Current()->Name, QString("Title"));
    EXPECT_EQ(editor.Current()->ParentId, editor.Templates().Item(0).Id);

    for (const TStandardStyleChoice &choice : editor.StandardChoices()) {
        editor.AddStandard(choice, nullptr, rvstuPixels);
    }
    EXPECT_TRUE(editor.StandardChoices().isEmpty());
    // The total equals the first number of choices, so neither Normal nor Title was added a second
    // time.
    EXPECT_EQ(editor.Templates().Count(), kStandardStyleCount - 1 + kMaxHeadingLevel);
}

TEST_F(StylesEditorTest, ResetInheritsOnAChildAndWritesDefaultsOnABase)
{
    TStyleTemplatesEditor editor = Editor(-1, fQuote);
    // A reference into the editor's own collection, so the properties set here are what Reset
    // works on.
    TRVStyleTemplate &quote = *editor.Templates().FindById(fQuote);
    quote.TextStyle.Bold = true;
    quote.ValidTextProperties = PropertyBit(rvfiBold) | PropertyBit(rvfiHoverColor);
    EXPECT_TRUE(editor.Reset(sdlResetFont));
    // Quote has a base, so resetting clears the font bits and lets the values be inherited. The
    // hover colour is outside the font group and keeps its bit.
    EXPECT_EQ(quote.ValidTextProperties, PropertyBit(rvfiHoverColor));

    editor.Select(fNormal);
    TRVStyleTemplate &normal = *editor.Templates().FindById(fNormal);
    normal.ParaStyle.LeftIndent = 30;
    normal.ValidParaProperties = PropertyBit(rvpiLeftIndent);
    EXPECT_TRUE(editor.Reset(sdlResetParagraph));
    // Normal has no base to inherit from, so the whole paragraph group is marked as defined and
    // filled with defaults; the indent of 30 becomes 0.
    EXPECT_EQ(normal.ValidParaProperties, ParaGroupProperties);
    EXPECT_EQ(normal.ParaStyle.LeftIndent, 0);
    QString text;
    EXPECT_FALSE(DescribeParaProperties(normal.ParaStyle, normal.ValidParaProperties, rvstuPixels,
                                        true, text, TStyleDescriptionContext()))
        << "the description is the default caption alone: " << text.toStdString();
    // Reset answers false for an action that is not one of the resets.
    EXPECT_FALSE(editor.Reset(sdlEditFont));
}

TEST_F(StylesEditorTest, ImportOverrideReplacesByNameAndKeepsLinks)
{
    TStyleTemplatesEditor editor = Editor();
    TRVStyleTemplateCollection imported = fSheet;
    imported.FindById(fQuote)->TextStyle.Italic = true;
    imported.FindById(fQuote)->ValidTextProperties = PropertyBit(rvfiItalic);
    const QStringList names = {"Normal", "Body", "Letters", "heading 1", "Quote"};
    editor.ImportOverride(imported, names);
    // All five names exist already, so each import replaces a template and the count stays the
    // same.
    EXPECT_EQ(editor.Templates().Count(), fSheet.Count());
    EXPECT_TRUE(editor.Templates().FindById(fQuote)->DefinesText(rvfiItalic));
    EXPECT_EQ(editor.Templates().FindById(fQuote)->ParentId, fBody);
}

TEST_F(StylesEditorTest, ImportAsNewRenamesAndLinksByName)
{
    TStyleTemplatesEditor editor = Editor();
    TRVStyleTemplateCollection imported;
    TRVStyleTemplate heading;
    heading.Name = "heading 1";
    const int headingId = imported.Add(heading);
    TRVStyleTemplate body;
    body.Name = "Body";
    body.ParentId = headingId;
    body.NextId = headingId;
    imported.Add(body);
    // Just Body is chosen. Its links use ids of the imported collection, which mean nothing in the
    // editor, so they have to be resolved through the name "heading 1".
    editor.ImportAsNew(imported, {"Body"});
    const TRVStyleTemplate &added = editor.Templates().Item(editor.Templates().Count() - 1);
    // The editor already has a Body, so the import gets a number and the existing template stays
    // untouched.
    EXPECT_EQ(added.Name, QString("Body 2"));
    EXPECT_EQ(added.ParentId, fHeading) << "the link goes to the template of that name here";
    EXPECT_EQ(added.NextId, fHeading);
}
