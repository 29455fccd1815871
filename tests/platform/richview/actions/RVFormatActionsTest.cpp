#include "platform/richview/actions/RVFormatActions.h"

#include "ActionTestSupport.h"
#include "common/QtPrinters.h"

#include <QTextBlock>
#include <QTextList>
#include <gtest/gtest.h>

namespace {

QTextCharFormat FormatAt(QTextEdit &editor, int position)
{
    QTextCursor cursor(editor.document());
    cursor.setPosition(position);
    return cursor.charFormat(); // of the character before the position
}

double SizeOfItem(TRVDocument &document, int itemNo)
{
    return document.Style().TextStyle(document.Body().GetItemStyle(itemNo)).Size;
}

} // namespace

TEST(TrvActionFontSizeStep, GrowAndShrinkChangeTheSelectedRunsStyle)
{
    ActionFixture f;
    f.SetText(QStringLiteral("small big"));
    QObject owner;
    TrvActionFontGrow grow(&owner);
    TrvActionFontShrinkOnePoint shrinkOne(&owner);
    f.Select(6, 9);
    f.panel.UpdateActions();
    ASSERT_TRUE(grow.Execute());
    // "small " keeps the document's 10 points; "big" is now a run of its own at 11.
    ASSERT_EQ(f.document.Body().ItemCount(), 2);
    EXPECT_EQ(SizeOfItem(f.document, 0), 10.0);
    EXPECT_EQ(SizeOfItem(f.document, 1), 11.0);
    ASSERT_TRUE(grow.Execute());
    EXPECT_EQ(SizeOfItem(f.document, 1), 12.0);
    ASSERT_TRUE(shrinkOne.Execute());
    EXPECT_EQ(SizeOfItem(f.document, 1), 11.0);
    // One step is one undo step.
    f.editor->undo();
    EXPECT_EQ(SizeOfItem(f.document, 1), 12.0);
}

TEST(TrvActionFontSizeStep, StepsFollowTheSizeListAndStayInRange)
{
    EXPECT_EQ(TrvActionFontSizeStep::NextSize(12, true, false), 14);
    EXPECT_EQ(TrvActionFontSizeStep::NextSize(13, true, false), 14);
    EXPECT_EQ(TrvActionFontSizeStep::NextSize(13, false, false), 12);
    EXPECT_EQ(TrvActionFontSizeStep::NextSize(72, true, false), 82);
    EXPECT_EQ(TrvActionFontSizeStep::NextSize(8, false, false), 7);
    EXPECT_EQ(TrvActionFontSizeStep::NextSize(1, false, true), 1);
    EXPECT_EQ(TrvActionFontSizeStep::NextSize(1638, true, true), 1638);
}

TEST(TrvActionSubSuperScript, TogglesTheSelectionAndIsCheckedWhileItHasIt)
{
    ActionFixture f;
    f.SetText(QStringLiteral("E=mc2"));
    QObject owner;
    TrvActionSuperscript super(&owner);
    TrvActionSubscript sub(&owner);
    f.Select(4, 5);
    f.panel.UpdateActions();
    EXPECT_TRUE(super.isEnabled());
    EXPECT_FALSE(super.isChecked());
    super.trigger();
    EXPECT_EQ(FormatAt(*f.editor, 5).verticalAlignment(), QTextCharFormat::AlignSuperScript);
    EXPECT_EQ(FormatAt(*f.editor, 4).verticalAlignment(), QTextCharFormat::AlignNormal);
    f.panel.UpdateActions();
    EXPECT_TRUE(super.isChecked());
    EXPECT_FALSE(sub.isChecked());
    // Subscript replaces superscript; the second press takes it off again.
    sub.trigger();
    EXPECT_EQ(FormatAt(*f.editor, 5).verticalAlignment(), QTextCharFormat::AlignSubScript);
    sub.trigger();
    EXPECT_EQ(FormatAt(*f.editor, 5).verticalAlignment(), QTextCharFormat::AlignNormal);
    // Without a selection the typing format changes.
    f.editor->moveCursor(QTextCursor::End);
    f.panel.UpdateActions();
    super.trigger();
    EXPECT_EQ(f.editor->currentCharFormat().verticalAlignment(), QTextCharFormat::AlignSuperScript);
}

TEST(TrvActionCharCase, CyclesLowerTitleUpperAndKeepsFormatsAndSelection)
{
    EXPECT_EQ(TrvActionCharCase::NextCase(QStringLiteral("big red dog")),
              QStringLiteral("Big Red Dog"));
    EXPECT_EQ(TrvActionCharCase::NextCase(QStringLiteral("Big Red Dog")),
              QStringLiteral("BIG RED DOG"));
    EXPECT_EQ(TrvActionCharCase::NextCase(QStringLiteral("BIG RED DOG")),
              QStringLiteral("big red dog"));
    EXPECT_EQ(TrvActionCharCase::NextCase(QStringLiteral("bIG")), QStringLiteral("big"));

    ActionFixture f;
    f.editor->setHtml(QStringLiteral("<p>go <b>now</b></p>"));
    QObject owner;
    TrvActionCharCase charCase(&owner);
    f.Select(0, 6);
    f.panel.UpdateActions();
    ASSERT_TRUE(charCase.Execute());
    EXPECT_EQ(f.editor->toPlainText(), QStringLiteral("Go Now"));
    EXPECT_EQ(FormatAt(*f.editor, 5).fontWeight(), QFont::Bold);
    EXPECT_EQ(f.editor->textCursor().selectedText(), QStringLiteral("Go Now"));
}

