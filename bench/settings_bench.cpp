// Loading the settings file: the shipped file with a number of elements the program does
// not know inserted at its root (left there by another version or by hand). Goal: time
// linear in the file's elements, O(N) in the report.

#include "BuildPaths.h"
#include "settings/AppConfig.h"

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

// The shipped settings with `unknown` elements ahead of the known ones at the root.
QString WriteSettings(const QTemporaryDir &tmp, int unknown)
{
    QFile shipped(DataFolderOfSources() + QStringLiteral("TVB.config"));
    shipped.open(QIODevice::ReadOnly);
    QByteArray text = shipped.readAll();
    QByteArray extra;
    for (int i = 0; i < unknown; ++i) {
        extra += "  <Unknown" + QByteArray::number(i) + " value=\"x\"/>\n";
    }
    const qsizetype rootEnd = text.indexOf('>', text.indexOf("<TVBConfig")) + 1;
    text.insert(rootEnd, "\n" + extra);
    const QString path = tmp.filePath(QStringLiteral("TVB.config"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(text);
    return path;
}

void BM_LoadSettingsWithUnknownElements(benchmark::State &state)
{
    QTemporaryDir tmp;
    const QString path = WriteSettings(tmp, int(state.range(0)));
    for (auto _ : state) {
        TAppConfig config;
        if (!config.LoadSettings(path)) {
            state.SkipWithError("the settings file did not load");
            return;
        }
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LoadSettingsWithUnknownElements)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

} // namespace

BENCHMARK_MAIN();
