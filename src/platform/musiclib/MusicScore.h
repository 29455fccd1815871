#pragma once

#include <QHash>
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
    bool LetRing = false;  // a tie left open: the sound rings on
    QList<int> SlurStarts; // slur numbers
    QList<int> SlurStops;
    bool TupletStart = false;
    int TupletActual = 0; // notes of the group, 3 for a triplet
    QList<TMusicLyric> Lyrics;
    QStringList Articulations; // staccato, tenuto, accent, ... as MusicXML names them
    QStringList Ornaments;     // trill-mark, turn, mordent, ...
    QStringList Fingerings;    // as printed, "1" .. "5", "1-2" for a change of finger
    int Tremolo = 0;           // strokes of a single-note tremolo; 0 when none
    bool Breath = false;       // a breath mark after the note
    bool Fermata = false;
    bool Arpeggio = false;
    bool Glissando = false; // a glissando line starts at the note
    bool Slide = false;     // a slide starts at the note
    QString Bow;            // "up" or "down"
    // Directions.
    QString Dynamics; // "p", "mf", ...
    QString Words;    // text of a words direction
    QString Wedge;    // crescendo, diminuendo, stop
    bool Segno = false;
    bool Coda = false;
    QString Rehearsal; // a rehearsal letter or number
    QString Pedal;     // start, stop, change
    int Tempo = 0;     // quarter notes per minute from a sound or metronome mark; 0 when none
    // A printed metronome mark: the beat unit ("quarter"), its dots and the beats per minute.
    QString MetronomeUnit;
    int MetronomeDots = 0;
    QString PerMinute;
};

struct TMusicClef
{
    QString Sign; // G, F, C, percussion
    int Line = 0;
    int Position = 0; // the number of the measure's elements before it: > 0 in mid-measure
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
    int Position = 0;   // the number of the measure's elements before it
};

struct TMusicMeasure
{
    QString Number; // as written: "12", "X1", "12a"
    int Divisions = 1;
    TMusicAttributes Attributes;
    QList<TMusicElement> Elements;
    QList<TMusicBarline> Barlines;
    bool NewSystem = false;
    bool NewPage = false;
    int PageNumber = 0; // the printed page number a new page gives; 0 when not given
    // The Braille name of an instrument that changes here, as the score information wrote it.
    QString BrailleInstrumentName;
    int MultipleRest = 0; // measures of rest this one starts, as the print groups them
};

// What the score information adds to a staff: its Braille name and the direction of its
// intervals ("auto", "up", "down").
struct TMusicStaffBraille
{
    QString Name;
    QString IntervalDirection;
};

struct TMusicPart
{
    QString Id;
    QString Name;
    // From the score information: whether the part is transcribed, its Braille name (cells,
    // used as written), the literary table of each lyric line by its number, and the Braille
    // names of its staves by staff number.
    bool Print = true;
    QString BrailleName;
    QHash<QString, QString> LyricTables;
    QHash<int, TMusicStaffBraille> StaffBraille;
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
    QStringList Credits; // printed texts of other kinds (a dedication, a note)
    QList<TMusicPart> Parts;
};

// Reads MusicXML, partwise or timewise (turned into partwise), into `score`. False with
// `error` set when the text is no XML or holds no score. Never throws.
bool ReadMusicXml(const QByteArray &utf8, TMusicScore &score, QString &error);
