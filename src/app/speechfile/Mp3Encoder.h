#pragma once

#include <QDate>
#include <QFile>
#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

enum TChannelMode { lmStereo, lmJStereo, lmDualChannel, lmMono };
enum Mpeg_Quality { NORMAL_QUALITY, LOW_QUALITY, HIGH_QUALITY, VOICE_QUALITY };

// Result codes of an encoding.
enum TMp3Result {
    mp3Ok = 0,
    mp3EncoderFailed = 1, // the encoder did not start or refused a chunk
    mp3ShortRead = 2,
    mp3ShortWrite = 3,
    mp3Cancelled = 4,
};

// The encoder's configuration record in its LAME form; 32-bit Booleans, as the encoder's
// interface defines it.
struct TBeConfig
{
    uint32_t dwConfig = 0;
    uint32_t dwStructVersion = 0;
    uint32_t dwStructSize = 0;
    uint32_t dwSampleRate = 0;
    uint32_t dwReSampleRate = 0;
    int32_t nMode = 0;
    uint32_t dwBitrate = 0;
    uint32_t dwMaxBitrate = 0;
    int32_t nPreset = 0;
    uint32_t dwMpegVersion = 0;
    uint32_t dwPsyModel = 0;
    uint32_t dwEmphasis = 0;
    int32_t bPrivate = 0;
    int32_t bCRC = 0;
    int32_t bCopyright = 0;
    int32_t bOriginal = 0;
    int32_t bWriteVBRHeader = 0;
    int32_t bEnableVBR = 0;
    int32_t nVBRQuality = 0;
    uint32_t dwVbrAbr_bps = 0;
    int32_t nVbrMethod = 0;
    int32_t bNoRes = 0;
    int32_t bStrictIso = 0;
    uint16_t nQuality = 0;
};
inline constexpr uint32_t kBeConfigLame = 256;

// The encoder's version record.
struct TBeVersion
{
    uint8_t byDLLMajorVersion = 0;
    uint8_t byDLLMinorVersion = 0;
    uint8_t byMajorVersion = 0;
    uint8_t byMinorVersion = 0;
    uint8_t byDay = 0;
    uint8_t byMonth = 0;
    uint16_t wYear = 0;
    char zHomepage[257] = {};
    uint8_t byAlphaLevel = 0;
    uint8_t byBetaLevel = 0;
    uint8_t byMMXEnabled = 0;
    uint8_t btReserved[125] = {};
};

// The six calls of the MP3 encoder. The program's is libmp3lame (MakeLameApi); tests give
// fakes. Each returns 0 on success.
class ILameApi
{
public:
    virtual ~ILameApi() = default;
    virtual void beVersion(TBeVersion &version) = 0;
    // `samples`: 16-bit samples (all channels) per chunk; `bufferSize`: output bytes per chunk.
    virtual int beInitStream(const TBeConfig &config, uint32_t &samples, uint32_t &bufferSize,
                             uint32_t &stream)
        = 0;
    virtual int beEncodeChunk(uint32_t stream, uint32_t sampleCount, const int16_t *samples,
                              uint8_t *output, uint32_t &written)
        = 0;
    virtual int beDeinitStream(uint32_t stream, uint8_t *output, uint32_t &written) = 0;
    virtual int beCloseStream(uint32_t stream) = 0;
    virtual int beWriteVBRHeader(const QString &mp3FileName) = 0;
};

// The encoder calls over libmp3lame.
std::unique_ptr<ILameApi> MakeLameApi();

// The settings of an encoding.
struct TMp3Info
{
    uint32_t Bitrate = 128;
    bool EnableVBR = false;
    uint32_t MaxBitrate = 320;
    TChannelMode Mode = lmStereo;
    Mpeg_Quality Quality = NORMAL_QUALITY;
    uint32_t ResampleRate = 44100;
    uint32_t SampleRate = 44100;
    bool SetCopyright = false;
    bool SetCRC = true;
    bool SetOriginal = false;
    bool SetPrivate = false;
    int32_t VBRQuality = 4;
    bool WriteVBRHeader = false;
};

// The encoder's version as it reports it.
class TLameVersion
{
public:
    explicit TLameVersion(ILameApi &api);
    TLameVersion() = default;
    void Assign(const TLameVersion &other);

    int DLLMajorVersion() const { return fVersion.byDLLMajorVersion; }
    int DLLMinorVersion() const { return fVersion.byDLLMinorVersion; }
    int MajorVersion() const { return fVersion.byMajorVersion; }
    int MinorVersion() const { return fVersion.byMinorVersion; }
    QDate DateVersion() const;
    QString Homepage() const;

private:
    TBeVersion fVersion;
};

using TBeforeEncodingEvent
    = std::function<void(QObject *sender, const QString &wavFileName, const QString &mp3FileName)>;
using TAfterEncodingEvent = std::function<void(QObject *sender, const QString &wavFileName,
                                               const QString &mp3FileName, int error)>;
