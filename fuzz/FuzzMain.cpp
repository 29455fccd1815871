// One fuzz target as a libFuzzer program: TVB_FUZZ_TARGET names it, TVB_FUZZ_ENTRY is its
// entry.
#include "FuzzEntries.h"

#include <QApplication>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The readers' warnings about bad files would bury the fuzzer's own report.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &text) {
        if (type == QtFatalMsg) {
            std::fprintf(stderr, "%s\n", qPrintable(text));
            std::abort();
        }
    });
    // Made once and kept to the end: the fuzzer leaves through exit().
    static QApplication *application = new QApplication(*argc, *argv);
    Q_UNUSED(application);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray file(reinterpret_cast<const char *>(data), qsizetype(size));
    if (!TVB_FUZZ_ENTRY(file)) {
        std::fprintf(stderr, "the %s reader failed without saying why\n", TVB_FUZZ_TARGET);
        std::abort();
    }
    return 0;
}
