// Translates a generated score of 4 parts and 400 measures into music Braille (reading the
// MusicXML, the octave, slur and layout rules, the lines) beside parsing the same MusicXML
// with pugixml alone and walking every note. The library should stay within 10 times the
// bare parse and walk.

#include "platform/musiclib/MusicBrailleWriter.h"
#include "platform/musiclib/MusicOptions.h"
#include "platform/musiclib/MusicScore.h"

#include <QByteArray>
#include <QString>
#include <benchmark/benchmark.h>
#include <pugixml.hpp>

namespace {

const QByteArray &GeneratedScore()
{
    static const QByteArray xml = [] {
        const char *const steps = "CDEFGAB";
        QByteArray text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<score-partwise>"
                          "<work><work-title>Generated</work-title></work><part-list>";
        for (int p = 1; p <= 4; ++p) {
            text += "<score-part id=\"P" + QByteArray::number(p) + "\"><part-name>Part "
                    + QByteArray::number(p) + "</part-name></score-part>";
        }
        text += "</part-list>";
        for (int p = 1; p <= 4; ++p) {
            text += "<part id=\"P" + QByteArray::number(p) + "\">";
            for (int m = 1; m <= 400; ++m) {
                text += "<measure number=\"" + QByteArray::number(m) + "\">";
                if (m == 1) {
                    text += "<attributes><divisions>2</divisions><key><fifths>1</fifths></key>"
                            "<time><beats>4</beats><beat-type>4</beat-type></time>"
                            "<clef><sign>G</sign><line>2</line></clef></attributes>";
                }
                for (int n = 0; n < 8; ++n) {
                    const int index = (m * 5 + n * 3 + p) % 14;
                    text += "<note>";
                    if (n == 4 && m % 3 == 0) {
                        text += "<chord/>";
                    }
                    text += QByteArray("<pitch><step>") + steps[index % 7] + "</step><octave>"
                            + QByteArray::number(3 + index / 7 + (p > 2 ? 1 : 0))
                            + "</octave></pitch><duration>1</duration><type>eighth</type>";
                    if (n == 0) {
                        text += "<notations><slur number=\"1\" type=\"start\"/></notations>";
                    } else if (n == 7) {
                        text += "<notations><slur number=\"1\" type=\"stop\"/></notations>";
                    }
                    text += "</note>";
                }
                text += "</measure>";
            }
            text += "</part>";
        }
        text += "</score-partwise>\n";
        return text;
    }();
    return xml;
}

void BM_MusicLibraryTranslate(benchmark::State &state)
{
    TMusicOptionSet options;
    // Literary text is left out: liblouis has a benchmark of its own.
    TMusicBrailleWriter writer(options, [](const QString &text) { return text; });
    const QByteArray &xml = GeneratedScore();
    for (auto _ : state) {
        TMusicScore score;
        QString error;
        if (!ReadMusicXml(xml, score, error)) {
            state.SkipWithError(error.toStdString().c_str());
            return;
        }
        QString braille;
        writer.Write(score, QStringLiteral("all"), braille);
        benchmark::DoNotOptimize(braille);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * xml.size());
}

void BM_BarePugixmlWalk(benchmark::State &state)
{
    const QByteArray &xml = GeneratedScore();
    for (auto _ : state) {
        pugi::xml_document document;
        document.load_buffer(xml.constData(), size_t(xml.size()));
        int sum = 0;
        for (const pugi::xml_node &part : document.child("score-partwise").children("part")) {
            for (const pugi::xml_node &measure : part.children("measure")) {
                for (const pugi::xml_node &note : measure.children("note")) {
                    const pugi::xml_node pitch = note.child("pitch");
                    sum += pitch.child("octave").text().as_int() * 7
                           + *pitch.child("step").text().as_string()
                           + note.child("duration").text().as_int();
                }
            }
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * xml.size());
}

} // namespace

BENCHMARK(BM_MusicLibraryTranslate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BarePugixmlWalk)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
