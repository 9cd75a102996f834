// The project commands of `tnwk`, run as the program on project files in a
// temporary folder; and a cancelled run, in-process, through the terminal's
// own interrupt delivery.
#include "cli/GenerationCommands.h"

#include "GeneratorFixture.h"
#include "cli/tests/TwoProcedureModule.h"

#include "shell/runtime/UiServices.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace tnwk {
namespace {

namespace fs = std::filesystem;

using testing::Crlf;
using testing::ReadFile;
using testing::WriteFile;

struct Outcome {
    int Status = -1;
    std::string Out; // standard output
    std::string Err; // standard error
};

class CommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("tnwk-cli-" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
                std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);
        setenv("XDG_STATE_HOME", (dir_ / "state").c_str(), 1);
        unsetenv("TNWK_BUILD_COMMAND");
        WriteFile(P("Module1.bas"), Crlf(kModule));
        WriteFile(P("Project1.vbp"),
                  Crlf("Type=Exe\nModule=Module1; Module1.bas\nName=\"Project1\"\n"));
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path P(const std::string& name) const { return dir_ / "p" / name; }

    Outcome Run(const std::string& args) const {
        const std::string out = (dir_ / "out.txt").string(), err = (dir_ / "err.txt").string();
        const std::string command =
            std::string(TNWK_PROGRAM) + " " + args + " >" + out + " 2>" + err + " </dev/null";
        const int status = std::system(command.c_str());
        Outcome o;
        o.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        o.Out = ReadFile(out);
        o.Err = ReadFile(err);
        return o;
    }
    std::string Vbp() const { return P("Project1.vbp").string(); }
    // A group of Project1 (the start-up project) and two/Project2, whose one
    // module two/Module3.bas has one procedure; returns the group's path.
    std::string TwoProjectGroup() const {
        WriteFile(P("two/Module3.bas"),
                  Crlf("Attribute VB_Name = \"Module3\"\nPublic Sub D()\n    Beep\nEnd Sub\n"));
        WriteFile(P("two/Project2.vbp"),
                  Crlf("Type=Exe\nModule=Module3; Module3.bas\nName=\"Project2\"\n"));
        WriteFile(P("Group.vbg"),
                  Crlf("VBGROUP 5.0\nStartupProject=Project1.vbp\nProject=two\\Project2.vbp\n"));
        return P("Group.vbg").string();
    }

    static constexpr const char* kModule = testing::kTwoProcedureModule;
    fs::path dir_;
};

TEST_F(CommandsTest, InsertDryRunOutAndRemove) {
    const std::string original = ReadFile(P("Module1.bas"));
    const std::string vbp = ReadFile(P("Project1.vbp"));

    Outcome o = Run("insert-all " + Vbp() + " --dry-run");
    EXPECT_EQ(o.Status, 0) << o.Err;
    EXPECT_NE(o.Out.find("+'<<BEGIN_ONERROR_INS_LOC>>"), std::string::npos) << o.Out;
    EXPECT_NE(o.Out.find("+Form=frmErrMn.frm"), std::string::npos) << o.Out;
    EXPECT_NE(o.Err.find("2 procedures in 4 files would change"), std::string::npos) << o.Err;
    EXPECT_EQ(ReadFile(P("Module1.bas")), original);
    EXPECT_FALSE(fs::exists(P("frmErrMn.frm")));

    o = Run("insert-all " + Vbp() + " --out " + (dir_ / "copy").string());
    EXPECT_EQ(o.Status, 0) << o.Err;
    EXPECT_EQ(ReadFile(P("Module1.bas")), original);
    EXPECT_EQ(ReadFile(P("Project1.vbp")), vbp);
    EXPECT_NE(ReadFile(dir_ / "copy" / "Module1.bas").find("ErrorHandlerEx:"), std::string::npos);
    EXPECT_TRUE(fs::exists(dir_ / "copy" / "frmErrMn.frm"));

    o = Run("insert-all " + Vbp());
    EXPECT_EQ(o.Status, 0) << o.Err;
    EXPECT_EQ(o.Out, "insert-all: 2 procedures in 4 files changed.\n");
    EXPECT_EQ(ReadFile(P("Module1.bas")), ReadFile(dir_ / "copy" / "Module1.bas"));
    EXPECT_EQ(Run("show-err-form " + Vbp()).Status, 0);

    o = Run("remove-all " + Vbp());
    EXPECT_EQ(o.Status, 0) << o.Err;
    EXPECT_EQ(o.Out, "remove-all: 2 procedures in 1 file changed.\n");
    EXPECT_EQ(ReadFile(P("Module1.bas")), original);
}

