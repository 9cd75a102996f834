// tnwk list, run as the user runs it, on small projects written to a temporary folder.
#include "cli/tests/RunProgram.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace tnwk {
namespace {

struct Outcome {
    int Status = -1;
    std::string Out;
    std::string Err;
};

// Runs tnwk with the given arguments and returns its exit status, standard output and standard
// error. Standard error goes to stderr.txt in the test's folder and is read back afterwards; each
// run overwrites that file. Standard input comes from /dev/null, so a run that reads input gets
// end of file at once.
Outcome RunTnwk(const std::string& args, const testing::TempDir& dir) {
    const std::string errFile = dir / "stderr.txt";
    const testing::ProgramRun r = testing::RunTnwkProgram(args, "2>'" + errFile + "' </dev/null");
    return {r.Status, r.Output, testing::ReadFile(errFile)};
}

// Each test gets a fresh temporary folder holding Module1.bas and Demo.vbp from SetUp; a test may
// overwrite either file before running.
class ListCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing::WriteFile(
            dir_ / "Module1.bas",
            "Attribute VB_Name = \"Module1\"\r\n"
            "Option Explicit\r\n"
            "Private Declare Function GetTickCount Lib \"kernel32\" _\r\n"
            "    () As Long\r\n"
            "Public Sub Main(ByVal n As Long, o As Object)\r\n"
            "    Dim total As Double\r\n"
            "    On Error Resume Next\r\n"
            "End Sub\r\n"
            "Private Function Twice(x As Integer) As Integer: Twice = 2 * x: End Function\r\n");
        testing::WriteFile(dir_ / "Demo.vbp", "Type=Exe\r\nModule=Module1; Module1.bas\r\n"
                                              "Name=\"Demo\"\r\n");
    }
    // Quoted for the shell. Built by appending: GCC 12's -Wrestrict takes
    // "'" + std::string&& for an overlapping copy in optimised builds.
    std::string Project() const {
        std::string quoted = "'";
        quoted += dir_ / "Demo.vbp";
        quoted += '\'';
        return quoted;
    }

    testing::TempDir dir_;
};

// Output is tab-separated: a header, then one row per procedure in file order. Line numbers start
// at 1.
TEST_F(ListCommandTest, TableHasAHeaderAndOneRowPerProcedure) {
    const Outcome o = RunTnwk("list " + Project(), dir_);
    ASSERT_EQ(o.Status, 0) << o.Err;
    EXPECT_EQ(o.Out,
              "component\tmember\tprocedure\tfile\tprototype\tbegin\tend\tboded\texpanded\t"
              "gotohell\thandler\thidden\targuments\tvariables\n"
              "Module1\tGetTickCount\tFunction "
              "GetTickCount\tModule1.bas\t3\t4\t4\tno\tyes\tno\tno\tno\t\t\n"
              "Module1\tMain\tSub Main\tModule1.bas\t5\t5\t8\tyes\tyes\tno\tyes\tyes\tn\ttotal\n"
              "Module1\tTwice\tFunction Twice\tModule1.bas\t9\t9\t9\tyes\tno\tno\tno\tno\tx\t\n");
}

TEST_F(ListCommandTest, Json) {
    const Outcome o = RunTnwk("list --json " + Project(), dir_);
    ASSERT_EQ(o.Status, 0) << o.Err;
    const nlohmann::json rows = nlohmann::json::parse(o.Out);
    ASSERT_EQ(rows.size(), 3u);
    // Lines of the file, as an editor numbers them and --at takes them.
    EXPECT_EQ(rows[0]["member"], "GetTickCount");
    EXPECT_EQ(rows[0]["file"], "Module1.bas");
    EXPECT_EQ(rows[0]["prototypeLine"], 3);
    EXPECT_EQ(rows[0]["endLine"], 4);
    // rows[1] is Main, the second procedure in the file.
    const nlohmann::json& main = rows[1];
    std::vector<std::string> keys;
    for (const auto& [key, value] : main.items())
        keys.push_back(key);
    // Sorting makes the comparison independent of the order items() yields.
    std::sort(keys.begin(), keys.end());
    // These are exactly the 14 keys, so any added, removed or renamed field fails this check.
    EXPECT_EQ(keys, (std::vector<std::string>{
                        "arguments", "beginLine", "component", "endLine", "file", "hasBody",
                        "hasOnError", "hasResumeNextOrGoTo0", "hasTarnwickHandler", "member",
                        "multiLine", "procedure", "prototypeLine", "variables"}));
    EXPECT_EQ(main["component"], "Module1");
    EXPECT_EQ(main["member"], "Main");
    EXPECT_EQ(main["procedure"], "Sub Main");
    EXPECT_EQ(main["prototypeLine"], 5);
    EXPECT_EQ(main["beginLine"], 5);
    EXPECT_EQ(main["endLine"], 8);
    EXPECT_EQ(main["hasBody"], true);
    EXPECT_EQ(main["multiLine"], true);
    EXPECT_EQ(main["hasTarnwickHandler"], false);
    EXPECT_EQ(main["hasOnError"], true);
    EXPECT_EQ(main["hasResumeNextOrGoTo0"], true);
    EXPECT_EQ(main["arguments"], nlohmann::json::array({"n"}));
    EXPECT_EQ(main["variables"], nlohmann::json::array({"total"}));
    EXPECT_EQ(rows[2]["multiLine"], false);
}

