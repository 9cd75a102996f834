#include "cli/tests/RunProgram.h"
#include "shell/runtime/App.h"

#include <gtest/gtest.h>

#include <string>

namespace tnwk {
namespace {

struct Outcome {
    int Status = -1;
    std::string Out; // standard output and standard error together
};

Outcome RunProgram(const std::string& args) {
    const testing::ProgramRun r = testing::RunTnwkProgram(args, "2>&1 </dev/null");
    return {r.Status, r.Output};
}

TEST(CommandLineTest, VersionHelpAndUsageErrors) {
    const std::string version = "Tarnwick Add-In " + std::to_string(App().Major) + "." +
                                std::to_string(App().Minor) + "." + std::to_string(App().Revision) +
                                "\n";
    const struct {
        const char* Args;
        int Status;
        std::string Contains; // "" when only the status matters
    } cases[] = {
        {"--version", 0, version},
        {"version", 0, version},
        {"--help", 0, "version"},
        {"", 0, "Subcommands:"},
        {"--no-such-flag", 2, "--no-such-flag"},
        {"no-such-command", 2, "no-such-command"},
        {"version extra", 2, ""},
    };
    for (const auto& c : cases) {
        const Outcome o = RunProgram(c.Args);
        EXPECT_EQ(o.Status, c.Status) << c.Args << "\n" << o.Out;
        EXPECT_NE(o.Out.find(c.Contains), std::string::npos) << c.Args << "\n" << o.Out;
    }
    EXPECT_EQ(RunProgram("--version").Out, version);
}

} // namespace
} // namespace tnwk
