#include "app/window/ProgressModel.h"

#include "common/QtPrinters.h"

#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace {

// Records what the handler does towards the tone player, the speaker and the gauge.
struct ProgressRig
{
    quint32 now = 100000;
    bool active = true;
    int opens = 0;
    std::vector<int> tones;
    QStringList spoken;
    std::vector<TGaugeState> gauges;
    int pumps = 0;
    TProgressModel model;

    ProgressRig()
        : model(
            [this] { return now; },
            TProgressModel::TToneSink{[this] { ++opens; }, [this](int hz) { tones.push_back(hz); }},
            [this](const QString &text) { spoken << text; }, [this] { return active; })
    {
        model.SetOnGaugeChanged([this](const TGaugeState &g) { gauges.push_back(g); });
        model.SetPumpEvents([this] { ++pumps; });
    }

    void Report(qint32 completed, qint32 total, const QString &msg = QStringLiteral("M"),
                TProgressSender sender = TProgressSender::Other)
    {
        model.ShowProgress(sender, msg, completed, total);
    }
};

TEST(ProgressModel, RunOfThreeReportsShowsSoundsAndSpeaks)
{
    ProgressRig rig;
    rig.Report(0, 100);
    EXPECT_EQ(rig.model.Gauge().text, QStringLiteral("M 0%"));
    EXPECT_TRUE(rig.model.Gauge().visible);
    rig.now += 1000;
    rig.Report(50, 100);
    EXPECT_EQ(rig.model.Gauge().text, QStringLiteral("M 50%"));
    EXPECT_TRUE(rig.model.Gauge().visible);
    rig.now += 1000;
    rig.Report(100, 100);
    EXPECT_EQ(rig.model.Gauge().text, QStringLiteral("M 100%"));
    EXPECT_FALSE(rig.model.Gauge().visible);

    EXPECT_EQ(rig.tones, (std::vector<int>{205, 210, 215}));
    EXPECT_EQ(rig.opens, 1);
    // 50 % came one second after 0 %: too soon to speak; 100 % is always spoken.
    EXPECT_EQ(rig.spoken, (QStringList{"0%", "100%"}));
    EXPECT_EQ(rig.gauges.size(), 3u);
    EXPECT_EQ(rig.pumps, 3);
}

TEST(ProgressModel, SpeaksAgainOnceThreeSecondsHavePassed)
{
    ProgressRig rig;
    rig.Report(0, 10);
    rig.now += 2999;
    rig.Report(3, 10);
    rig.now += 1;
    rig.Report(4, 10);
    EXPECT_EQ(rig.spoken, (QStringList{"0%", "40%"}));
}

TEST(ProgressModel, TickCountWrapStillMeasuresTheInterval)
{
    ProgressRig rig;
    rig.now = 0xFFFFFF00u;
    rig.Report(0, 10);
    rig.now = 100; // 356 ms later, across the wrap
    rig.Report(5, 10);
    rig.now = 3000;
    rig.Report(6, 10);
    EXPECT_EQ(rig.spoken, (QStringList{"0%", "60%"}));
}

TEST(ProgressModel, InactiveApplicationHearsTonesButNoSpeech)
{
    ProgressRig rig;
    rig.active = false;
    rig.Report(0, 2);
    rig.Report(2, 2);
    EXPECT_TRUE(rig.spoken.isEmpty());
    EXPECT_EQ(rig.tones, (std::vector<int>{205, 210}));
    EXPECT_FALSE(rig.model.Gauge().visible);
}

TEST(ProgressModel, RunNotStartingAtZeroContinuesTheFrequency)
{
    ProgressRig rig;
    rig.Report(0, 10);
    rig.Report(10, 10);
    rig.Report(5, 10);
    EXPECT_EQ(rig.tones, (std::vector<int>{205, 210, 215}));
    EXPECT_EQ(rig.opens, 1);
    EXPECT_FALSE(rig.model.Gauge().visible); // shown only by a 0 % report
}

TEST(ProgressModel, EmptyMessageShowsThePercentageAlone)
{
    ProgressRig rig;
    rig.Report(1, 4, QString());
    EXPECT_EQ(rig.model.Gauge().text, QStringLiteral("25%"));
}

TEST(ProgressModel, MessageWithPlaceholdersIsShownAsItStands)
{
    ProgressRig rig;
    rig.Report(1, 2, QStringLiteral("100%2 done %1"));
    EXPECT_EQ(rig.model.Gauge().text, QStringLiteral("100%2 done %1 50%"));
}

