// Exports a generated document of about 300 pages as PDF (BM_ExportPdf: the layout, the
// drawing with its recording of checkpoints and links, the heading places, the pass that
// appends the outline and links, and writing the file) beside the same pages drawn into a bare PDF
// writer (BM_DrawPdfOnly). Goal: the export takes at most 1.2 times as long as the bare drawing.
// Both lay out the same document afresh, as a document without a view is laid out for its export.

#include "BenchRatio.h"
#include "editor/print/PDFExporter.h"
#include "platform/richview/model/RVDocument.h"
#include "platform/richview/view/RVPageLayout.h"
#include "platform/richview/view/RVPageRenderer.h"

#include <QApplication>
#include <QBuffer>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int Chapters = 1000;
constexpr int ParagraphsPerChapter = 14;

void Fill(TRVDocument &doc)
{
    TParaInfo h1;
    h1.OutlineLevel = 1;
    TParaInfo h2;
    h2.OutlineLevel = 2;
    const int heading1 = doc.Style().FindOrAddParaStyle(h1);
    const int heading2 = doc.Style().FindOrAddParaStyle(h2);
    TFontInfo link = doc.Style().TextStyle(0);
    link.Jump = true;
    const int linkStyle = doc.Style().FindOrAddTextStyle(link);
    TRVData body = doc.Body();
    body.Clear();
    for (int c = 0; c < Chapters; ++c) {
        body.AddText(QStringLiteral("Chapter %1").arg(c + 1), 0, heading1);
        for (int p = 0; p < ParagraphsPerChapter; ++p) {
            if (p == ParagraphsPerChapter / 2) {
                body.AddText(QStringLiteral("Section %1.2").arg(c + 1), 0, heading2);
            }
            body.AddText(QStringLiteral("Paragraph %1 of chapter %2, with enough words in it to "
                                        "fill a few lines of the page and wrap at least once. ")
                             .arg(p + 1)
                             .arg(c + 1),
                         0, 0);
            if (p % 5 == 0) {
                body.AddText(QStringLiteral("see the first chapter"), linkStyle);
                body.SetItemTag(body.ItemCount() - 1, QStringLiteral("#@rvheading@0"));
                body.AddText(QStringLiteral(" or "), 0);
                body.AddText(QStringLiteral("the site"), linkStyle);
                body.SetItemTag(body.ItemCount() - 1, QStringLiteral("https://example.org/"));
            }
        }
    }
}

// The document, made on first use and laid out and drawn once: the first layout in a
// process also loads the fonts and fills Qt's shaping caches (about twice the time of a later
// one here), which would otherwise be charged to whichever benchmark runs first.
TRVDocument &Document()
{
    static TRVDocument *doc = [] {
        auto *d = new TRVDocument;
        Fill(*d);
        TRVPageLayout layout(d);
        TRVPageRenderer renderer(layout);
        QByteArray data;
        QBuffer buffer(&data);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setResolution(96);
        renderer.Print(writer);
        return d;
    }();
    return *doc;
}

void BM_ExportPdf(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("bench.pdf"));
    TPDFExporter exporter;
    exporter.SetDocument(&Document());
    exporter.SetTitle(QStringLiteral("Benchmark"));
    for (auto _ : state) {
        if (!exporter.ExportToPDF(file)) {
            state.SkipWithError(exporter.Error().toUtf8().constData());
            return;
        }
    }
    state.counters["outline"] = double(exporter.Checkpoints().size());
}
BENCHMARK(BM_ExportPdf)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_DrawPdfOnly(benchmark::State &state)
{
    for (auto _ : state) {
        // The pages are laid out afresh each time, as the export lays out its copy.
        TRVPageLayout layout(&Document());
        TRVPageRenderer renderer(layout);
        state.counters["pages"] = renderer.PageCount();
        QByteArray data;
        QBuffer buffer(&data);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setResolution(96);
        renderer.Print(writer);
        benchmark::DoNotOptimize(data.size());
    }
}
BENCHMARK(BM_DrawPdfOnly)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    RunWithRatios(&argc, argv, {{"BM_ExportPdf", "BM_DrawPdfOnly", 1.2}});
    return 0;
}
