/*
 * Passes each navigation and playback call straight to the TMusicLibrary given at construction,
 * adding no state, check or conversion. Only a reference is held, so that library must outlive
 * this object.
 */
#include "dialogs/mathmusic/MusicNavLibrary.h"

#include "platform/musiclib/MusicLibrary.h"

int TMusicNavLibrary::nav_set_options(const char *options)
{
    return fLibrary.nav_set_options(options);
}

int TMusicNavLibrary::nav_send_cmd(int command, int argument)
{
    return fLibrary.nav_send_cmd(command, argument);
}

int TMusicNavLibrary::nav_get_braille(char *buffer, int capacity)
{
    return fLibrary.nav_get_braille(buffer, capacity);
}

int TMusicNavLibrary::nav_get_text(char *buffer, int capacity)
{
    return fLibrary.nav_get_text(buffer, capacity);
}

int TMusicNavLibrary::nav_get_message(char *buffer, int capacity)
{
    return fLibrary.nav_get_message(buffer, capacity);
}

int TMusicNavLibrary::nav_get_play_midi_status()
{
    return fLibrary.nav_get_play_midi_status();
}

int TMusicNavLibrary::nav_populate_midi()
{
    return fLibrary.nav_populate_midi();
}

int TMusicNavLibrary::nav_start_play_midi()
{
    return fLibrary.nav_start_play_midi();
}

int TMusicNavLibrary::nav_pause_play_midi()
{
    return fLibrary.nav_pause_play_midi();
}

int TMusicNavLibrary::nav_resume_play_midi()
{
    return fLibrary.nav_resume_play_midi();
}

int TMusicNavLibrary::nav_stop_play_midi()
{
    return fLibrary.nav_stop_play_midi();
}

// This object keeps its reference and has no destructor that makes this call or tv_mxl_free, so
// releasing is left to the caller.
void TMusicNavLibrary::nav_free()
{
    fLibrary.nav_free();
}

void TMusicNavLibrary::tv_mxl_free()
{
    fLibrary.tv_mxl_free();
}
