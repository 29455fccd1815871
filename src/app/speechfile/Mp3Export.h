#pragma once

#include <QString>
#include <functional>

class ILameApi;
class TSpeaker5;

// How an export ended.
enum class TMp3ExportError {
    None,
    EmptyText,
    Speech,    // the text could not be spoken into the sound file
    NoEncoder, // the MP3 encoder did not start
    Encoding,  // the encoder failed, or a file could not be read or written
    Cancelled,
};

// Speaks a text into an MP3 file: the speaker writes a 16-bit mono WAV file at the speech
// engine's rate into a private temporary folder, which is encoded into an 11,025 Hz MP3 there
// and moved onto the target only when complete. A failed or cancelled export leaves no file behind
// and the target untouched. Lets events run through its progress handler; Cancel() may come from
// there.
class TMp3Export
{
public:
    // `api` null: libmp3lame. Not owned.
    explicit TMp3Export(ILameApi *api = nullptr);

    // Percent of the whole export: speaking is the first half, encoding the second. Each
    // percent is reported once, in rising order.
    void SetOnProgress(std::function<void(int percent)> handler)
    {
        fOnProgress = std::move(handler);
    }

    // False with Error() set on failure; the target is then as it was before. One run per
    // object: a Cancel() stays in force.
    bool Run(TSpeaker5 &speaker, const QString &text, const QString &mp3FileName);
    void Cancel();

    TMp3ExportError Error() const { return fError; }
    // The encoder's result code of the last run (0 when it did not run or succeeded).
    int EncoderResult() const { return fEncoderResult; }

private:
    void Report(int percent);

    ILameApi *fApi;
    std::function<void(int percent)> fOnProgress;
    TSpeaker5 *fSpeaker = nullptr;
    class TLameStream *fStream = nullptr;
    bool fCancelled = false;
    TMp3ExportError fError = TMp3ExportError::None;
    int fEncoderResult = 0;
    int fLastPercent = -1;
};
