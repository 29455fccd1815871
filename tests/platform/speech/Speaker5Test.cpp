#include "platform/speech/Speaker5.h"

#include "platform/audio/RiffReader.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Stored format numbers are the audio-format type plus 1; they must not move.
static_assert(of11kHz16BitMono == 11);
static_assert(ofTrueSpeech_8kHz1BitMono == 41);
static_assert(ofGSM610_44kHzMono == 69);

namespace {

QByteArray ReadAll(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(Speaker5, StartsInTheMiddleOfItsRangesAndClampsWhatItIsGiven)
{
    TSpeaker5 speaker(nullptr, false);
    EXPECT_EQ(speaker.Pitch(), 0);
    EXPECT_EQ(speaker.Speed(), 0);
    EXPECT_EQ(speaker.Volume(), 100);
    EXPECT_EQ(speaker.Output(), soAudio);
    EXPECT_EQ(speaker.OutputFormat(), of11kHz16BitMono);
    EXPECT_EQ(speaker.State(), ssStopped);
    speaker.SetPitch(15);
    speaker.SetSpeed(-20);
    speaker.SetVolume(130);
    EXPECT_EQ(speaker.Pitch(), 10);
    EXPECT_EQ(speaker.Speed(), -10);
    EXPECT_EQ(speaker.Volume(), 100);
    // No service: no voices, and the file voice falls back to English.
    QStringList voices{QStringLiteral("stale")};
    speaker.GetVoices(0x409, voices);
    EXPECT_TRUE(voices.isEmpty());
    EXPECT_FALSE(speaker.SelectEngine(QStringLiteral("Nobody")));
    EXPECT_EQ(speaker.FileLanguage(), QStringLiteral("en"));
}

struct FormatCase
{
    const char *name;
    TOutputFormat format;
    int rate;
    int bits;
    int channels;
};

class Speaker5FileFormats : public testing::TestWithParam<FormatCase>
{
};

TEST_P(Speaker5FileFormats, WritesAWaveFileOfTheChosenShape)
{
    const FormatCase &c = GetParam();
    QTemporaryDir dir;
    TSpeaker5 speaker(nullptr, false);
    speaker.SetOutput(soFile);
    speaker.SetOutputFormat(c.format);
    speaker.SetFileName(dir.filePath(QStringLiteral("out.wav")));
    speaker.SetText({QStringLiteral("Hello there.")});
    speaker.Speak(true);
    ASSERT_EQ(speaker.FileError(), TSpeakFileError::None);

    TWaveData wave;
    ASSERT_EQ(ReadWaveData(ReadAll(speaker.FileName()), wave), TRiffError::None);
    EXPECT_EQ(wave.format.nSamplesPerSec, quint32(c.rate));
    EXPECT_EQ(wave.format.wBitsPerSample, c.bits);
    EXPECT_EQ(wave.format.nChannels, c.channels);
    // Half a second at least, and whole frames.
    const int frame = c.bits / 8 * c.channels;
    EXPECT_GT(wave.data.size(), c.rate / 2 * frame);
    EXPECT_EQ(wave.data.size() % frame, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, Speaker5FileFormats,
    testing::Values(FormatCase{"Default11k16Mono", of11kHz16BitMono, 11025, 16, 1},
                    FormatCase{"Upsampled48k16Stereo", of48kHz16BitStereo, 48000, 16, 2},
                    FormatCase{"Unsigned8k8Mono", of8kHz8BitMono, 8000, 8, 1},
                    // The engine's own rate: no rate conversion, only size and channels.
                    FormatCase{"EngineRate22k8Stereo", of22kHz8BitStereo, 22050, 8, 2}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(Speaker5, ReportsWordsAtTheirPlaceInTheCallersText)
{
    QTemporaryDir dir;
    TSpeaker5 speaker(nullptr, false);
    speaker.SetOutput(soFile);
    speaker.SetFileName(dir.filePath(QStringLiteral("words.wav")));
    speaker.SetPitch(5); // a pitch must not shift the places
    // A character outside the BMP before the words: two UTF-16 units, one code point.
    const QString text = QStringLiteral("Über \U0001D11E music sounds fine");
    speaker.SetText({text});
    QStringList words;
    qint64 lastPosition = -1;
    bool ordered = true;
    speaker.SetOnWord([&](int stream, qint64 position, int charPosition, int length) {
        EXPECT_EQ(stream, 1);
        ordered = ordered && position >= lastPosition;
        lastPosition = position;
        words << text.mid(charPosition, length);
    });
    speaker.Speak(true);
    ASSERT_EQ(speaker.FileError(), TSpeakFileError::None);
    EXPECT_TRUE(words.contains(QStringLiteral("Über")));
    EXPECT_TRUE(words.contains(QStringLiteral("music")));
    EXPECT_TRUE(words.contains(QStringLiteral("fine")));
    EXPECT_TRUE(ordered);
}

TEST(Speaker5, StopDuringAFileCancelsAndRemovesIt)
{
    QTemporaryDir dir;
    TSpeaker5 speaker(nullptr, false);
    speaker.SetOutput(soFile);
    speaker.SetFileName(dir.filePath(QStringLiteral("long.wav")));
    speaker.SetText({QStringLiteral("One sentence. Another sentence. And a third one to cut.")});
    int reports = 0;
    speaker.SetOnProgress([&](int done, int total) {
        EXPECT_LE(done, total);
        if (++reports == 2) {
            speaker.Stop();
        }
    });
    speaker.Speak(true);
    EXPECT_EQ(speaker.FileError(), TSpeakFileError::Cancelled);
    EXPECT_FALSE(QFile::exists(speaker.FileName()));

    // The next file is not cancelled by the old request.
    speaker.SetOnProgress({});
    speaker.Speak(true);
    EXPECT_EQ(speaker.FileError(), TSpeakFileError::None);
}

TEST(Speaker5, RefusesFormatsThatAreNotPcmAndFoldersItCannotWrite)
{
    QTemporaryDir dir;
    TSpeaker5 speaker(nullptr, false);
    speaker.SetOutput(soFile);
    speaker.SetText({QStringLiteral("abc")});
    speaker.SetFileName(dir.filePath(QStringLiteral("law.wav")));
    speaker.SetOutputFormat(ofCCITT_ALaw_8kHzMono);
    speaker.Speak(true);
    EXPECT_EQ(speaker.FileError(), TSpeakFileError::BadFormat);
    EXPECT_FALSE(QFile::exists(speaker.FileName()));

    speaker.SetOutputFormat(of11kHz16BitMono);
    speaker.SetFileName(dir.filePath(QStringLiteral("missing/folder.wav")));
    speaker.Speak(true);
    EXPECT_EQ(speaker.FileError(), TSpeakFileError::CannotWrite);
}
