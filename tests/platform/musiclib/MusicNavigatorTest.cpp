#include "platform/musiclib/MusicNavigator.h"

#include "LiteraryText.h"
#include "common/QtPrinters.h"
#include "common/TestPaths.h"
#include "platform/audio/AudioBackend.h"
#include "platform/louis/LouisBridge.h"
#include "platform/musiclib/MusicLibrary.h"
#include "platform/musiclib/MusicMidi.h"
#include "platform/musiclib/MusicTestScores.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// Part 1: a keyboard part of four measures, two voices on the upper staff in measure 2.
// Part 2: two measures of one staff.
QByteArray NavigationScore()
{
    const QString staves = QStringLiteral("<attributes><divisions>1</divisions><staves>2</staves>"
                                          "<time><beats>4</beats><beat-type>4</beat-type></time>"
                                          "</attributes>");
    const QString backup = QStringLiteral("<backup><duration>4</duration></backup>");
    const QString upper = QStringLiteral("<staff>1</staff>");
    const QString lower = QStringLiteral("<staff>2</staff><voice>5</voice>");
    auto quarters = [&](const char *a, const char *b) {
        return Note(a, 5, "quarter", upper) + Note(b, 5, "quarter", upper)
               + Note(a, 5, "quarter", upper) + Note(b, 5, "quarter", upper);
    };
    QString keyboard;
    keyboard += Measure(QStringLiteral("1"),
                        staves + quarters("C", "D") + backup + Note("C", 3, "whole", lower));
    keyboard += Measure(QStringLiteral("2"),
                        Note("E", 5, "whole", upper + QStringLiteral("<voice>1</voice>")) + backup
                            + Note("C", 5, "half", upper + QStringLiteral("<voice>2</voice>"))
                            + Note("D", 5, "half", upper + QStringLiteral("<voice>2</voice>"))
                            + backup + Note("D", 3, "whole", lower));
    keyboard
        += Measure(QStringLiteral("3"), quarters("E", "F") + backup + Note("E", 3, "whole", lower));
    keyboard
        += Measure(QStringLiteral("4"), quarters("G", "A") + backup + Note("F", 3, "whole", lower));
    const QString single
        = Measure(QStringLiteral("1"), QStringLiteral("<attributes><divisions>1</divisions>"
                                                      "</attributes>")
                                           + Note("G", 4, "whole"))
          + Measure(QStringLiteral("2"), Note("A", 4, "whole"));
    return Score({QStringLiteral("Piano"), QStringLiteral("Flute")},
                 Part(QStringLiteral("P1"), keyboard) + Part(QStringLiteral("P2"), single));
}

std::unique_ptr<TMusicNavigator> MakeNavigator(const QByteArray &xml)
{
    auto score = std::make_shared<TMusicScore>();
    QString error;
    EXPECT_TRUE(ReadMusicXml(xml, *score, error)) << error.toStdString();
    TMusicOptionSet options;
    auto navigator = std::make_unique<TMusicNavigator>(score, options, Literary);
    TMusicNavTexts texts;
    EXPECT_TRUE(texts.Load(ShippedDataPath(QStringLiteral("Yaml/nav.en.yaml"))));
    navigator->SetTexts(texts);
    return navigator;
}

struct NavCase
{
    const char *name;
    QList<QPair<int, int>> commands; // code and argument, all but the last expected to move
    int result;                      // of the last command
    int part, staff, voice, measure, element;
};

class MusicNavigation : public testing::TestWithParam<NavCase>
{
};

TEST_P(MusicNavigation, CommandsMoveThroughTheScore)
{
    const NavCase &c = GetParam();
    auto navigator = MakeNavigator(NavigationScore());
    int result = -99;
    for (int i = 0; i < c.commands.size(); ++i) {
        result = navigator->SendCommand(c.commands.at(i).first, c.commands.at(i).second);
        if (i + 1 < c.commands.size()) {
            ASSERT_EQ(result, mnrMoved) << "command " << i;
        }
    }
    EXPECT_EQ(result, c.result);
    EXPECT_EQ((QList<int>{navigator->Part(), navigator->Staff(), navigator->Voice(),
                          navigator->Measure(), navigator->Element()}),
              (QList<int>{c.part, c.staff, c.voice, c.measure, c.element}));
}

