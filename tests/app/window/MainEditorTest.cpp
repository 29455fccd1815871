#include "app/window/MainEditor.h"

#include "ProgramFolderFixture.h"
#include "app/window/GaugePanel.h"
#include "app/window/MainMenus.h"
#include "app/window/PendingCommands.h"
#include "common/QtPrinters.h"
#include "settings/AppConfig.h"
#include "settings/RVALocalize.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

using MainEditorTest = ProgramFolderFixture;

QString Expected(const QHash<QString, QString> &english, const QString &key, int message)
{
    if (!key.isEmpty()) {
        return english.value(key);
    }
    return english.value(Localizer().MessageIdNames().value(message));
}

TEST_F(MainEditorTest, StartsToAShownLocalizedWindowAndStoresItsPlaceOnClose)
{
    StartUnits();
    auto window = std::make_unique<TfrmMain>(
        *fStart, ParseCommandLine({QStringLiteral("letter.tvd")}, QStringLiteral("/docs")),
        [this](const TUserMessage &message) { fMessages.append(message); });
    window->show();
    QApplication::processEvents();
    ASSERT_TRUE(window->isVisible());
    EXPECT_EQ(window->CommandLine().FileName, QString("/docs/letter.tvd"));
    // The command line's document does not exist: the one message is that warning.
    ASSERT_EQ(fMessages.size(), 1);
    EXPECT_EQ(fMessages.first().Kind, TUserMessage::umWarning);
    EXPECT_TRUE(fMessages.first().Text.contains("letter.tvd"));

    // The caption is spoken once the window shows.
    ASSERT_FALSE(fSpoken->isEmpty());
    EXPECT_EQ(fSpoken->first(), QString("Tavren Braille"));
    EXPECT_EQ(window->windowTitle(), QString("Tavren Braille"));

    // Every caption and hint the window sets itself is the language file's text.
    const QHash<QString, QString> english = ShippedEnglishTexts();
    int checked = 0;
    for (const TMainMenuEntry &entry : MainMenuEntries()) {
        QAction *item = window->MenuItem(entry.Name);
        if (entry.Kind == TMenuEntryKind::Separator || !item) {
            continue;
        }
        if (!entry.CaptionKey.isEmpty() || entry.CaptionMessage != 0) {
            const QString caption = Expected(english, entry.CaptionKey, entry.CaptionMessage);
            EXPECT_FALSE(caption.isEmpty())
                << entry.Name.toStdString() << " has no English caption";
            EXPECT_EQ(item->text(), caption) << entry.Name.toStdString();
            ++checked;
        }
        if (!entry.HintKey.isEmpty() || entry.HintMessage != 0) {
            QString hint = Expected(english, entry.HintKey, entry.HintMessage);
            EXPECT_FALSE(hint.isEmpty()) << entry.Name.toStdString() << " has no English hint";
            // A command that is not built yet says why after its hint.
            if (const TPendingCommand *pending = FindPendingCommand(entry.Name, entry.Action)) {
                hint = PendingHint(hint, pending->Reason);
            }
            EXPECT_EQ(item->statusTip(), hint.section(QLatin1Char('|'), -1))
                << entry.Name.toStdString();
        }
    }
    EXPECT_GT(checked, 50);
    // The menu bar, the three tool bars with their titles, and four status panels.
    EXPECT_EQ(window->menuBar()->actions().size(), 9);
    for (const char *bar : {"tbrFile", "tbrTable", "tbrFormat"}) {
        auto *toolbar = window->findChild<QToolBar *>(bar);
        ASSERT_NE(toolbar, nullptr) << bar;
        EXPECT_FALSE(toolbar->windowTitle().isEmpty()) << bar;
    }
    for (const char *panel : {"statusPanel0", "statusPanel1", "statusPanel2", "statusPanel3"}) {
        EXPECT_NE(window->statusBar()->findChild<QWidget *>(panel), nullptr) << panel;
    }
    // The status panels and the gauge are named for the screen reader even while empty.
    QList<QWidget *> named{window->findChild<TGaugePanel *>("pnlGauge")->gauge};
    for (const char *panel : {"lblHint", "statusPanel1", "statusPanel2", "statusPanel3"}) {
        named << window->statusBar()->findChild<QLabel *>(panel);
    }
    for (QWidget *widget : named) {
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
        ASSERT_NE(accessible, nullptr);
        EXPECT_FALSE(accessible->text(QAccessible::Name).isEmpty())
            << widget->objectName().toStdString();
    }
    // Every control of the tool bars carries a name for the screen reader.
    for (const TToolbarEntry &entry : MainToolbarEntries()) {
        if (QWidget *control = window->ToolbarControl(entry.Name)) {
            QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(control);
            ASSERT_NE(accessible, nullptr);
            EXPECT_FALSE(accessible->text(QAccessible::Name).isEmpty()) << entry.Name.toStdString();
        }
    }

    // No document: the gauge and the translation bar are hidden, the document commands off.
    EXPECT_FALSE(window->findChild<TGaugePanel *>("pnlGauge")->isVisible());
    EXPECT_FALSE(window->findChild<QPlainTextEdit *>("txtTransBar")->isVisible());
    EXPECT_FALSE(window->MenuItem("mnuProperties")->isEnabled());
    EXPECT_FALSE(window->MenuItem("mnuMathMusicObjects")->isVisible());
    EXPECT_FALSE(window->MenuItem("mnuTransTables")->isEnabled());
    EXPECT_TRUE(window->MenuItem("mnuExit")->isEnabled());

    window->move(40, 30);
    window->resize(800, 500);
    window->MenuItem("mnuExit")->trigger(); // the close query lets it close
    QApplication::processEvents();
    EXPECT_FALSE(window->isVisible());
    window.reset();
    const TWindowPos pos
        = AppConfig->GeneralOptions().WindowPos; // a copy: Stop() frees the settings
    EXPECT_EQ(pos.Right - pos.Left, 800);
    EXPECT_EQ(pos.Bottom - pos.Top, 500);
    ASSERT_TRUE(Stop());
    EXPECT_TRUE(ReadBytes(DataPath("TVB.config"))
                    .contains(QStringLiteral("<WindowPos value=\"%1,%2,%3,%4\"/>")
                                  .arg(pos.Left)
                                  .arg(pos.Top)
                                  .arg(pos.Right)
                                  .arg(pos.Bottom)
                                  .toUtf8()));
}

