#include "ProgramFolderFixture.h"
#include "app/edit/DlgSpellCheck.h"
#include "app/window/About.h"
#include "app/window/BuildConfig.h"
#include "app/window/MainEditor.h"
#include "common/QtPrinters.h"
#include "common/ScopedLocalizer.h"
#include "platform/richview/view/RVSpell.h"
#include "settings/AppConfig.h"
#include "translation/LibLouis.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// A shown main window over a started program whose web pages and files open into a list.
class HelpCommandsWindow : public ProgramFolderFixture
{
protected:
    void Open(const QByteArray &helpFileLine, bool shipPage)
    {
        QByteArray english = ReadBytes(ProgramPath("Lang/TVB.English"));
        english.replace("HelpFile=TVB.eng.htm", helpFileLine);
        ASSERT_TRUE(WriteBytes(ProgramPath("Lang/TVB.English"), english));
        if (shipPage) {
            ASSERT_TRUE(WriteBytes(ProgramPath("Help/TVB.eng.htm"), "<html></html>"));
        }
        StartUnits();
        fWindow = std::make_unique<TfrmMain>(
            *fStart, TCommandLine(), [this](const TUserMessage &m) { fMessages.append(m); });
        fWindow->SetOpenUrl([this](const QUrl &url) {
            fOpened.append(url);
            return true;
        });
        fWindow->show();
        fWindow->activateWindow();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        fWindow.reset();
        ProgramFolderFixture::TearDown();
    }

    std::unique_ptr<TfrmMain> fWindow;
    QList<QUrl> fOpened;
};

struct HelpCase
{
    const char *name;
    QByteArray helpFileLine;
    bool shipPage;
    bool opened;
    const char *message; // the error shown, "" for none; %1 is the page's path
};

class HelpCommandsHelpPage : public HelpCommandsWindow, public testing::WithParamInterface<HelpCase>
{
};

