#pragma once

#include "platform/musiclib/MusicBrailleWriter.h"
#include "platform/musiclib/MusicOptions.h"
#include "platform/musiclib/MusicScore.h"

#include <QHash>
#include <QString>
#include <memory>

// Commands of music navigation (nav_send_cmd).
enum TMusicNavCommand {
    mncNextElement = 1,
    mncPreviousElement = 2,
    mncStaffUp = 3,
    mncStaffDown = 4,
    mncNextMeasure = 6,
    mncPreviousMeasure = 7,
    mncFirstInMeasure = 8,
    mncLastInMeasure = 9,
    mncNextParallel = 10,
    mncPreviousParallel = 11,
    mncStart = 12,
    mncEnd = 13,
    mncGoToMeasure = 14,
    mncGoToLine = 15,
    mncGoToPage = 16,
    mncGoToParallel = 17,
    mncNextPart = 19,
    mncPreviousPart = 20,
    mncNextVoice = 21,
    mncPreviousVoice = 22,
    mncReportTempo = 23,
};

// Results of a navigation command.
enum TMusicNavResult {
    mnrMoved = 0,
    mnrRefused = 1, // Message() says why
    mnrNothing = 2,
};

// The texts navigation speaks, by key, from a file of "key: text" lines (our own small subset
// of YAML: comments with '#', values optionally quoted, "%1" where a number goes).
class TMusicNavTexts
{
public:
    bool Load(const QString &fileName);
    // The text of `key`, or `key` itself when the file has none.
    QString Text(const QString &key, const QString &arg = QString()) const;

private:
    QHash<QString, QString> fTexts;
};

// A position in a score: part, staff, voice, measure and element, moved by the navigation
// commands. The element is a note, chord or rest of the voice on the staff in the measure.
// Owns nothing but a shared reference to the score.
class TMusicNavigator
{
public:
    TMusicNavigator(std::shared_ptr<const TMusicScore> score, const TMusicOptionSet &options,
                    TMusicBrailleWriter::TLiteraryEvent literary);

    void SetTexts(const TMusicNavTexts &texts) { fTexts = texts; }
    // nav_report_* and the play options: "name=value;..."
    void SetOptions(const QString &options) { fOptions.Set(options); }

    int SendCommand(int command, int argument);
    // The Braille of the current measure of the current staff.
    QString Braille();
    // The description of the current element, as the report options ask.
    QString Text() const;
    const QString &Message() const { return fMessage; }

    int Part() const { return fPart; }
    int Staff() const { return fStaff; }
    int Voice() const { return fVoice; }
    int Measure() const { return fMeasure; }
    int Element() const { return fElement; }
    const TMusicScore &Score() const { return *fScore; }
    const TMusicOptionSet &Options() const { return fOptions; }
    // The tempo in quarter notes per minute: the option's when set, else the score's
    // first tempo mark, else 120.
    int Tempo() const;

private:
    // Indexes into the measure's elements of the notes (chords counted once) and rests of a
    // voice on a staff.
    QList<int> Elements(int part, int measure, int staff, int voice) const;
    QList<int> Voices(int part, int measure, int staff) const;
    bool MoveTo(int part, int measure, int staff, bool last);
    int Refuse(const QString &key);
    QList<int> ParallelStarts(int part);
    int ParallelOf(int part, int measure);

    std::shared_ptr<const TMusicScore> fScore;
    TMusicOptionSet fOptions;
    TMusicBrailleWriter fWriter;
    TMusicNavTexts fTexts;
    QHash<int, QList<int>> fParallels;
    int fPart = 0;
    int fStaff = 1;
    int fVoice = 1;
    int fMeasure = 0;
    int fElement = 0;
    QString fMessage;
};
