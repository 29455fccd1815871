#include "common/QtPrinters.h"
#include "platform/musiclib/MusicLibrary.h"
#include "platform/musiclib/MusicOptions.h"

#include <QHash>
#include <gtest/gtest.h>

// Every option of a transcription profile is tried over one score that holds each element an
// option names: set to another value, the Braille must change. The options the library does
// not honour yet are listed with their reason by TMusicOptionSet::Unhonoured(); for them the
// walk checks that they indeed change nothing, so that the list stays true.

namespace {

// Long texts, so that the indentation of their second lines shows.
const char Header[] = R"(<work><work-title>A title long enough to be written on two Braille lines
of the page</work-title></work>
<movement-title>A movement title long enough to be written on two Braille lines</movement-title>
<identification>
<creator type="composer">A composer named with enough words for a second line</creator>
<creator type="arranger">An arranger named with enough words for a second line</creator>
<creator type="lyricist">A lyricist named with enough words for a second line</creator>
<rights>Rights of the score written with enough words for a second line</rights>
<source>Source of the score written with enough words for a second line</source>
</identification>
<credit><credit-type>subtitle</credit-type><credit-words>A subtitle long enough to be written on two Braille lines</credit-words></credit>
<credit><credit-type>dedication</credit-type><credit-words>A dedication long enough to be written on two Braille lines</credit-words></credit>
)";

const char Melody[] = R"(
<measure number="1">
 <attributes><divisions>2</divisions><key><fifths>2</fifths></key>
  <time><beats>4</beats><beat-type>4</beat-type></time><clef><sign>G</sign><line>2</line></clef></attributes>
 <direction><direction-type><metronome><beat-unit>quarter</beat-unit><per-minute>96</per-minute></metronome></direction-type></direction>
 <direction><direction-type><words>Allegro</words></direction-type><sound tempo="120"/></direction>
 <direction><direction-type><dynamics><mf/></dynamics></direction-type></direction>
 <direction><direction-type><words>dolce</words></direction-type></direction>
 <direction><direction-type><wedge type="crescendo"/></direction-type></direction>
 <direction><direction-type><pedal type="start"/></direction-type></direction>
 <note><pitch><step>C</step><octave>5</octave></pitch><duration>1</duration><type>eighth</type>
  <notations><slur number="1" type="start"/><articulations><staccato/></articulations><technical><fingering>1</fingering><up-bow/></technical></notations>
  <lyric number="1"><syllabic>begin</syllabic><text>Sing</text></lyric>
  <lyric number="2"><syllabic>single</syllabic><text>Two</text></lyric></note>
 <note><pitch><step>D</step><octave>5</octave></pitch><duration>1</duration><type>eighth</type>
  <notations><articulations><staccato/></articulations><ornaments><trill-mark/></ornaments></notations>
  <lyric number="1"><syllabic>end</syllabic><text>ing</text></lyric></note>
 <note><pitch><step>E</step><octave>5</octave></pitch><duration>1</duration><type>eighth</type>
  <notations><articulations><staccato/></articulations><glissando type="start"/></notations></note>
 <note><pitch><step>F</step><octave>5</octave></pitch><duration>1</duration><type>eighth</type>
  <notations><articulations><staccato/></articulations><slide type="start"/></notations></note>
 <note><pitch><step>G</step><octave>5</octave></pitch><duration>2</duration><type>quarter</type>
  <notations><arpeggiate/><articulations><tenuto/></articulations></notations></note>
 <note><chord/><pitch><step>B</step><octave>4</octave></pitch><duration>2</duration><type>quarter</type></note>
 <direction><direction-type><wedge type="stop"/></direction-type></direction>
 <direction><direction-type><pedal type="stop"/></direction-type></direction>
 <note><pitch><step>A</step><octave>5</octave></pitch><duration>2</duration><type>quarter</type>
  <notations><slur number="1" type="stop"/><fermata/></notations></note>
</measure>
<measure number="2">
 <note><grace slash="yes"/><pitch><step>B</step><octave>4</octave></pitch><type>eighth</type>
  <notations><slur number="2" type="start"/></notations></note>
 <note><pitch><step>C</step><alter>1</alter><octave>5</octave></pitch><duration>4</duration><type>half</type>
  <accidental>sharp</accidental><tie type="start"/>
  <notations><slur number="2" type="stop"/><slur number="3" type="start"/><tied type="start"/></notations>
  <lyric number="1"><syllabic>single</syllabic><text>on</text></lyric></note>
 <note><pitch><step>C</step><alter>1</alter><octave>5</octave></pitch><duration>2</duration><type>quarter</type>
  <accidental>sharp</accidental><tie type="stop"/>
  <notations><slur number="3" type="stop"/><tied type="stop"/></notations></note>
 <note><pitch><step>E</step><octave>5</octave></pitch><duration>2</duration><type>quarter</type>
  <notations><slur number="4" type="start"/><slur number="4" type="stop"/><articulations><breath-mark/></articulations></notations></note>
 <backup><duration>8</duration></backup>
 <note><pitch><step>C</step><octave>6</octave></pitch><duration>8</duration><type>whole</type><voice>2</voice></note>
