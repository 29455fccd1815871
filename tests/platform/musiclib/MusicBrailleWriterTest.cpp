#include "platform/musiclib/MusicBrailleWriter.h"

#include "LiteraryText.h"
#include "common/QtPrinters.h"
#include "platform/louis/LouisBridge.h"
#include "platform/musiclib/MusicTestScores.h"

#include <gtest/gtest.h>

namespace {

const QString Div = QStringLiteral("<attributes><divisions>1</divisions></attributes>");

QStringList Lines(const QString &braille)
{
    QStringList lines = braille.split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty()) {
        lines.removeLast();
    }
    return lines;
}

QString Centred(const QString &cells, int width = 40)
{
    return QString((width - int(cells.size())) / 2, QChar(0x2800)) + cells;
}

QString Translate(const QByteArray &xml, const QString &options)
{
    TMusicOptionSet set;
    set.Set(
        QStringLiteral("opt_measure_numbering=0;opt_measure_octave=0;opt_braille_line_width=40;")
        + options);
    TMusicBrailleWriter writer(set, Literary);
    TMusicScore score;
    QString error;
    EXPECT_TRUE(ReadMusicXml(xml, score, error)) << error.toStdString();
    QString braille;
    EXPECT_TRUE(writer.Write(score, QStringLiteral("all"), braille));
    return braille;
}

struct RuleCase
{
    const char *name;
    QString measures;     // the measures of a one-part score
    QStringList expected; // the lines before the closing "[EOP]"
    const char *options = "";
};

class MusicBrailleRules : public testing::TestWithParam<RuleCase>
{
};

TEST_P(MusicBrailleRules, WritesTheSignsOfTheMusicBrailleCode)
{
    const RuleCase &c = GetParam();
    QStringList expected = c.expected;
    expected.append(QStringLiteral("[EOP]"));
    EXPECT_EQ(Lines(Translate(OnePart(c.measures), QString::fromLatin1(c.options))), expected);
}

QString M(const QString &content, const QString &number = QStringLiteral("1"))
{
    return Measure(number, Div + content);
}

const QString Slur1Start
    = QStringLiteral("<notations><slur number=\"1\" type=\"start\"/></notations>");
const QString Slur1Stop
    = QStringLiteral("<notations><slur number=\"1\" type=\"stop\"/></notations>");

