#include "app/start/CommandLine.h"

#include "common/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

struct CommandLineCase
{
    const char *name;
    QStringList arguments;
    TCommandLine::TKind kind;
    QString fileName;
    friend void PrintTo(const CommandLineCase &c, std::ostream *os) { *os << c.name; }
};

class CommandLineTest : public testing::TestWithParam<CommandLineCase>
{
};

TEST_P(CommandLineTest, NamesWhatToOpenAsAnAbsolutePath)
{
    const CommandLineCase &c = GetParam();
    const TCommandLine command = ParseCommandLine(c.arguments, QStringLiteral("/work/start"));
    EXPECT_EQ(command.Kind, c.kind);
    EXPECT_EQ(command.FileName, c.fileName);
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, CommandLineTest,
    testing::Values(
        CommandLineCase{"none", {}, TCommandLine::clNone, {}},
        CommandLineCase{"emptyFirst", {"", "b.tvd"}, TCommandLine::clNone, {}},
        CommandLineCase{
            "relativeFile", {"docs/a.tvd"}, TCommandLine::clOpenFile, "/work/start/docs/a.tvd"},
        CommandLineCase{"parentFolder", {"../a.brf"}, TCommandLine::clOpenFile, "/work/a.brf"},
        CommandLineCase{
            "absoluteFile", {"/tmp/x.tvb", "ignored"}, TCommandLine::clOpenFile, "/tmp/x.tvb"},
        CommandLineCase{"newWithTemplate",
                        {"new", "t/letter.tvdt"},
                        TCommandLine::clNewFromTemplate,
                        "/work/start/t/letter.tvdt"},
        CommandLineCase{"newWithoutTemplate", {"new"}, TCommandLine::clNewFromTemplate, {}},
        // Only "new" in lower case asks for a template; other spellings are file names.
        CommandLineCase{
            "upperCaseNew", {"NEW", "t.tvdt"}, TCommandLine::clOpenFile, "/work/start/NEW"},
        CommandLineCase{"capitalNew", {"New"}, TCommandLine::clOpenFile, "/work/start/New"}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