TEST_P(HelpCommandsHelpPage, F1OpensThePageOfTheLanguageOrSaysWhatIsMissing)
{
    const HelpCase &c = GetParam();
    Open(c.helpFileLine, c.shipPage);
    fMessages.clear();
    QTest::keyClick(fWindow.get(), Qt::Key_F1);
    const QString page = ProgramPath("Help/TVB.eng.htm");
    EXPECT_EQ(fOpened, c.opened ? QList<QUrl>{QUrl::fromLocalFile(page)} : QList<QUrl>());
    if (*c.message) {
        ASSERT_EQ(fMessages.size(), 1);
        EXPECT_EQ(fMessages.first().Text, QString::fromLatin1(c.message).arg(page));
    } else {
        EXPECT_TRUE(fMessages.isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, HelpCommandsHelpPage,
                         testing::Values(HelpCase{"shippedPage", "HelpFile=TVB.eng.htm", true, true,
                                                  ""},
                                         HelpCase{"missingPage", "HelpFile=TVB.eng.htm", false,
                                                  false, "The file %1 was not found."},
                                         // A language without a help page names no file.
                                         HelpCase{"languageWithoutPage", "HelpFile=", true, false,
                                                  "The file  was not found."}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(HelpCommandsWindow, WebPagesFollowTheLanguageAndAddOnsAreHidden)
{
    Open("HelpFile=TVB.eng.htm", true);
    fWindow->MenuItem(QStringLiteral("mnuTutorial"))->trigger();
    fWindow->MenuItem(QStringLiteral("mnuWhatsnew"))->trigger();
    AppConfig->GeneralOptions().UILanguage = QStringLiteral("Vietnamese");
    fWindow->MenuItem(QStringLiteral("mnuWhatsnew"))->trigger();
    ASSERT_EQ(fOpened.size(), 3);
    EXPECT_EQ(fOpened.at(0), QUrl(TutorialAddress()));
    EXPECT_EQ(fOpened.at(1), QUrl(WhatsnewAddress(QStringLiteral("English (US)"))));
    EXPECT_EQ(fOpened.at(2), QUrl(WhatsnewAddress(QStringLiteral("Vietnamese"))));
    EXPECT_NE(fOpened.at(1), fOpened.at(2));
    for (const QUrl &url : std::as_const(fOpened)) {
        EXPECT_EQ(url.scheme(), QStringLiteral("https"));
    }
    for (const char *name : {"mnuInstallAddon", "mnuAddOnNVDA", "mnuJawsScript"}) {
        EXPECT_FALSE(fWindow->MenuItem(QLatin1String(name))->isVisible()) << name;
    }
}

TEST_F(HelpCommandsWindow, TheTranslationBarTakesTheHeightOfItsMode)
{
    Open("HelpFile=TVB.eng.htm", true);
    AppConfig->GeneralOptions().TranslationBarMode = 7;
    QAction *bar = fWindow->MenuItem(QStringLiteral("mnuTranslationBar"));
    bar->setChecked(false);
    bar->trigger(); // ticks it
    auto *text = fWindow->findChild<QPlainTextEdit *>(QStringLiteral("txtTransBar"));
    EXPECT_TRUE(text->isVisible());
    EXPECT_EQ(text->maximumHeight(), 75);
    EXPECT_TRUE(AppConfig->GeneralOptions().ShowTranslationBar);
    bar->trigger();
    EXPECT_FALSE(text->isVisible());
}

TEST_F(HelpCommandsWindow, TheSilentCheckWithoutAnAddressShowsNothing)
{
    Open("HelpFile=TVB.eng.htm", true);
    fWindow->mnuCheckForUpdateClick(true);
    for (QWidget *top : QApplication::topLevelWidgets()) {
        EXPECT_FALSE(qobject_cast<QDialog *>(top) && top->isVisible())
            << top->objectName().toStdString();
    }
    EXPECT_TRUE(fMessages.isEmpty());
    EXPECT_TRUE(fWindow->isEnabled());
}

// ----- the About box

TEST(AboutBox, FillsOnlyItsOwnPlaceholders)
{
    TScopedLocalizer english;
    const QStringList lines
        = AboutLines(QStringLiteral("2.1%s"), QStringLiteral("Tavren Works"),
                     {{QStringLiteral("LibLouis"), QStringLiteral("3.24%d%%")}});
    EXPECT_EQ(lines.first(), QStringLiteral("Version 2.1%s (64bit)"));
    EXPECT_EQ(lines.at(1), QStringLiteral("Copyright (c) Tavren Works"));
    EXPECT_EQ(lines.last(), QStringLiteral("LibLouis: 3.24%d%%"));
}

TEST(AboutBox, NamesTheRunningVersionAndLiblouisAndClosesOnEnter)
{
    TScopedLocalizer english;
    EXPECT_EQ(GetExeFileVersion(QCoreApplication::applicationFilePath()), BuildVersion());
    EXPECT_EQ(GetExeFileVersion(ShippedDataPath("TVB.config")), QString());
    TfrmAbout about(AboutLines(BuildVersion(), QStringLiteral("Tavren Works"),
                               {{QStringLiteral("LibLouis"), LouisVersion()}}));
    EXPECT_TRUE(about.InfoText().contains(QStringLiteral("Version ") + BuildVersion()));
    EXPECT_TRUE(about.InfoText().contains(QStringLiteral("LibLouis: ") + LouisVersion()));
    about.show();
    auto *text = about.findChild<QPlainTextEdit *>(QStringLiteral("txtInfos"));
    QTest::keyClick(text, Qt::Key_Return);
    EXPECT_EQ(about.result(), QDialog::Accepted);
    EXPECT_FALSE(about.isVisible());
}

} // namespace

namespace {

// ----- the spelling check

class HelpCommandsSpelling : public testing::Test
{
protected:
    void SetUp() override
    {
        if (!checker.AddDictionary(QStringLiteral("en_US"),
                                   {QStringLiteral("/usr/share/hunspell")})) {
            GTEST_SKIP() << "no English dictionary installed";
        }
        ASSERT_TRUE(words.isValid());
        checker.SetUserDictionary(words.filePath(QStringLiteral("customdic.txt")));
        editor.setPlainText(QStringLiteral("Ths house is a tset.\nAnother tset here, ths too."));
    }

    QTextEdit editor;
    TRVSpellChecker checker;
    QTemporaryDir words;
};

TEST_F(HelpCommandsSpelling, WalksTheUnknownWordsInOrder)
{
    TMisspelling first = FindMisspelling(*editor.document(), 0, checker);
    EXPECT_EQ(first.Word, QStringLiteral("Ths"));
    EXPECT_EQ(first.Position, 0);
    TMisspelling second = FindMisspelling(*editor.document(), first.Position + 3, checker);
    EXPECT_EQ(second.Word, QStringLiteral("tset"));
    EXPECT_EQ(second.Position, 15);
}

TEST_F(HelpCommandsSpelling, ChangeAllIsOneUndoStepAndTheEndIsReported)
{
    TScopedLocalizer english;
    TfrmSpellCheck dialog(&editor, &checker);
    ASSERT_TRUE(dialog.Start());
    auto *changeTo = dialog.findChild<QLineEdit *>(QStringLiteral("edtChangeTo"));
    changeTo->setText(QStringLiteral("This"));
    dialog.btnChangeClick();
    EXPECT_EQ(dialog.Current().Word, QStringLiteral("tset"));
    changeTo->setText(QStringLiteral("test"));
    dialog.btnChangeAllClick();
    EXPECT_EQ(editor.toPlainText(),
              QStringLiteral("This house is a test.\nAnother test here, ths too."));
    EXPECT_EQ(dialog.Current().Word, QStringLiteral("ths"));
    dialog.btnIgnoreAllClick();
    EXPECT_EQ(dialog.Current().Position, -1);
    editor.document()->undo();
    EXPECT_EQ(editor.toPlainText(),
              QStringLiteral("This house is a tset.\nAnother tset here, ths too."));
}

} // namespace
