#include "LiteraryText.h"
#include "common/QtPrinters.h"
#include "platform/musiclib/MusicBrailleWriter.h"
#include "platform/musiclib/MusicTestScores.h"

#include <gtest/gtest.h>

// The examples of the music Braille rule books, one row each, citing the rule they check:
// NIM = New International Manual of Braille Music Notation (paragraph), BMC = the Braille
// Authority's Music Braille Code (section). Rows the writer does not yet follow are marked
// as known failures: they must keep failing until the writer is mended and the mark removed.

namespace {

const QString Div = QStringLiteral("<attributes><divisions>1</divisions></attributes>");

// The music lines of a one-part score: the centred headings and the block ends left out.
QStringList MusicLines(const QByteArray &xml, const QString &options)
{
    TMusicOptionSet set;
    // Octave marks only where the rules ask for them, no measure numbers.
    set.Set(QStringLiteral("opt_measure_numbering=0;opt_measure_octave=0;"
                           "opt_braille_line_width=40;")
            + options);
    TMusicBrailleWriter writer(set, Literary);
    TMusicScore score;
    QString error;
    EXPECT_TRUE(ReadMusicXml(xml, score, error)) << error.toStdString();
    QString braille;
    EXPECT_TRUE(writer.Write(score, QStringLiteral("all"), braille));
    QStringList lines;
    for (const QString &line : braille.split(QStringLiteral("\r\n"))) {
        if (!line.isEmpty() && line != QLatin1String("[EOP]") && !line.startsWith(QChar(0x2800))) {
            lines.append(line);
        }
    }
    return lines;
}

QString M(const QString &content, const QString &number = QStringLiteral("1"))
{
    return Measure(number, Div + content);
}

QString Direction(const QString &type)
{
    return QStringLiteral("<direction><direction-type>%1</direction-type></direction>").arg(type);
}

QString Notations(const QString &inside)
{
    return QStringLiteral("<notations>%1</notations>").arg(inside);
}

const QString Chord = QStringLiteral("<chord/>");
const QString SlurStart = Notations(QStringLiteral("<slur number=\"1\" type=\"start\"/>"));
const QString SlurStop = Notations(QStringLiteral("<slur number=\"1\" type=\"stop\"/>"));

QString ThreeFour(const QString &content, const QString &number = QStringLiteral("1"))
{
    return Measure(number, QStringLiteral("<attributes><divisions>1</divisions><time><beats>3"
                                          "</beats><beat-type>4</beat-type></time></attributes>")
                               + content);
}

QString DottedHalfRest()
{
    return QStringLiteral("<note><rest/><duration>3</duration><type>half</type><dot/></note>");
}

struct BookCase
{
    const char *name;
    const char *rule; // book and paragraph or section
    QString measures;
    QStringList expected; // the music lines
    const char *options = "";
    bool knownFailure = false;
};

class MusicRuleBook : public testing::TestWithParam<BookCase>
{
};

TEST_P(MusicRuleBook, WritesTheExampleAsTheRuleBookDoes)
{
    const BookCase &c = GetParam();
    const QStringList lines = MusicLines(OnePart(c.measures), QString::fromLatin1(c.options));
    if (c.knownFailure) {
        EXPECT_NE(lines, c.expected) << c.rule << ": passes now; remove its known-failure mark";
    } else {
        EXPECT_EQ(lines, c.expected) << c.rule;
    }
}

INSTANTIATE_TEST_SUITE_P(
    OctaveMarks, MusicRuleBook,
    testing::Values(
        // A unison is the octave interval with the octave mark of its note.
        BookCase{"unisonInAChord",
                 "NIM 5-4",
                 M(Note("C", 4, "quarter") + Note("C", 4, "quarter", Chord)),
                 {Dots("5-1456-5-36")}},
        // One interval beyond the octave takes the octave mark of its note.
        BookCase{"singleIntervalBeyondTheOctave",
                 "NIM 5-3",
                 M(Note("C", 4, "quarter") + Note("E", 5, "quarter", Chord)),
                 {Dots("46-1246-5-346")}},
        // Among several intervals only neighbours an octave or more apart are marked: the
        // tenth below G here follows a sixth and needs none.
        BookCase{"severalIntervalsWithoutMarks",
                 "NIM 5-5",
                 M(Note("G", 5, "quarter") + Note("D", 5, "quarter", Chord)
                   + Note("B", 4, "quarter", Chord) + Note("E", 4, "quarter", Chord)),
                 {Dots("46-1256-3456-356-346")}},
        BookCase{"neighbourIntervalsAnOctaveApart",
                 "NIM 5-5",
                 M(Note("C", 6, "quarter") + Note("C", 5, "quarter", Chord)
                   + Note("C", 4, "quarter", Chord)),
                 {Dots("56-1456-36-5-36")}},
        // The melodic step between written notes decides the next chord's mark.
        BookCase{"chordAfterChordByItsWrittenNote",
                 "NIM 5-7",
                 M(Note("C", 5, "quarter") + Note("E", 4, "quarter", Chord)
                   + Note("D", 5, "quarter") + Note("F", 4, "quarter", Chord)),
                 {Dots("46-1456-356-156-356")}},
        BookCase{"afterADynamic",
                 "NIM 10-3",
                 M(Note("C", 4, "quarter") + Direction(QStringLiteral("<dynamics><p/></dynamics>"))
                   + Note("D", 4, "quarter")),
                 {Dots("5-1456-345-1234-5-156")}},
        BookCase{"afterAWordExpression",
                 "NIM 10-3",
                 M(Note("C", 4, "quarter") + Direction(QStringLiteral("<words>dolce</words>"))
                   + Note("D", 4, "quarter")),
                 {Dots("5-1456-345-145-135-123-14-15-5-156")}},
        // Dot 3 parts a dynamic from a sign after it that could be read as a letter.
        BookCase{"dynamicBeforeAnAccidental",
                 "NIM 10-4",
                 M(Direction(QStringLiteral("<dynamics><f/></dynamics>"))
                   + Note("F", 4, "quarter", QStringLiteral("<accidental>sharp</accidental>"), 1)),
                 {Dots("345-124-3-146-5-12456")}},
        BookCase{"afterAMeasureInAccord",
                 "NIM V.B (in-accords)",
                 M(Note("C", 5, "whole", QStringLiteral("<voice>1</voice>"))
                   + QStringLiteral("<backup><duration>4</duration></backup>")
                   + Note("E", 4, "whole", QStringLiteral("<voice>2</voice>")))
                     + M(Note("D", 5, "whole"), QStringLiteral("2")),
                 {Dots("46-13456-126-345-5-12346 46-1356")}},
        BookCase{"afterAKeyChange",
                 "NIM 3-9",
                 M(Note("C", 4, "whole"))
                     + Measure(QStringLiteral("2"),
                               QStringLiteral("<attributes><key><fifths>1</fifths></key>"
                                              "</attributes>")
                                   + Note("D", 4, "whole")),
                 {Dots("5-13456 146 5-1356")}},
        BookCase{"afterADoubleBar",
                 "NIM 9-3",
                 M(Note("C", 4, "whole")
                   + QStringLiteral("<barline location=\"right\"><bar-style>light-light"
                                    "</bar-style></barline>"))
                     + M(Note("D", 4, "whole"), QStringLiteral("2")),
                 {Dots("5-13456-126-13-3 5-1356")}},
        BookCase{"octaveMarkAtEveryMeasureWhenAsked",
                 "profile: octave mark at a measure's start",
                 M(Note("C", 4, "whole")) + M(Note("D", 4, "whole"), QStringLiteral("2")),
                 {Dots("5-13456 5-1356")},
                 "opt_measure_octave=1"}),
    [](const auto &info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    RestsAndAccidentals, MusicRuleBook,
    testing::Values(
        // A measure of silence is the whole rest whatever the time.
        BookCase{"fullMeasureRestIsTheWholeRest",
                 "BMC 1997 4.2; NIM 1 (rests)",
                 ThreeFour(DottedHalfRest()),
                 {Dots("134")}},
        BookCase{"twoMeasuresOfRest",
                 "BMC 1997 4.3 (a)",
                 ThreeFour(DottedHalfRest()) + Measure(QStringLiteral("2"), DottedHalfRest())
                     + Measure(QStringLiteral("3"), Note("C", 4, "half", QStringLiteral("<dot/>"))),
                 {Dots("134-134 5-1345-3")}},
        BookCase{"fourMeasuresOfRest",
                 "BMC 1997 4.3 (b)",
                 ThreeFour(DottedHalfRest()) + Measure(QStringLiteral("2"), DottedHalfRest())
                     + Measure(QStringLiteral("3"), DottedHalfRest())
                     + Measure(QStringLiteral("4"), DottedHalfRest())
                     + Measure(QStringLiteral("5"), Note("C", 4, "half", QStringLiteral("<dot/>"))),
                 {Dots("3456-145-134 5-1345-3")}},
        BookCase{
            "quarterSharp",
            "NIM 13-16 (quarter steps)",
            M(Note("C", 4, "quarter", QStringLiteral("<accidental>quarter-sharp</accidental>"))),
            {Dots("4-146-5-1456")}},
        BookCase{"threeQuarterFlat",
                 "NIM 13-16 (quarter steps)",
                 M(Note("B", 4, "quarter",
                        QStringLiteral("<accidental>three-quarters-flat</accidental>"))),
                 {Dots("456-126-5-2456")}},
        // From sharps to flats the cancelled sharps are shown before the new key.
        BookCase{"sharpsToFlatsCancelled",
                 "NIM 3-9",
                 Measure(QStringLiteral("1"),
                         QStringLiteral("<attributes><divisions>1</divisions><key><fifths>2"
                                        "</fifths></key></attributes>")
                             + Note("D", 4, "whole"))
                     + Measure(QStringLiteral("2"),
                               QStringLiteral("<attributes><key><fifths>-1</fifths></key>"
                                              "</attributes>")
                                   + Note("F", 4, "whole")),
                 {Dots("5-1356 16-16-126 5-123456")}},
        BookCase{"tiedNoteKeepsNoAccidental",
                 "NIM VI.B (ties)",
                 M(Note("F", 4, "half",
                        QStringLiteral("<accidental>sharp</accidental><tie type=\"start\"/>"), 1)
                   + Note("F", 4, "half",
                          QStringLiteral("<accidental>sharp</accidental><tie type=\"stop\"/>"), 1)),
                 {Dots("146-5-12345-4-14-12345")},
                 "opt_restate_accidental_tied_note=0"}),
    [](const auto &info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    SignsOfNotes, MusicRuleBook,
    testing::Values(
        BookCase{"fingering",
                 "NIM 8-1 (keyboard fingering after the note)",
                 M(Note("C", 4, "quarter",
                        Notations(QStringLiteral("<technical><fingering>1</fingering>"
                                                 "</technical>")))
                   + Note("D", 4, "quarter",
                          Notations(QStringLiteral("<technical><fingering>3</fingering>"
                                                   "</technical>")))),
                 {Dots("5-1456-1-156-123")}},
        BookCase{"changeOfFinger",
                 "NIM 8-3 (change of finger on one note)",
                 M(Note("C", 4, "half",
                        Notations(QStringLiteral("<technical><fingering>4-5</fingering>"
                                                 "</technical>")))),
                 {Dots("5-1345-2-14-13")}},
        BookCase{"staccato",
                 "NIM X (staccato before the note)",
                 M(Note("C", 4, "quarter",
                        Notations(QStringLiteral("<articulations><staccato/></articulations>")))),
                 {Dots("236-5-1456")}},
        BookCase{"tenuto",
                 "NIM X (tenuto)",
                 M(Note("C", 4, "quarter",
                        Notations(QStringLiteral("<articulations><tenuto/></articulations>")))),
                 {Dots("456-236-5-1456")}},
        BookCase{"accent",
                 "NIM X (accent)",
                 M(Note("C", 4, "quarter",
                        Notations(QStringLiteral("<articulations><accent/></articulations>")))),
                 {Dots("46-236-5-1456")}},
        // Four or more staccato notes: doubled at the first, single at the last.
        BookCase{"staccatoDoubled",
                 "NIM X (doubling of staccato)",
                 M(Note("C", 4, "quarter",
                        Notations(QStringLiteral("<articulations><staccato/></articulations>")))
                   + Note("D", 4, "quarter",
                          Notations(QStringLiteral("<articulations><staccato/></articulations>")))
                   + Note("E", 4, "quarter",
                          Notations(QStringLiteral("<articulations><staccato/></articulations>")))
                   + Note("F", 4, "quarter",
                          Notations(QStringLiteral("<articulations><staccato/></articulations>")))),
                 {Dots("236-236-5-1456-156-1246-236-12456")}},
        BookCase{"trill",
                 "NIM 11-1, Table 11 (trill)",
                 M(Note("C", 4, "half",
                        Notations(QStringLiteral("<ornaments><trill-mark/></ornaments>")))),
                 {Dots("235-5-1345")}},
        BookCase{
            "turn",
            "NIM 11-1, Table 11 (turn above a note)",
            M(Note("C", 4, "half", Notations(QStringLiteral("<ornaments><turn/></ornaments>")))),
            {Dots("256-5-1345")}},
        BookCase{
            "mordent",
            "NIM 11-1, Table 11 (mordent)",
            M(Note("C", 4, "half", Notations(QStringLiteral("<ornaments><mordent/></ornaments>")))),
            {Dots("5-235-123-5-1345")}},
        BookCase{"shortTrill",
                 "NIM 11-1, Table 11 (short trill, upper mordent)",
                 M(Note("C", 4, "half",
                        Notations(QStringLiteral("<ornaments><inverted-mordent/></ornaments>")))),
                 {Dots("5-235-5-1345")}},
        BookCase{"tremoloRepetition",
                 "NIM 7-1 (repetition in 16ths)",
                 M(Note("C", 4, "half",
                        Notations(QStringLiteral("<ornaments><tremolo type=\"single\">2</tremolo>"
                                                 "</ornaments>")))),
                 {Dots("5-1345-45-123")}},
        BookCase{"fermata",
                 "NIM X (fermata after the note)",
                 M(Note("C", 4, "half", Notations(QStringLiteral("<fermata/>")))),
                 {Dots("5-1345-126-123")}},
        BookCase{
            "breathMark",
            "NIM XVIII.A (breath mark)",
            M(Note("C", 4, "half",
                   Notations(QStringLiteral("<articulations><breath-mark/></articulations>")))),
            {Dots("5-1345-345-2")}},
        // Grace notes: the short appoggiatura (with a stroke) and the appoggiatura.
        BookCase{"graceNotes",
                 "NIM 11-1, Table 11 (appoggiaturas)",
                 M(QStringLiteral("<note><grace slash=\"yes\"/><pitch><step>D</step><octave>4"
                                  "</octave></pitch><type>eighth</type></note>")
                   + QStringLiteral("<note><grace/><pitch><step>E</step><octave>4</octave>"
                                    "</pitch><type>eighth</type></note>")
                   + Note("C", 4, "quarter")),
                 {Dots("5-26-5-15-26-124-1456")}}),
    [](const auto &info) { return std::string(info.param.name); });

QString Triplet(const char *step, bool start)
{
    return Note(step, 4, "eighth",
                QStringLiteral("<time-modification><actual-notes>3</actual-notes><normal-notes>2"
                               "</normal-notes></time-modification>")
                    + (start ? Notations(QStringLiteral("<tuplet type=\"start\"/>")) : QString()));
}

QString Trill(const char *step)
{
    return Note(step, 4, "quarter",
                Notations(QStringLiteral("<ornaments><trill-mark/></ornaments>")));
}

INSTANTIATE_TEST_SUITE_P(
    Doubling, MusicRuleBook,
    testing::Values(BookCase{"trillsDoubled",
                             "BMC 1997 15.3",
                             M(Trill("C") + Trill("D") + Trill("E") + Trill("F")),
                             {Dots("235-235-5-1456-156-1246-235-12456")}},
                    BookCase{"thirdsDoubled",
                             "NIM V.A (doubling of intervals)",
                             M(Note("C", 5, "quarter") + Note("A", 4, "quarter", Chord)
                               + Note("D", 5, "quarter") + Note("B", 4, "quarter", Chord)
                               + Note("E", 5, "quarter") + Note("C", 5, "quarter", Chord)
                               + Note("F", 5, "quarter") + Note("D", 5, "quarter", Chord)),
                             {Dots("46-1456-346-346-156-1246-12456-346")}},
                    BookCase{"tripletsDoubled",
                             "NIM IV (doubled triplet sign)",
                             M(Triplet("C", true) + Triplet("D", false) + Triplet("E", false)
                               + Triplet("C", true) + Triplet("D", false) + Triplet("E", false)
                               + Triplet("C", true) + Triplet("D", false) + Triplet("E", false)
                               + Triplet("C", true) + Triplet("D", false) + Triplet("E", false)),
                             {Dots("23-23-5-145-15-124-145-15-124-145-15-124-23-145-15-124")}},
                    // Braille repeats are not written yet: every measure is written out.
                    BookCase{"partMeasureRepeat",
                             "NIM IX.C.1 (part-measure repeats)",
                             M(Note("C", 4, "quarter") + Note("D", 4, "quarter")
                               + Note("C", 4, "quarter") + Note("D", 4, "quarter")),
                             {Dots("5-1456-156-2356")},
                             "",
                             true},
                    BookCase{"fullMeasureRepeat",
                             "NIM IX.C.2 (full-measure repeats)",
                             M(Note("C", 4, "whole"))
                                 + M(Note("C", 4, "whole"), QStringLiteral("2")),
                             {Dots("5-13456 2356")},
                             "",
                             true}),
    [](const auto &info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    SlursAndTies, MusicRuleBook,
    testing::Values(
        BookCase{"shortSlur",
                 "NIM 6-2",
                 M(Note("C", 4, "quarter", SlurStart) + Note("D", 4, "quarter")
                   + Note("E", 4, "quarter", SlurStop)),
                 {Dots("5-1456-14-156-14-1246")}},
        BookCase{"longSlurDoubled",
                 "NIM 6-3 (a)",
                 M(Note("C", 4, "quarter", SlurStart) + Note("D", 4, "quarter")
                   + Note("E", 4, "quarter") + Note("F", 4, "quarter")
                   + Note("G", 4, "quarter", SlurStop)),
                 {Dots("5-1456-14-14-156-1246-12456-14-1256")},
                 "opt_use_long_slur_bracket=0"},
        BookCase{"longSlurBracketed",
                 "NIM 6-3 (b)",
                 M(Note("C", 4, "quarter", SlurStart) + Note("D", 4, "quarter")
                   + Note("E", 4, "quarter") + Note("F", 4, "quarter")
                   + Note("G", 4, "quarter", SlurStop)),
                 {Dots("56-12-5-1456-156-1246-12456-1256-45-23")}},
        // Where a slur joins two tied notes the tie alone is written.
        BookCase{"tieWithinASlur",
                 "NIM VI.B (ties)",
                 M(Note("C", 4, "half", QStringLiteral("<tie type=\"start\"/>") + SlurStart)
                   + Note("C", 4, "half", QStringLiteral("<tie type=\"stop\"/>") + SlurStop)),
                 {Dots("5-1345-4-14-1345")}},
        BookCase{"graceNoteSlur",
                 "NIM 6-1, Table 6 (slur of a short appoggiatura)",
                 M(QStringLiteral("<note><grace slash=\"yes\"/><pitch><step>D</step><octave>4"
                                  "</octave></pitch><type>eighth</type>")
                   + SlurStart + QStringLiteral("</note>") + Note("C", 4, "quarter", SlurStop)),
                 {Dots("5-26-5-15-56-14-1456")}},
        BookCase{"tiedChord",
                 "NIM VI.B (chord tie)",
                 M(Note("C", 4, "half", QStringLiteral("<tie type=\"start\"/>"))
                   + Note("E", 4, "half", Chord + QStringLiteral("<tie type=\"start\"/>"))
                   + Note("C", 4, "half", QStringLiteral("<tie type=\"stop\"/>"))
                   + Note("E", 4, "half", Chord + QStringLiteral("<tie type=\"stop\"/>"))),
                 {Dots("5-1234-346-46-14-1234-346")}}),
    [](const auto &info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    BarsRepeatsAndTexts, MusicRuleBook,
    testing::Values(
        BookCase{"voltaWithTwoNumbers",
                 "NIM 9-7",
                 M(QStringLiteral("<barline location=\"left\"><ending number=\"1, 2\" "
                                  "type=\"start\"/></barline>")
                   + Note("C", 4, "whole")),
                 {Dots("3456-2-23-5-13456")}},
        BookCase{"forwardRepeatInMidMeasure",
                 "NIM 9-6, 9-8",
                 M(Note("C", 4, "half")
                   + QStringLiteral("<barline location=\"middle\"><repeat direction=\"forward\"/>"
                                    "</barline>")
                   + Note("D", 4, "half")),
                 {Dots("5-1345-126-2356-5-135")}},
        BookCase{"clefChangeInMidMeasure",
                 "NIM 2-1 (a clef where print changes it)",
                 M(Note("C", 4, "half")
                   + QStringLiteral("<attributes><clef><sign>F</sign><line>4</line></clef>"
                                    "</attributes>")
                   + Note("D", 3, "half")),
                 {Dots("5-1345-345-3456-123-456-135")}},
        BookCase{"metronomeMark",
                 "NIM X (metronome: note, equals, number)",
                 M(Direction(QStringLiteral("<metronome><beat-unit>quarter</beat-unit>"
                                            "<per-minute>120</per-minute></metronome>"))
                   + Note("C", 4, "quarter")),
                 {Dots("1456-2356-3456-1-12-245 5-1456")}},
        // Abbreviation points are dot 3, not the literary period.
        BookCase{"abbreviatedWord",
                 "NIM 10-4",
                 M(Direction(QStringLiteral("<words>cresc.</words>")) + Note("C", 4, "quarter")),
                 {Dots("345") + Literary(QStringLiteral("cresc")) + Dots("3-5-1456")}},
        BookCase{"twoWordsEachWithItsWordSign",
                 "NIM 10-7, 10-4",
                 M(Direction(QStringLiteral("<words>poco rit.</words>")) + Note("C", 4, "quarter")),
                 {Dots("345") + Literary(QStringLiteral("poco")) + Dots("345")
                  + Literary(QStringLiteral("rit")) + Dots("3-5-1456")}},
        BookCase{"longerTextStandsApart",
                 "NIM 10-8, 10-9",
                 M(Note("C", 4, "half") + Direction(QStringLiteral("<words>poco a poco</words>"))
                   + Note("D", 4, "half")),
                 {Dots("5-1345-5 345") + Literary(QStringLiteral("poco")) + QChar(0x2800)
                  + Literary(QStringLiteral("a")) + QChar(0x2800) + Literary(QStringLiteral("poco"))
                  + Dots("345 5-135")}},
        BookCase{"hairpinEndLeftBeforeADynamic",
                 "NIM 10-6",
                 M(Direction(QStringLiteral("<wedge type=\"crescendo\"/>")) + Note("C", 4, "half")
                   + Direction(QStringLiteral("<wedge type=\"stop\"/>"))
                   + Direction(QStringLiteral("<dynamics><f/></dynamics>")) + Note("D", 4, "half")),
                 {Dots("345-14-5-1345-345-124-5-135")}}),
    [](const auto &info) { return std::string(info.param.name); });

// A music line that must be broken keeps each note with the signs that follow it: cut at the
// width, the second line would start with the slur after B.
TEST(MusicRuleBookLayout, LineBreakNeverSeparatesASlurFromItsNote)
{
    QString notes;
    const char *steps[] = {"C", "D", "E", "F", "G", "A", "B", "C", "D"};
    for (int i = 0; i < 9; ++i) {
        notes += Note(steps[i], i >= 7 ? 5 : 4, "eighth",
                      i == 5   ? SlurStart
                      : i == 8 ? SlurStop
                               : QString());
    }
    const QStringList lines
        = MusicLines(OnePart(M(notes)), QStringLiteral("opt_braille_line_width=10"));
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines.at(0), Dots("5-145-15-124-1245-125-24-14-5"));
    EXPECT_EQ(lines.at(1), Dots("245-14-145-14-15"));
}

} // namespace
