#include "app/window/TVBActions.h"

#include "CommandWindowFixture.h"
#include "common/RecordingSpeaker.h"
#include "editor/tabs/TabEditor.h"
#include "platform/richview/actions/RVControlPanel.h"
#include "platform/richview/model/RVItem.h"
#include "platform/richview/model/TVBItemInfo.h"

#include <QApplication>
#include <QImage>
#include <QTest>
#include <gtest/gtest.h>

namespace {

struct OfferCase
{
    const char *name;
    QString selection;
    bool toUnicode; // tvbBrailleConverter1 (tag 0)
    bool toAscii;   // tvbBrailleConverter2 (tag 1)
    friend void PrintTo(const OfferCase &c, std::ostream *os) { *os << c.name; }
};

class BrailleConverterActionOffer : public testing::TestWithParam<OfferCase>
{
};

TEST_P(BrailleConverterActionOffer, FollowsTheUnicodeBrailleInTheSelection)
{
    const OfferCase &c = GetParam();
    EXPECT_EQ(BrailleConverterOffered(c.selection, 0), c.toUnicode);
    EXPECT_EQ(BrailleConverterOffered(c.selection, 1), c.toAscii);
}

INSTANTIATE_TEST_SUITE_P(
    Selections, BrailleConverterActionOffer,
    testing::Values(
        OfferCase{"asciiWithBreaksAndBlanks", QString::fromUtf8("AB C\r\n\tD\u2029E\u2028"), true,
                  false},
        OfferCase{"oneUnicodeCellAnywhere", QString::fromUtf8("ABC\u2801D"), false, false},
        OfferCase{"unicodeCellsAndBlanks", QString::fromUtf8("\u2801\u2803 \u2809\u2029"), false,
                  true},
        OfferCase{"justBelowTheBrailleBlankCounts", QString::fromUtf8("\u27FF"), false, true},
        OfferCase{"blanksAndBreaksOnly", QString::fromUtf8(" \t\r\n\f\u2029"), true, true},
        OfferCase{"objectsAreNoText", QString::fromUtf8("AB\uFFFCC"), true, false}),
    [](const auto &info) { return std::string(info.param.name); });

using BrailleConverterActionRun = CommandWindow;

TEST_F(BrailleConverterActionRun, ConvertsTheTextAroundAPictureInOneUndoStep)
{
    TSRichViewEditor *tab = Source(dtBrailleRich, {});
    TRVData body = tab->Document()->Body();
    body.Clear();
    body.AddText("AB", 0, 0);
    TRVGraphicItemInfo picture;
    picture.Image = QImage(4, 4, QImage::Format_RGB32);
    picture.Image.fill(Qt::black);
    body.AddItem(picture);
    body.AddText("C", 0);
    tab->Format();
    const QString before = BodyText(tab);
    tab->RichViewEdit()->SetSelectionBounds(0, 1, 2, 2);
    ActivateActions();

    TrvAction *toUnicode = fWindow->Action("tvbBrailleConverter1");
    TrvAction *toAscii = fWindow->Action("tvbBrailleConverter2");
    EXPECT_TRUE(toUnicode->isEnabled());
    EXPECT_FALSE(toAscii->isEnabled());
    ASSERT_TRUE(toUnicode->Execute());

    EXPECT_EQ(body.GetItemText(0), QString::fromUtf8("\u2801\u2803"));
    EXPECT_EQ(body.GetItemStyle(1), rvsPicture);
    EXPECT_EQ(body.GetItemText(2), QString::fromUtf8("\u2809"));
    EXPECT_EQ(tab->Document()->Style().TextStyles.at(body.GetItemStyle(0)).FontName,
              QString("TVBraille 6 dots"));
    int first = -1, firstOffs = 0, last = -1, lastOffs = 0;
    tab->RichViewEdit()->GetSelectionBounds(first, firstOffs, last, lastOffs, true);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(firstOffs, 1);
    EXPECT_EQ(last, 2);
    EXPECT_EQ(lastOffs, 2);

    tab->Document()->TextDocument(rvdpBody)->undo();
    EXPECT_EQ(BodyText(tab), before);
    EXPECT_EQ(body.GetItemText(0), QString("AB"));
}

} // namespace

namespace {

// A window with a document editor and the navigation-mode command on Shift+F5.
struct NavModeWindow
{
    TRVAControlPanel panel;
    QWidget window;
    TSRichViewEditor *editor = new TSRichViewEditor(&window);
    TTVBActionNavMode *action = new TTVBActionNavMode(&window, &panel);
    QStringList opened;

    NavModeWindow()
    {
        action->SetControl(editor);
        action->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F5));
        window.addAction(action);
        TRVData body = editor->Document()->Body();
        body.Clear();
        body.AddText("a", 0, 0);
        TRVMathItemInfo math;
        math.LaTeX = "x^2";
        body.AddItem(math);
        TTVBMusicItemInfo music;
        music.Text = "Song";
        body.AddItem(music);
        TRVGraphicItemInfo picture;
        picture.Image = QImage(4, 4, QImage::Format_RGB32);
        body.AddItem(picture);
        window.resize(600, 400);
        window.show();
        QApplication::setActiveWindow(&window);
        editor->setFocus();
    }
    TTVBActionNavMode::TNavDialogEvent Recorder(const QString &kind)
    {
        return [this, kind](TTVBActionNavMode *, const TRVData &data, int itemNo) {
            opened << QStringLiteral("%1:%2").arg(kind).arg(itemNo);
            EXPECT_TRUE(data.IsValid());
        };
    }
    // The caret just after the item: an object before the caret is the one at hand.
    bool EnabledAt(int itemNo)
    {
        editor->RichViewEdit()->SetCaret(itemNo, 1);
        action->Update();
        return action->isEnabled();
    }
};

TEST(NavModeAction, EnabledOnlyForAScoreOrEquationWhoseWindowExists)
{
    NavModeWindow w;
    EXPECT_FALSE(w.EnabledAt(1)) << "equation, no window yet";
    EXPECT_FALSE(w.EnabledAt(2)) << "score, no window yet";
    w.action->SetEquationDialog(w.Recorder("equation"));
    EXPECT_TRUE(w.EnabledAt(1));
    EXPECT_FALSE(w.EnabledAt(2));
    w.action->SetMusicNavDialog(w.Recorder("music"));
    EXPECT_TRUE(w.EnabledAt(2));
    EXPECT_FALSE(w.EnabledAt(3)) << "a picture";
    EXPECT_FALSE(w.action->Execute());
    EXPECT_TRUE(w.opened.isEmpty()) << "invoked on a picture anyway: nothing";
}

TEST(NavModeAction, ShiftF5OpensTheWindowOrTheEditorReadsTheObject)
{
    NavModeWindow w;
    TScopedScreenReader speech;
    w.EnabledAt(1);
    QTest::keyClick(w.editor, Qt::Key_F5, Qt::ShiftModifier);
    EXPECT_EQ(speech.Spoken(), QStringList{"page 1, equation, x^2"}) << "the editor's reading";

    w.action->SetEquationDialog(w.Recorder("equation"));
    w.EnabledAt(1);
    QTest::keyClick(w.editor, Qt::Key_F5, Qt::ShiftModifier);
    EXPECT_EQ(w.opened, QStringList{"equation:1"});
    EXPECT_EQ(speech.Spoken().size(), 1) << "the command took the key; the editor read nothing";
}

} // namespace
