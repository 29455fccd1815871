// Translating a generated print document of about 500 pages into Braille: the seven bare
// TranslateDoc calls of the command into a target document of their own, beside the
// program's "Translate to rich text" on an offscreen main window until the new tab is shown
// and painted. Goal: the command takes at most 1.2 times the bare translation (the target's
// events stay detached and it is formatted once). The new tab lays its pages out as far as
// the carried caret before it is shown and the rest while the program is idle: with the
// caret at the top, as after opening a document, the goal holds; with the caret at the end
// the whole book is laid out first (reported, no goal). Each progress report of the command plays a
// 100 ms tone and waits for its end, about 0.7 s per command whatever the book's size; here the
// tones end at once, so that the ratio compares the work. The book is translated once before either
// benchmark runs.
#include "BenchRatio.h"
#include "BuildPaths.h"
#include "app/start/ProgramStart.h"
#include "app/window/MainEditor.h"
#include "editor/tabs/MultiTabEditor.h"
#include "editor/tabs/TabEditor.h"
#include "platform/audio/AudioBackend.h"
#include "platform/audio/PlaySineWave.h"
#include "platform/richview/model/RVDocument.h"
#include "settings/AppConfig.h"
#include "translation/BrailleConverter.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

const int Pages = qEnvironmentVariableIsSet("TVB_BENCH_PAGES")
                      ? qEnvironmentVariableIntValue("TVB_BENCH_PAGES")
                      : 500;

const QStringList &Sentences()
{
    static const QStringList sentences = {
        "The children of the village went to school every morning with their books.",
        "Knowledge of the world grows through reading, and reading grows with practice.",
        "In 1984 the Council met on 12 March to discuss the new library's opening hours.",
        "\"Would you like some more tea?\" she asked, pouring it before he could answer.",
        "Through the window they could see the mountains, the river and the old mill.",
        "Braille readers move their fingers along each line from left to right.",
    };
    return sentences;
}

// Per page seven paragraphs of about 3,000 characters in all, a heading every five pages.
void FillDocument(TRVDocument &doc)
{
    TParaInfo headingPara;
    headingPara.OutlineLevel = 1;
    const int headingParaNo = doc.Style().FindOrAddParaStyle(headingPara);
    TRVData body = doc.Body();
    body.Clear();
    int n = 0;
    for (int page = 0; page < Pages; ++page) {
        if (page % 5 == 0) {
            body.AddText(QStringLiteral("Chapter %1").arg(page / 5 + 1), 0, headingParaNo);
        }
        for (int p = 0; p < 7; ++p, ++n) {
            QString text;
            for (int i = 0; i < 4; ++i) {
                text += Sentences().at((n * 5 + i * 3) % Sentences().size()) + u' ';
            }
            body.AddText(text + QString::number(n), 0, 0);
        }
    }
}

// An output whose every sound ends as soon as the event loop runs.
class TInstantAudioBackend : public IAudioBackend
{
public:
    TInstantAudioBackend()
    {
        fTimer.setSingleShot(true);
        fTimer.callOnTimeout([this] { NotifyDone(); });
    }
    bool Open(const TWaveFormat &) override { return true; }
    bool Close() override { return Reset(); }
    bool Write(const QByteArray &) override
    {
        fTimer.start(0);
        return true;
    }
    bool Pause() override { return true; }
    bool Restart() override { return true; }
    bool Reset() override
    {
        fTimer.stop();
        return true;
    }
    void SetVolume(quint32) override {}
    QString ErrorText() const override { return {}; }

private:
    QTimer fTimer;
};

