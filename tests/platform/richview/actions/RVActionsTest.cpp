/*
 * Checks the editor actions against a real editor, control panel and clipboard. ActionFixture
 * supplies an editor as the main panel's default target; each test then sets up text, selection or
 * target, refreshes the actions and looks at their state or at the effect of running them. The
 * cases cover enabling, the choice of target, suspended lists and handlers, captions, icons and
 * the clipboard. The clipboard and the text lookup are shared by the whole process, so tests set
 * what they rely on.
 */
#include "platform/richview/actions/RVActions.h"

#include "ActionTestSupport.h"
#include "common/QtPrinters.h"
#include "platform/richview/actions/RVActionTexts.h"

#include <QApplication>
#include <QClipboard>
#include <QIcon>
#include <QPixmap>
#include <gtest/gtest.h>

namespace {

// Copy needs a selection, cut a selection in an editable editor, paste an editable editor
// and something on the clipboard.
struct EnableCase
{
    const char *name;
    bool haveEditor;
    bool readOnly;
    bool selection;
    bool copy;
    bool cut;
    bool paste;
    friend void PrintTo(const EnableCase &c, std::ostream *os) { *os << c.name; }
};

class ActionEnabling : public testing::TestWithParam<EnableCase>
{
};

} // namespace

TEST_P(ActionEnabling, FollowsTheTarget)
{
    const EnableCase &c = GetParam();
    ActionFixture f;
    f.SetText(QStringLiteral("Hello world"));
    // Filled in every row, so a disabled paste can only come from the editor's state and not from
    // an empty clipboard.
    QGuiApplication::clipboard()->setText(QStringLiteral("clip"));
    if (!c.haveEditor) {
        f.panel.SetDefaultControl(nullptr);
    }
    f.editor->setReadOnly(c.readOnly);
    if (c.selection) {
        f.Select(0, 5);
    }
    // Declared before the actions, so it is destroyed after them.
    QObject owner;
    TrvActionCopy copy(&owner);
    TrvActionCut cut(&owner);
    TrvActionPaste paste(&owner);
    f.panel.UpdateActions();
    EXPECT_EQ(copy.isEnabled(), c.copy);
    EXPECT_EQ(cut.isEnabled(), c.cut);
    EXPECT_EQ(paste.isEnabled(), c.paste);
}

