#pragma once

#include "app/window/ProgressModel.h"

class TPlaySineWave;

// The progress handler's tone sink over the window's tone player: opening opens the player,
// a tone sets its frequency and plays it, waiting (with events pumped) until it has ended.
// The player must outlive the sink.
TProgressModel::TToneSink MakeProgressToneSink(TPlaySineWave &player);
