/*
 * Checks the style model in layers: number formatting, reuse of equal styles, style templates with
 * inheritance, their file format and length conversion. The template tests build small collections
 * by hand or from one sample sheet, then look at what applying, merging, removing or saving them
 * leaves behind. Where a document is involved, its templates are turned into text and paragraph
 * styles that the items refer to by number, so those tests read the numbers from the body and look
 * the styles up again. Table-driven suites pair a case struct with a parameterised fixture.
 */
#include "platform/richview/model/RVStyle.h"

#include "ItemDump.h"
#include "common/QtPrinters.h"
#include "common/TestPaths.h"
#include "platform/richview/formats/RVStyleSheetFile.h"
#include "platform/richview/model/RVDocument.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTextDocument>
#include <gtest/gtest.h>

// The case name becomes part of the test name, so it has to be unique in the suite and made of
// letters, digits or underscores.
struct NumberCase
{
    const char *name;
    int number;
    TRVListType type;
    QString expected;
    // googletest finds this friend through the argument type and prints the name on a failure
    // instead of the raw bytes of the struct.
    friend void PrintTo(const NumberCase &c, std::ostream *os) { *os << c.name; }
};

class FormatNumbers : public testing::TestWithParam<NumberCase>
{
};

TEST_P(FormatNumbers, InEachListType)
{
    const NumberCase &c = GetParam();
    EXPECT_EQ(FormatNumber(c.number, c.type), c.expected);
}

