// Reading Word books of 100, 1,000 and 2,000 pages into a document, beside the document
// converter turning the same files into plain text. Goals: the read time per page grows by at
// most 1.3 times from 100 to 2,000 pages, and the read takes at most 0.2 of the converter's
// time; the peak memory of a read stays within 10 times the book's unpacked XML.
//
// The books (headings, paragraphs with emphasis, a bulleted and a numbered list and a table
// every ten pages) are made once by the converter from generated Markdown in a temporary
// folder.

#include "BenchRatio.h"
#include "platform/richview/formats/DocxReader.h"
#include "platform/richview/formats/internal/MemoryZip.h"
#include "platform/richview/model/RVDocument.h"

#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>

namespace {

constexpr int kPageCounts[] = {100, 1000, 2000};

// Roughly 45 lines of text a page.
QByteArray GeneratedMarkdown(int pages)
{
    QByteArray markdown;
    for (int page = 1; page <= pages; ++page) {
        markdown += "# Chapter " + QByteArray::number(page) + "\n\n";
        for (int paragraph = 0; paragraph < 5; ++paragraph) {
            markdown += "This is paragraph " + QByteArray::number(paragraph) + " of page "
                        + QByteArray::number(page)
                        + ". It carries enough ordinary words to fill several lines of a printed "
                          "page, with some *emphasis* and **strong** words in between, so that "
                          "the reader has real work to do on every run it meets.\n\n";
        }
        for (int item = 1; item <= 4; ++item) {
            markdown += "- list item " + QByteArray::number(item) + " on page "
                        + QByteArray::number(page) + "\n";
        }
        markdown += "\n";
        for (int item = 1; item <= 3; ++item) {
            markdown += QByteArray::number(item) + ". numbered step on page "
                        + QByteArray::number(page) + "\n";
        }
        markdown += "\n";
        if (page % 10 == 0) {
            markdown += "| Name | Value | Note |\n|------|-------|------|\n";
            for (int row = 0; row < 6; ++row) {
                markdown += "| row " + QByteArray::number(row) + " | " + QByteArray::number(row * 7)
                            + " | cell text |\n";
            }
            markdown += "\n";
        }
    }
    return markdown;
}

struct TBooks
{
    QTemporaryDir folder;
    QString pandoc;
    std::map<int, QString> files;
    std::map<int, QByteArray> bytes;
    std::map<int, qint64> unpacked;
};

TBooks &Books()
{
    static TBooks books;
    if (!books.files.empty() || !books.folder.isValid()) {
        return books;
    }
    books.pandoc = QStandardPaths::findExecutable(QStringLiteral("pandoc"));
    if (books.pandoc.isEmpty()) {
        return books;
    }
    for (const int pages : kPageCounts) {
        const QString markdown = books.folder.filePath(QStringLiteral("book%1.md").arg(pages));
        QFile file(markdown);
        if (!file.open(QIODevice::WriteOnly) || file.write(GeneratedMarkdown(pages)) < 0) {
            continue;
        }
        file.close();
        const QString docx = books.folder.filePath(QStringLiteral("book%1.docx").arg(pages));
        if (QProcess::execute(books.pandoc, {markdown, QStringLiteral("-o"), docx}) != 0) {
            continue;
        }
        QFile read(docx);
        if (!read.open(QIODevice::ReadOnly)) {
            continue;
        }
        books.files[pages] = docx;
        books.bytes[pages] = read.readAll();
        TZipReader zip;
        if (zip.Open(books.bytes[pages])) {
            books.unpacked[pages] = zip.UnpackedSize();
        }
    }
    return books;
}

void BM_ReadDocx(benchmark::State &state)
{
    TBooks &books = Books();
    const int pages = int(state.range(0));
    if (!books.bytes.contains(pages)) {
        state.SkipWithError("the document converter is not installed or failed");
        return;
    }
    const QByteArray &data = books.bytes[pages];
    const double before = ResidentBytes();
    for (auto _ : state) {
        // As a new tab reads it: into an empty document.
        TRVDocument doc;
        TRVDocxReader reader;
        if (!reader.LoadFromData(data, doc)) {
            state.SkipWithError("the book did not read");
            break;
        }
        benchmark::DoNotOptimize(doc.Body().ItemCount());
    }
    // The time of one page: shown in seconds, milliseconds or microseconds.
    state.counters["per_page"]
        = benchmark::Counter(double(state.iterations()) * pages,
                             benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // Peak memory is that of the whole process so far: the books are read smallest first.
    const double peak = PeakResidentBytes();
    if (books.unpacked[pages] > 0 && peak > before) {
        state.counters["peak_per_xml"] = (peak - before) / double(books.unpacked[pages]);
    }
}
BENCHMARK(BM_ReadDocx)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(2000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

void BM_PandocPlain(benchmark::State &state)
{
    TBooks &books = Books();
    const int pages = int(state.range(0));
    if (!books.files.contains(pages)) {
        state.SkipWithError("the document converter is not installed or failed");
        return;
    }
    for (auto _ : state) {
        QProcess pandoc;
        pandoc.start(books.pandoc,
                     {QStringLiteral("-t"), QStringLiteral("plain"), QStringLiteral("-o"),
                      QStringLiteral("/dev/null"), books.files[pages]});
        pandoc.waitForFinished(-1);
        benchmark::DoNotOptimize(pandoc.exitCode());
    }
}
BENCHMARK(BM_PandocPlain)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(2000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Growth of the time per page from 100 to 2,000 pages: at most 1.3, so the whole read of
    // 20 times the pages at most 26 times the time.
    RunWithRatios(&argc, argv,
                  {{"BM_ReadDocx/2000", "BM_ReadDocx/100", 26.0},
                   {"BM_ReadDocx/1000", "BM_ReadDocx/100", 13.0},
                   {"BM_ReadDocx/100", "BM_PandocPlain/100", 0.2},
                   {"BM_ReadDocx/1000", "BM_PandocPlain/1000", 0.2},
                   {"BM_ReadDocx/2000", "BM_PandocPlain/2000", 0.2}});
    return 0;
}
