#pragma once

#include "platform/musiclib/MusicScore.h"

#include <QByteArray>
#include <QList>
#include <QString>

// One note or click of a MIDI sequence, in seconds from its start.
struct TMidiNote
{
    double Start = 0;
    double Length = 0;
    int Channel = 0; // 9 is the percussion channel (MIDI channel 10)
    int Key = 60;
    int Velocity = 90;
};

enum TMidiPlayRange { mprStaff = 0, mprPart = 1, mprAll = 2 };

struct TMidiRequest
{
    int Part = 0;
    int Staff = 1;
    int FromMeasure = 0;
    TMidiPlayRange Range = mprStaff;
    int Tempo = 120; // quarter notes per minute
    bool Metronome = false;
};

// Our own sequence of a play range of a score: from a measure to the end, of one staff, one
// part or all parts, at a tempo, with metronome clicks on the percussion channel at every beat.
QList<TMidiNote> MidiSequence(const TMusicScore &score, const TMidiRequest &request);

// Renders a sequence with FluidSynth into 16-bit stereo PCM at `sampleRate`, one second of
// release after the last note. `volume` is the synthesizer volume, 1.0 its usual level.
// Empty, with `error` set, when the sound font cannot be loaded.
QByteArray RenderMidi(const QList<TMidiNote> &notes, const QString &soundFont, double volume,
                      int sampleRate, QString &error);

// The sound font to use: `name` (a file name or path) in the program folder, then in
// /usr/share/sounds/sf2; empty names give the General MIDI font there. Empty when none exists.
QString FindSoundFont(const QString &name, const QString &programFolder);
