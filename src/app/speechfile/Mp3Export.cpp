#include "app/speechfile/Mp3Export.h"

#include "app/speechfile/Mp3Encoder.h"
#include "platform/speech/Speaker5.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

TMp3Export::TMp3Export(ILameApi *api)
    : fApi(api)
{}

void TMp3Export::Cancel()
{
    fCancelled = true;
    if (fStream) {
        fStream->Cancel();
    } else if (fSpeaker) {
        fSpeaker->Stop();
    }
}

void TMp3Export::Report(int percent)
{
    // The encoder reports every frame, many times per percent; each report sounds a tone that
    // lasts until it has ended, so repeats would stretch a short export into minutes.
    if (fOnProgress && percent > fLastPercent) {
        fLastPercent = percent;
        fOnProgress(percent);
    }
}

bool TMp3Export::Run(TSpeaker5 &speaker, const QString &text, const QString &mp3FileName)
{
    fError = TMp3ExportError::None;
    fEncoderResult = 0;
    fLastPercent = -1;
    if (text.isEmpty()) {
        fError = TMp3ExportError::EmptyText;
        return false;
    }
    // A cancel that came before the run (Escape while the progress began) counts.
    if (fCancelled) {
        fError = TMp3ExportError::Cancelled;
        return false;
    }
    // A folder of this run only: a file beside the target ("name.wav") may be the user's.
    QTemporaryDir work;
    if (!work.isValid()) {
        fError = TMp3ExportError::Encoding;
        return false;
    }
    const QString wavFileName = work.filePath(QStringLiteral("speech.wav"));

    speaker.SetOutput(soFile);
    // The engine's own rate: the encoder resamples to the MP3's rate as it encodes, so the
    // samples are converted once instead of twice.
    speaker.SetOutputFormat(TSpeaker5::EngineFileFormat());
    speaker.SetFileName(wavFileName);
    speaker.SetText(QStringList{text});
    speaker.SetOnProgress([this](int done, int total) {
        if (total > 0) {
            Report(int(qint64(done) * 50 / total));
        }
    });
    fSpeaker = &speaker;
    speaker.Speak(true);
    fSpeaker = nullptr;
    speaker.SetOnProgress({});
    if (fCancelled || speaker.FileError() == TSpeakFileError::Cancelled) {
        fError = TMp3ExportError::Cancelled;
        return false;
    }
    if (speaker.FileError() != TSpeakFileError::None) {
        fError = TMp3ExportError::Speech;
        return false;
    }

    TLameStream stream(wavFileName, fApi);
    stream.SetOnEncoding([this](QObject *, int percent) { Report(50 + percent / 2); });
    fStream = &stream;
    fEncoderResult = stream.SaveAsMp3(11025);
    fStream = nullptr;
    if (fEncoderResult != mp3Ok) {
        fError = fEncoderResult == mp3Cancelled ? TMp3ExportError::Cancelled
                 : !stream.EncoderStarted()     ? TMp3ExportError::NoEncoder
                                                : TMp3ExportError::Encoding;
        return false;
    }
    // Replaced only now, so a failure above leaves the user's old file as it was.
    const QString encoded = stream.Mp3FileName();
    if (QFile::exists(mp3FileName) && !QFile::remove(mp3FileName)) {
        fError = TMp3ExportError::Encoding;
        return false;
    }
    if (!QFile::rename(encoded, mp3FileName)) {
        fError = TMp3ExportError::Encoding;
        return false;
    }
    return true;
}
