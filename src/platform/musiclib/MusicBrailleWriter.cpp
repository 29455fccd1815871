#include "platform/musiclib/MusicBrailleWriter.h"

#include <QHash>
#include <QMap>
#include <QPair>
#include <QSet>
#include <QStringList>
#include <algorithm>
#include <tuple>

namespace {

const QChar Blank(0x2800);

// A Braille cell from its dots written as digits ("145").
QChar Cell(const char *dots)
{
    char16_t bits = 0;
    for (const char *d = dots; *d; ++d) {
        if (*d >= '1' && *d <= '8') {
            bits |= char16_t(1u << (*d - '1'));
        }
    }
    return QChar(char16_t(0x2800 + bits));
}

// Cells from dot groups joined by '-' ("126-13-3"). The signs are string literals, so their
// cells are kept by address: a score asks for the same few signs many thousand times.
QString Cells(const char *dotGroups)
{
    thread_local QHash<const char *, QString> cache;
    const auto found = cache.constFind(dotGroups);
    if (found != cache.constEnd()) {
        return *found;
    }
    QString cells;
    const QList<QByteArray> groups = QByteArray(dotGroups).split('-');
    for (const QByteArray &group : groups) {
        cells += Cell(group.constData());
    }
    cache.insert(dotGroups, cells);
    return cells;
}

const char *const StepDots[7] = {"145", "15", "124", "1245", "125", "24", "245"};
const char *const UpperDigitDots[10]
    = {"245", "1", "12", "14", "145", "15", "124", "1245", "125", "24"};
const char *const LowerDigitDots[10]
    = {"356", "2", "23", "25", "256", "26", "235", "2356", "236", "35"};
const char *const OctaveDots[9] = {"4-4", "4", "45", "456", "5", "46", "56", "6", "6-6"};
// Interval signs by the interval less one, modulo the octave: octave, 2nd .. 7th.
const char *const IntervalDots[7] = {"36", "34", "346", "3456", "35", "356", "25"};

QString Digits(const QString &number, const char *const *table)
{
    QString cells;
    for (const QChar c : number) {
        if (c.isDigit()) {
            cells += Cell(table[c.digitValue()]);
        }
    }
    return cells;
}

QString NumericUpper(int number)
{
    return Cells("3456") + Digits(QString::number(number), UpperDigitDots);
}

// Value families: 0 eighth/128th, 1 quarter/64th, 2 half/32nd, 3 whole/16th.
int ValueFamily(const QString &type, int duration, int divisions)
{
    static const QHash<QString, int> families = {
        {QStringLiteral("breve"), 3},   {QStringLiteral("whole"), 3},  {QStringLiteral("half"), 2},
        {QStringLiteral("quarter"), 1}, {QStringLiteral("eighth"), 0}, {QStringLiteral("16th"), 3},
        {QStringLiteral("32nd"), 2},    {QStringLiteral("64th"), 1},   {QStringLiteral("128th"), 0},
    };
    const auto found = families.constFind(type);
    if (found != families.constEnd()) {
        return *found;
    }
    // Without a type the duration decides, in quarter notes.
    const double quarters = divisions > 0 ? double(duration) / divisions : 1.0;
    if (quarters >= 4) {
        return 3;
    }
    if (quarters >= 2) {
        return 2;
    }
    if (quarters >= 1) {
        return 1;
    }
    if (quarters >= 0.5) {
        return 0;
    }
    return quarters >= 0.25 ? 3 : 2;
}

QString NoteCell(int step, int family)
{
    QByteArray dots(StepDots[qBound(0, step, 6)]);
    if (family == 1 || family == 3) {
        dots += '6';
    }
    if (family == 2 || family == 3) {
        dots += '3';
    }
    return QString(Cell(dots.constData()));
}

QString RestCell(int family)
{
    static const char *const rests[4] = {"1346", "1236", "136", "134"};
    return Cells(rests[qBound(0, family, 3)]);
}

QString AccidentalCells(const QString &accidental)
{
    static const QHash<QString, const char *> signs = {
        {QStringLiteral("sharp"), "146"},
        {QStringLiteral("flat"), "126"},
        {QStringLiteral("natural"), "16"},
        {QStringLiteral("double-sharp"), "146-146"},
        {QStringLiteral("sharp-sharp"), "146-146"},
        {QStringLiteral("flat-flat"), "126-126"},
        {QStringLiteral("natural-sharp"), "16-146"},
        {QStringLiteral("natural-flat"), "16-126"},
        // Quarter tones: dot 4 before the sign for a quarter step, dots 456 for three.
        {QStringLiteral("quarter-sharp"), "4-146"},
        {QStringLiteral("three-quarters-sharp"), "456-146"},
        {QStringLiteral("quarter-flat"), "4-126"},
        {QStringLiteral("three-quarters-flat"), "456-126"},
    };
    const auto found = signs.constFind(accidental);
    return found == signs.constEnd() ? QString() : Cells(*found);
}

QString OctaveCells(int octave)
{
    return Cells(OctaveDots[qBound(0, octave, 8)]);
}

int Diatonic(int step, int octave)
{
    return octave * 7 + step;
}

QString KeyCells(int fifths)
{
    const int count = qAbs(fifths);
    if (count == 0) {
        return QString();
    }
    const QString sign = Cells(fifths > 0 ? "146" : "126");
    if (count <= 3) {
        return sign.repeated(count);
    }
    return NumericUpper(count) + sign;
}

QString TimeCells(const TMusicAttributes &attributes)
{
    if (attributes.TimeSymbol == QLatin1String("common")) {
        return Cells("46-14");
    }
    if (attributes.TimeSymbol == QLatin1String("cut")) {
        return Cells("456-14");
    }
    return NumericUpper(attributes.Beats)
           + Digits(QString::number(attributes.BeatType), LowerDigitDots);
}

QString ClefCells(const TMusicClef &clef)
{
    if (clef.Sign == QLatin1String("G")) {
        return Cells("345-34-123");
    }
    if (clef.Sign == QLatin1String("F")) {
        return Cells("345-3456-123");
    }
    if (clef.Sign == QLatin1String("C")) {
        return clef.Line == 4 ? Cells("345-346-5-123") : Cells("345-346-123");
    }
    return QString();
}

bool DownwardClef(const TMusicClef &clef)
{
    return clef.Sign != QLatin1String("F");
}

// Dynamics are written letter by letter after the word sign.
QString LetterCells(const QString &letters)
{
    static const QHash<QChar, const char *> letterDots = {
        {QLatin1Char('p'), "1234"}, {QLatin1Char('f'), "124"},  {QLatin1Char('m'), "134"},
        {QLatin1Char('s'), "234"},  {QLatin1Char('z'), "1356"}, {QLatin1Char('r'), "1235"},
        {QLatin1Char('n'), "1345"},
    };
    QString cells;
    for (const QChar c : letters.toLower()) {
        const auto found = letterDots.constFind(c);
        if (found != letterDots.constEnd()) {
            cells += Cell(*found);
        }
    }
    return cells;
}

// Articulations stand before the note (and before its accidental).
QString ArticulationCells(const QString &name)
{
    static const QHash<QString, const char *> signs = {
        {QStringLiteral("staccato"), "236"},         {QStringLiteral("staccatissimo"), "6-236"},
        {QStringLiteral("spiccato"), "6-236"},       {QStringLiteral("detached-legato"), "5-236"},
        {QStringLiteral("tenuto"), "456-236"},       {QStringLiteral("accent"), "46-236"},
        {QStringLiteral("strong-accent"), "56-236"},
    };
    const auto found = signs.constFind(name);
    return found == signs.constEnd() ? QString() : Cells(*found);
}

// Ornaments stand before the note too; they need no octave mark of their own.
QString OrnamentCells(const QString &name)
{
    static const QHash<QString, const char *> signs = {
        {QStringLiteral("trill-mark"), "235"},        {QStringLiteral("turn"), "256"},
        {QStringLiteral("inverted-turn"), "256-123"}, {QStringLiteral("inverted-mordent"), "5-235"},
        {QStringLiteral("mordent"), "5-235-123"},
    };
    const auto found = signs.constFind(name);
    return found == signs.constEnd() ? QString() : Cells(*found);
}

// Fingers 1 to 5 after the note; a change of finger joins two by dots 14.
QString FingeringCells(const QString &fingering)
{
    static const char *const fingers[6] = {"", "1", "12", "123", "2", "13"};
    QString cells;
    for (const QChar c : fingering) {
        if (c.isDigit() && c.digitValue() >= 1 && c.digitValue() <= 5) {
            cells += Cell(fingers[c.digitValue()]);
        } else if (c == QLatin1Char('-') && !cells.isEmpty()) {
            cells += Cell("14");
        }
    }
    return cells;
}

// Repetition of one note in eighths, 16ths, 32nds or 64ths: one to four strokes.
QString TremoloCells(int strokes)
{
    static const char *const signs[4] = {"45-12", "45-123", "45-2", "45-23"};
    return strokes > 0 ? Cells(signs[qBound(1, strokes, 4) - 1]) : QString();
}

// An abbreviated word keeps its points as dot 3, never the literary period.
template <typename TLiterary> QString WordCells(const QString &word, const TLiterary &literary)
{
    QString cells;
    const QStringList parts = word.split(QLatin1Char('.'));
    for (int i = 0; i < parts.size(); ++i) {
        if (!parts.at(i).isEmpty()) {
            cells += literary(parts.at(i));
        }
        if (i + 1 < parts.size()) {
            cells += Cell("3");
        }
    }
    return cells;
}

// A sign or note of a measure. Its octave mark, when needed, goes between Prefix and Body;
// whether it is needed depends on the note before it on the same line, so lines decide.
struct TToken
{
    QString Prefix;
    QString Body;
    bool Pitched = false;
    int Step = 0;
    int Octave = 4;
    bool ResetsOctave = false; // the next note takes an octave mark (clef, in-accord, signature)
    bool ForceOctave = false;  // this token's note takes an octave mark whatever came before
};

struct TMeasureTokens
{
    QList<TToken> Tokens;
    QString Lyrics;
    QMap<int, QString> MoreLyrics; // the other verses, by number
};

struct TPitchState
{
    bool Valid = false;
    int Step = 0;
    int Octave = 4;
};

// The octave rules: the first note of a line or parallel is marked; after it a second or
// third is not, a fourth or fifth is marked when it changes octave, a sixth or more always.
bool NeedsOctave(const TPitchState &prev, int step, int octave)
{
    if (!prev.Valid) {
        return true;
    }
    const int distance = qAbs(Diatonic(step, octave) - Diatonic(prev.Step, prev.Octave));
    if (distance <= 2) {
        return false;
    }
    if (distance <= 4) {
        return octave != prev.Octave;
    }
    return true;
}

QString FinishTokens(const QList<TToken> &tokens, TPitchState &state)
{
    QString text;
    for (const TToken &token : tokens) {
        if (token.ForceOctave) {
            state.Valid = false;
        }
        text += token.Prefix;
        if (token.Pitched) {
            if (NeedsOctave(state, token.Step, token.Octave)) {
                text += OctaveCells(token.Octave);
            }
            state.Valid = true;
            state.Step = token.Step;
            state.Octave = token.Octave;
        }
        text += token.Body;
        if (token.ResetsOctave) {
            state.Valid = false;
        }
    }
    return text;
}

QString Pad(const QString &text, int width)
{
    return text.size() >= width ? text : text + QString(width - text.size(), Blank);
}

} // namespace

