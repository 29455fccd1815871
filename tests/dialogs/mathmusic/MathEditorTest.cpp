#include "common/MathServiceSetup.h"
#include "common/QtPrinters.h"
#include "dialogs/mathmusic/DlgAdvInsEquation.h"
#include "platform/math/MathEditControl.h"

#include <QAction>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

struct ExitCase
{
    const char *name;
    QString latex;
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
        SKIP_WITHOUT_NODE();
        fEditor = std::make_unique<TfrmAdvInsEquation>(TMathOptions());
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
    edit->SetCaret(int(edit->Latex().size()));
    edit->InsertLatex(QStringLiteral("c"));
    const int caret = edit->Caret();
    const auto &atoms = fEditor->AtomSpeech();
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
    fEditor->show();
    fEditor->mecEdit->InsertLatex(QStringLiteral("\\frac{1}{\\placeholder{}}"));
    EXPECT_FALSE(fEditor->actExitAndInsert->isEnabled());
    QTest::keyClick(fEditor->mecEdit->Source(), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_TRUE(fEditor->isVisible());
    fEditor->reject();
    EXPECT_EQ(fAsked, 1);
    EXPECT_FALSE(fEditor->isVisible());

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

} // namespace
