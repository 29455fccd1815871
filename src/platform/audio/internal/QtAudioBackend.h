#pragma once

#include "platform/audio/AudioBackend.h"

#include <memory>

// The system's default output device through QAudioSink; null when there is none.
std::unique_ptr<IAudioBackend> CreateQtAudioBackend();