struct TMusicBrailleWriter::TImpl
{
    TImpl(const TMusicOptionSet &options, const TLiteraryEvent &literary)
        : Options(options)
        , Literary(literary)
    {
        Width = qMax(10, options.Number(QStringLiteral("opt_braille_line_width"), 40));
    }

    const TMusicOptionSet &Options;
    const TLiteraryEvent &Literary;
    TTableLiteraryEvent TableLiterary;
    int Width = 40;

    // Per part, before its measures are written.
    const TMusicPart *Part = nullptr;
    QList<TMusicAttributes> Attributes; // in force at each measure
    QList<int> Divisions;
    QHash<QPair<int, int>, QString> SlurSigns; // (measure, element) -> signs after the note
    QHash<QPair<int, int>, QString> SlurOpen;  // bracket signs before the note
    QHash<QPair<int, int>, QString> SlurClose; // bracket signs after it
    QHash<QPair<int, int>, QHash<QString, int>> SignRuns; // doubling, see PrepareDoubling
    QHash<QPair<int, int>, QString> WedgeOpen;            // per staff and voice: last wedge started
    QList<int> ParallelStarts; // first measure of each parallel (or line) written
    QHash<QPair<int, int>, QList<int>> MergedInto; // note -> notes of other voices with it
    QSet<QPair<int, int>> Absorbed;                // notes written inside another voice's chord
    QHash<int, int> RestRuns;                      // first measure of a run of rests -> its length
    QSet<int> InsideRestRun;                       // the other measures of those runs

    bool Show(const char *name) const { return Options.Number(QString::fromLatin1(name), 1) != 0; }

    QString LiteraryText(const QString &text) const
    {
        QString cells = Literary ? Literary(text) : QString();
        cells.replace(QLatin1Char(' '), Blank);
        return cells;
    }

    void PreparePart(const TMusicPart &part)
    {
        Part = &part;
        Attributes.clear();
        Divisions.clear();
        TMusicAttributes current;
        QHash<int, TMusicClef> clefs;
        for (const TMusicMeasure &measure : part.Measures) {
            const TMusicAttributes &given = measure.Attributes;
            if (given.HasKey) {
                current.HasKey = true;
                current.Fifths = given.Fifths;
            }
            if (given.HasTime) {
                current.HasTime = true;
                current.Beats = given.Beats;
                current.BeatType = given.BeatType;
                current.TimeSymbol = given.TimeSymbol;
            }
            for (const auto &clef : given.Clefs) {
                clefs.insert(clef.first, clef.second);
            }
            current.Clefs.clear();
            for (auto it = clefs.constBegin(); it != clefs.constEnd(); ++it) {
                current.Clefs.append({it.key(), it.value()});
            }
            Attributes.append(current);
            Divisions.append(measure.Divisions);
        }
        PrepareVoiceMerge(part);
        PrepareSlurs(part);
        PrepareRestRuns();
    }

    // Voices of one staff in the same rhythm, without rests, are written as chords when the
    // options ask for it: the notes of the later voices join those of the first.
    void PrepareVoiceMerge(const TMusicPart &part)
    {
        MergedInto.clear();
        Absorbed.clear();
        if (!Options.Flag(QStringLiteral("opt_combine_voices_to_chords"))) {
            return;
        }
        for (int m = 0; m < part.Measures.size(); ++m) {
            const QList<TMusicElement> &elements = part.Measures.at(m).Elements;
            QMap<QPair<int, int>, QList<int>> voices; // (staff, voice) -> notes
            for (int e = 0; e < elements.size(); ++e) {
                const TMusicElement &note = elements.at(e);
                if (note.Kind == mekNote && !note.Chord && !note.Grace) {
                    voices[{note.Staff, note.Voice}].append(e);
                }
            }
            QMap<int, QList<QList<int>>> byStaff;
            for (auto it = voices.constBegin(); it != voices.constEnd(); ++it) {
                byStaff[it.key().first].append(it.value());
            }
            for (const QList<QList<int>> &staffVoices : std::as_const(byStaff)) {
                if (staffVoices.size() < 2) {
                    continue;
                }
                const QList<int> &first = staffVoices.first();
                const auto rhythm = [&elements](int e) {
                    const TMusicElement &n = elements.at(e);
                    return std::make_tuple(n.Rest, n.Duration, n.Type, n.Dots, n.TupletActual);
                };
                bool same = true;
                for (const QList<int> &other : staffVoices) {
                    same = same && other.size() == first.size();
                    for (int i = 0; same && i < other.size(); ++i) {
                        same = !elements.at(other.at(i)).Rest
                               && rhythm(other.at(i)) == rhythm(first.at(i));
                    }
                }
                if (!same) {
                    continue;
                }
                for (int v = 1; v < staffVoices.size(); ++v) {
                    for (int i = 0; i < first.size(); ++i) {
                        MergedInto[{m, first.at(i)}].append(staffVoices.at(v).at(i));
                        Absorbed.insert({m, staffVoices.at(v).at(i)});
                    }
                }
            }
        }
    }

    const TMusicElement &ElementAt(const QPair<int, int> &at) const
    {
        return Part->Measures.at(at.first).Elements.at(at.second);
    }

    // Slurs of up to four notes take a slur sign after every note but the last. Longer ones
    // are bracketed (opening bracket before the first note, closing one after the last) or,
    // without brackets, doubled after the first note and closed by a single sign before the
    // last. Between two tied notes the tie alone is written when the options ask for it.
    void PrepareSlurs(const TMusicPart &part)
    {
        SlurSigns.clear();
        SlurOpen.clear();
        SlurClose.clear();
        SignRuns.clear();
        QHash<QPair<int, int>, QList<QPair<int, int>>> sequences; // (staff, voice) -> notes
        for (int m = 0; m < part.Measures.size(); ++m) {
            const QList<TMusicElement> &elements = part.Measures.at(m).Elements;
            for (int e = 0; e < elements.size(); ++e) {
                const TMusicElement &note = elements.at(e);
                if (note.Kind == mekNote && !note.Chord && !note.Rest) {
                    sequences[{note.Staff, note.Voice}].append({m, e});
                }
            }
        }
        for (const QList<QPair<int, int>> &sequence : std::as_const(sequences)) {
            PrepareDoubling(sequence);
        }
        if (!Show("opt_show_slur")) {
            return;
        }
        const bool brackets = Show("opt_use_long_slur_bracket");
        const bool doubling = Show("opt_doubling_slur");
        const bool tieOnly = Show("opt_tie_without_slur");
        const bool graceSlur = Show("opt_grace_slur_with_dots_56_14");
        const bool ignoreSame = Show("opt_ignore_same_note_slur");
        for (const QList<QPair<int, int>> &sequence : std::as_const(sequences)) {
            QHash<int, int> open; // slur number -> index of its first note
            for (int index = 0; index < sequence.size(); ++index) {
                const TMusicElement &note = ElementAt(sequence.at(index));
                QList<int> oneNote; // slurs that start and stop on this very note
                for (int number : note.SlurStops) {
                    const auto start = open.constFind(number);
                    if (start == open.constEnd()) {
                        if (note.SlurStarts.contains(number)) {
                            oneNote.append(number);
                            if (!ignoreSame) {
                                SlurSigns[sequence.at(index)] += Cells("14");
                            }
                        }
                        continue;
                    }
                    const int first = *start;
                    open.remove(number);
                    const int count = index - first + 1;
                    if (count < 2) {
                        if (!ignoreSame) {
                            SlurSigns[sequence.at(index)] += Cells("14");
                        }
                        continue;
                    }
                    if (count > 4 && brackets) {
                        SlurOpen[sequence.at(first)] += Cells("56-12");
                        SlurClose[sequence.at(index)] += Cells("45-23");
                    } else if (count > 4 && doubling) {
                        SlurSigns[sequence.at(first)] += Cells("14-14");
                        SlurSigns[sequence.at(index - 1)] += Cells("14");
                    } else {
                        for (int i = first; i < index; ++i) {
                            const TMusicElement &from = ElementAt(sequence.at(i));
                            const TMusicElement &to = ElementAt(sequence.at(i + 1));
                            if (tieOnly && from.TieStart && Show("opt_show_tie")
                                && Diatonic(from.Step, from.Octave)
                                       == Diatonic(to.Step, to.Octave)) {
                                continue;
                            }
                            SlurSigns[sequence.at(i)] += graceSlur && from.Grace && !to.Grace
                                                             ? Cells("56-14")
                                                             : Cells("14");
                        }
                    }
                }
                for (int number : note.SlurStarts) {
                    if (!oneNote.contains(number)) {
                        open.insert(number, index);
                    }
                }
            }
        }
    }

