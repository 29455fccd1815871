// Builds a body of 20,000 paragraphs through the model's add calls (two runs each, the second
// bold and tagged, added with its tag as a translation adds its items) beside the same
// content typed into a bare QTextDocument, and walks its item view as a translation walks its
// source. Goal: the build at most 1.5 times the bare document; the view is computed on demand
// and kept current by appending, never rebuilt per item. Tagging each bold run after adding
// it, a format change Qt makes run by run, is timed beside them without a goal. Bullets that
// continue one list across a document grow linearly with their count.

#include "BenchRatio.h"
#include "platform/richview/model/RVDocument.h"
#include "platform/richview/model/TVBItemInfo.h"

#include <QGuiApplication>
#include <QTextCursor>
#include <QTextDocument>
#include <benchmark/benchmark.h>

namespace {

constexpr int Paragraphs = 20000;

QString PlainRun(int i)
{
    return QStringLiteral("Paragraph %1 of the document, with some words in it. ").arg(i);
}

void Fill(TRVDocument &doc, int boldNo)
{
    TRVData body = doc.Body();
    body.Clear();
    for (int i = 0; i < Paragraphs; ++i) {
        body.AddText(PlainRun(i), 0, 0);
        TTVBTextItemInfo bold(boldNo);
        bold.ItemText = QStringLiteral("Bold words");
        bold.Tag = QStringLiteral("t");
        body.AddItem(bold, -1);
    }
}

void FillThenTag(TRVDocument &doc, int boldNo)
{
    TRVData body = doc.Body();
    body.Clear();
    for (int i = 0; i < Paragraphs; ++i) {
        body.AddText(PlainRun(i), 0, 0);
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

void BM_BuildThenTag(benchmark::State &state)
{
    for (auto _ : state) {
        TRVDocument doc;
        FillThenTag(doc, BoldStyle(doc));
        benchmark::DoNotOptimize(doc.Body().ItemCount());
    }
}
BENCHMARK(BM_BuildThenTag)->Unit(benchmark::kMillisecond);

// The same paragraphs and runs through a cursor, the bold run carrying a property as the
// model's tag does.
int FillBare(QTextDocument &doc)
{
    QTextCursor cursor(&doc);
    QTextCharFormat plain;
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    bold.setProperty(QTextFormat::UserProperty, QStringLiteral("t"));
    for (int i = 0; i < Paragraphs; ++i) {
        if (i > 0) {
            cursor.insertBlock();
        }
        cursor.insertText(PlainRun(i), plain);
        cursor.insertText(QStringLiteral("Bold words"), bold);
    }
    return doc.blockCount();
}

void BM_BareQTextDocument(benchmark::State &state)
{
    for (auto _ : state) {
        QTextDocument doc;
        benchmark::DoNotOptimize(FillBare(doc));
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

// Bullets that all continue one list, each after a paragraph of text, as Word files make the
// bullets of a whole document one list: the time grows with the count, not its square.
void BM_ContinuedBullets(benchmark::State &state)
{
    const int bullets = int(state.range(0));
    for (auto _ : state) {
        TRVDocument doc;
        TRVListInfo list;
        TRVListLevel level;
        level.ListType = rvlstBullet;
        level.FormatString = QStringLiteral("\u2022");
        list.Levels.append(level);
        const int listNo = doc.Style().FindOrAddListStyle(list, QStringLiteral("Bullets"));
        TRVData body = doc.Body();
        const TRVBulkEdit bulk(&doc, rvdpBody);
        for (int i = 0; i < bullets; ++i) {
            body.AddText(PlainRun(i), 0, 0);
            TRVMarkerItemInfo marker;
            marker.ListNo = listNo;
            body.AddItem(marker, 0);
            body.AddText(QStringLiteral("bullet"), 0, -1);
        }
        benchmark::DoNotOptimize(body.ItemCount());
    }
}
BENCHMARK(BM_ContinuedBullets)
    ->Arg(2000)
    ->Arg(4000)
    ->Arg(8000)
    ->Arg(16000)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // One untimed build of each first: the heap has then grown to a book's size, so that the
    // benchmark run first does not alone pay for the memory the process takes on.
    {
        TRVDocument doc;
        Fill(doc, BoldStyle(doc));
        QTextDocument bare;
        FillBare(bare);
    }
    // Eight times the bullets in at most 1.3 times eight times the time.
    RunWithRatios(&argc, argv,
                  {{"BM_BuildByAdding", "BM_BareQTextDocument", 1.5},
                   {"BM_ContinuedBullets/16000", "BM_ContinuedBullets/2000", 10.4}});
    return 0;
}