TEST(TrvActionIndent, MovesTheSelectedParagraphsWithinTheLimits)
{
    ActionFixture f;
    f.SetText(QStringLiteral("one\ntwo\nthree"));
    QObject owner;
    TrvActionIndentInc inc(&owner);
    TrvActionIndentDec dec(&owner);
    f.Select(1, 5); // "one" and "two"
    f.panel.UpdateActions();
    inc.Execute();
    inc.Execute();
    const TRVStyle &style = f.document.Style();
    TRVData body = f.document.Body();
    EXPECT_EQ(style.ParaStyle(body.GetItemPara(0)).LeftIndent, 48);
    EXPECT_EQ(style.ParaStyle(body.GetItemPara(1)).LeftIndent, 48);
    EXPECT_EQ(style.ParaStyle(body.GetItemPara(2)).LeftIndent, 0);
    dec.Execute();
    dec.Execute();
    dec.Execute();
    EXPECT_EQ(style.ParaStyle(body.GetItemPara(0)).LeftIndent, 0);
}

TEST(TrvCustomColorAction, PickerColourIsAppliedAndCancelChangesNothing)
{
    ActionFixture f;
    f.SetText(QStringLiteral("red text"));
    QObject owner;
    TrvActionFontColor fontColor(&owner);
    QStringList events;
    fontColor.SetOnShowColorPicker([&](TrvAction *) { events << QStringLiteral("show"); });
    fontColor.SetOnHideColorPicker([&](TrvAction *) { events << QStringLiteral("hide"); });
    f.Select(0, 3);
    f.panel.UpdateActions();
    fontColor.Execute(); // cancelled
    EXPECT_EQ(FormatAt(*f.editor, 2).foreground().color(), QColor(Qt::black));
    f.ui.ColorAnswers.push_back(QColor(Qt::red));
    fontColor.Execute();
    EXPECT_EQ(FormatAt(*f.editor, 2).foreground().color(), QColor(Qt::red));
    EXPECT_EQ(FormatAt(*f.editor, 5).foreground().color(), QColor(Qt::black));
    EXPECT_EQ(events, (QStringList{QStringLiteral("show"), QStringLiteral("hide"),
                                   QStringLiteral("show"), QStringLiteral("hide")}));

    // Without the picker the set colour is applied at once (as the table menu does).
    TrvActionParaColor paraColor(&owner);
    paraColor.SetShowPicker(false);
    paraColor.SetColor(QColor(Qt::yellow));
    f.panel.UpdateActions();
    paraColor.Execute();
    EXPECT_EQ(f.document.Style().ParaStyle(f.document.Body().GetItemPara(0)).BackColor,
              QColor(Qt::yellow));
}

TEST(TrvActionFontEx, DialogHookEditsTheSharedPropertiesAndOnlyValidOnesApply)
{
    ActionFixture f;
    f.editor->setHtml(QStringLiteral("<p><b>bold</b> plain</p>"));
    QObject owner;
    TrvActionFontEx font(&owner);
    f.Select(0, 10);
    f.panel.UpdateActions();
    EXPECT_FALSE(font.isEnabled()); // no dialog yet
    bool boldWasShared = true;
    font.SetOnDialog([&](TrvAction *action, QTextEdit *) {
        TRVFontProperties &p = static_cast<TrvActionFontEx *>(action)->Properties();
        boldWasShared = p.Has(rvfiBold);
        p.Font.Size = 21 / 2.0;
        p.Set(rvfiSize);
        return true;
    });
    f.panel.UpdateActions();
    ASSERT_TRUE(font.Execute());
    EXPECT_FALSE(boldWasShared);
    EXPECT_EQ(FormatAt(*f.editor, 2).fontWeight(), QFont::Bold);
    EXPECT_EQ(FormatAt(*f.editor, 8).fontWeight(), QFont::Normal);
    EXPECT_EQ(FormatAt(*f.editor, 2).fontPointSize(), 10.5);
    EXPECT_EQ(FormatAt(*f.editor, 8).fontPointSize(), 10.5);

    // Cancel changes nothing.
    font.SetOnDialog([](TrvAction *action, QTextEdit *) {
        static_cast<TrvActionFontEx *>(action)->Properties().Font.Size = 30;
        return false;
    });
    font.Execute();
    EXPECT_EQ(FormatAt(*f.editor, 2).fontPointSize(), 10.5);
}

TEST(TrvActionParaList, AppliesAListStyleAndRemovesIt)
{
    ActionFixture f;
    f.SetText(QStringLiteral("one\ntwo\nthree"));
    TRVListInfo numbered;
    TRVListLevel level;
    level.ListType = rvlstDecimal;
    level.FormatString = QStringLiteral("%0:s.");
    numbered.Levels.append(level);
    const int listNo = f.document.Style().FindOrAddListStyle(numbered, QStringLiteral("num"));
    f.Select(0, 7);
    TrvActionParaList::ApplyListStyle(f.editor.get(), listNo, 0, 1, false);
    TRVData body = f.document.Body();
    ASSERT_EQ(body.GetItemStyle(0), rvsListMarker);
    EXPECT_EQ(body.GetMarkerText(0), QStringLiteral("1."));
    int secondMarker = -1;
    for (int i = 1; i < body.ItemCount(); ++i) {
        if (body.GetItemStyle(i) == rvsListMarker) {
            secondMarker = i;
            break;
        }
    }
    ASSERT_GT(secondMarker, 0);
    EXPECT_EQ(body.GetMarkerText(secondMarker), QStringLiteral("2."));
    EXPECT_FALSE(f.editor->document()->lastBlock().textList());

    f.Select(0, 0);
    TrvActionParaList::RemoveLists(f.editor.get());
    EXPECT_FALSE(f.editor->document()->firstBlock().textList());
    EXPECT_TRUE(f.editor->document()->firstBlock().next().textList());
}