// The noEditor row still selects text in the editor, which shows that a selection counts for
// nothing once the panel has no target. With a read-only editor only copy stays enabled, as it
// changes nothing.
INSTANTIATE_TEST_SUITE_P(
    Targets, ActionEnabling,
    testing::Values(EnableCase{"noEditor", false, false, true, false, false, false},
                    EnableCase{"noSelection", true, false, false, false, false, true},
                    EnableCase{"selection", true, false, true, true, true, true},
                    EnableCase{"readOnlyWithSelection", true, true, true, true, false, false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(TrvAction, EnabledStateFollowsTheSelectionOnTheNextEventLoopPass)
{
    ActionFixture f;
    f.SetText(QStringLiteral("Hello world"));
    QObject owner;
    TrvActionCopy copy(&owner);
    f.panel.UpdateActions();
    EXPECT_FALSE(copy.isEnabled());
    f.Select(0, 5);
    // The selection change itself does not refresh the action at once; the update runs when
    // pending events are handled, so the check must come after this call.
    QCoreApplication::processEvents();
    EXPECT_TRUE(copy.isEnabled());
    // Switching the panel's actions off wins over the selection, which is still there.
    f.panel.SetActionsEnabled(false);
    QCoreApplication::processEvents();
    EXPECT_FALSE(copy.isEnabled());
}

TEST(TrvAction, OwnControlWinsOverThePanelsTarget)
{
    ActionFixture f;
    f.SetText(QStringLiteral("panel editor"));
    // QTextEdit does not take ownership of a document it is given, so the document is declared
    // first and outlives the editor.
    TRVDocument other;
    QTextEdit otherEditor;
    otherEditor.setDocument(other.TextDocument(rvdpBody));
    otherEditor.setPlainText(QStringLiteral("own editor"));
    QObject owner;
    TrvActionSelectAll selectAll(&owner);
    selectAll.SetControl(&otherEditor);
    f.panel.UpdateActions();
    ASSERT_TRUE(selectAll.Execute());
    EXPECT_EQ(otherEditor.textCursor().selectedText(), QStringLiteral("own editor"));
    // The panel's editor must stay untouched, or the action would have worked on both.
    EXPECT_FALSE(f.editor->textCursor().hasSelection());
}

TEST(TrvAction, PlainTextEditsAreNoTargets)
{
    TRVAControlPanel panel;
    // A fresh QTextEdit has a document of its own that belongs to no TRVDocument, so the panel
    // finds no target in it.
    QTextEdit plain; // shows no rich document
    panel.SetDefaultControl(&plain);
    EXPECT_EQ(panel.TargetEditor(), nullptr);
}

TEST(TrvAction, SuspendedListAndHandlerRules)
{
    ActionFixture f;
    f.SetText(QStringLiteral("abc"));
    QObject owner;
    TrvActionSelectAll selectAll(&owner);
    TRVActionList list;
    list.Add(&selectAll);
    list.SetState(TRVActionList::asSuspended);
    f.panel.UpdateActions();
    // A suspended list makes Execute return false without doing the work, although the action has
    // a valid target.
    EXPECT_FALSE(selectAll.Execute());
    EXPECT_FALSE(f.editor->textCursor().hasSelection());

    // A program handler runs in place of the default work, also without a target.
    list.SetState(TRVActionList::asNormal);
    f.panel.SetDefaultControl(nullptr);
    int handled = 0;
    selectAll.SetOnExecute([&](TrvAction *) { ++handled; });
    // With the target gone, the handler alone has to enable the action.
    f.panel.UpdateActions();
    EXPECT_TRUE(selectAll.isEnabled());
    // QAction ignores trigger() while disabled, so the count below also depends on the enabled
    // state.
    selectAll.trigger();
    EXPECT_EQ(handled, 1);
}

TEST(TrvAction, LocalizeTakesCaptionAndBothHintPartsAndKeepsTheShortcut)
{
    ActionFixture f;
    QObject owner;
    TrvActionCopy copy(&owner);
    copy.setShortcut(QKeySequence(QStringLiteral("Ctrl+C")));
    // The lookup is global and gets the default text as its fallback. It answers only the two keys
    // of the copy action, caption and hint. The hint is cut at the bar: "Kopieren" becomes the
    // tool tip and "Kopiert die Auswahl" the status text.
    SetRVActionTextLookup([](const QString &key, const QString &defaultText) {
        if (key == QStringLiteral("rvam_act_Copy")) {
            return QStringLiteral("&Kopieren");
        }
        if (key == QStringLiteral("rvam_act_CopyH")) {
            return QStringLiteral("Kopieren|Kopiert die Auswahl");
        }
        return defaultText;
    });
    copy.Localize();
    // Cleared before the checks, so the lambda does not stay installed for later tests. The action
    // keeps the texts it has already taken.
    SetRVActionTextLookup({});
    EXPECT_EQ(copy.text(), QStringLiteral("&Kopieren"));
    EXPECT_EQ(copy.toolTip(), QStringLiteral("Kopieren"));
    EXPECT_EQ(copy.statusTip(), QStringLiteral("Kopiert die Auswahl"));
    EXPECT_EQ(copy.shortcut(), QKeySequence(QStringLiteral("Ctrl+C")));

    // A hint without "|" is both tool tip and status text; without a lookup the English
    // defaults stand.
    copy.SetCaptionAndHint(QStringLiteral("C"), QStringLiteral("Only"));
    EXPECT_EQ(copy.toolTip(), QStringLiteral("Only"));
    EXPECT_EQ(copy.statusTip(), QStringLiteral("Only"));
    copy.Localize();
    EXPECT_EQ(copy.text(), QStringLiteral("&Copy"));
}

TEST(TrvAction, ImageIndexPicksTheIconOfTheImageList)
{
    ActionFixture f;
    QObject owner;
    TrvActionCopy copy(&owner);
    TRVImageList images;
    QPixmap red(16, 16);
    red.fill(Qt::red);
    // The blank entry keeps the red icon from being first, so an action that ignored its index and
    // took the first image would fail.
    images.Add(QIcon());
    const int index = images.Add(QIcon(red));
    copy.SetImages(&images);
    // An image list alone gives no icon; an index has to be set as well.
    EXPECT_TRUE(copy.icon().isNull());
    copy.SetImageIndex(index);
    ASSERT_FALSE(copy.icon().isNull());
    EXPECT_EQ(copy.icon().pixmap(16, 16).toImage().pixelColor(3, 3), QColor(Qt::red));
    // An index of -1 takes the icon away again, even with the list still attached.
    copy.SetImageIndex(-1);
    EXPECT_TRUE(copy.icon().isNull());
}

TEST(TrvAction, CutCopyPasteAndPasteAsTextRoundTripThroughTheClipboard)
{
    ActionFixture f;
    QObject owner;
    TrvActionCopy copy(&owner);
    TrvActionCut cut(&owner);
    TrvActionPaste paste(&owner);
    TrvActionPasteAsText pasteAsText(&owner);
    f.editor->setHtml(QStringLiteral("<p><b>Bold</b> plain</p>"));
    f.Select(0, 4);
    // Called again after each change of selection or clipboard, so Execute meets an up-to-date
    // state without waiting for the event loop.
    f.panel.UpdateActions();
    ASSERT_TRUE(copy.Execute());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Bold"));

    // Paste keeps the formatting: the pasted word is bold.
    f.editor->moveCursor(QTextCursor::End);
    f.panel.UpdateActions();
    ASSERT_TRUE(paste.Execute());
    EXPECT_EQ(f.editor->toPlainText(), QStringLiteral("Bold plainBold"));
    QTextCursor probe(f.editor->document());
    // charFormat() describes the character before the cursor, so the end position, 14 in "Bold
    // plainBold", reads the last letter of the pasted word.
    probe.setPosition(f.editor->toPlainText().size());
    EXPECT_EQ(probe.charFormat().fontWeight(), QFont::Bold);

    // Paste as text takes the plain text in the caret's style.
    f.Select(5, 10); // "plain"
    f.panel.UpdateActions();
    ASSERT_TRUE(cut.Execute());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("plain"));
    EXPECT_EQ(f.editor->toPlainText(), QStringLiteral("Bold Bold"));
    f.editor->moveCursor(QTextCursor::Start);
    // At the start of the text the caret would otherwise take on the bold of the word after it,
    // and the check could not tell the caret's style from that of its neighbour.
    QTextCharFormat normal;
    normal.setFontWeight(QFont::Normal);
    f.editor->setCurrentCharFormat(normal);
    // The Windows line end must become one paragraph break, not two, hence "one\ntwo" in the
    // expected text.
    QGuiApplication::clipboard()->setText(QStringLiteral("one\r\ntwo"));
    f.panel.UpdateActions();
    ASSERT_TRUE(pasteAsText.Execute());
    EXPECT_EQ(f.editor->toPlainText(), QStringLiteral("one\ntwoBold Bold"));
    // Position 1 reads the "o" of "one", the first pasted character.
    probe.setPosition(1);
    EXPECT_EQ(probe.charFormat().fontWeight(), QFont::Normal);
}
