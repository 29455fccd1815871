/*
 * Drives the equation editor dialog from two sides. A table of cases calls the static check that
 * decides whether an equation may be inserted, with no dialog built; the fixture's tests work a
 * real dialog through its edit control, combo boxes, grids and actions. The fixture loads the
 * shared catalogue, then builds the dialog, and counts how often the dialog asks about saving.
 */
#include "common/MathServiceSetup.h"
#include "common/QtPrinters.h"
#include "dialogs/mathmusic/DlgAdvInsEquation.h"
#include "platform/math/ExpressionGrid.h"
#include "platform/math/MathCatalogue.h"
#include "platform/math/MathEditControl.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

struct ExitCase
{
    const char *name;
    QString latex;
    // Given by the table instead of worked out from `latex`, so the rule runs without a reader.
    bool reads;
    bool allowed;
};

class ExitAndInsert : public testing::TestWithParam<ExitCase>
{
};

TEST_P(ExitAndInsert, AcceptsOnlyACompleteEquationThatReads)
{
    const ExitCase &c = GetParam();
    EXPECT_EQ(TfrmAdvInsEquation::CanExitAndInsert(c.latex, c.reads), c.allowed);
}

// The first three rows are refused although they read, so blank text and an open slot are judged
// from the LaTeX itself. The names become part of the test names, where GoogleTest takes no spaces
// or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExitAndInsert,
    testing::Values(ExitCase{"empty", "", true, false}, ExitCase{"blanks", "  ", true, false},
                    ExitCase{"emptySlot", "\\frac{1}{\\placeholder{}}", true, false},
                    ExitCase{"doesNotRead", "\\frac{1}{", false, false},
                    ExitCase{"complete", "\\frac{1}{2}", true, true}),
    [](const auto &info) { return std::string(info.param.name); });

class MathEditor : public testing::Test
{
protected:
    void SetUp() override
    {
        // A skip in SetUp also keeps the test body from running, so no test meets a null
        // `fEditor`.
        SKIP_WITHOUT_NODE();
        TMathCatalogue::LoadShared(ShippedDataPath(QStringLiteral("MathCatalogue.xml")));
        fEditor = std::make_unique<TfrmAdvInsEquation>(TMathOptions());
        // Answering No lets a changed equation close without being saved, and the count shows
        // whether the question came up.
        fEditor->SetAskSave([this] {
            ++fAsked;
            return QMessageBox::No;
        });
    }

    TScopedMathService fService;
    std::unique_ptr<TfrmAdvInsEquation> fEditor;
    int fAsked = 0;
};

TEST_F(MathEditor, AfterAChangeEachLeafHasItsSpeechAndTheCaretStaysPut)
{
    TMathEditControl *edit = fEditor->mecEdit;
    edit->LoadLatex(QStringLiteral("\\frac{a}{b}+"));
    // The insertion goes in at the caret, so it is put at the end to make c follow the plus sign.
    edit->SetCaret(int(edit->Latex().size()));
    edit->InsertLatex(QStringLiteral("c"));
    const int caret = edit->Caret();
    const auto &atoms = fEditor->AtomSpeech();
    // One entry for each leaf: the fraction itself has none. The later at(0) relies on this being
    // an ASSERT.
    ASSERT_EQ(atoms.size(), 4);
    QStringList leaves;
    for (const auto &entry : atoms) {
        leaves.append(entry.Atom.Text);
        EXPECT_FALSE(entry.Spoken.isEmpty()) << entry.Atom.Text.toStdString();
    }
    EXPECT_EQ(leaves, (QStringList{"a", "b", "+", "c"}));
    EXPECT_EQ(edit->Caret(), caret);
    EXPECT_TRUE(fEditor->actExitAndInsert->isEnabled());
    // A caret move says the atom it lands on.
    edit->CaretToStart();
    edit->StepRight();
    edit->StepRight();
    EXPECT_EQ(fEditor->CaretSpeech(), atoms.at(0).Spoken);
}

TEST_F(MathEditor, IncompleteEquationsStayAndClosingAChangedOneAsks)
{
    // Without this the dialog would count as invisible from the start, and the check after
    // reject() would prove nothing.
    fEditor->show();
    fEditor->mecEdit->InsertLatex(QStringLiteral("\\frac{1}{\\placeholder{}}"));
    EXPECT_FALSE(fEditor->actExitAndInsert->isEnabled());
    QTest::keyClick(fEditor->mecEdit->Source(), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_TRUE(fEditor->isVisible());
    fEditor->reject();
    EXPECT_EQ(fAsked, 1);
    EXPECT_FALSE(fEditor->isVisible());

    // A question here would raise the count to 2, as `fAsked` still holds the 1 from the first
    // editor.
    TfrmAdvInsEquation unchanged{TMathOptions()};
    unchanged.SetAskSave([this] {
        ++fAsked;
        return QMessageBox::Cancel;
    });
    unchanged.SetMathItem(QStringLiteral("x"));
    unchanged.show();
    unchanged.reject();
    EXPECT_EQ(fAsked, 1) << "an unchanged equation closes without a question";
}

// A step is 0.25 and the floor is 1.0: the zoom goes 1.0, 1.0, 1.25, 1.0, and the last step out
// changes nothing.
TEST_F(MathEditor, ZoomOutStopsAtOne)
{
    EXPECT_DOUBLE_EQ(fEditor->mecEdit->Zoom(), 1.0);
    fEditor->ZoomOut();
    EXPECT_DOUBLE_EQ(fEditor->mecEdit->Zoom(), 1.0);
    fEditor->ZoomIn();
    EXPECT_DOUBLE_EQ(fEditor->mecEdit->Zoom(), 1.25);
    fEditor->ZoomOut();
    fEditor->ZoomOut();
    EXPECT_DOUBLE_EQ(fEditor->mecEdit->Zoom(), 1.0);
}

TEST_F(MathEditor, GridsOfferTheCatalogueAndInsertTheChosenEntry)
{
    // These counts follow the shipped catalogue, so adding or removing a group there means
    // changing them.
    ASSERT_EQ(fEditor->cboFilter->count(), 8);
    ASSERT_EQ(fEditor->cboExpr->count(), 11);
    EXPECT_FALSE(fEditor->cboFilterEx->isEnabled()); // basic math has one group
    EXPECT_EQ(fEditor->grdSymbols->Caption(), "plus or minus");

    fEditor->cboFilter->setCurrentIndex(1);
    // Qt emits activated() for a user's choice but not for setCurrentIndex(), so the signal is
    // sent by hand.
    emit fEditor->cboFilter->activated(1);
    EXPECT_EQ(fEditor->cboFilterEx->count(), 2);
    EXPECT_TRUE(fEditor->cboFilterEx->isEnabled());
    fEditor->cboFilterEx->setCurrentIndex(1);
    emit fEditor->cboFilterEx->activated(1);
    EXPECT_EQ(fEditor->grdSymbols->Caption(), "greek capital letter alpha");

    EXPECT_EQ(fEditor->grdExpression->Caption(), "stacked fraction");
    QTest::keyClick(fEditor->grdExpression, Qt::Key_Space);
    EXPECT_EQ(fEditor->mecEdit->Latex(), "\\frac{a}{b}");
    // The first slot is left selected, so the next insertion replaces the a and keeps the b.
    EXPECT_EQ(fEditor->mecEdit->Source()->selectedText(), "a");
    QTest::keyClick(fEditor->grdSymbols, Qt::Key_Return);
    EXPECT_EQ(fEditor->mecEdit->Latex(), "\\frac{\\Alpha}{b}");
}

} // namespace