INSTANTIATE_TEST_SUITE_P(
    Signs, MusicBrailleRules,
    testing::Values(
        // Note values: dots 3 and 6 over the letter shapes d to j; the first note of a line
        // takes its octave mark (4th octave: dot 5).
        RuleCase{"quarterAndHalfNotes",
                 M(Note("C", 4, "quarter") + Note("D", 4, "quarter") + Note("E", 4, "half")),
                 {Dots("5-1456-156-1234")}},
        RuleCase{"eighthsAndSixteenths",
                 M(Note("F", 4, "eighth") + Note("G", 4, "eighth") + Note("A", 4, "16th")
                   + Note("B", 4, "16th")),
                 {Dots("5-1245-125-2346-23456")}},
        // Octave marks: a sixth or more is always marked.
        RuleCase{"leapOfASixthIsMarked",
                 M(Note("C", 4, "quarter") + Note("A", 4, "quarter")),
                 {Dots("5-1456-5-246")}},
        // A fourth or fifth is marked only when it changes octave.
        RuleCase{"fourthInTheOctaveIsNotMarked",
                 M(Note("C", 4, "quarter") + Note("F", 4, "quarter")),
                 {Dots("5-1456-12456")}},
        RuleCase{"fourthIntoTheNextOctaveIsMarked",
                 M(Note("G", 4, "quarter") + Note("C", 5, "quarter")),
                 {Dots("5-1256-46-1456")}},
        // A second or third never is, across the octave too.
        RuleCase{"thirdIntoTheNextOctaveIsNotMarked",
                 M(Note("B", 4, "quarter") + Note("D", 5, "quarter")),
                 {Dots("5-2456-156")}},
        RuleCase{"lowAndHighOctaves",
                 M(Note("C", 2, "quarter") + Note("C", 6, "quarter")),
                 {Dots("45-1456-56-1456")}},
        RuleCase{"rests",
                 M(Rest("quarter") + Rest("half") + Rest("eighth") + Rest("eighth")),
                 {Dots("1236-136-1346-1346")}},
        RuleCase{"wholeMeasureRest",
                 M(QStringLiteral("<note><rest measure=\"yes\"/><duration>4</duration></note>")),
                 {Dots("134")}},
        RuleCase{"dottedNote",
                 M(Note("C", 4, "half", QStringLiteral("<dot/>")) + Note("D", 4, "quarter")),
                 {Dots("5-1345-3-156")}},
        // Accidentals come before the octave mark.
        RuleCase{"accidentals",
                 M(Note("F", 4, "quarter", QStringLiteral("<accidental>sharp</accidental>"), 1)
                   + Note("B", 4, "quarter", QStringLiteral("<accidental>flat</accidental>"), -1)
                   + Note("B", 4, "half", QStringLiteral("<accidental>natural</accidental>"))),
                 {Dots("146-5-12456-126-2456-16-2345")}},
        // Measures are separated by a space; the final double bar follows the last note.
        RuleCase{"finalBar",
                 M(Note("C", 4, "whole"))
                     + M(Note("D", 4, "whole")
                             + QStringLiteral("<barline location=\"right\"><bar-style>light-heavy"
                                              "</bar-style></barline>"),
                         QStringLiteral("2")),
                 {Dots("5-13456 1356-126-13")}},
        RuleCase{"sectionalDoubleBar",
                 M(Note("C", 4, "whole")
                   + QStringLiteral("<barline location=\"right\"><bar-style>light-light"
                                    "</bar-style></barline>"))
                     + M(Note("D", 4, "whole"), QStringLiteral("2")),
                 {Dots("5-13456-126-13-3 5-1356")}},
        RuleCase{"repeats",
                 M(QStringLiteral("<barline location=\"left\"><repeat direction=\"forward\"/>"
                                  "</barline>")
                   + Note("C", 4, "whole"))
                     + M(Note("D", 4, "whole")
                             + QStringLiteral("<barline location=\"right\"><repeat "
                                              "direction=\"backward\"/></barline>"),
                         QStringLiteral("2")),
                 {Dots("126-2356-5-13456 1356-126-23")}},
        // The note after an ending sign is marked with its octave.
        RuleCase{"firstAndSecondEndings",
                 M(QStringLiteral("<barline location=\"left\"><ending number=\"1\" "
                                  "type=\"start\"/></barline>")
                   + Note("C", 4, "whole")
                   + QStringLiteral("<barline location=\"right\"><repeat direction=\"backward\"/>"
                                    "</barline>"))
                     + M(QStringLiteral("<barline location=\"left\"><ending number=\"2\" "
                                        "type=\"start\"/></barline>")
                             + Note("D", 4, "whole"),
                         QStringLiteral("2")),
                 {Dots("3456-2-5-13456-126-23 3456-23-5-1356")},
                 "opt_new_parallel_repetition=0"},
        RuleCase{"trebleClef",
                 M(QStringLiteral("<attributes><clef><sign>G</sign><line>2</line></clef>"
                                  "</attributes>")
                   + Note("C", 4, "quarter")),
                 {Dots("345-34-123-5-1456")}},
        RuleCase{
            "tie",
            M(Note("C", 4, "half", QStringLiteral("<tie type=\"start\"/>")) + Note("C", 4, "half")),
            {Dots("5-1345-4-14-1345")}},
        // A slur of up to four notes: a slur sign after each note but the last.
        RuleCase{"shortSlur",
                 M(Note("C", 4, "quarter", Slur1Start) + Note("D", 4, "quarter")
                   + Note("E", 4, "quarter", Slur1Stop)),
                 {Dots("5-1456-14-156-14-1246")}},
        // Longer: doubled after the first note, single before the last.
        RuleCase{"longSlurIsDoubled",
                 M(Note("C", 4, "quarter", Slur1Start) + Note("D", 4, "quarter")
                   + Note("E", 4, "quarter") + Note("F", 4, "quarter")
                   + Note("G", 4, "quarter", Slur1Stop)),
                 {Dots("5-1456-14-14-156-1246-12456-14-1256")},
                 "opt_use_long_slur_bracket=0"},
        // Chords: in the treble, the top note and intervals downwards.
        RuleCase{"chordDownwardsInTheTreble",
                 M(Note("C", 4, "quarter") + Note("E", 4, "quarter", QStringLiteral("<chord/>"))
                   + Note("G", 4, "quarter", QStringLiteral("<chord/>"))),
                 {Dots("5-1256-346-35")}},
        // In the bass clef, the bottom note and intervals upwards.
        RuleCase{"chordUpwardsInTheBass",
                 M(QStringLiteral("<attributes><clef><sign>F</sign><line>4</line></clef>"
                                  "</attributes>")
                   + Note("G", 3, "quarter") + Note("E", 3, "quarter", QStringLiteral("<chord/>"))
                   + Note("C", 3, "quarter", QStringLiteral("<chord/>"))),
                 {Dots("345-3456-123-456-1456-346-35")}},
        RuleCase{"intervalDirectionOption",
                 M(Note("C", 4, "quarter") + Note("G", 4, "quarter", QStringLiteral("<chord/>"))),
                 {Dots("5-1456-35")},
                 "opt_interval_direction=2"},
        // An interval beyond the octave takes the octave mark of its note.
        RuleCase{"compoundInterval",
                 M(Note("C", 4, "quarter") + Note("E", 5, "quarter", QStringLiteral("<chord/>"))),
                 {Dots("46-1246-5-346")}},
        // A second voice follows the in-accord sign; its first note is marked again.
        RuleCase{"inAccordVoices",
                 M(Note("C", 5, "whole", QStringLiteral("<voice>1</voice>"))
                   + QStringLiteral("<backup><duration>4</duration></backup>")
                   + Note("E", 4, "half", QStringLiteral("<voice>2</voice>"))
                   + Note("F", 4, "half", QStringLiteral("<voice>2</voice>"))),
                 {Dots("46-13456-126-345-5-1234-12345")}},
        RuleCase{"triplet",
                 M(Note("C", 4, "eighth",
                        QStringLiteral("<time-modification><actual-notes>3</actual-notes>"
                                       "<normal-notes>2</normal-notes></time-modification>"
                                       "<notations><tuplet type=\"start\"/></notations>"))
                   + Note("D", 4, "eighth") + Note("E", 4, "eighth")),
                 {Dots("23-5-145-15-124")}},
        RuleCase{"graceNotes",
                 M(QStringLiteral("<note><grace slash=\"yes\"/><pitch><step>D</step><octave>4"
                                  "</octave></pitch><type>eighth</type></note>")
                   + QStringLiteral("<note><grace/><pitch><step>E</step><octave>4</octave>"
                                    "</pitch><type>eighth</type></note>")
                   + Note("C", 4, "quarter")),
                 {Dots("5-26-5-15-26-124-1456")}},
        RuleCase{"dynamics",
                 M(QStringLiteral("<direction><direction-type><dynamics><mf/></dynamics>"
                                  "</direction-type></direction>")
                   + Note("C", 4, "quarter")),
                 {Dots("345-134-124-5-1456")}},
        // A word expression after its word sign; the octave mark follows it at once.
        RuleCase{"wordExpression",
                 M(QStringLiteral("<direction><direction-type><words>dolce</words>"
                                  "</direction-type></direction>")
                   + Note("C", 4, "quarter")),
                 {Dots("345-145-135-123-14-15-5-1456")}},
        RuleCase{"hairpin",
                 M(QStringLiteral("<direction><direction-type><wedge type=\"crescendo\"/>"
                                  "</direction-type></direction>")
                   + Note("C", 4, "quarter") + Note("D", 4, "quarter")
                   + QStringLiteral("<direction><direction-type><wedge type=\"stop\"/>"
                                    "</direction-type></direction>")),
                 {Dots("345-14-5-1456-156-345-25")}},
        RuleCase{"segno",
                 M(QStringLiteral("<direction><direction-type><segno/></direction-type>"
                                  "</direction>")
                   + Note("C", 4, "quarter")),
                 {Dots("346-5-1456")}},
        RuleCase{"measureNumbers",
                 M(Note("C", 4, "whole"), QStringLiteral("12a"))
                     + M(Note("D", 4, "whole"), QStringLiteral("13")),
                 {Dots("3456-1-12 5-13456 1356")},
                 "opt_measure_numbering=4"},
        RuleCase{"measureNumberThatIsNoNumber",
                 M(Note("C", 4, "whole"), QStringLiteral("X1")),
                 {Dots("5-13456")},
                 "opt_measure_numbering=4"},
        // Lyrics go on a line of their own after the word prefix, syllables as given.
        RuleCase{"lyricsWithoutANumber",
                 M(Note("C", 4, "half",
                        QStringLiteral("<lyric><syllabic>begin</syllabic><text>ta</text></lyric>"))
                   + Note("D", 4, "half",
                          QStringLiteral("<lyric><syllabic>end</syllabic><text>ke</text>"
                                         "</lyric>"))),
                 {Dots("5-1345-135"), Dots("56-345-2345-1-36-13-15")}},
        RuleCase{"slursTurnedOff",
                 M(Note("C", 4, "quarter", Slur1Start) + Note("D", 4, "quarter", Slur1Stop)),
                 {Dots("5-1456-156")},
                 "opt_show_slur=0"},
        RuleCase{"dynamicsTurnedOff",
                 M(QStringLiteral("<direction><direction-type><dynamics><p/></dynamics>"
                                  "</direction-type></direction>")
                   + Note("C", 4, "quarter")),
                 {Dots("5-1456")},
                 "opt_show_dynamics=0"},
        // A measure that does not fit on the line starts the next, with its octave mark.
        RuleCase{"lineBreakRestatesTheOctave",
                 M(Note("C", 4, "quarter") + Note("D", 4, "quarter") + Note("E", 4, "quarter")
                   + Note("F", 4, "quarter"))
                     + M(Note("G", 4, "quarter") + Note("A", 4, "quarter") + Note("B", 4, "quarter")
                             + Note("C", 5, "quarter"),
                         QStringLiteral("2"))
                     + M(Note("D", 5, "quarter") + Note("E", 5, "quarter") + Note("F", 5, "quarter")
                             + Note("G", 5, "quarter"),
                         QStringLiteral("3")),
                 {Dots("5-1456-156-1246-12456 1256-246-2456-1456"), Dots("46-156-1246-12456-1256")},
                 "opt_braille_line_width=10"}),
    [](const auto &info) { return std::string(info.param.name); });