INSTANTIATE_TEST_SUITE_P(
    Commands, MusicNavigation,
    testing::Values(
        NavCase{"nextElement", {{mncNextElement, 0}}, mnrMoved, 0, 1, 1, 0, 1},
        NavCase{"nextElementCrossesTheBar",
                {{mncLastInMeasure, 0}, {mncNextElement, 0}},
                mnrMoved,
                0,
                1,
                1,
                1,
                0},
        NavCase{"previousElementCrossesBack",
                {{mncNextMeasure, 0}, {mncPreviousElement, 0}},
                mnrMoved,
                0,
                1,
                1,
                0,
                3},
        NavCase{"staffDownAndUp", {{mncStaffDown, 0}}, mnrMoved, 0, 2, 5, 0, 0},
        NavCase{"noStaffAbove", {{mncStaffUp, 0}}, mnrRefused, 0, 1, 1, 0, 0},
        NavCase{"nextAndPreviousMeasure",
                {{mncNextMeasure, 0}, {mncNextMeasure, 0}, {mncPreviousMeasure, 0}},
                mnrMoved,
                0,
                1,
                1,
                1,
                0},
        NavCase{"lastElementOfTheMeasure", {{mncLastInMeasure, 0}}, mnrMoved, 0, 1, 1, 0, 3},
        NavCase{"endOfThePart", {{mncEnd, 0}}, mnrMoved, 0, 1, 1, 3, 3},
        NavCase{"refusedPastTheEnd", {{mncEnd, 0}, {mncNextElement, 0}}, mnrRefused, 0, 1, 1, 3, 3},
        NavCase{"refusedBeforeTheStart", {{mncPreviousElement, 0}}, mnrRefused, 0, 1, 1, 0, 0},
        NavCase{"startAgain", {{mncEnd, 0}, {mncStart, 0}}, mnrMoved, 0, 1, 1, 0, 0},
        NavCase{"goToMeasureThree", {{mncGoToMeasure, 3}}, mnrMoved, 0, 1, 1, 2, 0},
        NavCase{"noMeasureNine", {{mncGoToMeasure, 9}}, mnrRefused, 0, 1, 1, 0, 0},
        NavCase{"nextVoice", {{mncNextMeasure, 0}, {mncNextVoice, 0}}, mnrMoved, 0, 1, 2, 1, 0},
        NavCase{"noVoiceAfterTheLast",
                {{mncNextMeasure, 0}, {mncNextVoice, 0}, {mncNextVoice, 0}},
                mnrRefused,
                0,
                1,
                2,
                1,
                0},
        NavCase{"nextPart", {{mncNextPart, 0}}, mnrMoved, 1, 1, 1, 0, 0},
        NavCase{
            "noPartAfterTheLast", {{mncNextPart, 0}, {mncNextPart, 0}}, mnrRefused, 1, 1, 1, 0, 0},
        NavCase{"previousPartKeepsTheMeasure",
                {{mncNextMeasure, 0}, {mncNextPart, 0}, {mncPreviousPart, 0}},
                mnrMoved,
                0,
                1,
                1,
                1,
                0},
        NavCase{"goToParallelOne", {{mncEnd, 0}, {mncGoToParallel, 1}}, mnrMoved, 0, 1, 1, 0, 0},
        NavCase{"noSuchPage", {{mncGoToPage, 2}}, mnrRefused, 0, 1, 1, 0, 0},
        NavCase{"unknownCommand", {{5, 0}}, mnrNothing, 0, 1, 1, 0, 0}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(MusicNavigator, DescribesTheElementAndGivesTheMeasuresBraille)
{
    auto navigator = MakeNavigator(NavigationScore());
    EXPECT_EQ(navigator->Text(), QStringLiteral("measure 1, quarter C octave 5"));
    EXPECT_EQ(navigator->Braille(), Dots("46-1456-156-1456-156"));
    navigator->SetOptions(QStringLiteral("nav_report_octave=0;nav_report_beat_position=1"));
    navigator->SendCommand(mncNextElement, 0);
    EXPECT_EQ(navigator->Text(), QStringLiteral("measure 1, beat 2, quarter D"));
    navigator->SendCommand(mncEnd, 0);
    EXPECT_EQ(navigator->SendCommand(mncNextElement, 0), mnrRefused);
    EXPECT_EQ(navigator->Message(), QStringLiteral("end of the score"));
    EXPECT_EQ(navigator->SendCommand(mncReportTempo, 0), mnrRefused);
    EXPECT_EQ(navigator->Message(), QStringLiteral("tempo 120, measure 4"));
}

TEST(MusicNavigator, PublicSamplesTranslateAndEveryMeasureOfEveryPartIsReached)
{
    for (const char *name : {"Reunion.musicxml", "Unclaimed_Gift.musicxml"}) {
        SCOPED_TRACE(name);
        QFile file(FixturePath(QLatin1String(name)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray xml = file.readAll();
        TMusicLibrary library({QStringLiteral(TVB_LOUIS_TABLES_DIR)});
        ASSERT_EQ(library.tv_mxl_translate_text(xml.constData(), int(xml.size()), "all"), 0);
        library.WaitForTranslation();
        EXPECT_GT(library.tv_mxl_translate_status(), 1000);

        auto navigator = MakeNavigator(xml);
        const TMusicScore &score = navigator->Score();
        ASSERT_FALSE(score.Parts.isEmpty());
        for (int part = 0; part < score.Parts.size(); ++part) {
            if (part > 0) {
                ASSERT_EQ(navigator->SendCommand(mncNextPart, 0), mnrMoved);
            }
            navigator->SendCommand(mncStart, 0);
            int visited = 1;
            while (navigator->SendCommand(mncNextMeasure, 0) == mnrMoved) {
                ++visited;
                EXPECT_EQ(navigator->Measure(), visited - 1);
            }
            EXPECT_EQ(visited, score.Parts.at(part).Measures.size()) << "part " << part;
        }
    }
}

TEST(MusicLibraryNavigation, NavigatesTheKeptScoreWithinTheBuffers)
{
    TMusicLibrary library({QStringLiteral(TVB_LOUIS_TABLES_DIR)}, CreateSilentAudioBackend());
    EXPECT_NE(library.nav_set_options("nav_report_octave=1"), 0);
    library.tv_mxl_options("opt_full_score_mode=4");
    const QByteArray xml = NavigationScore();
    ASSERT_EQ(library.tv_mxl_translate_text(xml.constData(), int(xml.size()), "all"), 0);
    library.WaitForTranslation();
    const QByteArray language
        = "opt_nav_language_file="
          + QFile::encodeName(ShippedDataPath(QStringLiteral("Yaml/nav.en.yaml")));
    ASSERT_EQ(library.nav_set_options(language.constData()), 0);
    char buffer[2024];
    const int length = library.nav_get_braille(buffer, sizeof buffer);
    EXPECT_EQ(QString::fromUtf8(buffer, length), Dots("46-1456-156-1456-156"));
    // A small buffer gets whole characters only, zero-terminated.
    char small[5] = {'x', 'x', 'x', 'x', 'x'};
    EXPECT_EQ(library.nav_get_braille(small, sizeof small), 3);
    EXPECT_EQ(small[3], '\0');
    EXPECT_EQ(small[4], 'x');
    EXPECT_EQ(library.nav_send_cmd(mncGoToMeasure, 3), mnrMoved);
    const int text = library.nav_get_text(buffer, sizeof buffer);
    EXPECT_EQ(QString::fromUtf8(buffer, text), QStringLiteral("measure 3, quarter E octave 5"));
    library.nav_send_cmd(mncEnd, 0);
    EXPECT_EQ(library.nav_send_cmd(mncNextMeasure, 0), mnrRefused);
    const int message = library.nav_get_message(buffer, sizeof buffer);
    EXPECT_EQ(QString::fromUtf8(buffer, message), QStringLiteral("last measure"));
}

QString SoundFont()
{
    return FindSoundFont(QString(), QStringLiteral("/nonexistent"));
}

// The peak of 16-bit PCM.
int Peak(const QByteArray &pcm)
{
    const auto *samples = reinterpret_cast<const qint16 *>(pcm.constData());
    int peak = 0;
    for (qsizetype i = 0; i < pcm.size() / 2; ++i) {
        peak = qMax(peak, qAbs(int(samples[i])));
    }
    return peak;
}

TEST(MusicMidi, RenderedWithoutADeviceIsNotSilentAndFollowsTheTempo)
{
    if (SoundFont().isEmpty()) {
        GTEST_SKIP() << "no General MIDI sound font installed";
    }
    TMusicScore score;
    QString error;
    ASSERT_TRUE(ReadMusicXml(NavigationScore(), score, error));
    TMidiRequest request; // the upper staff of the first part: four measures of 4/4
    const int rate = 8000;
    request.Tempo = 120;
    const QByteArray fast = RenderMidi(MidiSequence(score, request), SoundFont(), 1.0, rate, error);
    request.Tempo = 60;
    const QByteArray slow = RenderMidi(MidiSequence(score, request), SoundFont(), 1.0, rate, error);
    // 16 beats: 8 s at 120, 16 s at 60, each with a second of release.
    EXPECT_EQ(fast.size(), qsizetype(9 * rate * 4));
    EXPECT_EQ(slow.size(), qsizetype(17 * rate * 4));
    EXPECT_GT(Peak(fast), 1000);
    EXPECT_EQ(Peak(RenderMidi({}, SoundFont(), 1.0, rate, error)), 0);
}

TEST(MusicMidi, SequencesFollowThePlayRangeAndTheMetronome)
{
    TMusicScore score;
    QString error;
    ASSERT_TRUE(ReadMusicXml(NavigationScore(), score, error));
    TMidiRequest request;
    request.FromMeasure = 2;
    request.Tempo = 60;
    const QList<TMidiNote> staff = MidiSequence(score, request);
    ASSERT_EQ(staff.size(), 8);       // measures 3 and 4 of the upper staff
    EXPECT_EQ(staff.first().Key, 76); // E5
    EXPECT_DOUBLE_EQ(staff.at(1).Start, 1.0);
    request.Range = mprPart;
    EXPECT_EQ(MidiSequence(score, request).size(), 10);
    request.Range = mprAll;
    request.FromMeasure = 0;
    request.Metronome = true;
    const QList<TMidiNote> all = MidiSequence(score, request);
    int clicks = 0;
    for (const TMidiNote &note : all) {
        clicks += note.Channel == 9 ? 1 : 0;
    }
    EXPECT_EQ(clicks, 16);
}

TEST(MusicLibraryNavigation, PlaybackStartsPausesResumesAndStops)
{
    if (SoundFont().isEmpty()) {
        GTEST_SKIP() << "no General MIDI sound font installed";
    }
    TMusicLibrary library({QStringLiteral(TVB_LOUIS_TABLES_DIR)}, CreateSilentAudioBackend());
    library.tv_mxl_options("opt_full_score_mode=4");
    const QByteArray xml = NavigationScore();
    ASSERT_EQ(library.tv_mxl_translate_text(xml.constData(), int(xml.size()), "all"), 0);
    library.WaitForTranslation();
    ASSERT_EQ(library.nav_set_options("nav_play_range=0;nav_midi_synth_tempo=240;"
                                      "nav_midi_synth_volume=1.0"),
              0);
    library.nav_send_cmd(mncEnd, 0);
    ASSERT_EQ(library.nav_populate_midi(), 0);
    EXPECT_FALSE(library.MidiPcm().isEmpty());
    EXPECT_EQ(library.nav_start_play_midi(), 0);
    EXPECT_EQ(library.nav_get_play_midi_status(), 1);
    EXPECT_EQ(library.nav_pause_play_midi(), 0);
    EXPECT_EQ(library.nav_get_play_midi_status(), 2);
    EXPECT_EQ(library.nav_resume_play_midi(), 0);
    EXPECT_EQ(library.nav_get_play_midi_status(), 1);
    // The last measure at 240: one second and the release; the silent output takes as long.
    QElapsedTimer timer;
    timer.start();
    while (library.nav_get_play_midi_status() == 1 && timer.elapsed() < 10000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    EXPECT_EQ(library.nav_get_play_midi_status(), 0);
    library.nav_start_play_midi();
    library.nav_stop_play_midi();
    EXPECT_EQ(library.nav_get_play_midi_status(), 0);
}

} // namespace
