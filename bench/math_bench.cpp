// 1,000 generated equations, each through a fresh TMathCat as the document translation makes
// them (Nemeth Braille plus ClearSpeak speech), beside the same engine calls made directly by
// a Node script over the same equations in the same run. Goal: the reader at most 1.3 times
// the direct calls. The UEB run (our own translator instead of the engine's Nemeth) is
// reported beside them.
//
// Equations through a document: 200 equations kept as LaTeX, each turned into MathML and read
// into Braille as the document translation does, warm, reported per equation; and the first
// equation after the service starts (goal: at most 1.5 s).

#include "BuildPaths.h"
#include "platform/mathcat/MathService.h"
#include "translation/MathCat.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

const QString kData = SourcePath(QStringLiteral("data"));

const QStringList &Equations()
{
    static const QStringList equations = [] {
        QStringList list;
        for (int i = 0; i < 1000; ++i) {
            const QString a = QString::number(i % 97 + 1);
            const QString b = QString::number(i % 13 + 2);
            const QString letter = QString(QChar(u'a' + i % 26));
            switch (i % 5) {
            case 0:
                list.append(QStringLiteral("<math><mfrac><mn>%1</mn><mn>%2</mn></mfrac><mo>+</mo>"
                                           "<mi>%3</mi></math>")
                                .arg(a, b, letter));
                break;
            case 1:
                list.append(QStringLiteral("<math><msup><mi>%3</mi><mn>%2</mn></msup><mo>=</mo>"
                                           "<mn>%1</mn></math>")
                                .arg(a, b, letter));
                break;
            case 2:
                list.append(
                    QStringLiteral(
                        "<math><msqrt><mi>%3</mi><mo>+</mo><mn>%1</mn><mo>-</mo><mn>%2</mn></msqrt>"
                        "</math>")
                        .arg(a, b, letter));
                break;
            case 3:
                list.append(
                    QStringLiteral("<math><mi>%3</mi><mo>(</mo><mi>x</mi><mo>-</mo>"
                                   "<mn>%1</mn><mo>)</mo><mo>&#x2264;</mo><mn>%2</mn></math>")
                        .arg(a, b, letter));
                break;
            default:
                list.append(
                    QStringLiteral("<math><msub><mi>%3</mi><mn>%2</mn></msub><mo>&#xD7;</mo>"
                                   "<mfrac><mi>%3</mi><mn>%1</mn></mfrac></math>")
                        .arg(a, b, letter));
                break;
            }
        }
        return list;
    }();
    return equations;
}

void UseSourceService()
{
    TMathService::Shared().SetScriptPath(kData + QStringLiteral("/mathservice/service.js"));
}

void TranslateAll(benchmark::State &state, const QString &code, bool speech)
{
    UseSourceService();
    {
        // The service starts outside the measured runs.
        TMathCat warmUp;
        warmUp.SetBrailleCode(code);
        warmUp.SetMathMLText(Equations().first());
        benchmark::DoNotOptimize(warmUp.BrailleText());
        benchmark::DoNotOptimize(warmUp.SpeechText());
    }
    for (auto _ : state) {
        for (const QString &mathml : Equations()) {
            TMathCat reader;
            reader.SetRulesFolder(kData + QStringLiteral("/Rules"));
            reader.SetBrailleCode(code);
            reader.SetSpeechStyle(ssClearSpeak);
            reader.SetMathMLText(mathml);
            benchmark::DoNotOptimize(reader.BrailleText());
            if (speech) {
                benchmark::DoNotOptimize(reader.SpeechText());
            }
            if (!reader.Error().isEmpty()) {
                state.SkipWithError(reader.Error().toStdString().c_str());
                return;
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * Equations().size());
}

void BM_MathCatNemethAndSpeech(benchmark::State &state)
{
    TranslateAll(state, QStringLiteral("Nemeth"), true);
}

void BM_MathCatUebAndSpeech(benchmark::State &state)
{
    TranslateAll(state, QStringLiteral("UEB"), true);
}

void BM_NodeDirect(benchmark::State &state)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("equations.txt"));
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly)) {
        state.SkipWithError("cannot write the equations");
        return;
    }
    out.write(Equations().join(QLatin1Char('\n')).toUtf8());
    out.close();
    for (auto _ : state) {
        QProcess node;
        node.start(QStringLiteral("node"),
                   {SourcePath(QStringLiteral("bench/math_direct.js")),
                    kData + QStringLiteral("/mathservice/node_modules"), file});
        if (!node.waitForFinished(600000) || node.exitCode() != 0) {
            state.SkipWithError("the direct Node script failed");
            return;
        }
        state.SetIterationTime(node.readAllStandardOutput().trimmed().toDouble() / 1000.0);
    }
    state.SetItemsProcessed(state.iterations() * Equations().size());
}

