/*
 * Exercises the font size, font name and style template boxes, the standard action set and the
 * popup menu against a live editor. The control panel links the pieces: boxes and menu receive it
 * when constructed, and through it they reach the editor and learn of changes there. The tests
 * choose a value or send an input event, then compare the formats in the document with what the
 * box shows. The fixture comes first in each test, so it outlives the windows, boxes and actions
 * built on it.
 */
#include "platform/richview/actions/RVStyleCombos.h"

#include "ActionTestSupport.h"
#include "common/QtPrinters.h"
#include "platform/richview/actions/RVPopupMenu.h"
#include "platform/richview/actions/RVStandardActions.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QTimer>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace {

// The size of the text style of the character before the position.
double SizeAt(ActionFixture &f, int position)
{
    // A separate cursor leaves the editor's caret and selection alone. Its char format is that of
    // the character before it, so position 2 reads the second character. The document then maps
    // that format back to a style index.
    QTextCursor cursor(f.editor->document());
    cursor.setPosition(position);
    return f.document.Style().TextStyle(f.document.TextStyleOfFormat(cursor.charFormat())).Size;
}

} // namespace

TEST(TRVStandardActions, EveryActionIsFoundByItsNameAndTheFileActionsShareTheDocumentList)
{
    ActionFixture f;
    QObject owner;
    TRVActionList list;
    const TRVStandardActions actions = TRVStandardActions::Create(&owner, &f.panel, &list);
    const QList<TrvAction *> children = owner.findChildren<TrvAction *>();
    // The actions are counted by two routes, as children of the owner and as entries of the list,
    // so one that is missing from either side shows up.
    EXPECT_EQ(children.size(), list.Actions().size());
    QStringList names;
    for (TrvAction *action : children) {
        EXPECT_TRUE(action->objectName().startsWith(QStringLiteral("rva")));
        EXPECT_FALSE(action->text().isEmpty()) << action->objectName().toStdString();
        names << action->objectName();
    }
    // Lookup by name returns a single match, so two actions sharing a name would hide one another.
    // The count stays the same only if the names are unique.
    names.removeDuplicates();
    EXPECT_EQ(names.size(), children.size());
    EXPECT_EQ(owner.findChild<TrvAction *>(QStringLiteral("rvaCut")), actions.Cut);
    EXPECT_EQ(actions.Open->ActionSave(), actions.Save);
    EXPECT_EQ(actions.Save->ActionSaveAs(), actions.SaveAs);

    // Driven by name: the paste-as-text action pastes plain text.
    f.SetText(QString());
    QGuiApplication::clipboard()->setText(QStringLiteral("typed"));
    // Triggering a disabled QAction does nothing, so the paste action must be brought up to date
    // after the clipboard is filled.
    f.panel.UpdateActions();
    owner.findChild<QAction *>(QStringLiteral("rvaPasteAsText"))->trigger();
    EXPECT_EQ(f.editor->toPlainText(), QStringLiteral("typed"));
}

TEST(TRVFontSizeComboBox, TypedSizeGoesToTheSelectionThroughTheFontActionWithoutItsDialog)
{
    ActionFixture f;
    f.SetText(QStringLiteral("some text"));
    f.Select(0, 4);
    QObject owner;
    TrvActionFontEx font(&owner);
    int dialogs = 0;
    // Stands in for the font dialog and reports it as cancelled. The counter shows whether the box
    // ever let the action ask the user.
    font.SetOnDialog([&](TrvAction *, QTextEdit *) {
        ++dialogs;
        return false;
    });
    QWidget window;
    // Declared after its parent window, so it is destroyed first and the window has no child left
    // to delete. The action it uses is declared earlier still.
    TRVFontSizeComboBox size(&window, &f.panel);
    size.SetActionFont(&font);
    EXPECT_EQ(size.objectName(), QStringLiteral("cboFontSize"));
    EXPECT_EQ(size.currentText(), QStringLiteral("10"));
    EXPECT_TRUE(size.isEnabled());

    size.lineEdit()->setText(QStringLiteral("10.5"));
    // Setting the line edit's text only fills the field; the Return key is what commits the size.
    QTest::keyClick(size.lineEdit(), Qt::Key_Return);
    // Characters 0 to 4 were selected: position 2 lies inside "some" and takes 10.5, while
    // position 7 lies inside "text" and keeps 10.
    EXPECT_EQ(SizeAt(f, 2), 10.5);
    EXPECT_EQ(SizeAt(f, 7), 10.0);
    EXPECT_EQ(dialogs, 0);
    // The box may silence the action while applying a size, but the action's own setting must be
    // back on afterwards, or its dialog would stay off for other callers.
    EXPECT_TRUE(font.UserInterface());

    // Text that is not a number is refused: the call returns false, the selection keeps its size,
    // and the box shows the real size again instead of "big".
    EXPECT_FALSE(size.ApplyFontSize(QStringLiteral("big")));
    EXPECT_EQ(SizeAt(f, 2), 10.5);
    EXPECT_EQ(size.currentText(), QStringLiteral("10.5"));

    // The box follows the caret, and goes grey without an editable editor.
    f.editor->moveCursor(QTextCursor::End);
    // The end of the text lies in the part still at 10. The panel is not updated by hand here, so
    // the caret move alone has to refresh the box.
    EXPECT_EQ(size.currentText(), QStringLiteral("10"));
    f.panel.SetDefaultControl(nullptr);
    EXPECT_FALSE(size.isEnabled());
}

