/*
 * Keeps a reading position in a score and moves it by numbered commands. SendCommand works out a
 * target and mostly hands it to MoveTo, which checks it and sets part, measure, staff, voice and
 * element together; a refusal leaves its reason in the message. Braille and Text then read the
 * measure or element at that position. Spoken words are looked up by key in the loaded texts, and
 * a missing key is spoken as it is.
 */
#include "platform/musiclib/MusicNavigator.h"

#include <QFile>
#include <QStringList>
#include <QTextStream>

namespace {

// Braille lines a page holds: the library lays out lines, not pages, so "go to page" counts
// pages of the usual 25 lines.
const int LinesPerPage = 25;

// Indexed by Step from 0 to 6. The letters complete text keys such as "note_C", so they must match
// the keys of the text file.
const char *const StepNames[7] = {"C", "D", "E", "F", "G", "A", "B"};

// Removes one pair of quotes, and only when both ends have the same kind. The size check keeps a
// lone quote character from counting as both ends.
QString Unquote(QString value)
{
    value = value.trimmed();
    if (value.size() >= 2
        && ((value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
            || (value.startsWith(QLatin1Char('\'')) && value.endsWith(QLatin1Char('\''))))) {
        value = value.mid(1, value.size() - 2);
    }
    return value;
}

} // namespace

bool TMusicNavTexts::Load(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return false;
    }
    // Cleared only after the file has opened, so a failed load keeps the earlier texts.
    fTexts.clear();
    QTextStream stream(&file);
    stream.setEncoding(QStringConverter::Utf8);
    while (!stream.atEnd()) {
        const QString line = stream.readLine();
        const QString trimmed = line.trimmed();
        // A '#' starts a comment only at the beginning of a line. Later in a line it belongs to
        // the text.
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#'))) {
            continue;
        }
        const qsizetype colon = trimmed.indexOf(QLatin1Char(':'));
        // Skips lines without a colon and lines with nothing before it. The first colon divides
        // key from text, so the text may hold further colons. A key that appears twice keeps its
        // last text.
        if (colon <= 0) {
            continue;
        }
        fTexts.insert(trimmed.left(colon).trimmed(), Unquote(trimmed.mid(colon + 1)));
    }
    return true;
}

QString TMusicNavTexts::Text(const QString &key, const QString &arg) const
{
    QString text = fTexts.value(key, key);
    // Without an argument the placeholder is replaced by nothing. A text that has no placeholder
    // drops the argument silently.
    if (text.contains(QLatin1String("%1"))) {
        text.replace(QLatin1String("%1"), arg);
    }
    return text;
}

TMusicNavigator::TMusicNavigator(std::shared_ptr<const TMusicScore> score,
                                 const TMusicOptionSet &options,
                                 TMusicBrailleWriter::TLiteraryEvent literary)
    : fScore(std::move(score))
    , fOptions(options)
    , fWriter(fOptions, std::move(literary))
{
    // Settles on a voice that exists in the first measure, as voice 1 may have no music there.
    // With an empty score the move fails and the default position stays, which SendCommand checks
    // for before it uses the part.
    MoveTo(0, 0, 1, false);
}

// Gives indexes and not elements, so that callers can look at the neighbours in the measure. For a
// chord of three notes followed by a rest the result is 0 and 3. Grace notes count as stops of
// their own. A part or measure out of range gives an empty list.
QList<int> TMusicNavigator::Elements(int part, int measure, int staff, int voice) const
{
    QList<int> elements;
    if (part < 0 || part >= fScore->Parts.size()) {
        return elements;
    }
    const TMusicPart &musicPart = fScore->Parts.at(part);
    if (measure < 0 || measure >= musicPart.Measures.size()) {
        return elements;
    }
    const QList<TMusicElement> &all = musicPart.Measures.at(measure).Elements;
    for (int i = 0; i < all.size(); ++i) {
        const TMusicElement &element = all.at(i);
        if (element.Kind == mekNote && !element.Chord && element.Staff == staff
            && element.Voice == voice) {
            elements.append(i);
        }
    }
    return elements;
}

// Part and measure must be valid, as they are not checked here. The numbers are sorted because the
// voice commands step through this list, whatever order the voices are written in.
QList<int> TMusicNavigator::Voices(int part, int measure, int staff) const
{
    QList<int> voices;
    const QList<TMusicElement> &all = fScore->Parts.at(part).Measures.at(measure).Elements;
    for (const TMusicElement &element : all) {
        if (element.Kind == mekNote && element.Staff == staff && !voices.contains(element.Voice)) {
            voices.append(element.Voice);
        }
    }
    std::sort(voices.begin(), voices.end());
    return voices;
}

