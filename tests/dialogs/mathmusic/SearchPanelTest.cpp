#include "dialogs/mathmusic/SearchPanel.h"

#include "common/QtPrinters.h"

#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

struct FilterCase
{
    const char *name;
    QString typed;
    QStringList results;
    QString box;    // the box text after the search
    int selectFrom; // where its selected completion starts
};

class SearchFilter : public testing::TestWithParam<FilterCase>
{
};

TEST_P(SearchFilter, FindsLowerCaseEntriesAndCompletesFromTheFirst)
{
    const FilterCase &c = GetParam();
    TSearchList list;
    list.AddItem("Plus Minus", 1);
    list.AddItem("abc def", 2);
    list.AddItem("Fraction ab", 3);
    QStringList texts;
    const QList<TSearchList::TResult> results = list.Filter(c.typed);
    for (const auto &result : results) {
        texts.append(result.Text);
    }
    EXPECT_EQ(texts, c.results);
    int selectFrom = -1;
    EXPECT_EQ(TSearchList::Completion(c.typed, results, selectFrom), c.box);
    EXPECT_EQ(selectFrom, c.selectFrom);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SearchFilter,
    testing::Values(FilterCase{"lowerCaseFindsCapitals", "plus", {"plus minus"}, "plus minus", 4},
                    FilterCase{"typedCapitalFindsNothing", "Plus", {}, "Plus", 4},
                    FilterCase{"emptyFindsNothing", "", {}, "", 0},
                    FilterCase{
                        "completesFromTheFirst", "ab", {"abc def", "fraction ab"}, "abc def", 2},
                    FilterCase{"noCompletionInTheMiddle", "tion", {"fraction ab"}, "tion", 4}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(SearchList, DeletingASelectedCompletionAlsoTakesTheLastTypedCharacter)
{
    TSearchList list;
    EXPECT_EQ(list.TextToSearch("a", false), "a");
    EXPECT_EQ(list.TextToSearch("ab", true), "ab");
    // "abc def" was shown with "c def" selected; Backspace leaves "ab".
    EXPECT_EQ(list.TextToSearch("ab", true), "a");
    // Without a selected completion a change of the same length is searched as it stands.
    EXPECT_EQ(list.TextToSearch("ax", false), "ax");
}

TEST(SearchList, CaptionSplitsAtTheFirstBar)
{
    QString box;
    QString list;
    TSearchList::SplitCaption("Search|Results|more", box, list);
    EXPECT_EQ(box, "Search");
    EXPECT_EQ(list, "Results|more");
    TSearchList::SplitCaption("Search", box, list);
    EXPECT_EQ(box, "Search");
    EXPECT_TRUE(list.isEmpty());
    EXPECT_EQ(TSearchList::JoinCaption("", ""), "");
    EXPECT_EQ(TSearchList::JoinCaption("a", "b"), "a|b");
}

TEST(SearchPanel, TypingFiltersAndEnterChoosesAResult)
{
    TSearchPanel panel;
    panel.SetAutoSearch(true);
    panel.SetCaption("Search|Results");
    panel.AddItem("Square root", 7);
    panel.AddItem("Cube root", 8);
    EXPECT_EQ(panel.SelectedID(), -1);
    EXPECT_TRUE(panel.SelectedText().isEmpty());
    QList<int> chosen;
    panel.SetOnSelectedItem([&](QObject *) { chosen.append(panel.SelectedID()); });
    panel.show();
    QTest::keyClicks(panel.sb, "root");
    EXPECT_EQ(panel.lb->count(), 2);
    EXPECT_EQ(panel.SelectedText(), "square root");
    QTest::keyClick(panel.lb, Qt::Key_Down);
    QTest::keyClick(panel.lb, Qt::Key_Return);
    EXPECT_EQ(chosen, QList<int>{8});
    EXPECT_EQ(panel.Caption(), "Search|Results");
}

TEST(SearchPanel, WithoutAutoSearchOnlyARequestFilters)
{
    TSearchPanel panel;
    panel.AddItem("Square root", 7);
    panel.show();
    QTest::keyClicks(panel.sb, "squ");
    EXPECT_EQ(panel.lb->count(), 0);
    QTest::keyClick(panel.sb, Qt::Key_Return);
    EXPECT_EQ(panel.lb->count(), 1);
}

} // namespace
