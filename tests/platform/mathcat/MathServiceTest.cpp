#include "platform/mathcat/MathService.h"

#include "common/MathServiceSetup.h"
#include "common/QtPrinters.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QJsonObject Command(const char *cmd)
{
    return {{QStringLiteral("cmd"), QString::fromLatin1(cmd)}};
}

TMathService *SourceService(TMathService &service)
{
    service.SetScriptPath(ShippedDataPath(QStringLiteral("mathservice/service.js")));
    service.SetTimeouts(TScopedMathService::kFirstTimeoutMs, TScopedMathService::kLaterTimeoutMs);
    return &service;
}

TEST(MathService, StartsAtTheFirstRequestAndNamesItsPackages)
{
    SKIP_WITHOUT_NODE();
    TMathService service;
    SourceService(service);
    EXPECT_FALSE(service.IsRunning());
    EXPECT_EQ(service.StartCount(), 0);

    const QJsonObject versions = service.Call(Command("version")).toObject();
    ASSERT_FALSE(versions.isEmpty()) << service.Error().toStdString();
    EXPECT_EQ(versions.value("mathjax").toString(), QStringLiteral("3.2.2"));
    EXPECT_EQ(versions.value("sre").toString(), QStringLiteral("4.1.5"));
    EXPECT_TRUE(service.IsRunning());

    // A refusal is an answer: the process stays.
    EXPECT_TRUE(service.Call(Command("noSuchCommand")).isUndefined());
    EXPECT_FALSE(service.Error().isEmpty());
    EXPECT_TRUE(service.Call(Command("version")).isObject());
    EXPECT_EQ(service.StartCount(), 1);
}

TEST(MathService, KillsAServiceThatHangsAndStartsAnotherAtTheNextRequest)
{
    SKIP_WITHOUT_NODE();
    TMathService service;
    SourceService(service);
    ASSERT_TRUE(service.Call(Command("version")).isObject()) << service.Error().toStdString();
    // Only requests after the first have the short time-out.
    service.SetTimeouts(TScopedMathService::kFirstTimeoutMs, 300);

    EXPECT_TRUE(service.Request(Command("hang")).isEmpty());
    EXPECT_FALSE(service.Error().isEmpty());
    EXPECT_FALSE(service.IsRunning());

    service.SetTimeouts(TScopedMathService::kFirstTimeoutMs, TScopedMathService::kLaterTimeoutMs);
    EXPECT_TRUE(service.Call(Command("version")).isObject()) << service.Error().toStdString();
    EXPECT_EQ(service.StartCount(), 2);
}

TEST(MathService, MissingPiecesGiveAnErrorThatNamesTheFix)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    TMathService service;

    service.SetNodeProgram(folder.filePath(QStringLiteral("no-node-here")));
    service.SetScriptPath(ShippedDataPath(QStringLiteral("mathservice/service.js")));
    EXPECT_TRUE(service.Request(Command("version")).isEmpty());
    EXPECT_TRUE(service.Error().contains(QStringLiteral("install-deps")))
        << service.Error().toStdString();

    service.SetNodeProgram(QStringLiteral("node"));
    service.SetScriptPath(folder.filePath(QStringLiteral("service.js")));
    EXPECT_TRUE(service.Request(Command("version")).isEmpty());
    EXPECT_TRUE(service.Error().contains(QStringLiteral("install-deps")))
        << service.Error().toStdString();
}

TEST(MathService, ServiceWithoutItsPackagesSaysHowToInstallThem)
{
    SKIP_WITHOUT_NODE();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString script = folder.filePath(QStringLiteral("service.js"));
    ASSERT_TRUE(QFile::copy(ShippedDataPath(QStringLiteral("mathservice/service.js")), script));
    TMathService service;
    service.SetScriptPath(script);
    service.SetTimeouts(TScopedMathService::kFirstTimeoutMs, TScopedMathService::kLaterTimeoutMs);
    EXPECT_TRUE(service.Call(Command("version")).isUndefined());
    EXPECT_TRUE(service.Error().contains(QStringLiteral("npm ci")))
        << service.Error().toStdString();
}

} // namespace
