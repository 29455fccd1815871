#include "ProgramFolderFixture.h"
#include "app/MainEditor.h"
#include "app/MainMenus.h"
#include "app/TVBActions.h"
#include "common/QtPrinters.h"
#include "editor/MultiTabEditor.h"
#include "editor/TabEditor.h"
#include "platform/richview/actions/ActionTestSupport.h"
#include "platform/richview/actions/RVActions.h"
#include "platform/richview/actions/RVControlPanel.h"

#include <QApplication>
#include <QMenu>
#include <QTimer>
#include <QToolButton>
#include <deque>
#include <gtest/gtest.h>

namespace {

// The program's command actions as the window must have them: instance, class, base class,
// tool-bar image, shortcut, the menu items and tool buttons that show it, and its own
// caption key (empty: the base's caption).
struct ActionRow
{
    const char *instance;
    const char *className;
    const char *baseClass;
    int image;
    const char *shortcut;
    QStringList boundTo;
    const char *captionKey;
};

const QList<ActionRow> &ExpectedActions()
{
    static const QList<ActionRow> rows = {
        {"tvbSaveFile", "TTVBActionSave", "TrvActionSave", 2, "Ctrl+S", {}, ""},
        {"tvbSaveAsFile", "TTVBActionSaveAs", "TrvActionSaveAs", 3, "", {"mnuSaveAs"}, ""},
        {"tvbClose",
         "TTVBActionClose",
         "TrvCustomEditAction",
         5,
         "Ctrl+F4",
         {"mnuClose"},
         "tvam_act_Close"},
        {"tvbCloseAll",
         "TTVBActionCloseAll",
         "TTVBActionClose",
         -1,
         "Shift+F4",
         {"mnuCloseAll"},
         "tvam_act_CloseAll"},
        {"tvbOpenFile", "TTVBActionOpen", "TrvActionOpen", 1, "Ctrl+O", {"mnuOpen", "btnOpen"}, ""},
        {"tvbNewWithTemp",
         "TTVBActionNewWithTemplate",
         "TrvActionNew",
         0,
         "",
         {"mnuNewWithTemp", "mnuNewBrailleWithTemp"},
         ""},
        {"tvbFind", "TTVBActionFind", "TrvAction", 72, "Ctrl+F", {"mnuFind"}, ""},
        {"tvbFindNext", "TTVBActionFindNext", "TrvAction", 73, "F3", {"mnuFindNext"}, ""},
        {"tvbFindPrevious", "TTVBActionFindPrevious", "TTVBActionFindNext", 73, "Shift+F3", {}, ""},
        {"tvbReplace", "TTVBActionReplace", "TTVBActionFind", 75, "Ctrl+H", {"mnuReplace"}, ""},
        {"tvbInsMusicXML",
         "TTVBActionInsertMusicXML",
         "TrvActionInsertFile",
         142,
         "Ctrl+Shift+M",
         {"mnuInsMusicXML", "btnInsMusicXML"},
         "tvam_act_InsertMusicXML"},
        // Ctrl+Shift+G: the picture command picks this action or the print one.
        {"tvbInsPicFile", "TTVBActionInsertPicture", "TrvActionInsertPicture", 15, "", {}, ""},
        {"tvbInsPageNumber",
         "TTVBActionInsertPageNumber",
         "TrvActionInsertPageNumber",
         134,
         "",
         {"mnuInsPageNumber"},
         ""},
        {"tvbInsPageCount",
         "TTVBActionInsertPageCount",
         "TrvActionInsertPageCount",
         137,
         "",
         {"mnuInsPageCount"},
         ""},
        {"tvbBrailleConverter1",
         "TTVBActionBrailleConverter",
         "TrvActionCopy",
         -1,
         "",
         {"mnuBrailleASCIItoUnicode"},
         ""},
        {"tvbBrailleConverter2",
         "TTVBActionBrailleConverter",
         "TrvActionCopy",
         -1,
         "",
         {"mnuBrailleUnicodetoASCII"},
         ""},
        {"tvbPageSetup",
         "TTVBActionPageSetup",
         "TsrvActionPageSetup",
         10,
         "",
         {"mnuPageSetup"},
         ""},
        // Ctrl+P: the print command picks the ink or the Braille print action.
        {"tvbPrint", "TTVBActionPrint", "TrvActionPrint", 6, "", {}, ""},
        {"tvbPrintBraille", "TTVBActionPrintBraille", "TrvCustomPrintAction", 6, "", {}, ""},
        {"tvbTableAsRowList",
         "TTVBActionTableAsRowList",
         "TrvActionTableCell",
         -1,
         "",
         {"mnuRowPerPara"},
         "tvam_act_TableAsRowList"},
        {"tvbTableAsCellList",
         "TTVBActionTableAsCellList",
         "TTVBActionTableAsRowList",
         -1,
         "",
         {"mnuCellPerPara"},
         "tvam_act_TableAsCellList"},
        {"tvbTableAsColumn",
         "TTVBActionTableAsColumn",
         "TTVBActionTableAsRowList",
         -1,
         "",
         {"mnuColumnar"},
         "tvam_act_TableAsColumn"},
        {"tvbNavMode",
         "TTVBActionNavMode",
         "TrvAction",
         -1,
         "Shift+F5",
         {"mnuNavMode"},
         "tvam_act_NavMode"},
        {"tvbPasteSpecial",
         "TTVBActionPasteSpecial",
         "TrvActionPasteSpecial",
         32,
         "Ctrl+Shift+V",
         {"mnuPasteSpecial"},
         ""},
        {"tvbInsCaption",
         "TTVBActionInsertCaption",
         "TrvActionInsertCaption",
         132,
         "",
         {"mnuInsertCaption"},
         ""},
        {"tvbInsHyperlink",
         "TTVBActionInsertHyperlink",
         "TrvActionInsertHyperlink",
         17,
         "Ctrl+K",
         {"mnuInsHypertextLink", "btnInsLink"},
         ""},
        {"tvbInsBookmark",
         "TTVBActionInsertBookmark",
         "TrvActionBookmarks",
         13,
         "",
         {"mnuInsBookmark"},
         ""},
        {"tvbInsSymbol",
         "TTVBActionInsertSymbol",
         "TrvActionInsertSymbol",
         16,
         "",
         {"mnuInsSymbol"},
         ""},
        {"tvbInsEquation",
         "TTVBActionInsertEquation",
         "TrvActionInsertEquation",
         139,
         "Ctrl+Shift+Q",
         {"mnuInsEquation", "btnInsEquation"},
         ""},
        {"tvbChangeBackground",
         "TTVBActionBackground",
         "TrvActionBackground",
         81,
         "",
         {"mnuBackground"},
         ""},
        {"tvbObjPosition", "TTVBActionVAlign", "TrvActionVAlign", 67, "", {"mnuObjPosition"}, ""},
        {"tvbItemProp",
         "TTVBActionItemProperties",
         "TrvActionItemProperties",
         68,
         "Alt+Return",
         {"mnuObjProperties"},
         ""},
        {"tvbSplitCells",
         "TTVBActionTableSplitCells",
         "TrvActionTableSplitCells",
         92,
         "",
         {"mnuSplitCells"},
         ""},
        {"tvbInsTable",
         "TTVBActionInsertTable",
         "TrvActionInsertTable",
         14,
         "",
         {"mnuInsTable", "btnInsTable"},
         ""},
        {"tvbTableToText",
         "TTVBActionTableToText",
         "TrvActionTableToText",
         86,
         "",
         {"mnuConvertToText"},
         ""},
        {"tvbTableSort", "TTVBActionTableSort", "TrvActionTableSort", 120, "", {"mnuSort"}, ""},
        {"tvbStyleTemplates",
         "TTVBActionStyleTemplates",
         "TrvActionStyleTemplates",
         28,
         "Ctrl+Alt+Shift+S",
         {"mnuStyles", "btnStyles"},
         ""},
        {"tvbFontEx",
         "TTVBActionFontEx",
         "TrvActionFontEx",
         43,
         "Ctrl+Shift+F",
         {"mnuSetFont"},
         ""},
        {"tvbParaBorder",
         "TTVBActionParaBorder",
         "TrvActionParaBorder",
         58,
         "",
         {"mnuParagraphBorders"},
         ""},
        {"tvbParagraph",
         "TTVBActionParagraph",
         "TrvActionParagraph",
         57,
         "Ctrl+Shift+P",
         {"mnuSetParagraph"},
         ""},
        {"tvbParaList",
         "TTVBActionParaList",
         "TrvActionParaList",
         71,
         "",
         {"mnuBulletsNumbering"},
         ""},
        {"tvbToEquation",
         "TTVBActionToEquation",
         "TrvCustomEditAction",
         139,
         "Alt+\\",
         {"mnuToEquation"},
         "tvam_act_ToEquation"},
        {"tvbOpenMathEditor",
         "TTVBActionOpenMathEditor",
         "TrvActionInsertEquation",
         -1,
         "Alt+=",
         {"mnuMathEditor"},
         "tvam_act_OpenMathEditor"},
        {"tvbFillColor", "TTVBActionFillColor", "TrvActionFillColor", 83, "", {}, ""},
        {"tvbTableProps",
         "TTVBActionTableProperties",
         "TrvActionTableProperties",
         94,
         "",
         {"mnuTableProperties"},
         ""},
        {"tvbGoto", "TTVBActionGoto", "TrvAction", -1, "Ctrl+G", {"mnuGoto"}, "tvam_menu_Goto"},
        {"tvbScoreInfo",
         "TTVBActionScoreInfo",
         "TrvAction",
         -1,
         "",
         {"mnuScoreInfo"},
         "tvam_act_ScoreInfo"},
        {"tvbAI", "TTVBActionAI", "TrvAction", -1, "", {"mnuAI"}, "tvam_act_AI"},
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
    QSet<QString> classes;
    for (const ActionRow &row : ExpectedActions()) {
        SCOPED_TRACE(row.instance);
        TrvAction *action = fWindow->Action(QLatin1String(row.instance));
        ASSERT_NE(action, nullptr);
        ++created;
        classes.insert(QLatin1String(row.className));
        EXPECT_EQ(action->objectName(), QString(row.instance));
        EXPECT_STREQ(action->metaObject()->className(), row.className);
        EXPECT_STREQ(action->metaObject()->superClass()->className(), row.baseClass);
        EXPECT_EQ(action->ImageIndex(), row.image);
        EXPECT_EQ(action->shortcut(), QKeySequence(QLatin1String(row.shortcut)));
        EXPECT_EQ(action->CaptionKey().startsWith("tvam_"), *row.captionKey != 0);
        if (*row.captionKey) {
            EXPECT_EQ(action->CaptionKey(), QString(row.captionKey));
        }
        for (const QString &name : row.boundTo) {
            EXPECT_TRUE(Shows(name, action)) << name.toStdString();
        }
        // The document commands run the window's handlers; the others cannot run yet.
        const bool built
            = QStringList{"tvbClose", "tvbCloseAll", "tvbOpenFile", "tvbNewWithTemp"}.contains(
                QLatin1String(row.instance));
        EXPECT_EQ(action->Disabled(), !built) << row.instance;
        if (!built) {
            EXPECT_FALSE(action->isEnabled());
        }
    }
    EXPECT_EQ(created, 48);
    EXPECT_EQ(classes.size(), 47);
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
    // The insert menu shows no page count and no notes, the Tools menu no AI entry.
    for (const char *hidden : {"mnuInsPageCount", "mnuAI"}) {
        ASSERT_NE(fWindow->MenuItem(hidden), nullptr) << hidden;
        EXPECT_FALSE(fWindow->MenuItem(hidden)->isVisible()) << hidden;
    }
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