// Moves to a measure; the voice is kept when it has music there, else the staff's first.
bool TMusicNavigator::MoveTo(int part, int measure, int staff, bool last)
{
    // Both range checks come before the first assignment, so a refused move leaves the whole
    // position as it was. Callers rely on this and pass measure + 1 or measure - 1 unchecked.
    if (part < 0 || part >= fScore->Parts.size()) {
        return false;
    }
    const TMusicPart &musicPart = fScore->Parts.at(part);
    if (measure < 0 || measure >= musicPart.Measures.size()) {
        return false;
    }
    fPart = part;
    fMeasure = measure;
    // A staff the part doesn't have is clamped, not refused. Commands that must stop at the outer
    // staves have to test this themselves.
    fStaff = qBound(1, staff, qMax(1, musicPart.Staves));
    const QList<int> voices = Voices(fPart, fMeasure, fStaff);
    // When the staff has no notes or rests in this measure, the old voice is kept, so it is still
    // selected when later measures contain it.
    if (!voices.isEmpty() && !voices.contains(fVoice)) {
        fVoice = voices.first();
    }
    const int count = int(Elements(fPart, fMeasure, fStaff, fVoice).size());
    // An empty measure has position 0, which Text handles by finding no elements.
    fElement = last ? qMax(0, count - 1) : 0;
    return true;
}

// Returns the refused code along with setting the message, so that a command can end with it in
// one expression.
int TMusicNavigator::Refuse(const QString &key)
{
    fMessage = fTexts.Text(key);
    return mnrRefused;
}

// The starting measures of the parallels are asked from the writer once for each part and then
// taken from the stored list.
QList<int> TMusicNavigator::ParallelStarts(int part)
{
    auto found = fParallels.constFind(part);
    if (found == fParallels.constEnd()) {
        found = fParallels.insert(part, fWriter.ParallelStarts(fScore->Parts.at(part)));
    }
    return *found;
}

// Finds the last parallel that starts at or before the measure. With starts 0, 4 and 9, measure 6
// lies in parallel 1, counted from 0.
int TMusicNavigator::ParallelOf(int part, int measure)
{
    const QList<int> starts = ParallelStarts(part);
    int index = 0;
    for (int i = 0; i < starts.size(); ++i) {
        if (starts.at(i) <= measure) {
            index = i;
        }
    }
    return index;
}

