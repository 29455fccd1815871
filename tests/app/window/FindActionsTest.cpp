#include "ProgramFolderFixture.h"
#include "app/window/MainEditor.h"
#include "app/window/TVBActions.h"
#include "common/QtPrinters.h"
#include "common/ScopedLocalizer.h"
#include "editor/search/DlgFindReplace.h"
#include "editor/search/DlgGoto.h"
#include "editor/tabs/MultiTabEditor.h"
#include "editor/tabs/TabEditor.h"
#include "platform/os/TextFill.h"
#include "platform/richview/actions/ActionTestSupport.h"
#include "platform/richview/model/RVDocument.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The four find actions and the go-to action over one document, with message boxes answered
// from a queue.
class FindActions : public testing::Test
{
protected:
    void SetUp() override
    {
        fPanel = new TRVAControlPanel(&fOwner);
        fPanel->SetUI(&fUI);
        fList = new TRVActionList(&fOwner);
        fFind = new TTVBActionFind(&fOwner, fPanel);
        fReplace = new TTVBActionReplace(&fOwner, fPanel);
        fNext = new TTVBActionFindNext(&fOwner, fPanel);
        fPrevious = new TTVBActionFindPrevious(&fOwner, fPanel);
        fGoto = new TTVBActionGoto(&fOwner, fPanel);
        for (TrvAction *action :
             {static_cast<TrvAction *>(fFind), static_cast<TrvAction *>(fReplace),
              static_cast<TrvAction *>(fNext), static_cast<TrvAction *>(fPrevious),
              static_cast<TrvAction *>(fGoto)}) {
            fList->Add(action);
        }
        fNext->SetActionFind(fFind);
        fPrevious->SetActionFind(fFind);
        for (TTVBActionFind *find : {fFind, static_cast<TTVBActionFind *>(fReplace)}) {
            find->SetOnFoundText([this](TrvAction *, QTextEdit *, const QString &text) {
                fHeard.append("found " + text);
            });
            find->SetOnReplaceText([this](TrvAction *, QTextEdit *, const QString &text) {
                fHeard.append("replaced " + text);
            });
        }
        fEditor.Document()->Body().Clear();
    }

    void Caret(int position)
    {
        QTextCursor cursor(fEditor.document());
        cursor.setPosition(position);
        fEditor.setTextCursor(cursor);
    }
    QString Text() const { return fEditor.document()->toPlainText(); }
    template <typename T> static T *Control(QWidget *form, const char *name)
    {
        T *control = form->findChild<T *>(QLatin1String(name));
        EXPECT_NE(control, nullptr) << name;
        return control;
    }
    static void Press(QWidget *form, const char *name)
    {
        QTest::keyClick(Control<QAbstractButton>(form, name), Qt::Key_Space);
    }

    TScopedLocalizer fEnglish;
    QObject fOwner;
    FakeActionUI fUI;
    TRVAControlPanel *fPanel = nullptr;
    TRVActionList *fList = nullptr;
    TTVBActionFind *fFind = nullptr;
    TTVBActionReplace *fReplace = nullptr;
    TTVBActionFindNext *fNext = nullptr;
    TTVBActionFindPrevious *fPrevious = nullptr;
    TTVBActionGoto *fGoto = nullptr;
    TSRichViewEditor fEditor;
    QStringList fHeard;
};

TEST_F(FindActions, TheDialogSuspendsTheActionsAndItsHitsAreReported)
{
    fEditor.Document()->Body().AddText("one cat, two cats", 0, 0);
    Caret(0);
    fFind->ExecuteTarget(&fEditor);
    ASSERT_NE(fFind->Dialog(), nullptr);
    TfrmFindReplace *form = fFind->Dialog()->Form();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(fList->State(), TRVActionList::asSuspended);
    QTest::keyClicks(form->edtFindWhat, "cat");
    Press(form, "btnFindNext");
    Press(form, "btnFindNext");
    EXPECT_EQ(fEditor.textCursor().selectionStart(), 13);
    EXPECT_EQ(fHeard, (QStringList{"found cat", "found cat"}));
    form->close();
    QApplication::processEvents();
    EXPECT_EQ(fFind->Dialog(), nullptr);
    EXPECT_EQ(fList->State(), TRVActionList::asNormal);
    EXPECT_EQ(fFind->FindText(), QString("cat"));

    // Find previous and find next repeat it.
    fPrevious->ExecuteTarget(&fEditor);
    EXPECT_EQ(fEditor.textCursor().selectionStart(), 4);
    fNext->ExecuteTarget(&fEditor);
    EXPECT_EQ(fEditor.textCursor().selectionStart(), 13);
    EXPECT_TRUE(fUI.Messages.isEmpty());
}

