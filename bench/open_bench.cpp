// Opening a large Word document: the document converter reading it alone, beside the
// program opening it into a tab of its window until the tab is laid out. Goal: opening takes
// at most as long as the converter's read.
//
// The document (about 500 laid-out pages: headings, lists, a table every ten) is made once by
// the converter from generated Markdown in a temporary folder.

#include "BuildPaths.h"
#include "app/start/ProgramStart.h"
#include "app/window/MainEditor.h"
#include "editor/tabs/MultiTabEditor.h"
#include "editor/tabs/TabEditor.h"
#include "settings/JNSpeaker.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

struct TBenchDocument
{
    QTemporaryDir folder;
    QString docx;
    QString pandoc;
    bool ready = false;
};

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
                          "the layout has real work to do on every line it breaks.\n\n";
        }
        for (int item = 1; item <= 4; ++item) {
            markdown += "- list item " + QByteArray::number(item) + " on page "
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

TBenchDocument &Document()
{
    static TBenchDocument document;
    if (document.ready || !document.folder.isValid()) {
        return document;
    }
    document.pandoc = QStandardPaths::findExecutable(QStringLiteral("pandoc"));
    if (document.pandoc.isEmpty()) {
        return document;
    }
    const QString markdown = document.folder.filePath(QStringLiteral("book.md"));
    QFile file(markdown);
    if (!file.open(QIODevice::WriteOnly) || file.write(GeneratedMarkdown(940)) < 0) {
        return document;
    }
    file.close();
    document.docx = document.folder.filePath(QStringLiteral("book.docx"));
    document.ready
        = QProcess::execute(document.pandoc, {markdown, QStringLiteral("-o"), document.docx}) == 0;
    return document;
}

void BM_PandocReadsDocx(benchmark::State &state)
{
    const TBenchDocument &document = Document();
    if (!document.ready) {
        state.SkipWithError("the document converter is not installed");
        return;
    }
    for (auto _ : state) {
        QProcess pandoc;
        pandoc.start(document.pandoc,
                     {QStringLiteral("-f"), QStringLiteral("docx"), QStringLiteral("-t"),
                      QStringLiteral("json"), QStringLiteral("-o"), QStringLiteral("/dev/null"),
                      document.docx});
        pandoc.waitForFinished(-1);
        benchmark::DoNotOptimize(pandoc.exitCode());
    }
}
BENCHMARK(BM_PandocReadsDocx)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_OpenDocx(benchmark::State &state)
{
    const TBenchDocument &document = Document();
    if (!document.ready) {
        state.SkipWithError("the document converter is not installed");
        return;
    }
    QTemporaryDir home;
    const TProgramEnvironment environment{ProgramDirPath(QStringLiteral("tvb")), ProgramDirPath(),
                                          home.path(), QStringLiteral("bench")};
    TProgramStart start(environment, nullptr, [](const TUserMessage &) {});
    start.StartUnits();
    {
        TfrmMain window(start, {}, [](const TUserMessage &) {});
        window.resize(1000, 700);
        window.show();
        QApplication::processEvents();
        for (auto _ : state) {
            TSRichViewEditor *tab = window.OpenDocumentFile(document.docx);
            if (!tab) {
                state.SkipWithError("the document did not open");
                break;
            }
            // Laid out: the page count is known.
            benchmark::DoNotOptimize(tab->PageCount());
            state.PauseTiming();
            state.counters["pages"] = tab->PageCount();
            window.MultiEditors()->RemoveEditor(window.MultiEditors()->FindEditor(tab));
            QApplication::processEvents();
            state.ResumeTiming();
        }
    }
    start.StopUnits();
}
BENCHMARK(BM_OpenDocx)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
