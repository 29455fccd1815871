#include "app/speechfile/Mp3Encoder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <cstring>
#include <lame/lame.h>

namespace {

// The encoder calls over libmp3lame. Stream handles are numbers of this object's own; the
// last closed stream's tag frame waits for beWriteVBRHeader.
class TLibLameApi : public ILameApi
{
public:
    ~TLibLameApi() override
    {
        for (lame_global_flags *flags : std::as_const(fStreams)) {
            lame_close(flags);
        }
    }

    void beVersion(TBeVersion &version) override
    {
        lame_version_t v{};
        get_lame_version_numerical(&v);
        version = TBeVersion();
        version.byDLLMajorVersion = uint8_t(v.major);
        version.byDLLMinorVersion = uint8_t(v.minor);
        version.byMajorVersion = uint8_t(v.major);
        version.byMinorVersion = uint8_t(v.minor);
        version.byAlphaLevel = uint8_t(v.alpha);
        version.byBetaLevel = uint8_t(v.beta);
        // The library's build date ("Jan  1 2020") is not part of its interface.
        const char *url = get_lame_url();
        std::strncpy(version.zHomepage, url ? url : "", sizeof version.zHomepage - 1);
    }

    int beInitStream(const TBeConfig &config, uint32_t &samples, uint32_t &bufferSize,
                     uint32_t &stream) override
    {
        if (config.dwConfig != kBeConfigLame) {
            return 1;
        }
        lame_global_flags *flags = lame_init();
        if (!flags) {
            return 1;
        }
        const int channels = config.nMode == lmMono ? 1 : 2;
        lame_set_num_channels(flags, channels);
        lame_set_in_samplerate(flags, int(config.dwSampleRate));
        if (config.dwReSampleRate != 0) {
            lame_set_out_samplerate(flags, int(config.dwReSampleRate));
        }
        static constexpr MPEG_mode kModes[] = {STEREO, JOINT_STEREO, DUAL_CHANNEL, MONO};
        lame_set_mode(flags, kModes[std::clamp(config.nMode, 0, 3)]);
        static constexpr int kQualities[] = {5, 7, 2, 5}; // normal, low, high, voice
        lame_set_quality(flags, kQualities[std::clamp(config.nPreset, 0, 3)]);
        lame_set_error_protection(flags, config.bCRC ? 1 : 0);
        lame_set_copyright(flags, config.bCopyright ? 1 : 0);
        lame_set_original(flags, config.bOriginal ? 1 : 0);
        lame_set_extension(flags, config.bPrivate ? 1 : 0);
        lame_set_bWriteVbrTag(flags, config.bWriteVBRHeader ? 1 : 0);
        if (config.bEnableVBR) {
            lame_set_VBR(flags, vbr_default);
            lame_set_VBR_q(flags, std::clamp(config.nVBRQuality, 0, 9));
            lame_set_VBR_min_bitrate_kbps(flags, int(config.dwBitrate));
            lame_set_VBR_max_bitrate_kbps(flags, int(config.dwMaxBitrate));
        } else {
            lame_set_VBR(flags, vbr_off);
            lame_set_brate(flags, int(config.dwBitrate));
        }
        if (lame_init_params(flags) < 0) {
            lame_close(flags);
            return 1;
        }
        samples = uint32_t(lame_get_framesize(flags) * channels);
        // The library's own worst case for a buffer of that many samples.
        bufferSize = samples * 5 / 4 + 7200;
        stream = ++fLastHandle;
        fStreams.insert(stream, flags);
        fChannels.insert(stream, channels);
        return 0;
    }

    int beEncodeChunk(uint32_t stream, uint32_t sampleCount, const int16_t *samples,
                      uint8_t *output, uint32_t &written) override
    {
        written = 0;
        lame_global_flags *flags = fStreams.value(stream);
        if (!flags) {
            return 1;
        }
        const int capacity = int(sampleCount * 5 / 4 + 7200);
        int bytes = 0;
        if (fChannels.value(stream) == 1) {
            bytes = lame_encode_buffer(flags, samples, samples, int(sampleCount), output, capacity);
        } else {
            bytes = lame_encode_buffer_interleaved(flags, const_cast<short *>(samples),
                                                   int(sampleCount / 2), output, capacity);
        }
        if (bytes < 0) {
            return 1;
        }
        written = uint32_t(bytes);
        return 0;
    }

