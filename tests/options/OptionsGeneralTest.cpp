/*
 * Checks the General and third-party pages, from their models up to the running dialog. The model
 * tests load a configuration, change the model and store it back, with no widgets involved. The
 * page tests click and type in a dialog opened by the fixture and then read its configuration or
 * the fixture's records of questions and deletions. The download tests replace the package dialog
 * with a fake that must be in place before the dialog is opened.
 */
#include "options/OptionsGeneral.h"

#include "OptionsFixture.h"
#include "common/QtPrinters.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace {

TEST(OptionsGeneralModel, TranslationBarKeepsAtLeastOnePart)
{
    TGeneralPageModel model;
    // Part 0 counts 1 and part 1 counts 2. Hiding part 1 here would leave 0, so the mode stays 2;
    // adding part 0 gives 3, and hiding part 1 then leaves 1. SetBarPart returns the state the
    // part ends up in, not whether the call changed anything.
    model.TranslationBarMode = 2; // word only
    EXPECT_TRUE(model.SetBarPart(1, false)) << "the last part shown stays";
    EXPECT_EQ(model.TranslationBarMode, 2);
    EXPECT_TRUE(model.SetBarPart(0, true));
    EXPECT_FALSE(model.SetBarPart(1, false));
    EXPECT_EQ(model.TranslationBarMode, 1);
}

TEST(OptionsGeneralModel, UpdateCycleZeroSwitchesTheAutomaticCheckOff)
{
    TAppConfig config;
    config.GeneralOptions().AutoCheckUpdate = true;
    config.GeneralOptions().CheckUpdateCycle = 2;
    TGeneralPageModel model;
    // Loading first gives the model the configuration's own values, so the cycle is the only thing
    // the two Store calls change.
    model.Load(config);
    model.CheckUpdateCycle = 0;
    model.Store(config);
    EXPECT_FALSE(config.GeneralOptions().AutoCheckUpdate);
    EXPECT_EQ(config.GeneralOptions().CheckUpdateCycle, 0);
    // The on/off flag follows from the cycle on each Store: 0 clears it and 3 sets it again, with
    // no Load in between.
    model.CheckUpdateCycle = 3;
    model.Store(config);
    EXPECT_TRUE(config.GeneralOptions().AutoCheckUpdate);
}

TEST(OptionsGeneralModel, NeitherTheOnlyNorTheCurrentLanguageCanBeDeleted)
{
    const QStringList languages{"English (US)", "Deutsch"};
    EXPECT_TRUE(CanDeleteLanguage(languages, 1, "English (US)"));
    EXPECT_FALSE(CanDeleteLanguage(languages, 0, "English (US)"));
    // The only language is kept even though it is not the one in use.
    EXPECT_FALSE(CanDeleteLanguage({"Deutsch"}, 0, "English (US)"));
    // Row 2 lies past the end of a list of two, which is refused like any other row that cannot be
    // deleted.
    EXPECT_FALSE(CanDeleteLanguage(languages, 2, "English (US)"));
}

TEST(OptionsGeneralPrograms, MuseScoreIsTheNewestFoundOnThePath)
{
    QStringList asked;
    QStringList installed{"mscore4", "musescore3"};
    // Replaces the search on the path: it notes each name asked for and returns an empty string
    // for a program that is not installed. It captures by reference, so clearing the list further
    // down changes its answers.
    auto find = [&](const QString &name) {
        asked.append(name);
        return installed.contains(name) ? "/usr/bin/" + name : QString();
    };
    EXPECT_EQ(DetectMuseScore(find), "/usr/bin/mscore4");
    // Higher versions come first, and within a version the long name comes before the short one.
    // The search stops at its first hit, so musescore3 is never asked for although it is
    // installed.
    EXPECT_EQ(asked, (QStringList{"musescore6", "mscore6", "musescore5", "mscore5", "musescore4",
                                  "mscore4"}));
    installed.clear();
    EXPECT_EQ(DetectMuseScore(find), QString());
}

