// Start-up to the shown main window (the program's units, the window and its first paint)
// beside a minimal Qt main window with a menu bar of the same top-level menus. Goal: at most
// 1.3 times the minimal window. Both run in this process after a first, unmeasured start, so
// what is compared is the work of a start rather than the loading of libraries and fonts.

#include "BenchRatio.h"
#include "app/CommandLine.h"
#include "app/MainEditor.h"
#include "app/ProgramStart.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

void StartProgram(const QString &home)
{
    const TProgramEnvironment environment{QStringLiteral(TVB_PROGRAM_DIR "/tvb"),
                                          QStringLiteral(TVB_PROGRAM_DIR), home,
                                          QStringLiteral("bench")};
    TProgramStart start(environment, nullptr, [](const TUserMessage &) {});
    start.StartUnits();
    {
        TfrmMain window(start, TCommandLine(), [](const TUserMessage &) {});
        window.show();
        window.repaint();
        QApplication::processEvents();
        benchmark::DoNotOptimize(window.isVisible());
    }
    start.StopUnits();
}

void BM_StartProgram(benchmark::State &state)
{
    QTemporaryDir home;
    StartProgram(home.path()); // the first run copies the data folder
    for (auto _ : state) {
        StartProgram(home.path());
    }
}
BENCHMARK(BM_StartProgram)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_StartMinimalWindow(benchmark::State &state)
{
    for (auto _ : state) {
        QMainWindow window;
        for (const char *menu : {"&File", "&Edit", "&View", "&Insert", "F&ormat", "&Tools",
                                 "&Translate", "&Window", "&Help"}) {
            window.menuBar()->addMenu(QString::fromLatin1(menu))->addAction(QStringLiteral("x"));
        }
        window.show();
        window.repaint();
        QApplication::processEvents();
        benchmark::DoNotOptimize(window.isVisible());
    }
}
BENCHMARK(BM_StartMinimalWindow)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    RunWithRatios(&argc, argv, {{"BM_StartProgram", "BM_StartMinimalWindow", 1.3}});
    return 0;
}
