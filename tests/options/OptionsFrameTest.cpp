/*
 * Checks the options dialog in two layers. The first tests call the node table, the write-back
 * order, the visit record, the landmark functions and the key filters directly and open no dialog.
 * The later ones open a dialog through the shared fixture, move it with ShowNode or key presses,
 * and read the result from the focus, the page stack and the visit record. Both layers use the
 * same node indexes, so a node moved in the table changes the expected values here too.
 */
#include "options/OptionsFrame.h"

#include "OptionsFixture.h"
#include "common/QtPrinters.h"
#include "common/RecordingSpeaker.h"
#include "options/OptionsTexts.h"

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QStackedWidget>
#include <QTest>
#include <QTreeWidget>

namespace {

// One expected row of the node table. The index is both the position looked up and the value the
// row must hold, and the name becomes the test's suffix, so it must be unique and made of letters,
// digits or underscores.
struct NodeCase
{
    const char *name;
    int index;
    const char *page; // nullptr: a group header shows no page
    TOptionsFiller filler;
};

class OptionsFrameNodes : public testing::TestWithParam<NodeCase>
{
};

TEST_P(OptionsFrameNodes, EachIndexNamesItsPageAndFiller)
{
    const NodeCase &c = GetParam();
    const TOptionsNode &node = OptionsNodes().at(c.index);
    // The table is addressed by position, and children find their header by Parent in the same
    // way, so a row whose Index differs from its position would lead to the wrong page.
    EXPECT_EQ(node.Index, c.index);
    // Converting to QString compares the text instead of the pointers. A null page becomes an
    // empty string on both sides, so a header matches a header.
    EXPECT_EQ(node.Page ? QString(node.Page) : QString(), c.page ? QString(c.page) : QString());
    EXPECT_EQ(node.Filler, c.filler);
}

using F = TOptionsFiller;
INSTANTIATE_TEST_SUITE_P(
    Nodes, OptionsFrameNodes,
    testing::Values(NodeCase{"general", 0, "tabGeneral", F::General},
                    NodeCase{"embosser", 1, "tabEmbosser", F::Embosser},
                    NodeCase{"tables", 2, "tabTranslationTables", F::TranslationTables},
                    NodeCase{"tactile", 3, "tabTactileGraphic", F::TactileGraphic},
                    NodeCase{"mathHeader", 4, nullptr, F::None},
                    NodeCase{"mathSpeech", 6, "tabSpeech", F::Math},
                    NodeCase{"stylesHeader", 8, nullptr, F::None},
                    NodeCase{"tableStyles", 13, "tabTable", F::Styles},
                    NodeCase{"musicHeader", 14, nullptr, F::None},
                    NodeCase{"musicProfiles", 15, "tabProfiles", F::Music},
                    NodeCase{"musicNavMode", 21, "tabNavMode", F::Music},
                    NodeCase{"thirdParty", 22, "tabThirdPartyApp", F::ThirdPartyApp}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(OptionsFrameNodes, SubPagesCountFromZeroUnderTheirHeader)
{
    for (const TOptionsNode &node : OptionsNodes()) {
        if (node.Parent >= 0) {
            // Children must follow their header without a gap. A child at index 6 under parent 4
            // has sub-page 6 - 4 - 1 = 1, and the first child, at 5, has 0.
            EXPECT_EQ(node.SubPage, node.Index - node.Parent - 1) << node.Index;
            // A node used as a parent must itself be a header, which has no top page of its own
            // and holds -1 there.
            EXPECT_EQ(OptionsNodes().at(node.Parent).TopPage, -1) << node.Index;
        }
    }
    // The write-back order: General first, the music pages last.
    EXPECT_EQ(OptionsWriteBackOrder().front(), F::General);
    EXPECT_EQ(OptionsWriteBackOrder().at(1), F::ThirdPartyApp);
    EXPECT_EQ(OptionsWriteBackOrder().back(), F::Music);
}

TEST(OptionsFrameVisits, AFillerRunsOnceAndNothingFillsAHeader)
{
    // Visit returns true only on the first call for a filler, which lets a caller fill the page
    // exactly then. Visited only asks and records nothing. None is refused even the first time, so
    // a header can be passed in like any other node.
    TOptionsVisits visits;
    EXPECT_TRUE(visits.Visit(F::Styles));
    EXPECT_FALSE(visits.Visit(F::Styles));
    EXPECT_TRUE(visits.Visited(F::Styles));
    EXPECT_FALSE(visits.Visited(F::Math));
    EXPECT_FALSE(visits.Visit(F::None));
}

// F6 on the Transcription page: the tree, then the page's six landmarks, around again.
TEST(OptionsFrameLandmarks, TranscriptionPageCyclesThroughItsLandmarks)
{
    // PageLandmarks does not include the tree, so it is put in front by hand. That makes position
    // 0 the tree and gives a cycle of seven.
    QStringList cycle{"tvwNavigation"};
    cycle += PageLandmarks("tabTranscription");
    const QStringList expected{"tvwNavigation",   "chkListSymbols", "chkApplyTieSign",
                               "cboInAccordMode", "cboDepthStem",   "chkListDoubling",
                               "cboFullMeasure"};
    ASSERT_EQ(cycle, expected);
    int at = 0;
    QStringList visited;
    // Seven presses go once round the seven entries: from 0 through 1 to 6, and the last press
    // wraps to 0, the tree.
    for (int press = 0; press < 7; ++press) {
        at = NextLandmark(int(cycle.size()), at, false);
        visited.append(cycle.at(at));
    }
    EXPECT_EQ(visited,
              (QStringList{"chkListSymbols", "chkApplyTieSign", "cboInAccordMode", "cboDepthStem",
                           "chkListDoubling", "cboFullMeasure", "tvwNavigation"}));
    EXPECT_EQ(cycle.at(NextLandmark(int(cycle.size()), 0, true)), "cboFullMeasure");
    // From a control outside the cycle: forwards to the tree, backwards to the last.
    EXPECT_EQ(NextLandmark(int(cycle.size()), -1, false), 0);
    EXPECT_EQ(NextLandmark(int(cycle.size()), -1, true), 6);
    // An empty cycle has nowhere to go, so the answer is -1 and must not be used as an index.
    EXPECT_EQ(NextLandmark(0, -1, false), -1);
}

TEST(OptionsFrameLandmarks, TablePageFollowsItsLayoutPage)
{
    // The second argument names the layout page being shown, which decides the landmarks that
    // follow. value(1) gives an empty string when the list is too short, so a missing landmark
    // fails the comparison instead of reading past the end.
    EXPECT_EQ(PageLandmarks("tabTable", "tabRowOnParagraph").value(1), "cboRowStyle");
    EXPECT_EQ(PageLandmarks("tabTable", "tabCellOnParagraph").value(1), "cboFirstCellStyle");
    EXPECT_EQ(PageLandmarks("tabTable", "tabPrintTable").value(1), "edtHeaderLine");
    EXPECT_TRUE(PageLandmarks("tabGeneral").isEmpty());
}

TEST(OptionsFrameKeys, DotNumberFieldsTakeOnlyDotDigitsAndDashes)
{
    for (const char c : QByteArray("0123456-")) {
        if (c) {
            EXPECT_TRUE(DotNumberCharAccepted(QLatin1Char(c))) << c;
        }
    }
    for (const char c : QByteArray("789a ,.+")) {
        if (c) {
            EXPECT_FALSE(DotNumberCharAccepted(QLatin1Char(c))) << c;
        }
    }
    // The two filters differ both ways: the dash passes only in dot-number fields, and 7 passes
    // only in spin boxes.
    EXPECT_FALSE(SpinCharAccepted(QLatin1Char('-')));
    EXPECT_TRUE(SpinCharAccepted(QLatin1Char('7')));
}

using OptionsFrameDialog = OptionsFixture;

TEST_F(OptionsFrameDialog, OpensOnGeneralWithTheTreeFocused)
{
    auto dialog = OpenDialog();
    EXPECT_EQ(dialog->CurrentNode(), 0);
    EXPECT_TRUE(dialog->findChild<QTreeWidget *>("tvwNavigation")->hasFocus());
    // Opening already counts as a visit to General, while the other page asked about here stays
    // unvisited until it is shown.
    EXPECT_TRUE(dialog->Visited(F::General));
    EXPECT_FALSE(dialog->Visited(F::ThirdPartyApp));
    EXPECT_EQ(dialog->windowTitle(), "Options");
}

// OK at once writes back General only, and General's values as they were: the copy saves to
// the very bytes the settings save to.
TEST_F(OptionsFrameDialog, OkAtOnceChangesNoSetting)
{
    const QByteArray profiles = ReadBytes(fProfileFile);
    auto dialog = OpenDialog();
    const QByteArray before = SavedBytes(fSettings);
    dialog->WriteBack();
    // Comparing the saved bytes covers every setting that is saved, so a value changed by the
    // round trip through the General page shows up without being named here.
    EXPECT_EQ(SavedBytes(dialog->Config()), before);
    EXPECT_EQ(ReadBytes(fProfileFile), profiles);
}

TEST_F(OptionsFrameDialog, AGroupHeaderShowsNoPage)
{
    auto dialog = OpenDialog();
    auto *pages = dialog->findChild<QStackedWidget *>("pagOptions");
    // A real page is shown first, so that the switch to the empty page at node 4 is a visible
    // change. The Math filler must not run just because the header above its pages was selected.
    dialog->ShowNode(22);
    EXPECT_EQ(pages->currentWidget()->objectName(), "tabThirdPartyApp");
    EXPECT_TRUE(dialog->Visited(F::ThirdPartyApp));
    dialog->ShowNode(4);
    EXPECT_EQ(pages->currentWidget()->objectName(), "tabNone");
    EXPECT_FALSE(dialog->Visited(F::Math));
}

TEST_F(OptionsFrameDialog, HelpLineFollowsTheFocusAndF1SpeaksIt)
{
    TScopedScreenReader speech;
    auto dialog = OpenDialog();
    auto *edit = dialog->findChild<QLineEdit *>("edtDateTimeFormat");
    edit->setFocus();
    QApplication::processEvents();
    const QString hint = OptionsHint(edit);
    // An empty hint would let the next comparison pass with no help text at all.
    ASSERT_FALSE(hint.isEmpty());
    EXPECT_EQ(dialog->HelpText(), hint);
    QTest::keyClick(edit, Qt::Key_F1);
    EXPECT_EQ(speech.Spoken(), QStringList{hint});
}

TEST_F(OptionsFrameDialog, F6TogglesBetweenTreeAndPageWithoutLandmarks)
{
    auto dialog = OpenDialog();
    auto *tree = dialog->findChild<QTreeWidget *>("tvwNavigation");
    QTest::keyClick(tree, Qt::Key_F6);
    // Which control gets the focus is left open; it only has to lie inside the General page. The
    // second F6 is sent to that control, because a key press goes to the focused widget.
    QWidget *first = QApplication::focusWidget();
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, tree);
    EXPECT_TRUE(dialog->findChild<QWidget *>("tabGeneral")->isAncestorOf(first));
    QTest::keyClick(first, Qt::Key_F6);
    EXPECT_EQ(QApplication::focusWidget(), tree);
}

// What a screen reader reads for each input control of every page that can be shown.
TEST_F(OptionsFrameDialog, EveryVisibleControlHasAnAccessibleName)
{
    auto dialog = OpenDialog();
    auto *tree = dialog->findChild<QTreeWidget *>("tvwNavigation");
    for (const TOptionsNode &node : OptionsNodes()) {
        // The walk below looks for the tree item whose user data holds this node's index. The
        // first top-level item is only the starting value.
        QTreeWidgetItem *item = tree->topLevelItem(0);
        for (QTreeWidgetItemIterator it(tree); *it; ++it) {
            if ((*it)->data(0, Qt::UserRole).toInt() == node.Index) {
                item = *it;
            }
        }
        // Headers have no page and disabled items cannot be chosen, so neither has controls to
        // read.
        if (!node.Page || item->isDisabled()) {
            continue;
        }
        dialog->ShowNode(node.Index);
        QApplication::processEvents();
        QWidget *page = dialog->findChild<QWidget *>(node.Page);
        ASSERT_NE(page, nullptr) << node.Page;
        const QList<QWidget *> controls = page->findChildren<QWidget *>();
        for (QWidget *control : controls) {
            // Spin boxes and editable combo boxes contain a line edit of their own. That inner
            // edit is left out because its parent is already checked as the control that carries
            // the name.
            const bool input = qobject_cast<QComboBox *>(control)
                               || qobject_cast<QAbstractSpinBox *>(control)
                               || qobject_cast<QCheckBox *>(control)
                               || (qobject_cast<QLineEdit *>(control)
                                   && !qobject_cast<QAbstractSpinBox *>(control->parentWidget())
                                   && !qobject_cast<QComboBox *>(control->parentWidget()))
                               || qobject_cast<QListWidget *>(control);
            // Visibility is tested after the page has been shown and events have run, so controls
            // on a hidden sub-page are passed over here.
            if (!input || !control->isVisible()) {
                continue;
            }
            // A check box is read by its own text, every other control by the label's text.
            auto *box = qobject_cast<QCheckBox *>(control);
            EXPECT_FALSE(box ? box->text().isEmpty() : control->accessibleName().isEmpty())
                << node.Page << " " << control->objectName().toStdString();
        }
    }
}

} // namespace
