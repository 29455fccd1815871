#pragma once

#include "platform/audio/AudioBackend.h"

#include <QString>
#include <QStringList>
#include <memory>

// The calls of the music library: MusicXML to music Braille, started and then polled, and the
// navigation and MIDI playback of a translated score. Names and contracts are those the
// program's bridge relies on; every call that fills a buffer takes the buffer's capacity and
// never writes past it. Texts passed in are zero-terminated UTF-8. An interface so that the
// bridge can be driven by a scripted fake in tests.
class IMusicLibrary
{
public:
    virtual ~IMusicLibrary() = default;

    // Starts translating `length` bytes of MusicXML for the part selector ("all", a part id or
    // number). 0 when started; -1 while a translation runs.
    virtual int tv_mxl_translate_text(const char *text, int length, const char *part) = 0;
    // -1 while running; the result's length in bytes when done; below -1 an error code.
    virtual int tv_mxl_translate_status() = 0;
    // Percentage done, 0 to 100.
    virtual int tv_mxl_translate_progress() = 0;
    // Copies up to `length` bytes of the result from `start` into `buffer` (no terminating
    // zero); the number copied, or a negative code when there is no result.
    virtual int tv_mxl_get_translated_text(char *buffer, int start, int length) = 0;
    // Applies the pairs "name=value" joined by ";"; pairs not named keep their values.
    virtual int tv_mxl_options(const char *options) = 0;
    // Writes the version text, zero-terminated, within `capacity`; returns its length.
    virtual int tv_mxl_get_version(char *buffer, int capacity) = 0;
    // Drops the result and the score of the last translation.
    virtual void tv_mxl_free() = 0;
    // As tv_mxl_translate_text from a file; the first writes the result into `outFile`.
    virtual int tv_mxl_translate_wfile_to_wfile(const char16_t *inFile, const char *part,
                                                const char16_t *outFile)
        = 0;
    virtual int tv_mxl_translate_wfile(const char16_t *inFile, const char *part) = 0;
};

// Codes of the library's results.
enum TMusicLibraryCode {
    mlcOk = 0,
    mlcRunning = -1,
    mlcTableNotFound = -10,
    mlcFileNotFound = -11,
    mlcXmlError = -12,
    mlcPartNotFound = -13,
    mlcNoResult = -14,
};

class TMusicNavigator;

// Our music library. A translation runs on a worker thread of its own; the calls may come
// from any one thread. Literary text (titles, words, lyrics) goes through liblouis with the
// table the options name, looked up only inside the table folders. Navigation and playback
// (the nav_ calls) work on the score the last translation kept (opt_full_score_mode=4) and
// belong to the thread that runs the event loop.
class TMusicLibrary : public IMusicLibrary
{
public:
    // `tableFolders`: where a literary table name is looked up, in order. `audio`: the output
    // of playback; the system's default (silent without a device) when null.
    explicit TMusicLibrary(const QStringList &tableFolders,
                           std::unique_ptr<IAudioBackend> audio = nullptr);
    ~TMusicLibrary() override;

    int tv_mxl_translate_text(const char *text, int length, const char *part) override;
    int tv_mxl_translate_status() override;
    int tv_mxl_translate_progress() override;
    int tv_mxl_get_translated_text(char *buffer, int start, int length) override;
    int tv_mxl_options(const char *options) override;
    int tv_mxl_get_version(char *buffer, int capacity) override;
    void tv_mxl_free() override;
    int tv_mxl_translate_wfile_to_wfile(const char16_t *inFile, const char *part,
                                        const char16_t *outFile) override;
    int tv_mxl_translate_wfile(const char16_t *inFile, const char *part) override;

    // Navigation: options "name=value;..." (0 when a kept score can be navigated), commands
    // (TMusicNavCommand: 0 moved, 1 refused with a message), and the texts of the position,
    // UTF-8 within `capacity` bytes with a terminating zero; each returns the bytes written.
    int nav_set_options(const char *options);
    int nav_send_cmd(int command, int argument);
    int nav_get_braille(char *buffer, int capacity);
    int nav_get_text(char *buffer, int capacity);
    int nav_get_message(char *buffer, int capacity);
    // Playback of the play range from the current measure: 0 stopped, 1 playing, 2 paused.
    int nav_get_play_midi_status();
    int nav_populate_midi();
    int nav_start_play_midi();
    int nav_pause_play_midi();
    int nav_resume_play_midi();
    int nav_stop_play_midi();
    void nav_free();

    // Blocks until a running translation has finished.
    void WaitForTranslation();
    // The navigator of the kept score; null before nav_set_options succeeded.
    TMusicNavigator *Navigator();
    // The PCM (16-bit stereo, 44100 Hz) nav_populate_midi made.
    const QByteArray &MidiPcm() const;

    struct TState;

private:
    std::unique_ptr<TState> fState;
};
