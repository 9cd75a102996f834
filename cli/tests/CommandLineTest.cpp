#include "shell/runtime/App.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace tnwk {
namespace {

struct Outcome {
    int Status = -1;
    std::string Out; // standard output and standard error together
};

Outcome RunProgram(const std::string& args) {
    Outcome o;
    const std::string command = std::string(TNWK_PROGRAM) + " " + args + " 2>&1 </dev/null";
    FILE* p = ::popen(command.c_str(), "r");
    if (!p) return o;
    char buf[4096];
    while (const std::size_t n = std::fread(buf, 1, sizeof buf, p))
        o.Out.append(buf, n);
    const int status = ::pclose(p);
    o.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return o;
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
