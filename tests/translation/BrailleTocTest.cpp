#include "translation/BrailleToc.h"

#include "common/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

QString FakePage(int page)
{
    return "#" + QString::number(page);
}

TTocLayoutContext Context(int lpp)
{
    TTocLayoutContext context;
    context.CPL = 20;
    context.LPP = lpp;
    TTOCOptions options;
    options.RightSubtitle = "pg";
    context.EntryWidth = TocEntryWidth(context.CPL, options); // 17
    context.Translate = FakePage;
    context.Style.ListStyle = -1;
    context.Wrap.TocGuideDot = "g";
    context.Wrap.TocListIndent = 2;
    return context;
}

TEST(BrailleToc, PageTextUpdate)
{
    EXPECT_EQ(UpdateTocPageText("Title\t#3", "#7", ""), "Title\t#7");
    // The print page before the Braille prefix stays.
    EXPECT_EQ(UpdateTocPageText("Title\tp5b#3", "#7", "b"), "Title\tp5b#7");
    // A prefix only in the title does not count.
    EXPECT_EQ(UpdateTocPageText("a b\t#3", "#7", "b"), "a b\t#7");
    EXPECT_EQ(UpdateTocPageText("No tab", "#7", ""), "No tab");
}

TEST(BrailleToc, MarksThatAreNotNumbersAreSkipped)
{
    EXPECT_EQ(GetTocEntryNumber("#tvbToc12"), 12);
    EXPECT_EQ(GetTocEntryNumber("#tvbToc0"), 0);
    EXPECT_EQ(GetTocEntryNumber("#tvbTocX"), -1);
    EXPECT_EQ(GetTocEntryNumber("link"), -1);
    EXPECT_EQ(GetHeadingNumber("tvbToc3"), 3);
    EXPECT_EQ(GetHeadingNumber("<tvbToc"), -1);
    EXPECT_EQ(GetHeadingNumber("tvbToc>"), -1);
    EXPECT_EQ(GetHeadingNumber("tvbTocAB"), -1);
    EXPECT_EQ(GetTocEntryLevel("#tvbToc2", "1"), 1);
    EXPECT_EQ(GetTocEntryLevel("#tvbToc2", "x"), -1);
    EXPECT_EQ(GetTocEntryLevel("other", "1"), -1);
}

TEST(BrailleToc, HeadingMetBeforeItsEntryKeepsItsPage)
{
    TTocList list;
    list.SetHeadingPage(4, 1, FakePage, "");
    list.UpdateTocEntry("Intro\t#1", 1, 0, FakePage, "");
    list.UpdateTocEntry("Later\t#1", 2, 1, FakePage, "");
    list.SetHeadingPage(9, 2, FakePage, "");
    list.SetHeadingPage(9, 0, FakePage, ""); // numbers below 1 are ignored
    ASSERT_EQ(list.Items().size(), 2u);
    EXPECT_EQ(list.Items()[0].Text, "Intro\t#4");
    EXPECT_EQ(list.Items()[1].Text, "Later\t#9");
    EXPECT_EQ(list.Items()[1].Level, 1);
}

TEST(BrailleToc, RebuiltEntriesInPlaceOnOnePage)
{
    // LPP 25, no running heads, thirteen one-line entries from page line 5 of page 3.
    TTocList list;
    for (int n = 1; n <= 13; ++n) {
        list.UpdateTocEntry(QStringLiteral("Chapter %1\t#3").arg(n), n, 0, FakePage, "");
        list.SetHeadingPage(3 + n, n, FakePage, "");
    }
    const QStringList lines = BuildTocLines(Context(25), list, 3, 5, 0);
    ASSERT_EQ(lines.size(), 13);
    EXPECT_EQ(lines[0], "Chapter 1        #4");
    EXPECT_EQ(lines[12], "Chapter 13       #16");
    for (const QString &line : lines) {
        EXPECT_FALSE(line.startsWith(u'\f'));
    }
}

TEST(BrailleToc, GrownEntriesGetFooterHeaderAndFormFeedAtThePageBreak)
{
    TTocLayoutContext context = Context(5);
    context.HeadFoot = [](int page) {
        return TPageHeadFoot{page == 2 ? "H2\r\n" : "H\r\n", "F\r\n", 2};
    };
    TTocList list;
    for (int n = 1; n <= 4; ++n) {
        list.UpdateTocEntry(QStringLiteral("E%1\t#1").arg(n), n, 0, FakePage, "");
        list.SetHeadingPage(n, n, FakePage, "");
    }
    // Lines 1 and 2 of page 1 are taken; pages of headings after page 1 move by one.
    const QStringList lines = BuildTocLines(context, list, 1, 3, 1);
    EXPECT_EQ(lines, QStringList({"E1               #1", "E2               #3", "F", "\fH2",
                                  "E3               #4", "E4               #5"}));
}

TEST(BrailleToc, EntryWithoutTabIsAPlainLineAndLevelsIndent)
{
    TTocLayoutContext context = Context(25);
    EXPECT_EQ(LayoutTocEntry(context, "Just a title", 0), "Just a title\r\n");
    EXPECT_EQ(LayoutTocEntry(context, "Sub\t#2", 2), "  Sub gggggggggg #2\r\n");
}

} // namespace
