#include "CommandWindowFixture.h"
#include "app/edit/DlgLineProp.h"
#include "app/edit/DlgPageNumber.h"
#include "app/edit/LineProps.h"
#include "app/window/TVBActions.h"
#include "common/QtPrinters.h"
#include "platform/richview/model/RVItem.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

struct EntryCase
{
    const char *name;
    int widthIndex; // the line's own property; -1 none
    const char *tag;
    int expected;
};

class LineWidthEntry : public testing::TestWithParam<EntryCase>
{
};

// The entry comes from the line's property; only a line without one (an older file) reads
// the number in its tag.
TEST_P(LineWidthEntry, ComesFromThePropertyElseOnceFromTheTag)
{
    const EntryCase &c = GetParam();
    TRVBreakItemInfo line;
    line.WidthIndex = c.widthIndex;
    line.Tag = QString::fromUtf8(c.tag);
    TLineProps props;
    props.Load(line);
    EXPECT_EQ(props.WidthEntry, c.expected);

    TRVBreakItemInfo stored = line;
    props.Store(stored);
    EXPECT_EQ(stored.WidthIndex, c.expected);
    EXPECT_EQ(stored.Tag, line.Tag) << "the tag is never written";
}

INSTANTIATE_TEST_SUITE_P(Lines, LineWidthEntry,
                         testing::Values(EntryCase{"propertyWins", 2, "5", 2},
                                         EntryCase{"olderFileTag", -1, "3", 3},
                                         EntryCase{"tagNoNumber", -1, "#top", 0},
                                         EntryCase{"emptyTag", -1, "", 0},
                                         EntryCase{"tagOutOfRange", -1, "9", 0}),
                         [](const auto &info) { return std::string(info.param.name); });

// Runs `answer` on the first modal dialog of type D that opens while `run` runs.
template <typename D>
bool Answer(const std::function<void()> &run, const std::function<void(D &)> &answer)
{
    bool answered = false;
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (auto *dialog = qobject_cast<D *>(QApplication::activeModalWidget());
            dialog && !answered) {
            answered = true;
            answer(*dialog);
        }
    });
    timer.start();
    run();
    return answered;
}

class ItemDialogs : public CommandWindow
{
protected:
    // Opens the item-properties dialog of item `itemNo` of the body.
    void Properties(TSRichViewEditor *tab, int itemNo)
    {
        bool doDefault = true;
        fWindow->ShowItemPropertiesDialog(fWindow->Actions().tvbItemProp, tab,
                                          tab->Document()->Body(), itemNo, doDefault);
        EXPECT_FALSE(doDefault);
    }
};

TEST_F(ItemDialogs, AnOlderLineOpensOnItsWidthAndOKIsOneUndoStep)
{
    TSRichViewEditor *tab = Source(dtPrintRich, {"above"});
    TRVData body = tab->Document()->Body();
    TRVBreakItemInfo older;
    older.Tag = QStringLiteral("4");
    body.AddItem(older);
    body.AddText("below", 0, 0);
    tab->Format();

    int shownWidth = -1;
    int shownStyle = -1;
    EXPECT_TRUE(Answer<TfrmLineProp>([&] { Properties(tab, 1); },
                                     [&](TfrmLineProp &dialog) {
                                         shownWidth = dialog.cboWidth->currentIndex();
                                         shownStyle = dialog.cboStyle->currentIndex();
                                         dialog.cboWidth->setCurrentIndex(5);
                                         emit dialog.cboWidth->activated(5);
                                         dialog.cboStyle->setCurrentIndex(rvbsDotted);
                                         dialog.btnOK->click();
                                     }));
    EXPECT_EQ(shownWidth, 4);
    EXPECT_EQ(shownStyle, rvbsLine);
    auto item = tab->Document()->Body().GetItem(1);
    const auto &line = dynamic_cast<const TRVBreakItemInfo &>(*item);
    EXPECT_EQ(line.WidthIndex, 5);
    EXPECT_EQ(line.Style, rvbsDotted);
    EXPECT_EQ(line.LineWidth, TLineProps::EntryPixels(5, false));
    EXPECT_EQ(line.Tag, QStringLiteral("4"));
    EXPECT_TRUE(tab->Modified());

    tab->undo();
    item = tab->Document()->Body().GetItem(1);
    const auto &undone = dynamic_cast<const TRVBreakItemInfo &>(*item);
    EXPECT_EQ(undone.WidthIndex, -1);
    EXPECT_EQ(undone.Style, rvbsLine);
    // Undo leaves the caret at the line (on it or right after it), not at the top.
    const int linePos = body.ItemPosition(1, body.GetOffsBeforeItem(1));
    EXPECT_GE(tab->textCursor().position(), linePos);
    EXPECT_LE(tab->textCursor().position(), linePos + 1);
}

