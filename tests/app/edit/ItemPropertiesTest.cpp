#include "app/edit/ItemProperties.h"

#include "CommandWindowFixture.h"
#include "app/window/TVBActions.h"
#include "platform/richview/model/RVItem.h"

#include <gtest/gtest.h>

namespace {

struct KindCase
{
    const char *name;
    int styleNo;
    TItemDialogKind kind;
    friend void PrintTo(const KindCase &c, std::ostream *os) { *os << c.name; }
};

class ItemPropertiesKinds : public testing::TestWithParam<KindCase>
{
};

TEST_P(ItemPropertiesKinds, EachItemClassHasItsDialog)
{
    EXPECT_EQ(ItemDialogKindOf(GetParam().styleNo), GetParam().kind);
}

INSTANTIATE_TEST_SUITE_P(
    Items, ItemPropertiesKinds,
    testing::Values(KindCase{"pageNumber", rvsPageNumber, idkPageNumber},
                    KindCase{"pageCount", rvsPageCount, idkPageNumber},
                    KindCase{"equation", rvsEquation, idkEquation},
                    KindCase{"horizontalLine", rvsBreak, idkLine},
                    KindCase{"music", rvsMusic, idkMusic},
                    KindCase{"tactileGraphic", rvsTactileGraphic, idkTactileGraphic},
                    KindCase{"picture", rvsPicture, idkPicture},
                    KindCase{"table", rvsTable, idkNone}, KindCase{"text", 0, idkNone}),
    [](const auto &info) { return std::string(info.param.name); });

using ItemPropertiesDispatch = CommandWindow;

// A body of "a", a page number, "b", an equation, "c", a page count.
TSRichViewEditor *WithFields(TSRichViewEditor *tab)
{
    TRVData body = tab->Document()->Body();
    body.Clear();
    body.AddText("a", 0, 0);
    body.AddItem(TRVPageNumberItemInfo());
    body.AddText("b", 0);
    TRVMathItemInfo math;
    math.LaTeX = QStringLiteral("x^2");
    body.AddItem(math);
    body.AddText("c", 0);
    body.AddItem(TRVPageCountItemInfo());
    tab->Format();
    return tab;
}

TEST_F(ItemPropertiesDispatch, OnlyItemsWithADialogEnableTheCommandAndOpenTheirDialog)
{
    TSRichViewEditor *tab = WithFields(Source(dtPrintRich, {}));
    TTVBActionItemProperties *action = fWindow->Actions().tvbItemProp;
    QList<int> shown;
    action->Dialogs().SetDialog(idkPageNumber, [&shown](QTextEdit *, TRVData, int itemNo) {
        shown.append(itemNo);
        return true;
    });

    // Selecting the object makes it the current item.
    const auto selectItem = [&](int itemNo) {
        tab->RichViewEdit()->SetSelectionBounds(itemNo, 0, itemNo, 1);
        ActivateActions();
    };
    selectItem(1);
    EXPECT_TRUE(action->isEnabled());
    EXPECT_TRUE(action->Execute());
    selectItem(5);
    EXPECT_TRUE(action->isEnabled()) << "a page count opens the page-number dialog";
    EXPECT_TRUE(action->Execute());
    EXPECT_EQ(shown, (QList<int>{1, 5}));

    // The window gives equations the insert-equation dialog. A kind whose dialog is taken
    // away leaves the command off and shows nothing.
    EXPECT_TRUE(action->Dialogs().HasDialog(tab->Document()->Body(), 3));
    action->Dialogs().SetDialog(idkEquation, {});
    selectItem(3);
    EXPECT_FALSE(action->isEnabled());
    bool doDefault = true;
    fWindow->ShowItemPropertiesDialog(action, tab, tab->Document()->Body(), 3, doDefault);
    EXPECT_TRUE(doDefault);
    fWindow->ShowItemPropertiesDialog(action, tab, tab->Document()->Body(), 1, doDefault);
    EXPECT_FALSE(doDefault);
    EXPECT_EQ(shown, (QList<int>{1, 5, 1}));
}

// A horizontal line is a paragraph of its own, not an object character: the caret on it is
// enough for the line dialog, and the text beside it enables nothing.
TEST_F(ItemPropertiesDispatch, TheCaretOnALineOpensTheLineDialog)
{
    TSRichViewEditor *tab = Source(dtPrintRich, {"above"});
    TRVData body = tab->Document()->Body();
    body.AddItem(TRVBreakItemInfo());
    body.AddText("below", 0, 0);
    tab->Format();
    TTVBActionItemProperties *action = fWindow->Actions().tvbItemProp;
    QList<int> shown;
    action->Dialogs().SetDialog(idkLine, [&shown](QTextEdit *, TRVData, int itemNo) {
        shown.append(itemNo);
        return true;
    });

    tab->RichViewEdit()->SetSelectionBounds(1, 0, 1, 0);
    ActivateActions();
    EXPECT_TRUE(action->isEnabled());
    EXPECT_TRUE(action->Execute());
    EXPECT_EQ(shown, QList<int>{1});

    tab->RichViewEdit()->SetSelectionBounds(2, 1, 2, 1);
    ActivateActions();
    EXPECT_FALSE(action->isEnabled());
}

TEST_F(ItemPropertiesDispatch, ADialogThatShowsNothingLeavesTheDefault)
{
    TSRichViewEditor *tab = WithFields(Source(dtPrintRich, {}));
    TItemPropertiesDispatch dispatch;
    dispatch.SetDialog(idkEquation, [](QTextEdit *, TRVData, int) { return false; });
    EXPECT_TRUE(dispatch.HasDialog(tab->Document()->Body(), 3));
    EXPECT_TRUE(dispatch.ShowItemPropertiesDialog(tab, tab->Document()->Body(), 3));
    dispatch.SetDialog(idkEquation, {});
    EXPECT_FALSE(dispatch.HasDialog(tab->Document()->Body(), 3));
    EXPECT_FALSE(dispatch.HasDialog(tab->Document()->Body(), 99));
}

} // namespace
