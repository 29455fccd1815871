#include "translation/TocBuilder.h"

#include "common/QtPrinters.h"
#include "platform/richview/RVDocument.h"
#include "platform/richview/TVBItemInfo.h"
#include "translation/DocMarkers.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// One item of a document built for a case: a paragraph of text (or, with `field`, a page
// number in the paragraph before), its tag and checkpoint.
struct ItemRow
{
    ItemRow(const char *text, const char *tag = "", const char *checkpoint = "",
             bool field = false)
        : text(QLatin1String(text))
        , tag(QLatin1String(tag))
        , checkpoint(QLatin1String(checkpoint))
        , field(field)
    {}

    QString text;
    QString tag;
    QString checkpoint;
    bool field;
};

void Build(TRVData body, const std::vector<ItemRow> &items)
{
    body.Clear();
    for (const ItemRow &row : items) {
        if (row.field) {
            TTVBPageNumberItemInfo field;
            field.Tag = row.tag;
            body.AddItem(field);
        } else {
            TTVBTextItemInfo text(0);
            text.ItemText = row.text;
            text.Tag = row.tag;
            body.AddItem(text, 0);
        }
        if (!row.checkpoint.isEmpty()) {
            body.SetItemCheckpoint(body.ItemCount() - 1, {row.checkpoint, QString()});
        }
    }
}

struct RangeCase
{
    const char *name;
    std::vector<ItemRow> items;
    bool found;
    int first;
    int last;
};

class FindTocRangeTest : public testing::TestWithParam<RangeCase>
{
};

} // namespace

TEST_P(FindTocRangeTest, FindsTheTableBetweenItsMarkers)
{
    const RangeCase &c = GetParam();
    TRVDocument doc;
    Build(doc.Body(), c.items);
    int first = 99;
    int last = 99;
    EXPECT_EQ(FindTocRange(doc.Body(), first, last), c.found);
    EXPECT_EQ(first, c.first);
    if (c.found) {
        EXPECT_EQ(last, c.last);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Markers, FindTocRangeTest,
    testing::Values(
        RangeCase{"currentMarkers",
                  {{"before"},
                   {"Contents", "", "<tvbToc"},
                   {"One", "#tvbToc1"},
                   {"", "#tvbToc1", "", true},
                   {"Two", "#tvbToc2", "tvbToc>"},
                   {"after"}},
                  true,
                  1,
                  4},
        RangeCase{"legacyMarkers",
                  {{"Contents", "", "begintoc"}, {"One", "#tvbToc1", "endtoc"}, {"after"}},
                  true,
                  0,
                  1},
        // Entries whose end checkpoint was lost: the first text item without an entry tag
        // ends the range; the page-number field in between does not.
        RangeCase{"lostEnd",
                  {{"Contents", "", "<tvbToc"},
                   {"One", "#tvbToc1"},
                   {"", "", "", true},
                   {"Two", "#tvbToc2"},
                   {"Chapter"},
                   {"Three", "#tvbToc3"}},
                  true,
                  0,
                  3},
        RangeCase{"lostEndAtDocumentEnd",
                  {{"text"}, {"Contents", "", "<tvbToc"}, {"One", "#tvbToc1"}},
                  true,
                  1,
                  2},
        RangeCase{"startFromFirstEntryTag",
                  {{"text"}, {"One", "#tvbToc1"}, {"Two", "#tvbToc2", "tvbToc>"}, {"after"}},
                  true,
                  1,
                  2},
        RangeCase{"noTable", {{"text"}, {"more"}}, false, -1, -1},
        RangeCase{"endWithoutStart", {{"text"}, {"last", "", "tvbToc>"}}, false, -1, -1}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(TocBuilder, HeadingTextJoinsTheParagraphsItems)
{
    TRVDocument doc;
    TRVData body = doc.Body();
    body.Clear();
    TRVListInfo list;
    TRVListLevel level;
    level.ListType = rvlstDecimal;
    level.FormatString = QStringLiteral("%0:s.");
    list.Levels.append(level);
    const int listNo = doc.Style().FindOrAddListStyle(list, QStringLiteral("Numbering"));
    TRVMarkerItemInfo marker;
    marker.ListNo = listNo;
    body.AddItem(marker);
    body.AddText(QStringLiteral("Getting\tstarted"), 0);
    TTVBMusicItemInfo score;
    score.Text = QStringLiteral(" (score)");
    body.AddItem(score);
    body.AddText(QStringLiteral("next paragraph"), 0, 0);

    EXPECT_EQ(GetHeadingText(body, 0), QStringLiteral("1. Getting started (score)"));
    EXPECT_EQ(GetHeadingText(body, 2), QStringLiteral(" started (score)"));
}

TEST(TocBuilder, HeadingNumberReadsOnlyDigitsAfterThePrefix)
{
    EXPECT_EQ(TocHeadingNumber(QStringLiteral("tvbToc12")), 12);
    for (const char *name : {"tvbToc", "tvbToc0", "tvbToc>", "<tvbToc", "tvbToc1a", "tvbToc 1",
                             "tvbToc+1", "Intro", "tvbToc99999999999"}) {
        EXPECT_EQ(TocHeadingNumber(QLatin1String(name)), -1) << name;
    }
}

TEST(TocBuilder, AnchorsNameTheHeadingOfEveryEntry)
{
    TRVDocument doc;
    Build(doc.Body(), {{"Contents", "", "<tvbToc"},
                       {"Left", "#tvbToc0"},
                       {"One", "#tvbToc1"},
                       {"Kept bookmark", "#Intro"},
                       {"Three", "#tvbToc3", "tvbToc>"},
                       {"Body text", "#elsewhere"}});
    const QHash<QString, int> anchors = CollectTocAnchors(doc.Body());
    EXPECT_EQ(anchors, (QHash<QString, int>{{"tvbToc1", 1}, {"Intro", 2}, {"tvbToc3", 3}}));

    TRVDocument none;
    Build(none.Body(), {{"text", "#somewhere"}});
    EXPECT_TRUE(CollectTocAnchors(none.Body()).isEmpty());
}