// An empty value for an option that names a folder or a file (an unset
// variable in a build script) is a usage error, never the option left out.
TEST_F(CommandsTest, AnEmptyFolderOrFileNameIsAUsageError) {
    const std::string module = ReadFile(P("Module1.bas"));
    for (const std::string& args :
         {"insert-all " + Vbp() + " --out ''",
          "remove-all " + Vbp() + " --out=", "check " + Vbp() + " --allow ''"}) {
        SCOPED_TRACE(args);
        const Outcome o = Run(args);
        EXPECT_EQ(o.Status, 2) << o.Err;
        EXPECT_EQ(ReadFile(P("Module1.bas")), module);
        EXPECT_FALSE(fs::exists(P("frmErrMn.frm")));
    }
}

// MakeEXE in a build pipeline (no terminal): the build's result is the
// command's result, the build's own output reaches standard error, and the
// summary counts the files the build step saved.
TEST_F(CommandsTest, MakeExeReportsTheBuild) {
    ASSERT_EQ(Run("options MakeEXE 1").Status, 0);
    const struct {
        const char* Command;
        int Status;
        const char* Err; // standard error holds it
    } cases[] = {
        {"echo built {project}; exit 0", 0, "built "},
        {"echo compiler says no; exit 3", 1, "exit status 3"},
        {"", 1, "No build command is configured"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Command);
        WriteFile(P("Module1.bas"), Crlf(kModule));
        fs::remove(P("frmErrMn.frm"));
        fs::remove(P("clsErrMnCall.cls"));
        WriteFile(P("Project1.vbp"),
                  Crlf("Type=Exe\nModule=Module1; Module1.bas\nName=\"Project1\"\n"));
        const std::string build =
            *c.Command ? " --build-command '" + std::string(c.Command) + "'" : std::string();
        const Outcome o = Run("insert-all " + Vbp() + build);
        EXPECT_EQ(o.Status, c.Status) << o.Err;
        EXPECT_EQ(o.Out, "insert-all: 2 procedures in 4 files changed.\n");
        EXPECT_NE(o.Err.find(c.Err), std::string::npos) << o.Err;
        if (c.Status != 0) {
            EXPECT_NE(o.Err.find("Could not compile automatically."), std::string::npos) << o.Err;
        }
        EXPECT_NE(ReadFile(P("Module1.bas")).find("ErrorHandlerEx:"), std::string::npos);
    }
}

// The coverage gate: procedures without error handling with file and line,
// status 1 while there is any; an allow list accepts some.
TEST_F(CommandsTest, CheckIsACoverageGate) {
    Outcome o = Run("check " + Vbp());
    EXPECT_EQ(o.Status, 1) << o.Err;
    EXPECT_EQ(o.Out, P("Module1.bas").string() + ":4: Module1.A (Sub A) has no error handling\n" +
                         P("Module1.bas").string() +
                         ":8: Module1.B (Sub B) has no error handling\n");
    EXPECT_NE(o.Err.find("0 of 2 procedures have error handling"), std::string::npos) << o.Err;

    WriteFile(dir_ / "allow.txt", "# accepted\r\nmodule1.b\r\n\r\n");
    o = Run("check " + Vbp() + " --json --allow " + (dir_ / "allow.txt").string());
    EXPECT_EQ(o.Status, 1) << o.Err;
    EXPECT_NE(o.Out.find("\"accepted\": 1"), std::string::npos) << o.Out;
    EXPECT_NE(o.Out.find("\"line\": 4"), std::string::npos) << o.Out;
    EXPECT_EQ(o.Out.find("\"procedure\": \"B\""), std::string::npos) << o.Out;

    WriteFile(dir_ / "bad.txt", "Module1.A\nJustAName\n");
    o = Run("check " + Vbp() + " --allow " + (dir_ / "bad.txt").string());
    EXPECT_EQ(o.Status, 1);
    EXPECT_NE(o.Err.find("bad.txt(2)"), std::string::npos) << o.Err;

    ASSERT_EQ(Run("insert-all " + Vbp()).Status, 0);
    o = Run("check " + Vbp());
    EXPECT_EQ(o.Status, 0) << o.Err;
    EXPECT_EQ(o.Out, "");
}