int TMusicNavigator::SendCommand(int command, int argument)
{
    fMessage.clear();
    if (fScore->Parts.isEmpty()) {
        return Refuse(QStringLiteral("no_score"));
    }
    const TMusicPart &part = fScore->Parts.at(fPart);
    const int measures = int(part.Measures.size());
    // Counts the stops of the current voice before the command moves anything. It serves the
    // element commands only.
    const int count = int(Elements(fPart, fMeasure, fStaff, fVoice).size());
    switch (command) {
    case mncNextElement:
        if (fElement + 1 < count) {
            ++fElement;
            return mnrMoved;
        }
        return MoveTo(fPart, fMeasure + 1, fStaff, false) ? mnrMoved
                                                          : Refuse(QStringLiteral("end_of_score"));
    case mncPreviousElement:
        if (fElement > 0) {
            --fElement;
            return mnrMoved;
        }
        // Going backwards enters the previous measure at its last element, so stepping back
        // retraces the way forward.
        return MoveTo(fPart, fMeasure - 1, fStaff, true) ? mnrMoved
                                                         : Refuse(QStringLiteral("start_of_score"));
    case mncStaffUp:
        // The staff is tested before the move because MoveTo would clamp staff 0 to 1 and report a
        // move that didn't happen.
        return fStaff > 1 && MoveTo(fPart, fMeasure, fStaff - 1, false)
                   ? mnrMoved
                   : Refuse(QStringLiteral("no_staff_above"));
    case mncStaffDown:
        return fStaff < part.Staves && MoveTo(fPart, fMeasure, fStaff + 1, false)
                   ? mnrMoved
                   : Refuse(QStringLiteral("no_staff_below"));
    case mncNextMeasure:
        return MoveTo(fPart, fMeasure + 1, fStaff, false) ? mnrMoved
                                                          : Refuse(QStringLiteral("last_measure"));
    case mncPreviousMeasure:
        return MoveTo(fPart, fMeasure - 1, fStaff, false) ? mnrMoved
                                                          : Refuse(QStringLiteral("first_measure"));
    case mncFirstInMeasure:
        fElement = 0;
        return mnrMoved;
    case mncLastInMeasure:
        fElement = qMax(0, count - 1);
        return mnrMoved;
    case mncNextParallel:
    case mncPreviousParallel: {
        const QList<int> starts = ParallelStarts(fPart);
        // Steps from the parallel that holds the current measure. With starts 0, 4 and 9 and the
        // position in measure 6, next goes to 9 and previous to 0, not to the start of the current
        // parallel at 4.
        const int target = ParallelOf(fPart, fMeasure) + (command == mncNextParallel ? 1 : -1);
        if (target < 0 || target >= starts.size()) {
            return Refuse(command == mncNextParallel ? QStringLiteral("last_parallel")
                                                     : QStringLiteral("first_parallel"));
        }
        MoveTo(fPart, starts.at(target), fStaff, false);
        return mnrMoved;
    }
    case mncStart:
        MoveTo(fPart, 0, fStaff, false);
        return mnrMoved;
    case mncEnd:
        MoveTo(fPart, measures - 1, fStaff, true);
        return mnrMoved;
    case mncGoToMeasure: {
        // A measure by its printed number first, else by its place.
        for (int m = 0; m < measures; ++m) {
            // Numbers are compared as text, so a measure numbered "12a" is not found by 12. In a
            // score that opens with a measure "0", asking for 1 reaches the second measure.
            if (part.Measures.at(m).Number == QString::number(argument)) {
                MoveTo(fPart, m, fStaff, false);
                return mnrMoved;
            }
        }
        // The place counts from 1, so 5 means index 4. An argument of 0 or less becomes a negative
        // index, which MoveTo refuses.
        return MoveTo(fPart, argument - 1, fStaff, false) ? mnrMoved
                                                          : Refuse(QStringLiteral("no_measure"));
    }
    case mncGoToLine:
    case mncGoToParallel:
    case mncGoToPage: {
        const QList<int> starts = ParallelStarts(fPart);
        const int perParallel = qMax(1, part.Staves);
        int parallel = argument - 1;
        if (command == mncGoToLine) {
            parallel = (argument - 1) / perParallel;
        } else if (command == mncGoToPage) {
            parallel = (argument - 1) * LinesPerPage / perParallel;
        }
        if (argument < 1 || parallel >= starts.size()) {
            return Refuse(command == mncGoToPage   ? QStringLiteral("no_page")
                          : command == mncGoToLine ? QStringLiteral("no_line")
                                                   : QStringLiteral("no_parallel"));
        }
        MoveTo(fPart, starts.at(parallel), fStaff, false);
        return mnrMoved;
    }
    case mncNextPart:
        // Keeps the measure where possible and falls back to the last one of a shorter part. After
        // the last part the size test avoids reading a part that isn't there, and MoveTo then
        // refuses.
        return MoveTo(fPart + 1,
                      qMin(fMeasure, int(fScore->Parts.size() > fPart + 1
                                             ? fScore->Parts.at(fPart + 1).Measures.size() - 1
                                             : 0)),
                      1, false)
                   ? mnrMoved
                   : Refuse(QStringLiteral("last_part"));
    case mncPreviousPart:
        // This test must come first, since the arguments of MoveTo already read the previous part.
        return fPart > 0
                       && MoveTo(
                           fPart - 1,
                           qMin(fMeasure, int(fScore->Parts.at(fPart - 1).Measures.size() - 1)), 1,
                           false)
                   ? mnrMoved
                   : Refuse(QStringLiteral("first_part"));
    case mncNextVoice:
    case mncPreviousVoice: {
        const QList<int> voices = Voices(fPart, fMeasure, fStaff);
        // When the current voice is absent from this measure, indexOf gives -1: next then selects
        // the first voice, and previous is refused.
        const int index = int(voices.indexOf(fVoice)) + (command == mncNextVoice ? 1 : -1);
        if (index < 0 || index >= voices.size()) {
            return Refuse(command == mncNextVoice ? QStringLiteral("last_voice")
                                                  : QStringLiteral("first_voice"));
        }
        fVoice = voices.at(index);
        fElement = 0;
        return mnrMoved;
    }
    case mncReportTempo:
        fMessage = fTexts.Text(QStringLiteral("tempo"), QString::number(Tempo()))
                   + QStringLiteral(", ")
                   + fTexts.Text(QStringLiteral("measure"), part.Measures.at(fMeasure).Number);
        // The answer is in the message. This result points the caller to Message(), and the
        // position is unchanged.
        return mnrRefused;
    default:
        return mnrNothing;
    }
}

QString TMusicNavigator::Braille()
{
    return fWriter.MeasureBraille(fScore->Parts.at(fPart), fMeasure, fStaff);
}

