/*
 * Runs the table and object dialogs without showing them: each test fills a dialog through Init, a
 * setter or its State(), finds controls by object name, operates them and reads the result back.
 * For dialogs with a State(), ShowState copies the state into the controls and has to follow the
 * changes to it. One recurring rule is that OK without an edit returns the value that was given.
 * The split and merge work is also tested on a real table through TSplitCellsState alone, and the
 * last test looks at the labels of all combo boxes.
 */
#include "common/QtPrinters.h"
#include "common/ScopedLocalizer.h"
#include "dialogs/format/DlgFillColor.h"
#include "dialogs/format/DlgInsTable.h"
#include "dialogs/format/DlgItemList.h"
#include "dialogs/format/DlgObjPosition.h"
#include "dialogs/format/DlgSplitCells.h"
#include "dialogs/format/DlgTableProp.h"
#include "dialogs/format/DlgTableSort.h"
#include "dialogs/format/FormatControls.h"
#include "platform/richview/model/RVDocument.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace {

// The search covers nested children too, and it depends on object names, so renaming a control in
// a dialog breaks these tests. The name is printed when nothing matches.
template <typename T> T *Control(QWidget &dialog, const char *name)
{
    T *control = dialog.findChild<T *>(QLatin1String(name));
    EXPECT_NE(control, nullptr) << name;
    return control;
}

// 378 pixels at 96 per inch are 100.01 millimetres.
constexpr int kLengthPixels = 378;

} // namespace

struct InsertWidthCase
{
    const char *name;
    // One number holds three modes: 0 is automatic, a negative value is a percentage and a
    // positive one is a length in pixels. So -50 is 50 per cent and 378 is 378 pixels.
    int bestWidth;
    const char *radio; // the one checked
    bool fieldsEnabled;
    int unitIndex; // 0 per cent, 1 millimetres
    QString shown;
};

class InsertTableWidth : public testing::TestWithParam<InsertWidthCase>
{
};

TEST_P(InsertTableWidth, OpensOnItsModeAndReadsBackUnchanged)
{
    const InsertWidthCase &c = GetParam();
    TScopedLocalizer english;
    TfrmInsertTable dialog(nullptr, rvuMillimeters, rvuPixels);
    // The last argument is the width that fills the editor; it plays no part in the values
    // expected here.
    dialog.Init(3, 4, c.bestWidth, 500);
    EXPECT_TRUE(Control<QRadioButton>(dialog, c.radio)->isChecked());
    auto *width = Control<TRVSpinEdit>(dialog, "spnWidth");
    auto *unit = Control<QComboBox>(dialog, "cboUnit");
    EXPECT_EQ(width->isEnabled(), c.fieldsEnabled);
    EXPECT_EQ(unit->isEnabled(), c.fieldsEnabled);
    // For the automatic and window modes the fields are disabled, so their contents are not
    // compared and the table holds placeholders.
    if (c.fieldsEnabled) {
        EXPECT_EQ(unit->currentIndex(), c.unitIndex);
        EXPECT_EQ(width->text(), c.shown);
    }
    Control<QPushButton>(dialog, "btnOk")->click();
    // The length survives the rounding of the display: 100.01 millimetres / 25.4 * 96 is 377.99,
    // which rounds back to 378 pixels.
    EXPECT_EQ(dialog.BestWidth(), c.bestWidth);
    EXPECT_EQ(dialog.Rows(), 3);
    EXPECT_EQ(dialog.Columns(), 4);
}