// Scopes: one component, or every project of a group.
TEST_F(CommandsTest, ComponentAndAllProjectsScopes) {
    WriteFile(P("Module2.bas"), Crlf("Attribute VB_Name = \"Module2\"\nPublic Sub C()\n    Beep\n"
                                     "End Sub\n"));
    WriteFile(P("Project1.vbp"), Crlf("Type=Exe\nModule=Module1; Module1.bas\n"
                                      "Module=Module2; Module2.bas\nName=\"Project1\"\n"));
    const std::string group = TwoProjectGroup();
    const auto handled = [&](const std::string& file) {
        return ReadFile(P(file)).find("ErrorHandlerEx:") != std::string::npos;
    };

    Outcome o = Run("insert-all " + group + " --component module2");
    EXPECT_EQ(o.Status, 0) << o.Err;
    EXPECT_EQ(o.Out, "insert-all: 1 procedure in 4 files changed.\n");
    EXPECT_TRUE(handled("Module2.bas"));
    EXPECT_FALSE(handled("Module1.bas"));
    EXPECT_FALSE(handled("two/Module3.bas"));

    o = Run("insert-all " + group + " --component Module9");
    EXPECT_EQ(o.Status, 1);
    EXPECT_NE(o.Err.find("no component of the project is named Module9"), std::string::npos);

    o = Run("insert-all " + group + " --all-projects");
    EXPECT_EQ(o.Status, 0) << o.Err;
    EXPECT_TRUE(handled("Module1.bas"));
    EXPECT_TRUE(handled("two/Module3.bas"));
    EXPECT_TRUE(fs::exists(P("two/frmErrMn.frm")));

    o = Run("remove-all " + group + " --all-projects --component Module3");
    EXPECT_EQ(o.Status, 0) << o.Err;
    EXPECT_EQ(o.Out, "remove-all: 1 procedure in 1 file changed.\n");
    EXPECT_FALSE(handled("two/Module3.bas"));
    EXPECT_TRUE(handled("Module1.bas"));
}

// MakeEXE over every project of a group builds once everything is written:
// a failure in a later project must not leave an earlier one written and
// built. Each build records which modules it found instrumented on disk.
TEST_F(CommandsTest, AllProjectsAreBuiltOnceEveryProjectIsWritten) {
    const std::string group = TwoProjectGroup();
    ASSERT_EQ(Run("options MakeEXE 1").Status, 0);
    const std::string log = (dir_ / "built.txt").string();
    const std::string build = "grep -l ErrorHandlerEx: " + P("Module1.bas").string() + " " +
                              P("two/Module3.bas").string() + " >> " + log;
    const Outcome o =
        Run("insert-all " + group + " --all-projects --build-command '" + build + "'");
    EXPECT_EQ(o.Status, 0) << o.Err;
    EXPECT_EQ(ReadFile(log), P("Module1.bas").string() + "\n" + P("two/Module3.bas").string() +
                                 "\n" + P("Module1.bas").string() + "\n" +
                                 P("two/Module3.bas").string() + "\n");
}

