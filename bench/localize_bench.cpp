#include "BuildPaths.h"
#include "settings/RVALocalize.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// The shipped data of the source tree. __FILE__ may be relative to the build folder, so it
// cannot lead there from wherever the benchmark is run.
QString DataFolderOfSources()
{
    return SourcePath(QStringLiteral("data/"));
}

// A program folder with the shipped message lists and an English file of 6000 keys, about
// the number the program and its packs use together.
struct TBenchFolder
{
    TBenchFolder()
    {
        QDir().mkpath(tmp.filePath("Lang"));
        for (const char *list : {"TRVAMessageID.msg", "SRVAMessageID.msg"}) {
            QFile::copy(DataFolderOfSources() + list, tmp.filePath(list));
        }
        QByteArray text = "\xEF\xBB\xBF[LANGUAGE]\r\nEnglishLanguageName=English (US)\r\n"
                          "[CONTROLS]\r\n";
        for (int i = 0; i < 6000; ++i) {
            text += "tvam_bench_Key" + QByteArray::number(i) + "=Text number "
                    + QByteArray::number(i) + "\r\n";
        }
        QFile file(tmp.filePath("Lang/TVB.English"));
        file.open(QIODevice::WriteOnly);
        file.write(text);
    }
    QTemporaryDir tmp;
};

void BM_LookupByKey(benchmark::State &state)
{
    TBenchFolder folder;
    TRVALocalizer localizer(folder.tmp.path());
    localizer.Initialize();
    localizer.SelectUILanguage(QStringLiteral("English (US)"));
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            localizer.GetLocalizedText(QStringLiteral("TVAM_BENCH_KEY%1").arg(i++ % 6000)));
    }
}
BENCHMARK(BM_LookupByKey);

void BM_LookupByMessageNumber(benchmark::State &state)
{
    TBenchFolder folder;
    TRVALocalizer localizer(folder.tmp.path());
    localizer.Initialize();
    localizer.SelectUILanguage(QStringLiteral("English (US)"));
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(localizer.GetLocalizedMessage(i++ % 1345));
    }
}
BENCHMARK(BM_LookupByMessageNumber);

// Opening the language file, as the start of the program does once.
void BM_OpenLanguageFile(benchmark::State &state)
{
    TBenchFolder folder;
    TRVALocalizer localizer(folder.tmp.path());
    localizer.Initialize();
    for (auto _ : state) {
        localizer.SelectUILanguage(QStringLiteral("English (US)"));
    }
}
BENCHMARK(BM_OpenLanguageFile)->Unit(benchmark::kMicrosecond);

void BM_MathMessageKey(benchmark::State &state)
{
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(MathMessageKey(6000 + (i++ % 64)));
    }
}
BENCHMARK(BM_MathMessageKey);

} // namespace

BENCHMARK_MAIN();
