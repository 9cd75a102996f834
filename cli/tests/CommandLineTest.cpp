#include "cli/tests/RunProgram.h"
#include "shell/runtime/App.h"
#include "testing/TempDir.h"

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
        {"", 2, "Subcommands:"}, // nothing asked for: the usage, as for any usage error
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

// A pipeline keeps what tnwk prints (a diff, a report, a JSON count): when the
// output cannot be written, the run fails instead of passing as complete.
TEST(CommandLineTest, AFailedWriteOfStandardOutputFailsTheRun) {
    testing::TempDir dir;
    testing::UseSettingsUnder(dir.Path() / "config");
    testing::WriteFile(dir / "Module1.bas", "Attribute VB_Name = \"Module1\"\r\n"
                                            "Public Sub Main()\r\n"
                                            "    Debug.Print 1\r\n"
                                            "End Sub\r\n");
    testing::WriteFile(dir / "Demo.vbp", "Type=Exe\r\nModule=Module1; Module1.bas\r\n");
    testing::WriteFile(dir / "Demo.ErrorLog.txt", "");
    const std::string project = "'" + (dir / "Demo.vbp") + "'";
    const std::string err = dir / "stderr.txt";
    const std::string commands[] = {
        "--version",
        "about",
        "help",
        "options",
        "options UseLineNo",
        "info --json " + project,
        "list " + project,
        "check --json " + project,
        "log --json '" + (dir / "Demo.ErrorLog.txt") + "'",
        "insert-all --dry-run " + project,
    };
    for (const std::string& args : commands) {
        const testing::ProgramRun r =
            testing::RunTnwkProgram(args, ">/dev/full 2>'" + err + "' </dev/null");
        const std::string said = testing::ReadFile(err);
        EXPECT_EQ(r.Status, 1) << args << "\n" << said;
        EXPECT_NE(said.find("cannot write the output"), std::string::npos) << args << "\n" << said;
    }
    // Nothing was written by the dry run.
    EXPECT_EQ(testing::ReadFile(dir / "Demo.vbp"), "Type=Exe\r\nModule=Module1; Module1.bas\r\n");
}

// The table of options is printed whole or not at all.
TEST(CommandLineTest, OptionsPrintsNoRowFromASettingsFileItCannotRead) {
    testing::TempDir dir;
    testing::UseSettingsUnder(dir.Path() / "config");
    std::filesystem::create_directories(dir.Path() / "config" / "tnwk");
    testing::WriteFile(dir / "config/tnwk/settings.ini", "[Tarnwick Add-In\\Options\r\n");
    const testing::ProgramRun r = testing::RunTnwkProgram("options", "2>/dev/null </dev/null");
    EXPECT_EQ(r.Status, 1);
    EXPECT_EQ(r.Output, "");
}

} // namespace
} // namespace tnwk
