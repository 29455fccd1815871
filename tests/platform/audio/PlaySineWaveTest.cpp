#include "platform/audio/PlaySineWave.h"

#include "common/QtPrinters.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QtEndian>
#include <cmath>
#include <gtest/gtest.h>

namespace {

std::vector<qint32> Samples(const QByteArray &stream)
{
    std::vector<qint32> samples(size_t(stream.size() / 4));
    for (size_t i = 0; i < samples.size(); ++i) {
        samples[i] = qFromLittleEndian<qint32>(stream.constData() + i * 4);
    }
    return samples;
}

std::unique_ptr<TPlaySineWave> SilentPlayer()
{
    return std::make_unique<TPlaySineWave>(CreateSilentAudioBackend());
}

TEST(PlaySineWave, DefaultToneIs4410SamplesOfTwentyPercent)
{
    auto player = SilentPlayer();
    EXPECT_EQ(player->WaveFormat().nChannels, 1);
    EXPECT_EQ(player->WaveFormat().wBitsPerSample, 32);
    EXPECT_EQ(player->WaveFormat().nSamplesPerSec, 44100u);
    QByteArray stream;
    player->GenerateSineSamples(stream, player->Frequency(), player->Duration(),
                                player->Amplitude());
    ASSERT_EQ(stream.size(), 17640);
    const std::vector<qint32> samples = Samples(stream);
    qint32 peak = 0;
    for (size_t i = 0; i < samples.size(); ++i) {
        peak = std::max(peak, std::abs(samples[i]));
        const double expected = 0.2 * 2147483647.0 * std::sin(2 * M_PI * 200 * (i / 44100.0));
        ASSERT_NEAR(samples[i], expected, 2.0) << "sample " << i;
    }
    EXPECT_LE(peak, 429496729);
    EXPECT_GE(peak, 429490000); // 200 Hz at 44100 Hz comes close to the crest
}

TEST(PlaySineWave, ZeroAmplitudeIsSilenceOfFullLengthAndZeroDurationIsEmpty)
{
    auto player = SilentPlayer();
    QByteArray stream("old");
    player->GenerateSineSamples(stream, 440, 50, 0);
    ASSERT_EQ(stream.size(), 2205 * 4);
    for (qint32 s : Samples(stream)) {
        ASSERT_EQ(s, 0);
    }
    player->GenerateSineSamples(stream, 440, 0, 20);
    EXPECT_TRUE(stream.isEmpty());
}

TEST(PlaySineWave, AmplitudeAboveFullScaleClipsInsteadOfWrapping)
{
    auto player = SilentPlayer();
    QByteArray stream;
    player->GenerateSineSamples(stream, 11025, 10, 300);
    for (qint32 s : Samples(stream)) {
        ASSERT_TRUE(std::abs(qint64(s)) < 1000 || s == 2147483647 || s == -2147483647 - 1) << s;
    }
}

TEST(PlaySineWave, UnopenedPlayerFailsAtOnce)
{
    auto player = SilentPlayer();
    EXPECT_FALSE(player->PlaySine());
    EXPECT_EQ(player->State(), TState::Stopped);
    EXPECT_FALSE(player->ErrorMessage().isEmpty());
}

TEST(PlaySineWave, ToneLastsItsDurationAndKeepsEventsFlowing)
{
    auto player = SilentPlayer();
    ASSERT_TRUE(player->Open());
    EXPECT_TRUE(player->Open()); // opening an open player does nothing
    int played = 0;
    player->SetOnPlayed([&](TWaveSound *, TState state) {
        EXPECT_EQ(state, TState::Stopped);
        ++played;
    });
    bool timerRan = false;
    QTimer::singleShot(10, [&] {
        timerRan = true;
        EXPECT_EQ(player->State(), TState::Playing);
    });
    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE(player->PlaySine());
    EXPECT_GE(clock.elapsed(), 95);
    EXPECT_TRUE(timerRan) << "events were not pumped while the tone played";
    EXPECT_EQ(player->State(), TState::Stopped);
    EXPECT_EQ(played, 1);
}

TEST(PlaySineWave, ZeroDurationPlaysNothingAndReturnsAtOnce)
{
    auto player = SilentPlayer();
    player->SetDuration(0);
    EXPECT_TRUE(player->PlaySine()); // even unopened: there is nothing to play
    EXPECT_EQ(player->State(), TState::Stopped);
}

TEST(WavePlayer, PauseAndResumeOnlyFromTheirStates)
{
    auto player = SilentPlayer();
    ASSERT_TRUE(player->Open());
    EXPECT_TRUE(player->Resume());
    EXPECT_EQ(player->State(), TState::Stopped);
    QByteArray stream;
    player->GenerateSineSamples(stream, 300, 500, 20);
    ASSERT_TRUE(player->Play(stream));
    EXPECT_EQ(player->State(), TState::Playing);
    EXPECT_TRUE(player->Pause());
    EXPECT_EQ(player->State(), TState::Pausing);
    EXPECT_TRUE(player->Resume());
    EXPECT_EQ(player->State(), TState::Playing);
    EXPECT_TRUE(player->Stop());
    EXPECT_EQ(player->State(), TState::Stopped);
    EXPECT_TRUE(player->Stop());
}

TEST(WavePlayer, DestroyedWhileWaitingLeavesTheWaitSafely)
{
    auto player = SilentPlayer();
    ASSERT_TRUE(player->Open());
    player->SetDuration(2000);
    QTimer::singleShot(20, [&] { player.reset(); });
    TPlaySineWave *raw = player.get();
    QElapsedTimer clock;
    clock.start();
    raw->PlaySine();
    EXPECT_EQ(player, nullptr);
    EXPECT_LT(clock.elapsed(), 1500);
}

struct VolumeCase
{
    const char *name;
    int percent;
    quint16 channel;
    int readBack;
};

// Names the row instead of dumping its bytes.
void PrintTo(const VolumeCase &c, std::ostream *os)
{
    *os << c.name;
}

class VolumeMapping : public testing::TestWithParam<VolumeCase>
{
};

TEST_P(VolumeMapping, PercentToChannelAndBack)
{
    const VolumeCase &c = GetParam();
    EXPECT_EQ(VolumePercentToChannel(c.percent), c.channel);
    EXPECT_EQ(VolumeChannelToPercent(c.channel), c.readBack);
}

INSTANTIATE_TEST_SUITE_P(Percentages, VolumeMapping,
                         testing::Values(VolumeCase{"silent", 0, 0, 0},
                                         VolumeCase{"full", 100, 65535, 100},
                                         VolumeCase{"halfRoundsToEven", 50, 32768, 50},
                                         VolumeCase{"third", 33, 21627, 33},
                                         VolumeCase{"aboveFullCountsAsFull", 250, 65535, 100},
                                         VolumeCase{"negativeCountsAsSilent", -5, 0, 0}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(WavePlayer, ChannelVolumesAreIndependent)
{
    auto player = SilentPlayer();
    player->SetVolume(40);
    EXPECT_EQ(player->LeftVolume(), 40);
    EXPECT_EQ(player->RightVolume(), 40);
    player->SetLeftVolume(10);
    EXPECT_EQ(player->LeftVolume(), 10);
    EXPECT_EQ(player->RightVolume(), 40);
    player->SetRightVolume(90);
    EXPECT_EQ(player->LeftVolume(), 10);
    EXPECT_EQ(player->RightVolume(), 90);
}

QByteArray Le32(quint32 v)
{
    QByteArray b(4, 0);
    qToLittleEndian(v, b.data());
    return b;
}

QByteArray Le16(quint16 v)
{
    QByteArray b(2, 0);
    qToLittleEndian(v, b.data());
    return b;
}

bool WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

TEST(WavePlayer, PlaysAWaveFileInItsOwnFormatAndWaits)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // 16-bit stereo at 8000 Hz: 8000 blocks of 4 bytes last 250 ms.
    const QByteArray data(8000 / 4 * 4, '\0');
    const QByteArray file = QByteArray("RIFF") + Le32(36 + data.size()) + "WAVE" + "fmt " + Le32(16)
                            + Le16(1) + Le16(2) + Le32(8000) + Le32(32000) + Le16(4) + Le16(16)
                            + "LIST" + Le32(4) + "INFO" + "data" + Le32(data.size()) + data;
    const QString path = dir.filePath("tone.wav");
    ASSERT_TRUE(WriteFile(path, file));
    TWavePlayer player(CreateSilentAudioBackend());
    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE(player.Play(path));
    EXPECT_GE(clock.elapsed(), 240);
    EXPECT_TRUE(player.IsOpened());
    EXPECT_EQ(player.WaveFormat().nChannels, 2);
    EXPECT_EQ(player.WaveFormat().nSamplesPerSec, 8000u);
    EXPECT_EQ(player.State(), TState::Stopped);
}

TEST(WavePlayer, RefusesAFileThatIsNotRiffWithoutOpeningTheDevice)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("noise.wav");
    ASSERT_TRUE(WriteFile(path, QByteArray(100, 'x')));
    TWavePlayer player(CreateSilentAudioBackend());
    EXPECT_FALSE(player.Play(path));
    EXPECT_FALSE(player.IsOpened());
    EXPECT_FALSE(player.ErrorMessage().isEmpty());
    EXPECT_FALSE(player.Play(dir.filePath("missing.wav")));
}

} // namespace

namespace {

// Whatever the machine has, a device or none, the default backend plays and reports the end.
TEST(AudioBackend, DefaultBackendAlwaysPlays)
{
    TPlaySineWave player(CreateAudioBackend());
    player.SetDuration(20);
    player.SetAmplitude(1);
    ASSERT_TRUE(player.Open()) << player.ErrorMessage().toStdString();
    EXPECT_TRUE(player.PlaySine());
    EXPECT_EQ(player.State(), TState::Stopped);
}

TEST(AudioBackend, UnplayableFormatDoesNotOpen)
{
    TWavePlayer player(CreateSilentAudioBackend());
    player.SetFormat(1, 12, 8000);
    EXPECT_FALSE(player.Open());
    EXPECT_FALSE(player.IsOpened());
    EXPECT_FALSE(player.ErrorMessage().isEmpty());
}

} // namespace
