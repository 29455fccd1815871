/*
 * Checks how deep a page's elements nest by the importer's rules, and how a page is prepared for
 * it. The table pairs markup with the expected depth, including end tags left out, comments,
 * quoted values and scripts. The last test covers HtmlForImporter, which empties scripts and gives
 * no value for a page above kHtmlNestingLimit.
 */
#include "platform/richview/formats/HtmlNesting.h"

#include "common/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

struct NestingCase
{
    const char *name;
    QString html;
    // For a page beyond the limit this is kHtmlNestingLimit + 1, however deep the page really
    // goes, because counting stops there.
    int depth;
};

// Without this, gtest would print the struct's bytes when a row fails.
void PrintTo(const NestingCase &c, std::ostream *os)
{
    *os << c.name;
}

class HtmlNesting : public testing::TestWithParam<NestingCase>
{
};

TEST_P(HtmlNesting, CountsTheLevelsTheImporterBuilds)
{
    EXPECT_EQ(HtmlNestingDepth(GetParam().html), GetParam().depth);
}

QString Repeated(const QString &text, int times)
{
    return text.repeated(times);
}

// The depth is the largest number of elements open at once, not their total. In the first row
// html, body, p, b and i are open together, which makes 5. In "EndTagClosesWhatIsOpenInside" div,
// span and b make 3; the end of the div closes all three, so the second div starts from 1 again
// and reaches 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, HtmlNesting,
    testing::Values(
        NestingCase{"OrdinaryPage",
                    "<!DOCTYPE html><html><head><title>t</title></head><body>"
                    "<p>a <b>bold <i>italic</i></b></p><p>b</p></body></html>",
                    5},
        NestingCase{"ElementsWithoutContent",
                    "<p>a<br>b<img src='x.png'><hr><meta charset=utf-8>c<br/><div/><span /></p>",
                    1},
        NestingCase{"ParagraphsAndListItemsClosedByTheNext",
                    "<p>one<p>two<p>three<ul><li>a<li>b<li>c</ul>", 3},
        NestingCase{"CellsAndRowsClosedByTheNext",
                    "<table><tr><td>a<td>b<tr><th>c<td>d</table><table><tbody><tr><td>e", 4},
        // The importer puts a cell outside a table into a table and a row of its own.
        NestingCase{"CellOutsideATable", "<td>a<td>b<td>c", 3},
        NestingCase{"DefinitionsClosedByTheNext", "<dl><dt>term<dd>text<dt>term<dd>text</dl>", 2},
        NestingCase{"EndTagClosesWhatIsOpenInside", "<div><span><b>x</div><div><i>y</i></div>", 3},
        NestingCase{"EndTagOfNothingOpenIsIgnored", "<div>a</span></b>b<b>c</b></div>", 2},
        NestingCase{"CommentsAndDeclarations",
                    "<!-- <div><div><div> --><![CDATA[x]]><?xml version='1.0'?>", 1},
        NestingCase{"QuotedValuesHideTheirMarkup",
                    "<a title=\"x><div><div>\" href='y<div>'><b>z</b></a>", 2},
        NestingCase{"ScriptContentIsNoMarkup",
                    "<script>if (a<b && c>d) { s = '<div><div><div>'; }</script><p>x</p>", 1},
        // A paragraph behind inline elements may end the paragraph before, unless a style
        // sheet makes those elements blocks: counted as nested.
        NestingCase{"ParagraphBehindInlineElementsCountsAsNested", "<p><b>a<p><b>b", 4},
        NestingCase{"UnclosedInlineElementsNest", Repeated("<b>", 40), 40},
        NestingCase{"JustAtTheLimit", Repeated("<div>", kHtmlNestingLimit), kHtmlNestingLimit},
        NestingCase{"DeeperThanTheLimitStopsCounting", Repeated("<span><div>", 100000),
                    kHtmlNestingLimit + 1},
        NestingCase{"TablesInCells", Repeated("<table><tr><td>", 1000), kHtmlNestingLimit + 1},
        NestingCase{"ListsInItems", Repeated("<ul><li>", 1000), kHtmlNestingLimit + 1},
        // "<![CDATA[" ends at its first ">" for the importer: what follows is markup again.
        NestingCase{"MarkupAfterACDataSectionsFirstBracket",
                    "<![CDATA[a>" + Repeated("<div>", 1000) + "]]>", kHtmlNestingLimit + 1}),
    [](const auto &info) { return std::string(info.param.name); });

// The script's tags stay as written, with attributes and case, and what lies between them goes.
// Scripts do not count towards the depth: 5000 div tags inside one pass, while one open div more
// than the limit outside a script gives no value.
TEST(HtmlForImporter, DropsScriptContentAndRefusesDeepNesting)
{
    EXPECT_EQ(HtmlForImporter("<p>a</p><script type=x>var s = '<b>';</script><p>b</p>"),
              QString("<p>a</p><script type=x></script><p>b</p>"));
    // A script without an end runs to the end of the page.
    EXPECT_EQ(HtmlForImporter("<p>a</p><SCRIPT>var s = '<b>';"), QString("<p>a</p><SCRIPT>"));
    const QString deepScript = "<script>" + Repeated("<div>", 5000) + "</script><p>after</p>";
    EXPECT_EQ(HtmlForImporter(deepScript), QString("<script></script><p>after</p>"));
    EXPECT_EQ(HtmlForImporter(Repeated("<div>", kHtmlNestingLimit + 1)), std::nullopt);
}

} // namespace
