// Lays out a generated Braille document of about 500 pages (40 cells, 25 lines, a page-number
// header, lists and headings) with BraillePlainText, and compares translation plus layout of
// the same text with bare lou_translateString over its print paragraphs. Translation plus
// layout should stay within 1.3 times bare liblouis.

#include "platform/richview/model/RVDocument.h"
#include "platform/richview/model/TVBItemInfo.h"
#include "settings/AppConfig.h"
#include "translation/BrailleConverter.h"
#include "translation/BraillePlainText.h"
#include "translation/LibLouis.h"

#include <QGuiApplication>
#include <QStringList>
#include <QTextBlock>
#include <QTextDocument>
#include <benchmark/benchmark.h>
#include <liblouis/liblouis.h>
#include <memory>
#include <vector>

namespace {

const QString Table = QStringLiteral(".\\tables\\en-ueb-g2.ctb");
const QString Display = QStringLiteral("unicode.dis");

// Print paragraphs of about 650 kB: some 500 pages of contracted Braille at 40 x 25.
const QStringList &PrintParagraphs()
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
        };
        QStringList result;
        qsizetype total = 0;
        for (int n = 0; total < 650 * 1024; ++n) {
            QString paragraph;
            for (int i = 0; i < 1 + n % 5; ++i) {
                paragraph += sentences.at((n * 7 + i * 3) % sentences.size()) + ' ';
            }
            paragraph += QString::number(n);
            total += paragraph.size();
            result.append(paragraph);
        }
        return result;
    }();
    return paragraphs;
}

// The settings of the layout and the Braille rich document made from the paragraphs.
struct TBenchSetup
{
    TAppConfig Config{QStringLiteral("unused.config")};
    TLouisTranslator Translator;
    TRVDocument Source;
    int Pages = 0;

    TBenchSetup()
    {
        SetLouisTableFolders({LouisSystemTableFolder()});
        AppConfig = &Config;
        Config.BrailleOptions().CPL = 40;
        Config.BrailleOptions().LPP = 25;
        Config.BrailleOptions().DefaultCode = Table;
        Config.BrailleOptions().DisFile = Display;
        Config.GeneralOptions().HFBlankLines = 1;
        for (const char *name : {"Normal", "Body", "heading 1", "0Bullet", "5Bullet"}) {
            auto style = std::make_unique<TParaStyle>();
            style->Name = name;
            style->ListStyle = QByteArray(name).contains("Bullet") ? 0 : -1;
            style->FirstLine = 2;
            style->LineBefore = style->LineAfter = QByteArray(name).startsWith("heading") ? 1 : 0;
            Config.ParaStyles().push_back(std::move(style));
        }
        TRVStyle &sheet = Source.Style();
        auto templateStyle = [&sheet](const QString &name) {
            TRVStyleTemplate templ;
            templ.Name = name;
            TFontInfo font;
            font.StyleTemplateId = sheet.StyleTemplates.Add(templ);
            return sheet.FindOrAddTextStyle(font);
        };
        const int normal = templateStyle("Normal");
        const int heading = templateStyle("heading 1");
        TRVListInfo list;
        list.Levels.append(TRVListLevel());
        const int bullets = sheet.FindOrAddListStyle(list, "Bullet");

        for (int part = 0; part < rvdpCount; ++part) {
            Source.Part(TRVDocPart(part)).Clear();
        }
        TTVBPageNumberItemInfo number;
        Source.Part(rvdpHeader).AddItem(number, 0);
        TRVData body = Source.Body();
        const QStringList &paragraphs = PrintParagraphs();
        for (int n = 0; n < paragraphs.size(); ++n) {
            const QString braille
                = Translator.TranslateText(paragraphs[n], cdToBraille, Table, Display);
            if (n % 40 == 0) {
                body.AddText(braille.left(30), heading, 0);
            } else if (n % 7 == 3) {
                TRVMarkerItemInfo marker;
                marker.ListNo = bullets;
                body.AddItem(marker, 0);
                body.AddText(braille, normal);
            } else {
                body.AddText(braille, normal, 0);
            }
        }
    }

    void Layout()
    {
        TRVDocument target;
        TCaretPos caret;
        Translator.BraillePlainText(Source, target, caret, true, bcmPrint, beNone);
        Pages = 1;
        for (QTextBlock b = target.TextDocument(rvdpBody)->begin(); b.isValid(); b = b.next()) {
            Pages += b.text().startsWith(QChar(0x0C)) ? 1 : 0;
        }
    }
};

TBenchSetup &Setup()
{
    static TBenchSetup setup;
    return setup;
}

void BM_BareLiblouis(benchmark::State &state)
{
    Setup();
    QByteArray tables;
    if (!ResolveLouisTableList(MakeTableList(Table, Display), tables, nullptr)) {
        state.SkipWithError("tables not found");
        return;
    }
    std::vector<QList<uint>> inputs;
    qsizetype longest = 0;
    for (const QString &paragraph : PrintParagraphs()) {
        inputs.push_back(paragraph.toUcs4());
        longest = std::max(longest, paragraph.size());
    }
    std::vector<widechar> output(size_t(2 * longest));
    for (auto _ : state) {
        for (const QList<uint> &input : inputs) {
            int inLength = int(input.size());
            int outLength = int(2 * input.size());
            lou_translateString(tables.constData(), input.constData(), &inLength, output.data(),
                                &outLength, nullptr, nullptr, 0);
            benchmark::DoNotOptimize(output.data());
        }
    }
}

void BM_LayoutOnly(benchmark::State &state)
{
    TBenchSetup &setup = Setup();
    for (auto _ : state) {
        setup.Layout();
    }
    state.counters["pages"] = setup.Pages;
}

// The layout without writing the target document.
void BM_LayoutLinesOnly(benchmark::State &state)
{
    TBenchSetup &setup = Setup();
    std::size_t lines = 0;
    for (auto _ : state) {
        TCaretPos caret;
        lines = LayoutBraillePages(setup.Translator, setup.Source, caret, true, bcmPrint, beNone)
                    .size();
    }
    state.counters["lines"] = double(lines);
}

void BM_TranslateAndLayout(benchmark::State &state)
{
    TBenchSetup &setup = Setup();
    for (auto _ : state) {
        for (const QString &paragraph : PrintParagraphs()) {
            benchmark::DoNotOptimize(
                setup.Translator.TranslateText(paragraph, cdToBraille, Table, Display));
        }
        setup.Layout();
    }
    state.counters["pages"] = setup.Pages;
}

} // namespace

BENCHMARK(BM_BareLiblouis)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_LayoutOnly)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_LayoutLinesOnly)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_TranslateAndLayout)->Unit(benchmark::kMillisecond)->MinTime(3.0);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
