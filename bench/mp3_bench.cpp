// Speaking ten pages of text into an MP3 file through the export against bare espeak-ng
// synthesis plus bare LAME encoding of the same text. Goal: the export at most 1.15 times
// the bare pair.
#include "BenchRatio.h"
#include "app/speechfile/Mp3Export.h"
#include "platform/speech/Speaker5.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <espeak-ng/speak_lib.h>
#include <lame/lame.h>
#include <vector>

namespace {

// About ten pages of plain prose.
const QString &TenPages()
{
    static const QString text = [] {
        QString pages;
        for (int i = 0; i < 120; ++i) {
            pages += QStringLiteral("Sentence %1 of the book tells the reader something new about "
                                    "the weather, the town and the people who live there. ")
                         .arg(i + 1);
        }
        return pages;
    }();
    return text;
}

void BM_SaveAsMp3(benchmark::State &state)
{
    QTemporaryDir dir;
    TSpeaker5 speaker(nullptr, false);
    TMp3Export exporter;
    for (auto _ : state) {
        if (!exporter.Run(speaker, TenPages(), dir.filePath(QStringLiteral("book.mp3")))) {
            state.SkipWithError("the export failed");
            return;
        }
    }
}

struct TBareRun
{
    lame_global_flags *Lame = nullptr;
    std::vector<unsigned char> Mp3;
};

int BareCallback(short *wav, int numsamples, espeak_EVENT *events)
{
    auto *run = static_cast<TBareRun *>(events ? events->user_data : nullptr);
    if (!run || !wav || numsamples <= 0) {
        return 0;
    }
    std::vector<unsigned char> buffer(std::size_t(numsamples) * 5 / 4 + 7200);
    const int bytes
        = lame_encode_buffer(run->Lame, wav, wav, numsamples, buffer.data(), int(buffer.size()));
    if (bytes > 0) {
        run->Mp3.insert(run->Mp3.end(), buffer.begin(), buffer.begin() + bytes);
    }
    return 0;
}

void BM_EspeakLame(benchmark::State &state)
{
    // The export has started the engine; this sets its own callback for each run.
    const std::u32string text = TenPages().toStdU32String();
    const std::wstring wide(text.begin(), text.end());
    espeak_VOICE voice{};
    voice.languages = "en";
    for (auto _ : state) {
        espeak_SetSynthCallback(BareCallback);
        espeak_SetVoiceByProperties(&voice);
        TBareRun run;
        run.Lame = lame_init();
        lame_set_num_channels(run.Lame, 1);
        lame_set_in_samplerate(run.Lame, 22050);
        lame_set_out_samplerate(run.Lame, 11025);
        lame_set_mode(run.Lame, MONO);
        lame_set_brate(run.Lame, 64);
        lame_set_bWriteVbrTag(run.Lame, 0);
        lame_init_params(run.Lame);
        espeak_Synth(wide.c_str(), (wide.size() + 1) * sizeof(wchar_t), 0, POS_CHARACTER, 0,
                     espeakCHARS_WCHAR, nullptr, &run);
        std::vector<unsigned char> tail(7200);
        lame_encode_flush(run.Lame, tail.data(), int(tail.size()));
        lame_close(run.Lame);
        benchmark::DoNotOptimize(run.Mp3.data());
    }
}

} // namespace

BENCHMARK(BM_SaveAsMp3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EspeakLame)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    RunWithRatios(&argc, argv, {{"BM_SaveAsMp3", "BM_EspeakLame", 1.15}});
    return 0;
}
