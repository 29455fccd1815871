#include "ProgramFolderFixture.h"
#include "app/window/MainEditor.h"
#include "app/window/MainMenus.h"
#include "app/window/PendingCommands.h"
#include "app/window/TVBActions.h"
#include "common/QtPrinters.h"
#include "editor/tabs/MultiTabEditor.h"
#include "editor/tabs/TabEditor.h"
#include "platform/richview/actions/ActionTestSupport.h"
#include "platform/richview/actions/RVActions.h"
#include "platform/richview/actions/RVControlPanel.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <deque>
#include <gtest/gtest.h>

namespace {

// The program's command actions as the window must have them: instance, tool-bar image,
// shortcut, the menu items and tool buttons that show it, and its own caption key (empty: the
// base's caption).
struct ActionRow
{
    const char *instance;
    int image;
    const char *shortcut;
    QStringList boundTo;
    const char *captionKey;
};

const QList<ActionRow> &ExpectedActions()
{
    static const QList<ActionRow> rows = {
        {"tvbSaveFile", 2, "Ctrl+S", {}, ""},
        {"tvbSaveAsFile", 3, "", {"mnuSaveAs"}, ""},
        {"tvbClose", 5, "Ctrl+F4", {"mnuClose"}, "tvam_act_Close"},
        {"tvbCloseAll", -1, "Shift+F4", {"mnuCloseAll"}, "tvam_act_CloseAll"},
        {"tvbOpenFile", 1, "Ctrl+O", {"mnuOpen", "btnOpen"}, ""},
        {"tvbNewWithTemp", 0, "", {"mnuNewWithTemp", "mnuNewBrailleWithTemp"}, ""},
        {"tvbFind", 72, "Ctrl+F", {"mnuFind"}, "rvam_act_Find"},
        {"tvbFindNext", 73, "F3", {"mnuFindNext"}, "rvam_act_FindNext"},
        {"tvbFindPrevious", 73, "Shift+F3", {}, "tvam_act_FindPrevious"},
        {"tvbReplace", 75, "Ctrl+H", {"mnuReplace"}, "rvam_act_Replace"},
        {"tvbInsMusicXML",
         142,
         "Ctrl+Shift+M",
         {"mnuInsMusicXML", "btnInsMusicXML"},
         "tvam_act_InsertMusicXML"},
        // Ctrl+Shift+G: the picture command picks this action or the print one.
        {"tvbInsPicFile", 15, "", {}, ""},
        {"tvbInsPageNumber", 134, "", {"mnuInsPageNumber"}, ""},
        {"tvbInsPageCount", 137, "", {"mnuInsPageCount"}, ""},
        {"tvbBrailleConverter1", -1, "", {"mnuBrailleASCIItoUnicode"}, ""},
        {"tvbBrailleConverter2", -1, "", {"mnuBrailleUnicodetoASCII"}, ""},
        {"tvbPageSetup", 10, "", {"mnuPageSetup"}, ""},
        // Ctrl+P: the print command picks the ink or the Braille print action.
        {"tvbPrint", 6, "", {}, ""},
        {"tvbPrintBraille", 6, "", {}, ""},
        {"tvbTableAsRowList", -1, "", {"mnuRowPerPara"}, "tvam_act_TableAsRowList"},
        {"tvbTableAsCellList", -1, "", {"mnuCellPerPara"}, "tvam_act_TableAsCellList"},
        {"tvbTableAsColumn", -1, "", {"mnuColumnar"}, "tvam_act_TableAsColumn"},
        {"tvbNavMode", -1, "Shift+F5", {"mnuNavMode"}, "tvam_act_NavMode"},
        {"tvbPasteSpecial", 32, "Ctrl+Shift+V", {"mnuPasteSpecial"}, ""},
        {"tvbInsCaption", 132, "", {"mnuInsertCaption"}, ""},
        {"tvbInsHyperlink", 17, "Ctrl+K", {"mnuInsHypertextLink", "btnInsLink"}, ""},
        {"tvbInsBookmark", 13, "", {"mnuInsBookmark"}, ""},
        {"tvbInsSymbol", 16, "", {"mnuInsSymbol"}, ""},
        {"tvbInsEquation", 139, "Ctrl+Shift+Q", {"mnuInsEquation", "btnInsEquation"}, ""},
        {"tvbChangeBackground", 81, "", {"mnuBackground"}, ""},
        {"tvbObjPosition", 67, "", {"mnuObjPosition"}, ""},
        {"tvbItemProp", 68, "Alt+Return", {"mnuObjProperties"}, ""},
        {"tvbSplitCells", 92, "", {"mnuSplitCells"}, ""},
        {"tvbInsTable", 14, "", {"mnuInsTable", "btnInsTable"}, ""},
        {"tvbTableToText", 86, "", {"mnuConvertToText"}, ""},
        {"tvbTableSort", 120, "", {"mnuSort"}, ""},
        {"tvbStyleTemplates", 28, "Ctrl+Alt+Shift+S", {"mnuStyles", "btnStyles"}, ""},
        {"tvbFontEx", 43, "Ctrl+Shift+F", {"mnuSetFont"}, ""},
        {"tvbParaBorder", 58, "", {"mnuParagraphBorders"}, ""},
        {"tvbParagraph", 57, "Ctrl+Shift+P", {"mnuSetParagraph"}, ""},
        {"tvbParaList", 71, "", {"mnuBulletsNumbering"}, ""},
        {"tvbToEquation", 139, "Alt+\\", {"mnuToEquation"}, "tvam_act_ToEquation"},
        {"tvbOpenMathEditor", -1, "Alt+=", {"mnuMathEditor"}, "tvam_act_OpenMathEditor"},
        {"tvbFillColor", 83, "", {"mnuFillColor"}, ""},
        {"tvbTableProps", 94, "", {"mnuTableProperties"}, ""},
        {"tvbGoto", -1, "Ctrl+G", {"mnuGoto"}, "tvam_menu_Goto"},
        {"tvbScoreInfo", -1, "", {"mnuScoreInfo"}, "tvam_act_ScoreInfo"},
        {"tvbAI", -1, "", {"mnuAI"}, "tvam_act_AI"},
    };
    return rows;
}

// A window over a started program, shown.
class MainActionsTest : public ProgramFolderFixture
{
protected:
    void SetUp() override
    {
        ProgramFolderFixture::SetUp();
        StartUnits();
        fWindow = std::make_unique<TfrmMain>(
            *fStart, TCommandLine(), [this](const TUserMessage &m) { fMessages.append(m); });
        fWindow->show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        fWindow.reset();
        ProgramFolderFixture::TearDown();
    }

