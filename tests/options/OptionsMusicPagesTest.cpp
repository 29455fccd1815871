/*
 * Drives the music pages of the options dialog against real profile files in a temporary folder.
 * Most tests write a working profile, open a music page, change controls and save, then load the
 * file again into a fresh profile to see what was really written. WriteBack fills the dialog's
 * configuration while SaveProfileTo writes the profile file, and the two are checked apart. The
 * later tests cover the list of named profiles and the restoring of backups, with questions,
 * errors and speech recorded instead of shown.
 */
#include "OptionsFixture.h"
#include "common/QtPrinters.h"
#include "common/RecordingSpeaker.h"
#include "options/DlgRestoreProfiles.h"
#include "options/OptionsMusic.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTreeWidget>

namespace {

// These are indexes into the node table. The pages after the format page are reached by adding to
// kFormatNode, so kFormatNode + 3 is node 19; inserting a node above them shifts them all.
constexpr int kProfilesNode = 15;
constexpr int kFormatNode = 16;

// The shipped profile as the working one, a navigation language file without a known code
// beside the English one, and named profiles in the data folder.
class MusicPages : public OptionsFixture
{
protected:
    void SetUp() override
    {
        OptionsFixture::SetUp();
        fWorking = fDir.filePath("Music.profile");
        // The shipped profile is copied because the tests overwrite or damage the working one.
        ASSERT_TRUE(WriteText(fWorking, ReadBytes(ShippedDataPath("Music.profile"))));
        ASSERT_TRUE(WriteText(fDir.filePath("Yaml/nav.en.yaml"), "x"));
        ASSERT_TRUE(WriteText(fDir.filePath("Yaml/nav.zz.yaml"), "x"));
        // Only en gets a name here, so the zz file has to be offered under its own file name.
        ASSERT_TRUE(WriteText(fDir.filePath("Rules/Languages/LangCodes.txt"), "en=English\n"));
        Named("Alpha", "First");
        Named("Gamma", "Third");
        // The path is stored in the Windows form, with a backslash and relative to the data. The
        // tests expect it to lead to fWorking on the platform they run on.
        fSettings.MusicOptions().Profile = QStringLiteral(".\\Music.profile");
        fSettings.BrailleOptions().CPL = 32;
    }

    // Writes a small profile whose default format is 2, so that loading it can be seen in the
    // format box. The description goes into the XML as it is and must hold no quotes, ampersands
    // or angle brackets. The name may contain a subfolder, as in Backup/One.
    void Named(const QString &name, const QByteArray &description)
    {
        ASSERT_TRUE(WriteText(fDir.filePath("data/MusicProfiles/" + name + ".profile"),
                              "<?xml version=\"1.0\"?>\n<MusicProfile>\n  <Description value=\""
                                  + description
                                  + "\"/>\n  <Format>\n    <DefaultFormat value=\"2\"/>\n"
                                    "  </Format>\n</MusicProfile>\n"));
    }

    std::unique_ptr<TfrmOptions> OpenMusic(int node = kFormatNode)
    {
        auto dialog = OpenDialog();
        dialog->ShowNode(node);
        // Lets pending events run before the test touches the controls, so the page is shown and
        // filled by then.
        QApplication::processEvents();
        return dialog;
    }

    template <class T> T *Find(TfrmOptions &dialog, const char *name)
    {
        T *control = dialog.findChild<T *>(QLatin1String(name));
        // An ASSERT cannot be used in a function that returns a value, so a missing control is
        // reported here by name and the null pointer is still returned.
        EXPECT_NE(control, nullptr) << name;
        return control;
    }

    // Returns the names from top to bottom, so comparing the result checks the order of the list
    // as well as its contents.
    QStringList Rows(TfrmOptions &dialog)
    {
        QStringList rows;
        auto *list = Find<QTreeWidget>(dialog, "lvwSelectProfiles");
        for (int row = 0; row < list->topLevelItemCount(); ++row) {
            rows.append(list->topLevelItem(row)->text(0));
        }
        return rows;
    }

