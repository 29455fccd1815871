#pragma once

#include "platform/speech/SpeechBackend.h"

#include <memory>

// Speaks through the speech-dispatcher service, the speech service that Linux screen readers
// share. The connection is made once, on a worker thread of its own, so that neither a slow
// service start nor a missing service ever blocks the caller; while no connection exists,
// texts are dropped. Only the newest request waits: an older one that was not yet sent is
// replaced, as the next utterance would cut it off anyway.
class TSpeechDispatcherBackend : public ISpeechBackend
{
public:
    // `clientName` names this program towards the service. `autoSpawn` lets the library start
    // the service when it is installed but not running.
    explicit TSpeechDispatcherBackend(const QString &clientName, bool autoSpawn = true);
    ~TSpeechDispatcherBackend() override;

    void Cancel() override;
    void Say(const QString &text) override;

    // Blocks until the worker has tried to connect; true when it is connected. For tests and
    // diagnostics only: the speaker never waits for it.
    bool WaitConnected();

private:
    struct TWorker;
    std::unique_ptr<TWorker> fWorker;
};
