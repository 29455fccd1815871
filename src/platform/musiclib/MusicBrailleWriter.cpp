#include "platform/musiclib/MusicBrailleWriter.h"

#include <QHash>
#include <QPair>
#include <QStringList>
#include <algorithm>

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
};

struct TMeasureTokens
{
    QList<TToken> Tokens;
    QString Lyrics;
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
    int Width = 40;

    // Per part, before its measures are written.
    const TMusicPart *Part = nullptr;
    QList<TMusicAttributes> Attributes; // in force at each measure
    QList<int> Divisions;
    QHash<QPair<int, int>, QString> SlurSigns; // (measure, element) -> signs after the note
    QHash<QPair<int, int>, QString> WedgeOpen; // per staff and voice: last wedge started
    QList<int> ParallelStarts;                 // first measure of each parallel (or line) written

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
        PrepareSlurs(part);
    }

    // Slurs of up to four notes take a slur sign after every note but the last; longer ones
    // are doubled after the first note and closed by a single sign before the last.
    void PrepareSlurs(const TMusicPart &part)
    {
        SlurSigns.clear();
        if (!Show("opt_show_slur")) {
            return;
        }
        const bool doubling = Show("opt_doubling_slur");
        QHash<QPair<int, int>, QList<QPair<int, int>>> sequences; // (staff, voice) -> notes
        QHash<QPair<int, QPair<int, int>>, int> open; // (slur, (staff, voice)) -> note index
        for (int m = 0; m < part.Measures.size(); ++m) {
            const QList<TMusicElement> &elements = part.Measures.at(m).Elements;
            for (int e = 0; e < elements.size(); ++e) {
                const TMusicElement &note = elements.at(e);
                if (note.Kind != mekNote || note.Chord || note.Rest) {
                    continue;
                }
                const QPair<int, int> line(note.Staff, note.Voice);
                QList<QPair<int, int>> &sequence = sequences[line];
                const int index = int(sequence.size());
                sequence.append({m, e});
                for (int number : note.SlurStops) {
                    const auto key = qMakePair(number, line);
                    const auto start = open.constFind(key);
                    if (start == open.constEnd()) {
                        continue;
                    }
                    const int first = *start;
                    open.remove(key);
                    const int count = index - first + 1;
                    if (count < 2) {
                        continue;
                    }
                    if (count > 4 && doubling) {
                        SlurSigns[sequence.at(first)] += Cells("14-14");
                        SlurSigns[sequence.at(index - 1)] += Cells("14");
                    } else {
                        for (int i = first; i < index; ++i) {
                            SlurSigns[sequence.at(i)] += Cells("14");
                        }
                    }
                }
                for (int number : note.SlurStarts) {
                    open.insert(qMakePair(number, line), index);
                }
            }
        }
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
        const int direction = Options.Number(QStringLiteral("opt_interval_direction"), 0);
        if (direction == 1) {
            return true;
        }
        if (direction == 2) {
            return false;
        }
        return DownwardClef(ClefOf(measure, staff));
    }

    QString DirectionSign(const TMusicElement &direction, int staff, QString *wedgeStop)
    {
        if (!direction.Dynamics.isEmpty() && Show("opt_show_dynamics")) {
            return Cells("345") + LetterCells(direction.Dynamics);
        }
        if (!direction.Words.isEmpty() && Show("opt_show_words")) {
            QString words = direction.Words.simplified().toLower();
            if (words.contains(QLatin1Char(' '))) {
                return Cells("345") + LiteraryText(words) + Cells("345");
            }
            if (words.endsWith(QLatin1Char('.'))) {
                words.chop(1);
            }
            // A single word or abbreviation ends with dot 3 so that a note after it is not
            // read as a letter of it.
            QString cells;
            const QStringList parts = words.split(QLatin1Char('.'));
            for (int i = 0; i < parts.size(); ++i) {
                cells += LiteraryText(parts.at(i)) + Cells("3");
            }
            return Cells("345") + cells;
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
        if (direction.Segno) {
            return Cells("346");
        }
        if (direction.Coda) {
            return Cells("346-123");
        }
        return QString();
    }

    // The token of a note or rest with the chord notes that follow it.
    TToken NoteToken(int m, int e, const QList<TMusicElement> &elements, int staff)
    {
        const TMusicElement &note = elements.at(e);
        const int divisions = Divisions.at(m);
        TToken token;
        if (note.Grace) {
            token.Prefix += note.GraceSlash ? Cells("5-26") : Cells("26");
        }
        if (note.TupletStart && note.TupletActual > 0) {
            token.Prefix += note.TupletActual == 3
                                ? Cells("23")
                                : Cells("456")
                                      + Digits(QString::number(note.TupletActual), LowerDigitDots)
                                      + Cells("3");
        }
        const int family = note.MeasureRest ? 3 : ValueFamily(note.Type, note.Duration, divisions);
        if (note.Rest) {
            token.Body = RestCell(family) + Cells("3").repeated(note.Dots);
            return token;
        }
        // A chord is written as one note and intervals from it: downwards from the highest
        // note, or upwards from the lowest, as the clef or the option says.
        QList<const TMusicElement *> chord{&note};
        for (int c = e + 1; c < elements.size(); ++c) {
            const TMusicElement &next = elements.at(c);
            if (next.Kind != mekNote || !next.Chord) {
                break;
            }
            chord.append(&next);
        }
        const bool downward = Downward(m, staff);
        std::stable_sort(chord.begin(), chord.end(),
                         [downward](const TMusicElement *a, const TMusicElement *b) {
                             const int da = Diatonic(a->Step, a->Octave);
                             const int db = Diatonic(b->Step, b->Octave);
                             return downward ? da > db : da < db;
                         });
        const TMusicElement &written = *chord.first();
        token.Prefix += AccidentalCells(written.Accidental);
        token.Pitched = true;
        token.Step = written.Step;
        token.Octave = written.Octave;
        token.Body = NoteCell(written.Step, family) + Cells("3").repeated(note.Dots);
        const bool showTie = Show("opt_show_tie");
        const bool chordTie = chord.size() > 1
                              && std::all_of(chord.begin(), chord.end(),
                                             [](const TMusicElement *n) { return n->TieStart; });
        if (showTie && written.TieStart && !chordTie) {
            token.Body += Cells("4-14");
        }
        for (int i = 1; i < chord.size(); ++i) {
            const TMusicElement &other = *chord.at(i);
            const int distance
                = qAbs(Diatonic(other.Step, other.Octave) - Diatonic(written.Step, written.Octave));
            token.Body += AccidentalCells(other.Accidental);
            if (distance > 7) {
                token.Body += OctaveCells(other.Octave);
            }
            token.Body += Cells(IntervalDots[distance % 7]);
            if (showTie && other.TieStart && !chordTie) {
                token.Body += Cells("4-14");
            }
        }
        if (showTie && chordTie) {
            token.Body += Cells("46-14");
        }
        token.Body += SlurSigns.value({m, e});
        return token;
    }

    TMeasureTokens MeasureTokens(int m, int staff, bool firstOfPart)
    {
        const TMusicMeasure &measure = Part->Measures.at(m);
        TMeasureTokens result;
        QList<TToken> lead;
        for (const TMusicBarline &barline : measure.Barlines) {
            if (barline.Location != QLatin1String("left")) {
                continue;
            }
            if (barline.Repeat == QLatin1String("forward")) {
                lead.append(TToken{Cells("126-2356"), {}, false, 0, 4, false});
            }
            if (!barline.Ending.isEmpty() && barline.EndingType == QLatin1String("start")) {
                const QString number = barline.Ending.section(QLatin1Char(','), 0, 0).trimmed();
                // The first note after an ending sign takes its octave mark.
                lead.append(
                    TToken{Cells("3456") + Digits(number, LowerDigitDots), {}, false, 0, 4, true});
            }
        }
        // Signature changes stand apart, with a space after them; the first measure's
        // signatures head the part instead.
        if (!firstOfPart && m > 0) {
            const TMusicAttributes &before = Attributes.at(m - 1);
            const TMusicAttributes &given = measure.Attributes;
            QString signature;
            if (given.HasKey && given.Fifths != before.Fifths) {
                signature += given.Fifths == 0 ? Cells("16").repeated(qAbs(before.Fifths))
                                               : KeyCells(given.Fifths);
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
        if (Show("opt_show_clef")) {
            for (const auto &clef : measure.Attributes.Clefs) {
                if (clef.first == staff && !ClefCells(clef.second).isEmpty()) {
                    lead.append(TToken{ClefCells(clef.second), {}, false, 0, 4, true});
                }
            }
        }

        QList<int> voices;
        QHash<int, QList<TToken>> voiceTokens;
        QString pending;
        QList<QString> lyricWords;
        bool lyricsShown = Show("opt_show_lyric");
        TToken *last = nullptr;
        for (int e = 0; e < measure.Elements.size(); ++e) {
            const TMusicElement &element = measure.Elements.at(e);
            if (element.Staff != staff) {
                continue;
            }
            if (element.Kind == mekDirection) {
                QString stop;
                pending += DirectionSign(element, staff, &stop);
                if (!stop.isEmpty()) {
                    if (last) {
                        last->Body += stop;
                    } else {
                        pending += stop;
                    }
                }
                continue;
            }
            if (element.Kind != mekNote || element.Chord) {
                continue;
            }
            if (!voices.contains(element.Voice)) {
                voices.append(element.Voice);
            }
            TToken token = NoteToken(m, e, measure.Elements, staff);
            token.Prefix = pending + token.Prefix;
            pending.clear();
            QList<TToken> &list = voiceTokens[element.Voice];
            list.append(token);
            last = &list.last();
            if (lyricsShown && !element.Lyrics.isEmpty() && voices.first() == element.Voice) {
                const TMusicLyric *chosen = &element.Lyrics.first();
                for (const TMusicLyric &lyric : element.Lyrics) {
                    if (lyric.Number.isEmpty() || lyric.Number == QLatin1String("1")) {
                        chosen = &lyric;
                        break;
                    }
                }
                const bool joined = chosen->Syllabic == QLatin1String("begin")
                                    || chosen->Syllabic == QLatin1String("middle");
                lyricWords.append(chosen->Text + (joined ? QStringLiteral("-") : QString()));
            }
        }
        result.Tokens = lead;
        for (int i = 0; i < voices.size(); ++i) {
            if (i > 0) {
                // Voices of one staff are written one after another in accord.
                result.Tokens.append(TToken{Cells("126-345"), {}, false, 0, 4, true});
            }
            result.Tokens += voiceTokens.value(voices.at(i));
        }
        if (!pending.isEmpty()) {
            result.Tokens.append(TToken{pending, {}, false, 0, 4, false});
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
            result.Tokens.append(TToken{{}, ending, false, 0, 4, false});
        }
        QString words;
        for (const QString &word : lyricWords) {
            words += word.endsWith(QLatin1Char('-')) ? word : word + QLatin1Char(' ');
        }
        words = words.trimmed();
        if (!words.isEmpty()) {
            result.Lyrics = LiteraryText(words);
        }
        return result;
    }

    QString MeasureNumberCells(const QString &number) const
    {
        QString digits;
        for (const QChar c : number) {
            if (!c.isDigit()) {
                break;
            }
            digits += c;
        }
        // Numbers that do not start with digits ("X1") have no Braille number.
        return digits.isEmpty() ? QString() : Cells("3456") + Digits(digits, UpperDigitDots);
    }

    QString SignatureLine(const TMusicAttributes &attributes) const
    {
        QString signature = KeyCells(attributes.Fifths);
        if (attributes.HasTime) {
            signature += TimeCells(attributes);
        }
        return signature;
    }

    QStringList AlignedLines(const QString &cells, int style, int first, int others) const
    {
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
            const QString trimmed = text.trimmed();
            if (style == 0) {
                const int pad = qMax(0, (Width - int(text.size())) / 2);
                text = QString(pad, Blank) + text;
            } else if (style == 2) {
                text = QString(qMax(0, Width - int(text.size())), Blank) + text;
            }
            Q_UNUSED(trimmed)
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
        QStringList lines;
        for (const auto &kind : kinds) {
            if (kind.first.trimmed().isEmpty()) {
                continue;
            }
            const QString prefix = QStringLiteral("opt_format_%1_").arg(QLatin1String(kind.second));
            const int style = Options.Number(prefix + QStringLiteral("style"), 0);
            const int first = Options.Number(prefix + QStringLiteral("first"), 0);
            const int others = Options.Number(prefix + QStringLiteral("others"), 0);
            lines += AlignedLines(LiteraryText(kind.first.simplified()), style, first, others);
        }
        return lines;
    }

    // Lines longer than the width are broken with the music hyphen.
    void AppendLine(QStringList &lines, const QString &line) const
    {
        QString rest = line;
        while (rest.size() > Width) {
            lines.append(rest.left(Width - 1) + Cells("5"));
            rest = rest.mid(Width - 1);
        }
        lines.append(rest);
    }

    // The parallels (or lines) of one part's music, each a block of lines.
    QList<QStringList> PartBlocks(const TProgressEvent &progress, int &done, int total)
    {
        const int staves = qMax(1, Part->Staves);
        const int format = Options.Number(QStringLiteral("opt_format_type"), 0);
        const bool numbers = Options.Number(QStringLiteral("opt_measure_numbering"), 1) != 0;
        const bool handSigns = staves > 1;
        QList<QStringList> blocks;

        struct TStaffLine
        {
            QString Text;
            QString Lyrics;
            TPitchState State;
            bool Empty = true;
        };
        QList<TStaffLine> lines(staves);
        int measuresInParallel = 0;
        QStringList single; // single-staff music gathers its lines in one block

        auto startParallel = [&](int m) {
            measuresInParallel = 0;
            ParallelStarts.append(m);
            const QString number
                = numbers ? MeasureNumberCells(Part->Measures.at(m).Number) : QString();
            for (int s = 0; s < staves; ++s) {
                TStaffLine &line = lines[s];
                line = TStaffLine();
                if (handSigns) {
                    line.Text = s == 0 ? Cells("46-345") : Cells("456-345");
                }
                if (s == 0 && !number.isEmpty()) {
                    line.Text = number + Blank + line.Text;
                } else if (!number.isEmpty() && format == 0) {
                    line.Text = QString(number.size() + 1, Blank) + line.Text;
                }
            }
        };
        auto flushParallel = [&]() {
            if (measuresInParallel == 0) {
                return;
            }
            QStringList block;
            for (const TStaffLine &line : lines) {
                AppendLine(block, line.Text);
                if (!line.Lyrics.isEmpty()) {
                    AppendLine(block, Cells("56-345") + line.Lyrics);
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
                    startParallel(m);
                    continue;
                }
                for (int s = 0; s < staves; ++s) {
                    TStaffLine &line = lines[s];
                    if (!line.Empty) {
                        line.Text += Blank;
                    } else if (!line.Text.isEmpty() && !line.Text.endsWith(Blank) && !handSigns) {
                        line.Text += Blank;
                    }
                    line.Text += format == 0 ? Pad(texts.at(s), width) : texts.at(s);
                    line.State = states.at(s);
                    line.Empty = false;
                    if (!measure.at(s).Lyrics.isEmpty()) {
                        line.Lyrics += (line.Lyrics.isEmpty() ? QString() : QString(Blank))
                                       + measure.at(s).Lyrics;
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
        for (int start = 0; start < Part->Measures.size(); start += size) {
            const int end = qMin(int(Part->Measures.size()), start + size);
            ParallelStarts.append(start);
            QStringList block;
            for (int s = 0; s < staves; ++s) {
                QString line;
                if (numbers && s == 0) {
                    line = MeasureNumberCells(Part->Measures.at(start).Number);
                }
                const bool numbered = !line.isEmpty();
                if (staves > 1) {
                    line += (line.isEmpty() ? QString() : QString(Blank))
                            + (s == 0 ? Cells("46-345") : Cells("456-345"));
                }
                TPitchState state;
                bool empty = true;
                for (int m = start; m < end; ++m) {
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
    for (int i = 0; i < score.Parts.size(); ++i) {
        if (part.isEmpty() || part.compare(QLatin1String("all"), Qt::CaseInsensitive) == 0
            || score.Parts.at(i).Id == part || QString::number(i + 1) == part) {
            selected.append(i);
        }
    }
    if (selected.isEmpty()) {
        return false;
    }
    TImpl impl(fOptions, fLiterary);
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
        if (showNames && !musicPart.Name.trimmed().isEmpty()) {
            head += impl.AlignedLines(impl.LiteraryText(musicPart.Name.simplified()), 0, 0, 0);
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