TEST_F(MainEditorTest, TablesMenuAndRecentFilesComeFromTheSettings)
{
    QByteArray config = ReadBytes(ShippedDataPath("TVB.config"));
    config.replace("<RecentFiles/>", "<RecentFiles><File0 value=\"/docs/a.tvd\"/>"
                                     "<File1 value=\"/docs/b&amp;c.tvb\"/></RecentFiles>");
    ASSERT_TRUE(WriteBytes(DataPath("TVB.config"), config));
    StartUnits();
    TfrmMain window(*fStart, {}, [this](const TUserMessage &m) { fMessages.append(m); });

    // The recent files sit between the separators after the properties item.
    const QList<QAction *> items = window.Menu("mnuFile")->actions();
    const qsizetype properties = items.indexOf(window.MenuItem("mnuProperties"));
    ASSERT_GE(properties, 0);
    EXPECT_TRUE(items.at(properties + 1)->isSeparator());
    EXPECT_EQ(items.at(properties + 2)->text(), QString("1. /docs/a.tvd"));
    EXPECT_EQ(items.at(properties + 3)->text(), QString("2. /docs/b&&c.tvb"));
    EXPECT_EQ(items.at(properties + 3)->statusTip(), QString("/docs/b&c.tvb"));
    EXPECT_TRUE(items.at(properties + 4)->isSeparator());

    // The tables submenu is the fifth entry of Tools, and a rebuild replaces it.
    for (int build = 0; build < 2; ++build) {
        const QList<QAction *> tools = window.Menu("mnuTools")->actions();
        ASSERT_GT(tools.size(), 4);
        EXPECT_EQ(tools.at(4), window.MenuItem("mnuTransTables"));
        EXPECT_EQ(tools.at(4)->data().toInt(), -10);
        const QList<QAction *> tables = tools.at(4)->menu()->actions();
        ASSERT_GE(tables.size(), 3);
        EXPECT_EQ(tables.at(0)->shortcut(), QKeySequence("Alt+D"));
        EXPECT_EQ(tables.at(1)->shortcut(), QKeySequence("Alt+0"));
        EXPECT_TRUE(tables.at(2)->isSeparator());
        window.BuildTranslationTablesMenu();
    }
    EXPECT_EQ(window.findChildren<QMenu *>("mnuTransTables").size(), 1);
}

} // namespace