    QString fWorking;
};

TEST_F(MusicPages, FirstVisitShowsTheWorkingProfileAndOkWritesItBack)
{
    auto dialog = OpenMusic();
    EXPECT_TRUE(fErrors.isEmpty()) << fErrors.join('\n').toStdString();
    // The expected values are read from the file itself, so the test holds when the shipped
    // profile gets other defaults.
    TMusicProfile shipped;
    ASSERT_TRUE(shipped.LoadFrom(fWorking));
    EXPECT_EQ(Find<QComboBox>(*dialog, "cboFormatType")->currentIndex(),
              shipped.Integer("Format/DefaultFormat"));
    EXPECT_EQ(Find<QCheckBox>(*dialog, "chkEachPart")->isChecked(),
              shipped.Boolean("Format/EachPartOnNewPage"));

    Find<QCheckBox>(*dialog, "chkEachPart")->setChecked(false);
    Find<QComboBox>(*dialog, "cboTextLang")->setCurrentIndex(1); // "nav.zz.yaml:"
    Find<QComboBox>(*dialog, "cboReportNotes")->setCurrentIndex(0);
    dialog->WriteBack();
    EXPECT_FALSE(dialog->Config().MusicOptions().EachPartOnNewPage);
    // The setting holds the bare file name, without the colon that the box shows after it.
    EXPECT_EQ(dialog->Config().MusicOptions().NavMode.TextLanguage, "nav.zz.yaml");
    EXPECT_EQ(dialog->Config().MusicOptions().NavMode.ReportNotes, 0);

    // WriteBack changed only the configuration; this separate step puts the same values into the
    // profile file.
    ASSERT_TRUE(dialog->SaveProfileTo(fWorking));
    TMusicProfile written;
    ASSERT_TRUE(written.LoadFrom(fWorking));
    EXPECT_FALSE(written.Boolean("Format/EachPartOnNewPage"));
    EXPECT_EQ(written.Text("NavMode/TextLanguage"), "nav.zz.yaml");
    EXPECT_TRUE(ReadBytes(fWorking).contains("<Version value=\"2411\"/>"));
}

TEST_F(MusicPages, PagesNeverShownWriteNothing)
{
    const QByteArray before = ReadBytes(fWorking);
    auto dialog = OpenDialog();
    // The dialog opens on General, so no music page has been filled and there is nothing to save.
    // False means nothing was written, and the bytes stay as they were.
    EXPECT_FALSE(dialog->SaveProfileTo(fWorking));
    EXPECT_EQ(ReadBytes(fWorking), before);
}

TEST_F(MusicPages, AnUnreadableWorkingProfileIsReportedAndNotWrittenOver)
{
    // The elements are never closed, so the XML cannot be parsed.
    ASSERT_TRUE(WriteText(fWorking, "<MusicProfile><Format>"));
    const bool eachPart = fSettings.MusicOptions().EachPartOnNewPage;
    auto dialog = OpenMusic();
    ASSERT_EQ(fErrors.size(), 1);
    // A second music page must not try the load again and report the same error twice.
    dialog->ShowNode(kFormatNode + 1);
    EXPECT_EQ(fErrors.size(), 1) << "reported once";
    // The box is set to the opposite of the stored setting, so a page that wrote back in spite of
    // the failed load would be noticed.
    Find<QCheckBox>(*dialog, "chkEachPart")->setChecked(!eachPart);
    dialog->WriteBack();
    EXPECT_EQ(dialog->Config().MusicOptions().EachPartOnNewPage, eachPart);
    // Saving is refused too, because the controls do not show what the file holds and would
    // replace content the user may still repair.
    EXPECT_FALSE(dialog->SaveProfileTo(fWorking));
    EXPECT_EQ(ReadBytes(fWorking), "<MusicProfile><Format>");
}

TEST_F(MusicPages, EachTextKindKeepsItsOwnLayout)
{
    auto dialog = OpenMusic(kFormatNode + 3);
    auto *kinds = Find<QComboBox>(*dialog, "cboAlignObjects");
    auto *align = Find<QComboBox>(*dialog, "cboAlign");
    auto *first = Find<QSpinBox>(*dialog, "spnFirstLine");
    EXPECT_EQ(first->maximum(), 26) << "cells per line 32, less 6";

    kinds->setCurrentIndex(3);
    align->setCurrentIndex(3);
    // The first-line field applies to alignment 3 and is switched off for alignment 1.
    EXPECT_TRUE(first->isEnabled());
    first->setValue(8);
    kinds->setCurrentIndex(0);
    align->setCurrentIndex(1);
    EXPECT_FALSE(first->isEnabled());
    kinds->setCurrentIndex(3);
    EXPECT_EQ(align->currentIndex(), 3);
    EXPECT_EQ(first->value(), 8);

    // The spin box holds the value to its maximum, so 99 becomes 26, and 26 is what reaches the
    // file.
    first->setValue(99);
    EXPECT_EQ(first->value(), 26);
    ASSERT_TRUE(dialog->SaveProfileTo(fWorking));
    TMusicProfile written;
    ASSERT_TRUE(written.LoadFrom(fWorking));
    // Kind 3 is still on screen, so its last change has to be collected by the save itself. Kind 0
    // is no longer shown and comes from the values put away earlier.
    EXPECT_EQ(written.Align(3).FirstLine, 26);
    EXPECT_EQ(written.Align(0).Alignment, 1);
}

TEST_F(MusicPages, StemDepthNoneDisablesTheStemBoxesWhoseTicksAreStillWritten)
{
    auto dialog = OpenMusic(kFormatNode + 1);
    auto *stemChord = Find<QCheckBox>(*dialog, "chkApplyStemChord");
    // The tick is removed before the box is disabled, so the false read back later shows that a
    // disabled box still counts when the profile is saved.
    stemChord->setChecked(false);
    Find<QComboBox>(*dialog, "cboDepthStem")->setCurrentIndex(0);
    EXPECT_FALSE(stemChord->isEnabled());
    EXPECT_FALSE(Find<QCheckBox>(*dialog, "chkApplyStemPedals")->isEnabled());
    ASSERT_TRUE(dialog->SaveProfileTo(fWorking));
    TMusicProfile written;
    ASSERT_TRUE(written.LoadFrom(fWorking));
    EXPECT_FALSE(written.Boolean("Transcription/StemChord"));
    EXPECT_EQ(written.Integer("Transcription/DepthStem"), 0);
}

TEST_F(MusicPages, OrderListsMoveTheSelectedItemAndKeepTheButtonsRight)
{
    auto dialog = OpenMusic(kFormatNode + 4);
    auto *signs = Find<QListWidget>(*dialog, "lstSignOrder");
    auto *up = Find<QPushButton>(*dialog, "btnUp");
    auto *down = Find<QPushButton>(*dialog, "btnDown");
    // Plain letters replace the real signs, which keeps the expected order independent of the
    // profile and of the translated texts.
    signs->clear();
    signs->addItems({"a", "b", "c", "d", "e"});
    signs->setCurrentRow(0);
    EXPECT_FALSE(up->isEnabled());
    // A click on a disabled button does nothing, so the first item stays where it is.
    up->click();
    EXPECT_EQ(signs->item(0)->text(), "a");
    // The selection travels with the moved item, so two clicks carry e from row 4 over 3 to 2 and
    // the order becomes a, b, e, c, d. From a middle row both directions are open again.
    signs->setCurrentRow(4);
    up->click();
    up->click();
    EXPECT_EQ(signs->currentRow(), 2);
    EXPECT_EQ(signs->item(2)->text(), "e");
    EXPECT_TRUE(up->isEnabled());
    EXPECT_TRUE(down->isEnabled());

    ASSERT_TRUE(dialog->SaveProfileTo(fWorking));
    TMusicProfile written;
    ASSERT_TRUE(written.LoadFrom(fWorking));
    EXPECT_EQ(written.Text("SignOrder/Order"), "a,b,e,c,d");
}

TEST_F(MusicPages, ALineOrderShowsItsLineKindsAndWritesThemBack)
{
    // Each digit stands for one kind of line: 7 is shown as the words written below and 0 as the
    // tempo text, in the order of the digits.
    ASSERT_TRUE(WriteText(fWorking,
                          "<?xml version=\"1.0\"?>\n<MusicProfile>\n  <LineOrder>\n"
                          "    <Order value=\"70\"/>\n  </LineOrder>\n</MusicProfile>\n"));
    auto dialog = OpenMusic(kFormatNode + 4);
    auto *lines = Find<QListWidget>(*dialog, "lstLineOrder");
    ASSERT_EQ(lines->count(), 2);
    EXPECT_EQ(lines->item(0)->text(), "Words written below");
    EXPECT_EQ(lines->item(1)->text(), "Tempo text");
    ASSERT_TRUE(dialog->SaveProfileTo(fWorking));
    TMusicProfile written;
    ASSERT_TRUE(written.LoadFrom(fWorking));
    // Saving without a change must give back the same digits, although the list shows only texts.
    EXPECT_EQ(written.Text("LineOrder/Order"), "70");

    // Moving the second row up swaps the two, so 70 becomes 07. The selection follows to row 0.
    lines->setCurrentRow(1);
    Find<QPushButton>(*dialog, "btnLineUp")->click();
    EXPECT_EQ(lines->currentRow(), 0);
    ASSERT_TRUE(dialog->SaveProfileTo(fWorking));
    ASSERT_TRUE(written.LoadFrom(fWorking));
    EXPECT_EQ(written.Text("LineOrder/Order"), "07");
}

TEST_F(MusicPages, MeasuresPerSectionAndTranscriptionModeByTheirValues)
{
    ASSERT_TRUE(WriteText(fWorking, "<?xml version=\"1.0\"?>\n<MusicProfile>\n  <Format>\n"
                                    "    <NumberOfMeasures value=\"12\"/>\n"
                                    "    <TranscriptionMode value=\"4\"/>\n"
                                    "    <DefaultFormat value=\"1\"/>\n"
                                    "  </Format>\n</MusicProfile>\n"));
    auto dialog = OpenMusic();
    auto *measures = Find<QComboBox>(*dialog, "cboNumberOfMeasures");
    // Any number of measures above zero selects the second entry and goes into the spin box, here
    // 12. The first entry stands for 0 and disables the spin box.
    EXPECT_EQ(measures->currentIndex(), 1);
    EXPECT_EQ(Find<QSpinBox>(*dialog, "spnMeasures")->value(), 12);
    EXPECT_TRUE(Find<QSpinBox>(*dialog, "spnMeasures")->isEnabled());
    // The value 4 has no entry in the box, so nothing is selected and the index is -1. Saving must
    // not turn that into a mode.
    EXPECT_EQ(Find<QComboBox>(*dialog, "cboTranscriptionMode")->currentIndex(), -1);

    measures->setCurrentIndex(0);
    EXPECT_FALSE(Find<QSpinBox>(*dialog, "spnMeasures")->isEnabled());
    ASSERT_TRUE(dialog->SaveProfileTo(fWorking));
    TMusicProfile written;
    ASSERT_TRUE(written.LoadFrom(fWorking));
    EXPECT_EQ(written.Integer("Format/NumberOfMeasures"), 0);
    EXPECT_EQ(written.Integer("Format/TranscriptionMode"), 4) << "no choice keeps the value";
}

TEST_F(MusicPages, SavingUnderANewNameAddsSelectsAndLoadsIt)
{
    TScopedScreenReader speech;
    auto dialog = OpenMusic(kProfilesNode);
    EXPECT_EQ(Rows(*dialog), (QStringList{"Alpha", "Gamma"}));
    auto *name = Find<QLineEdit>(*dialog, "edtMusicProfileName");
    auto *save = Find<QPushButton>(*dialog, "btnSaveMusicProfile");
    // Without a name there is nothing to save under, so the button follows the name field. It is
    // disabled again once the save has cleared the name.
    EXPECT_FALSE(save->isEnabled());
    QTest::keyClicks(name, "Beta");
    EXPECT_TRUE(save->isEnabled());
    Find<QLineEdit>(*dialog, "edtDescription")->setText("Second");
    save->click();
    EXPECT_EQ(Rows(*dialog), (QStringList{"Alpha", "Beta", "Gamma"}));
    EXPECT_EQ(Find<QTreeWidget>(*dialog, "lvwSelectProfiles")->currentItem()->text(1), "Second");
    EXPECT_TRUE(name->text().isEmpty());
    EXPECT_FALSE(save->isEnabled());
    EXPECT_EQ(ReadProfileDescription(fDir.filePath("data/MusicProfiles/Beta.profile")), "Second");
    // The new profile is selected and loaded as part of the save, so the message about loading is
    // spoken before the one about saving.
    EXPECT_EQ(speech.Spoken(), (QStringList{"Profile Beta loaded", "Profile Beta saved"}));
}

TEST_F(MusicPages, SavingUnderAListedNameInOtherCaseOverwritesItAndLoadsTheSelectedRow)
{
    auto dialog = OpenMusic(kProfilesNode);
    auto *list = Find<QTreeWidget>(*dialog, "lvwSelectProfiles");
    list->setCurrentItem(list->topLevelItem(1)); // Gamma, format 2
    // Gamma's format 2 is changed to 1 on screen only. The save puts the 1 into Alpha, then the
    // selected row, Gamma, is loaded from its own file and brings the 2 back.
    Find<QComboBox>(*dialog, "cboFormatType")->setCurrentIndex(1);
    Find<QLineEdit>(*dialog, "edtMusicProfileName")->setText("ALPHA");
    Find<QPushButton>(*dialog, "btnSaveMusicProfile")->click();
    // ALPHA matches the listed Alpha without regard to case, so its file is overwritten and no
    // second row appears.
    EXPECT_EQ(Rows(*dialog), (QStringList{"Alpha", "Gamma"}));
    TMusicProfile alpha;
    ASSERT_TRUE(alpha.LoadFrom(fDir.filePath("data/MusicProfiles/Alpha.profile")));
    EXPECT_EQ(alpha.Integer("Format/DefaultFormat"), 1);
    EXPECT_EQ(Find<QComboBox>(*dialog, "cboFormatType")->currentIndex(), 2) << "Gamma loaded";
}

TEST_F(MusicPages, ANameThatWouldLeaveTheFolderIsRefused)
{
    auto dialog = OpenMusic(kProfilesNode);
    // The three names stand for a step up to the parent folder, a path with a backslash and a name
    // that starts with a dot.
    for (const char *bad : {"../evil", "sub\\x", ".hidden"}) {
        // Cleared on each round, so that each name has to produce an error of its own.
        fErrors.clear();
        Find<QLineEdit>(*dialog, "edtMusicProfileName")->setText(bad);
        Find<QPushButton>(*dialog, "btnSaveMusicProfile")->click();
        EXPECT_EQ(fErrors.size(), 1) << bad;
    }
    EXPECT_EQ(Rows(*dialog), (QStringList{"Alpha", "Gamma"}));
    // From data/MusicProfiles the name ../evil would end up here, one folder higher.
    EXPECT_FALSE(QFileInfo::exists(fDir.filePath("data/evil.profile")));
    EXPECT_FALSE(QFileInfo::exists(fDir.filePath("data/MusicProfiles/.hidden.profile")));
}

TEST_F(MusicPages, EnterInTheListLoadsWithoutClosingTheDialog)
{
    TScopedScreenReader speech;
    auto dialog = OpenMusic(kProfilesNode);
    auto *list = Find<QTreeWidget>(*dialog, "lvwSelectProfiles");
    list->setFocus();
    list->setCurrentItem(list->topLevelItem(1));
    // Return normally presses a dialog's default button. The list has to use the key up itself, or
    // the dialog would close.
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(Find<QComboBox>(*dialog, "cboFormatType")->currentIndex(), 2);
    // One message only: selecting the row had loaded nothing yet, the key did.
    EXPECT_EQ(speech.Spoken(), QStringList{"Profile Gamma loaded"});
}

TEST_F(MusicPages, UpdateAndRemoveWorkOnTheSelectedRow)
{
    auto dialog = OpenMusic(kProfilesNode);
    auto *list = Find<QTreeWidget>(*dialog, "lvwSelectProfiles");
    list->setCurrentItem(list->topLevelItem(1));
    Find<QLineEdit>(*dialog, "edtDescription")->setText("Changed");
    Find<QPushButton>(*dialog, "btnUpdateMusicProfile")->click();
    EXPECT_EQ(list->topLevelItem(1)->text(1), "Changed");
    EXPECT_EQ(ReadProfileDescription(fDir.filePath("data/MusicProfiles/Gamma.profile")), "Changed");

    auto *remove = Find<QPushButton>(*dialog, "btnRemoveMusicProfile");
    // Removing Gamma must select the remaining row, because the next click removes Alpha without
    // choosing it first. With the list empty there is no row to work on, so the remove and load
    // buttons are disabled.
    remove->click();
    EXPECT_EQ(Rows(*dialog), QStringList{"Alpha"});
    EXPECT_EQ(list->currentItem()->text(0), "Alpha");
    remove->click();
    EXPECT_TRUE(Rows(*dialog).isEmpty());
    EXPECT_FALSE(remove->isEnabled());
    EXPECT_FALSE(Find<QPushButton>(*dialog, "btnLoadMusicProfile")->isEnabled());
}

TEST_F(MusicPages, RestoringAskedOnceForAnExistingProfileAndNoKeepsIt)
{
    // Alpha exists both as a profile and as a backup, while Delta exists only as a backup.
    // Restoring Delta replaces nothing and needs no question, so two ticks lead to a single one.
    ASSERT_TRUE(WriteText(fDir.filePath("data/MusicProfiles/Backup/Alpha.profile"),
                          "<MusicProfile><Description value=\"backup\"/></MusicProfile>"));
    ASSERT_TRUE(WriteText(fDir.filePath("data/MusicProfiles/Backup/Delta.profile"),
                          "<MusicProfile><Description value=\"backup\"/></MusicProfile>"));
    // These names take the place of the ticks a user would set in the restore dialog.
    fRestoreTicks = {"Alpha", "Delta"};
    fAnswer = false;
    auto dialog = OpenMusic(kProfilesNode);
    Find<QPushButton>(*dialog, "btnRestoreMusicProfile")->click();
    ASSERT_EQ(fQuestions.size(), 1);
    EXPECT_TRUE(fQuestions.constFirst().contains("Alpha.profile"));
    // Answering no skips only Alpha: Delta is still restored and sorted in between, and Alpha
    // keeps its old description.
    EXPECT_EQ(Rows(*dialog), (QStringList{"Alpha", "Delta", "Gamma"}));
    EXPECT_EQ(ReadProfileDescription(fDir.filePath("data/MusicProfiles/Alpha.profile")), "First");
}

TEST_F(MusicPages, TheRestoreDialogListsTheBackupsToTick)
{
    {
        TfrmRestoreProfiles dialog;
        // The folder is set before show(), so the list can be filled from it when the dialog
        // appears. No backup has been written yet, so the list is empty and both selection buttons
        // are disabled.
        dialog.dataFolder = fDir.filePath("data");
        dialog.show();
        EXPECT_EQ(dialog.findChild<QListWidget *>("lvwProfiles")->count(), 0);
        EXPECT_FALSE(dialog.findChild<QPushButton *>("btnSelectAll")->isEnabled());
        EXPECT_FALSE(dialog.findChild<QPushButton *>("btnDeselectAll")->isEnabled());
        EXPECT_TRUE(dialog.TickedProfiles().isEmpty());
    }
    // The helper writes below the folder of named profiles, so this prefix puts the files among
    // the backups.
    Named("Backup/One", "");
    Named("Backup/Two", "");
    TfrmRestoreProfiles dialog;
    dialog.dataFolder = fDir.filePath("data");
    dialog.show();
    dialog.findChild<QPushButton *>("btnSelectAll")->click();
    // The result holds bare profile names, without folder or extension, in the order of the list.
    EXPECT_EQ(dialog.TickedProfiles(), (QStringList{"One", "Two"}));
    dialog.findChild<QListWidget *>("lvwProfiles")->item(0)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(dialog.TickedProfiles(), QStringList{"Two"});
    dialog.findChild<QPushButton *>("btnDeselectAll")->click();
    EXPECT_TRUE(dialog.TickedProfiles().isEmpty());
}

} // namespace