const QStringList &DocumentEquations()
{
    static const QStringList equations = [] {
        QStringList list;
        for (int i = 0; i < 200; ++i) {
            const QString a = QString::number(i % 89 + 1);
            const QString b = QString::number(i % 11 + 2);
            const QString letter = QString(QChar(u'a' + i % 26));
            switch (i % 4) {
            case 0:
                list.append(QStringLiteral("\\frac{%1}{%2}+%3").arg(a, b, letter));
                break;
            case 1:
                list.append(QStringLiteral("%3^{%2}-%3_{1}=%1.5").arg(a, b, letter));
                break;
            case 2:
                list.append(QStringLiteral("\\sqrt{%3^2+%1}\\,\\mathrm{km}").arg(a, letter));
                break;
            default:
                list.append(QStringLiteral("\\sum\\limits_{k=%1}^{%2} f'(%3)").arg(a, b, letter));
                break;
            }
        }
        return list;
    }();
    return equations;
}

QString DocumentEquationBraille(const QString &latex, const QString &code)
{
    TMathCat reader;
    reader.SetRulesFolder(kData + QStringLiteral("/Rules"));
    reader.SetBrailleCode(code);
    reader.SetMathMLText(LatexToMathML(latex));
    return reader.Error().isEmpty() ? reader.BrailleText() : QString();
}

void ThroughADocument(benchmark::State &state, const QString &code)
{
    UseSourceService();
    benchmark::DoNotOptimize(DocumentEquationBraille(DocumentEquations().first(), code));
    for (auto _ : state) {
        for (const QString &latex : DocumentEquations()) {
            if (DocumentEquationBraille(latex, code).isEmpty()) {
                state.SkipWithError(latex.toStdString().c_str());
                return;
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * DocumentEquations().size());
    // Seconds per equation (shown with its SI prefix: "m" is milliseconds).
    state.counters["per_equation"]
        = benchmark::Counter(double(state.iterations() * DocumentEquations().size()),
                             benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_DocumentEquationsUeb(benchmark::State &state)
{
    ThroughADocument(state, QStringLiteral("UEB"));
}

void BM_DocumentEquationsNemeth(benchmark::State &state)
{
    ThroughADocument(state, QStringLiteral("Nemeth"));
}

// The service is ended before each run, so each run pays its start.
void BM_FirstEquationAfterStart(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        TMathService::ReleaseShared();
        UseSourceService();
        state.ResumeTiming();
        if (DocumentEquationBraille(DocumentEquations().first(), QStringLiteral("Nemeth"))
                .isEmpty()) {
            state.SkipWithError("the first equation gave no Braille");
            return;
        }
    }
}

} // namespace

BENCHMARK(BM_DocumentEquationsUeb)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_DocumentEquationsNemeth)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_FirstEquationAfterStart)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_NodeDirect)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_MathCatNemethAndSpeech)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_MathCatUebAndSpeech)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    TMathService::ReleaseShared();
    return 0;
}
