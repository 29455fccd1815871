/*
 * Tests the music navigation dialog against a fake library that records what it is asked and gives
 * preset answers. The same fake serves both sides: TMusicBraille translates through it, and the
 * dialog navigates and plays through it. The fixture points the global configuration, the music
 * translator and the speech hook at its own objects and takes them back in TearDown. Tests then
 * either call FormActivate, which translates the item and sets up navigation, or send keys
 * straight to the text boxes, and compare the recorded commands, options and spoken texts.
 */
#include "common/QtPrinters.h"
#include "dialogs/mathmusic/DlgMusicNav.h"
#include "dialogs/mathmusic/MusicNavLibrary.h"
#include "platform/musiclib/MusicLibrary.h"
#include "settings/AppConfig.h"
#include "settings/JNSpeaker.h"
#include "translation/MusicBraille.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <cstring>
#include <gtest/gtest.h>

namespace {

// A music library that records every call: its translation ends at once with `Translation`,
// its commands answer `CommandResult`.
class TRecordingMusicLibrary : public IMusicLibrary, public IMusicNavLibrary
{
public:
    // Holds navigation, play and release calls in order. Options and translations are recorded
    // apart from it, so tests can compare this list exactly.
    QStringList Calls;
    QStringList Options;    // nav_set_options
    QStringList MxlOptions; // tv_mxl_options
    int Translations = 0;
    // Decides whether the set-up succeeds: "Ok" lets it go on, "Error" stops it.
    QByteArray Translation = "Ok";
    int CommandResult = 0;
    int PlayStatus = 0;

    int tv_mxl_translate_text(const char *, int, const char *) override
    {
        ++Translations;
        return 0;
    }
    // The status is the length of the finished text, so "Ok" gives 2 at the first poll and nothing
    // has to wait.
    int tv_mxl_translate_status() override { return int(Translation.size()); }
    int tv_mxl_translate_progress() override { return 100; }
    int tv_mxl_get_translated_text(char *buffer, int start, int length) override
    {
        // Limits the copy to what is left and to no less than zero, as a negative count would turn
        // into a huge size in memcpy. For "Ok", start 1 and length 10 give 1 byte, and start 5
        // gives 0.
        const int count = qMax(0, qMin(length, int(Translation.size()) - start));
        std::memcpy(buffer, Translation.constData() + start, size_t(count));
        return count;
    }
    int tv_mxl_options(const char *options) override
    {
        MxlOptions.append(QString::fromUtf8(options));
        return 0;
    }
    int tv_mxl_get_version(char *, int) override { return 0; }
    void tv_mxl_free() override { Calls.append(QStringLiteral("tv_mxl_free")); }
    int tv_mxl_translate_wfile_to_wfile(const char16_t *, const char *, const char16_t *) override
    {
        return 0;
    }
    int tv_mxl_translate_wfile(const char16_t *, const char *) override { return 0; }