</measure>
<measure number="3">
 <direction><direction-type><segno/></direction-type></direction>
 <note><pitch><step>D</step><octave>5</octave></pitch><duration>2</duration><type>quarter</type>
  <notations><slur number="5" type="start"/></notations></note>
 <note><chord/><pitch><step>F</step><octave>4</octave></pitch><duration>2</duration><type>quarter</type></note>
 <note><pitch><step>E</step><octave>5</octave></pitch><duration>2</duration><type>quarter</type>
  <notations><slur number="5" type="stop"/></notations></note>
 <note><pitch><step>C</step><octave>5</octave></pitch><duration>4</duration><type>half</type>
  <notations><ornaments><tremolo type="single">2</tremolo></ornaments></notations></note>
 <barline location="right"><bar-style>light-light</bar-style></barline>
</measure>
<measure number="4">
 <attributes><divisions>3</divisions></attributes>
<note><pitch><step>C</step><octave>5</octave></pitch><duration>1</duration><type>eighth</type><time-modification><actual-notes>3</actual-notes><normal-notes>2</normal-notes></time-modification><notations><tuplet type="start"/><ornaments><trill-mark/></ornaments></notations></note>
<note><chord/><pitch><step>A</step><octave>4</octave></pitch><duration>1</duration><type>eighth</type><time-modification><actual-notes>3</actual-notes><normal-notes>2</normal-notes></time-modification></note>
<note><pitch><step>D</step><octave>5</octave></pitch><duration>1</duration><type>eighth</type><time-modification><actual-notes>3</actual-notes><normal-notes>2</normal-notes></time-modification><notations><ornaments><trill-mark/></ornaments></notations></note>
<note><chord/><pitch><step>B</step><octave>4</octave></pitch><duration>1</duration><type>eighth</type><time-modification><actual-notes>3</actual-notes><normal-notes>2</normal-notes></time-modification></note>
<note><chord/><pitch><step>G</step><octave>4</octave></pitch><duration>1</duration><type>eighth</type><time-modification><actual-notes>3</actual-notes><normal-notes>2</normal-notes></time-modification></note>
<note><pitch><step>E</step><octave>5</octave></pitch><duration>1</duration><type>eighth</type><time-modification><actual-notes>3</actual-notes><normal-notes>2</normal-notes></time-modification><notations><ornaments><trill-mark/></ornaments></notations></note>
<note><chord/><pitch><step>C</step><octave>5</octave></pitch><duration>1</duration><type>eighth</type><time-modification><actual-notes>3</actual-notes><normal-notes>2</normal-notes></time-modification></note>
<note><pitch><step>C</step><octave>5</octave></pitch><duration>1</duration><type>eighth</type><time-modification><actual-notes>3</actual-notes><normal-notes>2</normal-notes></time-modification><notations><tuplet type="start"/><ornaments><trill-mark/></ornaments></notations></note>
<note><chord/><pitch><step>A</step><octave>4</octave></pitch><duration>1</duration><type>eighth</type><time-modification><actual-notes>3</actual-notes><normal-notes>2</normal-notes></time-modification></note>
<note><pitch><step>D</step><octave>5</octave></pitch><duration>1</duration><type>eighth</type><time-modification><actual-notes>3</actual-notes><normal-notes>2</normal-notes></time-modification><notations><ornaments><trill-mark/></ornaments></notations></note>
<note><chord/><pitch><step>B</step><octave>4</octave></pitch><duration>1</duration><type>eighth</type><time-modification><actual-notes>3</actual-notes><normal-notes>2</normal-notes></time-modification></note>
<note><chord/><pitch><step>G</step><octave>4</octave></pitch><duration>1</duration><type>eighth</type><time-modification><actual-notes>3</actual-notes><normal-notes>2</normal-notes></time-modification></note>
<note><pitch><step>E</step><octave>5</octave></pitch><duration>1</duration><type>eighth</type><time-modification><actual-notes>3</actual-notes><normal-notes>2</normal-notes></time-modification><notations><ornaments><trill-mark/></ornaments></notations></note>
<note><chord/><pitch><step>C</step><octave>5</octave></pitch><duration>1</duration><type>eighth</type><time-modification><actual-notes>3</actual-notes><normal-notes>2</normal-notes></time-modification></note>
<note><pitch><step>C</step><octave>5</octave></pitch><duration>1</duration><type>eighth</type><time-modification><actual-notes>3</actual-notes><normal-notes>2</normal-notes></time-modification><notations><tuplet type="start"/><ornaments><trill-mark/></ornaments></notations></note>
<note><chord/><pitch><step>A</step><octave>4</octave></pitch><duration>1</duration><type>eighth</type><time-modification><actual-notes>3</actual-notes><normal-notes>2</normal-notes></time-modification></note>
<note><pitch><step>D</step><octave>5</octave></pitch><duration>1</duration><type>eighth</type><time-modification><actual-notes>3</actual-notes><normal-notes>2</normal-notes></time-modification><notations><ornaments><trill-mark/></ornaments></notations></note>
<note><chord/><pitch><step>B</step><octave>4</octave></pitch><duration>1</duration><type>eighth</type><time-modification><actual-notes>3</actual-notes><normal-notes>2</normal-notes></time-modification></note>
<note><chord/><pitch><step>G</step><octave>4</octave></pitch><duration>1</duration><type>eighth</type><time-modification><actual-notes>3</actual-notes><normal-notes>2</normal-notes></time-modification></note>
<note><pitch><step>E</step><octave>5</octave></pitch><duration>1</duration><type>eighth</type><time-modification><actual-notes>3</actual-notes><normal-notes>2</normal-notes></time-modification><notations><ornaments><trill-mark/></ornaments></notations></note>
<note><chord/><pitch><step>C</step><octave>5</octave></pitch><duration>1</duration><type>eighth</type><time-modification><actual-notes>3</actual-notes><normal-notes>2</normal-notes></time-modification></note>
<note><pitch><step>C</step><octave>5</octave></pitch><duration>1</duration><type>eighth</type><time-modification><actual-notes>3</actual-notes><normal-notes>2</normal-notes></time-modification><notations><tuplet type="start"/><ornaments><trill-mark/></ornaments></notations></note>
<note><chord/><pitch><step>A</step><octave>4</octave></pitch><duration>1</duration><type>eighth</type><time-modification><actual-notes>3</actual-notes><normal-notes>2</normal-notes></time-modification></note>
<note><pitch><step>D</step><octave>5</octave></pitch><duration>1</duration><type>eighth</type><time-modification><actual-notes>3</actual-notes><normal-notes>2</normal-notes></time-modification><notations><ornaments><trill-mark/></ornaments></notations></note>
<note><chord/><pitch><step>B</step><octave>4</octave></pitch><duration>1</duration><type>eighth</type><time-modification><actual-notes>3</actual-notes><normal-notes>2</normal-notes></time-modification></note>
<note><chord/><pitch><step>G</step><octave>4</octave></pitch><duration>1</duration><type>eighth</type><time-modification><actual-notes>3</actual-notes><normal-notes>2</normal-notes></time-modification></note>
<note><pitch><step>E</step><octave>5</octave></pitch><duration>1</duration><type>eighth</type><time-modification><actual-notes>3</actual-notes><normal-notes>2</normal-notes></time-modification><notations><ornaments><trill-mark/></ornaments></notations></note>
<note><chord/><pitch><step>C</step><octave>5</octave></pitch><duration>1</duration><type>eighth</type><time-modification><actual-notes>3</actual-notes><normal-notes>2</normal-notes></time-modification></note>
 <note><pitch><step>G</step><octave>4</octave></pitch><duration>0</duration><type>quarter</type>
  <notations><tied type="let-ring"/></notations></note>
