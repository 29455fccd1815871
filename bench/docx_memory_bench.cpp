// Reading a Word document that is small on disk but whose main part unpacks large (plain,
// bold and spaced paragraphs, as a long report has), with the time and the peak resident
// memory of the read over the part's unpacked size. Goals: time linear in the unpacked size
// (the time per MiB stays flat from 5 to 25 MiB), and the peak at most 20 times the unpacked
// size plus a constant.

#include "BenchRatio.h"
#include "platform/richview/formats/DocxReader.h"
#include "platform/richview/formats/internal/MemoryZip.h"
#include "platform/richview/model/RVDocument.h"

#include <QGuiApplication>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

// What a read may hold beyond the budget per byte: the program's own start-up state is
// measured away, this covers the allocator's slack and the document's fixed parts.
constexpr double ConstantBytes = 64.0 * 1024 * 1024;

// A packed document whose document.xml unpacks to about `mib` MiB.
QByteArray MakeDocx(qint64 mib, qint64 &unpacked)
{
    const qint64 target = mib << 20;
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
                     "<w:document "
                     "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
                     "<w:body>";
    xml.reserve(target + 4096);
    for (int i = 0; xml.size() < target; ++i) {
        xml += "<w:p><w:pPr><w:spacing w:after=\"120\"/></w:pPr><w:r><w:t xml:space=\"preserve\">"
               "Paragraph ";
        xml += QByteArray::number(i);
        xml += " of the report, with enough words in it to fill a line or two. </w:t></w:r>"
               "<w:r><w:rPr><w:b/><w:sz w:val=\"28\"/></w:rPr><w:t>Bold words</w:t></w:r>"
               "<w:r><w:t xml:space=\"preserve\"> and the rest of the sentence.</w:t></w:r>"
               "</w:p>";
    }
    xml += "</w:body></w:document>";
    unpacked = xml.size();
    TZipWriter zip;
    zip.Add(QStringLiteral("word/document.xml"), xml);
    return zip.Finish().value_or(QByteArray());
}

// Lets the next PeakResidentBytes() start from what the process holds now (Linux).
void ResetPeakResidentBytes()
{
    if (std::FILE *refs = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", refs);
        std::fclose(refs);
    }
}

void BM_ReadDocxThatUnpacksLarge(benchmark::State &state)
{
    qint64 unpacked = 0;
    const QByteArray data = MakeDocx(state.range(0), unpacked);
    if (data.isEmpty()) {
        state.SkipWithError("the document could not be packed");
        return;
    }
    double peak = 0;
    qsizetype items = 0;
    for (auto _ : state) {
        ResetPeakResidentBytes();
        const double before = PeakResidentBytes();
        {
            TRVDocument document;
            TRVDocxReader reader;
            if (!reader.LoadFromData(data, document)) {
                state.SkipWithError(reader.Error().toStdString().c_str());
                return;
            }
            items = document.Body().ItemCount();
        }
        peak = std::max(peak, PeakResidentBytes() - before);
    }
    const double mib = 1024.0 * 1024.0;
    state.counters["packed_MiB"] = double(data.size()) / mib;
    state.counters["unpacked_MiB"] = double(unpacked) / mib;
    state.counters["paragraphs"] = double(items);
    state.counters["peak_MiB"] = peak / mib;
    state.counters["peak_per_byte"] = peak / double(unpacked);
    state.SetBytesProcessed(qint64(state.iterations()) * unpacked);
    const bool ok = peak <= kReadMemoryFactor * double(unpacked) + ConstantBytes;
    std::printf("%lld MiB unpacked: peak %.0f MiB = %.1f x the unpacked size (goal at most %lld "
                "x + %.0f MiB): %s\n",
                static_cast<long long>(state.range(0)), peak / mib, peak / double(unpacked),
                static_cast<long long>(kReadMemoryFactor), ConstantBytes / mib,
                ok ? "ok" : "MISSED");
}
BENCHMARK(BM_ReadDocxThatUnpacksLarge)
    ->Arg(5)
    ->Arg(10)
    ->Arg(25)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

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
