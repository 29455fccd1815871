#include "app/documents/DocumentSplit.h"

#include "CommandWindowFixture.h"
#include "app/documents/DlgSplitDoc.h"
#include "app/documents/DocumentRoads.h"
#include "common/ScopedLocalizer.h"
#include "platform/richview/model/RVStyle.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// ----- the heading tree

struct TPlaceCase
{
    const char *name;
    QList<int> levels;  // one heading per level; negative: a heading of that level without text
    QList<int> parents; // of the nodes made, as indices of the nodes
};

class SplitHeadingPlacement : public testing::TestWithParam<TPlaceCase>
{
};

TEST_P(SplitHeadingPlacement, HangsEachHeadingByTheLevelBeforeIt)
{
    QList<TSplitHeadingPara> paras;
    for (int level : GetParam().levels) {
        const bool empty = level < 0;
        paras.append({empty ? QString() : QStringLiteral("h"), std::abs(level), int(paras.size())});
    }
    QList<int> parents;
    for (const TSplitHeading &node : PlaceSplitHeadings(paras)) {
        parents.append(node.Parent);
    }
    EXPECT_EQ(parents, GetParam().parents);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, SplitHeadingPlacement,
    testing::Values(TPlaceCase{"DeeperIsAChildOfTheLastNode", {1, 2, 3}, {-1, 0, 1}},
                    TPlaceCase{"SameLevelIsASibling", {1, 2, 2}, {-1, 0, 0}},
                    TPlaceCase{"ShallowerByOneGoesUpOnce", {1, 2, 3, 2}, {-1, 0, 1, 0}},
                    TPlaceCase{"ShallowerByTwoGoesUpTwice", {1, 2, 3, 1}, {-1, 0, 1, -1}},
                    TPlaceCase{"WayUpEndsAtTheRoot", {2, 3, 1}, {-1, 0, -1}},
                    TPlaceCase{"DeeperByTwoIsStillAChild", {1, 3}, {-1, 0}},
                    TPlaceCase{"EmptyHeadingSetsTheLevel", {1, -2, 2}, {-1, -1}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(SplitHeadingParas, OffersLevelsOneToThreeWithTheirTextItemsJoined)
{
    TRVDocument doc;
    TRVStyle &style = doc.Style();
    auto level = [&style](int outline) {
        TParaInfo para;
        para.OutlineLevel = outline;
        return style.FindOrAddParaStyle(para);
    };
    TRVData body = doc.Body();
    body.Clear();
    body.AddText("Title", 0, level(1));
    body.AddText(" part", 0); // same paragraph
    body.AddText("Text", 0, 0);
    body.AddText("Deep", 0, level(4));
    body.AddText("", 0, level(2));
    body.AddText("Section", 0, level(3));

    QStringList found;
    const QList<TSplitHeadingPara> paras = SplitHeadingParas(body, style);
    for (const TSplitHeadingPara &para : paras) {
        found << QStringLiteral("%1:%2").arg(para.Text).arg(para.Level);
    }
    EXPECT_EQ(found, QStringList({"Title part:1", ":2", "Section:3"}));
    EXPECT_EQ(paras.first().ItemNo, 0);
}

// ----- numbers, ranges and names

TEST(NextVolumeNumber, FillsTheFirstGapOrCountsOn)
{
    EXPECT_EQ(NextVolumeNumber({}), 1);
    EXPECT_EQ(NextVolumeNumber({1, 2, 3}), 4);
    EXPECT_EQ(NextVolumeNumber({1, 3}), 2);
    EXPECT_EQ(NextVolumeNumber({kSplitFirstPages, 2, kSplitLastPages}), 1);
    EXPECT_EQ(NextVolumeNumber({kSplitFirstPages, 1, 2, kSplitLastPages}), 3);
}

struct TPlanCase
{
    const char *name;
    QList<TSplitEntry> entries;
    TSplitRange firstPages;
    TSplitRange lastPages;
    QList<TSplitVolume> volumes;
};

class SplitPlan : public testing::TestWithParam<TPlanCase>
{
};

TEST_P(SplitPlan, RangesRunToTheNextListedHeading)
{
    const TPlanCase &c = GetParam();
    const TSplitPlan plan = PlanSplit(c.entries, 99);
    EXPECT_EQ(plan.FirstPages, c.firstPages);
    EXPECT_EQ(plan.LastPages, c.lastPages);
    EXPECT_EQ(plan.Volumes, c.volumes);
}

constexpr TSplitRange kNone{};

INSTANTIATE_TEST_SUITE_P(
    Entries, SplitPlan,
    testing::Values(
        TPlanCase{"VolumesOnly", {{1, 0}, {2, 40}}, kNone, kNone, {{1, {0, 39}}, {2, {40, 99}}}},
        TPlanCase{"FirstAndLastPages",
                  {{kSplitFirstPages, 0}, {1, 10}, {2, 50}, {kSplitLastPages, 90}},
                  {0, 9},
                  {90, 99},
                  {{1, {10, 49}}, {2, {50, 89}}}},
        // An entry without heading makes no volume and ends no range.
        TPlanCase{"EntryWithoutHeading",
                  {{1, 5}, {2, -1}, {3, 60}},
                  kNone,
                  kNone,
                  {{1, {5, 59}}, {3, {60, 99}}}},
        TPlanCase{"LastPagesWithoutHeadingTakeNoPart",
                  {{1, 0}, {kSplitLastPages, -1}},
                  kNone,
                  kNone,
                  {{1, {0, 99}}}},
        // Listed out of document order: each still ends before the next listed heading.
        TPlanCase{
            "HeadingsOutOfOrder", {{1, 50}, {2, 10}}, kNone, kNone, {{1, {50, 9}}, {2, {10, 99}}}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(VolumeNames, GoBeforeTheFinalExtensionWithPercentKept)
{
    const struct
    {
        const char *file;
        const char *volume2;
    } cases[] = {
        {"/docs/book.tvd", "book_vol2.tvd"},
        {"/docs/book", "book_vol2"},
        {"/docs/a.tvd.b.tvd", "a.tvd.b_vol2.tvd"},
        {"/docs/50%d off.tvd", "50%d off_vol2.tvd"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(VolumeName(VolumeNamePattern(c.file), 2), QString(c.volume2)) << c.file;
    }
}

// ----- the dialog

class SplitDialog : public testing::Test
{
protected:
    void SetUp() override
    {
        fEditor.SetDocType(dtPrintRich);
        TRVDocument &doc = *fEditor.Document();
        TParaInfo h1;
        h1.OutlineLevel = 1;
        TParaInfo h2;
        h2.OutlineLevel = 2;
        const int level1 = doc.Style().FindOrAddParaStyle(h1);
        const int level2 = doc.Style().FindOrAddParaStyle(h2);
        TRVData body = doc.Body();
        body.Clear();
        body.AddText("One", 0, level1);
        body.AddText("text", 0, 0);
        body.AddText("One.a", 0, level2);
        body.AddText("Two", 0, level1);
        fEditor.Format();
        fDialog.srv = &fEditor;
        fDialog.FormShow();
    }
    QStringList Volumes() const
    {
        QStringList texts;
        for (int i = 0; i < fDialog.tvwVolumes->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *entry = fDialog.tvwVolumes->topLevelItem(i);
            texts << entry->text(0) + (entry->childCount() ? "/" + entry->child(0)->text(0) : "");
        }
        return texts;
    }
    QTreeWidgetItem *Heading(int top, int child = -1) const
    {
        QTreeWidgetItem *node = fDialog.tvwHeadings->topLevelItem(top);
        return child < 0 ? node : node->child(child);
    }

    TScopedLocalizer fTexts;
    TSRichViewEditor fEditor;
    TfrmSplitDoc fDialog;
};

TEST_F(SplitDialog, HeadingTreeShowsTextAndPage)
{
    ASSERT_EQ(fDialog.tvwHeadings->topLevelItemCount(), 2);
    EXPECT_EQ(Heading(0)->text(0), QString("One (page 1)"));
    EXPECT_EQ(Heading(0, 0)->text(0), QString("One.a (page 1)"));
    EXPECT_EQ(Heading(1)->text(0), QString("Two (page 1)"));
    EXPECT_EQ(fDialog.windowTitle(), QString("Split document"));
    EXPECT_EQ(fDialog.tvwHeadings->accessibleName(), QString("Document structure"));
    EXPECT_EQ(fDialog.tvwVolumes->accessibleName(), QString("Volumes"));
    EXPECT_FALSE(fDialog.btnAdd->isEnabled());
    EXPECT_FALSE(fDialog.btnRemove->isEnabled());
}

TEST_F(SplitDialog, VolumesAreNumberedSortedAndGiveTheirHeadingsBack)
{
    fDialog.btnNewLastPage->click();
    EXPECT_FALSE(fDialog.btnNewLastPage->isEnabled());
    fDialog.btnNew->click();
    fDialog.btnNew->click();
    fDialog.btnNew->click();
    fDialog.btnNewFirstPage->click();
    EXPECT_EQ(Volumes(),
              QStringList({"First pages", "Volume 1", "Volume 2", "Volume 3", "Last pages"}));

    // Volume 2 starts at "Two"; the heading is then taken.
    fDialog.tvwVolumes->setCurrentItem(fDialog.tvwVolumes->topLevelItem(2));
    fDialog.tvwHeadings->setCurrentItem(Heading(1));
    ASSERT_TRUE(fDialog.btnAdd->isEnabled());
    fDialog.btnAdd->click();
    EXPECT_TRUE(Heading(1)->isDisabled());
    EXPECT_FALSE(fDialog.btnAdd->isEnabled());

    // Removing volume 2 frees its heading; New volume fills the gap, sorted back in place.
    fDialog.tvwVolumes->setCurrentItem(fDialog.tvwVolumes->topLevelItem(2));
    fDialog.btnRemove->click();
    EXPECT_FALSE(Heading(1)->isDisabled());
    fDialog.btnNew->click();
    EXPECT_EQ(Volumes(),
              QStringList({"First pages", "Volume 1", "Volume 2", "Volume 3", "Last pages"}));
    EXPECT_EQ(fDialog.tvwVolumes->currentItem()->text(0), QString("Volume 2"));

    fDialog.tvwVolumes->setCurrentItem(fDialog.tvwVolumes->topLevelItem(4));
    fDialog.btnRemove->click();
    EXPECT_TRUE(fDialog.btnNewLastPage->isEnabled());
}

TEST_F(SplitDialog, KeysAddRemoveAndSwitchTrees)
{
    fDialog.show();
    fDialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&fDialog));
    fDialog.btnNew->click();
    fDialog.tvwHeadings->setFocus();
    fDialog.tvwHeadings->setCurrentItem(Heading(0, 0));
    QTest::keyClick(fDialog.tvwHeadings, Qt::Key_Return);
    EXPECT_EQ(Volumes(), QStringList({"Volume 1/One.a (page 1)"}));
    EXPECT_EQ(fDialog.Entries().first().HeadingItem, 2);
    EXPECT_TRUE(fDialog.isVisible()) << "Enter adds, it does not close";

    // Another heading replaces the entry's one.
    fDialog.tvwVolumes->setCurrentItem(fDialog.tvwVolumes->topLevelItem(0));
    fDialog.tvwHeadings->setCurrentItem(Heading(1));
    QTest::keyClick(fDialog.tvwHeadings, Qt::Key_Return);
    EXPECT_EQ(Volumes(), QStringList({"Volume 1/Two (page 1)"}));
    EXPECT_FALSE(Heading(0, 0)->isDisabled());

    QTest::keyClick(fDialog.tvwHeadings, Qt::Key_F6);
    EXPECT_TRUE(fDialog.tvwVolumes->hasFocus());
    QTest::keyClick(fDialog.tvwVolumes, Qt::Key_F6);
    EXPECT_TRUE(fDialog.tvwHeadings->hasFocus());

    fDialog.tvwVolumes->setCurrentItem(fDialog.tvwVolumes->topLevelItem(0));
    QTest::keyClick(fDialog.tvwVolumes, Qt::Key_Delete);
    EXPECT_EQ(Volumes(), QStringList());
    EXPECT_FALSE(fDialog.btnRemove->isEnabled());
    EXPECT_FALSE(Heading(1)->isDisabled());
}

// ----- splitting in the window

class SplitCommand : public CommandWindow
{
protected:
    // A print document of three headed parts, each heading followed by one paragraph.
    TSRichViewEditor *Book(const QString &name)
    {
        TSRichViewEditor *tab
            = fWindow->AddDocumentTab(fRoot.filePath(name), aemNone, dtPrintRich, 1);
        TRVDocument &doc = *tab->Document();
        TParaInfo h1;
        h1.OutlineLevel = 1;
        const int heading = doc.Style().FindOrAddParaStyle(h1);
        TRVData body = doc.Body();
        body.Clear();
        for (const char *part : {"Title", "One", "Two", "Notes"}) {
            body.AddText(part, 0, heading);
            body.AddText(QStringLiteral("%1 text").arg(part), 0, 0);
        }
        tab->Format();
        tab->SetModified(false);
        return tab;
    }
};

TEST_F(SplitCommand, EveryVolumeHoldsTheFirstPagesItsRangeAndTheLastPages)
{
    fWindow->SetPrinterCheck([] { return true; });
    TSRichViewEditor *book = Book(QStringLiteral("my%dbook.tvd"));
    const QString before = BodyText(book);
    const int made = fWindow->SplitDocument(
        *book, {{kSplitFirstPages, 0}, {1, 2}, {2, -1}, {3, 4}, {kSplitLastPages, 6}});
    ASSERT_EQ(made, 2);
    ASSERT_EQ(Tabs()->Count(), 3);
    EXPECT_EQ(BodyText(book), before) << "the source stays";

    const struct
    {
        const char *name;
        const char *text;
    } volumes[] = {
        {"my%dbook_vol1.tvd", "Title\nTitle text\nOne\nOne text\nNotes\nNotes text"},
        {"my%dbook_vol3.tvd", "Title\nTitle text\nTwo\nTwo text\nNotes\nNotes text"},
    };
    for (int i = 0; i < 2; ++i) {
        TSRichViewEditor *volume = Tabs()->GetEditor(i + 1);
        EXPECT_EQ(QFileInfo(volume->FileName()).fileName(), QString(volumes[i].name));
        EXPECT_EQ(BodyText(volume), QString(volumes[i].text));
        EXPECT_EQ(volume->DocType(), dtPrintRich);
        EXPECT_TRUE(volume->Modified());
        EXPECT_EQ(Tabs()->TabBar()->tabData(i + 1).toInt(), kImageModified);
    }
    EXPECT_TRUE(Tabs()->DefaultFileName().startsWith("Document"))
        << "the default name is the tab set's own again";
}

TEST_F(SplitCommand, NoTabFromTheNewCommandStopsTheSplit)
{
    fWindow->SetPrinterCheck([] { return false; });
    TSRichViewEditor *book = Book(QStringLiteral("book.tvd"));
    EXPECT_EQ(fWindow->SplitDocument(*book, {{1, 0}, {2, 4}}), 0);
    EXPECT_EQ(Tabs()->Count(), 1);
}

TEST_F(SplitCommand, MenuItemIsOnForEveryEditableKind)
{
    for (TEditorDocType kind : {dtPrintRich, dtPrintText, dtBrailleRich, dtBraillePlain}) {
        Source(kind, {"text"});
        ActivateActions();
        EXPECT_TRUE(fWindow->MenuItem("mnuSplitDoc")->isEnabled()) << int(kind);
    }
}

} // namespace