TEST_F(ListCommandTest, NamesInTheProjectsCodePageComeOutAsUtf8) {
    // "Сумма" in Windows-1251.
    const std::string name = "\xd1\xf3\xec\xec\xe0";
    testing::WriteFile(dir_ / "Module1.bas", "Attribute VB_Name = \"Module1\"\r\nSub " + name +
                                                 "(ByVal " + name + "1 As Long)\r\nEnd Sub\r\n");
    // --codepage cp1251 says how the bytes of the project's files are decoded.
    const Outcome o = RunTnwk("list --json --codepage cp1251 " + Project(), dir_);
    ASSERT_EQ(o.Status, 0) << o.Err;
    const nlohmann::json rows = nlohmann::json::parse(o.Out);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["member"], "\xd0\xa1\xd1\x83\xd0\xbc\xd0\xbc\xd0\xb0");
    // The string is split so that "1" is not read as part of the preceding \xb0 hex escape.
    EXPECT_EQ(rows[0]["arguments"][0], "\xd0\xa1\xd1\x83\xd0\xbc\xd0\xbc\xd0\xb0"
                                       "1");
}

// A name read from a file reaches the terminal as text: an escape sequence
// or a carriage return in it is shown, never acted on. JSON keeps the name.
TEST_F(ListCommandTest, ControlCharactersInNamesAreShownNotSentToTheTerminal) {
    const std::string name = "Mod\x1b[2J\aX\xc2\x9b";
    testing::WriteFile(dir_ / "Module1.bas",
                       "Attribute VB_Name = \"" + name + "\"\r\nSub Main()\r\nEnd Sub\r\n");
    // The project file uses the same name, so both the .vbp and the module carry it.
    testing::WriteFile(dir_ / "Demo.vbp", "Type=Exe\r\nModule=" + name + "; Module1.bas\r\n");
    // Both list and check print component names to standard output, so both are held to the same
    // rule.
    for (const std::string command : {"list --codepage utf-8 ", "check --codepage utf-8 "}) {
        const Outcome o = RunTnwk(command + Project(), dir_);
        EXPECT_EQ(o.Out.find_first_of("\x1b\a"), std::string::npos) << command << o.Out;
        EXPECT_EQ(o.Out.find("\xc2\x9b"), std::string::npos) << command << o.Out;
        EXPECT_NE(o.Out.find("Mod\\x1B[2J\\x07X\\u009B"), std::string::npos) << command << o.Out;
    }
    const Outcome json = RunTnwk("list --json --codepage utf-8 " + Project(), dir_);
    // JSON output carries the raw name; the JSON encoding does its own escaping.
    EXPECT_EQ(nlohmann::json::parse(json.Out)[0]["component"], name);
}

// Status 2 is expected for a bad command line: no project, an unknown flag or an extra argument.
// Status 1 is expected for failures after parsing: a missing file or an unknown code page.
TEST_F(ListCommandTest, Failures) {
    const struct {
        std::string args;
        int status;
        std::string inError; // "" when only the status matters
    } cases[] = {
        {"list", 2, ""},
        {"list --no-such-flag " + Project(), 2, "--no-such-flag"},
        {"list " + Project() + " extra", 2, ""},
        {"list '" + (dir_ / "Missing.vbp") + "'", 1, "Missing.vbp"},
        {"list --codepage no-such-page " + Project(), 1, "no-such-page"},
    };
    for (const auto& c : cases) {
        const Outcome o = RunTnwk(c.args, dir_);
        EXPECT_EQ(o.Status, c.status) << c.args << "\n" << o.Err;
        // Standard output must stay empty on every status-1 failure; usage errors may print to it.
        EXPECT_TRUE(o.Out.empty() || c.status == 2) << c.args << "\n" << o.Out;
        // find("") returns 0, so a case with an empty inError passes this check whatever stderr
        // holds.
        EXPECT_NE(o.Err.find(c.inError), std::string::npos) << c.args << "\n" << o.Err;
    }
}

// A module of 64 MB of NUL bytes: one line of 64 million one-character
// tokens. Memory stays a small multiple of the file (it took 87 bytes a
// token); when it does run out, the message names the file.
TEST_F(ListCommandTest, MemoryFollowsTheFileNotItsTokens) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "a sanitizer reserves more address space than the limit";
#endif
    // 64u << 20 is 67,108,864 bytes.
    testing::WriteFile(dir_ / "Module1.bas", std::string(64u << 20, '\0'));
    // Runs the program under a shell limit on virtual memory, given in KiB. The shell uses exec,
    // so the limit applies to tnwk and the status seen is tnwk's own. Standard output is
    // discarded, so Out stays empty.
    const auto run = [&](const char* limitKb) {
        const std::string errFile = dir_ / "stderr.txt";
        const std::string command = std::string("ulimit -v ") + limitKb + " && exec " +
                                    TNWK_PROGRAM + " list " + Project() + " >/dev/null 2>'" +
                                    errFile + "' </dev/null";
        const int status = std::system(command.c_str());
        return Outcome{
            WIFEXITED(status) ? WEXITSTATUS(status) : -1, {}, testing::ReadFile(errFile)};
    };
    // 1,000,000 KiB is about 976 MiB, room enough for the run to succeed.
    Outcome o = run("1000000");
    EXPECT_EQ(o.Status, 0) << o.Err;
    // 150,000 KiB is about 146 MiB, a little over twice the file. The run must then fail with
    // status 1 and a message naming Module1.bas.
    o = run("150000");
    EXPECT_EQ(o.Status, 1) << o.Err;
    EXPECT_NE(o.Err.find("Out of memory while working on " + (dir_ / "Module1.bas")),
              std::string::npos)
        << o.Err;
}

} // namespace
} // namespace tnwk