TEST_F(FindActions, ThePictureAtTheCaretIsWhatTheDialogLooksFor)
{
    TRVData body = fEditor.Document()->Body();
    body.AddText("a ", 0, 0);
    TRVGraphicItemInfo picture;
    picture.Image = QImage(2, 2, QImage::Format_Mono);
    body.AddItem(picture);
    body.AddItem(picture);
    QTextCursor cursor(fEditor.document());
    cursor.setPosition(2);
    cursor.setPosition(3, QTextCursor::KeepAnchor);
    fEditor.setTextCursor(cursor);
    fFind->ExecuteTarget(&fEditor);
    TfrmFindReplace *form = fFind->Dialog()->Form();
    EXPECT_TRUE(form->rbKinds[fwPicture]->isChecked());
    Press(form, "btnFindNext");
    EXPECT_EQ(fEditor.textCursor().selectionStart(), 3);
    EXPECT_EQ(fHeard, QStringList{"found " + GetLocalizedText("tvam_finddlg_Picture")});
    form->close();
}

TEST_F(FindActions, FindNextWithNothingRememberedDoesNothing)
{
    fEditor.Document()->Body().AddText("text", 0, 0);
    Caret(2);
    fNext->ExecuteTarget(&fEditor);
    fPrevious->ExecuteTarget(&fEditor);
    EXPECT_EQ(fEditor.textCursor().position(), 2);
    EXPECT_FALSE(fEditor.textCursor().hasSelection());
    EXPECT_TRUE(fUI.Messages.isEmpty());
    EXPECT_TRUE(fHeard.isEmpty());
}

TEST_F(FindActions, AnObjectNotFoundIsNamedByItsKindAndAWrapCanBeDeclined)
{
    fEditor.Document()->Body().AddText("no pictures here", 0, 0);
    fFind->SetFindWhat(fwPicture);
    Caret(0);
    fNext->ExecuteTarget(&fEditor);
    ASSERT_EQ(fUI.Messages.size(), 1);
    EXPECT_EQ(fUI.Messages.first(), FillText(GetLocalizedText("tvam_finddlg_Notfound"),
                                             {GetLocalizedText("tvam_finddlg_Picture")}));
    // From the middle, the question comes first; No ends the search without a box.
    fFind->SetFindWhat(fwText);
    fFind->SetFindText("none");
    Caret(5);
    fUI.MessageAnswers.push_back(rvmrNo);
    fNext->ExecuteTarget(&fEditor);
    ASSERT_EQ(fUI.Messages.size(), 2);
    EXPECT_EQ(fUI.Messages.last(), GetLocalizedMessage(371));
    EXPECT_EQ(fUI.MessageFlags.last(), rvmbYesNo | rvmbIconQuestion);
}

struct SummaryCase
{
    const char *name;
    const char *text;
    int message;
    const char *count;
};

class ReplaceAllSummary : public FindActions, public testing::WithParamInterface<SummaryCase>
{
};

TEST_P(ReplaceAllSummary, OneBoxTellsTheCount)
{
    const SummaryCase &c = GetParam();
    fEditor.Document()->Body().AddText(QLatin1String(c.text), 0, 0);
    Caret(0);
    fReplace->ExecuteTarget(&fEditor);
    ASSERT_NE(fReplace->Dialog(), nullptr);
    TfrmFindReplace *form = fReplace->Dialog()->Form();
    QTest::keyClicks(form->edtFindWhat, "cat");
    QTest::keyClicks(form->edtReplaceWith, "dog");
    Press(form, "btnReplaceAll");
    ASSERT_EQ(fUI.Messages.size(), 1);
    EXPECT_EQ(fUI.Messages.first(),
              FillText(GetLocalizedMessage(c.message), {QLatin1String(c.count)}));
    EXPECT_FALSE(Text().contains("cat"));
    form->close();
}