</measure>
<measure number="5">
 <note><pitch><step>A</step><octave>4</octave></pitch><duration>8</duration><type>whole</type></note>
 <barline location="right"><repeat direction="backward"/></barline>
</measure>
<measure number="6">
 <note><pitch><step>B</step><octave>4</octave></pitch><duration>8</duration><type>whole</type></note>
 <backup><duration>8</duration></backup>
 <note><pitch><step>G</step><octave>4</octave></pitch><duration>8</duration><type>whole</type><voice>2</voice></note>
</measure>
<measure number="7">
 <direction><direction-type><rehearsal>A</rehearsal></direction-type></direction>
 <note><pitch><step>C</step><octave>5</octave></pitch><duration>8</duration><type>whole</type></note>
</measure>
<measure number="8">
 <print new-system="yes"/>
 <attributes><key><fifths>1</fifths></key></attributes>
 <note><pitch><step>D</step><octave>5</octave></pitch><duration>8</duration><type>whole</type></note>
</measure>
<measure number="9">
 <direction><direction-type><coda/></direction-type></direction>
 <note><pitch><step>E</step><octave>5</octave></pitch><duration>8</duration><type>whole</type></note>
</measure>
<measure number="10">
 <print new-page="yes"/>
 <note><pitch><step>F</step><octave>5</octave></pitch><duration>8</duration><type>whole</type></note>
