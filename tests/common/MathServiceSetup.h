#pragma once

#include "common/TestPaths.h"
#include "platform/mathcat/MathReader.h"
#include "platform/mathcat/MathService.h"

#include <QStandardPaths>

// Points the shared math service and the math rules folder at the source tree's data for the
// lifetime of this object, and ends the service afterwards. Tests that need the service skip
// through SKIP_WITHOUT_NODE() when Node.js is not installed.
class TScopedMathService
{
public:
    TScopedMathService()
    {
        TMathService::Shared().SetScriptPath(
            ShippedDataPath(QStringLiteral("mathservice/service.js")));
        SetMathRulesFolder(ShippedDataPath(QStringLiteral("Rules")));
    }
    ~TScopedMathService()
    {
        TMathService::ReleaseShared();
        SetMathRulesFolder(QString());
    }
    TScopedMathService(const TScopedMathService &) = delete;
    TScopedMathService &operator=(const TScopedMathService &) = delete;

    static constexpr int kFirstTimeoutMs = 90000;
    static constexpr int kLaterTimeoutMs = 60000;

    static bool NodeMissing()
    {
        return QStandardPaths::findExecutable(QStringLiteral("node")).isEmpty()
               && QStandardPaths::findExecutable(QStringLiteral("nodejs")).isEmpty();
    }
};

#define SKIP_WITHOUT_NODE()                                                                        \
    if (TScopedMathService::NodeMissing()) {                                                       \
        GTEST_SKIP() << "Node.js is not installed; scripts/install-deps installs it";              \
    }
