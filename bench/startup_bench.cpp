// Start-up to the shown main window (the program's units, the window and its first paint)
// beside a minimal Qt main window with a menu bar of the same top-level menus. Goal: at most
// 1.3 times the minimal window. Each iteration starts a fresh process of this program, which
// makes one of the two windows, shows it, reports the moment it was shown and quits: what is
// timed is a whole start up to the shown window, with the loading of libraries, fonts and
// settings that a second start in one process would skip, and without the ending.

#include "BenchRatio.h"
#include "BuildPaths.h"
#include "app/start/CommandLine.h"
#include "app/start/ProgramStart.h"
#include "app/window/MainEditor.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstring>

namespace {

// The arguments that make a child process start one window and quit.
const char *const StartProgramArg = "--start-program";
const char *const StartMinimalArg = "--start-minimal";

// Steady-clock time, the same clock in every process of the machine.
qint64 NowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The child's report: the moment its window was shown.
void ReportShown()
{
    std::printf("%lld\n", static_cast<long long>(NowNs()));
    std::fflush(stdout);
}

int StartProgram(const QString &home)
{
    const TProgramEnvironment environment{ProgramDirPath(QStringLiteral("tvb")), ProgramDirPath(),
                                          home, QStringLiteral("bench")};
    TProgramStart start(environment, nullptr, [](const TUserMessage &) {});
    start.StartUnits();
    {
        TfrmMain window(start, TCommandLine(), [](const TUserMessage &) {});
        window.show();
        window.repaint();
        if (!window.isVisible()) {
            return 1;
        }
        ReportShown();
    }
    start.StopUnits();
    return 0;
}

int StartMinimalWindow()
{
    QMainWindow window;
    for (const char *menu : {"&File", "&Edit", "&View", "&Insert", "F&ormat", "&Tools",
                             "&Translate", "&Window", "&Help"}) {
        window.menuBar()->addMenu(QString::fromLatin1(menu))->addAction(QStringLiteral("x"));
    }
    window.show();
    window.repaint();
    if (!window.isVisible()) {
        return 1;
    }
    ReportShown();
    return 0;
}

// Runs this program with `arguments` until it ends; the time from the start to the shown
// window in seconds, or a negative number when it failed.
double RunChild(const QStringList &arguments)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::SeparateChannels);
    child.setStandardErrorFile(QProcess::nullDevice());
    const qint64 started = NowNs();
    child.start(QCoreApplication::applicationFilePath(), arguments);
    if (!child.waitForFinished(60000) || child.exitStatus() != QProcess::NormalExit
        || child.exitCode() != 0) {
        return -1;
    }
    bool ok = false;
    const qint64 shown = child.readAllStandardOutput().trimmed().toLongLong(&ok);
    return ok && shown >= started ? double(shown - started) / 1e9 : -1;
}

// Times one start per iteration.
void TimeStarts(benchmark::State &state, const QStringList &arguments, const char *failure)
{
    for (auto _ : state) {
        const double seconds = RunChild(arguments);
        if (seconds < 0) {
            state.SkipWithError(failure);
            return;
        }
        state.SetIterationTime(seconds);
    }
}

void BM_StartProgram(benchmark::State &state)
{
    QTemporaryDir home;
    const QStringList arguments{QString::fromLatin1(StartProgramArg), home.path()};
    // The first start copies the shipped data into the data folder; later starts find it.
    if (RunChild(arguments) < 0) {
        state.SkipWithError("the program did not start");
        return;
    }
    TimeStarts(state, arguments, "the program did not start");
}
BENCHMARK(BM_StartProgram)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseManualTime();

void BM_StartMinimalWindow(benchmark::State &state)
{
    TimeStarts(state, {QString::fromLatin1(StartMinimalArg)}, "the minimal window did not start");
}
BENCHMARK(BM_StartMinimalWindow)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseManualTime();

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc >= 3 && std::strcmp(argv[1], StartProgramArg) == 0) {
        QApplication app(argc, argv);
        return StartProgram(QString::fromLocal8Bit(argv[2]));
    }
    if (argc >= 2 && std::strcmp(argv[1], StartMinimalArg) == 0) {
        QApplication app(argc, argv);
        return StartMinimalWindow();
    }
    QCoreApplication app(argc, argv);
    RunWithRatios(&argc, argv, {{"BM_StartProgram", "BM_StartMinimalWindow", 1.3}});
    return 0;
}