TEST(TRVFontNameComboBox, ChosenNameGoesToTheSelection)
{
    ActionFixture f;
    f.SetText(QStringLiteral("some text"));
    f.Select(5, 9);
    QWidget window;
    TRVFontNameComboBox fontName(&window, &f.panel);
    EXPECT_EQ(fontName.objectName(), QStringLiteral("cboFont"));
    fontName.ApplyFontName(QStringLiteral("DejaVu Serif"));
    QTextCursor cursor(f.editor->document());
    cursor.setPosition(7);
    // value(0) gives an empty string when a format names no family, so a missing font fails the
    // comparison instead of reading past the list.
    EXPECT_EQ(cursor.charFormat().fontFamilies().toStringList().value(0),
              QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(fontName.currentText(), QStringLiteral("DejaVu Serif"));
    cursor.setPosition(2);
    EXPECT_NE(cursor.charFormat().fontFamilies().toStringList().value(0),
              QStringLiteral("DejaVu Serif"));
}

TEST(TRVStyleTemplateComboBox, ListsTheTemplatesAndAppliesTheChosenOne)
{
    ActionFixture f;
    TRVStyleTemplateCollection templates;
    TRVStyleTemplate normal;
    normal.Name = QStringLiteral("Normal");
    const int normalId = templates.Add(normal);
    TRVStyleTemplate heading;
    heading.Name = QStringLiteral("heading 1");
    heading.TextStyle.Bold = true;
    // The two masks mark which properties the template defines: bold for its text and the outline
    // level for its paragraph.
    heading.ValidTextProperties = PropertyBit(rvfiBold);
    heading.ParaStyle.OutlineLevel = 1;
    heading.ValidParaProperties = PropertyBit(rvpiOutlineLevel);
    const int headingId = templates.Add(heading);
    TRVStyleTemplate hidden;
    hidden.Name = QStringLiteral("Rare");
    // Without quick access the template is left out of the box's normal list, which is why the
    // count is 2 at first and 3 once all styles are shown.
    hidden.QuickAccess = false;
    templates.Add(hidden);
    f.document.ChangeStyleTemplates(templates);
    f.SetText(QStringLiteral("Title\nbody"));
    // Both paragraphs start from a known template, so the later checks can tell the changed
    // paragraph from the untouched one.
    f.document.ApplyStyleTemplate(f.document.Body(), 0, normalId);
    f.document.ApplyStyleTemplate(f.document.Body(), 1, normalId);

    QWidget window;
    TRVStyleTemplateComboBox styles(&window, &f.panel);
    EXPECT_EQ(styles.count(), 2);
    styles.SetShowAllStyles(true);
    ASSERT_EQ(styles.count(), 3);
    f.editor->moveCursor(QTextCursor::Start);
    EXPECT_EQ(styles.currentText(), QStringLiteral("Normal"));

    // The caret is at the start with nothing selected, so only the first paragraph, "Title", takes
    // the heading. A single undo must then bring back its former template.
    styles.ApplyTemplate(headingId);
    TRVData body = f.document.Body();
    EXPECT_EQ(f.document.Style().ParaStyle(body.GetItemPara(0)).StyleTemplateId, headingId);
    EXPECT_TRUE(f.document.Style().TextStyle(body.GetItemStyle(0)).Bold);
    EXPECT_EQ(f.document.Style().ParaStyle(body.GetItemPara(1)).StyleTemplateId, normalId);
    EXPECT_EQ(styles.currentText(), QStringLiteral("heading 1"));
    f.editor->undo();
    EXPECT_EQ(f.document.Style().ParaStyle(f.document.Body().GetItemPara(0)).StyleTemplateId,
              normalId);
}

TEST(TRVFontNameComboBox, IsDisabledOnceItsEditorIsGone)
{
    // A box hears of the editor's end while QWidget's destructor runs; it must let go of the
    // editor there, without asking it anything.
    ActionFixture f;
    f.SetText(QStringLiteral("text"));
    QWidget window;
    TRVFontNameComboBox fontName(&window, &f.panel);
    ASSERT_TRUE(fontName.isEnabled());
    // Destroys the editor while the panel and the box still refer to it.
    f.editor.reset();
    EXPECT_FALSE(fontName.isEnabled());
}

TEST(TRVAPopupMenu, OpensFromTheKeyboardWithUpToDateActions)
{
    ActionFixture f;
    f.SetText(QStringLiteral("abc"));
    f.Select(0, 2);
    QObject owner;
    const TRVStandardActions actions = TRVStandardActions::Create(&owner, &f.panel);
    TRVAPopupMenu menu(nullptr, &f.panel);
    menu.AddStandardItems(actions);
    menu.Attach(f.editor.get());
    EXPECT_EQ(menu.objectName(), QStringLiteral("rvaPopup"));
    bool shown = false;
    bool copyEnabled = false;
    // Queued before the menu opens, because sendEvent returns only once the menu has closed: the
    // callback has to run inside the menu's own event loop, record the state and close the menu.
    // Without it the test would hang.
    QTimer::singleShot(0, &menu, [&] {
        shown = menu.isVisible();
        copyEnabled = actions.Copy->isEnabled();
        menu.close();
    });
    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(1, 1));
    QApplication::sendEvent(f.editor.get(), &event);
    EXPECT_TRUE(shown);
    // UpdateActions is never called in this test, so opening the menu must itself refresh Copy,
    // which the two selected characters make available.
    EXPECT_TRUE(copyEnabled);
}