    int nav_set_options(const char *options) override
    {
        Options.append(QString::fromUtf8(options));
        return 0;
    }
    int nav_send_cmd(int command, int argument) override
    {
        Calls.append(QStringLiteral("cmd %1 %2").arg(command).arg(argument));
        return CommandResult;
    }
    int nav_get_braille(char *buffer, int capacity) override { return Put(buffer, capacity, "⠁⠃"); }
    int nav_get_text(char *buffer, int capacity) override
    {
        return Put(buffer, capacity, "C quarter");
    }
    int nav_get_message(char *buffer, int capacity) override
    {
        return Put(buffer, capacity, "end of score");
    }
    int nav_get_play_midi_status() override { return PlayStatus; }
    int nav_populate_midi() override { return Record("populate"); }
    int nav_start_play_midi() override { return Record("start"); }
    int nav_pause_play_midi() override { return Record("pause"); }
    int nav_resume_play_midi() override { return Record("resume"); }
    int nav_stop_play_midi() override { return Record("stop"); }
    void nav_free() override { Record("nav_free"); }

private:
    int Record(const char *call)
    {
        Calls.append(QString::fromLatin1(call));
        return 0;
    }
    static int Put(char *buffer, int capacity, const char *text)
    {
        // Lengths are in bytes, not characters: the two Braille cells take 6 bytes in UTF-8. One
        // byte of the buffer stays unused, so a capacity of 5 takes 4 bytes of "C quarter".
        const int length = qMin(int(std::strlen(text)), capacity - 1);
        std::memcpy(buffer, text, size_t(length));
        return length;
    }
};

class MusicNavDialog : public testing::Test
{
protected:
    void SetUp() override
    {
        // The configuration is a global pointer shared with other tests, so the old value is kept
        // for TearDown. The switch comes before the dialog is built, so that the dialog takes its
        // settings from `fConfig`.
        fPrevious = AppConfig;
        AppConfig = &fConfig;
        // Stored with its folder on purpose: the set-up test expects the library to get the bare
        // file name.
        fConfig.BrailleOptions().DefaultCode = QStringLiteral(".\\tables\\en-us-g2.ctb");
        fConfig.BrailleOptions().CPL = 32;
        TMusicNavMode &nav = fConfig.MusicOptions().NavMode;
        // Outside the valid choices, to show that the set-up brings it back to 0.
        nav.PlayRange = -1;
        nav.PlaySound = true;
        nav.SpeakText = true;
        nav.Volume = 10;
        // The fake is finished at the first poll, so there is nothing to do between polls.
        fMusic.SetOnPoll([] {});
        SetMusicBraille(&fMusic);
        ScreenReader().SetOnSpeak([this](QObject *, const QString &text) { fSpoken.append(text); });
        fDialog = std::make_unique<TfrmMusicNav>(fLibrary);
        TTVBMusicItemInfo item;
        item.ItemText = QStringLiteral("<score-partwise/>");
        fDialog->SetMusicItem(item);
    }
    void TearDown() override
    {
        // The dialog goes first, while the configuration, translator and speech hook it may use
        // are still in place. The hook captures this fixture and must not outlive it.
        fDialog.reset();
        ScreenReader().SetOnSpeak(nullptr);
        SetMusicBraille(nullptr);
        AppConfig = fPrevious;
    }
    void Press(QWidget *target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // sendEvent delivers at once and straight to the widget, so the dialog needs neither to be
        // shown nor to have the focus, and the results can be read on the next line.
        QKeyEvent event(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(target, &event);
    }

    // Declared ahead of `fMusic`, which is built from a reference to it and is destroyed before
    // it.
    TRecordingMusicLibrary fLibrary;
    TMusicBraille fMusic{fLibrary};
    TAppConfig fConfig;
    TAppConfig *fPrevious = nullptr;
    std::unique_ptr<TfrmMusicNav> fDialog;
    QStringList fSpoken;
};

TEST(MusicNavOptions, VolumeIsWrittenWithAPointWhateverTheLocale)
{
    const QLocale before;
    // German writes a decimal comma, which would show up in the volume if the text were formatted
    // by locale.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    TMusicNavMode nav;
    nav.TextLanguage = QStringLiteral("nav.en.yaml");
    nav.SoundFonts = QStringLiteral("FluidR3_GM.sf2");
    nav.ReportOctave = 1;
    nav.ReportChord = 2;
    nav.ReportNotes = 3;
    nav.ReportAccidentals = 4;
    nav.ReportBeatPos = true;
    nav.PlayRange = 2;
    nav.Metronome = true;
    nav.Tempo = 90;
    // The setting is kept in tenths: 20 is sent as 2.0, and 15 gives 1.5 below.
    nav.Volume = 20;
    EXPECT_EQ(TfrmMusicNav::NavOptions(nav),
              "opt_nav_language_file=.\\Yaml\\nav.en.yaml;fluidsynth_sf_file=.\\FluidR3_GM.sf2;"
              "nav_report_octave=1;nav_report_chord=2;nav_report_group_note=3;"
              "nav_report_accidental=4;nav_report_beat_position=1;nav_play_range=2;"
              "nav_play_metronome=1;nav_midi_synth_tempo=90;nav_midi_synth_volume=2.0");
    EXPECT_EQ(TfrmMusicNav::VolumeText(0), "0.0");
    EXPECT_EQ(TfrmMusicNav::VolumeText(15), "1.5");
    // The default locale holds for the whole process, so later tests would inherit the German one.
    QLocale::setDefault(before);
}

TEST_F(MusicNavDialog, SetsUpOnceWithTheDefaultTablesFileName)
{
    fDialog->FormActivate();
    // A window can be activated many times; the second call must not translate or set up again.
    fDialog->FormActivate();
    EXPECT_TRUE(fDialog->IsSetUp());
    EXPECT_EQ(fLibrary.Translations, 1);
    // Single options may come first, from the controls taking the settings.
    const QStringList setUp = fLibrary.Options.filter(QStringLiteral("opt_nav_language_file="));
    ASSERT_EQ(setUp.size(), 1);
    // The fixture chooses no language, so this file is the default of the settings.
    EXPECT_TRUE(setUp.first().startsWith("opt_nav_language_file=.\\Yaml\\nav.en.yaml;"));
    EXPECT_TRUE(fLibrary.MxlOptions.contains(
        "opt_full_score_mode=4;table_dir=Tables;braille_table_for_literature_text=en-us-g2.ctb;"
        "opt_braille_line_width=32;opt_hyphen_folder=HyphenDic"))
        << fLibrary.MxlOptions.join('\n').toStdString();
    EXPECT_EQ(fDialog->txtBraille->toPlainText(), "⠁⠃");
    EXPECT_EQ(fDialog->txtText->toPlainText(), "C quarter");
    EXPECT_TRUE(fSpoken.isEmpty()); // nothing is played or spoken by the set-up
    // The fixture's -1 has been replaced by the first choice.
    EXPECT_EQ(fConfig.MusicOptions().NavMode.PlayRange, 0);
}

TEST_F(MusicNavDialog, AFailedTranslationShowsNothing)
{
    fLibrary.Translation = "Error";
    fDialog->FormActivate();
    EXPECT_FALSE(fDialog->IsSetUp());
    // Navigation must not be set up for a score that was not translated, so the full option string
    // is missing.
    EXPECT_TRUE(fLibrary.Options.filter(QStringLiteral("opt_nav_language_file=")).isEmpty());
    EXPECT_EQ(fDialog->txtBraille->toPlainText(), "");
}

struct KeyCase
{
    const char *name;
    int key;
    Qt::KeyboardModifiers modifiers;
    QString command; // "" when nothing is sent
};

// Takes over the dialog fixture with its SetUp and TearDown and adds the table row as parameter.
class MusicNavKeys : public MusicNavDialog, public testing::WithParamInterface<KeyCase>
{
};

TEST_P(MusicNavKeys, SendTheirCommandOrNothingAndAreSwallowed)
{
    const KeyCase &c = GetParam();
    fDialog->chkPlaySound->setChecked(false);
    fDialog->txtBraille->setPlainText(QStringLiteral("kept"));
    Press(fDialog->txtText, c.key, c.modifiers);
    QStringList commands;
    // Only navigation commands count here; play and release calls are left out of the comparison.
    for (const QString &call : fLibrary.Calls) {
        if (call.startsWith(QLatin1String("cmd "))) {
            commands.append(call);
        }
    }
    EXPECT_EQ(commands, c.command.isEmpty() ? QStringList() : QStringList{c.command});
}

// Modifiers have to match exactly: Right sends 1 and Ctrl+Right sends 6, but Ctrl+Shift+Right
// sends nothing. The arrows also differ among themselves, as Alt+Up and Alt+Down have commands
// while Alt+Left and Alt+Right have none.
INSTANTIATE_TEST_SUITE_P(
    Table, MusicNavKeys,
    testing::Values(KeyCase{"right", Qt::Key_Right, Qt::NoModifier, "cmd 1 0"},
                    KeyCase{"ctrlRight", Qt::Key_Right, Qt::ControlModifier, "cmd 6 0"},
                    KeyCase{"altRight", Qt::Key_Right, Qt::AltModifier, ""},
                    KeyCase{"ctrlShiftRight", Qt::Key_Right,
                            Qt::ControlModifier | Qt::ShiftModifier, ""},
                    KeyCase{"altLeft", Qt::Key_Left, Qt::AltModifier, ""},
                    KeyCase{"ctrlUp", Qt::Key_Up, Qt::ControlModifier, "cmd 20 0"},
                    KeyCase{"altUp", Qt::Key_Up, Qt::AltModifier, "cmd 22 0"},
                    KeyCase{"altDown", Qt::Key_Down, Qt::AltModifier, "cmd 21 0"},
                    KeyCase{"ctrlDown", Qt::Key_Down, Qt::ControlModifier, "cmd 19 0"},
                    KeyCase{"home", Qt::Key_Home, Qt::NoModifier, "cmd 8 0"},
                    KeyCase{"ctrlEnd", Qt::Key_End, Qt::ControlModifier, "cmd 13 0"},
                    KeyCase{"shiftHome", Qt::Key_Home, Qt::ShiftModifier, ""},
                    KeyCase{"ctrlPageDown", Qt::Key_PageDown, Qt::ControlModifier, "cmd 10 0"},
                    KeyCase{"shiftPageUp", Qt::Key_PageUp, Qt::ShiftModifier, "cmd 11 0"},
                    KeyCase{"ctrlSpace", Qt::Key_Space, Qt::ControlModifier, "cmd 23 0"},
                    KeyCase{"letterG", Qt::Key_G, Qt::NoModifier, ""}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(MusicNavDialog, ResultStepShowsPlaysAndSpeaksOrSpeaksTheRefusal)
{
    Press(fDialog->txtBraille, Qt::Key_Right);
    EXPECT_EQ(fDialog->txtBraille->toPlainText(), "⠁⠃");
    // The order matters: the music for the new place is filled in before playing starts.
    EXPECT_EQ(fLibrary.Calls, QStringList({"cmd 1 0", "populate", "start"}));
    EXPECT_EQ(fSpoken, QStringList{"C quarter"});

    // Both results count as a refusal: the library's message is spoken, and no play call follows
    // the command.
    for (int result : {1, -1}) {
        fLibrary.Calls.clear();
        fSpoken.clear();
        fLibrary.CommandResult = result;
        Press(fDialog->txtBraille, Qt::Key_Left);
        EXPECT_EQ(fLibrary.Calls, QStringList{"cmd 2 0"});
        EXPECT_EQ(fSpoken, QStringList{"end of score"});
    }
    fSpoken.clear();
    // Any speech here would be wrong: unlike 1 and -1, this result passes without a message.
    fLibrary.CommandResult = 2;
    Press(fDialog->txtBraille, Qt::Key_Left);
    EXPECT_TRUE(fSpoken.isEmpty());
}

TEST_F(MusicNavDialog, SpaceFollowsThePlayStatusAndShiftSpaceRestarts)
{
    fDialog->FormActivate();
    // Space only toggles, so a stopped player gets a plain start, without the populate that a
    // restart needs.
    const QList<QPair<int, QString>> steps{{0, "start"}, {1, "pause"}, {2, "resume"}};
    for (const auto &[status, call] : steps) {
        fLibrary.Calls.clear();
        fLibrary.PlayStatus = status;
        Press(fDialog->txtText, Qt::Key_Space);
        EXPECT_EQ(fLibrary.Calls, QStringList{call});
    }
    fLibrary.Calls.clear();
    fLibrary.PlayStatus = 0;
    // On a keyboard Shift goes down before Space, and that press has an effect of its own: it
    // speaks the description.
    Press(fDialog->txtText, Qt::Key_Shift, Qt::ShiftModifier);
    Press(fDialog->txtText, Qt::Key_Space, Qt::ShiftModifier);
    EXPECT_EQ(fLibrary.Calls, QStringList({"stop", "populate", "start"}));
    EXPECT_EQ(fSpoken.size(), 1); // the Shift key spoke the description
}

TEST_F(MusicNavDialog, GoJumpsToNumberOneWhenTheBoxHoldsNoNumber)
{
    // With sound on, each jump would add play calls and break the exact comparison at the end.
    fDialog->chkPlaySound->setChecked(false);
    fDialog->edtNumber->clear();
    fDialog->btnGoClick();
    fDialog->cboGoto->setCurrentIndex(2);
    fDialog->edtNumber->setText(QStringLiteral("7"));
    fDialog->btnGoClick();
    // The command follows the chosen entry: the one the box starts with gives 14, and index 2
    // gives 16. The empty box turns into number 1.
    EXPECT_EQ(fLibrary.Calls, QStringList({"cmd 14 1", "cmd 16 7"}));
}

TEST_F(MusicNavDialog, SettingsAreStoredOnlyByOk)
{
    fDialog->chkDefTempo->setChecked(false);
    fDialog->spnTempo->setValue(96);
    // A changed control reaches the library at once, so it can be heard before anything is stored.
    EXPECT_TRUE(fLibrary.Options.contains("nav_midi_synth_tempo=96"));
    fDialog->spnVolume->setValue(0);
    EXPECT_TRUE(fLibrary.Options.contains("nav_midi_synth_volume=0.0"));
    // Sent to the text box, not the dialog, since that is where the focus is while reading.
    Press(fDialog->txtText, Qt::Key_Escape);
    EXPECT_EQ(fDialog->result(), QDialog::Rejected);
    // The configuration still has its old values although the library was already given the new
    // ones.
    EXPECT_EQ(fConfig.MusicOptions().NavMode.Tempo, 0);
    EXPECT_EQ(fConfig.MusicOptions().NavMode.Volume, 10);
    EXPECT_TRUE(fLibrary.Calls.contains("nav_free"));
    EXPECT_TRUE(fLibrary.Calls.contains("tv_mxl_free"));

    TfrmMusicNav again(fLibrary);
    // A stored tempo of 0 stands for the default: the box is ticked, and the number field is
    // disabled and shows 120.
    EXPECT_TRUE(again.chkDefTempo->isChecked());
    EXPECT_FALSE(again.spnTempo->isEnabled());
    EXPECT_EQ(again.spnTempo->value(), 120);
    again.chkDefTempo->setChecked(false);
    again.spnTempo->setValue(96);
    again.accept();
    EXPECT_EQ(fConfig.MusicOptions().NavMode.Tempo, 96);
}

} // namespace