    // The notes of the chord at `e` (the note itself when it has none), written note first:
    // the highest when intervals read downwards, the lowest when upwards.
    QList<const TMusicElement *> ChordNotes(int m, int e) const
    {
        const QList<TMusicElement> &elements = Part->Measures.at(m).Elements;
        const TMusicElement &note = elements.at(e);
        QList<const TMusicElement *> chord{&note};
        const auto gather = [&](int from) {
            for (int c = from + 1; c < elements.size(); ++c) {
                const TMusicElement &next = elements.at(c);
                if (next.Kind != mekNote || !next.Chord) {
                    break;
                }
                chord.append(&next);
            }
        };
        gather(e);
        // Notes of other voices sounding with this one, when voices are combined.
        for (const int other : MergedInto.value({m, e})) {
            chord.append(&elements.at(other));
            gather(other);
        }
        const bool downward = Downward(m, note.Staff);
        std::stable_sort(chord.begin(), chord.end(),
                         [downward](const TMusicElement *a, const TMusicElement *b) {
                             const int da = Diatonic(a->Step, a->Octave);
                             const int db = Diatonic(b->Step, b->Octave);
                             return downward ? da > db : da < db;
                         });
        return chord;
    }

    // The intervals of a chord as the pattern doubling compares: empty when the chord has
    // none or needs an octave mark inside, which breaks doubling.
    QString IntervalPattern(int m, int e, bool firstOnly) const
    {
        const QList<const TMusicElement *> chord = ChordNotes(m, e);
        QStringList pattern;
        for (int i = 1; i < chord.size(); ++i) {
            const int distance = qAbs(Diatonic(chord.at(i)->Step, chord.at(i)->Octave)
                                      - Diatonic(chord.first()->Step, chord.first()->Octave));
            const int step = qAbs(Diatonic(chord.at(i)->Step, chord.at(i)->Octave)
                                  - Diatonic(chord.at(i - 1)->Step, chord.at(i - 1)->Octave));
            if (distance == 0 || distance > 7 || (i > 1 && step >= 7)) {
                return QString();
            }
            pattern.append(QString::number(distance));
            if (firstOnly) {
                break;
            }
        }
        return pattern.join(QLatin1Char(','));
    }

    // Doubling: in a run of four or more notes (or groups) with the same sign, the sign is
    // written twice at the first, left out inside and written once at the last. Runs are
    // found for articulations, trills, tuplets and intervals as the options allow; 1 marks
    // the first of a run, 2 the ones inside, 3 the last.
    void PrepareDoubling(const QList<QPair<int, int>> &sequence)
    {
        const bool articulations = Show("opt_doubling_articulation");
        const bool trills = Show("opt_doubling_trill_mark");
        const bool intervals = Show("opt_doubling_interval");
        const bool samePattern = Show("opt_doubling_chord_same_intervals");
        const QPair<int, int> none(-1, -1);
        PrepareRuns(sequence, [&](const QPair<int, int> &at) {
            QStringList keys;
            const TMusicElement &note = ElementAt(at);
            if (articulations) {
                for (const QString &name : note.Articulations) {
                    if (!ArticulationCells(name).isEmpty()) {
                        keys.append(name);
                    }
                }
            }
            if (trills && note.Ornaments.contains(QLatin1String("trill-mark"))) {
                keys.append(QStringLiteral("trill-mark"));
            }
            if (intervals) {
                const QString pattern = IntervalPattern(at.first, at.second, !samePattern);
                if (!pattern.isEmpty()) {
                    keys.append(QStringLiteral("intervals:") + pattern);
                }
            }
            return keys;
        });
        if (!Show("opt_doubling_tuplet")) {
            return;
        }
        // Tuplet signs are doubled over consecutive groups of the same kind: the group starts,
        // with a break wherever a note outside a group comes between.
        QList<QPair<int, int>> groups;
        for (const QPair<int, int> &at : sequence) {
            const TMusicElement &note = ElementAt(at);
            if (note.TupletActual <= 0) {
                groups.append(none);
            } else if (note.TupletStart) {
                groups.append(at);
            }
        }
        PrepareRuns(groups, [&](const QPair<int, int> &at) {
            return at == none
                       ? QStringList()
                       : QStringList{QStringLiteral("tuplet:%1").arg(ElementAt(at).TupletActual)};
        });
    }

    void PrepareRuns(const QList<QPair<int, int>> &sequence,
                     const std::function<QStringList(const QPair<int, int> &)> &keysOf)
    {
        QHash<QString, int> runStart;
        auto close = [&](const QString &name, int end) {
            const int first = runStart.take(name);
            if (end - first < 4) {
                return;
            }
            for (int i = first; i < end; ++i) {
                SignRuns[sequence.at(i)][name] = i == first ? 1 : i + 1 == end ? 3 : 2;
            }
        };
        for (int index = 0; index <= sequence.size(); ++index) {
            const QStringList names
                = index < sequence.size() ? keysOf(sequence.at(index)) : QStringList();
            for (const QString &name : runStart.keys()) {
                if (!names.contains(name)) {
                    close(name, index);
                }
            }
            for (const QString &name : names) {
                if (!runStart.contains(name)) {
                    runStart.insert(name, index);
                }
            }
        }
    }

    // A sign as doubling places it: twice at the first of its run, not inside, once at the
    // last; as it is outside runs.
    QString Doubled(int m, int e, const QString &key, const QString &sign) const
    {
        const auto run = SignRuns.constFind({m, e});
        if (run == SignRuns.constEnd() || !run->contains(key)) {
            return sign;
        }
        const int place = run->value(key);
        return place == 1 ? sign + sign : place == 2 ? QString() : sign;
    }

    TMusicClef ClefOf(int measure, int staff) const
    {
        for (const auto &clef : Attributes.at(measure).Clefs) {
            if (clef.first == staff) {
                return clef.second;
            }
        }
        return staff >= 2 ? TMusicClef{QStringLiteral("F"), 4} : TMusicClef{QStringLiteral("G"), 2};
    }

    bool Downward(int measure, int staff) const
    {
        // The direction the score information gives a staff comes first.
        const QString given = Part->StaffBraille.value(staff).IntervalDirection;
        if (given == QLatin1String("up")) {
            return false;
        }
        if (given == QLatin1String("down")) {
            return true;
        }
        const int direction = Options.Number(QStringLiteral("opt_interval_direction"), 0);
        if (direction == 1) {
            return true;
        }
        if (direction == 2) {
            return false;
        }
        return DownwardClef(ClefOf(measure, staff));
    }

    // The sign of a direction. `forcesOctave` is set for signs made of letters (dynamics,
    // words, metronome marks): the note after them is marked with its octave again.
    // `letters` is set when the sign ends in letters (a sign with dots 1, 2 or 3 after it then
    // needs dot 3 first); `longText` for a text of three words or more, which stands apart.
    QString DirectionSign(const TMusicElement &direction, int staff, QString *wedgeStop,
                          bool *forcesOctave, bool *letters, bool *longText)
    {
        *letters = false;
        *longText = false;
        if (!direction.Dynamics.isEmpty() && Show("opt_show_dynamics")) {
            *forcesOctave = true;
            *letters = true;
            return Cells("345") + LetterCells(direction.Dynamics);
        }
        if (!direction.Words.isEmpty()) {
            // Words with a tempo of their own are the tempo text, switched on its own.
            if (!Show(direction.Tempo > 0 ? "opt_show_tempo_text" : "opt_show_words")) {
                return QString();
            }
            *forcesOctave = true;
            const auto literary = [this](const QString &text) { return LiteraryText(text); };
            const QStringList words
                = direction.Words.simplified().toLower().split(QLatin1Char(' '));
            if (words.size() > 2) {
                // A longer text stands between two word signs and apart from the music.
                QString cells;
                for (const QString &word : words) {
                    cells += (cells.isEmpty() ? QString() : QString(Blank))
                             + WordCells(word, literary);
                }
                *longText = true;
                return Cells("345") + cells + Cells("345") + Blank;
            }
            // One or two words: each after a word sign, joined to the music.
            QString cells;
            for (const QString &word : words) {
                cells += Cells("345") + WordCells(word, literary);
            }
            *letters = true;
            return cells;
        }
        if (!direction.MetronomeUnit.isEmpty() && !direction.PerMinute.isEmpty()) {
            if (!Show("opt_show_metronome")) {
                return QString();
            }
            // The beat unit as a note C of its value, the equals sign and the number.
            *forcesOctave = true;
            return NoteCell(0, ValueFamily(direction.MetronomeUnit, 1, 1))
                   + Cells("3").repeated(direction.MetronomeDots) + Cells("2356") + Cells("3456")
                   + Digits(direction.PerMinute, UpperDigitDots) + Blank;
        }
        if (!direction.Wedge.isEmpty() && Show("opt_show_wedge")) {
            const QPair<int, int> key(staff, 0);
            if (direction.Wedge == QLatin1String("crescendo")) {
                WedgeOpen.insert(key, direction.Wedge);
                return Cells("345-14");
            }
            if (direction.Wedge == QLatin1String("diminuendo")) {
                WedgeOpen.insert(key, direction.Wedge);
                return Cells("345-256");
            }
            if (direction.Wedge == QLatin1String("stop") && wedgeStop) {
                *wedgeStop = WedgeOpen.take(key) == QLatin1String("diminuendo") ? Cells("345-35")
                                                                                : Cells("345-25");
            }
            return QString();
        }
        if (!direction.Pedal.isEmpty()) {
            if (!Show("opt_show_pedal")) {
                return QString();
            }
            // Pedal down before the note it goes with; pedal up after the note it ends on.
            if (direction.Pedal == QLatin1String("stop") && wedgeStop) {
                *wedgeStop = Cells("456-14");
                return QString();
            }
            if (direction.Pedal == QLatin1String("change") && wedgeStop) {
                *wedgeStop = Cells("456-14");
            }
            return Cells("126-14");
        }
        if (!direction.Rehearsal.isEmpty()) {
            if (!Show("opt_show_rehearsal")) {
                return QString();
            }
            // A rehearsal letter or number as a word, apart from the music.
            *forcesOctave = true;
            return Cells("345") + LiteraryText(direction.Rehearsal.simplified()) + Cells("3")
                   + Blank;
        }
        if (direction.Segno) {
            return Cells("346");
        }
        if (direction.Coda) {
            return Cells("346-123");
        }
        return QString();
    }