TEST(OptionsGeneralPrograms, ADownloadedProgramMustExistAndBeExecutable)
{
    QTemporaryDir dir;
    // The file is written without an execute permission. The archive name pandoc.zip is looked up
    // as pandoc, so the lookup finds the right file and still has to refuse it.
    ASSERT_TRUE(WriteText(dir.filePath("pandoc"), "#!/bin/sh\n"));
    EXPECT_EQ(DownloadedProgramPath(dir.path(), "pandoc.zip"), QString()) << "not executable";
    // Only the permissions change between the two lookups, so the different answer can come from
    // nothing else.
    QFile(dir.filePath("pandoc")).setPermissions(QFile::ReadOwner | QFile::ExeOwner);
    EXPECT_EQ(DownloadedProgramPath(dir.path(), "pandoc.zip"), dir.filePath("pandoc"));
    EXPECT_EQ(DownloadedProgramPath(dir.path(), "other.zip"), QString());
}

using OptionsGeneralLists = OptionsFixture;

// Installed OCR languages are matched by whole name: "English" is not in "Old English".
TEST_F(OptionsGeneralLists, OcrLanguagesMatchTheSettingsByWholeName)
{
    // Four data files give only three languages below: osd is Tesseract's data for detecting
    // orientation and script, not a language.
    for (const char *code : {"eng", "enm", "deu", "osd"}) {
        ASSERT_TRUE(WriteText(fDir.filePath(QString("data/OCR/%1.traineddata").arg(code)), "x"));
    }
    TAppConfig config;
    config.GeneralOptions().AddOCR("English (Middle)", true);
    config.GeneralOptions().AddOCR("German", false);
    TThirdPartyPageModel model;
    model.FillOcrLanguages(config, fDir.filePath("data/OCR"));
    // English is installed but not in the settings, so both its flags are false. German is in the
    // settings without a tick, so only the first of its flags is true. The last flag is the tick.
    EXPECT_EQ(model.OcrLanguages, (QList<TCheckItem>{{"English", "eng", false, false},
                                                     {"English (Middle)", "enm", true, true},
                                                     {"German", "deu", true, false}}));

    // The last ticked language stays ticked; the rest is written back in list order.
    EXPECT_FALSE(TThirdPartyPageModel::SetChecked(model.OcrLanguages, 2, false));
    EXPECT_TRUE(TThirdPartyPageModel::SetChecked(model.OcrLanguages, 1, false));
    EXPECT_TRUE(model.OcrLanguages.at(1).Checked);
    model.Store(config);
    // German was in the settings before, but unticked. Store rebuilds the list from the ticked
    // items, so only one entry is left.
    ASSERT_EQ(config.GeneralOptions().OCRCount(), 1);
    EXPECT_EQ(config.GeneralOptions().GetOCRs(0), "English (Middle)");
    EXPECT_TRUE(config.GeneralOptions().GetSelectedOCRs(0));
}

