#include "platform/audio/RiffReader.h"

#include <QtEndian>
#include <algorithm>
#include <limits>

namespace {

constexpr qsizetype kCanonicalHeaderSize = 44;
constexpr qsizetype kFirstChunkAfterFormat = 36;
constexpr qsizetype kChunkHeaderSize = 8;

quint16 ReadU16(const QByteArray &bytes, qsizetype at)
{
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}

quint32 ReadU32(const QByteArray &bytes, qsizetype at)
{
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

} // namespace

TWaveFormat MakePcmFormat(int channels, int bitsPerSample, int samplesPerSec)
{
    TWaveFormat format;
    format.wFormatTag = 1;
    format.nChannels = quint16(channels);
    format.wBitsPerSample = quint16(bitsPerSample);
    format.nSamplesPerSec = quint32(samplesPerSec);
    // 64 bits: 65535 channels of 65535 bits pass any int.
    const qint64 blockAlign = qint64(channels) * bitsPerSample / 8;
    format.nBlockAlign = quint16(std::clamp<qint64>(blockAlign, 0, 0xFFFF));
    const qint64 bytesPerSec = qint64(samplesPerSec) * format.nBlockAlign;
    format.nAvgBytesPerSec
        = quint32(std::clamp<qint64>(bytesPerSec, 0, std::numeric_limits<quint32>::max()));
    format.cbSize = 0;
    return format;
}

TRiffError ReadWaveData(const QByteArray &file, TWaveData &wave)
{
    if (!file.startsWith("RIFF")) {
        return TRiffError::NotRiff;
    }
    if (file.size() < kCanonicalHeaderSize) {
        return TRiffError::TooShort;
    }
    const qint64 channels = ReadU16(file, 22);
    const qint64 bitsPerSample = ReadU16(file, 34);
    const qint64 samplesPerSec = ReadU32(file, 24);
    const qint64 blockAlign = channels * bitsPerSample / 8;
    if (channels == 0 || bitsPerSample == 0 || samplesPerSec == 0
        || samplesPerSec > std::numeric_limits<int>::max() || blockAlign > 0xFFFF
        || samplesPerSec * blockAlign > std::numeric_limits<quint32>::max()) {
        return TRiffError::BadFormat;
    }
    const TWaveFormat format = MakePcmFormat(int(channels), int(bitsPerSample), int(samplesPerSec));
    // 64-bit offsets: a chunk size near 4 GiB must not wrap around to an earlier position.
    qint64 pos = kFirstChunkAfterFormat;
    while (pos + kChunkHeaderSize <= file.size()) {
        const QByteArray id = file.mid(pos, 4);
        const qint64 size = ReadU32(file, pos + 4);
        const qint64 content = pos + kChunkHeaderSize;
        if (content + size > file.size()) {
            return TRiffError::Truncated;
        }
        if (id == "data") {
            wave.format = format;
            wave.data = file.mid(content, size);
            return TRiffError::None;
        }
        pos = content + size;
    }
    return TRiffError::NoDataChunk;
}