    // The token of a note or rest with the chord notes that follow it. `wholeMeasure`: the
    // rest fills its measure alone and is written as the whole rest whatever its value.
    TToken NoteToken(int m, int e, const QList<TMusicElement> &elements, int staff,
                     bool wholeMeasure)
    {
        const TMusicElement &note = elements.at(e);
        const int divisions = Divisions.at(m);
        TToken token;
        if (note.TupletStart && note.TupletActual > 0) {
            token.Prefix += Doubled(
                m, e, QStringLiteral("tuplet:%1").arg(note.TupletActual),
                note.TupletActual == 3
                    ? Cells("23")
                    : Cells("456") + Digits(QString::number(note.TupletActual), LowerDigitDots)
                          + Cells("3"));
        }
        if (note.Grace) {
            // The short appoggiatura (printed with a stroke) and the long one.
            token.Prefix += note.GraceSlash ? Cells("5-26") : Cells("26");
        }
        const bool measureRest = note.Rest && (note.MeasureRest || wholeMeasure);
        const int family = measureRest ? 3 : ValueFamily(note.Type, note.Duration, divisions);
        if (note.Rest) {
            token.Body = RestCell(family) + Cells("3").repeated(measureRest ? 0 : note.Dots);
            if (note.Fermata && Show("opt_show_ornaments")) {
                token.Body += Cells("126-123");
            }
            return token;
        }
        // A chord is written as one note and intervals from it: downwards from the highest
        // note, or upwards from the lowest, as the clef or the option says.
        Q_UNUSED(staff)
        const QList<const TMusicElement *> chord = ChordNotes(m, e);
        const TMusicElement &written = *chord.first();
        // The key of the chord's interval run, when doubling found one.
        const bool samePattern = Show("opt_doubling_chord_same_intervals");
        const QString intervalKey
            = QStringLiteral("intervals:") + IntervalPattern(m, e, !samePattern);
        QStringList articulations;
        QStringList ornaments;
        QStringList fingerings;
        int tremolo = 0;
        bool breath = false;
        bool fermata = false;
        bool arpeggio = false;
        for (const TMusicElement *n : chord) {
            for (const QString &name : n->Articulations) {
                if (!articulations.contains(name)) {
                    articulations.append(name);
                }
            }
            for (const QString &name : n->Ornaments) {
                if (!ornaments.contains(name)) {
                    ornaments.append(name);
                }
            }
            tremolo = qMax(tremolo, n->Tremolo);
            breath = breath || n->Breath;
            fermata = fermata || n->Fermata;
            arpeggio = arpeggio || n->Arpeggio;
        }
        if (arpeggio && Show("opt_show_arpeggiate")) {
            token.Prefix += Cells("345-13");
        }
        if (Show("opt_show_articulations")) {
            for (const QString &name : articulations) {
                token.Prefix += Doubled(m, e, name, ArticulationCells(name));
            }
        }
        if (Show("opt_show_ornaments")) {
            for (const QString &name : ornaments) {
                token.Prefix += Doubled(m, e, name, OrnamentCells(name));
            }
        }
        if (!written.Bow.isEmpty() && Show("opt_show_bow")) {
            token.Prefix += written.Bow == QLatin1String("up") ? Cells("126-3") : Cells("126-12");
        }
        token.Prefix += NoteAccidental(written);
        token.Pitched = true;
        token.Step = written.Step;
        token.Octave = written.Octave;
        token.Body = NoteCell(written.Step, family) + Cells("3").repeated(note.Dots);
        const bool showFingers = Show("opt_show_fingering");
        if (showFingers) {
            for (const QString &finger : written.Fingerings) {
                token.Body += FingeringCells(finger);
            }
        }
        const bool showTie = Show("opt_show_tie");
        const bool chordTie = chord.size() > 1
                              && std::all_of(chord.begin(), chord.end(),
                                             [](const TMusicElement *n) { return n->TieStart; });
        if (showTie && written.TieStart && !chordTie) {
            token.Body += Cells("4-14");
        } else if (written.LetRing && Show("opt_use_tieletring")) {
            // A let-ring tie is a tie that ends on no note.
            token.Body += Cells("4-14");
        }
        const QString slurs = SlurSigns.value({m, e});
        const bool slurAfterNote = Options.Number(QStringLiteral("opt_slur_in_chord"), 0) == 1;
        if (slurAfterNote && chord.size() > 1) {
            token.Body += slurs;
        }
        for (int i = 1; i < chord.size(); ++i) {
            const TMusicElement &other = *chord.at(i);
            const TMusicElement &before = *chord.at(i - 1);
            const int distance
                = qAbs(Diatonic(other.Step, other.Octave) - Diatonic(written.Step, written.Octave));
            const int step
                = qAbs(Diatonic(other.Step, other.Octave) - Diatonic(before.Step, before.Octave));
            token.Body += NoteAccidental(other);
            // The octave of an interval's note is named for the unison, for a single interval
            // beyond the octave, and, among several, where two neighbours are an octave or
            // more apart.
            if (distance == 0 || (i == 1 && distance > 7) || (i > 1 && step >= 7)) {
                token.Body += OctaveCells(other.Octave);
            }
            const QString sign = Cells(IntervalDots[distance % 7]);
            token.Body += samePattern || i == 1 ? Doubled(m, e, intervalKey, sign) : sign;
            if (showFingers) {
                for (const QString &finger : other.Fingerings) {
                    token.Body += FingeringCells(finger);
                }
            }
            if (showTie && other.TieStart && !chordTie) {
                token.Body += Cells("4-14");
            }
        }
        if (showTie && chordTie) {
            token.Body += Cells("46-14");
        }
        if (tremolo > 0 && Show("opt_show_ornaments")) {
            token.Body += TremoloCells(tremolo);
        }
        if (fermata && Show("opt_show_ornaments")) {
            token.Body += Cells("126-123");
        }
        if ((written.Glissando && Show("opt_show_glissando"))
            || (written.Slide && Show("opt_show_slide"))) {
            token.Body += Cells("4-1");
        }
        if (!slurAfterNote || chord.size() < 2) {
            token.Body += slurs;
        }
        token.Prefix = SlurOpen.value({m, e}) + token.Prefix;
        token.Body += SlurClose.value({m, e});
        if (breath && Show("opt_show_articulations")) {
            token.Body += Cells("345-2");
        }
        return token;
    }

    // The accidental of a note as printed. A note tied over from the one before keeps it only
    // when the options ask for it to be restated.
    QString NoteAccidental(const TMusicElement &note) const
    {
        if (note.TieStop && !Options.Flag(QStringLiteral("opt_restate_accidental_tied_note"))) {
            return QString();
        }
        return AccidentalCells(note.Accidental);
    }

    static QString CountedSign(int count, const char *dots)
    {
        return count <= 3 ? Cells(dots).repeated(count) : NumericUpper(count) + Cells(dots);
    }

    // A change of key: naturals cancel the sharps or flats the new key drops; going from
    // sharps to flats (or back) or to no signature always cancels, a key with fewer of the
    // same kind cancels only when the options ask for it.
    QString KeyChangeCells(int before, int given) const
    {
        if (given == 0) {
            return CountedSign(qAbs(before), "16");
        }
        if (before != 0 && (before > 0) != (given > 0)) {
            return CountedSign(qAbs(before), "16") + KeyCells(given);
        }
        if (qAbs(given) < qAbs(before)
            && !Options.Flag(QStringLiteral("opt_state_keysign_without_cancel"))) {
            return CountedSign(qAbs(before) - qAbs(given), "16") + KeyCells(given);
        }
        return KeyCells(given);
    }

    // The printed page number shows on a line of its own (right, centre or left) rather than
    // inline with the music.
    bool PageNumberOnOwnLine() const
    {
        const int mode = Options.Number(QStringLiteral("opt_show_page_number"), 0);
        return mode >= 1 && mode <= 3;
    }

    // The sign of a new print page at measure `m`, with its number unless numbers are off;
    // empty when no page starts there or page breaks are not indicated.
    QString PrintPageCells(int m) const
    {
        if (m <= 0 || !Part->Measures.at(m).NewPage
            || !Options.Flag(QStringLiteral("opt_page_break_at_the_end"))) {
            return QString();
        }
        int number = Part->Measures.at(m).PageNumber;
        if (number <= 0) {
            number = Options.Number(QStringLiteral("opt_page_number_starts"), 1);
            for (int i = 1; i <= m; ++i) {
                number += Part->Measures.at(i).NewPage ? 1 : 0;
            }
        }
        QString cells = SymbolCells(Options.Text(QStringLiteral("opt_page_indicator")));
        if (Options.Number(QStringLiteral("opt_show_page_number"), 0) != 0) {
            cells += NumericUpper(number);
        }
        return cells;
    }

