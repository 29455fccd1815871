/*
 * Hands cancel and speak requests from the caller to one worker thread, which alone touches the
 * speech-dispatcher connection. The caller changes a single pending request under a mutex and
 * signals it. The worker takes that request, releases the mutex and only then talks to the
 * service, so a slow service call does not hold up Cancel() or Say(). Destruction sets a stop flag
 * and joins the worker, which closes the connection on its way out.
 */
#include "platform/speech/SpeechDispatcherBackend.h"

#include "platform/speech/internal/SpeechLog.h"

#include <QByteArray>
#include <condition_variable>
#include <libspeechd.h>
#include <mutex>
#include <optional>
#include <thread>

struct TSpeechDispatcherBackend::TWorker
{
    // What the caller asked for since the worker last looked: a cancel, and the newest text.
    struct TRequest
    {
        bool cancel = false;
        std::optional<QByteArray> text;
    };

    // Both settings are read by the worker without the lock, so they must be set before the thread
    // starts.
    QByteArray clientName;
    bool autoSpawn = true;

    std::mutex mutex;
    std::condition_variable wake;
    TRequest pending;
    bool stop = false;
    // Becomes true after the one connection attempt, whether or not it succeeded, so that
    // WaitConnected() also returns after a failure.
    bool tried = false;
    bool connected = false;
    std::condition_variable triedChanged;
    std::thread thread;

    void Run()
    {
        SPDConnection *connection = Connect();
        {
            std::lock_guard lock(mutex);
            tried = true;
            connected = connection != nullptr;
        }
        triedChanged.notify_all();

        for (;;) {
            TRequest request;
            {
                std::unique_lock lock(mutex);
                wake.wait(lock, [this] { return stop || pending.cancel || pending.text; });
                // The stop is looked at first, so a request still pending at destruction is
                // dropped unsent.
                if (stop) {
                    break;
                }
                request = std::move(pending);
                // Moving leaves the flag and the optional still set, so without this reset the
                // loop would send the same request again.
                pending = TRequest();
            }
            if (!connection) {
                continue;
            }
            // The cancel goes before the text: after Cancel() and Say("b") one request can hold
            // both, and the reverse order would silence "b".
            if (request.cancel && spd_cancel(connection) != 0) {
                qCDebug(lcSpeech) << "speech-dispatcher refused to cancel";
            }
            if (request.text && spd_say(connection, SPD_TEXT, request.text->constData()) < 0) {
                qCDebug(lcSpeech) << "speech-dispatcher refused a text";
            }
        }
        if (connection) {
            spd_close(connection);
        }
    }

    SPDConnection *Connect()
    {
        char *error = nullptr;
        SPDConnection *connection = spd_open2(clientName.constData(), "main", nullptr,
                                              SPD_MODE_SINGLE, nullptr, autoSpawn ? 1 : 0, &error);
        if (!connection) {
            qCDebug(lcSpeech) << "no speech-dispatcher connection:" << (error ? error : "");
        }
        free(error);
        return connection;
    }
};

TSpeechDispatcherBackend::TSpeechDispatcherBackend(const QString &clientName, bool autoSpawn)
    : fWorker(std::make_unique<TWorker>())
{
    fWorker->clientName = clientName.toUtf8();
    fWorker->autoSpawn = autoSpawn;
    fWorker->thread = std::thread([worker = fWorker.get()] { worker->Run(); });
}

TSpeechDispatcherBackend::~TSpeechDispatcherBackend()
{
    {
        std::lock_guard lock(fWorker->mutex);
        fWorker->stop = true;
    }
    fWorker->wake.notify_all();
    // The thread uses the worker through a plain pointer, so it must end before fWorker is freed;
    // a connection attempt under way is waited for.
    fWorker->thread.join();
}

void TSpeechDispatcherBackend::Cancel()
{
    {
        std::lock_guard lock(fWorker->mutex);
        // A text not yet sent is cut off before it starts.
        fWorker->pending.text.reset();
        fWorker->pending.cancel = true;
    }
    fWorker->wake.notify_one();
}

void TSpeechDispatcherBackend::Say(const QString &text)
{
    // With the rule "tvb.speech.debug=true" every utterance is logged, for checking the
    // speech of a running program where no speech service listens.
    qCDebug(lcSpeech).noquote() << "say:" << text;
    {
        std::lock_guard lock(fWorker->mutex);
        fWorker->pending.text = text.toUtf8();
    }
    fWorker->wake.notify_one();
}

bool TSpeechDispatcherBackend::WaitConnected()
{
    std::unique_lock lock(fWorker->mutex);
    fWorker->triedChanged.wait(lock, [this] { return fWorker->tried; });
    return fWorker->connected;
}