// The started program with its window and a print document tab, made once.
struct TBenchProgram
{
    TBenchProgram()
        : environment{ProgramDirPath(QStringLiteral("tvb")), ProgramDirPath(), home.path(),
                      QStringLiteral("bench")}
        , start(environment, nullptr, [](const TUserMessage &) {})
    {
        start.StartUnits();
        window = std::make_unique<TfrmMain>(start, TCommandLine(), [](const TUserMessage &) {});
        window->SetProgressTonePlayer(
            std::make_unique<TPlaySineWave>(std::make_unique<TInstantAudioBackend>()));
        window->resize(1000, 700);
        window->show();
        QApplication::processEvents();
        source = window->AddDocumentTab(QStringLiteral("book.tvd"), aemNone, dtPrintRich, 1);
        FillDocument(*source->Document());
        source->Format();
        source->SetModified(false);
        QApplication::processEvents();
        WarmUp();
    }

    // The first translation of a process also compiles liblouis's tables and grows the heap
    // to a book's size; that would fall in the first timed run of whichever benchmark runs
    // first, so the book is translated once before either.
    void WarmUp()
    {
        TRVDocument braille;
        int caret = 0;
        TLouisTranslator().TranslateDoc(source->Document()->Body(), braille.Body(), caret,
                                        cdToBraille);
    }
    ~TBenchProgram()
    {
        window.reset();
        start.StopUnits();
    }

    QTemporaryDir home;
    TProgramEnvironment environment;
    TProgramStart start;
    std::unique_ptr<TfrmMain> window;
    TSRichViewEditor *source = nullptr;
};

// Made on first use and ended before the application object, which its window needs.
std::unique_ptr<TBenchProgram> &ProgramSlot()
{
    static std::unique_ptr<TBenchProgram> program;
    return program;
}

TBenchProgram &Program()
{
    if (!ProgramSlot()) {
        ProgramSlot() = std::make_unique<TBenchProgram>();
    }
    return *ProgramSlot();
}

void BM_TranslateDocBare(benchmark::State &state)
{
    TBenchProgram &program = Program();
    TRVDocument &print = *program.source->Document();
    TLouisTranslator translator;
    const TRVDocPart parts[] = {rvdpFirstPageHeader, rvdpFirstPageFooter, rvdpEvenPageHeader,
                                rvdpEvenPageFooter,  rvdpHeader,          rvdpFooter};
    for (auto _ : state) {
        TRVDocument braille;
        for (TRVDocPart part : parts) {
            int caret
                = part == rvdpHeader || part == rvdpFirstPageHeader || part == rvdpEvenPageHeader
                      ? kCaretItemHeader
                      : kCaretItemFooter;
            translator.TranslateDoc(print.Part(part), braille.Part(part), caret, cdToBraille);
        }
        int caret = 0;
        if (!translator.TranslateDoc(print.Body(), braille.Body(), caret, cdToBraille)) {
            state.SkipWithError(translator.Error().toStdString().c_str());
            return;
        }
        benchmark::DoNotOptimize(braille.Body().ItemCount());
    }
    state.counters["items"] = print.Body().ItemCount();
}
BENCHMARK(BM_TranslateDocBare)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_TranslateRichCommand(benchmark::State &state)
{
    TBenchProgram &program = Program();
    TMultiTabEditor *tabs = program.window->MultiEditors();
    TRVData body = program.source->Document()->Body();
    const int caretItem = state.range(0) == 0 ? 0 : body.ItemCount() - 1;
    for (auto _ : state) {
        tabs->GotoEditor(tabs->FindEditor(program.source));
        program.source->RichViewEdit()->SetCaret(caretItem, body.GetOffsBeforeItem(caretItem));
        TSRichViewEditor *target = program.window->mnuTranslateRichTextClick();
        if (!target) {
            state.SkipWithError("nothing was translated");
            return;
        }
        QApplication::processEvents();
        state.PauseTiming();
        state.counters["pages"] = target->PageCount();
        target->SetModified(false);
        tabs->RemoveEditor(tabs->FindEditor(target));
        // The closed tab goes now, not inside the next timed command.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TranslateRichCommand)
    ->ArgName("caret_at_end")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    RunWithRatios(&argc, argv,
                  {{"BM_TranslateRichCommand/caret_at_end:0", "BM_TranslateDocBare", 1.2}});
    ProgramSlot().reset();
    return 0;
}