    // The length of a measure by its time signature, in divisions; 0 without one.
    int MeasureLength(int m) const
    {
        const TMusicAttributes &attributes = Attributes.at(m);
        if (!attributes.HasTime || attributes.BeatType <= 0) {
            return 0;
        }
        return Divisions.at(m) * attributes.Beats * 4 / attributes.BeatType;
    }

    // Whether the note at `e` is a rest that fills the measure alone in its voice.
    bool FillsMeasure(int m, int e) const
    {
        const QList<TMusicElement> &elements = Part->Measures.at(m).Elements;
        const TMusicElement &rest = elements.at(e);
        if (!rest.Rest) {
            return false;
        }
        if (!rest.MeasureRest) {
            const int length = MeasureLength(m);
            if (length <= 0 || rest.Duration < length) {
                return false;
            }
        }
        for (int i = 0; i < elements.size(); ++i) {
            const TMusicElement &other = elements.at(i);
            if (i != e && other.Kind == mekNote && other.Staff == rest.Staff
                && other.Voice == rest.Voice && !other.Grace) {
                return false;
            }
        }
        return true;
    }

    // A measure of one staff that holds nothing but a rest filling it, with no signs before
    // or after: such measures in a row are written as one.
    bool IsPlainRestMeasure(int m) const
    {
        const TMusicMeasure &measure = Part->Measures.at(m);
        int rests = 0;
        for (int e = 0; e < measure.Elements.size(); ++e) {
            const TMusicElement &element = measure.Elements.at(e);
            if (element.Kind == mekDirection) {
                return false;
            }
            if (element.Kind == mekNote) {
                if (!FillsMeasure(m, e) || element.Fermata) {
                    return false;
                }
                ++rests;
            }
        }
        return rests == 1;
    }

    // Runs of measures of rest in a one-staff part: the first measure of each run of two or
    // more, with its length. Key, time or clef changes, bar lines and endings break a run.
    void PrepareRestRuns()
    {
        RestRuns.clear();
        InsideRestRun.clear();
        if (qMax(1, Part->Staves) > 1) {
            return;
        }
        const int count = int(Part->Measures.size());
        for (int m = 0; m < count;) {
            if (!IsPlainRestMeasure(m)) {
                ++m;
                continue;
            }
            int end = m + 1;
            auto breaksAfter = [&](int i) {
                for (const TMusicBarline &barline : Part->Measures.at(i).Barlines) {
                    if (barline.Location != QLatin1String("right") || !barline.Repeat.isEmpty()
                        || !barline.Ending.isEmpty()
                        || (!barline.Style.isEmpty()
                            && barline.Style != QLatin1String("regular"))) {
                        return true;
                    }
                }
                return false;
            };
            while (end < count && !breaksAfter(end - 1) && IsPlainRestMeasure(end)) {
                const TMusicMeasure &next = Part->Measures.at(end);
                if (next.Attributes.HasKey || next.Attributes.HasTime
                    || !next.Attributes.Clefs.isEmpty() || !next.Barlines.isEmpty()
                    || next.MultipleRest > 0) {
                    break;
                }
                ++end;
            }
            if (end - m >= 2) {
                RestRuns.insert(m, end - m);
                for (int i = m + 1; i < end; ++i) {
                    InsideRestRun.insert(i);
                }
            }
            m = end;
        }
    }

    TMeasureTokens MeasureTokens(int m, int staff, bool firstOfPart)
    {
        const TMusicMeasure &measure = Part->Measures.at(m);
        TMeasureTokens result;
        QList<TToken> lead;
        auto repeatStart = [](bool forced) {
            TToken token{Cells("126-2356"), {}, false, 0, 4, true};
            token.ForceOctave = forced;
            return token;
        };
        for (const TMusicBarline &barline : measure.Barlines) {
            if (barline.Location != QLatin1String("left")) {
                continue;
            }
            if (barline.Repeat == QLatin1String("forward")) {
                lead.append(repeatStart(false));
            }
            if (!barline.Ending.isEmpty() && barline.EndingType == QLatin1String("start")) {
                // Every number of the ending, after one number sign; the first note after it
                // takes its octave mark.
                lead.append(TToken{
                    Cells("3456") + Digits(barline.Ending, LowerDigitDots), {}, false, 0, 4, true});
            }
        }
        // Signature changes stand apart, with a space after them; the first measure's
        // signatures head the part instead.
        if (!firstOfPart && m > 0) {
            const TMusicAttributes &before = Attributes.at(m - 1);
            const TMusicAttributes &given = measure.Attributes;
            QString signature;
            if (given.HasKey && given.Fifths != before.Fifths) {
                signature += KeyChangeCells(before.Fifths, given.Fifths);
            }
            if (given.HasTime
                && (given.Beats != before.Beats || given.BeatType != before.BeatType
                    || given.TimeSymbol != before.TimeSymbol)) {
                signature += TimeCells(given);
            }
            if (!signature.isEmpty()) {
                lead.append(TToken{signature + Blank, {}, false, 0, 4, true});
            }
        }
        if (staff == 1) {
            // A new print page the reader is told of where it falls.
            const QString page = PrintPageCells(m);
            if (!page.isEmpty() && !PageNumberOnOwnLine()) {
                lead.prepend(TToken{page + Blank, {}, false, 0, 4, true});
            }
            // An instrument change named in the score information.
            if (!measure.BrailleInstrumentName.trimmed().isEmpty()) {
                lead.append(
                    TToken{measure.BrailleInstrumentName.trimmed() + Blank, {}, false, 0, 4, true});
            }
        }
        const bool showClefs = Show("opt_show_clef");
        if (showClefs) {
            for (const auto &clef : measure.Attributes.Clefs) {
                if (clef.first == staff && clef.second.Position == 0
                    && !ClefCells(clef.second).isEmpty()) {
                    lead.append(TToken{ClefCells(clef.second), {}, false, 0, 4, true});
                }
            }
        }

        QList<int> voices;
        QHash<int, QList<TToken>> voiceTokens;
        QString pending;
        bool pendingForces = false;
        bool pendingLetters = false;
        QString lastStop;              // the hairpin end just written
        TToken *stopOwner = nullptr;   // the note it follows, or none when it waits in `pending`
        QMap<int, QStringList> verses; // lyric words by verse number
        QHash<int, QString> verseNames;
        bool lyricsShown = Show("opt_show_lyric");
        TToken *last = nullptr;
        // Bar lines and clefs printed inside the measure stand where they are printed.
        auto midMeasureSigns = [&](int e) {
            for (const TMusicBarline &barline : measure.Barlines) {
                if (barline.Location != QLatin1String("middle") || barline.Position != e) {
                    continue;
                }
                if (barline.Repeat == QLatin1String("forward")) {
                    pending += Cells("126-2356");
                    pendingForces = true;
                } else if (barline.Repeat == QLatin1String("backward")) {
                    // The measure goes on after the repeat: the music hyphen joins it.
                    pending += Cells("126-23-5") + Blank;
                    pendingForces = true;
                } else if (barline.Style == QLatin1String("light-light")) {
                    pending += Cells("126-13-3-5") + Blank;
                    pendingForces = true;
                }
            }
            if (!showClefs) {
                return;
            }
            for (const auto &clef : measure.Attributes.Clefs) {
                if (clef.first == staff && clef.second.Position == e && e > 0
                    && !ClefCells(clef.second).isEmpty()) {
                    pending += ClefCells(clef.second);
                    pendingForces = true;
                }
            }
        };
        const int restRun = RestRuns.value(m, 0);
        for (int e = 0; e < measure.Elements.size(); ++e) {
            midMeasureSigns(e);
            const TMusicElement &element = measure.Elements.at(e);
            if (element.Staff != staff) {
                continue;
            }
            if (element.Kind == mekDirection) {
                QString stop;
                bool letters = false;
                bool longText = false;
                const QString sign
                    = DirectionSign(element, staff, &stop, &pendingForces, &letters, &longText);
                // A hairpin's end is left out where a dynamic follows at once.
                if (!sign.isEmpty() && !element.Dynamics.isEmpty() && !lastStop.isEmpty()) {
                    if (stopOwner && stopOwner->Body.endsWith(lastStop)) {
                        stopOwner->Body.chop(lastStop.size());
                    } else if (!stopOwner && pending.endsWith(lastStop)) {
                        pending.chop(lastStop.size());
                    }
                }
                lastStop.clear();
                if (longText && last && pending.isEmpty()) {
                    // A longer text inside a measure parts it with the music hyphen.
                    last->Body += Cells("5") + Blank;
                }
                pending += sign;
                // A sign after letters with dots 1, 2 or 3 could be read as a further letter.
                pendingLetters = letters;
                if (!stop.isEmpty()) {
                    if (last) {
                        last->Body += stop;
                    } else {
                        pending += stop;
                    }
                    lastStop = stop;
                    stopOwner = last;
                }
                continue;
            }
            if (element.Kind != mekNote || element.Chord || Absorbed.contains({m, e})) {
                continue;
            }
            if (!voices.contains(element.Voice)) {
                voices.append(element.Voice);
            }
            TToken token = NoteToken(m, e, measure.Elements, staff, FillsMeasure(m, e));
            if (restRun >= 2 && element.Rest) {
                token.Body = CountedSign(restRun, "134");
            }
            if (pendingLetters && !token.Prefix.isEmpty() && (token.Prefix.at(0).unicode() & 0x7)) {
                pending += Cell("3");
            }
            pendingLetters = false;
            lastStop.clear();
            token.Prefix = pending + token.Prefix;
            token.ForceOctave = token.ForceOctave || pendingForces;
            pending.clear();
            pendingForces = false;
            QList<TToken> &list = voiceTokens[element.Voice];
            list.append(token);
            last = &list.last();
            if (lyricsShown && voices.first() == element.Voice) {
                for (const TMusicLyric &lyric : element.Lyrics) {
                    bool numbered = false;
                    const int verse = qMax(1, lyric.Number.toInt(&numbered));
                    const int key = numbered ? verse : 1;
                    const bool joined = lyric.Syllabic == QLatin1String("begin")
                                        || lyric.Syllabic == QLatin1String("middle");
                    verses[key].append(lyric.Text + (joined ? QStringLiteral("-") : QString()));
                    verseNames.insert(key,
                                      lyric.Number.isEmpty() ? QStringLiteral("1") : lyric.Number);
                }
            }
        }
        midMeasureSigns(int(measure.Elements.size()));
        // Voices in accord: by their numbers, or the highest sounding first.
        if (Options.Number(QStringLiteral("opt_voice_order"), 1) == 1) {
            std::sort(voices.begin(), voices.end());
        } else {
            QHash<int, double> height;
            for (const int voice : std::as_const(voices)) {
                int sum = 0;
                int notes = 0;
                for (const TToken &token : voiceTokens.value(voice)) {
                    if (token.Pitched) {
                        sum += Diatonic(token.Step, token.Octave);
                        ++notes;
                    }
                }
                height.insert(voice, notes > 0 ? double(sum) / notes : -1000.0);
            }
            std::stable_sort(voices.begin(), voices.end(),
                             [&height](int a, int b) { return height.value(a) > height.value(b); });
        }
        result.Tokens = lead;
        for (int i = 0; i < voices.size(); ++i) {
            if (i > 0) {
                // Voices of one staff are written one after another in accord.
                result.Tokens.append(TToken{Cells("126-345"), {}, false, 0, 4, true});
            }
            result.Tokens += voiceTokens.value(voices.at(i));
        }
        if (Options.Flag(QStringLiteral("opt_measure_octave"))) {
            for (TToken &token : result.Tokens) {
                if (token.Pitched) {
                    token.ForceOctave = true;
                    break;
                }
            }
        }
        if (!pending.isEmpty()) {
            result.Tokens.append(TToken{pending, {}, false, 0, 4, pendingForces});
        }
        QString ending;
        for (const TMusicBarline &barline : measure.Barlines) {
            if (barline.Location != QLatin1String("right")) {
                continue;
            }
            if (barline.Repeat == QLatin1String("backward")) {
                ending = Cells("126-23");
            } else if (barline.Style == QLatin1String("light-heavy")) {
                ending = Cells("126-13");
            } else if (barline.Style == QLatin1String("light-light")) {
                ending = Cells("126-13-3");
            }
        }
        if (!ending.isEmpty()) {
            // The first note after a double bar or a repeat is marked with its octave.
            result.Tokens.append(TToken{{}, ending, false, 0, 4, true});
        }
        if (voices.size() > 1 && !result.Tokens.isEmpty()) {
            // After a measure in accord the next note is marked with its octave.
            result.Tokens.last().ResetsOctave = true;
        }
        // Each verse in its own lyric table when the score information gives one.
        for (auto verse = verses.constBegin(); verse != verses.constEnd(); ++verse) {
            QString words;
            for (const QString &word : verse.value()) {
                words += word.endsWith(QLatin1Char('-')) ? word : word + QLatin1Char(' ');
            }
            words = words.trimmed();
            if (words.isEmpty()) {
                continue;
            }
            const QString table = Part->LyricTables.value(verseNames.value(verse.key()));
            const QString cells
                = table.isEmpty() || !TableLiterary
                      ? LiteraryText(words)
                      : QString(TableLiterary(words, table)).replace(QLatin1Char(' '), Blank);
            if (verse.key() == verses.firstKey()) {
                result.Lyrics = cells;
            } else {
                result.MoreLyrics.insert(verse.key(), cells);
            }
        }
        return result;
    }

