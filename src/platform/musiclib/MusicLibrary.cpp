#include "platform/musiclib/MusicLibrary.h"

#include "platform/audio/AudioBackend.h"
#include "platform/louis/LouisBridge.h"
#include "platform/musiclib/MusicBrailleWriter.h"
#include "platform/musiclib/MusicMidi.h"
#include "platform/musiclib/MusicNavigator.h"
#include "platform/musiclib/MusicOptions.h"
#include "platform/musiclib/MusicScore.h"
#include "platform/musiclib/internal/LiteraryBraille.h"
#include "platform/os/PathHelper.h"

#include <QFile>
#include <atomic>
#include <cstring>
#include <mutex>
#include <thread>

namespace {

const char VersionText[] = "V 1.0.0";

} // namespace

struct TMusicLibrary::TState
{
    QStringList Folders;
    std::mutex Lock; // guards Options, Result and Score
    TMusicOptionSet Options;
    QByteArray Result;
    std::shared_ptr<TMusicScore> Score;
    std::thread Worker;
    std::atomic<int> Status{mlcNoResult};
    std::atomic<int> Progress{0};
    QString Table; // the literary table of the last translation

    // Navigation and playback.
    std::unique_ptr<TMusicNavigator> Navigator;
    std::unique_ptr<IAudioBackend> Audio;
    QByteArray Pcm;
    int PlayStatus = 0;

    void Join()
    {
        if (Worker.joinable()) {
            Worker.join();
        }
    }

    // Runs on the worker thread.
    void Translate(QByteArray xml, QString part, TMusicOptionSet options, QString outFile)
    {
        const QString tableName
            = options.Text(QStringLiteral("braille_table_for_literature_text")).trimmed();
        QString table = LouisFindTable(tableName, Folders);
        if (table.isEmpty()) {
            table = LouisFindTable(QString::fromLatin1(kDefaultBrailleTable), Folders);
        }
        if (table.isEmpty()) {
            Finish(mlcTableNotFound, {}, nullptr);
            return;
        }
        {
            std::lock_guard<std::mutex> guard(Lock);
            Table = table;
        }
        auto score = std::make_shared<TMusicScore>();
        QString error;
        if (!ReadMusicXml(xml, *score, error)) {
            Finish(mlcXmlError, {}, nullptr);
            return;
        }
        Progress = 10;
        QByteArray result;
        if (options.Number(QStringLiteral("opt_full_score_mode"), 0) == 4) {
            // Navigation mode keeps the score and answers that it is ready.
            result = "Ok";
        } else {
            TMusicBrailleWriter writer(
                options, [&table](const QString &text) { return LiteraryBraille(text, table); });
            // A lyric line given a table of its own in the score information; a table that
            // cannot be found leaves the line in the options' table.
            const QStringList folders = Folders;
            writer.SetTableLiterary([&table, folders](const QString &text, const QString &name) {
                const QString own = LouisFindTable(name, folders);
                return LiteraryBraille(text, own.isEmpty() ? table : own);
            });
            QString braille;
            if (!writer.Write(*score, part, braille,
                              [this](int percent) { Progress = 10 + percent * 9 / 10; })) {
                Finish(mlcPartNotFound, {}, nullptr);
                return;
            }
            result = braille.toUtf8();
        }
        if (!outFile.isEmpty()) {
            QFile file(outFile);
            if (!file.open(QIODevice::WriteOnly) || file.write(result) != result.size()) {
                Finish(mlcFileNotFound, {}, nullptr);
                return;
            }
        }
        Finish(int(qMin<qsizetype>(result.size(), INT_MAX)), result, score);
    }

    void Finish(int status, const QByteArray &result, std::shared_ptr<TMusicScore> score)
    {
        {
            std::lock_guard<std::mutex> guard(Lock);
            Result = result;
            if (score) {
                Score = std::move(score);
            }
        }
        Progress = 100;
        Status = status;
    }

    int Start(QByteArray xml, const char *part, const QString &outFile)
    {
        if (Status == mlcRunning) {
            return mlcRunning;
        }
        Join();
        TMusicOptionSet options;
        {
            std::lock_guard<std::mutex> guard(Lock);
            options = Options;
            Result.clear();
        }
        Progress = 0;
        Status = mlcRunning;
        const QString selector = part ? QString::fromUtf8(part) : QStringLiteral("all");
        Worker = std::thread(&TState::Translate, this, std::move(xml), selector, options, outFile);
        return mlcOk;
    }
};

TMusicLibrary::TMusicLibrary(const QStringList &tableFolders, std::unique_ptr<IAudioBackend> audio)
    : fState(std::make_unique<TState>())
{
    fState->Folders = tableFolders;
    fState->Audio = std::move(audio);
}