struct PercentCase
{
    const char *name;
    qint32 completed;
    qint32 total;
    int gauge;
};

void PrintTo(const PercentCase &c, std::ostream *os)
{
    *os << c.name;
}

class ProgressPercent : public testing::TestWithParam<PercentCase>
{
};

TEST_P(ProgressPercent, RoundsHalfToEvenAndClamps)
{
    const PercentCase &c = GetParam();
    ProgressRig rig;
    rig.Report(c.completed, c.total);
    EXPECT_EQ(rig.model.Gauge().value, c.gauge);
    EXPECT_EQ(rig.model.Gauge().visible, c.gauge != 100 && c.gauge == 0);
    EXPECT_EQ(rig.tones.size(), 1u); // every report sounds, whatever its numbers
}

constexpr qint32 kMax = std::numeric_limits<qint32>::max();

INSTANTIATE_TEST_SUITE_P(Reports, ProgressPercent,
                         testing::Values(PercentCase{"oneThird", 1, 3, 33},
                                         PercentCase{"twoThirds", 2, 3, 67},
                                         PercentCase{"oneEighthHalfDown", 1, 8, 12},
                                         PercentCase{"threeEighthsHalfUp", 3, 8, 38},
                                         PercentCase{"completedAboveTotalClamps", 150, 100, 100},
                                         PercentCase{"negativeClampsToZero", -5, 100, 0},
                                         // completed × 100 needs more than 32 bits here
                                         PercentCase{"productBeyond32Bits", kMax - 1, kMax, 100},
                                         PercentCase{"largeFraction", kMax / 2, kMax, 50},
                                         PercentCase{"hugeCompletedOfOne", kMax, 1, 100},
                                         // no fraction: nothing left to do
                                         PercentCase{"totalZero", 0, 0, 100},
                                         PercentCase{"totalNegative", 3, -1, 100}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(ProgressModel, MusicReportIsAStepOfTheOuterOperation)
{
    ProgressRig rig;
    rig.Report(4, 10); // outer: 40 % of 10 steps
    rig.Report(50, 100, QStringLiteral("Music"), TProgressSender::MusicBridge);
    EXPECT_EQ(rig.model.Gauge().value, 45);
    EXPECT_EQ(rig.model.Gauge().text, QStringLiteral("Music 45%"));
    // The outer values stay: a second music report is measured against the same step.
    rig.Report(100, 100, QStringLiteral("Music"), TProgressSender::MusicBridge);
    EXPECT_EQ(rig.model.Gauge().value, 50);
}

TEST(ProgressModel, MusicReportBeforeAnyOtherUsesTheStartingOuterValues)
{
    ProgressRig rig;
    rig.Report(50, 100, QString(), TProgressSender::MusicBridge);
    EXPECT_EQ(rig.model.Gauge().value, 0); // 50 / 100 = 0.5, half to even
    rig.Report(100, 100, QString(), TProgressSender::MusicBridge);
    EXPECT_EQ(rig.model.Gauge().value, 1);
}

TEST(ProgressModel, MusicReportAfterAnOuterTotalOfZeroDoesNotDivide)
{
    ProgressRig rig;
    rig.Report(0, 0); // outer total 0, outer percent 100
    rig.Report(30, 100, QString(), TProgressSender::MusicBridge);
    EXPECT_EQ(rig.model.Gauge().value, 100);
}

TEST(ProgressModel, WorksWithNothingInjectedButTheClock)
{
    TProgressModel model([] { return quint32(0); }, {}, {}, {});
    model.ShowProgress(TProgressSender::Other, QString(), 1, 2);
    EXPECT_EQ(model.Gauge().value, 50);
}

} // namespace

#include "app/window/ProgressTone.h"
#include "platform/audio/PlaySineWave.h"

TEST(ProgressTone, OpensThePlayerAndPlaysEachReportHigher)
{
    TPlaySineWave player(CreateSilentAudioBackend());
    player.SetDuration(5);
    TProgressModel model([] { return quint32(0); }, MakeProgressToneSink(player), {}, {});
    model.ShowProgress(TProgressSender::Other, QString(), 0, 10);
    EXPECT_TRUE(player.IsOpened());
    EXPECT_EQ(player.Frequency(), 205);
    model.ShowProgress(TProgressSender::Other, QString(), 5, 10);
    EXPECT_EQ(player.Frequency(), 210);
    EXPECT_EQ(player.State(), TState::Stopped);
}
