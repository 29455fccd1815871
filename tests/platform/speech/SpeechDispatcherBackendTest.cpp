#include "platform/speech/SpeechDispatcherBackend.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

// With no service at the address (as on a build machine), the backend must neither block nor
// fail its caller: texts are dropped and destruction returns.
TEST(SpeechDispatcherBackend, WithoutAServiceDropsTextsQuietly)
{
    QTemporaryDir tmp;
    const QByteArray saved = qgetenv("SPEECHD_ADDRESS");
    qputenv("SPEECHD_ADDRESS", "unix_socket:" + tmp.filePath("no-such-socket").toUtf8());
    {
        TSpeechDispatcherBackend backend(QStringLiteral("TVB tests"), /*autoSpawn*/ false);
        backend.Cancel();
        backend.Say(QStringLiteral("nobody hears this"));
        EXPECT_FALSE(backend.WaitConnected());
        backend.Cancel();
        backend.Say(QStringLiteral("nor this"));
    }
    if (saved.isNull()) {
        qunsetenv("SPEECHD_ADDRESS");
    } else {
        qputenv("SPEECHD_ADDRESS", saved);
    }
}
