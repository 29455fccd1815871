/*
 * Runs the hyperlink dialog through one round trip without showing it. A property set is filled
 * into the dialog's state, ShowState carries it to the controls, and after a click on OK the state
 * is read back. What matters is which properties come back marked as defined, not only their
 * values.
 */
#include "common/QtPrinters.h"
#include "common/ScopedLocalizer.h"
#include "dialogs/format/DlgHyperlink.h"
#include "dialogs/format/FormatControls.h"

#include <QCheckBox>
#include <QPushButton>
#include <gtest/gtest.h>

// A mixed hover colour shows as unchanged and stays undefined; "As normal" only disables the
// colour boxes, whose colours are still read back.
TEST(HyperlinkDialog, MixedColoursStayUndefinedAndAsNormalOnlyDisablesTheBoxes)
{
    TScopedLocalizer english;
    TRVFontProperties properties;
    properties.Font.HoverColor = QColor(255, 0, 0);
    properties.Font.HoverUnderline = true;
    // Set marks a property as defined. The hover back colour and underline colour get no mark, so
    // they are the mixed ones that must stay undefined.
    properties.Set(rvfiHoverColor);
    properties.Set(rvfiHoverUnderline);
    TfrmHyperlink dialog;
    dialog.State().Fill(properties);
    dialog.ShowState();

    auto *text = dialog.findChild<TRVColorBox *>("cboTextColor");
    auto *back = dialog.findChild<TRVColorBox *>("cboBkgColor");
    auto *asNormal = dialog.findChild<QCheckBox *>("chkAsNormal");
    ASSERT_TRUE(text && back && asNormal);
    EXPECT_TRUE(back->Unchanged());
    asNormal->setChecked(true);
    EXPECT_FALSE(text->isEnabled());
    EXPECT_FALSE(back->isEnabled());
    dialog.findChild<QPushButton *>("btnOk")->click();

    const TRVFontProperties read = dialog.State().Read();
    EXPECT_TRUE(read.Has(rvfiHoverColor));
    EXPECT_EQ(read.Font.HoverColor, QColor(255, 0, 0));
    EXPECT_TRUE(read.Has(rvfiHoverUnderline));
    EXPECT_TRUE(read.Font.HoverUnderline);
    EXPECT_FALSE(read.Has(rvfiHoverBackColor));
    EXPECT_FALSE(read.Has(rvfiHoverUnderlineColor));
}