TEST_F(OptionsGeneralLists, DictionariesAreNamedByTheirCodeAndStoredByBaseName)
{
    // Each line maps a language code to the key of a translated text. The part of a file name
    // before its first underscore is the code, so de_DE_frami is named through de.
    ASSERT_TRUE(WriteText(fDir.filePath("HunSpell/LangNames.txt"),
                          "en=tvam_tables_English\nde=tvam_tables_German\n"));
    for (const char *name : {"en_US", "en_GB_ize", "de_DE_frami", "xx_YY"}) {
        ASSERT_TRUE(WriteText(fDir.filePath(QString("data/HunSpell/%1.dic").arg(name)), "1\n"));
    }
    TAppConfig config;
    config.GeneralOptions().AddSpellDict("en_US");
    config.GeneralOptions().AddSpellDict("en_GB"); // not a whole base name of a file
    TThirdPartyPageModel model;
    model.FillDictionaries(config, {fDir.filePath("data/HunSpell")},
                           fDir.filePath("HunSpell/LangNames.txt"));
    // xx_YY has no line in the names file but is still listed, which makes four.
    ASSERT_EQ(model.Dictionaries.size(), 4);
    QStringList checked;
    for (const TCheckItem &item : model.Dictionaries) {
        if (item.Checked) {
            checked.append(item.Value);
        }
    }
    // en_GB in the settings must not tick en_GB_ize, although the file name begins with it.
    EXPECT_EQ(checked, QStringList{"en_US"});
    // Searching by value keeps the test free of any assumption about the order of the list.
    const auto german
        = std::find_if(model.Dictionaries.cbegin(), model.Dictionaries.cend(),
                       [](const TCheckItem &item) { return item.Value == "de_DE_frami"; });
    ASSERT_NE(german, model.Dictionaries.cend());
    EXPECT_EQ(german->Caption, GetLocalizedText("tvam_tables_German"));
    TThirdPartyPageModel::SetChecked(model.Dictionaries, int(german - model.Dictionaries.cbegin()),
                                     true);
    model.Store(config);
    // The two are en_US and the newly ticked de_DE_frami. The en_GB entry matched no file and is
    // not carried over; with it the count would be 3.
    EXPECT_EQ(config.GeneralOptions().SpellDictsCount(), 2);
}

using OptionsGeneralPage = OptionsFixture;

TEST_F(OptionsGeneralPage, CtrlDeleteAsksFirstAndKeepsTheLanguageInUse)
{
    auto dialog = OpenDialog();
    auto *list = dialog->findChild<QListWidget *>("lvwUILanguage");
    ASSERT_EQ(list->count(), 3);
    list->setCurrentRow(0); // the language in use
    QTest::keyClick(list, Qt::Key_Delete, Qt::ControlModifier);
    // The language in use is refused before any question is put, so the user is not asked about
    // something that cannot happen.
    EXPECT_TRUE(fQuestions.isEmpty());
    EXPECT_EQ(list->count(), 3);

    fAnswer = false;
    list->setCurrentRow(1);
    QTest::keyClick(list, Qt::Key_Delete, Qt::ControlModifier);
    // This one question belongs to the second key press. The answer no must leave both the row and
    // the language alone.
    EXPECT_EQ(fQuestions.size(), 1);
    EXPECT_TRUE(fDeletedLanguages.isEmpty());

    fAnswer = true;
    // Row 1 is still selected because the refusal removed nothing, so this press asks about the
    // same language again.
    QTest::keyClick(list, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(fDeletedLanguages, QStringList{"Deutsch"});
    EXPECT_EQ(list->count(), 2);
}

TEST_F(OptionsGeneralPage, ControlsWriteTheirSettingsOnOk)
{
    auto dialog = OpenDialog();
    dialog->findChild<QComboBox *>("cboSixKeyMode")->setCurrentIndex(2);
    // The first entry is cycle 0, which also turns the automatic check off when the page is
    // stored.
    dialog->findChild<QComboBox *>("cboCheckUpdate")->setCurrentIndex(0);
    for (const char *name : {"chkShowChar", "chkShowWord", "chkShowLine"}) {
        auto *box = dialog->findChild<QCheckBox *>(name);
        // A click toggles, so only ticked boxes are clicked. click() also sends the clicked
        // signal, which setChecked() would not, and so takes the same path as a user.
        if (box->isChecked()) {
            box->click();
        }
    }
    dialog->WriteBack();
    const TGeneralOptions &general = dialog->Config().GeneralOptions();
    EXPECT_EQ(general.SixKeyMode, 2);
    EXPECT_FALSE(general.AutoCheckUpdate);
    EXPECT_NE(general.TranslationBarMode, 0) << "the last part stays shown";
    EXPECT_EQ(dialog->SelectedUILanguage(), "English (US)");
}

} // namespace

// ----- the download buttons and the package dialog

