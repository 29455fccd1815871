#include "editor/speech/SpokenDescriptions.h"

#include "common/QtPrinters.h"
#include "editor/SpeechFixture.h"
#include "platform/richview/view/RVPageLayout.h"

#include <gtest/gtest.h>

namespace {

TEST(SpokenDescriptions, ObjectsByKindAndMode)
{
    TSpeechDoc doc;
    doc.Para("x");
    TTVBGraphicItemInfo tactile;
    tactile.Image = QImage(240, 180, QImage::Format_RGB32);
    tactile.GraphicRes = 1; // 7 pixels per dot
    tactile.AltText = "map";
    doc.Body().AddItem(tactile);
    doc.Picture(40, 30, "map");
    doc.Equation("x^2");
    const TSpokenDescriptions &d = doc.editor.Descriptions();
    const TRVData body = doc.Body();

    EXPECT_EQ(d.DescribeObject(body, 1, 2), "graphic, map, 34x25x2.0") << "sizes in whole dots";
    EXPECT_EQ(d.DescribeObject(body, 2, 0), "graphic");
    EXPECT_EQ(d.DescribeObject(body, 2, 1), "");
    EXPECT_EQ(d.DescribeObject(body, 2, 2), "graphic, map, 40x30");
    EXPECT_EQ(d.DescribeObject(body, 3, 0), "equation");
    EXPECT_EQ(d.DescribeObject(body, 3, 2), "equation, x^2");
    EXPECT_EQ(d.DescribeObject(body, 0, 2), "") << "text is no object";

    doc.editor.SetReadObjectDetail(true);
    EXPECT_EQ(d.DescribeObject(body, 2, 0), "graphic, map, 40x30") << "details on";
    QStringList asked;
    doc.editor.SetOnGetMathExpr([&](QObject *, const QString &text, int mode) {
        asked << QStringLiteral("%1:%2").arg(text).arg(mode);
        return QStringLiteral("x squared");
    });
    EXPECT_EQ(d.DescribeObject(body, 3, 0), "x squared");
    EXPECT_EQ(d.DescribeObject(body, 3, 3), "x squared");
    EXPECT_EQ(asked, (QStringList{"x^2:2", "x^2:3"}));
}

TEST(SpokenDescriptions, TableSizeUnlessCellsAreSelected)
{
    TSpeechDoc doc;
    doc.Para("x");
    const TRVTable table = doc.Body().AddTable(2, 3);
    const TSpokenDescriptions &d = doc.editor.Descriptions();
    EXPECT_EQ(d.DescribeObject(doc.Body(), 1, 0), "table with 2 rows, 3 columns");
    ASSERT_TRUE(doc.editor.SelectCells(table, 0, 0, 1, 1));
    EXPECT_EQ(d.DescribeObject(doc.Body(), 1, 0), "");
}

TEST(SpokenDescriptions, StyleNamesOnlyHeadingsAndTitlesAlone)
{
    TSpeechDoc doc;
    TRVStyle &style = doc.Doc().Style();
    const auto named = [&](const QString &name) {
        TRVStyleTemplate templ;
        templ.Name = name;
        const int id = style.StyleTemplates.Add(templ);
        return doc.Style([id](TFontInfo &f) { f.ParaStyleTemplateId = id; });
    };
    doc.Para("a", named("Title"));
    doc.Para("b", named("Normal"));
    doc.Para("c", named("heading 1"));
    const TSpokenDescriptions &d = doc.editor.Descriptions();
    const struct
    {
        int item;
        int opt;
        QString expected;
    } rows[] = {{0, 1, "Title"}, {1, 1, ""}, {1, 3, "Normal, left aligned"}, {2, 1, "heading 1"}};
    for (const auto &row : rows) {
        doc.Caret(row.item, 1);
        EXPECT_EQ(d.GetStyleInfo(row.item, row.opt), row.expected) << row.item << "/" << row.opt;
    }
    doc.editor.SetDocType(dtPrintText);
    EXPECT_EQ(d.GetStyleInfo(0, 15), "") << "plain text has no styles";
}

TEST(SpokenDescriptions, BrailleIndentsInCells)
{
    TSpeechDoc doc;
    doc.editor.SetDocType(dtBrailleRich);
    TParaInfo para;
    para.LeftIndent = int(8.2 * RVPixelsPerMm + 0.5);
    const int paraNo = doc.Doc().Style().FindOrAddParaStyle(para);
    doc.Body().AddText("a", 0, paraNo);
    doc.Caret(0, 1);
    EXPECT_EQ(doc.editor.Descriptions().GetStyleInfo(0, 4),
              "first indent 2 spaces, left indent 2 spaces");
}

TEST(SpokenDescriptions, FontWithColoursAndSize)
{
    TSpeechDoc doc;
    doc.Para("red", doc.Style([](TFontInfo &f) {
        f.FontName = "Arial";
        f.Size = 12;
        f.Bold = true;
        f.Color = Qt::red;
    }));
    doc.Caret(0, 2);
    const TSpokenDescriptions &d = doc.editor.Descriptions();
    EXPECT_EQ(d.GetFontInfo(true), "bold, Red on White, Arial, 12 points");
    EXPECT_EQ(d.GetFontInfo(false), "bold, Red on White");
}

} // namespace
