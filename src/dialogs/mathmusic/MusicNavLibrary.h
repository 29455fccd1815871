#pragma once

class TMusicLibrary;

// The navigation and playback calls of the music library that the music navigation dialog
// makes, with the library's own names and contracts: texts are zero-terminated UTF-8 written
// within `capacity` bytes, and each text call returns the bytes written. An interface so that
// tests can record the calls.
class IMusicNavLibrary
{
public:
    virtual ~IMusicNavLibrary() = default;

    virtual int nav_set_options(const char *options) = 0;
    virtual int nav_send_cmd(int command, int argument) = 0;
    virtual int nav_get_braille(char *buffer, int capacity) = 0;
    virtual int nav_get_text(char *buffer, int capacity) = 0;
    virtual int nav_get_message(char *buffer, int capacity) = 0;
    virtual int nav_get_play_midi_status() = 0;
    virtual int nav_populate_midi() = 0;
    virtual int nav_start_play_midi() = 0;
    virtual int nav_pause_play_midi() = 0;
    virtual int nav_resume_play_midi() = 0;
    virtual int nav_stop_play_midi() = 0;
    virtual void nav_free() = 0;
    virtual void tv_mxl_free() = 0;
};

// The calls passed on to the program's music library, which it does not own.
class TMusicNavLibrary : public IMusicNavLibrary
{
public:
    explicit TMusicNavLibrary(TMusicLibrary &library)
        : fLibrary(library)
    {}

    int nav_set_options(const char *options) override;
    int nav_send_cmd(int command, int argument) override;
    int nav_get_braille(char *buffer, int capacity) override;
    int nav_get_text(char *buffer, int capacity) override;
    int nav_get_message(char *buffer, int capacity) override;
    int nav_get_play_midi_status() override;
    int nav_populate_midi() override;
    int nav_start_play_midi() override;
    int nav_pause_play_midi() override;
    int nav_resume_play_midi() override;
    int nav_stop_play_midi() override;
    void nav_free() override;
    void tv_mxl_free() override;

private:
    TMusicLibrary &fLibrary;
};
