// Translates 1 MB of English text with UEB grade 2 twice: through TLouisTranslator (table
// choice, table-list resolution, UTF-16 <-> UCS-4, the output-buffer check) and through a bare
// lou_translateString loop over the same paragraphs. The translator's overhead over bare
// liblouis should stay under 10 %.

#include "translation/BrailleConverter.h"
#include "translation/LibLouis.h"

#include <QStringList>
#include <benchmark/benchmark.h>
#include <liblouis/liblouis.h>
#include <vector>

namespace {

const QString Table = QStringLiteral(".\\tables\\en-ueb-g2.ctb");
const QString Display = QStringLiteral("unicode.dis");

// About 1 MB of English prose in paragraphs of a few hundred characters, varied enough that
// liblouis meets capitals, numbers, punctuation and many contractions.
const QStringList &Paragraphs()
{
    static const QStringList paragraphs = [] {
        const QStringList sentences = {
            "The children of the village went to school every morning with their books.",
            "Knowledge of the world grows through reading, and reading grows with practice.",
            "In 1984 the Council met on 12 March to discuss the new library's opening hours.",
            "\"Would you like some more tea?\" she asked, pouring it before he could answer.",
            "Through the window they could see the mountains, the river and the old mill.",
            "Braille readers move their fingers along each line from left to right.",
            "Although it was late, the shopkeeper still had time for one more customer.",
            "Ought we to have done something else? Perhaps, but nobody could tell then.",
            "The Quick Brown Fox jumped over the Lazy Dog at 3:45 p.m. on Friday.",
            "Under the circumstances, the committee's decision was quite understandable.",
        };
        QStringList result;
        qsizetype total = 0;
        int n = 0;
        while (total < 1024 * 1024) {
            QString paragraph;
            for (int i = 0; i < 6; ++i) {
                paragraph += sentences.at((n * 7 + i * 3) % sentences.size()) + ' ';
            }
            paragraph += QString::number(n);
            ++n;
            total += paragraph.size();
            result.append(paragraph);
        }
        return result;
    }();
    return paragraphs;
}

void BM_TranslatorTranslateText(benchmark::State &state)
{
    SetLouisTableFolders({LouisSystemTableFolder()});
    TLouisTranslator translator;
    const QStringList &paragraphs = Paragraphs();
    translator.TranslateText(paragraphs.first(), cdToBraille, Table,
                             Display); // compiles the tables
    qsizetype bytes = 0;
    for (auto _ : state) {
        for (const QString &paragraph : paragraphs) {
            benchmark::DoNotOptimize(
                translator.TranslateText(paragraph, cdToBraille, Table, Display));
            bytes += paragraph.size();
        }
    }
    if (translator.ErrorCode() != 0) {
        state.SkipWithError(translator.Error().toStdString().c_str());
    }
    state.SetBytesProcessed(bytes);
}

void BM_BareLiblouis(benchmark::State &state)
{
    SetLouisTableFolders({LouisSystemTableFolder()});
    QByteArray tables;
    if (!ResolveLouisTableList(MakeTableList(Table, Display), tables, nullptr)) {
        state.SkipWithError("tables not found");
        return;
    }
    std::vector<QList<uint>> inputs;
    qsizetype longest = 0;
    for (const QString &paragraph : Paragraphs()) {
        inputs.push_back(paragraph.toUcs4());
        longest = std::max(longest, paragraph.size());
    }
    std::vector<widechar> output(size_t(2 * longest));
    qsizetype bytes = 0;
    for (auto _ : state) {
        for (const QList<uint> &input : inputs) {
            int inLength = int(input.size());
            int outLength = int(2 * input.size());
            lou_translateString(tables.constData(), input.constData(), &inLength, output.data(),
                                &outLength, nullptr, nullptr, 0);
            benchmark::DoNotOptimize(output.data());
            bytes += input.size();
        }
    }
    state.SetBytesProcessed(bytes);
}

} // namespace

BENCHMARK(BM_BareLiblouis)->Unit(benchmark::kMillisecond)->MinTime(5.0);
BENCHMARK(BM_TranslatorTranslateText)->Unit(benchmark::kMillisecond)->MinTime(5.0);

BENCHMARK_MAIN();