// -100 could also be shown as a custom 100 per cent, but it must open on the fit window button.
INSTANTIATE_TEST_SUITE_P(
    Widths, InsertTableWidth,
    testing::Values(InsertWidthCase{"automatic", 0, "radAutoSize", false, 0, ""},
                    InsertWidthCase{"fitWindow", -100, "radFitWindow", false, 0, ""},
                    InsertWidthCase{"halfInPerCent", -50, "radCustomSize", true, 0, "50"},
                    InsertWidthCase{"lengthInMillimetres", kLengthPixels, "radCustomSize", true, 1,
                                    "100.01"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(InsertTableDialog, UnitChoiceResetsTheWidthAndATypedPerCentAboveAHundredIsAHundred)
{
    TScopedLocalizer english;
    TfrmInsertTable dialog(nullptr, rvuMillimeters, rvuPixels);
    dialog.Init(2, 2, -50, kLengthPixels);
    auto *width = Control<TRVSpinEdit>(dialog, "spnWidth");
    auto *unit = Control<QComboBox>(dialog, "cboUnit");
    unit->setCurrentIndex(1);
    // Qt sends activated when a user picks an entry, not when code sets the index, so the test
    // emits it itself.
    emit unit->activated(1);
    EXPECT_EQ(width->text(), QString("100.01")); // the width that fills the editor
    unit->setCurrentIndex(0);
    emit unit->activated(0);
    // Going back to per cent gives the full width, not the 50 the dialog was opened with.
    EXPECT_EQ(width->text(), QString("100"));
    // Typed just before OK: the field has not limited it yet.
    width->findChild<QLineEdit *>()->setText(QStringLiteral("150"));
    Control<QPushButton>(dialog, "btnOk")->click();
    // The typed 150 is limited to 100 when OK is pressed, then stored as a negative number because
    // the unit is per cent.
    EXPECT_EQ(dialog.BestWidth(), -100);
}

struct SplitEnablingCase
{
    const char *name;
    TRVCellRect merge; // merged before the dialog opens; invalid for none
    TRVCellRect selection;
    bool rows;
    bool cols;
    // Expected enabled state of the merge box; the underscore keeps it apart from the rectangle
    // above.
    bool merge_;
};

class SplitCellsEnabling : public testing::TestWithParam<SplitEnablingCase>
{
};

TEST_P(SplitCellsEnabling, FollowsTheMergedCellsOfTheSelection)
{
    const SplitEnablingCase &c = GetParam();
    TScopedLocalizer english;
    TRVDocument doc;
    doc.Body().Clear();
    TRVTable table = doc.Body().AddTable(3, 3);
    if (c.merge.IsValid()) {
        // The merge must come before SetItem, which works out from the table which spans the
        // selection contains.
        ASSERT_TRUE(table.MergeSelectedCells(c.merge));
    }
    TfrmSplitCells dialog;
    ASSERT_TRUE(dialog.State().SetItem(table, table.Normalized(c.selection)));
    dialog.ShowState();
    auto *rows = Control<QCheckBox>(dialog, "chkUnmergeRows");
    auto *cols = Control<QCheckBox>(dialog, "chkUnmergeCols");
    EXPECT_EQ(rows->isEnabled(), c.rows);
    // A box that can be used also starts ticked, so one expected value serves for both checks.
    EXPECT_EQ(rows->isChecked(), c.rows);
    EXPECT_EQ(cols->isEnabled(), c.cols);
    EXPECT_EQ(cols->isChecked(), c.cols);
    EXPECT_EQ(Control<QRadioButton>(dialog, "radUnmerge")->isEnabled(), c.rows || c.cols);
    EXPECT_EQ(Control<QCheckBox>(dialog, "chkMerge")->isEnabled(), c.merge_);
    // Splitting is the opening mode even when the selection could be unmerged.
    EXPECT_TRUE(Control<QRadioButton>(dialog, "radSplit")->isChecked());
}

// Rectangles read top row, left column, bottom row, right column: {0, 0, 0, 1} joins two cells of
// one row, so columns can be unmerged. In mergedDown the selection reaches row 2, taking in the
// merged cell and a plain one, so merging is possible; in mergedBoth it covers one merged cell and
// there is nothing to merge.
INSTANTIATE_TEST_SUITE_P(
    Selections, SplitCellsEnabling,
    testing::Values(SplitEnablingCase{"plainCell", {}, {1, 1, 1, 1}, false, false, false},
                    SplitEnablingCase{"plainCells", {}, {0, 0, 1, 1}, false, false, true},
                    SplitEnablingCase{
                        "mergedAcross", {0, 0, 0, 1}, {0, 0, 0, 0}, false, true, false},
                    SplitEnablingCase{"mergedDown", {0, 0, 1, 0}, {0, 0, 2, 0}, true, false, true},
                    SplitEnablingCase{"mergedBoth", {0, 0, 1, 1}, {0, 0, 0, 0}, true, true, false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(SplitCellsDialog, OneByOneWithMergeOnlyMergesAndUnmergeUndoesIt)
{
    TRVDocument doc;
    doc.Body().Clear();
    TRVTable table = doc.Body().AddTable(2, 3);
    TSplitCellsState state;
    state.SetItem(table, {0, 0, 1, 1});
    state.Cols = 1;
    state.Rows = 1;
    state.Merge = true;
    // Despite its name, GetItem applies the state to the table. The 2 by 2 block is merged first
    // and then split into one by one, which adds no rows or columns, so the table keeps its size
    // and the cell has spans of 2.
    ASSERT_TRUE(state.GetItem(table, {0, 0, 1, 1}));
    EXPECT_EQ(table.RowCount(), 2);
    EXPECT_EQ(table.ColCount(), 3);
    EXPECT_EQ(table.RowSpan(0, 0), 2);
    EXPECT_EQ(table.ColSpan(0, 0), 2);

    state.SetItem(table, {0, 0, 0, 0});
    state.Unmerge = true;
    state.UnmergeRows = true;
    // With rows alone chosen, the row span falls from 2 to 1 and the column span stays 2.
    state.UnmergeCols = false;
    ASSERT_TRUE(state.GetItem(table, {0, 0, 0, 0}));
    EXPECT_EQ(table.RowSpan(0, 0), 1);
    EXPECT_EQ(table.ColSpan(0, 0), 2);
}

TEST(TableSortDialog, RowRangeCountsFromOneAndSkipsAnExcludedHeading)
{
    TScopedLocalizer english;
    TfrmTableSort dialog;
    dialog.State().Columns = {"1: Name", "2"};
    // State rows count from zero, so 0 to 9 appears as 1 to 10 in the label.
    dialog.State().FirstRow = 0;
    dialog.State().LastRow = 9;
    dialog.ShowState();
    auto *label = Control<QLabel>(dialog, "lblRowsToSort");
    EXPECT_TRUE(label->text().contains("1 to 10")) << label->text().toStdString();
    // The label has to follow the box at once, without another ShowState.
    Control<QCheckBox>(dialog, "chkExcludeHeading")->setChecked(true);
    EXPECT_TRUE(label->text().contains("2 to 10")) << label->text().toStdString();

    // A range starting in the heading leaves it out, and the box cannot change that.
    TfrmTableSort forced;
    forced.State().Columns = {"1"};
    forced.State().HeadingForced = true;
    forced.State().LastRow = 4;
    forced.ShowState();
    auto *exclude = Control<QCheckBox>(forced, "chkExcludeHeading");
    EXPECT_TRUE(exclude->isChecked());
    EXPECT_FALSE(exclude->isEnabled());
    // SortFrom counts from zero like the other state rows, so 1 is the row just after the heading.
    EXPECT_EQ(forced.State().SortFrom(), 1);
}

TEST(ObjectPositionDialog, ChecksTheRadioOfItsValueAndKeepsAnUnknownOne)
{
    TScopedLocalizer english;
    TfrmObjPosition dialog;
    dialog.SetVAlign(rvvaAbsMiddle);
    EXPECT_TRUE(Control<QRadioButton>(dialog, "radMiddleToLineMiddle")->isChecked());
    EXPECT_EQ(dialog.GetVAlign(), rvvaAbsMiddle);
    Control<QRadioButton>(dialog, "radToRightSide")->click();
    EXPECT_EQ(dialog.GetVAlign(), rvvaRight);

    // No button stands for 7. The right side button is still checked from the click above, and Qt
    // ignores setChecked(false) on the checked button of an exclusive group, so clearing it takes
    // more than that call.
    dialog.SetVAlign(7);
    for (QRadioButton *radio : dialog.findChildren<QRadioButton *>()) {
        EXPECT_FALSE(radio->isChecked()) << radio->objectName().toStdString();
    }
    EXPECT_EQ(int(dialog.GetVAlign()), 7);
}

struct FillColorCase
{
    const char *name;
    // Three situations are kept apart: no value means that no colour was chosen, an invalid QColor
    // means no colour, and a valid one is a real colour.
    std::optional<QColor> color; // given to the dialog and read back untouched
    bool unchanged;              // the box shows "unchanged"
};

class FillColorBox : public testing::TestWithParam<FillColorCase>
{
};

// OK without touching the box gives back what it was given: no colour stays no colour, an
// unlisted colour keeps its value, and with no colour chosen the target keeps its own.
TEST_P(FillColorBox, KeepsWhatItWasGiven)
{
    const FillColorCase &c = GetParam();
    TScopedLocalizer english;
    TfrmFillColor dialog(nullptr, rvuPoints);
    dialog.State().Targets = {TFillColorState::fcText, TFillColorState::fcParagraph};
    dialog.State().Target = TFillColorState::fcParagraph;
    dialog.State().Color = c.color;
    dialog.ShowState();
    EXPECT_EQ(Control<TRVColorBox>(dialog, "cboFillColor")->Unchanged(), c.unchanged);
    Control<QPushButton>(dialog, "btnOK")->click();
    // Comparing the optionals catches a mix-up between an empty value and an invalid QColor, which
    // would otherwise both look like no colour.
    EXPECT_EQ(dialog.State().Color, c.color);
}

INSTANTIATE_TEST_SUITE_P(Colors, FillColorBox,
                         testing::Values(FillColorCase{"transparent", QColor(), false},
                                         FillColorCase{"named", QColor(255, 0, 0), false},
                                         FillColorCase{"unlisted", QColor(1, 2, 3), false},
                                         FillColorCase{"noneChosen", std::nullopt, true}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(FillColorDialog, EqualValuesAverageAndTheOpacityFollowsTheTarget)
{
    TScopedLocalizer english;
    TfrmFillColor dialog(nullptr, rvuPixels);
    // A reference to the dialog's own state, so it can be read after OK without fetching it again.
    TFillColorState &state = dialog.State();
    state.Targets
        = {TFillColorState::fcText, TFillColorState::fcParagraph, TFillColorState::fcTable};
    state.Target = TFillColorState::fcParagraph;
    // Indexed by the target's value, not by its place in Targets: the table is third there but
    // takes the fourth entry. The numbers are thousandths of a per cent, so 50000 shows as 50 and
    // 25500 as 25.5; -1 means there is no opacity.
    state.DefOpacities = {-1, 50000, -1, 25500};
    // Has to come after Target and DefOpacities are set, since it picks the opacity of the current
    // target.
    state.UpdateOpacity();
    state.SetPadding({3, 4, 4, 4}, {true, true, true, true}, rvstuPixels, rvuPixels);
    dialog.ShowState();
    auto *opacity = Control<TRVSpinEdit>(dialog, "spnOpacity");
    EXPECT_EQ(opacity->Value(), std::optional<double>(50));
    EXPECT_TRUE(Control<QGroupBox>(dialog, "grpTextMargin")->isEnabled());

    Control<QCheckBox>(dialog, "chkEqual")->setChecked(true);
    // The average of 3, 4, 4 and 4 is 3.75, and the expected 3 shows that the fraction is dropped,
    // not rounded up.
    EXPECT_EQ(Control<TRVSpinEdit>(dialog, "spnLeft")->Value(), std::optional<double>(3));
    EXPECT_EQ(Control<TRVSpinEdit>(dialog, "spnBottom")->Value(), std::optional<double>(3));
    // While equal, emptying one side empties the others.
    Control<TRVSpinEdit>(dialog, "spnTop")->SetIndeterminate();
    EXPECT_TRUE(Control<TRVSpinEdit>(dialog, "spnRight")->Indeterminate());

    auto *applyTo = Control<QComboBox>(dialog, "cboApplyTo");
    // The index is a position in Targets, so 2 is the table. Its text margins cannot be edited
    // here, unlike those of the paragraph.
    applyTo->setCurrentIndex(2);
    emit applyTo->activated(2);
    EXPECT_EQ(opacity->Value(), std::optional<double>(25.5));
    EXPECT_FALSE(Control<QGroupBox>(dialog, "grpTextMargin")->isEnabled());
    applyTo->setCurrentIndex(0);
    emit applyTo->activated(0);
    // The text target has -1, which must leave the field empty and disabled, not showing 0 or the
    // table's 25.5.
    EXPECT_TRUE(opacity->Indeterminate());
    EXPECT_FALSE(opacity->isEnabled());
    Control<QPushButton>(dialog, "btnOK")->click();
    EXPECT_EQ(state.Target, int(TFillColorState::fcText));
    // An empty opacity field reads back as -1, so after OK it is still distinct from an opacity of
    // 0.
    EXPECT_EQ(state.OpacityValue(), -1);
}

// On Linux a combo box is announced by the label bound to it beside it (Qt names the box by
// its value), so every combo box of the table and object dialogs needs such a label.
TEST(TableDialogs, EveryComboBoxIsNamedByALabelBesideIt)
{
    TScopedLocalizer english;
    TfrmInsertTable insert(nullptr, rvuMillimeters, rvuPixels);
    TfrmTableProperties properties;
    TfrmSplitCells split;
    TfrmTableSort sort;
    TfrmItemList list;
    TfrmFillColor fill;
    TfrmObjPosition position;
    QHash<QString, QString> labelOf;
    // The list type is spelled out because the addresses have different dialog types and need a
    // common base pointer.
    for (QDialog *dialog : std::initializer_list<QDialog *>{&insert, &properties, &split, &sort,
                                                            &list, &fill, &position}) {
        for (QComboBox *box : dialog->findChildren<QComboBox *>()) {
            const std::string where
                = (dialog->objectName() + '.' + box->objectName()).toStdString();
            QLabel *label = nullptr;
            for (QLabel *candidate : dialog->findChildren<QLabel *>()) {
                // The buddy is the link that counts; a label that is merely placed near the box is
                // not accepted.
                if (candidate->buddy() == box) {
                    label = candidate;
                }
            }
            ASSERT_NE(label, nullptr) << where;
            // A shared parent keeps the label in the same group as its box, so a label elsewhere
            // in the dialog fails.
            EXPECT_EQ(label->parentWidget(), box->parentWidget()) << where;
            // The accelerator mark is removed first, so a caption with nothing but that mark
            // counts as empty.
            EXPECT_FALSE(StripAccelerator(label->text()).isEmpty()) << where;
            labelOf.insert(dialog->objectName() + '.' + box->objectName(),
                           StripAccelerator(label->text()));
        }
    }
    // QHash::value gives an empty string for a missing key, so a renamed dialog or box fails here
    // too.
    EXPECT_EQ(labelOf.value("TfrmInsertTable.cboUnit"), QString("Unit:"));
    EXPECT_EQ(labelOf.value("TfrmFillColor.cboApplyTo"), QString("Apply to:"));
}
