// A 1,500-page print book (headings, lists and a table every four pages) translated into a
// rich Braille document and laid out as plain Braille pages, once, with the peak resident
// memory after each stage above what the process held before the book. Goal: the peak for
// translation plus layout at most 20 times the size of the book's text.

#include "BenchBook.h"
#include "BenchRatio.h"
#include "platform/richview/model/RVDocument.h"
#include "settings/AppConfig.h"
#include "translation/BrailleConverter.h"
#include "translation/BraillePlainText.h"
#include "translation/LibLouis.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

constexpr int Pages = 1500;
constexpr double Goal = 20.0;

void BM_TranslateAndLayOutBook(benchmark::State &state)
{
    TAppConfig config(QStringLiteral("unused.config"));
    AppConfig = &config;
    config.BrailleOptions().DefaultCode = QStringLiteral(".\\tables\\en-ueb-g2.ctb");
    config.BrailleOptions().DisFile = QStringLiteral("unicode.dis");
    config.BrailleOptions().CPL = 40;
    config.BrailleOptions().LPP = 25;
    for (const char *name : {"Normal", "Heading 1"}) {
        auto style = std::make_unique<TParaStyle>();
        style->Name = name;
        config.ParaStyles().push_back(std::move(style));
    }
    SetLouisTableFolders({LouisSystemTableFolder()});
    TLouisTranslator translator;

    for (auto _ : state) {
        const double before = PeakResidentBytes();
        QStringList texts;
        std::unique_ptr<TRVDocument> print = bench::MakeDocument(Pages, texts);
        qsizetype bytes = 0;
        for (const QString &text : texts) {
            bytes += text.toUtf8().size();
        }
        // The list is this benchmark's own copy of the text, made only to measure it: the
        // program never holds it.
        texts = QStringList();
        const double printed = PeakResidentBytes();

        auto braille = std::make_unique<TRVDocument>();
        int caret = 0;
        if (!translator.TranslateDoc(print->Body(), braille->Body(), caret, cdToBraille)) {
            state.SkipWithError(translator.Error().toStdString().c_str());
            break;
        }
        const double translated = PeakResidentBytes();

        TRVDocument pages;
        TCaretPos layoutCaret;
        translator.BraillePlainText(*braille, pages, layoutCaret, true, bcmPrint, beNone);
        const double laidOut = PeakResidentBytes();

        const double mb = 1024.0 * 1024.0;
        state.counters["text_MB"] = double(bytes) / mb;
        state.counters["print_MB"] = (printed - before) / mb;
        state.counters["translated_MB"] = (translated - before) / mb;
        state.counters["laid_out_MB"] = (laidOut - before) / mb;
        const double ratio = (laidOut - before) / double(bytes);
        state.counters["peak_per_text"] = ratio;
        std::printf("peak memory of translation and layout: %.1f x the text (goal at most "
                    "%.0f): %s\n",
                    ratio, Goal, ratio <= Goal ? "ok" : "MISSED");
    }
    AppConfig = nullptr;
}
BENCHMARK(BM_TranslateAndLayOutBook)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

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