    // The number of measure `m` as the numbering option asks: counted (1, 2) or as printed
    // (3, 4); with the number sign and upper digits (2, 4) or in lower digits alone (1, 3);
    // inside the opening and closing indicators when the profile gives them. Empty for 0.
    QString MeasureNumberCells(int m) const
    {
        const int mode = Options.Number(QStringLiteral("opt_measure_numbering"), 1);
        if (mode <= 0 || m < 0 || m >= Part->Measures.size()) {
            return QString();
        }
        QString digits;
        if (mode <= 2) {
            // A first measure numbered 0 is an upbeat: counting starts after it.
            const bool upbeat = Part->Measures.first().Number.trimmed() == QLatin1String("0");
            digits = QString::number(m + (upbeat ? 0 : 1));
        } else {
            for (const QChar c : Part->Measures.at(m).Number) {
                if (!c.isDigit()) {
                    break;
                }
                digits += c;
            }
        }
        // Numbers that do not start with digits ("X1") have no Braille number.
        if (digits.isEmpty()) {
            return QString();
        }
        const QString number = mode == 2 || mode >= 4
                                   ? Cells("3456") + Digits(digits, UpperDigitDots)
                                   : Digits(digits, LowerDigitDots);
        return SymbolCells(Options.Text(QStringLiteral("opt_measure_number_open"))) + number
               + SymbolCells(Options.Text(QStringLiteral("opt_measure_number_close")));
    }

    // A sign the profile gives in dot numbers ("5-25", "0" for a blank cell) or as cells.
    static QString SymbolCells(const QString &text)
    {
        const QString trimmed = text.trimmed();
        if (trimmed.isEmpty()) {
            return QString();
        }
        for (const QChar c : trimmed) {
            if (!(c == QLatin1Char('-') || (c >= QLatin1Char('0') && c <= QLatin1Char('8')))) {
                return trimmed;
            }
        }
        QString cells;
        for (const QString &group : trimmed.split(QLatin1Char('-'), Qt::SkipEmptyParts)) {
            cells += Cell(group.toLatin1().constData());
        }
        return cells;
    }

    QString SignatureLine(const TMusicAttributes &attributes) const
    {
        QString signature = KeyCells(attributes.Fifths);
        if (attributes.HasTime) {
            signature += TimeCells(attributes);
        }
        return signature;
    }

    // Text broken into lines of the width: centred (style 0), left (1), right (2), or from the
    // cell positions given for the first and the other lines (3, counted from 1).
    QStringList AlignedLines(const QString &cells, int style, int first, int others) const
    {
        if (style == 3) {
            first = first - 1;
            others = others - 1;
        } else {
            first = others = 0;
        }
        QStringList lines;
        const QStringList words = cells.split(Blank, Qt::SkipEmptyParts);
        QString line;
        int indent = qBound(0, first, Width / 2);
        for (const QString &word : words) {
            const int room = Width - indent;
            if (!line.isEmpty() && line.size() + 1 + word.size() > room) {
                lines.append(QString(indent, Blank) + line);
                indent = qBound(0, others, Width / 2);
                line.clear();
            }
            line += (line.isEmpty() ? QString() : QString(Blank)) + word;
        }
        if (!line.isEmpty()) {
            lines.append(QString(indent, Blank) + line);
        }
        for (QString &text : lines) {
            if (style == 0) {
                const int pad = qMax(0, (Width - int(text.size())) / 2);
                text = QString(pad, Blank) + text;
            } else if (style == 2) {
                text = QString(qMax(0, Width - int(text.size())), Blank) + text;
            }
        }
        return lines;
    }

    QStringList TitleLines(const TMusicScore &score) const
    {
        const QList<QPair<QString, const char *>> kinds = {
            {score.Title, "title"},       {score.MovementTitle, "movement_title"},
            {score.Subtitle, "subtitle"}, {score.Composer, "composer"},
            {score.Arranger, "arranger"}, {score.Lyricist, "lyricist"},
            {score.Rights, "right"},      {score.Source, "source"},
        };
        QList<QPair<QString, const char *>> all = kinds;
        for (const QString &credit : score.Credits) {
            all.append({credit, "credit"});
        }
        // Line breaks inside a text become spaces, or each printed line stays a line.
        const bool joinLines = Show("opt_line_break_to_space");
        QStringList lines;
        for (const auto &kind : all) {
            if (kind.first.trimmed().isEmpty()) {
                continue;
            }
            const QString prefix = QStringLiteral("opt_format_%1_").arg(QLatin1String(kind.second));
            const int style = Options.Number(prefix + QStringLiteral("style"), 0);
            const int first = Options.Number(prefix + QStringLiteral("first"), 0);
            const int others = Options.Number(prefix + QStringLiteral("others"), 0);
            const QStringList printed
                = joinLines ? QStringList{kind.first}
                            : kind.first.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            for (const QString &text : printed) {
                if (!text.trimmed().isEmpty()) {
                    lines += AlignedLines(LiteraryText(text.simplified()), style, first, others);
                }
            }
        }
        return lines;
    }

    int RunoverIndent() const
    {
        return qBound(0, Options.Number(QStringLiteral("opt_runover_line_indent"), 0), 5);
    }