TEST_F(ItemDialogs, CancelLeavesTheLineAsItWas)
{
    TSRichViewEditor *tab = Source(dtPrintRich, {"above"});
    TRVData body = tab->Document()->Body();
    body.AddItem(TRVBreakItemInfo());
    tab->Format();
    tab->SetModified(false);
    EXPECT_TRUE(Answer<TfrmLineProp>([&] { Properties(tab, 1); },
                                     [](TfrmLineProp &dialog) {
                                         dialog.cboStyle->setCurrentIndex(rvbsDashed);
                                         dialog.btnCancel->click();
                                     }));
    auto item = tab->Document()->Body().GetItem(1);
    EXPECT_EQ(dynamic_cast<const TRVBreakItemInfo &>(*item).Style, rvbsLine);
    EXPECT_FALSE(tab->Modified());
}

TEST_F(ItemDialogs, PageCountOpensWithoutTheStartNumber)
{
    TSRichViewEditor *tab = Source(dtPrintRich, {"page "});
    TRVData body = tab->Document()->Body();
    TRVPageCountItemInfo count;
    count.NumberType = rvpntUpperRoman;
    body.AddItem(count);
    tab->Format();

    bool startShown = true;
    QString title;
    int shownType = -1;
    EXPECT_TRUE(Answer<TfrmPageNumber>([&] { Properties(tab, 1); },
                                       [&](TfrmPageNumber &dialog) {
                                           startShown = dialog.spnStartFrom->isVisible();
                                           title = dialog.windowTitle();
                                           shownType = dialog.cboPageNumberType->currentIndex();
                                           dialog.cboPageNumberType->setCurrentIndex(1);
                                           dialog.btnOK->click();
                                       }));
    EXPECT_FALSE(startShown);
    EXPECT_EQ(title, QStringLiteral("Page count"));
    EXPECT_EQ(shownType, 5) << "upper-case roman is the last entry";
    auto item = tab->Document()->Body().GetItem(1);
    const auto &field = dynamic_cast<const TRVPageNumberItemInfo &>(*item);
    EXPECT_EQ(field.NumberType, rvpntDecimalDash);
    EXPECT_EQ(field.GetTextForPrinting(1, 7), QStringLiteral("-7-"));
    EXPECT_EQ(tab->Document()->PageProperties().PageNumbersStart, 1);
}

TEST_F(ItemDialogs, PageNumberSetsTypeAndFirstPageInOneUndoStep)
{
    TSRichViewEditor *tab = Source(dtPrintRich, {"page "});
    TRVData body = tab->Document()->Body();
    body.AddItem(TRVPageNumberItemInfo());
    tab->Format();

    EXPECT_TRUE(Answer<TfrmPageNumber>([&] { Properties(tab, 1); },
                                       [](TfrmPageNumber &dialog) {
                                           EXPECT_TRUE(dialog.spnStartFrom->isVisible());
                                           EXPECT_EQ(dialog.spnStartFrom->value(), 1);
                                           dialog.cboPageNumberType->setCurrentIndex(4);
                                           dialog.spnStartFrom->setValue(5);
                                           dialog.btnOK->click();
                                       }));
    auto item = tab->Document()->Body().GetItem(1);
    EXPECT_EQ(dynamic_cast<const TRVPageNumberItemInfo &>(*item).NumberType, rvpntLowerRoman);
    EXPECT_EQ(tab->Document()->PageProperties().PageNumbersStart, 5);

    tab->undo();
    item = tab->Document()->Body().GetItem(1);
    EXPECT_EQ(dynamic_cast<const TRVPageNumberItemInfo &>(*item).NumberType, rvpntDecimal);
    EXPECT_EQ(tab->Document()->PageProperties().PageNumbersStart, 1);
}

} // namespace
