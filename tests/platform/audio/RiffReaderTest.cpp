/*
 * Builds small RIFF files in memory and checks what ReadWaveData makes of them. The byte helpers
 * feed Chunk, Chunk and Head are joined into whole files, and a table of such files with the
 * expected results drives one parameterised test. A separate test checks the format numbers taken
 * from a good header.
 */
#include "platform/audio/RiffReader.h"

#include "common/QtPrinters.h"

#include <QtEndian>
#include <gtest/gtest.h>

namespace {

QByteArray U16(quint16 v)
{
    QByteArray b(2, 0);
    qToLittleEndian(v, b.data());
    return b;
}

QByteArray U32(quint32 v)
{
    QByteArray b(4, 0);
    qToLittleEndian(v, b.data());
    return b;
}

// The size counts the content alone, without the 8 bytes of id and size. RIFF pads odd contents to
// an even length, and no pad byte is added here, so pass contents of even length.
QByteArray Chunk(const QByteArray &id, const QByteArray &content)
{
    return id + U32(quint32(content.size())) + content;
}

// The canonical 36-byte head: "RIFF", size, "WAVE" and a 16-byte "fmt " chunk.
QByteArray Head(quint16 channels, quint32 rate, quint16 bits)
{
    // The cast keeps the low 16 bits: 2 channels of 16 bits give 4, but 65535 channels of 65535
    // bits give 536854528, which is written as 49152.
    const quint16 align = quint16(quint32(channels) * bits / 8);
    const QByteArray fmt
        = U16(1) + U16(channels) + U32(rate) + U32(rate * align) + U16(align) + U16(bits);
    // The RIFF size stays 0, so the cases that expect success also show that the reader does not
    // depend on it.
    return QByteArray("RIFF") + U32(0) + QByteArray("WAVE") + Chunk("fmt ", fmt);
}

struct RiffCase
{
    const char *name;
    QByteArray file;
    TRiffError expected;
    QByteArray data; // the "data" content expected on success
};

// Names the row instead of dumping its bytes.
void PrintTo(const RiffCase &c, std::ostream *os)
{
    *os << c.name;
}

class RiffReaderTest : public testing::TestWithParam<RiffCase>
{
};

TEST_P(RiffReaderTest, ReadsOrRefuses)
{
    const RiffCase &c = GetParam();
    TWaveData wave;
    EXPECT_EQ(ReadWaveData(c.file, wave), c.expected);
    // After a refusal the content of wave is not checked, so those rows leave data empty.
    if (c.expected == TRiffError::None) {
        EXPECT_EQ(wave.data, c.data);
    }
}

const QByteArray kSamples("\x01\x02\x03\x04\x05\x06", 6);
const QByteArray kHead = Head(2, 22050, 16);

// In hugeChunkBeforeData the LIST chunk starts at 36 and its content at 44. In 32 bits 44 +
// 0xFFFFFFF8 is 36 again, so a wrapped position would come back to the same chunk without end. In
// chunkHeaderCutOff two bytes are too few for a chunk header, which counts as no data chunk and
// not as Truncated. The row names become test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Files, RiffReaderTest,
    testing::Values(
        RiffCase{"canonical", kHead + Chunk("data", kSamples), TRiffError::None, kSamples},
        RiffCase{"listChunkSkipped",
                 kHead + Chunk("LIST", QByteArray("INFOabcd")) + Chunk("data", kSamples),
                 TRiffError::None, kSamples},
        RiffCase{"emptyDataChunk", kHead + Chunk("data", {}), TRiffError::None, {}},
        RiffCase{"notRiff",
                 QByteArray("RIFX") + kHead.mid(4) + Chunk("data", kSamples),
                 TRiffError::NotRiff,
                 {}},
        RiffCase{"emptyFile", {}, TRiffError::NotRiff, {}},
        RiffCase{"shorterThanTheHeader", kHead.left(30), TRiffError::TooShort, {}},
        RiffCase{"dataLongerThanTheFile",
                 kHead + QByteArray("data") + U32(1000) + kSamples,
                 TRiffError::Truncated,
                 {}},
        // A size near 4 GiB must not wrap the position back into the file.
        RiffCase{"hugeChunkBeforeData",
                 kHead + QByteArray("LIST") + U32(0xFFFFFFF8u) + Chunk("data", kSamples),
                 TRiffError::Truncated,
                 {}},
        // Header numbers whose products pass 32 bits are refused, not wrapped.
        RiffCase{"frameTooLarge",
                 Head(65535, 22050, 65535) + Chunk("data", kSamples),
                 TRiffError::BadFormat,
                 {}},
        RiffCase{"rateTimesFrameTooLarge",
                 Head(16, 0xFFFFFFFFu, 32) + Chunk("data", kSamples),
                 TRiffError::BadFormat,
                 {}},
        RiffCase{
            "noChannels", Head(0, 22050, 16) + Chunk("data", kSamples), TRiffError::BadFormat, {}},
        RiffCase{"chunkHeaderCutOff",
                 kHead + Chunk("LIST", "abcd") + QByteArray("da"),
                 TRiffError::NoDataChunk,
                 {}},
        RiffCase{"noDataChunk",
                 kHead + Chunk("LIST", "abcd") + Chunk("fact", "wxyz"),
                 TRiffError::NoDataChunk,
                 {}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(RiffReader, TakesTheFormatFromTheCanonicalHeader)
{
    TWaveData wave;
    ASSERT_EQ(ReadWaveData(Head(2, 22050, 16) + Chunk("data", kSamples), wave), TRiffError::None);
    EXPECT_EQ(wave.format.wFormatTag, 1);
    EXPECT_EQ(wave.format.nChannels, 2);
    EXPECT_EQ(wave.format.nSamplesPerSec, 22050u);
    EXPECT_EQ(wave.format.wBitsPerSample, 16);
    EXPECT_EQ(wave.format.nBlockAlign, 4);
    // 22050 frames a second of 4 bytes each.
    EXPECT_EQ(wave.format.nAvgBytesPerSec, 88200u);
}

} // namespace