    // Lines longer than the width are broken with the music hyphen, between two signs: never
    // before a sign that belongs to the note before it (a dot, slur, tie, interval, finger
    // or bracket) nor after one that belongs to the note after it (an octave mark or an
    // accidental).
    void AppendLine(QStringList &lines, const QString &line) const
    {
        static const QSet<QChar> after = {
            Cell("14"), Cell("3"),   Cell("34"), Cell("346"), Cell("3456"),
            Cell("35"), Cell("356"), Cell("25"), Cell("36"),  Cell("1"),
            Cell("12"), Cell("123"), Cell("2"),  Cell("13"),  Cell("23"),
        };
        static const QSet<QChar> before = {
            Cell("4"), Cell("45"),  Cell("456"), Cell("5"),  Cell("46"),  Cell("56"),
            Cell("6"), Cell("146"), Cell("126"), Cell("16"), Cell("345"), Cell("26"),
        };
        static const QSet<QChar> intervals = {
            Cell("34"), Cell("346"), Cell("3456"), Cell("35"), Cell("356"), Cell("25"), Cell("36"),
        };
        QString rest = line;
        while (rest.endsWith(Blank)) {
            rest.chop(1);
        }
        while (rest.size() > Width) {
            // A space between measures or words is the best place: no hyphen is needed there.
            const qsizetype space = rest.lastIndexOf(Blank, Width);
            if (space > Width / 2) {
                lines.append(rest.left(space));
                rest = QString(RunoverIndent(), Blank) + rest.mid(space + 1);
                continue;
            }
            // An accidental or octave mark before an interval, and an opening slur bracket,
            // belong to the signs around them too.
            const auto joined = [&](int cut) {
                return after.contains(rest.at(cut)) || before.contains(rest.at(cut - 1))
                       || (cut + 1 < rest.size() && intervals.contains(rest.at(cut + 1)))
                       || (cut >= 2 && rest.mid(cut - 2, 2) == Cells("56-12"));
            };
            int cut = Width - 1;
            while (cut > Width / 2 && joined(cut)) {
                --cut;
            }
            if (cut <= Width / 2) {
                cut = Width - 1;
            }
            lines.append(rest.left(cut) + Cells("5"));
            rest = QString(RunoverIndent(), Blank) + rest.mid(cut);
        }
        lines.append(rest);
    }

    bool HasDirection(int m, const std::function<bool(const TMusicElement &)> &test) const
    {
        for (const TMusicElement &element : Part->Measures.at(m).Elements) {
            if (element.Kind == mekDirection && test(element)) {
                return true;
            }
        }
        return false;
    }

    bool EndsWith(int m, const std::function<bool(const TMusicBarline &)> &test) const
    {
        for (const TMusicBarline &barline : Part->Measures.at(m).Barlines) {
            if (barline.Location == QLatin1String("right") && test(barline)) {
                return true;
            }
        }
        return false;
    }

    // Whether a new parallel (or line, or section) starts at measure `m` by the options:
    // where a print line starts, after a repeat, at a segno, a coda or a rehearsal mark;
    // in section-by-section format also at a print page, after a sectional double bar or a
    // repeat bar, and at a change of key or time.
    bool BreaksBefore(int m, bool sections) const
    {
        if (m <= 0 || m >= Part->Measures.size()) {
            return false;
        }
        const TMusicMeasure &measure = Part->Measures.at(m);
        const auto backward
            = [](const TMusicBarline &b) { return b.Repeat == QLatin1String("backward"); };
        if (Show("opt_new_parallel_new_system") && measure.NewSystem) {
            return true;
        }
        if (Show("opt_new_parallel_repetition") && EndsWith(m - 1, backward)) {
            return true;
        }
        if (Show("opt_new_parallel_segno")
            && HasDirection(m, [](const TMusicElement &d) { return d.Segno; })) {
            return true;
        }
        if (Show("opt_new_parallel_coda")
            && HasDirection(m, [](const TMusicElement &d) { return d.Coda; })) {
            return true;
        }
        if (Show("opt_new_parallel_rehearsal")
            && HasDirection(m, [](const TMusicElement &d) { return !d.Rehearsal.isEmpty(); })) {
            return true;
        }
        if (!sections) {
            return false;
        }
        if (!Options.Flag(QStringLiteral("opt_sbs_ignore_print_page")) && measure.NewPage) {
            return true;
        }
        if (!Options.Flag(QStringLiteral("opt_sbs_ignore_sectional_double_barline"))
            && EndsWith(m - 1, [](const TMusicBarline &b) {
                   return b.Style == QLatin1String("light-light");
               })) {
            return true;
        }
        if (!Options.Flag(QStringLiteral("opt_sbs_ignore_repetition_backward_barline"))
            && EndsWith(m - 1, backward)) {
            return true;
        }
        if (!Options.Flag(QStringLiteral("opt_ignore_keytime_sign_change"))
            && (measure.Attributes.HasKey || measure.Attributes.HasTime)) {
            return true;
        }
        return false;
    }

    // The parallels (or lines) of one part's music, each a block of lines.
    QList<QStringList> PartBlocks(const TProgressEvent &progress, int &done, int total)
    {
        const int staves = qMax(1, Part->Staves);
        const int format = Options.Number(QStringLiteral("opt_format_type"), 0);
        const bool numbers = Options.Number(QStringLiteral("opt_measure_numbering"), 1) != 0;
        const bool handSigns = staves > 1 && Show("opt_show_hand_sign_when_changing_staff");
        QList<QStringList> blocks;

        struct TStaffLine
        {
            QString Text;
            QString Lyrics;
            QMap<int, QString> MoreLyrics;
            TPitchState State;
            bool Empty = true;
        };
        // Further verses go under the first one in each parallel, or after the part's music.
        const bool versesInSection
            = Options.Number(QStringLiteral("opt_write_additional_lyrics"), 1) != 0;
        const bool alignLyrics = Show("opt_align_lyric");
        const int lyricIndicator = Show("opt_show_lyric_line_indicator") ? 2 : 0;
        QMap<int, QString> versesAfter;
        QList<TStaffLine> lines(staves);
        int measuresInParallel = 0;
        QStringList single; // single-staff music gathers its lines in one block

        // Where the measure number goes: the first cell of the music line (0), its third
        // cell (1), or a line of its own above the parallel (2).
        const int numberPlace = Options.Number(QStringLiteral("opt_measure_number_position"), 0);
        QString numberLine;
        // The line order puts lyrics (5) above the music (2) or below it.
        const QString order = Options.Text(QStringLiteral("opt_line_orders"));
        const bool lyricsFirst
            = order.indexOf(QLatin1Char('5')) >= 0
              && (order.indexOf(QLatin1Char('2')) < 0
                  || order.indexOf(QLatin1Char('5')) < order.indexOf(QLatin1Char('2')));
        // A line of one staff's music that only runs on from the line before carries no
        // measure number: the number stands at the start of each parallel.
        bool runningOn = false;
        auto startParallel = [&](int m) {
            measuresInParallel = 0;
            ParallelStarts.append(m);
            QString number = numbers && !runningOn ? MeasureNumberCells(m) : QString();
            numberLine.clear();
            if (numberPlace == 2) {
                numberLine = number;
                number.clear();
            } else if (numberPlace == 1 && !number.isEmpty()) {
                number = QString(2, Blank) + number;
            }
            for (int s = 0; s < staves; ++s) {
                TStaffLine &line = lines[s];
                line = TStaffLine();
                if (!Part->StaffBraille.value(s + 1).Name.isEmpty()) {
                    // A staff named in the score information goes by that name.
                    line.Text = Part->StaffBraille.value(s + 1).Name;
                } else if (handSigns) {
                    line.Text = s == 0 ? Cells("46-345") : Cells("456-345");
                }
                if (s == 0 && !number.isEmpty()) {
                    line.Text = number + Blank + line.Text;
                } else if (!number.isEmpty() && format == 0) {
                    line.Text = QString(number.size() + 1, Blank) + line.Text;
                }
                if (runningOn) {
                    line.Text = QString(RunoverIndent(), Blank) + line.Text;
                }
            }
        };
        auto flushParallel = [&]() {
            if (measuresInParallel == 0) {
                return;
            }
            QStringList block;
            if (!numberLine.isEmpty()) {
                block.append(numberLine);
            }
            for (const TStaffLine &line : lines) {
                if (!lyricsFirst) {
                    AppendLine(block, line.Text);
                }
                const QString indicator
                    = Show("opt_show_lyric_line_indicator") ? Cells("56-345") : QString();
                if (!line.Lyrics.isEmpty()) {
                    AppendLine(block, indicator + line.Lyrics);
                }
                for (const QString &verse : line.MoreLyrics) {
                    AppendLine(block, indicator + verse);
                }
                if (lyricsFirst) {
                    AppendLine(block, line.Text);
                }
            }
            if (staves == 1) {
                single += block;
            } else {
                if (Options.Flag(QStringLiteral("opt_blank_line_between_paralells"))) {
                    block.append(QString());
                }
                blocks.append(block);
            }
        };

        if (format == 2) {
            return SectionBlocks(progress, done, total);
        }
        startParallel(0);
        for (int m = 0; m < Part->Measures.size(); ++m) {
            if (InsideRestRun.contains(m)) {
                if (progress) {
                    progress(total > 0 ? 100 * ++done / total : 100);
                }
                continue;
            }
            const QString page = PageNumberOnOwnLine() ? PrintPageCells(m) : QString();
            if (!page.isEmpty()) {
                for (TStaffLine &line : lines) {
                    while (line.Text.endsWith(Blank)) {
                        line.Text.chop(1);
                    }
                }
                flushParallel();
                const int mode = Options.Number(QStringLiteral("opt_show_page_number"), 0);
                const QStringList pageLine = AlignedLines(page,
                                                          mode == 1   ? 2
                                                          : mode == 2 ? 0
                                                                      : 1,
                                                          0, 0);
                if (staves == 1) {
                    single += pageLine;
                } else {
                    blocks.append(pageLine);
                }
                startParallel(m);
            } else if (measuresInParallel > 0 && BreaksBefore(m, false)) {
                for (TStaffLine &line : lines) {
                    while (line.Text.endsWith(Blank)) {
                        line.Text.chop(1);
                    }
                }
                flushParallel();
                startParallel(m);
            }
            QList<TMeasureTokens> measure;
            for (int s = 0; s < staves; ++s) {
                measure.append(MeasureTokens(m, s + 1, m == 0));
            }
            for (int attempt = 0; attempt < 2; ++attempt) {
                QStringList texts;
                QList<TPitchState> states;
                int width = 0;
                for (int s = 0; s < staves; ++s) {
                    TPitchState state = lines.at(s).State;
                    texts.append(FinishTokens(measure.at(s).Tokens, state));
                    states.append(state);
                    width = qMax(width, int(texts.last().size()));
                }
                bool fits = true;
                for (int s = 0; s < staves; ++s) {
                    const int own = format == 0 ? width : int(texts.at(s).size());
                    const int lyric = int(measure.at(s).Lyrics.size());
                    const int used = int(lines.at(s).Text.size()) + (lines.at(s).Empty ? 0 : 1);
                    const int lyricUsed = int(lines.at(s).Lyrics.size()) + 2 + 1;
                    if (used + own > Width || (lyric > 0 && lyricUsed + lyric > Width)) {
                        fits = false;
                    }
                }
                if (!fits && measuresInParallel > 0 && attempt == 0) {
                    flushParallel();
                    runningOn = staves == 1;
                    startParallel(m);
                    runningOn = false;
                    continue;
                }
                for (int s = 0; s < staves; ++s) {
                    TStaffLine &line = lines[s];
                    if (!line.Empty) {
                        line.Text += Blank;
                    } else if (!line.Text.isEmpty() && !line.Text.endsWith(Blank) && !handSigns) {
                        line.Text += Blank;
                    }
                    const int musicColumn = int(line.Text.size());
                    line.Text += format == 0 ? Pad(texts.at(s), width) : texts.at(s);
                    line.State = states.at(s);
                    line.Empty = false;
                    if (!measure.at(s).Lyrics.isEmpty()) {
                        line.Lyrics += (line.Lyrics.isEmpty() ? QString() : QString(Blank));
                        // Aligned, a measure's words start under its music (the lyric line's
                        // indicator counted), and never before.
                        const int column = musicColumn - lyricIndicator;
                        if (alignLyrics && line.Lyrics.size() < column) {
                            line.Lyrics += QString(column - line.Lyrics.size(), Blank);
                        }
                        line.Lyrics += measure.at(s).Lyrics;
                    }
                    for (auto verse = measure.at(s).MoreLyrics.constBegin();
                         verse != measure.at(s).MoreLyrics.constEnd(); ++verse) {
                        QString &text = versesInSection ? line.MoreLyrics[verse.key()]
                                                        : versesAfter[verse.key()];
                        text += (text.isEmpty() ? QString() : QString(Blank)) + verse.value();
                    }
                }
                ++measuresInParallel;
                break;
            }
            for (TStaffLine &line : lines) {
                while (line.Text.endsWith(Blank) && format == 0 && m + 1 == Part->Measures.size()) {
                    line.Text.chop(1);
                }
            }
            if (progress) {
                progress(total > 0 ? 100 * ++done / total : 100);
            }
        }
        for (TStaffLine &line : lines) {
            while (line.Text.endsWith(Blank)) {
                line.Text.chop(1);
            }
        }
        flushParallel();
        if (!single.isEmpty()) {
            blocks.append(single);
        }
        // The further verses after the music, each as a paragraph of its number and words.
        for (auto verse = versesAfter.constBegin(); verse != versesAfter.constEnd(); ++verse) {
            QStringList block;
            AppendLine(block, NumericUpper(verse.key()) + Blank + verse.value());
            blocks.append(block);
        }
        return blocks;
    }