// A file that two projects of a group share is walked by each (the second
// reads back what the first left in the scratch file): handled once, saved
// once, and given back byte for byte.
TEST_F(CommandsTest, AllProjectsHandleASharedFileOnce) {
    const std::string shared =
        Crlf("Attribute VB_Name = \"Shared\"\nPublic Sub S()\n    Beep\nEnd Sub\n");
    WriteFile(P("Shared.bas"), shared);
    WriteFile(P("Project1.vbp"), Crlf("Type=Exe\nModule=Module1; Module1.bas\n"
                                      "Module=Shared; Shared.bas\nName=\"Project1\"\n"));
    WriteFile(P("two/Project2.vbp"),
              Crlf("Type=Exe\nModule=Shared; ..\\Shared.bas\nName=\"Project2\"\n"));
    WriteFile(P("Group.vbg"),
              Crlf("VBGROUP 5.0\nStartupProject=Project1.vbp\nProject=two\\Project2.vbp\n"));
    const std::string group = P("Group.vbg").string();
    const std::string module = ReadFile(P("Module1.bas"));

    Outcome o = Run("insert-all " + group + " --all-projects");
    ASSERT_EQ(o.Status, 0) << o.Err;
    const std::string handled = ReadFile(P("Shared.bas"));
    size_t handlers = 0;
    for (size_t at = 0; (at = handled.find("ErrorHandlerEx:", at)) != std::string::npos; ++at)
        ++handlers;
    EXPECT_EQ(handlers, 1u) << handled;

    o = Run("remove-all " + group + " --all-projects");
    ASSERT_EQ(o.Status, 0) << o.Err;
    EXPECT_EQ(ReadFile(P("Shared.bas")), shared);
    EXPECT_EQ(ReadFile(P("Module1.bas")), module);
}

// Without room for the scratch file the walk's error is reported and
// nothing is written.
TEST_F(CommandsTest, AScratchFileThatCannotBeMadeWritesNothing) {
    WriteFile(P("Module2.bas"), Crlf("Attribute VB_Name = \"Module2\"\nPublic Sub C()\n    Beep\n"
                                     "End Sub\n"));
    WriteFile(P("Project1.vbp"), Crlf("Type=Exe\nModule=Module1; Module1.bas\n"
                                      "Module=Module2; Module2.bas\nName=\"Project1\"\n"));
    const std::string module = ReadFile(P("Module1.bas"));
    const std::string vbp = ReadFile(P("Project1.vbp"));
    setenv("TMPDIR", (dir_ / "no such folder").c_str(), 1);
    const Outcome o = Run("insert-all " + Vbp());
    unsetenv("TMPDIR");
    EXPECT_NE(o.Status, 0);
    EXPECT_NE(o.Err.find("cannot create a scratch file"), std::string::npos) << o.Err;
    EXPECT_NE(o.Err.find("nothing was written"), std::string::npos) << o.Err;
    EXPECT_EQ(ReadFile(P("Module1.bas")), module);
    EXPECT_EQ(ReadFile(P("Project1.vbp")), vbp);
    EXPECT_FALSE(fs::exists(P("frmErrMn.frm")));
    // The report is logged in the user's state folder, not the add-in's.
    const std::string log = ReadFile(dir_ / "state" / "tnwk" / "tnwk.ErrorLog.txt");
    EXPECT_NE(log.find("cannot create a scratch file"), std::string::npos) << log;
}