TMusicLibrary::~TMusicLibrary()
{
    nav_free();
    fState->Join();
}

int TMusicLibrary::tv_mxl_translate_text(const char *text, int length, const char *part)
{
    if (!text || length < 0) {
        return mlcXmlError;
    }
    return fState->Start(QByteArray(text, length), part, QString());
}

int TMusicLibrary::tv_mxl_translate_status()
{
    return fState->Status;
}

int TMusicLibrary::tv_mxl_translate_progress()
{
    return fState->Progress;
}

int TMusicLibrary::tv_mxl_get_translated_text(char *buffer, int start, int length)
{
    if (fState->Status == mlcRunning) {
        return mlcRunning;
    }
    std::lock_guard<std::mutex> guard(fState->Lock);
    if (fState->Status < 0 || !buffer || start < 0 || length < 0) {
        return mlcNoResult;
    }
    const QByteArray &result = fState->Result;
    if (start >= result.size()) {
        return 0;
    }
    const int count = int(qMin<qsizetype>(length, result.size() - start));
    std::memcpy(buffer, result.constData() + start, size_t(count));
    return count;
}

int TMusicLibrary::tv_mxl_options(const char *options)
{
    if (!options) {
        return mlcOk;
    }
    std::lock_guard<std::mutex> guard(fState->Lock);
    fState->Options.Set(QString::fromUtf8(options));
    return mlcOk;
}

int TMusicLibrary::tv_mxl_get_version(char *buffer, int capacity)
{
    if (!buffer || capacity <= 0) {
        return 0;
    }
    const int length = qMin(int(sizeof(VersionText)) - 1, capacity - 1);
    std::memcpy(buffer, VersionText, size_t(length));
    buffer[length] = '\0';
    return length;
}

void TMusicLibrary::tv_mxl_free()
{
    if (fState->Status == mlcRunning) {
        return;
    }
    fState->Join();
    std::lock_guard<std::mutex> guard(fState->Lock);
    fState->Result.clear();
    fState->Score.reset();
    fState->Status = mlcNoResult;
}

int TMusicLibrary::tv_mxl_translate_wfile_to_wfile(const char16_t *inFile, const char *part,
                                                   const char16_t *outFile)
{
    if (!inFile || !outFile) {
        return mlcFileNotFound;
    }
    QFile file(QString::fromUtf16(inFile));
    if (!file.open(QIODevice::ReadOnly)) {
        return mlcFileNotFound;
    }
    return fState->Start(file.readAll(), part, QString::fromUtf16(outFile));
}

int TMusicLibrary::tv_mxl_translate_wfile(const char16_t *inFile, const char *part)
{
    if (!inFile) {
        return mlcFileNotFound;
    }
    QFile file(QString::fromUtf16(inFile));
    if (!file.open(QIODevice::ReadOnly)) {
        return mlcFileNotFound;
    }
    return fState->Start(file.readAll(), part, QString());
}

void TMusicLibrary::WaitForTranslation()
{
    fState->Join();
}

namespace {

// Writes UTF-8 text within `capacity` bytes, zero-terminated, never splitting a character.
int CopyText(const QString &text, char *buffer, int capacity)
{
    if (!buffer || capacity <= 0) {
        return 0;
    }
    QByteArray bytes = text.toUtf8();
    if (bytes.size() > capacity - 1) {
        qsizetype cut = capacity - 1;
        while (cut > 0 && (uchar(bytes.at(cut)) & 0xC0) == 0x80) {
            --cut;
        }
        bytes.truncate(cut);
    }
    std::memcpy(buffer, bytes.constData(), size_t(bytes.size()));
    buffer[bytes.size()] = '\0';
    return int(bytes.size());
}

const int MidiSampleRate = 44100;

} // namespace

TMusicNavigator *TMusicLibrary::Navigator()
{
    return fState->Navigator.get();
}

const QByteArray &TMusicLibrary::MidiPcm() const
{
    return fState->Pcm;
}