    // Section by section: a few measures of each staff in turn, each staff's lines in full.
    QList<QStringList> SectionBlocks(const TProgressEvent &progress, int &done, int total)
    {
        const int staves = qMax(1, Part->Staves);
        int size = Options.Number(QStringLiteral("opt_num_of_measures"), 0);
        if (size <= 0) {
            size = 8;
        }
        const bool numbers = Options.Number(QStringLiteral("opt_measure_numbering"), 1) != 0;
        QList<QStringList> blocks;
        const int count = int(Part->Measures.size());
        for (int start = 0, end = 0; start < count; start = end) {
            end = start + 1;
            while (end < count && end - start < size && !BreaksBefore(end, true)) {
                ++end;
            }
            ParallelStarts.append(start);
            QStringList block;
            for (int s = 0; s < staves; ++s) {
                QString line;
                if (numbers && s == 0) {
                    line = MeasureNumberCells(start);
                }
                const bool numbered = !line.isEmpty();
                if (staves > 1 && Show("opt_show_hand_sign_when_changing_staff")) {
                    line += (line.isEmpty() ? QString() : QString(Blank))
                            + (s == 0 ? Cells("46-345") : Cells("456-345"));
                }
                TPitchState state;
                bool empty = true;
                for (int m = start; m < end; ++m) {
                    if (InsideRestRun.contains(m)) {
                        continue;
                    }
                    const TMeasureTokens tokens = MeasureTokens(m, s + 1, m == 0);
                    TPitchState trial = state;
                    QString text = FinishTokens(tokens.Tokens, trial);
                    if (!empty && line.size() + 1 + text.size() > Width) {
                        AppendLine(block, line);
                        line.clear();
                        state = TPitchState();
                        trial = state;
                        text = FinishTokens(tokens.Tokens, trial);
                        empty = true;
                    }
                    // The hand sign stands right before the first note.
                    const bool joined = line.isEmpty() || (empty && staves > 1 && !numbered)
                                        || (empty && staves > 1 && line.endsWith(Cells("345")));
                    line += (joined ? QString() : QString(Blank)) + text;
                    state = trial;
                    empty = false;
                }
                AppendLine(block, line);
            }
            blocks.append(block);
            done += end - start;
            if (progress) {
                progress(total > 0 ? 100 * done / total : 100);
            }
        }
        return blocks;
    }
};

TMusicBrailleWriter::TMusicBrailleWriter(const TMusicOptionSet &options, TLiteraryEvent literary)
    : fOptions(options)
    , fLiterary(std::move(literary))
{}

bool TMusicBrailleWriter::Write(const TMusicScore &score, const QString &part, QString &braille,
                                const TProgressEvent &progress)
{
    braille.clear();
    QList<int> selected;
    const bool all = part.isEmpty() || part.compare(QLatin1String("all"), Qt::CaseInsensitive) == 0;
    for (int i = 0; i < score.Parts.size(); ++i) {
        if ((all && score.Parts.at(i).Print) || score.Parts.at(i).Id == part
            || QString::number(i + 1) == part) {
            selected.append(i);
        }
    }
    // Every part left out is a score of titles alone, not a missing part.
    if (selected.isEmpty() && !all) {
        return false;
    }
    TImpl impl(fOptions, fLiterary);
    impl.TableLiterary = fTableLiterary;
    const QString lineEnd = QStringLiteral("\r\n");
    const QString blockEnd = QStringLiteral("[EOP]\r\n");
    auto appendBlock = [&](const QStringList &lines) {
        for (const QString &line : lines) {
            braille += line + lineEnd;
        }
        braille += blockEnd;
    };
    const int placement = fOptions.Number(QStringLiteral("opt_title_page_placement"), 1);
    const QStringList titles = placement == 0 ? QStringList() : impl.TitleLines(score);
    int total = 0;
    for (int i : selected) {
        total += int(score.Parts.at(i).Measures.size());
    }
    int done = 0;
    bool firstPart = true;
    if (!titles.isEmpty()) {
        appendBlock(titles);
    }
    const bool showNames = fOptions.Number(QStringLiteral("opt_show_instrument_list"), 1) != 0;
    for (int i : selected) {
        const TMusicPart &musicPart = score.Parts.at(i);
        impl.PreparePart(musicPart);
        QStringList head;
        // A title placed on a page of its own sends the first part to the next page too.
        if (!firstPart || (placement == 2 && !titles.isEmpty())) {
            head.append(QStringLiteral("[NP]"));
        }
        firstPart = false;
        // The Braille name the score information gives stands as written.
        const QString name = !musicPart.BrailleName.trimmed().isEmpty()
                                 ? musicPart.BrailleName.trimmed()
                                 : impl.LiteraryText(musicPart.Name.simplified());
        if (showNames && !name.isEmpty()) {
            head += impl.AlignedLines(
                name, fOptions.Number(QStringLiteral("opt_format_partname_style"), 0),
                fOptions.Number(QStringLiteral("opt_format_partname_first"), 0),
                fOptions.Number(QStringLiteral("opt_format_partname_others"), 0));
        }
        const QString signature = impl.SignatureLine(impl.Attributes.first());
        if (!signature.isEmpty()) {
            head += impl.AlignedLines(signature, 0, 0, 0);
        }
        QList<QStringList> blocks = impl.PartBlocks(progress, done, total);
        if (blocks.isEmpty()) {
            blocks.append(QStringList());
        }
        blocks.first() = head + blocks.first();
        for (const QStringList &block : blocks) {
            appendBlock(block);
        }
    }
    if (progress) {
        progress(100);
    }
    return true;
}

QList<int> TMusicBrailleWriter::ParallelStarts(const TMusicPart &part)
{
    TImpl impl(fOptions, fLiterary);
    impl.PreparePart(part);
    int done = 0;
    impl.PartBlocks({}, done, int(part.Measures.size()));
    return impl.ParallelStarts;
}

QString TMusicBrailleWriter::MeasureBraille(const TMusicPart &part, int measureIndex, int staff)
{
    if (measureIndex < 0 || measureIndex >= part.Measures.size()) {
        return QString();
    }
    TImpl impl(fOptions, fLiterary);
    impl.PreparePart(part);
    TPitchState state;
    return FinishTokens(impl.MeasureTokens(measureIndex, staff, measureIndex == 0).Tokens, state);
}
