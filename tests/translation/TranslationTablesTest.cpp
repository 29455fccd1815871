/*
 * Checks which braille table is chosen for a document item: the table in the item's own record
 * where one is set, otherwise the default code from the options. The parameterized test builds one
 * item per case through a factory, then compares both the chosen table and the presence of a
 * record with what the case expects. The last test puts items into a document and reads them back,
 * so it also covers the path through storage, including a run inside a table cell.
 */
#include "translation/TranslationTables.h"

#include "common/QtPrinters.h"
#include "platform/richview/model/RVData.h"
#include "platform/richview/model/RVDocument.h"
#include "platform/richview/model/TVBItemInfo.h"
#include "settings/AppOptions.h"
#include "translation/BrailleConverter.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The two names must differ, since the result alone shows whether the options or the item supplied
// the table.
const QString Default = QStringLiteral(".\\tables\\en-ueb-g1.ctb");
const QString Own = QStringLiteral(".\\tables\\de-g1.ctb");

using TItemFactory = std::function<std::unique_ptr<TCustomRVItemInfo>()>;

// An item of kind T that carries `table` in its table record.
template <typename T>
TItemFactory WithTable(const QString &table, std::function<void(T &)> setUp = {})
{
    // Captures copies because the factory runs later, in the test body, when the arguments given
    // to WithTable may be gone.
    return [table, setUp] {
        auto item = std::make_unique<T>();
        item->LouisTable.Init(table, QStringLiteral("<"), QStringLiteral(">"));
        // Runs after Init, so a case can adjust the finished item, as "hyperlink" does with its
        // Tag.
        if (setUp) {
            setUp(*item);
        }
        return std::unique_ptr<TCustomRVItemInfo>(std::move(item));
    };
}

// T needs no LouisTable member here, whereas WithTable compiles only for kinds that have one.
template <typename T> TItemFactory Plain()
{
    return [] { return std::unique_ptr<TCustomRVItemInfo>(std::make_unique<T>()); };
}

struct ItemTableCase
{
    const char *name;
    TItemFactory make;
    bool hasRecord; // the kind carries a table record
    QString expected;
    // GoogleTest finds this friend through its argument type and prints the case name in failure
    // messages.
    friend void PrintTo(const ItemTableCase &c, std::ostream *os) { *os << c.name; }
};

class BrailleTableForItemTest : public testing::TestWithParam<ItemTableCase>
{
};

} // namespace

TEST_P(BrailleTableForItemTest, OwnTableElseTheOptionsDefault)
{
    const ItemTableCase &c = GetParam();
    TBrailleOptions options;
    options.DefaultCode = Default;
    // "noItem" has an empty factory, and calling that would throw, so the item stays null and both
    // functions are tested with a null pointer.
    const std::unique_ptr<TCustomRVItemInfo> item = c.make ? c.make() : nullptr;

    EXPECT_EQ(BrailleTableForItem(item.get(), options), c.expected);
    const TLouisTableInfo *record = ItemLouisTable(item.get());
    ASSERT_EQ(record != nullptr, c.hasRecord);
    if (record) {
        EXPECT_EQ(record->BeginSymbol, QString("<")); // the item's own record, not a copy
    }
}

// "textRunWithoutTable" and "tab" both expect Default, but the first expects a record and the
// second none; hasRecord tells them apart. The case names become test name suffixes, so they must
// be unique and use only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Kinds, BrailleTableForItemTest,
    testing::Values(
        ItemTableCase{"textRun", WithTable<TTVBTextItemInfo>(Own), true, Own},
        ItemTableCase{"textRunWithoutTable", WithTable<TTVBTextItemInfo>(""), true, Default},
        ItemTableCase{"textRunNeverTranslated",
                      WithTable<TTVBTextItemInfo>(QString(NoTranslateTable)), true,
                      QString(NoTranslateTable)},
        ItemTableCase{"hyperlink",
                      WithTable<TTVBTextItemInfo>(
                          Own, [](TTVBTextItemInfo &run) { run.Tag = "https://example.org"; }),
                      true, Own},
        // The layout once gave markers the default table while the translation gave them
        // their own.
        ItemTableCase{"listMarker", WithTable<TRVMarkerItemInfo>(Own), true, Own},
        ItemTableCase{"listMarkerWithoutTable", WithTable<TRVMarkerItemInfo>(""), true, Default},
        ItemTableCase{"pageNumber", WithTable<TTVBPageNumberItemInfo>(Own), true, Own},
        ItemTableCase{"pageNumberWithoutTable", WithTable<TTVBPageNumberItemInfo>(""), true,
                      Default},
        ItemTableCase{"pageCount", WithTable<TTVBPageCountItemInfo>(Own), true, Own},
        ItemTableCase{"musicScore", WithTable<TTVBMusicItemInfo>(Own), true, Own},
        ItemTableCase{"table", Plain<TRVTableItemInfo>(), false, Default},
        ItemTableCase{"tab", Plain<TRVTabItemInfo>(), false, Default},
        ItemTableCase{"picture", Plain<TRVGraphicItemInfo>(), false, Default},
        ItemTableCase{"tactileGraphic", Plain<TTVBGraphicItemInfo>(), false, Default},
        ItemTableCase{"noItem", nullptr, false, Default}),
    [](const auto &info) { return std::string(info.param.name); });

// The items as the translation and the layout get them: copies read from a document.
TEST(BrailleTableForItem, ItemsReadFromADocumentKeepTheirTables)
{
    TRVDocument doc;
    TRVData body = doc.Body();
    body.Clear();
    TRVListInfo list;
    list.Levels.append(TRVListLevel());
    TRVMarkerItemInfo marker;
    // The marker needs the number of a list style in this document, so the style is registered
    // before the marker is added.
    marker.ListNo = doc.Style().FindOrAddListStyle(list, "Bullets");
    marker.LouisTable.Init(Own, "", "");
    body.AddItem(marker, 0);
    TTVBTextItemInfo run;
    run.ItemText = "item";
    // No table is set on this run, so the default is expected for it below.
    body.AddItem(run);
    TRVTable table = body.AddTable(1, 1, 0);
    TTVBTextItemInfo cellRun;
    cellRun.ItemText = "cell";
    cellRun.LouisTable.Init(Own, "", "");
    TRVData cell = table.Cell(0, 0);
    // Emptied first so that cellRun is the item at index 0.
    cell.Clear();
    cell.AddItem(cellRun, 0);

    TBrailleOptions options;
    options.DefaultCode = Default;
    ASSERT_EQ(body.GetItemStyle(0), rvsListMarker);
    EXPECT_EQ(BrailleTableForItem(body.GetItem(0).get(), options), Own);
    EXPECT_EQ(BrailleTableForItem(body.GetItem(1).get(), options), Default);
    // The table was added last, so its index comes from the count; the style check then confirms
    // it.
    const int tableItem = body.ItemCount() - 1;
    ASSERT_EQ(body.GetItemStyle(tableItem), rvsTable);
    EXPECT_EQ(BrailleTableForItem(body.GetItem(tableItem).get(), options), Default);
    // The table item itself yields Default, yet the run in its cell keeps Own.
    EXPECT_EQ(BrailleTableForItem(cell.GetItem(0).get(), options), Own);
}