    int beDeinitStream(uint32_t stream, uint8_t *output, uint32_t &written) override
    {
        written = 0;
        lame_global_flags *flags = fStreams.value(stream);
        if (!flags) {
            return 1;
        }
        const int bytes = lame_encode_flush(flags, output, 7200);
        if (bytes < 0) {
            return 1;
        }
        written = uint32_t(bytes);
        return 0;
    }

    int beCloseStream(uint32_t stream) override
    {
        lame_global_flags *flags = fStreams.take(stream);
        fChannels.remove(stream);
        if (!flags) {
            return 1;
        }
        fTagFrame.resize(8192);
        const size_t size = lame_get_lametag_frame(flags, fTagFrame.data(), fTagFrame.size());
        fTagFrame.resize(size <= fTagFrame.size() ? size : 0);
        lame_close(flags);
        return 0;
    }

    int beWriteVBRHeader(const QString &mp3FileName) override
    {
        if (fTagFrame.empty()) {
            return 1;
        }
        // The encoder left room for the tag frame at the start of the file.
        QFile file(mp3FileName);
        if (!file.open(QIODevice::ReadWrite)) {
            return 1;
        }
        const qint64 size = qint64(fTagFrame.size());
        return file.write(reinterpret_cast<const char *>(fTagFrame.data()), size) == size ? 0 : 1;
    }

private:
    QHash<uint32_t, lame_global_flags *> fStreams;
    QHash<uint32_t, int> fChannels;
    uint32_t fLastHandle = 0;
    std::vector<unsigned char> fTagFrame;
};

quint16 Le16(const char *at)
{
    return quint16(quint8(at[0]) | quint8(at[1]) << 8);
}

quint32 Le32(const char *at)
{
    return quint32(quint8(at[0])) | quint32(quint8(at[1])) << 8 | quint32(quint8(at[2])) << 16
           | quint32(quint8(at[3])) << 24;
}

} // namespace

std::unique_ptr<ILameApi> MakeLameApi()
{
    return std::make_unique<TLibLameApi>();
}

TLameVersion::TLameVersion(ILameApi &api)
{
    api.beVersion(fVersion);
}

void TLameVersion::Assign(const TLameVersion &other)
{
    fVersion.byDLLMajorVersion = other.fVersion.byDLLMajorVersion;
    fVersion.byDLLMinorVersion = other.fVersion.byDLLMinorVersion;
    fVersion.byMajorVersion = other.fVersion.byMajorVersion;
    fVersion.byMinorVersion = other.fVersion.byMinorVersion;
}

QDate TLameVersion::DateVersion() const
{
    return QDate(fVersion.wYear, fVersion.byMonth, fVersion.byDay);
}

QString TLameVersion::Homepage() const
{
    return QString::fromLatin1(fVersion.zHomepage,
                               int(strnlen(fVersion.zHomepage, sizeof fVersion.zHomepage)));
}

TMp3Encoder::TMp3Encoder(ILameApi *api, QObject *parent)
    : QObject(parent)
    , fOwnedApi(api ? nullptr : MakeLameApi())
    , fApi(api ? *api : *fOwnedApi)
    , fVersion(fApi)
{}

TMp3Encoder::~TMp3Encoder() = default;

void TMp3Encoder::SetInputFiles(const QStringList &files)
{
    fInputFiles = files;
    outputFiles.clear();
    for (const QString &input : files) {
        const QFileInfo info(input);
        const QString name = info.completeBaseName() + fDefaultExt;
        outputFiles << (fOutputFolder.isEmpty() ? info.dir().filePath(name) : fOutputFolder + name);
    }
}