    // Whether the menu item or tool button of that name shows and runs `action`.
    bool Shows(const QString &name, TrvAction *action) const
    {
        if (QAction *item = fWindow->MenuItem(name)) {
            return item == action
                   || item->property("boundAction").toString() == action->objectName();
        }
        auto *button = qobject_cast<QToolButton *>(fWindow->ToolbarControl(name));
        return button && button->defaultAction() == action;
    }

    std::unique_ptr<TfrmMain> fWindow;
};

TEST_F(MainActionsTest, TheProgramActionsAreCreatedAsListed)
{
    int created = 0;
    for (const ActionRow &row : ExpectedActions()) {
        SCOPED_TRACE(row.instance);
        TrvAction *action = fWindow->Action(QLatin1String(row.instance));
        ASSERT_NE(action, nullptr);
        ++created;
        EXPECT_EQ(action->objectName(), QString(row.instance));
        EXPECT_EQ(action->ImageIndex(), row.image);
        EXPECT_EQ(action->shortcut(), QKeySequence(QLatin1String(row.shortcut)));
        if (*row.captionKey) {
            EXPECT_EQ(action->CaptionKey(), QString(row.captionKey));
        } else {
            EXPECT_FALSE(action->CaptionKey().startsWith("tvam_"));
        }
        for (const QString &name : row.boundTo) {
            EXPECT_TRUE(Shows(name, action)) << name.toStdString();
        }
        // Those in the pending-command table cannot run; the others run the window's handlers.
        const bool built = !FindPendingCommand(QLatin1String(row.instance));
        EXPECT_EQ(action->Disabled(), !built) << row.instance;
        if (!built) {
            EXPECT_FALSE(action->isEnabled());
        }
    }
    EXPECT_EQ(created, 48);
}

TEST_F(MainActionsTest, RichTextActionsAreChangedAsTheProgramNeeds)
{
    EXPECT_TRUE(fWindow->Action("rvaCharCase")->shortcut().isEmpty());
    // New runs the window's new-document command.
    EXPECT_FALSE(fWindow->Action("rvaNew")->Disabled());
    EXPECT_TRUE(fWindow->Action("rvaNew")->HasOnExecute());
    EXPECT_TRUE(fWindow->Action("rvaInsertPicture")->shortcut().isEmpty());
    const QList<QPair<const char *, const char *>> shortcuts
        = {{"rvaTableSelectTable", "Shift+Alt+T"}, {"rvaTableSelectRows", "Shift+Alt+R"},
           {"rvaTableSelectCols", "Shift+Alt+C"},  {"rvaTableSelectCell", "Shift+Alt+E"},
           {"rvaIndentInc", "Ctrl+Shift+."},       {"rvaIndentDec", "Ctrl+Shift+,"}};
    for (const auto &[name, keys] : shortcuts) {
        ASSERT_NE(fWindow->Action(name), nullptr) << name;
        EXPECT_EQ(fWindow->Action(name)->shortcut(), QKeySequence(QLatin1String(keys))) << name;
    }
    // The insert menu shows no page count and no notes.
    ASSERT_NE(fWindow->MenuItem("mnuInsPageCount"), nullptr);
    EXPECT_FALSE(fWindow->MenuItem("mnuInsPageCount")->isVisible());
    // The AI assistant has no shortcut, so the Tools menu must show it to reach it.
    ASSERT_NE(fWindow->MenuItem("mnuAI"), nullptr);
    EXPECT_TRUE(fWindow->MenuItem("mnuAI")->isVisible());
}

TEST_F(MainActionsTest, ShortcutsReachOneCommandEach)
{
    QHash<QKeySequence, QString> holders;
    for (QAction *action : fWindow->findChildren<QAction *>()) {
        if (action->associatedObjects().isEmpty()) {
            continue; // not in any menu, bar or window: its shortcut never fires
        }
        for (const QKeySequence &key : action->shortcuts()) {
            EXPECT_FALSE(holders.contains(key))
                << key.toString().toStdString() << ": " << holders.value(key).toStdString()
                << " and " << action->objectName().toStdString();
            holders.insert(key, action->objectName());
        }
    }
    EXPECT_EQ(holders.value(QKeySequence("Ctrl+P")), QString("mnuPrint"));
    EXPECT_EQ(holders.value(QKeySequence("Ctrl+Shift+G")), QString("mnuInsPicture"));
    EXPECT_EQ(holders.value(QKeySequence("Shift+F3")), QString("tvbFindPrevious"));
    EXPECT_EQ(holders.value(QKeySequence("Ctrl+S")), QString("tvbSaveFile"));
    EXPECT_EQ(holders.value(QKeySequence("Ctrl+F4")), QString("tvbClose"));
}

// A menu reached by keyboard needs a letter of its own for each entry, and a submenu with no
// entry is a dead end for a screen-reader user (unless it is one of the commands listed as not
// built yet, which stay disabled with their reason).
TEST_F(MainActionsTest, EveryMenuGivesEachLetterOnceAndNoSubmenuIsEmpty)
{
    const auto mnemonic = [](const QString &text) {
        for (int i = text.indexOf('&'); i >= 0 && i + 1 < text.size();
             i = text.indexOf('&', i + 2)) {
            if (text[i + 1] != '&') {
                return text[i + 1].toLower();
            }
        }
        return QChar();
    };
    QList<QPair<QString, QList<QAction *>>> lists{{"menu bar", fWindow->menuBar()->actions()}};
    for (int m = 0; m < lists.size(); ++m) {
        QHash<QChar, QString> holders;
        int entries = 0;
        for (QAction *entry : lists[m].second) {
            if (entry->isSeparator() || !entry->isVisible()) {
                continue;
            }
            ++entries;
            QMenu *submenu = entry->menu();
            if (submenu && !FindPendingCommand(submenu->objectName())) {
                lists.append({entry->text(), submenu->actions()});
            }
            const QChar letter = mnemonic(entry->text());
            if (letter.isNull()) {
                continue;
            }
            EXPECT_FALSE(holders.contains(letter))
                << lists[m].first.toStdString() << ": " << holders.value(letter).toStdString()
                << " and " << entry->text().toStdString();
            holders.insert(letter, entry->text());
        }
        EXPECT_GT(entries, 0) << lists[m].first.toStdString();
    }
    EXPECT_EQ(fWindow->MenuItem("mnuFillColor")->text(), QString("Fill C&olor..."));
}

// Qt names a combo box on Linux by its value: a screen reader learns what a box of the tool
// bars is for only from a label bound to it beside it.
TEST_F(MainActionsTest, EveryToolbarBoxIsNamedByALabelBesideIt)
{
    QHash<QString, QString> labelOf;
    for (QToolBar *bar : fWindow->findChildren<QToolBar *>()) {
        for (QComboBox *box : bar->findChildren<QComboBox *>()) {
            const std::string where = box->objectName().toStdString();
            QLabel *label = nullptr;
            for (QLabel *candidate :
                 box->parentWidget()->findChildren<QLabel *>(Qt::FindDirectChildrenOnly)) {
                if (candidate->buddy() == box) {
                    label = candidate;
                }
            }
            ASSERT_NE(label, nullptr) << where;
            EXPECT_FALSE(label->isHidden()) << where; // a narrow window moves both out of sight
            labelOf.insert(box->objectName(), label->text());
        }
    }
    EXPECT_EQ(labelOf.value("cboStyles"), QString("Styles"));
    EXPECT_EQ(labelOf.value("cboFont"), QString("Font name"));
    EXPECT_EQ(labelOf.value("cboFontSize"), QString("Size"));
}

TEST_F(MainActionsTest, ProgressReportsKeepTheDocumentCommandsLocked)
{
    bool exitDuring = true;
    bool actionsDuring = true;
    QTimer::singleShot(0, fWindow.get(), [&] {
        exitDuring = fWindow->MenuItem("mnuExit")->isEnabled();
        actionsDuring = fWindow->ControlPanel()->ActionsEnabled();
        fWindow->close(); // refused while the report runs
    });
    fWindow->ShowProgress(nullptr, QStringLiteral("Translating"), 0, 100);
    EXPECT_FALSE(exitDuring);
    EXPECT_FALSE(actionsDuring);
    EXPECT_TRUE(fWindow->isVisible());
    EXPECT_FALSE(fWindow->LongOperationRunning());
    EXPECT_TRUE(fWindow->MenuItem("mnuExit")->isEnabled());
    EXPECT_TRUE(fWindow->ControlPanel()->ActionsEnabled());

    {
        TLongOperationScope outer(*fWindow);
        fWindow->ShowProgress(nullptr, QString(), 100, 100); // nested: still locked after it
        EXPECT_TRUE(fWindow->LongOperationRunning());
        EXPECT_FALSE(fWindow->MenuItem("mnuExit")->isEnabled());
        EXPECT_FALSE(fWindow->close());
    }
    EXPECT_TRUE(fWindow->MenuItem("mnuExit")->isEnabled());
    EXPECT_TRUE(fWindow->close());
}

TEST_F(MainActionsTest, ClosingAsksTheDocumentsLastToFirstAndStopsAtTheFirstCancel)
{
    FakeActionUI ui; // answers the save questions in order; Cancel when none is left
    fWindow->ControlPanel()->SetUI(&ui);
    TMultiTabEditor *tabs = fWindow->MultiEditors();
    auto *save = qobject_cast<TrvActionSave *>(fWindow->Action("tvbSaveFile"));
    ASSERT_NE(save, nullptr);
    for (const char *name : {"first.tvd", "middle.tvd", "last.tvd"}) {
        TSRichViewEditor *editor = tabs->AddEditor(QLatin1String(name), aemNone, 146, dtPrintRich);
        // Registered with the save action as opening a document does.
        save->AddDoc(editor, QLatin1String(name), ffeCustom, 1, true, false);
        editor->insertPlainText(QStringLiteral("text"));
        ASSERT_TRUE(editor->Modified());
    }
    ASSERT_EQ(tabs->Count(), 3);
    ui.MessageAnswers = {rvmrNo}; // discard the last, then cancel at the middle one

    EXPECT_FALSE(fWindow->close());
    EXPECT_TRUE(fWindow->isVisible());
    ASSERT_EQ(ui.Messages.size(), 2);
    EXPECT_TRUE(ui.Messages[0].contains("last.tvd")) << ui.Messages[0].toStdString();
    EXPECT_TRUE(ui.Messages[1].contains("middle.tvd")) << ui.Messages[1].toStdString();
    ASSERT_EQ(tabs->Count(), 2);
    EXPECT_EQ(tabs->GetEditor(0)->FileName(), QString("first.tvd"));
    EXPECT_EQ(tabs->GetEditor(1)->FileName(), QString("middle.tvd"));

    // The reader's words are there for the active tab, and the menus follow its kind.
    EXPECT_FALSE(tabs->ActiveEditor()->UIStrings().stChecked.isEmpty());
    EXPECT_TRUE(fWindow->MenuItem("mnuFormat")->isVisible());

    ui.MessageAnswers = {rvmrNo, rvmrNo};
    EXPECT_TRUE(fWindow->close());
    EXPECT_EQ(tabs->Count(), 0);
    EXPECT_EQ(save->DocCount(), 0); // the closed documents left the save list
    fWindow->ControlPanel()->SetUI(nullptr);
}

} // namespace