using TEncodingEvent = std::function<void(QObject *sender, int percentComplete)>;

// Encodes WAV files into MP3 files, a pair at a time, with its own settings. Each encoding
// reads and writes in the chunks the encoder asks for, so memory does not grow with the file,
// and lets events run after each chunk (Cancel() can arrive then).
class TMp3Encoder : public QObject
{
    Q_OBJECT
public:
    // `api` null: libmp3lame. The encoder does not own a given api.
    explicit TMp3Encoder(ILameApi *api = nullptr, QObject *parent = nullptr);
    ~TMp3Encoder() override;

    const QStringList &InputFiles() const { return fInputFiles; }
    // One output name per input: its name with DefaultExt, in OutputFolder when set.
    void SetInputFiles(const QStringList &files);
    const QStringList &OutputFiles() const { return outputFiles; }
    const QString &OutputFolder() const { return fOutputFolder; }
    void SetOutputFolder(const QString &folder);
    const QString &DefaultExt() const { return fDefaultExt; }
    void SetDefaultExt(const QString &ext) { fDefaultExt = ext; }
    TMp3Info &Mp3Info() { return fMp3Info; }
    const TLameVersion &Version() const { return fVersion; }
    uint32_t NumSamples() const { return fNumSamples; }
    uint32_t OutputSize() const { return fOutputSize; }
    void SetOnBeforeEncoding(TBeforeEncodingEvent handler)
    {
        fOnBeforeEncoding = std::move(handler);
    }
    void SetOnAfterEncoding(TAfterEncodingEvent handler) { fOnAfterEncoding = std::move(handler); }
    void SetOnEncoding(TEncodingEvent handler) { fOnEncoding = std::move(handler); }

    // The configuration from Mp3Info, then the encoder's start; 0 on success.
    int PrepareCoder();
    // Encodes every input into its output in order; the first non-zero result ends it.
    int ConvertAll();
    int WavToMp3(const QString &wavFileName, const QString &mp3FileName);
    void Cancel() { cancelEncoding = true; }

    // The encoding of an open WAV stream (header read here) into `mp3FileName`; used by
    // TLameStream. `sender` is what the events report.
    int EncodeStream(QFile &wav, const QString &mp3FileName, QObject *sender);

    const TBeConfig &Config() const { return beConfig; }
    // Whether the last encoding got the encoder started.
    bool Started() const { return fStarted; }

private:
    std::unique_ptr<ILameApi> fOwnedApi;
    ILameApi &fApi;
    QStringList fInputFiles;
    QString fOutputFolder;
    QString fDefaultExt = QStringLiteral(".mp3");
    TMp3Info fMp3Info;
    TLameVersion fVersion;
    uint32_t fNumSamples = 0;
    uint32_t fOutputSize = 0;
    TBeforeEncodingEvent fOnBeforeEncoding;
    TAfterEncodingEvent fOnAfterEncoding;
    TEncodingEvent fOnEncoding;
    std::vector<uint8_t> outputBuf;
    uint32_t beStream = 0;
    TBeConfig beConfig;
    QStringList outputFiles;
    bool cancelEncoding = false;
    bool fStarted = false;
};

// A WAV file opened for reading, which encodes itself into an MP3 file.
class TLameStream : public QObject
{
    Q_OBJECT
public:
    // `api` null: libmp3lame; not owned.
    explicit TLameStream(const QString &wavFileName, ILameApi *api = nullptr,
                         QObject *parent = nullptr);
    bool IsOpen() const { return fFile.isOpen(); }
    QString FileName() const { return fFile.fileName(); }

    void SetOnBeforeEncoding(TBeforeEncodingEvent handler)
    {
        fOnBeforeEncoding = std::move(handler);
    }
    void SetOnAfterEncoding(TAfterEncodingEvent handler) { fOnAfterEncoding = std::move(handler); }
    void SetOnEncoding(TEncodingEvent handler) { fOnEncoding = std::move(handler); }
    int Tag = 0;

    // Encodes into the WAV name with ".mp3", moved into `toFolder` when given (replacing a file
    // of that name); returns a TMp3Result. A failed run leaves its partial MP3 file.
    int SaveAsMp3(uint32_t resampleRate, const QString &toFolder = QString());
    // The MP3 name SaveAsMp3 writes.
    QString Mp3FileName(const QString &toFolder = QString()) const;
    void Cancel();
    // Whether the last SaveAsMp3 got the encoder started (a result of 1 means a refused chunk).
    bool EncoderStarted() const { return fEncoderStarted; }

private:
    QFile fFile;
    ILameApi *fApi;
    TBeforeEncodingEvent fOnBeforeEncoding;
    TAfterEncodingEvent fOnAfterEncoding;
    TEncodingEvent fOnEncoding;
    TMp3Encoder *fRunning = nullptr; // the encoder of the run under way
    bool cancelEncoding = false;
    bool fEncoderStarted = false;
};
