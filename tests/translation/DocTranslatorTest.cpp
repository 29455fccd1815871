#include "translation/DocTranslator.h"

#include "common/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// A style sheet with the templates "Normal" (centred) and "Heading 1" (outline level 1).
struct Sheet
{
    TRVStyle style;
    int normal;
    int heading;

    Sheet()
    {
        TRVStyleTemplate normalTemplate;
        normalTemplate.Name = QStringLiteral("Normal");
        normalTemplate.ParaStyle.Alignment = rvaCenter;
        normal = style.StyleTemplates.Add(normalTemplate);
        TRVStyleTemplate headingTemplate;
        headingTemplate.Name = QStringLiteral("Heading 1");
        headingTemplate.ParaStyle.OutlineLevel = 1;
        heading = style.StyleTemplates.Add(headingTemplate);
    }
};

} // namespace

TEST(DocTranslator, ParagraphStyleCopiesTheGivenStyleBoundToTheNamedTemplate)
{
    Sheet sheet;
    TParaInfo source;
    source.LeftIndent = 30;
    source.OutlineLevel = 2;

    const int paraNo = FindParaStyleByTemplateName(sheet.style, QStringLiteral("Heading 1"),
                                                   &source, rvpaoKeepLinesTogether);
    TParaInfo expected = source;
    expected.StyleTemplateId = sheet.heading;
    expected.KeepLinesTogether = true;
    EXPECT_EQ(sheet.style.ParaStyle(paraNo), expected);

    // The same request finds the style it added.
    const int styles = sheet.style.ParaStyles.size();
    EXPECT_EQ(FindParaStyleByTemplateName(sheet.style, QStringLiteral("Heading 1"), &source,
                                          rvpaoKeepLinesTogether),
              paraNo);
    EXPECT_EQ(sheet.style.ParaStyles.size(), styles);
}

TEST(DocTranslator, ParagraphStyleFallsBackToNormalAndToTheTemplatesOwnStyle)
{
    Sheet sheet;
    const int paraNo = FindParaStyleByTemplateName(sheet.style, QStringLiteral("No such style"),
                                                   nullptr, rvpaoKeepWithNext);
    EXPECT_EQ(sheet.style.ParaStyle(paraNo).StyleTemplateId, sheet.normal);
    EXPECT_EQ(sheet.style.ParaStyle(paraNo).Alignment, rvaCenter);
    EXPECT_TRUE(sheet.style.ParaStyle(paraNo).KeepWithNext);

    TRVStyle bare;
    TParaInfo source;
    source.LeftIndent = 30;
    EXPECT_EQ(FindParaStyleByTemplateName(bare, QStringLiteral("Normal"), &source, 0), 0);
    EXPECT_EQ(bare.ParaStyles.size(), 1);
}

TEST(DocTranslator, AlignmentVariantIsAddedOnceAndNotStandard)
{
    TRVStyle sheet;
    TParaInfo para;
    para.LeftIndent = 12;
    const int left = sheet.FindOrAddParaStyle(para);
    EXPECT_EQ(ParaStyleWithAlignment(sheet, left, rvaLeft), left);

    const int right = ParaStyleWithAlignment(sheet, left, rvaRight);
    ASSERT_NE(right, left);
    EXPECT_EQ(sheet.ParaStyle(right).Alignment, rvaRight);
    EXPECT_EQ(sheet.ParaStyle(right).LeftIndent, 12);
    EXPECT_FALSE(sheet.ParaStyle(right).Standard);
    EXPECT_EQ(ParaStyleWithAlignment(sheet, left, rvaRight), right);
    EXPECT_EQ(ParaStyleWithAlignment(sheet, right, rvaRight), right);
}

TEST(DocTranslator, TemplateNameOfATextStyle)
{
    Sheet sheet;
    TFontInfo own;
    own.StyleTemplateId = sheet.heading;
    own.ParaStyleTemplateId = sheet.normal;
    TFontInfo paragraphOnly;
    paragraphOnly.ParaStyleTemplateId = sheet.normal;
    paragraphOnly.Bold = true;
    TFontInfo unknown;
    unknown.StyleTemplateId = 77;
    unknown.Italic = true;

    EXPECT_EQ(TextStyleTemplateName(sheet.style, sheet.style.FindOrAddTextStyle(own)),
              QStringLiteral("Heading 1"));
    EXPECT_EQ(TextStyleTemplateName(sheet.style, sheet.style.FindOrAddTextStyle(paragraphOnly)),
              QStringLiteral("Normal"));
    EXPECT_EQ(TextStyleTemplateName(sheet.style, sheet.style.FindOrAddTextStyle(unknown)),
              QString());
    EXPECT_EQ(TextStyleTemplateName(sheet.style, 0), QString());
}
