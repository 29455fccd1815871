// Translates generated print documents of 100, 500 and 1,500 pages (headings, paragraphs,
// numbered lists and a table every four pages) into Braille documents with TranslateDoc, and
// the same texts, run by run, with bare lou_translateString and with the translator's string
// translation. The goal: TranslateDoc within 1.2 times the time of bare liblouis at every size,
// so the cost does not grow faster than the book.

#include "BenchBook.h"
#include "BenchRatio.h"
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
const int Sizes[] = {100, 500, 1500}; // pages

using bench::MakeDocument;

struct Fixture
{
    explicit Fixture(int pages)
        : config(QStringLiteral("unused.config"))
    {
        AppConfig = &config;
        config.BrailleOptions().DefaultCode = Table;
        config.BrailleOptions().DisFile = Display;
        SetLouisTableFolders({LouisSystemTableFolder()});
        print = MakeDocument(pages, texts);
    }
    ~Fixture() { AppConfig = nullptr; }

    TAppConfig config;
    QStringList texts;
    std::unique_ptr<TRVDocument> print;
};

// The document of the benchmark's size; one size is held at a time.
Fixture &Shared(const benchmark::State &state)
{
    static std::unique_ptr<Fixture> fixture;
    static int pages = 0;
    if (!fixture || pages != int(state.range(0))) {
        fixture.reset();
        pages = int(state.range(0));
        fixture = std::make_unique<Fixture>(pages);
    }
    return *fixture;
}

void BM_TranslateDoc(benchmark::State &state)
{
    Fixture &fixture = Shared(state);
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
    Fixture &fixture = Shared(state);
    TLouisTranslator translator;
    for (auto _ : state) {
        for (const QString &text : fixture.texts) {
            benchmark::DoNotOptimize(translator.TranslateText(text, cdToBraille, Table, Display));
        }
    }
}

void BM_BareLiblouisSameText(benchmark::State &state)
{
    Fixture &fixture = Shared(state);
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

// Each size runs its three benchmarks together, so one document is built per size.
void RegisterAll()
{
    for (int pages : Sizes) {
        benchmark::RegisterBenchmark("BM_BareLiblouisSameText", BM_BareLiblouisSameText)
            ->Arg(pages)
            ->Unit(benchmark::kMillisecond)
            ->MinTime(2.0);
        benchmark::RegisterBenchmark("BM_TranslatorSameText", BM_TranslatorSameText)
            ->Arg(pages)
            ->Unit(benchmark::kMillisecond)
            ->MinTime(2.0);
        benchmark::RegisterBenchmark("BM_TranslateDoc", BM_TranslateDoc)
            ->Arg(pages)
            ->Unit(benchmark::kMillisecond)
            ->MinTime(2.0);
    }
}

} // namespace

// Documents need a GUI application for their fonts; none is shown.
int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    RegisterAll();
    std::vector<TBenchGoal> goals;
    for (int pages : Sizes) {
        const std::string size = "/" + std::to_string(pages);
        goals.push_back({"BM_TranslateDoc" + size, "BM_BareLiblouisSameText" + size, 1.2});
    }
    RunWithRatios(&argc, argv, goals);
    return 0;
}
