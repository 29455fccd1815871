// Builds a body of 20,000 paragraphs through the model's add calls (two runs each, the way a
// translation fills its target) beside the same content typed into a bare QTextDocument, and
// walks its item view as a translation walks its source. Goal: the build at most 1.5 times
// the bare document; the view is computed on demand and kept current by appending, never
// rebuilt per item.

#include "BenchRatio.h"
#include "platform/richview/model/RVDocument.h"

#include <QGuiApplication>
#include <QTextCursor>
#include <QTextDocument>
#include <benchmark/benchmark.h>

namespace {

constexpr int Paragraphs = 20000;

void Fill(TRVDocument &doc, int boldNo)
{
    TRVData body = doc.Body();
    body.Clear();
    for (int i = 0; i < Paragraphs; ++i) {
        body.AddText(QStringLiteral("Paragraph %1 of the document, with some words in it. ").arg(i),
                     0, 0);
        body.AddText(QStringLiteral("Bold words"), boldNo);
        body.SetItemTag(body.ItemCount() - 1, QStringLiteral("t"));
    }
}

int BoldStyle(TRVDocument &doc)
{
    TFontInfo bold;
    bold.Bold = true;
    return doc.Style().FindOrAddTextStyle(bold);
}

void BM_BuildByAdding(benchmark::State &state)
{
    for (auto _ : state) {
        TRVDocument doc;
        Fill(doc, BoldStyle(doc));
        benchmark::DoNotOptimize(doc.Body().ItemCount());
    }
}
BENCHMARK(BM_BuildByAdding)->Unit(benchmark::kMillisecond);

// The same paragraphs and runs through a cursor, the bold run carrying a property as the
// model's tag does.
void BM_BareQTextDocument(benchmark::State &state)
{
    for (auto _ : state) {
        QTextDocument doc;
        QTextCursor cursor(&doc);
        QTextCharFormat plain;
        QTextCharFormat bold;
        bold.setFontWeight(QFont::Bold);
        bold.setProperty(QTextFormat::UserProperty, QStringLiteral("t"));
        for (int i = 0; i < Paragraphs; ++i) {
            if (i > 0) {
                cursor.insertBlock();
            }
            cursor.insertText(
                QStringLiteral("Paragraph %1 of the document, with some words in it. ").arg(i),
                plain);
            cursor.insertText(QStringLiteral("Bold words"), bold);
        }
        benchmark::DoNotOptimize(doc.blockCount());
    }
}
BENCHMARK(BM_BareQTextDocument)->Unit(benchmark::kMillisecond);

void BM_WalkItems(benchmark::State &state)
{
    TRVDocument doc;
    Fill(doc, BoldStyle(doc));
    for (auto _ : state) {
        TRVData body = doc.Body();
        qsizetype chars = 0;
        for (int i = 0; i < body.ItemCount(); ++i) {
            if (body.GetItemStyle(i) >= 0 && body.IsParaStart(i)) {
                chars += body.GetItemText(i).size() + body.GetItemTag(i).size();
            }
        }
        benchmark::DoNotOptimize(chars);
    }
}
BENCHMARK(BM_WalkItems)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    RunWithRatios(&argc, argv, {{"BM_BuildByAdding", "BM_BareQTextDocument", 1.5}});
    return 0;
}