void TMp3Encoder::SetOutputFolder(const QString &folder)
{
    if (folder == fOutputFolder) {
        return;
    }
    fOutputFolder = folder;
    if (!fOutputFolder.isEmpty() && !fOutputFolder.endsWith(QLatin1Char('/'))) {
        fOutputFolder += QLatin1Char('/');
    }
    for (QString &output : outputFiles) {
        output = fOutputFolder + QFileInfo(output).fileName();
    }
}

int TMp3Encoder::PrepareCoder()
{
    beConfig = TBeConfig();
    beConfig.dwConfig = kBeConfigLame;
    beConfig.dwStructVersion = 1;
    beConfig.dwStructSize = sizeof(TBeConfig);
    beConfig.dwSampleRate = fMp3Info.SampleRate;
    beConfig.dwReSampleRate = fMp3Info.ResampleRate;
    beConfig.nMode = fMp3Info.Mode;
    beConfig.dwBitrate = fMp3Info.Bitrate;
    beConfig.dwMaxBitrate = fMp3Info.MaxBitrate;
    beConfig.nPreset = fMp3Info.Quality;
    beConfig.dwMpegVersion = 1;
    beConfig.bPrivate = fMp3Info.SetPrivate;
    beConfig.bCRC = fMp3Info.SetCRC;
    beConfig.bCopyright = fMp3Info.SetCopyright;
    beConfig.bOriginal = fMp3Info.SetOriginal;
    beConfig.bWriteVBRHeader = fMp3Info.WriteVBRHeader;
    beConfig.bEnableVBR = fMp3Info.EnableVBR;
    beConfig.nVBRQuality = fMp3Info.VBRQuality;
    const int result = fApi.beInitStream(beConfig, fNumSamples, fOutputSize, beStream);
    if (result == 0) {
        outputBuf.assign(fOutputSize, 0);
    }
    return result;
}

int TMp3Encoder::ConvertAll()
{
    for (int i = 0; i < fInputFiles.size() && i < outputFiles.size(); ++i) {
        if (const int result = WavToMp3(fInputFiles.at(i), outputFiles.at(i))) {
            return result;
        }
    }
    return 0;
}

int TMp3Encoder::WavToMp3(const QString &wavFileName, const QString &mp3FileName)
{
    cancelEncoding = false;
    QFile wav(wavFileName);
    if (!wav.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        return mp3ShortRead;
    }
    return EncodeStream(wav, mp3FileName, this);
}