</measure>
<measure number="11">
 <attributes><time><beats>3</beats><beat-type>4</beat-type></time></attributes>
 <note><pitch><step>A</step><octave>4</octave></pitch><duration>6</duration><type>half</type><dot/><lyric><syllabic>single</syllabic><text>la</text></lyric></note>
</measure>
<measure number="12">
 <note><pitch><step>C</step><octave>5</octave></pitch><duration>2</duration><type>quarter</type><lyric><syllabic>single</syllabic><text>lo</text></lyric></note>
 <note><pitch><step>D</step><octave>5</octave></pitch><duration>2</duration><type>quarter</type></note>
 <note><pitch><step>E</step><octave>5</octave></pitch><duration>1</duration><type>eighth</type></note>
 <note><pitch><step>F</step><octave>5</octave></pitch><duration>1</duration><type>eighth</type></note>
 <backup><duration>6</duration></backup>
 <note><pitch><step>C</step><octave>4</octave></pitch><duration>6</duration><type>half</type><dot/><voice>2</voice></note>
</measure>
)";

const char Piano[] = R"(
<measure number="1">
 <attributes><divisions>1</divisions><staves>2</staves>
  <clef number="1"><sign>G</sign><line>2</line></clef><clef number="2"><sign>F</sign><line>4</line></clef></attributes>
 <note><pitch><step>C</step><octave>5</octave></pitch><duration>4</duration><type>whole</type><staff>1</staff></note>
 <backup><duration>4</duration></backup>
 <note><pitch><step>C</step><octave>3</octave></pitch><duration>4</duration><type>whole</type><staff>2</staff><voice>2</voice></note>
</measure>
<measure number="2">
 <note><pitch><step>D</step><octave>5</octave></pitch><duration>4</duration><type>whole</type><staff>1</staff></note>
 <backup><duration>4</duration></backup>
 <note><pitch><step>D</step><octave>3</octave></pitch><duration>4</duration><type>whole</type><staff>2</staff><voice>2</voice></note>
</measure>
)";

QByteArray Fixture()
{
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?><score-partwise version=\"3.1\">"
               "%1<part-list><score-part id=\"P1\"><part-name>A voice with a part name "
               "long enough for two Braille lines</part-name></score-part>"
               "<score-part id=\"P2\"><part-name>Piano</part-name></score-part>"
               "</part-list><part id=\"P1\">%2</part><part id=\"P2\">%3</part>"
               "</score-partwise>")
        .arg(QString::fromUtf8(Header), QString::fromUtf8(Melody), QString::fromUtf8(Piano))
        .toUtf8();
}

QString Translate(const QByteArray &xml, const QString &options)
{
    TMusicLibrary library({QStringLiteral(TVB_LOUIS_TABLES_DIR)});
    library.tv_mxl_options(options.toUtf8().constData());
    if (library.tv_mxl_translate_text(xml.constData(), int(xml.size()), "all") != 0) {
        return QStringLiteral("<not started>");
    }
    library.WaitForTranslation();
    const int status = library.tv_mxl_translate_status();
    if (status < 0) {
        return QStringLiteral("<error %1>").arg(status);
    }
    QByteArray buffer(status, '\0');
    library.tv_mxl_get_translated_text(buffer.data(), 0, status);
    return QString::fromUtf8(buffer);
}

// The value each option is tried with (otherwise 0 for a non-zero default and 1 for 0), and
// the options it needs beside it to take effect.
struct TTrial
{
    const char *Value;
    const char *Context = "";
};