struct SignatureCase
{
    const char *name;
    QString attributes;
    QString expected;
};

class MusicBrailleSignatures : public testing::TestWithParam<SignatureCase>
{
};

// Key and time signatures head the part, centred.
TEST_P(MusicBrailleSignatures, CentreTheSignaturesAboveTheMusic)
{
    const SignatureCase &c = GetParam();
    const QStringList lines = Lines(Translate(
        OnePart(Measure(
            QStringLiteral("1"),
            QStringLiteral("<attributes><divisions>1</divisions>%1</attributes>").arg(c.attributes)
                + Note("C", 4, "whole"))),
        QString()));
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines.first(), Centred(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    KeysAndTimes, MusicBrailleSignatures,
    testing::Values(
        SignatureCase{"twoSharpsThreeFour",
                      QStringLiteral("<key><fifths>2</fifths></key><time><beats>3</beats>"
                                     "<beat-type>4</beat-type></time>"),
                      Dots("146-146-3456-14-256")},
        // Four or more accidentals: their number, then one sign.
        SignatureCase{"fourFlatsCommonTime",
                      QStringLiteral("<key><fifths>-4</fifths></key><time symbol=\"common\">"
                                     "<beats>4</beats><beat-type>4</beat-type></time>"),
                      Dots("3456-145-126-46-14")},
        SignatureCase{"cutTime",
                      QStringLiteral("<time symbol=\"cut\"><beats>2</beats><beat-type>2"
                                     "</beat-type></time>"),
                      Dots("456-14")},
        SignatureCase{"sixEight",
                      QStringLiteral("<time><beats>6</beats><beat-type>8</beat-type></time>"),
                      Dots("3456-124-236")}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(MusicBrailleWriter, PartsAfterTheFirstStartOnANewPage)
{
    const QByteArray xml = Score({QStringLiteral("Flute"), QStringLiteral("Oboe")},
                                 Part(QStringLiteral("P1"), M(Note("C", 5, "whole")))
                                     + Part(QStringLiteral("P2"), M(Note("G", 4, "whole"))));
    const QStringList lines = Lines(Translate(xml, QStringLiteral("opt_show_instrument_list=0")));
    EXPECT_EQ(lines, (QStringList{Dots("46-13456"), QStringLiteral("[EOP]"), QStringLiteral("[NP]"),
                                  Dots("5-12356"), QStringLiteral("[EOP]")}));
}

TEST(MusicBrailleWriter, KeyboardStavesAreParallelsWithHandSigns)
{
    const QString staves = QStringLiteral("<attributes><divisions>1</divisions><staves>2</staves>"
                                          "</attributes>");
    const QString backup = QStringLiteral("<backup><duration>4</duration></backup>");
    const QString right = QStringLiteral("<staff>1</staff>");
    const QString left = QStringLiteral("<staff>2</staff><voice>2</voice>");
    const QString measures
        = Measure(QStringLiteral("1"),
                  staves + Note("C", 5, "whole", right) + backup + Note("C", 3, "whole", left))
          + Measure(QStringLiteral("2"),
                    Note("C", 5, "quarter", right) + Note("D", 5, "quarter", right)
                        + Note("E", 5, "quarter", right) + Note("F", 5, "quarter", right) + backup
                        + Note("D", 3, "whole", left));
    // Bar over bar: the measures of both hands start in the same column.
    EXPECT_EQ(Lines(Translate(OnePart(measures), QString())),
              (QStringList{Dots("46-345-46-13456 1456-156-1246-12456"),
                           Dots("456-345-456-13456 1356"), QStringLiteral("[EOP]")}));
    EXPECT_EQ(Lines(Translate(OnePart(measures), QStringLiteral("opt_format_type=2"))),
              (QStringList{Dots("46-345-46-13456 1456-156-1246-12456"),
                           Dots("456-345-456-13456 1356"), QStringLiteral("[EOP]")}));
}

TEST(MusicBrailleWriter, TitlesAreCentredLiteraryBraille)
{
    const QByteArray xml = Score({QString()}, Part(QStringLiteral("P1"), M(Note("C", 4, "whole"))),
                                 QStringLiteral("<work><work-title>Air</work-title></work>"));
    const QStringList lines = Lines(Translate(xml, QString()));
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines.at(0), Centred(Literary(QStringLiteral("Air"))));
    EXPECT_EQ(lines.at(1), QStringLiteral("[EOP]"));
    // Left aligned, and from a cell position of its own.
    const QStringList left = Lines(Translate(xml, QStringLiteral("opt_format_title_style=1")));
    EXPECT_EQ(left.at(0), Literary(QStringLiteral("Air")));
    const QStringList custom = Lines(
        Translate(xml, QStringLiteral("opt_format_title_style=3;opt_format_title_first=3")));
    EXPECT_EQ(custom.at(0), QString(2, QChar(0x2800)) + Literary(QStringLiteral("Air")));
}

TEST(MusicBrailleWriter, TimewiseScoresReadAsPartwise)
{
    const QByteArray xml = QByteArrayLiteral(
        "<score-timewise><part-list><score-part id=\"A\"/><score-part id=\"B\"/></part-list>"
        "<measure number=\"1\"><part id=\"A\"><attributes><divisions>1</divisions></attributes>"
        "<note><pitch><step>C</step><octave>5</octave></pitch><duration>4</duration>"
        "<type>whole</type></note></part><part id=\"B\"><attributes><divisions>1</divisions>"
        "</attributes><note><pitch><step>G</step><octave>4</octave></pitch><duration>4</duration>"
        "<type>whole</type></note></part></measure></score-timewise>");
    TMusicScore score;
    QString error;
    ASSERT_TRUE(ReadMusicXml(xml, score, error));
    ASSERT_EQ(score.Parts.size(), 2);
    EXPECT_EQ(score.Parts.at(1).Measures.size(), 1);
    EXPECT_EQ(Lines(Translate(xml, QString())),
              (QStringList{Dots("46-13456"), QStringLiteral("[EOP]"), QStringLiteral("[NP]"),
                           Dots("5-12356"), QStringLiteral("[EOP]")}));
}

// What the score information dialog writes into the score: parts left out, Braille names of
// parts, staves and instrument changes, a lyric line's own table and new print pages.
TEST(MusicBrailleWriter, FollowsTheScoreInformation)
{
    const QString staves
        = QStringLiteral(
              "<attributes><divisions>1</divisions><staves>2</staves>"
              "<braille-staff-name number=\"2\" interval-direction=\"down\">%1</braille-staff-name>"
              "</attributes>")
              .arg(Dots("1-2"));
    const QString backup = QStringLiteral("<backup><duration>4</duration></backup>");
    const QString flute
        = Part(QStringLiteral("P1"),
               M(Note("C", 5, "whole",
                      QStringLiteral("<lyric number=\"1\"><syllabic>single</syllabic>"
                                     "<text>la</text></lyric>")))
                   + Measure(QStringLiteral("2"),
                             QStringLiteral("<print new-page=\"yes\" page-number=\"7\">"
                                            "<braille-instrument-name>%1</braille-instrument-name>"
                                            "</print>")
                                     .arg(Dots("1236"))
                                 + Note("D", 5, "whole")));
    const QString organ
        = Part(QStringLiteral("P2"),
               Measure(QStringLiteral("1"),
                       staves + Note("C", 5, "whole", QStringLiteral("<staff>1</staff>")) + backup
                           + Note("C", 3, "whole", QStringLiteral("<staff>2</staff>"))
                           + Note("E", 3, "whole", QStringLiteral("<chord/><staff>2</staff>"))));
    const QString hidden = Part(QStringLiteral("P3"), M(Note("G", 4, "whole")));
    const QByteArray xml
        = QStringLiteral(
              "<score-partwise version=\"3.1\"><part-list>"
              "<score-part id=\"P1\"><part-name>Flute</part-name>"
              "<braille-part-name>%1</braille-part-name>"
              "<lyric-braille-table number=\"1\">de-g0.utb</lyric-braille-table></score-part>"
              "<score-part id=\"P2\"><part-name>Organ</part-name></score-part>"
              "<score-part id=\"P3\" print-part=\"no\"><part-name>Hidden</part-name></score-part>"
              "</part-list>%2%3%4</score-partwise>")
              .arg(Dots("124-123"), flute, organ, hidden)
              .toUtf8();
    TMusicOptionSet set;
    set.Set(QStringLiteral("opt_measure_numbering=0;opt_measure_octave=0;opt_show_page_number=4"));
    TMusicBrailleWriter writer(set, Literary);
    QStringList tables;
    writer.SetTableLiterary([&tables](const QString &text, const QString &table) {
        tables.append(table);
        return Literary(text.toUpper());
    });
    TMusicScore score;
    QString error;
    ASSERT_TRUE(ReadMusicXml(xml, score, error));
    QString braille;
    ASSERT_TRUE(writer.Write(score, QStringLiteral("all"), braille));
    const QStringList lines = Lines(braille);
    // The part left out is not written; the others are, under their Braille names.
    EXPECT_FALSE(braille.contains(Dots("5-12356")));
    EXPECT_EQ(lines.at(0), Centred(Dots("124-123")));
    // The lyric line went through its own table; the print page and the instrument change
    // stand before the measure they mark.
    EXPECT_EQ(tables, QStringList{QStringLiteral("de-g0.utb")});
    EXPECT_EQ(lines.at(1), Dots("46-13456 5-25-3456-1245 1236 46-1356"));
    EXPECT_EQ(lines.at(2), Dots("56-345") + Literary(QStringLiteral("LA")));
    // The second staff is named as given and its intervals read downwards from the top note.
    EXPECT_TRUE(lines.contains(Dots("1-2-456-12346-346"))) << braille.toStdString();
    // Chosen by its id, a part left out is still written.
    ASSERT_TRUE(writer.Write(score, QStringLiteral("P3"), braille));
    EXPECT_TRUE(braille.contains(Dots("5-12356")));
}

// Every verse is written: under the first in the parallel, or after the part's music.
TEST(MusicBrailleWriter, FurtherVersesFollowTheFirst)
{
    const auto sung = [](const char *one, const char *two) {
        return QStringLiteral("<lyric number=\"1\"><syllabic>single</syllabic><text>%1</text>"
                              "</lyric><lyric number=\"2\"><syllabic>single</syllabic>"
                              "<text>%2</text></lyric>")
            .arg(QLatin1String(one), QLatin1String(two));
    };
    const QByteArray xml = OnePart(
        M(Note("C", 4, "half", sung("la", "lo")) + Note("D", 4, "half", sung("mi", "mu"))));
    const QString prefix = Dots("56-345");
    EXPECT_EQ(Lines(Translate(xml, QString())),
              (QStringList{Dots("5-1345-135"), prefix + Literary(QStringLiteral("la mi")),
                           prefix + Literary(QStringLiteral("lo mu")), QStringLiteral("[EOP]")}));
    EXPECT_EQ(
        Lines(Translate(xml, QStringLiteral("opt_write_additional_lyrics=0"))),
        (QStringList{Dots("5-1345-135"), prefix + Literary(QStringLiteral("la mi")),
                     QStringLiteral("[EOP]"), Dots("3456-12 ") + Literary(QStringLiteral("lo mu")),
                     QStringLiteral("[EOP]")}));
}

// One staff's music runs on from line to line; the measure number stands at the start of the
// parallel only, and a run-over line is indented as the profile asks.
TEST(MusicBrailleWriter, MeasureNumbersStartParallelsNotRunOverLines)
{
    const QString measures = M(Note("C", 4, "quarter") + Note("D", 4, "quarter")
                               + Note("E", 4, "quarter") + Note("F", 4, "quarter"))
                             + M(Note("G", 4, "quarter") + Note("A", 4, "quarter")
                                     + Note("B", 4, "quarter") + Note("C", 5, "quarter"),
                                 QStringLiteral("2"))
                             + M(Note("D", 5, "quarter") + Note("E", 5, "quarter")
                                     + Note("F", 5, "quarter") + Note("G", 5, "quarter"),
                                 QStringLiteral("3"));
    EXPECT_EQ(
        Lines(Translate(OnePart(measures),
                        QStringLiteral("opt_measure_numbering=4;opt_braille_line_width=12"))),
        (QStringList{Dots("3456-1 5-1456-156-1246-12456"),
                     Dots("5-1256-246-2456-1456 156-1246-12456-1256"), QStringLiteral("[EOP]")}));
    EXPECT_EQ(Lines(Translate(OnePart(measures), QStringLiteral("opt_measure_numbering=4;"
                                                                "opt_braille_line_width=12;"
                                                                "opt_runover_line_indent=2")))
                  .at(1),
              QString(2, QChar(0x2800)) + Dots("5-1256-246-2456-1456 156-1246-12456-1256"));
}

// Aligned, each measure's words start under the measure's music.
TEST(MusicBrailleWriter, LyricsAlignWithTheirMeasures)
{
    const auto sung = [](const char *text) {
        return QStringLiteral("<lyric><syllabic>single</syllabic><text>%1</text></lyric>")
            .arg(QLatin1String(text));
    };
    const QByteArray xml = OnePart(M(Note("C", 4, "quarter", sung("a")) + Note("D", 4, "quarter")
                                     + Note("E", 4, "quarter") + Note("F", 4, "quarter"))
                                   + M(Note("D", 4, "whole", sung("b")), QStringLiteral("2")));
    const QString blank(QChar(0x2800));
    const QString a = Literary(QStringLiteral("a"));
    const QString b = Literary(QStringLiteral("b"));
    // The second measure's music starts in the seventh cell; its word under it.
    EXPECT_EQ(Lines(Translate(xml, QString())).at(1),
              Dots("56-345") + a + blank.repeated(6 - 2 - int(a.size())) + b);
    EXPECT_EQ(Lines(Translate(xml, QStringLiteral("opt_align_lyric=0"))).at(1),
              Dots("56-345") + a + blank + b);
}

// Two voices in the same rhythm can be written as chords instead of in accord.
TEST(MusicBrailleWriter, VoicesInOneRhythmCombineIntoChords)
{
    const QString backup = QStringLiteral("<backup><duration>4</duration></backup>");
    const QString two = QStringLiteral("<voice>2</voice>");
    const QByteArray xml = OnePart(M(Note("E", 5, "half") + Note("D", 5, "half") + backup
                                     + Note("C", 5, "half", two) + Note("B", 4, "half", two)));
    EXPECT_EQ(Lines(Translate(xml, QStringLiteral("opt_combine_voices_to_chords=1"))).at(0),
              Dots("46-1234-346-135-346"));
    // Without it, or where the rhythms differ, the voices stay in accord.
    EXPECT_EQ(Lines(Translate(xml, QString())).at(0), Dots("46-1234-135-126-345-46-1345-2345"));
    const QByteArray uneven = OnePart(
        M(Note("E", 5, "half") + Note("D", 5, "half") + backup + Note("C", 5, "whole", two)));
    EXPECT_EQ(Lines(Translate(uneven, QStringLiteral("opt_combine_voices_to_chords=1"))).at(0),
              Dots("46-1234-135-126-345-46-13456"));
}

TEST(MusicBrailleWriter, RefusesTextThatIsNoScore)
{
    TMusicScore score;
    QString error;
    EXPECT_FALSE(ReadMusicXml("<html/>", score, error));
    EXPECT_FALSE(ReadMusicXml("<score-partwise><part", score, error));
    EXPECT_FALSE(error.isEmpty());
}

} // namespace
