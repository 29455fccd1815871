/*
 * Tests a small dialog that lets the user pick one entry from a list. The caller fills a state
 * with title, label, entries and starting index, calls ShowState, and reads ChosenIndex once the
 * dialog is closed. Choose wraps these steps in one modal call. An index of -1 means that nothing
 * was chosen.
 */
#include "common/QtPrinters.h"
#include "common/ScopedLocalizer.h"
#include "dialogs/format/DlgItemList.h"

#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

const QStringList kSeparators{"Line break", "Tab", "Semicolon", "Comma"};

} // namespace

// A list and its starting index with the row expected to be selected on opening. The same number
// is expected from ChosenIndex after OK, with -1 for none.
struct ItemListCase
{
    const char *name;
    QStringList items;
    int initialIndex;
    int selectedOnOpen;
};

class ItemListOpening : public testing::TestWithParam<ItemListCase>
{
};

TEST_P(ItemListOpening, SelectsTheGivenEntryOrTheFirst)
{
    const ItemListCase &c = GetParam();
    TScopedLocalizer english;
    TfrmItemList dialog;
    dialog.State() = TItemListState{"Convert", "&Separator", c.items, c.initialIndex};
    dialog.ShowState();
    auto *list = dialog.findChild<QListWidget *>("lstList");
    ASSERT_TRUE(list);
    EXPECT_EQ(list->currentRow(), c.selectedOnOpen);
    EXPECT_EQ(dialog.windowTitle(), QString("Convert"));
    // The & of the label only marks its shortcut key, so the name given to screen readers leaves
    // it out.
    EXPECT_EQ(list->accessibleName(), QString("Separator"));
    dialog.findChild<QPushButton *>("btnOk")->click();
    EXPECT_EQ(dialog.ChosenIndex(), c.selectedOnOpen);
}

// With four entries the valid indexes are 0 to 3, so 7 and -1 both fall back to row 0. An empty
// list has no row to fall back to and gives -1 even after OK.
INSTANTIATE_TEST_SUITE_P(Entries, ItemListOpening,
                         testing::Values(ItemListCase{"givenEntry", kSeparators, 2, 2},
                                         ItemListCase{"outOfRangeTakesFirst", kSeparators, 7, 0},
                                         ItemListCase{"negativeTakesFirst", kSeparators, -1, 0},
                                         ItemListCase{"emptyListChoosesNothing", {}, 0, -1}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(ItemListDialog, CancelAndEscapeGiveMinusOneAfterAnotherEntryWasSelected)
{
    TScopedLocalizer english;
    for (const bool byEscape : {false, true}) {
        TfrmItemList dialog;
        dialog.State() = TItemListState{"Convert", "Separator", kSeparators, 0};
        dialog.ShowState();
        dialog.show();
        auto *list = dialog.findChild<QListWidget *>("lstList");
        // Moves the selection off the starting entry first, so that -1 shows the result comes from
        // cancelling and not from the current row.
        QTest::keyClick(list, Qt::Key_Down);
        EXPECT_EQ(list->currentRow(), 1);
        if (byEscape) {
            QTest::keyClick(list, Qt::Key_Escape);
        } else {
            dialog.findChild<QPushButton *>("btnCancel")->click();
        }
        EXPECT_EQ(dialog.result(), QDialog::Rejected) << (byEscape ? "Esc" : "Cancel");
        EXPECT_EQ(dialog.ChosenIndex(), -1) << (byEscape ? "Esc" : "Cancel");
    }
}

TEST(ItemListDialog, ChooseRunsModallyAndDoubleClickTakesTheEntry)
{
    TScopedLocalizer english;
    // Choose blocks until the dialog closes, so the user's part is queued beforehand and runs
    // inside the dialog's own event loop, when it is the active modal widget.
    QTimer::singleShot(0, [] {
        auto *dialog = qobject_cast<TfrmItemList *>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        auto *list = dialog->findChild<QListWidget *>("lstList");
        QListWidgetItem *item = list->item(3);
        list->setCurrentItem(item);
        // Emitted directly instead of through mouse events, which would need the position of the
        // row on screen. It accepts the entry and ends the call to Choose below.
        emit list->itemDoubleClicked(item);
    });
    EXPECT_EQ(TfrmItemList::Choose(nullptr, "Convert", "Separator", kSeparators), 3);
}