// 4 and 49 need the subtractive Roman forms: 49 is XL and IX. Letters have no zero digit, so 26 is
// still one letter and 27 starts again with two. Roman numerals cannot write 0, which therefore
// comes out in digits.
INSTANTIATE_TEST_SUITE_P(Lists, FormatNumbers,
                         testing::Values(NumberCase{"decimal", 42, rvlstDecimal, "42"},
                                         NumberCase{"roman4", 4, rvlstLowerRoman, "iv"},
                                         NumberCase{"roman49", 49, rvlstUpperRoman, "XLIX"},
                                         NumberCase{"alpha26", 26, rvlstLowerAlpha, "z"},
                                         NumberCase{"alpha27", 27, rvlstUpperAlpha, "AA"},
                                         NumberCase{"romanZeroFallsBackToDigits", 0,
                                                    rvlstLowerRoman, "0"}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(RVStyle, FindOrAddReturnsTheEqualStyleOrAddsOne)
{
    TRVStyle style;
    TFontInfo font;
    // A default font is answered with number 0. The underlined one gets 1, and asking for it again
    // gives 1, not 2.
    EXPECT_EQ(style.FindOrAddTextStyle(font), 0);
    font.Underline = true;
    EXPECT_EQ(style.FindOrAddTextStyle(font), 1);
    EXPECT_EQ(style.FindOrAddTextStyle(font), 1);
    TParaInfo para;
    para.Tabs.append({300, rvtaRight, "."});
    // The first paragraph style looked up here already gets 1, since number 0 is taken in a new
    // TRVStyle.
    EXPECT_EQ(style.FindOrAddParaStyle(para), 1);
    para.Standard = false;
    EXPECT_EQ(style.FindOrAddParaStyle(para), 2) << "the standard flag is part of the style";
    EXPECT_EQ(style.TextStyle(99).Underline, false) << "a bad number reads as style 0";

    TRVListInfo bullets;
    bullets.Levels.append(TRVListLevel());
    // Unlike paragraph styles, the list styles start out empty, so the first one added gets number
    // 0.
    EXPECT_EQ(style.FindOrAddListStyle(bullets, "Bullets"), 0);
    bullets.Name = "other name";
    EXPECT_EQ(style.FindOrAddListStyle(bullets, "Ignored"), 0) << "lists compare by levels";
    // A match is reused as it stands: neither the changed Name nor the second argument replaces
    // the stored name.
    EXPECT_EQ(style.ListStyles.at(0).Name, "Bullets");
    EXPECT_FALSE(bullets.AllNumbered());
}

namespace {

// Defines no properties yet. A caller that sets a value must also set its bit in the matching
// Valid mask, or the value does not take part when the template is applied.
TRVStyleTemplate Template(const QString &name, TRVStyleTemplateKind kind)
{
    TRVStyleTemplate t;
    t.Name = name;
    t.Kind = kind;
    return t;
}

} // namespace

TEST(RVStyleTemplates, ChildDefinitionsOverrideTheParents)
{
    TRVStyleTemplateCollection templates;
    TRVStyleTemplate normal = Template("Normal", rvstkPara);
    normal.TextStyle.FontName = "Calibri";
    normal.TextStyle.Size = 11;
    // The mask tells which fields of TextStyle count. The heading below leaves the font name bit
    // clear, so its own default FontName does not hide Calibri.
    normal.ValidTextProperties = PropertyBit(rvfiFontName) | PropertyBit(rvfiSize);
    const int normalId = templates.Add(normal);
    TRVStyleTemplate heading = Template("heading 1", rvstkParaText);
    heading.ParentId = normalId;
    heading.TextStyle.Size = 16;
    heading.TextStyle.Bold = true;
    heading.ValidTextProperties = PropertyBit(rvfiSize) | PropertyBit(rvfiBold);
    heading.ParaStyle.OutlineLevel = 1;
    heading.ValidParaProperties = PropertyBit(rvpiOutlineLevel);
    const int headingId = templates.Add(heading);

    TFontInfo font;
    font.Italic = true;
    // The outcome is as if Normal were applied first and the heading on top: the size goes to 11
    // and then 16, while the font name comes from Normal alone.
    templates.ApplyTextTemplate(headingId, font);
    EXPECT_EQ(font.FontName, "Calibri");
    EXPECT_EQ(font.Size, 16);
    EXPECT_TRUE(font.Bold);
    EXPECT_TRUE(font.Italic) << "undefined properties stay";
    TParaInfo para;
    templates.ApplyParaTemplate(headingId, para);
    EXPECT_EQ(para.OutlineLevel, 1);

    // A loop in the parents does not hang.
    templates.Item(0).ParentId = headingId;
    // No expectation follows, because returning at all is what is checked.
    templates.ApplyTextTemplate(headingId, font);
}

// Merge pairs templates by name, not by id. Normal has id 7 in the sheet but keeps the id it has
// in the document, and the links of Body have to be rewritten to match.
TEST(RVStyleTemplates, MergeByNameKeepsIdsAndCarriesReferences)
{
    TRVStyleTemplateCollection document;
    document.Add(Template("Unrelated", rvstkText));
    const int normalId = document.Add(Template("Normal", rvstkPara));

    TRVStyleTemplateCollection sheet;
    TRVStyleTemplate normal = Template("Normal", rvstkPara);
    // The ids are set by hand so that the links of Body can name them. They have a meaning inside
    // this sheet only.
    normal.Id = 7;
    normal.ParaStyle.SpaceAfter = 6;
    normal.ValidParaProperties = PropertyBit(rvpiSpaceAfter);
    sheet.Add(normal);
    TRVStyleTemplate body = Template("Body", rvstkParaText);
    body.Id = 8;
    body.ParentId = 7;
    // Body follows itself, so this link points to a template that receives its document id during
    // the same merge.
    body.NextId = 8;
    sheet.Add(body);

    // The list gives the document id of each sheet template in sheet order: first Normal, then
    // Body.
    const QList<int> ids = document.Merge(sheet);
    ASSERT_EQ(ids.size(), 2);
    EXPECT_EQ(ids.at(0), normalId);
    const TRVStyleTemplate *merged = document.FindByName("Normal");
    ASSERT_NE(merged, nullptr);
    EXPECT_EQ(merged->Id, normalId);
    EXPECT_EQ(merged->ParaStyle.SpaceAfter, 6);
    const TRVStyleTemplate *added = document.FindById(ids.at(1));
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->Name, "Body");
    EXPECT_EQ(added->ParentId, normalId);
    EXPECT_EQ(added->NextId, added->Id);
    // Unrelated, Normal and Body: the existing Normal was updated in place instead of being added
    // a second time.
    EXPECT_EQ(document.Count(), 3);
}

namespace {

// Normal (paragraph: space after 6) and heading 1 (paragraph and text: level 1, bold 16 pt).
TRVStyleTemplateCollection SampleSheet()
{
    TRVStyleTemplateCollection sheet;
    TRVStyleTemplate normal = Template("Normal", rvstkPara);
    normal.ParaStyle.SpaceAfter = 6;
    normal.ValidParaProperties = PropertyBit(rvpiSpaceAfter);
    // Normal goes in first, which makes it item 0 and gives the heading an id to link to. Later
    // tests rely on this order.
    const int normalId = sheet.Add(normal);
    TRVStyleTemplate heading = Template("heading 1", rvstkParaText);
    heading.ParentId = normalId;
    // Both links of the heading lead to Normal, so removing Normal has two references to clear.
    heading.NextId = normalId;
    heading.TextStyle.Size = 16;
    heading.TextStyle.Bold = true;
    heading.TextStyle.Color = QColor(0x20, 0x40, 0x60);
    heading.ValidTextProperties
        = PropertyBit(rvfiSize) | PropertyBit(rvfiBold) | PropertyBit(rvfiColor);
    heading.ParaStyle.OutlineLevel = 1;
    heading.ParaStyle.KeepWithNext = true;
    heading.ParaStyle.Tabs.append({100, rvtaCenter, "-"});
    heading.ValidParaProperties
        = PropertyBit(rvpiOutlineLevel) | PropertyBit(rvpiKeepWithNext) | PropertyBit(rvpiTabs);
    sheet.Add(heading);
    return sheet;
}

} // namespace

TEST(RVStyleTemplates, ApplyingAndChangingTemplatesRestylesTheText)
{
    TRVDocument doc;
    doc.MergeStyleTemplates(SampleSheet());
    // The body is a handle on the document's content, not a copy, so what the document restyles
    // can be read back through it.
    TRVData body = doc.Body();
    body.Clear();
    body.AddText("Title", 0, 0);
    body.AddText("text", 0, 0);
    // The id is looked up after the merge, since the document may give a template another id than
    // the sheet did.
    const int headingId = doc.Style().StyleTemplates.FindByName("heading 1")->Id;
    ASSERT_TRUE(doc.ApplyStyleTemplate(body, 0, headingId));

    const TParaInfo &para = doc.Style().ParaStyle(body.GetItemPara(0));
    EXPECT_EQ(para.OutlineLevel, 1);
    EXPECT_EQ(para.SpaceAfter, 6) << "inherited from Normal";
    EXPECT_EQ(para.StyleTemplateId, headingId);
    const TFontInfo &font = doc.Style().TextStyle(body.GetItemStyle(0));
    EXPECT_TRUE(font.Bold);
    EXPECT_EQ(font.Size, 16);
    // The text style also records the paragraph template it came from.
    EXPECT_EQ(font.ParaStyleTemplateId, headingId);
    EXPECT_EQ(body.GetItemStyle(1), 0) << "the next paragraph is untouched";

    // Changing the template changes the text that uses it.
    TRVStyleTemplateCollection changed = doc.Style().StyleTemplates;
    for (int i = 0; i < changed.Count(); ++i) {
        if (changed.Item(i).Id == headingId) {
            changed.Item(i).TextStyle.Size = 20;
            changed.Item(i).ParaStyle.OutlineLevel = 2;
        }
    }
    doc.ChangeStyleTemplates(changed);
    // The style numbers are read from the item again, as the change may have moved it to other
    // styles. The references taken above are not used any more.
    EXPECT_EQ(doc.Style().TextStyle(body.GetItemStyle(0)).Size, 20);
    EXPECT_EQ(doc.Style().ParaStyle(body.GetItemPara(0)).OutlineLevel, 2);
    EXPECT_EQ(body.GetItemText(0), "Title");
}

TEST(RVStyleTemplates, ChangingTemplatesIsOneUndoStepThatBringsTheOldOnesBack)
{
    TRVDocument doc;
    doc.MergeStyleTemplates(SampleSheet());
    TRVData body = doc.Body();
    body.Clear();
    body.AddText("Title", 0, 0);
    const int headingId = doc.Style().StyleTemplates.FindByName("heading 1")->Id;
    ASSERT_TRUE(doc.ApplyStyleTemplate(body, 0, headingId));
    QTextDocument *text = doc.TextDocument(rvdpBody);
    // Drops the steps that built and styled the text. Otherwise undo would still be available
    // after the template change was taken back, and the one-step check below would fail.
    text->clearUndoRedoStacks();
    const TRVStyleTemplateCollection before = doc.Style().StyleTemplates;

    TRVStyleTemplateCollection changed = before;
    changed.FindById(headingId)->TextStyle.Size = 20;
    // Removing Normal also clears the heading's links to it, so undo has to restore a deleted
    // template and the links along with the old size.
    changed.Remove(changed.NormalStyleTemplate()->Id);
    doc.ChangeStyleTemplates(changed);
    ASSERT_EQ(doc.Style().TextStyle(body.GetItemStyle(0)).Size, 20);

    text->undo();
    EXPECT_EQ(doc.Style().StyleTemplates, before);
    EXPECT_EQ(doc.Style().TextStyle(body.GetItemStyle(0)).Size, 16);
    EXPECT_FALSE(text->isUndoAvailable()) << "one step took it all back";
    text->redo();
    EXPECT_EQ(doc.Style().StyleTemplates, changed);
    EXPECT_EQ(doc.Style().TextStyle(body.GetItemStyle(0)).Size, 20);
}

TEST(RVStyleTemplates, DeletedIdsAreNeverGivenAgainAndLinksToThemEnd)
{
    TRVStyleTemplateCollection templates = SampleSheet();
    const int normalId = templates.NormalStyleTemplate()->Id;
    const int headingId = templates.FindByName("heading 1")->Id;
    ASSERT_TRUE(templates.Remove(headingId));
    ASSERT_TRUE(templates.Remove(normalId));
    EXPECT_EQ(templates.Count(), 0);
    // The collection is empty by now, yet its copy still has to know which ids were used up.
    TRVStyleTemplateCollection copy = templates;
    // Tries Add without an id (-1) and with each deleted id. Add returns the id really given,
    // which for a deleted one differs from the id asked for.
    for (const int id : {-1, normalId, headingId}) {
        TRVStyleTemplate t = Template("", rvstkPara);
        t.Id = id;
        const int given = copy.Add(t);
        EXPECT_NE(given, normalId);
        EXPECT_NE(given, headingId);
    }

    TRVStyleTemplateCollection linked = SampleSheet();
    linked.Remove(linked.NormalStyleTemplate()->Id);
    // With Normal gone the heading has moved up to item 0. A link of -1 leads nowhere.
    EXPECT_EQ(linked.Item(0).ParentId, -1);
    EXPECT_EQ(linked.Item(0).NextId, -1) << "a following style that is gone is cleared";
}

TEST(RVStyleTemplates, NewTemplatesGetUniqueNames)
{
    TRVStyleTemplateCollection templates;
    templates.SetDefStyleName("Style");
    templates.Add(Template("Style 2", rvstkPara));
    // An empty name makes Add build one from the default name and a counter. The counter begins at
    // 1, and "Style 1" is still free.
    const int id = templates.Add(Template("", rvstkPara));
    EXPECT_EQ(templates.FindById(id)->Name, QString("Style 1"));
    EXPECT_EQ(templates.GetUniqueName(), QString("Style 3")) << "2 is taken";
    // Counting from 1 again passes "Style 1" and "Style 2", both in use, and reaches 3 once more,
    // because GetUniqueName only proposed that name and added no template.
    templates.ResetNameCounter();
    EXPECT_EQ(templates.GetUniqueName(), QString("Style 3")) << "1 is taken by now";
    EXPECT_EQ(templates.MakeNameUnique("Body"), QString("Body"));
    // A free name comes back unchanged, while a taken one gets a number appended, beginning with
    // 2.
    EXPECT_EQ(templates.MakeNameUnique("Style 1"), QString("Style 1 2"));
}

TEST(RVStyleTemplates, LinksResolveAndAncestorsEndAtLoops)
{
    TRVStyleTemplateCollection templates;
    // The parents form the chain C, B, A, and D stays outside it.
    const int a = templates.Add(Template("A", rvstkPara));
    TRVStyleTemplate bt = Template("B", rvstkPara);
    bt.ParentId = a;
    bt.NextId = a;
    const int b = templates.Add(bt);
    TRVStyleTemplate ct = Template("C", rvstkPara);
    ct.ParentId = b;
    // Add accepts a link to an id that does not exist, and the gap shows when Next() resolves it.
    ct.NextId = 99;
    const int c = templates.Add(ct);
    const int d = templates.Add(Template("D", rvstkText));

    EXPECT_EQ(templates.Parent(*templates.FindById(c))->Id, b);
    EXPECT_EQ(templates.Next(*templates.FindById(b))->Id, a);
    EXPECT_EQ(templates.Next(*templates.FindById(c)), nullptr) << "no template 99";
    // Children lists direct children only: C is a grandchild of A and is left out.
    EXPECT_EQ(templates.Children(a), QList<int>{b});
    // The first argument is the supposed ancestor. Going up from C meets B and then A. C does not
    // count as its own ancestor.
    EXPECT_TRUE(templates.IsAncestorFor(a, c));
    EXPECT_FALSE(templates.IsAncestorFor(c, a));
    EXPECT_FALSE(templates.IsAncestorFor(c, c));
    EXPECT_FALSE(templates.IsAncestorFor(d, c));

    templates.FindById(a)->ParentId = c; // a loop
    EXPECT_TRUE(templates.IsAncestorFor(b, c));
    // D is not in the loop, so going up from A passes C and B and comes back to A without a match.
    // The search must notice this and answer false.
    EXPECT_FALSE(templates.IsAncestorFor(d, a));
}

TEST(RVStyleSheetFile, SavesAndLoadsTemplatesWithTheirUnit)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Default.rvst");
    const TRVStyleTemplateCollection sheet = SampleSheet();
    TRVStyleSheetFile file;
    ASSERT_TRUE(file.Save(path, sheet, rvstuTwips)) << file.Error().toStdString();
    TRVStyleTemplateCollection read;
    // Loading returns the lengths as they were saved, without converting them. The caller learns
    // their unit from Units() and converts when needed.
    ASSERT_TRUE(file.Load(path, read)) << file.Error().toStdString();
    EXPECT_EQ(read, sheet);
    EXPECT_EQ(file.Units(), rvstuTwips);

    // Converted into pixels, a length of 90 twips is 6 pixels.
    read.Item(0).ParaStyle.SpaceAfter = 90;
    // A twip is 1/1440 inch and a pixel 1/96 inch, so 15 twips make one pixel and 90 / 15 = 6.
    read.ConvertToDifferentUnits(rvstuTwips, rvstuPixels);
    EXPECT_EQ(read.Item(0).ParaStyle.SpaceAfter, 6);

    // Merged into a document, the file's templates take effect there.
    TRVDocument doc;
    doc.MergeStyleTemplates(read);
    EXPECT_NE(doc.Style().StyleTemplates.FindByName("heading 1"), nullptr);
}

