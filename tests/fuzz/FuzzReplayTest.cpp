#include "FuzzEntries.h"
#include "common/QtPrinters.h"
#include "common/TestPaths.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <string>

namespace {

struct ReplayCase
{
    std::string name; // target, folder and file, as a test name
    QString target;
    QString path;
};

void PrintTo(const ReplayCase &c, std::ostream *os)
{
    *os << c.name;
}

std::string TestName(const QString &text)
{
    std::string name = text.toStdString();
    for (char &c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) {
            c = '_';
        }
    }
    return name;
}

std::vector<ReplayCase> ReplayCases()
{
    std::vector<ReplayCase> cases;
    const QDir root(SourcePath(QStringLiteral("fuzz")));
    for (const QString &target : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        for (const QString &folder : {QStringLiteral("seeds"), QStringLiteral("regressions")}) {
            const QDir inputs(root.filePath(target + u'/' + folder));
            for (const QString &file : inputs.entryList(QDir::Files, QDir::Name)) {
                cases.push_back({TestName(target + u'_' + folder + u'_' + file), target,
                                 inputs.filePath(file)});
            }
        }
    }
    return cases;
}

class FuzzReplay : public testing::TestWithParam<ReplayCase>
{
};

// Under the sanitizer build this also finds the memory errors and undefined behaviour an
// input once caused.
TEST_P(FuzzReplay, ReadsTheInputAndExplainsAFailure)
{
    const ReplayCase &c = GetParam();
    const TFuzzEntry entry = FindFuzzEntry(c.target);
    ASSERT_NE(entry, nullptr) << "no fuzz target for the folder " << c.target.toStdString();
    QFile file(c.path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << c.path.toStdString();
    EXPECT_TRUE(entry(file.readAll()));
}

INSTANTIATE_TEST_SUITE_P(Inputs, FuzzReplay, testing::ValuesIn(ReplayCases()),
                         [](const auto &info) { return info.param.name; });

TEST(FuzzTargets, EveryTargetHasSeeds)
{
    for (const TFuzzTarget &target : FuzzTargets()) {
        const QDir seeds(
            SourcePath(QStringLiteral("fuzz/%1/seeds").arg(QLatin1String(target.Name))));
        EXPECT_FALSE(seeds.entryList(QDir::Files).isEmpty()) << target.Name;
    }
}

} // namespace
