#include "app/speechfile/Mp3Encoder.h"

#include "DocumentWindowFixture.h"
#include "app/speechfile/Mp3Export.h"
#include "platform/speech/Speaker5.h"

#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>

namespace {

QByteArray Le16(quint16 value)
{
    QByteArray bytes(2, '\0');
    bytes[0] = char(value & 0xff);
    bytes[1] = char(value >> 8);
    return bytes;
}

QByteArray Le32(quint32 value)
{
    return Le16(quint16(value & 0xffff)) + Le16(quint16(value >> 16));
}

// A canonical PCM WAV file of `frames` frames of silence.
QByteArray Wave(int rate, int channels, int frames)
{
    const int blockAlign = channels * 2;
    const quint32 dataBytes = quint32(frames * blockAlign);
    return QByteArray("RIFF") + Le32(36 + dataBytes) + "WAVEfmt " + Le32(16) + Le16(1)
           + Le16(quint16(channels)) + Le32(quint32(rate)) + Le32(quint32(rate * blockAlign))
           + Le16(quint16(blockAlign)) + Le16(16) + "data" + Le32(dataBytes)
           + QByteArray(int(dataBytes), '\0');
}

bool WriteFile(const QString &fileName, const QByteArray &bytes)
{
    QFile file(fileName);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray ReadAll(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// An encoder that records its calls and writes one byte per sample; it can refuse to start or
// refuse the n-th chunk.
class TFakeLame : public ILameApi
{
public:
    void beVersion(TBeVersion &version) override
    {
        version.byMajorVersion = 3;
        version.byMinorVersion = 100;
        version.byDay = 2;
        version.byMonth = 3;
        version.wYear = 2017;
        std::strcpy(version.zHomepage, "https://encoder.example");
    }
    int beInitStream(const TBeConfig &config, uint32_t &samples, uint32_t &bufferSize,
                     uint32_t &stream) override
    {
        Config = config;
        samples = Samples;
        bufferSize = Samples + 16;
        stream = 7;
        return FailStart ? 2 : 0;
    }
    int beEncodeChunk(uint32_t stream, uint32_t sampleCount, const int16_t *, uint8_t *output,
                      uint32_t &written) override
    {
        Chunks.push_back(sampleCount);
        if (int(Chunks.size()) == FailChunk) {
            return 1;
        }
        std::memset(output, 0x55, sampleCount);
        written = sampleCount;
        return 0;
    }
    int beDeinitStream(uint32_t, uint8_t *output, uint32_t &written) override
    {
        output[0] = 0x77;
        written = 1;
        return 0;
    }
    int beCloseStream(uint32_t) override
    {
        ++Closed;
        return 0;
    }
    int beWriteVBRHeader(const QString &) override { return 0; }

    uint32_t Samples = 1000;
    bool FailStart = false;
    int FailChunk = 0;
    TBeConfig Config;
    std::vector<uint32_t> Chunks;
    int Closed = 0;
};

} // namespace

TEST(Mp3Encoder, SettingsDefaultsAndTheConfigurationRecord)
{
    TFakeLame lame;
    TMp3Encoder encoder(&lame);
    EXPECT_EQ(encoder.Version().MajorVersion(), 3);
    EXPECT_EQ(encoder.Version().DateVersion(), QDate(2017, 3, 2));
    EXPECT_EQ(encoder.Version().Homepage(), QStringLiteral("https://encoder.example"));
    const TMp3Info &info = encoder.Mp3Info();
    EXPECT_EQ(info.Bitrate, 128u);
    EXPECT_EQ(info.MaxBitrate, 320u);
    EXPECT_EQ(info.Mode, lmStereo);
    EXPECT_EQ(info.SampleRate, 44100u);
    EXPECT_TRUE(info.SetCRC);
    EXPECT_EQ(info.VBRQuality, 4);

    encoder.Mp3Info().Quality = VOICE_QUALITY;
    ASSERT_EQ(encoder.PrepareCoder(), 0);
    EXPECT_EQ(lame.Config.dwConfig, 256u);
    EXPECT_EQ(lame.Config.dwStructVersion, 1u);
    EXPECT_EQ(lame.Config.dwStructSize, sizeof(TBeConfig));
    EXPECT_EQ(lame.Config.dwMpegVersion, 1u);
    EXPECT_EQ(lame.Config.nPreset, 3);
    EXPECT_EQ(lame.Config.bCRC, 1);
    EXPECT_EQ(lame.Config.bEnableVBR, 0);
    EXPECT_EQ(encoder.NumSamples(), 1000u);
    EXPECT_EQ(encoder.OutputSize(), 1016u);
}

TEST(Mp3Encoder, OutputNamesFollowTheInputsAndTheOutputFolder)
{
    TFakeLame lame;
    TMp3Encoder encoder(&lame);
    encoder.SetInputFiles({QStringLiteral("/a/one.wav"), QStringLiteral("/b/two.x.wav")});
    EXPECT_EQ(encoder.OutputFiles(),
              (QStringList{QStringLiteral("/a/one.mp3"), QStringLiteral("/b/two.x.mp3")}));
    encoder.SetOutputFolder(QStringLiteral("/out"));
    EXPECT_EQ(encoder.OutputFolder(), QStringLiteral("/out/"));
    EXPECT_EQ(encoder.OutputFiles(),
              (QStringList{QStringLiteral("/out/one.mp3"), QStringLiteral("/out/two.x.mp3")}));
}

struct ChunkCase
{
    const char *name;
    int channels;
    int frames;
    std::vector<uint32_t> chunks; // 16-bit samples per call
};

class Mp3EncoderChunks : public testing::TestWithParam<ChunkCase>
{
};

// The encoder takes at most its sample count per call, all channels together; the last chunk
// is what remains.
TEST_P(Mp3EncoderChunks, ReadsTheDataInTheEncodersChunks)
{
    const ChunkCase &c = GetParam();
    QTemporaryDir dir;
    const QString wav = dir.filePath(QStringLiteral("in.wav"));
    ASSERT_TRUE(WriteFile(wav, Wave(11025, c.channels, c.frames)));
    TFakeLame lame;
    TLameStream stream(wav, &lame);
    std::vector<int> percents;
    stream.SetOnEncoding([&](QObject *, int percent) { percents.push_back(percent); });
    ASSERT_EQ(stream.SaveAsMp3(11025), mp3Ok);
    EXPECT_EQ(lame.Chunks, c.chunks);
    EXPECT_EQ(lame.Config.nMode, c.channels == 1 ? lmMono : lmStereo);
    EXPECT_EQ(lame.Config.dwSampleRate, 11025u);
    if (c.frames > 0) {
        ASSERT_FALSE(percents.empty());
        EXPECT_EQ(percents.back(), 100);
    }
    // One byte per sample from the fake, then its flush byte.
    const QByteArray mp3 = ReadAll(dir.filePath(QStringLiteral("in.mp3")));
    EXPECT_EQ(mp3.size(), c.frames * c.channels + 1);
    EXPECT_EQ(lame.Closed, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, Mp3EncoderChunks,
    testing::Values(ChunkCase{"MonoWithRemainder", 1, 2500, {1000, 1000, 500}},
                    ChunkCase{"MonoExact", 1, 2000, {1000, 1000}},
                    ChunkCase{"StereoCappedAtTheSampleCount", 2, 1200, {1000, 1000, 400}},
                    ChunkCase{"EmptyData", 1, 0, {}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(Mp3Encoder, ResultCodesForEachWayAnEncodingEnds)
{
    QTemporaryDir dir;
    const QString wav = dir.filePath(QStringLiteral("in.wav"));
    ASSERT_TRUE(WriteFile(wav, Wave(11025, 1, 5000)));

    {
        SCOPED_TRACE("the encoder does not start: 1, and no after-event");
        TFakeLame lame;
        lame.FailStart = true;
        TLameStream stream(wav, &lame);
        bool after = false;
        stream.SetOnAfterEncoding(
            [&](QObject *, const QString &, const QString &, int) { after = true; });
        EXPECT_EQ(stream.SaveAsMp3(11025), mp3EncoderFailed);
        EXPECT_FALSE(stream.EncoderStarted());
        EXPECT_FALSE(after);
    }
    {
        SCOPED_TRACE("a refused chunk: 1, reported after");
        TFakeLame lame;
        lame.FailChunk = 2;
        TLameStream stream(wav, &lame);
        int reported = -1;
        stream.SetOnAfterEncoding(
            [&](QObject *, const QString &, const QString &, int error) { reported = error; });
        EXPECT_EQ(stream.SaveAsMp3(11025), mp3EncoderFailed);
        EXPECT_TRUE(stream.EncoderStarted());
        EXPECT_EQ(reported, mp3EncoderFailed);
    }
    {
        SCOPED_TRACE("the input shrinks under the encoder: 2");
        TFakeLame lame;
        const QString shrinking = dir.filePath(QStringLiteral("shrinking.wav"));
        ASSERT_TRUE(WriteFile(shrinking, Wave(11025, 1, 5000)));
        TLameStream stream(shrinking, &lame);
        stream.SetOnEncoding([&](QObject *, int) { QFile::resize(shrinking, 44 + 2500); });
        EXPECT_EQ(stream.SaveAsMp3(11025), mp3ShortRead);
    }
    {
        SCOPED_TRACE("the output device is full: 3");
        TFakeLame lame;
        TMp3Encoder encoder(&lame);
        EXPECT_EQ(encoder.WavToMp3(wav, QStringLiteral("/dev/full")), mp3ShortWrite);
    }
    {
        SCOPED_TRACE("cancelled after the first chunk: 4");
        TFakeLame lame;
        TLameStream stream(wav, &lame);
        stream.SetOnEncoding([&](QObject *, int) { stream.Cancel(); });
        EXPECT_EQ(stream.SaveAsMp3(11025), mp3Cancelled);
        EXPECT_EQ(lame.Chunks.size(), 1u);
    }
}

namespace {

struct TFrameHeader
{
    bool found = false;
    int version = -1; // the two version bits: 0 is MPEG-2.5
    int layer = -1;   // 1 is layer III
    bool crc = false;
    int bitrateIndex = -1;
    int rateIndex = -1;
    int channelMode = -1; // 3 is mono
};

// The first MPEG audio frame header of the file, after an ID3v2 tag if there is one.
TFrameHeader FirstFrame(const QByteArray &mp3)
{
    int at = 0;
    if (mp3.startsWith("ID3") && mp3.size() >= 10) {
        at = 10
             + ((mp3[6] & 0x7f) << 21 | (mp3[7] & 0x7f) << 14 | (mp3[8] & 0x7f) << 7
                | (mp3[9] & 0x7f));
    }
    TFrameHeader header;
    if (at + 4 > mp3.size() || quint8(mp3[at]) != 0xff || (quint8(mp3[at + 1]) & 0xe0) != 0xe0) {
        return header;
    }
    const quint8 b1 = quint8(mp3[at + 1]);
    const quint8 b2 = quint8(mp3[at + 2]);
    const quint8 b3 = quint8(mp3[at + 3]);
    header.found = true;
    header.version = (b1 >> 3) & 3;
    header.layer = (b1 >> 1) & 3;
    header.crc = (b1 & 1) == 0;
    header.bitrateIndex = b2 >> 4;
    header.rateIndex = (b2 >> 2) & 3;
    header.channelMode = b3 >> 6;
    return header;
}

} // namespace

TEST(Mp3Export, SpeaksOneSentenceIntoAnMpeg25MonoFileAndLeavesNoWave)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("talk.mp3"));
    const QString userWave = dir.filePath(QStringLiteral("talk.wav"));
    ASSERT_TRUE(WriteFile(userWave, "the user's own file"));
    TSpeaker5 speaker(nullptr, false);
    TMp3Export exporter;
    std::vector<int> percents;
    exporter.SetOnProgress([&](int percent) { percents.push_back(percent); });
    ASSERT_TRUE(exporter.Run(speaker, QStringLiteral("This is one short sentence."), target))
        << int(exporter.Error());

    const TFrameHeader header = FirstFrame(ReadAll(target));
    ASSERT_TRUE(header.found);
    EXPECT_EQ(header.version, 0);      // MPEG-2.5
    EXPECT_EQ(header.layer, 1);        // layer III
    EXPECT_TRUE(header.crc);           // the CRC setting is on by default
    EXPECT_EQ(header.rateIndex, 0);    // 11,025 Hz in MPEG-2.5
    EXPECT_EQ(header.channelMode, 3);  // mono
    EXPECT_EQ(header.bitrateIndex, 8); // 64 kbit/s: the encoder's ceiling at this rate
    ASSERT_FALSE(percents.empty());
    EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
    EXPECT_EQ(percents.back(), 100);
    EXPECT_EQ(ReadAll(userWave), QByteArray("the user's own file"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files),
              (QStringList{QStringLiteral("talk.mp3"), QStringLiteral("talk.wav")}));
}

TEST(Mp3Export, ReportsEachPercentOnceOnALongerText)
{
    // The encoder reports every frame; each report the window gets sounds a tone that lasts
    // until it has ended, so a percent reported many times stretches the export into minutes.
    QTemporaryDir dir;
    TSpeaker5 speaker(nullptr, false);
    TMp3Export exporter;
    std::vector<int> percents;
    exporter.SetOnProgress([&](int percent) { percents.push_back(percent); });
    QString text;
    for (int i = 0; i < 20; ++i) {
        text += QStringLiteral("Sentence number %1 of a longer text. ").arg(i);
    }
    ASSERT_TRUE(exporter.Run(speaker, text, dir.filePath(QStringLiteral("long.mp3"))));
    EXPECT_EQ(std::adjacent_find(percents.begin(), percents.end(), std::greater_equal<int>()),
              percents.end());
    EXPECT_EQ(percents.back(), 100);
}

struct CancelCase
{
    const char *name;
    int atPercent; // below 50 while speaking, above while encoding
};

class Mp3ExportCancel : public testing::TestWithParam<CancelCase>
{
};

TEST_P(Mp3ExportCancel, LeavesTheTargetAsItWasAndNoFiles)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("old.mp3"));
    ASSERT_TRUE(WriteFile(target, "an older export"));
    TSpeaker5 speaker(nullptr, false);
    TMp3Export exporter;
    exporter.SetOnProgress([&](int percent) {
        if (percent >= GetParam().atPercent) {
            exporter.Cancel();
        }
    });
    QString text;
    for (int i = 0; i < 20; ++i) {
        text += QStringLiteral("Sentence number %1 of a longer text. ").arg(i);
    }
    EXPECT_FALSE(exporter.Run(speaker, text, target));
    EXPECT_EQ(exporter.Error(), TMp3ExportError::Cancelled);
    EXPECT_EQ(ReadAll(target), QByteArray("an older export"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("old.mp3")});
}

INSTANTIATE_TEST_SUITE_P(Moments, Mp3ExportCancel,
                         testing::Values(CancelCase{"WhileSpeaking", 10},
                                         CancelCase{"WhileEncoding", 60}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(Mp3Export, AnEncoderThatCannotStartIsReported)
{
    QTemporaryDir dir;
    TFakeLame lame;
    lame.FailStart = true;
    TSpeaker5 speaker(nullptr, false);
    TMp3Export exporter(&lame);
    const QString target = dir.filePath(QStringLiteral("x.mp3"));
    EXPECT_FALSE(exporter.Run(speaker, QStringLiteral("Hello."), target));
    EXPECT_EQ(exporter.Error(), TMp3ExportError::NoEncoder);
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

class SaveAsMp3Command : public DocumentWindowFixture
{
protected:
    void SetUp() override
    {
        DocumentWindowFixture::SetUp();
        MakeWindow();
        ASSERT_TRUE(
            WriteNative(Doc(QStringLiteral("story.tvd")), QStringLiteral("A short story.")));
        ASSERT_NE(fWindow->OpenDocumentFile(Doc(QStringLiteral("story.tvd"))), nullptr);
    }
};

TEST_F(SaveAsMp3Command, ProposesTheDocumentsNameInItsFolderAndWritesTheFile)
{
    const QString target = Doc(QStringLiteral("spoken.mp3"));
    fUI.FileAnswers = {{target, 1}};
    fWindow->mnuSaveAsMP3Click();
    ASSERT_EQ(fUI.FileRequests.size(), 1);
    EXPECT_EQ(fUI.FileRequests.first().FileName, QStringLiteral("story.mp3"));
    EXPECT_EQ(QDir(fUI.FileRequests.first().InitialDir), QDir(Doc(QString())));
    EXPECT_TRUE(FirstFrame(ReadAll(target)).found);
    EXPECT_TRUE(fMessages.isEmpty());
    EXPECT_FALSE(fWindow->LongOperationRunning());
}

TEST_F(SaveAsMp3Command, EscapeCancelsAndSaysSo)
{
    const QString target = Doc(QStringLiteral("spoken.mp3"));
    fUI.FileAnswers = {{target, 1}};
    // Waiting in the queue, the key arrives while the export lets events run.
    QCoreApplication::postEvent(fWindow.get(),
                                new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    fWindow->mnuSaveAsMP3Click();
    EXPECT_FALSE(QFile::exists(target));
    ASSERT_EQ(fMessages.size(), 1);
    EXPECT_EQ(fMessages.first().Text,
              QStringLiteral("The MP3 export was cancelled; no file was written."));
}