struct BadSheetCase
{
    const char *name;
    QByteArray content; // empty: no file at all
    TRVFileError code;
    friend void PrintTo(const BadSheetCase &c, std::ostream *os) { *os << c.name; }
};

class RVStyleSheetFileErrors : public testing::TestWithParam<BadSheetCase>
{
};

TEST_P(RVStyleSheetFileErrors, AreReportedAndChangeNothing)
{
    const BadSheetCase &c = GetParam();
    QTemporaryDir dir;
    const QString path = dir.filePath("sheet.rvst");
    if (!c.content.isEmpty()) {
        // The block matters: leaving it destroys the QFile, which flushes and closes it, so Load
        // sees the full content.
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(c.content);
    }
    // The collection is filled before the load, so the comparison at the end shows whether a
    // failed load, even one that fails partway, touched it.
    TRVStyleTemplateCollection templates = SampleSheet();
    TRVStyleSheetFile file;
    EXPECT_FALSE(file.Load(path, templates));
    EXPECT_EQ(file.ErrorCode(), c.code);
    EXPECT_FALSE(file.Error().isEmpty());
    EXPECT_EQ(templates, SampleSheet());
}

// The cases go from the outside in: no file, no XML, a foreign root element, a version that is too
// new, then bad values under the right root. Those last ones count as damaged, not as a foreign
// format. In "notXml" the space ends the hex escape, which would otherwise take in the b that
// follows.
INSTANTIATE_TEST_SUITE_P(
    Files, RVStyleSheetFileErrors,
    testing::Values(
        BadSheetCase{"missing", QByteArray(), rvfeCannotOpen},
        BadSheetCase{"notXml", "\x01\x02 binary", rvfeNotOurFormat},
        BadSheetCase{"otherXml", "<html/>", rvfeNotOurFormat},
        BadSheetCase{"newer", "<tvbStyleSheet version=\"99\"/>", rvfeNewerVersion},
        BadSheetCase{"badUnits", "<tvbStyleSheet version=\"1\" Units=\"7\"/>", rvfeDamaged},
        BadSheetCase{"badNumber",
                     "<tvbStyleSheet version=\"1\"><template id=\"x\" name=\"N\"/></tvbStyleSheet>",
                     rvfeDamaged},
        BadSheetCase{
            "duplicateId",
            "<tvbStyleSheet version=\"1\"><template id=\"1\" name=\"A\"><text valid=\"0\"/>"
            "<para valid=\"0\"/></template><template id=\"1\" name=\"B\"><text valid=\"0\"/>"
            "<para valid=\"0\"/></template></tvbStyleSheet>",
            rvfeDamaged}),
    [](const auto &info) { return std::string(info.param.name); });

