/*
 * Checks that the style option of a paste-special choice follows the selected kind. The first test
 * drives the state on its own, the second reaches it through the dialog's list and combo box. In
 * both, an index of -1 stands for an option that is emptied and disabled.
 */
#include "common/QtPrinters.h"
#include "dialogs/format/DlgPasteSpecial.h"
#include "platform/richview/actions/RVInsertActions.h"

#include <QComboBox>
#include <QListWidget>
#include <gtest/gtest.h>

TEST(PasteSpecialState, TheStyleOptionFollowsTheKindsThatBringStyles)
{
    TPasteSpecialState state;
    state.Init({rvpkRTF, rvpkUnicodeText, rvpkBitmap, rvpkEquation});
    EXPECT_EQ(state.SelectedKind(), rvpkRTF);
    EXPECT_TRUE(state.StylesEnabled());
    EXPECT_EQ(state.StyleOption(), 0);
    // A value other than the initial 0, so that its return after the picture shows it was
    // remembered and not reset.
    state.SetStyleOption(2);

    // A picture has no styles: the option is emptied and disabled...
    state.Select(2);
    EXPECT_FALSE(state.StylesEnabled());
    EXPECT_EQ(state.StyleOption(), -1);
    state.SetStyleOption(1);
    EXPECT_EQ(state.StyleOption(), -1) << "no choice while disabled";
    // ...and RTF again shows the option chosen before.
    state.Select(0);
    EXPECT_TRUE(state.StylesEnabled());
    EXPECT_EQ(state.StyleOption(), 2);
}

TEST(PasteSpecialDialog, ListsTheKindsUnderTheirNamesAndReturnsTheOneSelected)
{
    TfrmPasteSpecial dialog;
    dialog.Init(QStringLiteral("document"), {rvpkDocument, rvpkUnicodeText, rvpkEquation}, true);
    ASSERT_EQ(dialog.lstPasteAs->count(), 3);
    EXPECT_EQ(dialog.lstPasteAs->item(0)->text(), QStringLiteral("document"));
    EXPECT_EQ(dialog.lstPasteAs->item(2)->text(), QStringLiteral("Math"));
    EXPECT_TRUE(dialog.cboStyles->isEnabled());
    // Rows keep the order of the kinds given to Init, so row 1 is rvpkUnicodeText.
    dialog.lstPasteAs->setCurrentRow(1);
    EXPECT_EQ(dialog.SelectedKind(), rvpkUnicodeText);
    EXPECT_FALSE(dialog.cboStyles->isEnabled());
    EXPECT_EQ(dialog.cboStyles->currentIndex(), -1);
}