// The run-time logs read back: a summary per place, damaged reports named.
TEST_F(CommandsTest, LogSumsUpTheReports) {
    const auto report = [](const std::string& number, const std::string& path) {
        return "\r\n------------------------------------------------------------\r\n\r\n"
               "Runtime Error in Project:Stock\r\n\r\nOn 1/1/2024 1:05:09 PM\r\n\r\n"
               "Begin Details\r\n\r\n    Error Details:\r\n        Number: " +
               number +
               "\r\n        Description: File not found\r\n        Source: Stock\r\n"
               "        Line of Procedure: 60\r\n        LastDllError: 0\r\n\r\n"
               "    Procedure [Function LoadStock] in Module [modStock]\r\n\r\n"
               "        Arguments:\r\n            Path = " +
               path +
               "\r\n\r\nEnd Details\r\n"
               "------------------------------------------------------------\r\n";
    };
    const std::string whole = report("53", "a.dat") + report("53", "b.dat");
    WriteFile(dir_ / "Stock.ErrorLog.txt", whole + whole.substr(0, whole.find("Begin")));
    Outcome o = Run("log " + (dir_ / "Stock.ErrorLog.txt").string());
    EXPECT_EQ(o.Status, 0) << o.Err;
    EXPECT_EQ(o.Out.substr(0, o.Out.find('\n')), "2 reports modStock [Function LoadStock] line 60");
    EXPECT_NE(o.Out.find("    error 53: File not found\n"), std::string::npos) << o.Out;
    EXPECT_NE(o.Out.find("    arguments: Path = b.dat\n"), std::string::npos) << o.Out;
    EXPECT_NE(o.Out.find("Stock.ErrorLog.txt(50): damaged report: cut short"), std::string::npos)
        << o.Out;
    EXPECT_NE(o.Err.find("3 reports in 1 place, 1 damaged."), std::string::npos) << o.Err;

    o = Run("log " + (dir_ / "Stock.ErrorLog.txt").string() + " --json");
    EXPECT_NE(o.Out.find("\"count\": 2"), std::string::npos) << o.Out;
    EXPECT_EQ(Run("log " + (dir_ / "missing.txt").string()).Status, 1);
}

// --line-numbers=source numbers each line with its line in the file; removal
// in the same style strips exactly those numbers.
TEST_F(CommandsTest, SourceLineNumbersFromTheCommandLine) {
    const std::string original = ReadFile(P("Module1.bas"));
    Outcome o = Run("insert-all " + Vbp() + " --line-numbers=source");
    EXPECT_EQ(o.Status, 0) << o.Err;
    const std::string code = ReadFile(P("Module1.bas"));
    EXPECT_NE(code.find("\r\n5:    Beep\r\n"), std::string::npos) << code;
    EXPECT_NE(code.find("\r\n9:    Beep\r\n"), std::string::npos) << code;
    EXPECT_EQ(Run("insert-all " + Vbp() + " --line-numbers=odd").Status, 2);
    o = Run("remove-all " + Vbp() + " --line-numbers source");
    EXPECT_EQ(o.Status, 0) << o.Err;
    EXPECT_EQ(ReadFile(P("Module1.bas")), original);
}

TEST_F(CommandsTest, CurrentProcedureAtAFileLine) {
    struct Case {
        const char* At;
        int Status;
        const char* Sub;     // the Sub that gets the blocks, "" for none
        const char* Message; // on standard error
    };
    const std::vector<Case> cases = {
        {"Module1.bas:5", 0, "Sub A", ""}, // file line 5 is code line 4, inside A
        {"Module1.bas:9", 0, "Sub B", ""},
        {"Module1.bas:1", 0, "", ""}, // the hidden header: the declarations
        {"Module1.bas:6", 0, "", ""}, // A's End line
        {"Other.bas:5", 1, "", "Other.bas: no component"},
        {"Module1.bas:99", 1, "", "Module1.bas(99)"},
        {"Module1.bas", 2, "", "FILE:LINE"},
    };
    const std::string original = ReadFile(P("Module1.bas"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.At);
        WriteFile(P("Module1.bas"), original);
        const Outcome o = Run("insert-one " + Vbp() + " --at " + c.At);
        EXPECT_EQ(o.Status, c.Status) << o.Err;
        EXPECT_NE(o.Err.find(c.Message), std::string::npos) << o.Err;
        const std::string now = ReadFile(P("Module1.bas"));
        for (const char* sub : {"Sub A", "Sub B"})
            EXPECT_EQ(now.find(std::string("\"") + sub + "\")") != std::string::npos,
                      std::string(sub) == c.Sub)
                << sub;
    }
}