struct UnitCase
{
    const char *name;
    double value;
    TRVUnits units;
    TRVStyleUnits styleUnits;
    int styleLength; // the value as a style-sheet length, rounded
};

void PrintTo(const UnitCase &c, std::ostream *os)
{
    *os << c.name;
}

class RVUnitsConversion : public testing::TestWithParam<UnitCase>
{
};

TEST_P(RVUnitsConversion, ToStyleLengthsAndBack)
{
    const UnitCase &c = GetParam();
    EXPECT_EQ(GetAsRVUnitsEx(c.value, c.units, c.styleUnits), c.styleLength);
    TRVStyle style;
    style.Units = c.styleUnits;
    // The member has to agree with the free function; it takes the target unit from the style's
    // Units.
    EXPECT_EQ(style.GetAsRVUnits(c.value, c.units), c.styleLength);
    // The style length is rounded, so the way back is not exact: 12.6 points become 17 pixels,
    // which are 12.75 points.
    EXPECT_NEAR(RVUnitsToUnits(c.styleLength, c.styleUnits, c.units), c.value, 0.5);
}

// An inch is 96 pixels, 72 points, 6 picas, 1440 twips or 914400 EMU. So 12.6 points are 12.6 * 20
// = 252 twips, or 16.8 pixels rounded to 17, and one pixel is 914400 / 96 = 9525 EMU.
INSTANTIATE_TEST_SUITE_P(
    Units, RVUnitsConversion,
    testing::Values(UnitCase{"inchInPixels", 1, rvuInches, rvstuPixels, 96},
                    UnitCase{"pointsInTwips", 12.6, rvuPoints, rvstuTwips, 252},
                    UnitCase{"pointsInPixels", 12.6, rvuPoints, rvstuPixels, 17},
                    UnitCase{"millimetresInTwips", 25.4, rvuMillimeters, rvstuTwips, 1440},
                    UnitCase{"centimetresInEMU", 1, rvuCentimeters, rvstuEMU, 360000},
                    UnitCase{"picasInPixels", 6, rvuPicas, rvstuPixels, 96},
                    UnitCase{"pixelsInEMU", 1, rvuPixels, rvstuEMU, 9525}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(RVUnits, StyleSheetsConvertBetweenTheirUnits)
{
    EXPECT_EQ(ConvertToDifferentUnits(96, rvstuPixels, rvstuTwips), 1440);
    EXPECT_EQ(ConvertToDifferentUnits(1440, rvstuTwips, rvstuEMU), 914400);
    EXPECT_EQ(ConvertToDifferentUnits(9525, rvstuEMU, rvstuPixels), 1);
    // Exactly 12.6 points stays exact in twips, and in points again.
    EXPECT_DOUBLE_EQ(RVUnitsToUnits(252, rvstuTwips, rvuPoints), 12.6);
}