class PackageDownloadOptions : public OptionsFixture
{
protected:
    // The fixture is set up first, then its package function is replaced. The fake notes the
    // request, hands back the prepared result and may install a file. It reads the members when it
    // is called, so a test can fill them after SetUp, up to the click.
    void SetUp() override
    {
        OptionsFixture::SetUp();
        fGetPackages = [this](QWidget *, const TPackageRequest &request, TPackageResult &result) {
            fRequests.append(request);
            result = fResult;
            if (!fInstall.isEmpty()) {
                // The file goes into the folder the page asked for, so the page finds it only if
                // request and lookup agree on the folder.
                WriteText(QDir(request.TargetFolder).filePath(fInstall), "#!/bin/sh\n");
                // A program that is not executable is ignored by the lookup, so the installed file
                // needs the owner's execute permission.
                QFile(QDir(request.TargetFolder).filePath(fInstall))
                    .setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            }
            return fAccept;
        };
    }

    QList<TPackageRequest> fRequests;
    TPackageResult fResult;
    QString fInstall; // a file the fake run installs into the target folder
    bool fAccept = true;
};

TEST_F(PackageDownloadOptions, ButtonsAreDisabledWithoutThePackageDialog)
{
    // This must come before OpenDialog, so that the dialog is built with no package function to
    // call.
    fGetPackages = nullptr;
    auto dialog = OpenDialog();
    dialog->ShowNode(22);
    for (const char *name :
         {"btnMore", "btnDownloadPanDoc", "btnDownloadOCRLangs", "btnMoreDict"}) {
        EXPECT_FALSE(dialog->findChild<QPushButton *>(name)->isEnabled()) << name;
    }
}

TEST_F(PackageDownloadOptions, NewLanguagesJoinTheListOnce)
{
    // Deutsch is already one of the three listed languages and Italiano is new, so the list grows
    // from 3 to 4 and not to 5. The new language also becomes the current row.
    fResult.Names = {"Deutsch", "Italiano"};
    auto dialog = OpenDialog();
    auto *list = dialog->findChild<QListWidget *>("lvwUILanguage");
    dialog->findChild<QPushButton *>("btnMore")->click();
    ASSERT_EQ(fRequests.size(), 1);
    EXPECT_EQ(fRequests.first().Section, QStringLiteral("UILanguages"));
    EXPECT_EQ(fRequests.first().TargetFolder, fDir.filePath("data/Lang"));
    EXPECT_EQ(list->count(), 4);
    EXPECT_EQ(list->currentItem()->text(), QStringLiteral("Italiano"));
    EXPECT_TRUE(dialog->GotLanguages());
}

TEST_F(PackageDownloadOptions, EachButtonAsksForItsSectionAndFolder)
{
    // All three clicks get this same result; only the request differs from button to button, and
    // that is what is compared.
    fResult.Files = {"pandoc.zip"};
    fInstall = QStringLiteral("pandoc");
    auto dialog = OpenDialog();
    dialog->ShowNode(22);
    dialog->findChild<QPushButton *>("btnDownloadOCRLangs")->click();
    dialog->findChild<QPushButton *>("btnMoreDict")->click();
    dialog->findChild<QPushButton *>("btnDownloadPanDoc")->click();
    ASSERT_EQ(fRequests.size(), 3);
    EXPECT_EQ(fRequests.at(0).Section, QStringLiteral("OCRLanguages"));
    EXPECT_EQ(fRequests.at(0).TargetFolder, fDir.filePath("data/OCR"));
    EXPECT_EQ(fRequests.at(1).Section, QStringLiteral("HunSpell"));
    EXPECT_EQ(fRequests.at(1).TargetFolder, fDir.filePath("data/HunSpell"));
    EXPECT_EQ(fRequests.at(2).Section, QStringLiteral("Apps"));
    EXPECT_EQ(fRequests.at(2).TargetFolder, fDir.filePath("data/Apps"));
    // The result names only the archive. The path field is filled because the fake installed an
    // executable pandoc in the folder the request named.
    EXPECT_EQ(dialog->findChild<QLineEdit *>("edtPanDocPath")->text(),
              fDir.filePath("data/Apps/pandoc"));
}
