#pragma once

#include "platform/musiclib/MusicOptions.h"
#include "platform/musiclib/MusicScore.h"

#include <QString>
#include <functional>

// Writes music Braille (Unicode Braille cells) for a score, by the rules of the music Braille
// code for what the score model holds, in the format the options choose. Lines end with CR LF;
// a block (a paragraph of the document: the titles, a part's music, or a parallel of a
// keyboard part) ends with "[EOP]" and a line end; each part after the first starts with a
// line "[NP]". Parts the score information marks as not printed are left out of "all".
// Pure: no files, no threads; literary text goes through the function given.
class TMusicBrailleWriter
{
public:
    using TLiteraryEvent = std::function<QString(const QString &text)>;
    using TProgressEvent = std::function<void(int percent)>;

    // Literary text in a table other than the options' one (a lyric line's own table):
    // the text and the table's file name.
    using TTableLiteraryEvent = std::function<QString(const QString &text, const QString &table)>;

    TMusicBrailleWriter(const TMusicOptionSet &options, TLiteraryEvent literary);
    void SetTableLiterary(TTableLiteraryEvent event) { fTableLiterary = std::move(event); }

    // The Braille of the parts that `part` selects: "all", or a part id or 1-based number.
    // False when no part matches.
    bool Write(const TMusicScore &score, const QString &part, QString &braille,
               const TProgressEvent &progress = {});

    // The Braille of one measure of one staff, octave marked as at the start of a line: what
    // navigation shows for the current measure.
    QString MeasureBraille(const TMusicPart &part, int measureIndex, int staff);
    // The first measure of each parallel (or line) of the part as Write lays it out.
    QList<int> ParallelStarts(const TMusicPart &part);

private:
    struct TImpl;
    const TMusicOptionSet &fOptions;
    TLiteraryEvent fLiterary;
    TTableLiteraryEvent fTableLiterary;
};
