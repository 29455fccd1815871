#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// A score as the music library reads it from MusicXML: parts of measures of elements, in
// document order. Only what the library writes, navigates or plays is kept. Plain data.

struct TMusicLyric
{
    QString Number; // as written; empty when MusicXML gives none
    QString Text;
    QString Syllabic; // single, begin, middle, end
};

enum TMusicElementKind {
    mekNote,
    mekBackup,   // moves the time position back by Duration
    mekForward,  // moves it on by Duration
    mekDirection // dynamics, words, wedges, segno, coda
};

struct TMusicElement
{
    TMusicElementKind Kind = mekNote;
    int Staff = 1;
    int Voice = 1;
    int Duration = 0; // in divisions of a quarter note
    // Notes and rests.
    bool Rest = false;
    bool MeasureRest = false;
    bool Chord = false; // sounds with the note before it
    bool Grace = false;
    bool GraceSlash = false;
    int Step = 0; // 0 C .. 6 B
    int Alter = 0;
    int Octave = 4;
    QString Type; // whole, half, quarter, eighth, 16th, ...
    int Dots = 0;
    QString Accidental; // sharp, flat, natural, double-sharp, flat-flat; empty when not printed
    bool TieStart = false;
    bool TieStop = false;
    QList<int> SlurStarts; // slur numbers
    QList<int> SlurStops;
    bool TupletStart = false;
    int TupletActual = 0; // notes of the group, 3 for a triplet
    QList<TMusicLyric> Lyrics;
    // Directions.
    QString Dynamics; // "p", "mf", ...
    QString Words;    // text of a words direction
    QString Wedge;    // crescendo, diminuendo, stop
    bool Segno = false;
    bool Coda = false;
    int Tempo = 0; // quarter notes per minute from a sound or metronome mark; 0 when none
};

struct TMusicClef
{
    QString Sign; // G, F, C, percussion
    int Line = 0;
};

struct TMusicAttributes
{
    bool HasKey = false;
    int Fifths = 0;
    bool HasTime = false;
    int Beats = 4;
    int BeatType = 4;
    QString TimeSymbol;                  // common, cut
    QList<QPair<int, TMusicClef>> Clefs; // staff number, clef
};

struct TMusicBarline
{
    QString Location;   // left, right
    QString Style;      // regular, light-light, light-heavy, ...
    QString Repeat;     // forward, backward
    QString Ending;     // ending numbers, "1" or "1, 2"
    QString EndingType; // start, stop, discontinue
};

struct TMusicMeasure
{
    QString Number; // as written: "12", "X1", "12a"
    int Divisions = 1;
    TMusicAttributes Attributes;
    QList<TMusicElement> Elements;
    QList<TMusicBarline> Barlines;
    bool NewSystem = false;
};

struct TMusicPart
{
    QString Id;
    QString Name;
    int Staves = 1;
    QList<TMusicMeasure> Measures;
};

struct TMusicScore
{
    QString Title;
    QString MovementTitle;
    QString Subtitle;
    QString Composer;
    QString Arranger;
    QString Lyricist;
    QString Rights;
    QString Source;
    QList<TMusicPart> Parts;
};

// Reads MusicXML, partwise or timewise (turned into partwise), into `score`. False with
// `error` set when the text is no XML or holds no score. Never throws.
bool ReadMusicXml(const QByteArray &utf8, TMusicScore &score, QString &error);