int TMp3Encoder::EncodeStream(QFile &wav, const QString &mp3FileName, QObject *sender)
{
    fStarted = false;
    if (fOnBeforeEncoding) {
        fOnBeforeEncoding(sender, wav.fileName(), mp3FileName);
    }
    // Unbuffered, with the frames gathered here, so that a write the disk refuses is seen at
    // the write that made it, while a frame of a few hundred bytes costs no call of its own.
    QFile mp3(mp3FileName);
    if (!mp3.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
        return mp3ShortWrite;
    }

    // The canonical header: format text at 8, channels at 22, rate at 24, block size at 32.
    if (!wav.seek(0)) {
        return mp3ShortRead;
    }
    const QByteArray header = wav.read(44);
    const bool isWave = header.size() == 44 && header.mid(8, 4) == "WAVE";
    quint16 blockAlign = 2;
    if (header.size() == 44) {
        fMp3Info.SampleRate = Le32(header.constData() + 24);
        fMp3Info.Mode = Le16(header.constData() + 22) == 1 ? lmMono : lmStereo;
        blockAlign = Le16(header.constData() + 32);
    }
    fStarted = PrepareCoder() == 0;
    if (!fStarted) {
        return mp3EncoderFailed;
    }

    qint64 chunkBytes = 0;
    qint64 dataBytes = 0;
    qint64 start = 0;
    if (isWave) {
        chunkBytes = std::min<qint64>(qint64(fNumSamples) * blockAlign, qint64(fNumSamples) * 2);
        dataBytes = wav.size() - 44;
        start = 44;
    } else {
        chunkBytes = fMp3Info.Mode == lmMono ? fNumSamples : qint64(fNumSamples) * 2;
        dataBytes = wav.size();
    }
    chunkBytes -= chunkBytes % 2;
    int result = mp3Ok;
    if (!wav.seek(start)) {
        result = mp3ShortRead;
    }
    constexpr qsizetype kWriteBytes = 64 * 1024;
    QByteArray pending;
    pending.reserve(kWriteBytes + qsizetype(fOutputSize));
    const auto writePending = [&mp3, &pending] {
        const bool written = mp3.write(pending) == pending.size();
        pending.clear();
        return written;
    };
    QByteArray chunk;
    qint64 done = 0;
    while (result == mp3Ok && done < dataBytes) {
        const qint64 want = std::min(chunkBytes, dataBytes - done);
        chunk.resize(want);
        if (wav.read(chunk.data(), want) != want) {
            result = mp3ShortRead;
            break;
        }
        uint32_t written = 0;
        if (fApi.beEncodeChunk(beStream, uint32_t(want / 2),
                               reinterpret_cast<const int16_t *>(chunk.constData()),
                               outputBuf.data(), written)
            != 0) {
            result = mp3EncoderFailed;
            break;
        }
        pending.append(reinterpret_cast<const char *>(outputBuf.data()), written);
        if (pending.size() >= kWriteBytes && !writePending()) {
            result = mp3ShortWrite;
            break;
        }
        done += want;
        if (fOnEncoding) {
            fOnEncoding(sender, int(done * 100 / dataBytes));
        }
        QCoreApplication::processEvents();
        if (cancelEncoding) {
            result = mp3Cancelled;
        }
    }
    if (result == mp3Ok) {
        uint32_t written = 0;
        result = fApi.beDeinitStream(beStream, outputBuf.data(), written);
        pending.append(reinterpret_cast<const char *>(outputBuf.data()), written);
        if (!writePending()) {
            result = mp3ShortWrite;
        }
    } else if (result != mp3ShortWrite) {
        writePending(); // the partial file holds every frame encoded
    }
    mp3.close();
    if (fOnAfterEncoding) {
        fOnAfterEncoding(sender, wav.fileName(), mp3FileName, result);
    }
    fApi.beCloseStream(beStream);
    if (fMp3Info.WriteVBRHeader) {
        fApi.beWriteVBRHeader(mp3FileName);
    }
    outputBuf.clear();
    return result;
}

TLameStream::TLameStream(const QString &wavFileName, ILameApi *api, QObject *parent)
    : QObject(parent)
    , fFile(wavFileName)
    , fApi(api)
{
    // Unbuffered: a file that shrinks while it is encoded gives a short read, not old data.
    fFile.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

QString TLameStream::Mp3FileName(const QString &toFolder) const
{
    const QFileInfo info(fFile.fileName());
    const QString name = info.completeBaseName() + QStringLiteral(".mp3");
    if (toFolder.isEmpty()) {
        return info.dir().filePath(name);
    }
    return QDir(toFolder).filePath(name);
}

void TLameStream::Cancel()
{
    cancelEncoding = true;
    if (fRunning) {
        fRunning->Cancel();
    }
}

int TLameStream::SaveAsMp3(uint32_t resampleRate, const QString &toFolder)
{
    cancelEncoding = false;
    TMp3Encoder encoder(fApi);
    encoder.Mp3Info().ResampleRate = resampleRate;
    encoder.SetOnBeforeEncoding(fOnBeforeEncoding);
    encoder.SetOnAfterEncoding(fOnAfterEncoding);
    encoder.SetOnEncoding(fOnEncoding);
    if (!fFile.isOpen()) {
        return mp3ShortRead;
    }
    fRunning = &encoder;
    const int result = encoder.EncodeStream(fFile, Mp3FileName(toFolder), this);
    fRunning = nullptr;
    fEncoderStarted = encoder.Started();
    return result;
}
