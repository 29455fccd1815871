#include "translation/BraillePaginator.h"

#include "common/QtPrinters.h"
#include "translation/BrailleText.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <tuple>

namespace {

// Stands in for the translation of page-number digits into Braille.
QString FakeNumber(const QString &digits, const QString &)
{
    return "#" + digits;
}

QStringList Texts(const TBraillePaginator &paginator)
{
    QStringList texts;
    for (const TBrailleLine &line : paginator.Lines()) {
        texts << line.Text;
    }
    return texts;
}

// Places each block as one source paragraph.
void PlaceAll(TBraillePaginator &paginator, const QStringList &blocks, bool keep = false)
{
    for (const QString &block : blocks) {
        paginator.BeginParagraph();
        paginator.PlaceSegment(block, keep, false);
    }
    paginator.Finish();
}

THeadFootBlock Block(const QString &text)
{
    return THeadFootBlock{text, QString(), CountBrailleLines(text)};
}

TPaginatorOptions Options(int lpp, TBrailleCopyMode brMode = bcmPrint, bool hard = true)
{
    TPaginatorOptions options;
    options.CPL = 10;
    options.LPP = lpp;
    options.BrMode = brMode;
    options.HardLines = hard;
    return options;
}

TEST(BraillePaginator, PageNumberHeaderAndASplitParagraph)
{
    // LPP 5, a "{p}" header, one blank line after it, no footer: a paragraph of four lines
    // arriving with two body lines used completes page 1 with its first line.
    TRunningHeads heads;
    heads.Header = Block("{p}\r\n");
    heads.HFBlankLines = 1;
    heads.CPL = 10;
    heads.TranslateNumber = FakeNumber;
    TBraillePaginator paginator(Options(5), [&](int page) { return heads.ForPage(page); });
    PlaceAll(paginator, {"a\r\n", "b\r\n", "c1\r\nc2\r\nc3\r\nc4\r\n"});
    EXPECT_EQ(Texts(paginator),
              QStringList({"    #1", "", "a", "b", "c1", "\f    #2", "", "c2", "c3", "c4"}));
}

TEST(BraillePaginator, ExactPageFillTakesTheFooterAtOnce)
{
    TRunningHeads heads;
    heads.Footer = Block("F\r\n");
    TBraillePaginator paginator(Options(4), [&](int page) { return heads.ForPage(page); });
    PlaceAll(paginator, {"a1\r\na2\r\na3\r\n", "b\r\n"});
    // The last page is filled too and ends with the footer, without a line end.
    EXPECT_EQ(Texts(paginator), QStringList({"a1", "a2", "a3", "F", "\fb", "", "", "F"}));
}

TEST(BraillePaginator, SplitParagraphFillingAPageExactly)
{
    TRunningHeads heads;
    heads.Footer = Block("F\r\n");
    TBraillePaginator paginator(Options(3), [&](int page) { return heads.ForPage(page); });
    PlaceAll(paginator, {"a1\r\na2\r\na3\r\na4\r\n", "b\r\n"});
    EXPECT_EQ(Texts(paginator), QStringList({"a1", "a2", "F", "\fa3", "a4", "F", "\fb", "", "F"}));
}

TEST(BraillePaginator, HeaderBlankLinesWithoutFooter)
{
    TRunningHeads heads;
    heads.Header = Block("H\r\n");
    heads.HFBlankLines = 2;
    TBraillePaginator paginator(Options(5), [&](int page) { return heads.ForPage(page); });
    PlaceAll(paginator, {"a\r\nb\r\nc\r\n"});
    EXPECT_EQ(Texts(paginator), QStringList({"H", "", "", "a", "b", "\fH", "", "", "c"}));
}

TEST(BraillePaginator, NoHeadsAndNoBlankLinesWithoutRunningHeads)
{
    TRunningHeads heads;
    heads.HFBlankLines = 2;
    TBraillePaginator paginator(Options(5), [&](int page) { return heads.ForPage(page); });
    PlaceAll(paginator, {"a\r\n", "b\r\n"});
    EXPECT_EQ(Texts(paginator), QStringList({"a", "b"}));
}

TEST(BraillePaginator, BraModeHasHeadsButNoFormFeeds)
{
    TRunningHeads heads;
    heads.Header = Block("H\r\n");
    heads.BrMode = bcmBRA;
    TBraillePaginator paginator(Options(2, bcmBRA), [&](int page) { return heads.ForPage(page); });
    PlaceAll(paginator, {"a\r\nb\r\n"});
    EXPECT_EQ(Texts(paginator), QStringList({"H", "a", "H", "b"}));
}

TEST(BraillePaginator, BrlModeHasNoRunningHeads)
{
    TRunningHeads heads;
    heads.Header = Block("H\r\n");
    heads.Footer = Block("F\r\n");
    heads.BrMode = bcmBRL;
    TBraillePaginator paginator(Options(2, bcmBRL), [&](int page) { return heads.ForPage(page); });
    PlaceAll(paginator, {"a\r\nb\r\nc\r\n"});
    EXPECT_EQ(Texts(paginator), QStringList({"a", "b", "c"}));
}

TEST(BraillePaginator, KeptParagraphMovesToTheNextPage)
{
    TBraillePaginator paginator(Options(5), {});
    auto place = [&paginator](const QString &block, bool keep) {
        paginator.BeginParagraph();
        paginator.PlaceSegment(block, keep, false);
    };
    place("a1\r\na2\r\na3\r\n", false);
    place("b1\r\nb2\r\nb3\r\n", true); // moves whole, after blank lines
    place("c1\r\nc2\r\n", false);
    // Longer than a page and already at the top of one: split, no blank page.
    place("d1\r\nd2\r\nd3\r\nd4\r\nd5\r\nd6\r\n", true);
    EXPECT_EQ(Texts(paginator), QStringList({"a1", "a2", "a3", "", "", "\fb1", "b2", "b3", "c1",
                                             "c2", "\fd1", "d2", "d3", "d4", "d5", "\fd6"}));
}

TEST(BraillePaginator, KeptTableRowsMoveWithTheirSeparator)
{
    TBraillePaginator paginator(Options(4), {});
    paginator.BeginParagraph();
    paginator.PlaceSegment("p1\r\np2\r\n", false, false);
    paginator.BeginParagraph();
    paginator.PlaceSegment("r1\r\ntvbRow\r\n--\r\nr2\r\n", false, true);
    EXPECT_EQ(Texts(paginator), QStringList({"p1", "p2", "r1", "", "\f--", "r2"}));
}

TEST(BraillePaginator, PageBreakBeforeFillsThePageButNotBeforeTheFirstParagraph)
{
    TRunningHeads heads;
    heads.Footer = Block("F\r\n");
    TBraillePaginator paginator(Options(4), [&](int page) { return heads.ForPage(page); });
    paginator.BeginParagraph();
    paginator.PageBreakBefore();
    paginator.PlaceSegment("a\r\n", false, false);
    paginator.BeginParagraph();
    paginator.PageBreakBefore();
    paginator.PlaceSegment("b\r\n", false, false);
    paginator.Finish();
    EXPECT_EQ(Texts(paginator), QStringList({"a", "", "", "F", "\fb", "", "", "F"}));
}

TEST(BraillePaginator, TopBlankLineDroppedOnlyWithTheOption)
{
    TPaginatorOptions options = Options(3);
    options.RemoveTopBlankLines = true;
    TBraillePaginator paginator(options, {});
    paginator.BeginParagraph();
    EXPECT_TRUE(paginator.DropTopBlankLine());
    paginator.BeginParagraph();
    paginator.PlaceSegment("a\r\n", false, false);
    paginator.BeginParagraph();
    EXPECT_FALSE(paginator.DropTopBlankLine());

    TBraillePaginator plain(Options(3), {});
    plain.BeginParagraph();
    EXPECT_FALSE(plain.DropTopBlankLine());
}

TEST(BraillePaginator, SoftLinesMakeOneParagraphThatCountsItsLines)
{
    TBraillePaginator paginator(Options(5, bcmPrint, false), {});
    PlaceAll(paginator, {"The cat \u0002\u0003sat on \u0002\u0003the mat\r\n", "x\r\n"});
    ASSERT_EQ(paginator.Lines().size(), 2u);
    EXPECT_EQ(paginator.Lines()[0].Text, "The cat sat on the mat");
    EXPECT_EQ(paginator.Lines()[0].DisplayLines, 3);
    EXPECT_EQ(paginator.Used(), 4);
}

TEST(BraillePaginator, CaretMarkGivesLineAndColumnAndRestoresTheCharacter)
{
    TBraillePaginator paginator(Options(2), {});
    paginator.SetHiddenChar(u'c');
    PlaceAll(paginator, {"x\r\ny\r\n", QStringLiteral("ab\u0100d\r\n")});
    EXPECT_EQ(Texts(paginator), QStringList({"x", "y", "\fabcd"}));
    EXPECT_EQ(paginator.CaretLine(), 2);
    EXPECT_EQ(paginator.CaretColumn(), 4); // the form feed stands before it

    TBraillePaginator end(Options(5), {});
    PlaceAll(end, {QStringLiteral("ab\u0100\r\n")}); // caret after a run: nothing hidden
    EXPECT_EQ(Texts(end), QStringList({"ab"}));
    EXPECT_EQ(end.CaretColumn(), 3);
}

TEST(BraillePaginator, BlocksPassThroughTheConversion)
{
    TBraillePaginator paginator(Options(5), {},
                                [](const QString &block) { return block.toUpper(); });
    PlaceAll(paginator, {"ab\r\ncd\r\n"});
    EXPECT_EQ(Texts(paginator), QStringList({"AB", "CD"}));
}

// Lines handed on between paragraphs leave everything written the same: page breaks after a
// blank last line, kept blocks, soft lines, the caret's line and the display-line count.
TEST(BraillePaginator, TakingLinesOnTheWayChangesNothingWritten)
{
    TPaginatorOptions options = Options(4, bcmPrint, false);
    options.RemoveTopBlankLines = true;
    const QStringList blocks{"a\r\n",
                             "\r\n",
                             "b1\r\nb2\r\nb3\r\n",
                             "c \u0002\u0003d\r\n",
                             QStringLiteral("e\u0100f\r\n"),
                             "g1\r\ng2\r\ng3\r\ng4\r\ng5\r\n",
                             "h\r\n"};
    auto run = [&](bool take, std::vector<TBrailleLine> &out) {
        TBraillePaginator paginator(options, {});
        paginator.SetHiddenChar(u'x');
        const auto sink = [&out](TBrailleLine &line) { out.push_back(line); };
        for (const QString &block : blocks) {
            paginator.BeginParagraph();
            if (!block.startsWith('\r') || !paginator.DropTopBlankLine()) {
                paginator.PlaceSegment(block, block.startsWith('b'), false);
            }
            if (take) {
                paginator.TakeLines(paginator.LineCount(), sink);
                EXPECT_EQ(paginator.Lines().size(), 1u); // the last line stays
            }
        }
        paginator.Finish();
        const int taken = paginator.TakenLines();
        for (TBrailleLine &line : paginator.Lines()) {
            sink(line);
        }
        return std::tuple(paginator.LineCount(), paginator.CaretLine(), paginator.CaretColumn(),
                          taken > 0 ? paginator.TakenDisplayLines() : -1);
    };
    std::vector<TBrailleLine> whole;
    std::vector<TBrailleLine> streamed;
    const auto [count, caretLine, caretColumn, unused] = run(false, whole);
    const auto [streamedCount, streamedLine, streamedColumn, takenDisplay] = run(true, streamed);
    EXPECT_EQ(streamedCount, count);
    EXPECT_EQ(streamedLine, caretLine);
    EXPECT_EQ(streamedColumn, caretColumn);
    ASSERT_EQ(streamed.size(), whole.size());
    int display = 0;
    for (std::size_t i = 0; i < whole.size(); ++i) {
        EXPECT_EQ(streamed[i].Text, whole[i].Text) << "line " << i;
        EXPECT_EQ(streamed[i].DisplayLines, whole[i].DisplayLines) << "line " << i;
        display += i + 1 < whole.size() ? whole[i].DisplayLines : 0;
    }
    EXPECT_EQ(takenDisplay, display);
}

TEST(RunningHeads, ChoosesThePairOfEachPage)
{
    TRunningHeads heads;
    heads.Header = Block("N\r\n");
    heads.FirstHeader = Block("1st\r\n");
    heads.EvenHeader = Block("E\r\n");
    heads.Footer = Block("f\r\n");
    heads.HFBlankLines = 1;
    EXPECT_EQ(heads.ForPage(1).Header, "1st\r\n\r\n");
    EXPECT_EQ(heads.ForPage(1).Footer, ""); // the first-page pair replaces the normal one
    EXPECT_EQ(heads.ForPage(1).HFLines, 2);
    EXPECT_EQ(heads.ForPage(2).Header, "E\r\n\r\n");
    EXPECT_EQ(heads.ForPage(3).Header, "N\r\n\r\n");
    EXPECT_EQ(heads.ForPage(3).Footer, "\r\nf\r\n");
    EXPECT_EQ(heads.ForPage(3).HFLines, 4);
}

TEST(RunningHeads, PageNumberTranslatedOnceAndCentredLineByLine)
{
    TRunningHeads heads;
    heads.CPL = 12;
    int calls = 0;
    heads.TranslateNumber = [&calls](const QString &digits, const QString &table) {
        ++calls;
        return "#" + digits + table;
    };
    heads.Header = Block(" ,p {p}\r\n\r\n");
    heads.Header.Table = "t";
    const TPageHeadFoot page = heads.ForPage(12);
    // Only the number is translated; the text beside it is already Braille.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(page.Header, "  ,p #12t\r\n\r\n");
    EXPECT_EQ(CountBrailleLines(page.Header), 2);
}

} // namespace