// Which error mode a project uses: an ActiveX DLL logs and raises, by its
// type, before and after the support form is installed; the option chooses
// for any project; info and check say so, in text and in JSON.
TEST_F(CommandsTest, InfoAndCheckNameTheErrorMode) {
    WriteFile(P("Project1.vbp"), Crlf("Type=OleDll\nModule=Module1; Module1.bas\nName=\"Api\"\n"));
    Outcome o = Run("info " + Vbp());
    EXPECT_NE(o.Out.find("\nError mode: raise (a handled error is logged and raised again to the "
                         "caller; an ActiveX DLL or EXE, or an unattended project;"),
              std::string::npos)
        << o.Out;
    EXPECT_NE(Run("info --json " + Vbp()).Out.find("\"errorMode\": \"raise\""), std::string::npos);
    o = Run("check " + Vbp());
    EXPECT_NE(o.Err.find("check: Error mode: raise ("), std::string::npos) << o.Err;
    EXPECT_NE(Run("check --json " + Vbp()).Out.find("\"errorMode\": \"raise\""), std::string::npos);

    ASSERT_EQ(Run("insert-all " + Vbp()).Status, 0);
    EXPECT_NE(ReadFile(P("frmErrMn.frm")).find("RAISE_ERRORS As Boolean = True\r\n"),
              std::string::npos);
    o = Run("info " + Vbp());
    EXPECT_NE(o.Out.find("Error mode: raise (a handled error is logged and raised again to the "
                         "caller; as the project's support form is set)"),
              std::string::npos)
        << o.Out;

    // Chosen for this project: the dialog, although it is a DLL.
    EXPECT_EQ(Run("options ErrorMode 1").Status, 0);
    EXPECT_EQ(Run("options ErrorMode 3").Status, 2);
    ASSERT_EQ(Run("insert-all " + Vbp()).Status, 0);
    EXPECT_NE(Run("check --json " + Vbp()).Out.find("\"errorMode\": \"ask\""), std::string::npos);
}

// tnwk log: first and last follow the reports' dates in whatever order the
// logs come; the latest report's program, error source and call stack are
// shown; a file without a single report is named and fails the command.
TEST_F(CommandsTest, LogFollowsTheDatesAndKeepsTheCallStack) {
    const auto report = [](const std::string& time, const std::string& source, bool stack) {
        std::string r =
            "\r\n" + std::string(60, '-') + "\r\n\r\nRuntime Error in Project:Ledger\r\n\r\nOn " +
            time +
            "\r\n\r\nBegin Details\r\n\r\n    Error Details:\r\n"
            "        Number: 53\r\n        Description: File not found\r\n"
            "        Source: " +
            source +
            "\r\n        LastDllError: 0\r\n\r\n"
            "    Procedure [Sub Load] in Module [clsLedger]\r\n\r\n"
            "        Arguments:\r\n            FileName = C:\\\\data\\\\a.dat\\r\\nb\r\n";
        if (stack)
            r += "\r\n        Call Stack:\r\n            >modMain![Sub Main]\r\n"
                 "            >clsLedger![Sub Load]\r\n";
        return r + "\r\nEnd Details\r\n" + std::string(60, '-') + "\r\n";
    };
    WriteFile(dir_ / "new.log", report("12/14/2026 9:00:00 AM", "Ledger", true));
    WriteFile(dir_ / "old.log", report("3/2/2026 4:00:00 PM", "OldSource", false) +
                                    report("11/30/2026 10:00:00 PM", "OldSource", false));
    WriteFile(dir_ / "empty.log", "nothing logged here\r\n");

    Outcome o = Run("log " + (dir_ / "new.log").string() + " " + (dir_ / "old.log").string());
    EXPECT_EQ(o.Status, 0) << o.Err;
    EXPECT_NE(o.Out.find("    first 3/2/2026 4:00:00 PM, last 12/14/2026 9:00:00 AM\n"),
              std::string::npos)
        << o.Out;
    EXPECT_NE(o.Out.find("    program Ledger, source Ledger\n"), std::string::npos) << o.Out;
    EXPECT_NE(o.Out.find("    call stack: modMain![Sub Main] > clsLedger![Sub Load]\n"),
              std::string::npos)
        << o.Out;
    // The escaped value is shown on its one line, as it was logged.
    EXPECT_NE(o.Out.find("FileName = C:\\\\data\\\\a.dat\\r\\nb\n"), std::string::npos) << o.Out;

    o = Run("log --json " + (dir_ / "old.log").string() + " " + (dir_ / "new.log").string());
    EXPECT_EQ(o.Status, 0) << o.Err;
    for (const char* key :
         {"\"first\": \"3/2/2026 4:00:00 PM\"", "\"last\": \"12/14/2026 9:00:00 AM\"",
          "\"program\": \"Ledger\"", "\"source\": \"Ledger\"", "\"modMain![Sub Main]\"",
          "\"value\": \"C:\\\\data\\\\a.dat\\r\\nb\""})
        EXPECT_NE(o.Out.find(key), std::string::npos) << key << "\n" << o.Out;

    o = Run("log " + (dir_ / "new.log").string() + " " + (dir_ / "empty.log").string());
    EXPECT_EQ(o.Status, 1);
    EXPECT_NE(o.Err.find((dir_ / "empty.log").string() + ": holds no error report."),
              std::string::npos)
        << o.Err;
    o = Run("log --json " + (dir_ / "empty.log").string());
    EXPECT_EQ(o.Status, 1);
    EXPECT_NE(o.Out.find("\"filesWithoutReports\""), std::string::npos) << o.Out;
}

