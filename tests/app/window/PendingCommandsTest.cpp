#include "app/window/PendingCommands.h"

#include "ProgramFolderFixture.h"
#include "app/window/MainEditor.h"
#include "app/window/MainMenus.h"
#include "common/QtPrinters.h"
#include "common/ScopedLocalizer.h"
#include "editor/tabs/MultiTabEditor.h"
#include "editor/tabs/TabEditor.h"
#include "platform/richview/actions/RVActions.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QSet>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

TEST(PendingCommands, EachNameIsListedOnceAndEachReasonHasItsEnglishText)
{
    QSet<QString> names;
    for (const TPendingCommand &command : PendingCommands()) {
        EXPECT_FALSE(names.contains(command.Name)) << command.Name.toStdString();
        names.insert(command.Name);
    }
    // The language file carries every reason, word for word as the built-in default.
    const QHash<QString, QString> english = ShippedEnglishTexts();
    TScopedLocalizer builtIn;
    for (const TPendingCommand &command : PendingCommands()) {
        const QString text = PendingReasonText(command.Reason);
        EXPECT_FALSE(text.isEmpty()) << command.Name.toStdString();
        EXPECT_TRUE(english.values().contains(text)) << text.toStdString();
    }
}

struct HintCase
{
    const char *name;
    QString hint;
    QString expected;
    friend void PrintTo(const HintCase &c, std::ostream *os) { *os << c.name; }
};

class PendingHintCases : public testing::TestWithParam<HintCase>
{
};

TEST_P(PendingHintCases, AddTheReasonToEachHalf)
{
    TScopedLocalizer english;
    EXPECT_EQ(PendingHint(GetParam().hint, TPendingReason::Tools), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Hints, PendingHintCases,
    testing::Values(
        HintCase{"shortAndLong", "Find|Looks for a text",
                 "Find (not available yet: spelling and the language choice)|Looks for a text (not "
                 "available yet: spelling and the language choice)"},
        HintCase{"oneTextForBoth", "Find",
                 "Find (not available yet: spelling and the language choice)"},
        // A hint is filled in, never read as a pattern.
        HintCase{"percentInTheHint", "100%s done",
                 "100%s done (not available yet: spelling and the language choice)"},
        HintCase{"noHint", "", "Not available yet: spelling and the language choice"}),
    [](const auto &info) { return std::string(info.param.name); });

// A shown window over a started program with a print document open and its text selected, so
// that every condition a command has on the document holds.
class PendingCommandsWindow : public ProgramFolderFixture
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
        TSRichViewEditor *editor = fWindow->MultiEditors()->AddEditor(QStringLiteral("letter.tvd"),
                                                                      aemNone, 146, dtPrintRich);
        editor->insertPlainText(QStringLiteral("text"));
        editor->selectAll();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        fWindow.reset();
        ProgramFolderFixture::TearDown();
    }

    // The menu items, tool-bar controls and actions that carry a table entry.
    QList<QObject *> CommandsOf(const QString &name) const
    {
        QList<QObject *> commands;
        for (QObject *command : {static_cast<QObject *>(fWindow->Action(name)),
                                 static_cast<QObject *>(fWindow->MenuItem(name)),
                                 static_cast<QObject *>(fWindow->ToolbarControl(name))}) {
            if (command && !commands.contains(command)) {
                commands.append(command);
            }
        }
        // A pending action takes the entries that show it along.
        for (const TMainMenuEntry &entry : MainMenuEntries()) {
            QAction *item = entry.Action == name ? fWindow->MenuItem(entry.Name) : nullptr;
            if (item && !commands.contains(item)) {
                commands.append(item);
            }
        }
        for (const TToolbarEntry &entry : MainToolbarEntries()) {
            QWidget *control = entry.Action == name ? fWindow->ToolbarControl(entry.Name) : nullptr;
            if (control && !commands.contains(control)) {
                commands.append(control);
            }
        }
        return commands;
    }

    std::unique_ptr<TfrmMain> fWindow;
};

TEST_F(PendingCommandsWindow, EveryPendingCommandIsDisabledAndItsHintSaysWhy)
{
    for (const TPendingCommand &command : PendingCommands()) {
        SCOPED_TRACE(command.Name.toStdString());
        const QList<QObject *> commands = CommandsOf(command.Name);
        // A name the window does not have is a stale entry.
        ASSERT_FALSE(commands.isEmpty());
        const QString reason = PendingReasonText(command.Reason);
        for (QObject *object : commands) {
            SCOPED_TRACE(object->objectName().toStdString());
            if (auto *item = qobject_cast<QAction *>(object)) {
                EXPECT_FALSE(item->isEnabled());
                EXPECT_TRUE(item->statusTip().contains(reason)) << item->statusTip().toStdString();
                EXPECT_TRUE(item->toolTip().contains(reason)) << item->toolTip().toStdString();
            } else if (auto *control = qobject_cast<QWidget *>(object)) {
                EXPECT_FALSE(control->isEnabled());
                EXPECT_TRUE(control->toolTip().contains(reason))
                    << control->toolTip().toStdString();
            }
        }
    }
}

TEST_F(PendingCommandsWindow, CommandsOutsideTheTableRunWhenTheirConditionsHold)
{
    // Built commands of each sort: the window's own, a rich-text action, a tool-bar box, a
    // submenu of the window.
    for (const char *name :
         {"mnuExit", "mnuHeaderFooter", "mnuSelectAll", "mnuCopy", "mnuFormat"}) {
        ASSERT_NE(fWindow->MenuItem(name), nullptr) << name;
        EXPECT_TRUE(fWindow->MenuItem(name)->isEnabled()) << name;
        EXPECT_FALSE(fWindow->MenuItem(name)->statusTip().contains("not available")) << name;
    }
    ASSERT_NE(fWindow->ToolbarControl("cboFont"), nullptr);
    EXPECT_TRUE(fWindow->ToolbarControl("cboFont")->isEnabled());

    // A command of the window's own that is not pending has a handler to run. Breaking the
    // connections is how Qt tells from outside whether there were any; the window is not
    // used afterwards.
    for (const TMainMenuEntry &entry : MainMenuEntries()) {
        const bool own
            = entry.Kind == TMenuEntryKind::Item || entry.Kind == TMenuEntryKind::CheckItem;
        QAction *item = fWindow->MenuItem(entry.Name);
        if (!own || !item || qobject_cast<TrvAction *>(item)
            || FindPendingCommand(entry.Name, entry.Action)) {
            continue;
        }
        EXPECT_TRUE(QObject::disconnect(item, &QAction::triggered, nullptr, nullptr))
            << entry.Name.toStdString();
    }
}

} // namespace