int TMusicLibrary::nav_set_options(const char *options)
{
    if (fState->Status == mlcRunning) {
        return mlcRunning;
    }
    if (!fState->Navigator) {
        std::shared_ptr<TMusicScore> score;
        TMusicOptionSet libraryOptions;
        QString table;
        {
            std::lock_guard<std::mutex> guard(fState->Lock);
            score = fState->Score;
            libraryOptions = fState->Options;
            table = fState->Table;
        }
        if (!score) {
            return mlcNoResult;
        }
        fState->Navigator = std::make_unique<TMusicNavigator>(
            score, libraryOptions,
            [table](const QString &text) { return LiteraryBraille(text, table); });
    }
    const QString text = options ? QString::fromUtf8(options) : QString();
    fState->Navigator->SetOptions(text);
    TMusicOptionSet given;
    given.Set(text);
    const QString language = given.Text(QStringLiteral("opt_nav_language_file"));
    if (!language.isEmpty()) {
        TMusicNavTexts texts;
        if (texts.Load(ResolvePath(language, ProgramFolder()))) {
            fState->Navigator->SetTexts(texts);
        }
    }
    return mlcOk;
}

int TMusicLibrary::nav_send_cmd(int command, int argument)
{
    if (!fState->Navigator) {
        return mnrNothing;
    }
    return fState->Navigator->SendCommand(command, argument);
}

int TMusicLibrary::nav_get_braille(char *buffer, int capacity)
{
    return CopyText(fState->Navigator ? fState->Navigator->Braille() : QString(), buffer, capacity);
}

int TMusicLibrary::nav_get_text(char *buffer, int capacity)
{
    return CopyText(fState->Navigator ? fState->Navigator->Text() : QString(), buffer, capacity);
}

int TMusicLibrary::nav_get_message(char *buffer, int capacity)
{
    return CopyText(fState->Navigator ? fState->Navigator->Message() : QString(), buffer, capacity);
}

int TMusicLibrary::nav_get_play_midi_status()
{
    return fState->PlayStatus;
}

int TMusicLibrary::nav_populate_midi()
{
    TMusicNavigator *navigator = fState->Navigator.get();
    if (!navigator) {
        return mlcNoResult;
    }
    const TMusicOptionSet &options = navigator->Options();
    TMidiRequest request;
    request.Part = navigator->Part();
    request.Staff = navigator->Staff();
    request.FromMeasure = navigator->Measure();
    request.Range
        = TMidiPlayRange(qBound(0, options.Number(QStringLiteral("nav_play_range"), 0), 2));
    request.Tempo = navigator->Tempo();
    request.Metronome = options.Flag(QStringLiteral("nav_play_metronome"));
    bool ok = false;
    double volume = options.Text(QStringLiteral("nav_midi_synth_volume")).toDouble(&ok);
    if (!ok) {
        // The decimal separator may be a comma.
        volume = QString(options.Text(QStringLiteral("nav_midi_synth_volume")))
                     .replace(QLatin1Char(','), QLatin1Char('.'))
                     .toDouble(&ok);
    }
    const QString font
        = FindSoundFont(options.Text(QStringLiteral("fluidsynth_sf_file")), ProgramFolder());
    QString error;
    fState->Pcm = RenderMidi(MidiSequence(navigator->Score(), request), font, ok ? volume : 1.0,
                             MidiSampleRate, error);
    return fState->Pcm.isEmpty() ? mlcNoResult : mlcOk;
}

int TMusicLibrary::nav_start_play_midi()
{
    if (fState->Pcm.isEmpty()) {
        return mlcNoResult;
    }
    if (!fState->Audio) {
        fState->Audio = CreateAudioBackend();
    }
    IAudioBackend &audio = *fState->Audio;
    audio.Reset();
    TWaveFormat format;
    format.nChannels = 2;
    format.wBitsPerSample = 16;
    format.nSamplesPerSec = MidiSampleRate;
    format.nBlockAlign = 4;
    format.nAvgBytesPerSec = MidiSampleRate * 4;
    TState *state = fState.get();
    audio.SetOnDone([state] { state->PlayStatus = 0; });
    if (!audio.Open(format) || !audio.Write(fState->Pcm)) {
        return mlcNoResult;
    }
    fState->PlayStatus = 1;
    return mlcOk;
}

int TMusicLibrary::nav_pause_play_midi()
{
    if (fState->PlayStatus != 1 || !fState->Audio) {
        return mlcNoResult;
    }
    fState->Audio->Pause();
    fState->PlayStatus = 2;
    return mlcOk;
}

int TMusicLibrary::nav_resume_play_midi()
{
    if (fState->PlayStatus != 2 || !fState->Audio) {
        return mlcNoResult;
    }
    fState->Audio->Restart();
    fState->PlayStatus = 1;
    return mlcOk;
}

int TMusicLibrary::nav_stop_play_midi()
{
    if (fState->Audio) {
        fState->Audio->Reset();
    }
    fState->PlayStatus = 0;
    return mlcOk;
}

void TMusicLibrary::nav_free()
{
    nav_stop_play_midi();
    fState->Navigator.reset();
    fState->Pcm.clear();
}