TEST_F(CommandsTest, InfoOptionsAboutHelp) {
    Outcome o = Run("info " + Vbp());
    EXPECT_EQ(o.Status, 0) << o.Err;
    EXPECT_EQ(o.Out, "Procedures:                 2\n"
                     "Variables In Procedures:    0\n"
                     "Lines:                      9\n"
                     "Blank Lines:                2\n"
                     "Commented Lines:            0\n"
                     "Code Lines:                 7\n"
                     "Proc. Tarnwick Err. Hdlr.:  0\n"
                     "Proc. User Error Handler:   0\n"
                     "Unprotected Proc.:          2\n"
                     "Error mode: ask (a handled error is logged and shown in the Run-Time Error "
                     "dialog; a project with a user interface; set in the support form when "
                     "insertion adds it)\n");
    o = Run("info " + Vbp() + " --json");
    EXPECT_EQ(o.Out,
              "{\"procedures\": 2, \"variablesInProcedures\": 0, \"lines\": 9, \"blankLines\": 2, "
              "\"commentedLines\": 0, \"codeLines\": 7, \"tarnwickHandlerProcs\": 0, "
              "\"userHandlerProcs\": 0, \"unprotectedProcs\": 2, \"errorMode\": \"ask\"}\n");

    EXPECT_EQ(Run("options").Out,
              "DumpArgument  1\nDumpVariable  1\nUseLineNo     1\nShowProgress  1\n"
              "UseCallStack  0\nMakeEXE       0\nCommentOut    0\nLineNoStyle   0\n"
              "ErrorMode     0\n");
    EXPECT_EQ(Run("options makeexe 1").Status, 0);
    EXPECT_EQ(Run("options MAKEEXE").Out, "1\n");
    EXPECT_EQ(Run("options NoSuchOption").Status, 2);
    EXPECT_EQ(Run("options UseLineNo 2").Status, 2);
    EXPECT_EQ(Run("options UseLineNo 0 1").Status, 2);

    o = Run("about");
    EXPECT_EQ(o.Status, 0);
    EXPECT_NE(o.Out.find("Tarnwick Add-In "), std::string::npos);
    EXPECT_NE(o.Out.find("https://tarnwick.example.org"), std::string::npos);
    o = Run("help");
    EXPECT_EQ(o.Status, 0);
    EXPECT_NE(o.Out.find("tnwk insert-all PROJECT"), std::string::npos);
}

