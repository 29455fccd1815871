// The nesting guard that HTML from outside passes before Qt's importer sees it. Goal: time
// linear in the page's size, O(N) in the report, for an ordinary page and for elements held
// open just under the limit while end tags of nothing open would make a plain scan look all
// the way down.

#include "platform/richview/formats/HtmlNesting.h"

#include <benchmark/benchmark.h>

namespace {

// A page of `blocks` paragraphs, lists and small tables, about 200 characters each.
QString OrdinaryPage(int blocks)
{
    QString page = QStringLiteral("<html><head><style>p { margin: 0 }</style></head><body>");
    for (int i = 0; i < blocks; ++i) {
        page += QStringLiteral("<p class=\"x\">Some <b>bold</b> and <i>italic</i> text<br>");
        page += QStringLiteral("<ul><li>one<li>two</ul><table><tr><td>a<td>b<tr><td>c<td>d"
                               "</table><!-- a comment --><img src='a.png'>");
    }
    return page + QStringLiteral("</body></html>");
}

// Elements open just under the limit, then `tags` end tags of nothing open and short
// elements on top.
QString HeldOpenPage(int tags)
{
    QString page = QStringLiteral("<div>").repeated(kHtmlNestingLimit - 1);
    for (int i = 0; i < tags; ++i) {
        page += QStringLiteral("</nothing><b>x</b>");
    }
    return page;
}

// The scan over the page `makePage` makes of range(0) parts.
void BM_NestingDepth(benchmark::State &state, QString (*makePage)(int))
{
    const QString page = makePage(int(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(HtmlNestingDepth(page));
    }
    state.SetComplexityN(page.size());
}
BENCHMARK_CAPTURE(BM_NestingDepth, OrdinaryPage, &OrdinaryPage)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK_CAPTURE(BM_NestingDepth, ElementsHeldOpen, &HeldOpenPage)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

} // namespace

BENCHMARK_MAIN();
