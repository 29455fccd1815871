#pragma once

#include "platform/audio/AudioBackend.h"

#include <QByteArray>

// Why a wave file could not be read.
enum class TRiffError {
    None,
    NotRiff,     // the file does not begin with "RIFF"
    TooShort,    // shorter than the 44 bytes of the canonical header
    Truncated,   // a chunk claims more bytes than the file holds
    NoDataChunk, // the chunks end without a "data" chunk
    BadFormat,   // no channels, no sample size or rate, or a frame or rate no format can hold
};

// The sound of a wave file: its format and the content of its "data" chunk.
struct TWaveData
{
    TWaveFormat format;
    QByteArray data;
};

// Reads a whole RIFF/WAVE file held in memory: the format from the canonical header (channels
// at byte 22, sample rate at 24, bits per sample at 34, little-endian), then the chunks from
// byte 36 up to the "data" chunk. Every read is checked against the end of `file`: a short or
// truncated file is refused, never read past its end. The header's numbers are multiplied in
// 64 bits and checked before use.
TRiffError ReadWaveData(const QByteArray &file, TWaveData &wave);

// The PCM format of the given shape: block alignment and bytes per second derived, each
// clamped to its field when the shape is too large for it.
TWaveFormat MakePcmFormat(int channels, int bitsPerSample, int samplesPerSec);