TEST_F(CommandsTest, ErrorsNameTheFile) {
    EXPECT_EQ(Run("show-err-form " + Vbp()).Status, 1);
    Outcome o = Run("insert-all " + (dir_ / "missing.vbp").string());
    EXPECT_EQ(o.Status, 1);
    EXPECT_NE(o.Err.find("missing.vbp"), std::string::npos) << o.Err;
    EXPECT_EQ(Run("insert-all").Status, 2);
    EXPECT_EQ(Run("info " + Vbp() + " --codepage no-such-page").Status, 1);

    // A designer block without its End: the file and the line are named, and
    // nothing is written.
    WriteFile(P("Form1.frm"), Crlf("VERSION 5.00\nBegin VB.Form Form1\n   Caption = \"x\"\n"));
    WriteFile(P("Project1.vbp"), Crlf("Type=Exe\nModule=Module1; Module1.bas\nForm=Form1.frm\n"));
    const std::string module = ReadFile(P("Module1.bas"));
    o = Run("insert-all " + Vbp());
    EXPECT_EQ(o.Status, 1);
    EXPECT_NE(o.Err.find("Form1.frm"), std::string::npos) << o.Err;
    EXPECT_EQ(ReadFile(P("Module1.bas")), module);
}

TEST_F(CommandsTest, CodePageRoundTrip) {
    // Windows-1251 text in a comment and a string.
    const std::string cyrillic = "\xcf\xf0\xe8\xe2\xe5\xf2"; // "Privet"
    const std::string original =
        Crlf("Attribute VB_Name = \"Module1\"\n' " + cyrillic + "\nPublic Sub A()\n    MsgBox \"" +
             cyrillic + "\"\nEnd Sub\n");
    WriteFile(P("Module1.bas"), original);
    EXPECT_EQ(Run("insert-all " + Vbp() + " --codepage cp1251").Status, 0);
    EXPECT_NE(ReadFile(P("Module1.bas")).find("1:    MsgBox \"" + cyrillic + "\""),
              std::string::npos);
    // The desktop program's spelling is taken too.
    EXPECT_EQ(Run("remove-all " + Vbp() + " --code-page cp1251").Status, 0);
    EXPECT_EQ(ReadFile(P("Module1.bas")), original);
}

// The terminal's run time, except that the N-th DoEvents finds a Ctrl+C that
// arrived just before it, as a real one would.
class InterruptingUi : public ScriptedUi {
public:
    explicit InterruptingUi(int at) : at_(at) { Answers.push_back(vbYes); }
    void DoEvents() override {
        ScriptedUi::DoEvents();
        if (DoEventsCalls >= at_) std::raise(SIGINT);
        terminal_.DoEvents();
    }

private:
    int at_;
    TerminalUi terminal_;
};

TEST_F(CommandsTest, CtrlCCancelsAndNothingIsWritten) {
    std::string code = "Attribute VB_Name = \"Module1\"\n";
    for (int i = 0; i < 20; ++i)
        code += "Public Sub S" + std::to_string(i) + "()\n    Beep\nEnd Sub\n";
    WriteFile(P("Module1.bas"), Crlf(code));
    const std::string before = ReadFile(P("Module1.bas"));
    const std::string vbp = ReadFile(P("Project1.vbp"));
    // Ctrl+C arrives before the walk's fourth chance for events and every
    // later one (a walk on two threads may give only a few).
    auto old = SetUi(std::make_unique<InterruptingUi>(4));
    GenerationRequest r;
    r.Name = "insert-all";
    r.Project = Vbp();
    const int status = RunGeneration(r);
    SetUi(std::move(old));
    EXPECT_EQ(status, 130);
    EXPECT_EQ(ReadFile(P("Module1.bas")), before);
    EXPECT_EQ(ReadFile(P("Project1.vbp")), vbp);
    EXPECT_FALSE(fs::exists(P("frmErrMn.frm")));
    // The handler is gone again: the default action is back.
    struct sigaction now {};
    sigaction(SIGINT, nullptr, &now);
    EXPECT_EQ(now.sa_handler, SIG_DFL);
}

} // namespace
} // namespace tnwk
