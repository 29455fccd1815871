// Translates a generated print document of about 500 pages (headings, paragraphs, numbered
// lists and a table every few pages) into a Braille document with TranslateDoc, and the same
// texts, run by run, with bare lou_translateString and with the translator's string
// translation. The goal: TranslateDoc within 1.3 times the time of bare liblouis.

#include "platform/richview/model/RVDocument.h"
#include "settings/AppConfig.h"
#include "translation/BrailleConverter.h"
#include "translation/LibLouis.h"

#include <QGuiApplication>
#include <QStringList>
#include <benchmark/benchmark.h>
#include <liblouis/liblouis.h>
#include <memory>
#include <vector>

namespace {

const QString Table = QStringLiteral(".\\tables\\en-ueb-g2.ctb");
const QString Display = QStringLiteral("unicode.dis");
const int Pages = qEnvironmentVariableIsSet("TVB_BENCH_PAGES")
                      ? qEnvironmentVariableIntValue("TVB_BENCH_PAGES")
                      : 500;

const QStringList &Sentences()
{
    static const QStringList sentences = {
        "The children of the village went to school every morning with their books.",
        "Knowledge of the world grows through reading, and reading grows with practice.",
        "In 1984 the Council met on 12 March to discuss the new library's opening hours.",
        "\"Would you like some more tea?\" she asked, pouring it before he could answer.",
        "Through the window they could see the mountains, the river and the old mill.",
        "Braille readers move their fingers along each line from left to right.",
        "Although it was late, the shopkeeper still had time for one more customer.",
        "Ought we to have done something else? Perhaps, but nobody could tell then.",
    };
    return sentences;
}

QString Paragraph(int n)
{
    QString text;
    for (int i = 0; i < 4; ++i) {
        text += Sentences().at((n * 5 + i * 3) % Sentences().size()) + u' ';
    }
    return text + QString::number(n);
}

// The print document: per page a few paragraphs of about 3,000 characters in all; a heading
// every 5 pages, a numbered list every 2 pages, a 3 x 3 table every 4 pages. `texts` gets
// every run's text, in order, for the bare liblouis loop.
std::unique_ptr<TRVDocument> MakeDocument(QStringList &texts)
{
    auto doc = std::make_unique<TRVDocument>();
    TRVStyle &style = doc->Style();
    TRVStyleTemplate heading;
    heading.Name = QStringLiteral("Heading 1");
    heading.ParaStyle.OutlineLevel = 1;
    const int headingId = style.StyleTemplates.Add(heading);
    TParaInfo headingPara;
    headingPara.OutlineLevel = 1;
    headingPara.StyleTemplateId = headingId;
    const int headingParaNo = style.FindOrAddParaStyle(headingPara);
    TFontInfo headingFont;
    headingFont.Bold = true;
    headingFont.Size = 16;
    headingFont.ParaStyleTemplateId = headingId;
    const int headingStyle = style.FindOrAddTextStyle(headingFont);
    TRVListInfo list;
    TRVListLevel level;
    level.ListType = rvlstDecimal;
    level.FormatString = QStringLiteral("%0:s.");
    list.Levels.append(level);
    const int listNo = style.FindOrAddListStyle(list, QStringLiteral("Numbering"));

    TRVData body = doc->Body();
    body.Clear();
    int n = 0;
    for (int page = 0; page < Pages; ++page) {
        if (page % 5 == 0) {
            const QString title = QStringLiteral("Chapter %1").arg(page / 5 + 1);
            body.AddText(title, headingStyle, headingParaNo);
            texts.append(title);
        }
        for (int p = 0; p < 7; ++p) {
            const QString text = Paragraph(n++);
            body.AddText(text, 0, 0);
            texts.append(text);
        }
        if (page % 2 == 1) {
            for (int item = 0; item < 3; ++item) {
                TRVMarkerItemInfo marker;
                marker.ListNo = listNo;
                marker.Reset = item == 0; // every list counts from 1
                body.AddItem(marker);
                const QString text = Sentences().at((n + item) % Sentences().size());
                body.AddText(text, 0);
                texts.append(text);
            }
        }
        if (page % 4 == 3) {
            TRVTable table = body.AddTable(3, 3);
            for (int r = 0; r < 3; ++r) {
                for (int c = 0; c < 3; ++c) {
                    const QString text = QStringLiteral("Cell %1 of row %2").arg(c + 1).arg(r + 1);
                    TRVData cell = table.Cell(r, c);
                    cell.Clear();
                    cell.AddText(text, 0, 0);
                    texts.append(text);
                }
            }
        }
    }
    return doc;
}

struct Fixture
{
    Fixture()
        : config(QStringLiteral("unused.config"))
    {
        AppConfig = &config;
        config.BrailleOptions().DefaultCode = Table;
        config.BrailleOptions().DisFile = Display;
        SetLouisTableFolders({LouisSystemTableFolder()});
        print = MakeDocument(texts);
    }
    ~Fixture() { AppConfig = nullptr; }

    TAppConfig config;
    QStringList texts;
    std::unique_ptr<TRVDocument> print;
};

Fixture &Shared()
{
    static Fixture fixture;
    return fixture;
}

void BM_TranslateDoc(benchmark::State &state)
{
    Fixture &fixture = Shared();
    TLouisTranslator translator;
    translator.TranslateText(fixture.texts.first(), cdToBraille, Table,
                             Display); // compiles the tables
    qsizetype characters = 0;
    for (const QString &text : fixture.texts) {
        characters += text.size();
    }
    for (auto _ : state) {
        TRVDocument braille;
        int caret = 0;
        if (!translator.TranslateDoc(fixture.print->Body(), braille.Body(), caret, cdToBraille)) {
            state.SkipWithError(translator.Error().toStdString().c_str());
            return;
        }
        benchmark::DoNotOptimize(braille.Body().ItemCount());
    }
    state.counters["items"] = fixture.print->Body().ItemCount();
    state.counters["characters"] = double(characters);
}

// The same texts through the translator's string translation: what TranslateDoc costs beyond
// this is the document's.
void BM_TranslatorSameText(benchmark::State &state)
{
    Fixture &fixture = Shared();
    TLouisTranslator translator;
    for (auto _ : state) {
        for (const QString &text : fixture.texts) {
            benchmark::DoNotOptimize(translator.TranslateText(text, cdToBraille, Table, Display));
        }
    }
}

void BM_BareLiblouisSameText(benchmark::State &state)
{
    Fixture &fixture = Shared();
    QByteArray tables;
    if (!ResolveLouisTableList(MakeTableList(Table, Display), tables, nullptr)) {
        state.SkipWithError("tables not found");
        return;
    }
    std::vector<QList<uint>> inputs;
    qsizetype longest = 0;
    for (const QString &text : fixture.texts) {
        inputs.push_back(text.toUcs4());
        longest = std::max(longest, text.size());
    }
    std::vector<widechar> output(size_t(2 * longest));
    for (auto _ : state) {
        for (const QList<uint> &input : inputs) {
            int inLength = int(input.size());
            int outLength = int(2 * input.size());
            lou_translateString(tables.constData(), input.constData(), &inLength, output.data(),
                                &outLength, nullptr, nullptr, 0);
            benchmark::DoNotOptimize(output.data());
        }
    }
}

} // namespace

BENCHMARK(BM_BareLiblouisSameText)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_TranslatorSameText)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_TranslateDoc)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// Documents need a GUI application for their fonts; none is shown.
int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