QString TMusicNavigator::Text() const
{
    const TMusicPart &part = fScore->Parts.at(fPart);
    const TMusicMeasure &measure = part.Measures.at(fMeasure);
    QStringList words;
    words.append(fTexts.Text(QStringLiteral("measure"), measure.Number));
    const QList<int> elements = Elements(fPart, fMeasure, fStaff, fVoice);
    if (elements.isEmpty()) {
        words.append(fTexts.Text(QStringLiteral("empty")));
        return words.join(QStringLiteral(", "));
    }
    const int index = elements.at(qBound(0, fElement, int(elements.size()) - 1));
    const TMusicElement &note = measure.Elements.at(index);
    if (fOptions.Flag(QStringLiteral("nav_report_beat_position"))) {
        // The onset of the element in the measure, in beats from 1.
        int position = 0;
        // Replays the durations of all voices and staves before the element, as backups refer to
        // that common cursor. Chord members and grace notes take no time of their own.
        for (int i = 0; i < index; ++i) {
            const TMusicElement &e = measure.Elements.at(i);
            if (e.Kind == mekBackup) {
                position -= e.Duration;
            } else if (e.Kind == mekForward || (e.Kind == mekNote && !e.Chord && !e.Grace)) {
                position += e.Duration;
            }
        }
        const int beatDivisions = qMax(1, measure.Divisions);
        // A beat is a quarter note here, and fractions are dropped. With 2 divisions and an onset
        // of 3, the result is 3 / 2 + 1 = 2.
        words.append(
            fTexts.Text(QStringLiteral("beat"), QString::number(position / beatDivisions + 1)));
    }
    // Describes one note or rest. The value is left out for further chord members, which are
    // spoken after the note that already gave it.
    auto describe = [&](const TMusicElement &n, bool withValue) {
        QStringList parts;
        if (withValue) {
            if (n.Dots > 0) {
                parts.append(fTexts.Text(QStringLiteral("dotted")));
            }
            // An element without a type, as whole-measure rests often are in MusicXML, is spoken
            // as whole.
            parts.append(fTexts.Text(n.Type.isEmpty() ? QStringLiteral("whole") : n.Type));
        }
        if (n.Rest) {
            parts.append(fTexts.Text(QStringLiteral("rest")));
            return parts.join(QLatin1Char(' '));
        }
        parts.append(
            fTexts.Text(QStringLiteral("note_") + QLatin1String(StepNames[qBound(0, n.Step, 6)])));
        if (fOptions.Number(QStringLiteral("nav_report_accidental"), 1) != 0 && n.Alter != 0) {
            static const char *const alters[5]
                = {"double_flat", "flat", "", "sharp", "double_sharp"};
            // Alter from -2 to 2 is shifted to the index 0 to 4, so -1 gives "flat". The empty
            // middle entry is never used, as 0 is excluded above.
            parts.append(fTexts.Text(QLatin1String(alters[qBound(-2, n.Alter, 2) + 2])));
        }
        if (fOptions.Number(QStringLiteral("nav_report_octave"), 1) != 0) {
            parts.append(fTexts.Text(QStringLiteral("octave"), QString::number(n.Octave)));
        }
        if (n.TieStart) {
            parts.append(fTexts.Text(QStringLiteral("tied")));
        }
        return parts.join(QLatin1Char(' '));
    };
    words.append(describe(note, true));
    if (fOptions.Number(QStringLiteral("nav_report_chord"), 1) != 0) {
        // Chord members directly follow their first note in the measure, so the first element of
        // another kind ends the chord.
        for (int i = index + 1; i < measure.Elements.size(); ++i) {
            const TMusicElement &next = measure.Elements.at(i);
            if (next.Kind != mekNote || !next.Chord) {
                break;
            }
            words.append(fTexts.Text(QStringLiteral("and")) + QLatin1Char(' ')
                         + describe(next, false));
        }
    }
    return words.join(QStringLiteral(", "));
}

int TMusicNavigator::Tempo() const
{
    const int option = fOptions.Number(QStringLiteral("nav_midi_synth_tempo"), 0);
    if (option > 0) {
        return option;
    }
    // Searches one part to its end before the next, so a mark late in the first part wins over an
    // earlier one in the second.
    for (const TMusicPart &part : fScore->Parts) {
        for (const TMusicMeasure &measure : part.Measures) {
            for (const TMusicElement &element : measure.Elements) {
                if (element.Kind == mekDirection && element.Tempo > 0) {
                    return element.Tempo;
                }
            }
        }
    }
    return 120;
}