const QHash<QString, TTrial> &Trials()
{
    static const QHash<QString, TTrial> trials = {
        {QStringLiteral("opt_format_type"), {"2"}},
        {QStringLiteral("opt_full_score_mode"), {"4"}},
        {QStringLiteral("opt_measure_number_position"), {"2"}},
        {QStringLiteral("opt_measure_number_open"), {"6-3"}},
        {QStringLiteral("opt_measure_number_close"), {"6-3"}},
        {QStringLiteral("opt_num_of_measures"), {"2", "opt_format_type=2"}},
        {QStringLiteral("opt_show_page_number"), {"4"}},
        {QStringLiteral("opt_page_indicator"), {"1-2"}},
        {QStringLiteral("opt_page_number_starts"), {"7", "opt_show_page_number=4"}},
        {QStringLiteral("opt_sbs_ignore_print_page"), {"1", "opt_format_type=2"}},
        {QStringLiteral("opt_sbs_ignore_sectional_double_barline"), {"1", "opt_format_type=2"}},
        {QStringLiteral("opt_sbs_ignore_repetition_backward_barline"),
         {"1", "opt_format_type=2;opt_new_parallel_repetition=0"}},
        {QStringLiteral("opt_ignore_keytime_sign_change"), {"0", "opt_format_type=2"}},
        {QStringLiteral("opt_runover_line_indent"), {"2", "opt_braille_line_width=14"}},
        {QStringLiteral("opt_doubling_slur"), {"0", "opt_use_long_slur_bracket=0"}},
        {QStringLiteral("opt_doubling_interval"), {"0", "opt_doubling_chord_same_intervals=0"}},
        {QStringLiteral("opt_interval_direction"), {"2"}},
        {QStringLiteral("opt_line_orders"), {"5210"}},
        {QStringLiteral("opt_symbol_order"), {"coda,segno"}},
        {QStringLiteral("words_dictionary"), {"words.xml"}},
        {QStringLiteral("instruments"), {"instruments.xml"}},
        {QStringLiteral("opt_process_word_dic"), {"2"}},
        {QStringLiteral("opt_offset_stem_sign_depth"), {"0"}},
        {QStringLiteral("opt_measure_repetition"), {"2"}},
        {QStringLiteral("opt_level_of_origin_passage_check"), {"1"}},
        {QStringLiteral("opt_measure_repetition_num"), {"1"}},
        {QStringLiteral("opt_harp_pedals"), {"2"}},
        {QStringLiteral("opt_octave_shift_handling"), {"2"}},
        {QStringLiteral("opt_note_grouping"), {"3"}},
        {QStringLiteral("opt_treat_none_time_signature"), {"2"}},
        {QStringLiteral("opt_full_measure_repeat"), {"0"}},
        {QStringLiteral("opt_measure_partial_repeat"), {"0"}},
    };
    return trials;
}

TEST(MusicOptionWalk, EveryHonouredOptionChangesTheBrailleAndNoOtherDoes)
{
    const QByteArray xml = Fixture();
    QHash<QString, QString> plain; // by context
    int honoured = 0;
    for (const TMusicOptionInfo &info : MusicOptionTable()) {
        const QString name = QString::fromLatin1(info.Name);
        TTrial trial = Trials().value(name, TTrial{nullptr});
        // The cell positions of a text kind count where its alignment is custom.
        QByteArray custom;
        if (name.startsWith(QLatin1String("opt_format_"))
            && (name.endsWith(QLatin1String("_first"))
                || name.endsWith(QLatin1String("_others")))) {
            custom = name.left(name.lastIndexOf(QLatin1Char('_'))).toLatin1() + "_style=3";
            trial = TTrial{"3", custom.constData()};
        }
        QString value = QString::fromLatin1(trial.Value ? trial.Value : "");
        if (!trial.Value) {
            value = QByteArray(info.Default) == "0" ? QStringLiteral("1") : QStringLiteral("0");
        }
        const QString context = QString::fromLatin1(trial.Context);
        if (!plain.contains(context)) {
            plain.insert(context, Translate(xml, context));
        }
        const QString changed
            = Translate(xml, context + QLatin1Char(';') + name + QLatin1Char('=') + value);
        const bool changes = changed != plain.value(context);
        if (TMusicOptionSet::Honoured(name)) {
            ++honoured;
            EXPECT_TRUE(changes) << name.toStdString() << "=" << value.toStdString()
                                 << " changes nothing";
        } else {
            EXPECT_FALSE(changes) << name.toStdString() << " changes the Braille now; take it "
                                  << "out of the unhonoured list ("
                                  << TMusicOptionSet::Unhonoured().value(name).toStdString() << ")";
        }
    }
    // The figure the profile pages and the release notes quote.
    RecordProperty("honoured", honoured);
    EXPECT_EQ(honoured + TMusicOptionSet::Unhonoured().size(), MusicOptionTable().size());
}

} // namespace
