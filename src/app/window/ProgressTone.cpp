#include "app/window/ProgressTone.h"

#include "platform/audio/PlaySineWave.h"

#include <QPointer>

TProgressModel::TToneSink MakeProgressToneSink(TPlaySineWave &player)
{
    // The player is pumped while it plays; a guard keeps a sink that outlives it harmless.
    QPointer<TPlaySineWave> guarded(&player);
    return TProgressModel::TToneSink{
        [guarded] {
            if (guarded) {
                guarded->Open();
            }
        },
        [guarded](int frequency) {
            if (guarded) {
                guarded->SetFrequency(frequency);
                guarded->PlaySine(); // a tone that cannot be played is simply not heard
            }
        }};
}