INSTANTIATE_TEST_SUITE_P(Counts, ReplaceAllSummary,
                         testing::Values(SummaryCase{"one", "a cat", 369, ""},
                                         SummaryCase{"three", "cat cat cat", 370, "3"}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(FindActions, ReplaceFindsTheNextPlaceAndReplacesIt)
{
    fEditor.Document()->Body().AddText("cat and cat", 0, 0);
    Caret(0);
    fReplace->ExecuteTarget(&fEditor);
    TfrmFindReplace *form = fReplace->Dialog()->Form();
    QTest::keyClicks(form->edtFindWhat, "CAT");
    QTest::keyClicks(form->edtReplaceWith, "dog");
    QTest::keyClick(form->edtReplaceWith, Qt::Key_Return);
    EXPECT_EQ(Text(), QString("dog and cat"));
    EXPECT_EQ(fHeard, (QStringList{"found CAT", "replaced dog"}));
    form->close();
}

struct SixKeyClassCase
{
    const char *name;
    int from;
    int to;
    bool kept;
};

class FindSixKeyMode : public FindActions, public testing::WithParamInterface<SixKeyClassCase>
{
};

TEST_P(FindSixKeyMode, AnotherBrailleEncodingForgetsTheRememberedTexts)
{
    const SixKeyClassCase &c = GetParam();
    fFind->SetSixKeyMode(c.from);
    fFind->SetFindText("abc");
    fFind->SetReplaceText("xyz");
    // The window sets the mode through the property system.
    fFind->setProperty("SixKeyMode", c.to);
    EXPECT_EQ(fFind->SixKeyMode(), c.to);
    EXPECT_EQ(fFind->FindText(), c.kept ? QString("abc") : QString());
    EXPECT_EQ(fFind->ReplaceText(), c.kept ? QString("xyz") : QString());
}

INSTANTIATE_TEST_SUITE_P(Classes, FindSixKeyMode,
                         testing::Values(SixKeyClassCase{"asciiToUnicode", 1, 2, false},
                                         SixKeyClassCase{"twoAsciiLayouts", 1, 3, true},
                                         SixKeyClassCase{"twoUnicodeLayouts", 4, 2, true},
                                         SixKeyClassCase{"offToAscii", 0, 3, false},
                                         SixKeyClassCase{"unchanged", 2, 2, true}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(FindActions, GotoJumpsToTheNthObjectAndProposesTheNext)
{
    TRVData body = fEditor.Document()->Body();
    body.AddText("start ", 0, 0);
    TRVGraphicItemInfo picture;
    picture.Image = QImage(2, 2, QImage::Format_Mono);
    body.AddItem(picture);
    body.AddText(" end", 0);
    body.SetItemCheckpoint(0, {QStringLiteral("mine"), QString()});
    body.SetItemCheckpoint(2, {QStringLiteral("tvbToc3"), QString()});
    fGoto->SetOnGoneTo([this](TrvAction *, const QString &place) { fHeard.append(place); });
    fGoto->ExecuteTarget(&fEditor);
    TfrmGoto *form = fGoto->Dialog();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(fList->State(), TRVActionList::asSuspended);
    EXPECT_EQ(form->cboItems->count(), 1);
    form->cboGotoWhat->setCurrentIndex(gkPicture);
    QTest::keyClicks(form->edtObjectNo, "1");
    Press(form, "btnOk");
    EXPECT_EQ(fEditor.textCursor().selectionStart(), 6);
    EXPECT_EQ(fEditor.textCursor().selectionEnd(), 7);
    EXPECT_EQ(form->edtObjectNo->text(), QString("2"));
    Press(form, "btnOk");
    ASSERT_EQ(fUI.Messages.size(), 1);
    EXPECT_EQ(fUI.Messages.first(), GetLocalizedText("tvam_goto_NotFound"));
    EXPECT_EQ(fHeard, QStringList{form->cboGotoWhat->currentText() + " 1"});
    form->close();
    QApplication::processEvents();
    EXPECT_EQ(fGoto->Dialog(), nullptr);
    EXPECT_EQ(fList->State(), TRVActionList::asNormal);
}

// The window's find command: opened by its shortcut's action, every hit spoken.
class FindCommandWindow : public ProgramFolderFixture
{
};

TEST_F(FindCommandWindow, HitsAreSpoken)
{
    StartUnits();
    auto window = std::make_unique<TfrmMain>(
        *fStart, TCommandLine(), [this](const TUserMessage &m) { fMessages.append(m); });
    window->show();
    QApplication::processEvents();
    TSRichViewEditor *editor
        = window->MultiEditors()->AddEditor(QStringLiteral("a.tvd"), aemNone, 146, dtPrintRich);
    editor->insertPlainText(QStringLiteral("find the word"));
    editor->moveCursor(QTextCursor::Start);
    QApplication::processEvents();
    TrvAction *find = window->Action("tvbFind");
    find->trigger();
    auto *dialog = static_cast<TTVBActionFind *>(find)->Dialog();
    ASSERT_NE(dialog, nullptr);
    QTest::keyClicks(dialog->Form()->edtFindWhat, "word");
    QTest::keyClick(dialog->Form()->edtFindWhat, Qt::Key_Return);
    EXPECT_EQ(editor->textCursor().selectedText(), QString("word"));
    EXPECT_TRUE(fSpoken->contains(FillText(GetLocalizedText("tvam_finddlg_FoundText"), {"word"})));
    dialog->Form()->close();
    QApplication::processEvents();
    EXPECT_EQ(static_cast<TTVBActionFind *>(find)->Dialog(), nullptr);
}

} // namespace
