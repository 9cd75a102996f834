// The project commands of `tnwk`, run as the program on project files in a
// temporary folder; and a cancelled run, in-process, through the terminal's
// own interrupt delivery.
#include "cli/GenerationCommands.h"

#include "cli/tests/TwoProcedureModule.h"
#include "testing/GeneratorFixture.h"

#include "shell/runtime/UiServices.h"

#include <gtest/gtest.h>

#include <algorithm>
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

// The dry run's diff is the change itself: applied with git to a copy of the
// sources, it gives the files the run writes, byte for byte (CR LF, a last
// line without its ending, a byte of the code page, a file outside the
// project's folder, the new support form).
TEST_F(CommandsTest, TheDryRunsDiffAppliesWithGit) {
    if (std::system("git --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "no git";
    WriteFile(P("Module1.bas"), Crlf(kModule) + "Public Sub Caf\xe9()\r\n    Beep\r\nEnd Sub");
    WriteFile(dir_ / "shared" / "Shared.bas",
              "Attribute VB_Name = \"Shared\"\nPublic Sub S()\n    Beep\nEnd Sub\n");
    WriteFile(P("Project1.vbp"),
              Crlf("Type=Exe\nModule=Module1; Module1.bas\n"
                   "Module=Shared; ..\\shared\\Shared.bas\nName=\"Project1\"\n"));
    const fs::path copy = dir_ / "copy";
    fs::create_directories(copy);
    for (const char* folder : {"p", "shared"})
        fs::copy(dir_ / folder, copy / folder, fs::copy_options::recursive);

    const Outcome o = Run("insert-all " + Vbp() + " --dry-run");
    ASSERT_EQ(o.Status, 0) << o.Err;
    EXPECT_NE(o.Out.find("\n+++ b/p/Module1.bas\n"), std::string::npos) << o.Out;
    EXPECT_NE(o.Out.find("\n Public Sub Caf\xe9()\r\n"), std::string::npos) << o.Out;
    WriteFile(dir_ / "changes.diff", o.Out);
    const std::string apply = "cd '" + copy.string() + "' && git apply --check '" +
                              (dir_ / "changes.diff").string() + "' && git apply '" +
                              (dir_ / "changes.diff").string() + "'";
    ASSERT_EQ(std::system(apply.c_str()), 0) << o.Out;

    ASSERT_EQ(Run("insert-all " + Vbp()).Status, 0);
    for (const char* file :
         {"p/Module1.bas", "p/Project1.vbp", "p/frmErrMn.frm", "shared/Shared.bas"}) {
        SCOPED_TRACE(file);
        EXPECT_EQ(ReadFile(copy / file), ReadFile(dir_ / file));
    }
    EXPECT_NE(ReadFile(dir_ / "shared/Shared.bas").find("ErrorHandlerEx:"), std::string::npos);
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
    EXPECT_EQ(o.Out, "Module1.bas:4: Module1.A (Sub A) has no error handling\n"
                     "Module1.bas:8: Module1.B (Sub B) has no error handling\n");
    EXPECT_NE(o.Err.find("0 of 2 procedures have error handling"), std::string::npos) << o.Err;

    WriteFile(dir_ / "allow.txt", "# accepted\r\nmodule1.b\r\n\r\n");
    o = Run("check " + Vbp() + " --json --allow " + (dir_ / "allow.txt").string());
    EXPECT_EQ(o.Status, 1) << o.Err;
    EXPECT_NE(o.Out.find("\"accepted\": 1"), std::string::npos) << o.Out;
    EXPECT_NE(o.Out.find("\"line\": 4"), std::string::npos) << o.Out;
    EXPECT_EQ(o.Out.find("\"procedure\": \"B\""), std::string::npos) << o.Out;

    // A list that is not one is an error in the input (2), not a verdict on
    // the project (1).
    WriteFile(dir_ / "bad.txt", "Module1.A\nJustAName\n");
    o = Run("check " + Vbp() + " --allow " + (dir_ / "bad.txt").string());
    EXPECT_EQ(o.Status, 2);
    EXPECT_NE(o.Err.find("bad.txt(2)"), std::string::npos) << o.Err;
    o = Run("check " + Vbp() + " --allow " + (dir_ / "missing.txt").string());
    EXPECT_EQ(o.Status, 2);
    EXPECT_NE(o.Err.find("missing.txt: the allow list cannot be read"), std::string::npos) << o.Err;

    // An entry that names no procedure is named, by the list's file and line;
    // the kind in JSON is the kind alone.
    WriteFile(dir_ / "stale.txt", "Module1.A\n# gone\nModule1.Gone\n");
    o = Run("check " + Vbp() + " --json --allow " + (dir_ / "stale.txt").string());
    EXPECT_EQ(o.Status, 1);
    EXPECT_NE(o.Err.find((dir_ / "stale.txt").string() +
                         ":3: warning: Module1.Gone names no procedure of the project"),
              std::string::npos)
        << o.Err;
    EXPECT_EQ(o.Err.find(":1: warning"), std::string::npos) << o.Err;
    EXPECT_NE(o.Out.find("\"kind\": \"Sub\""), std::string::npos) << o.Out;

    ASSERT_EQ(Run("insert-all " + Vbp()).Status, 0);
    o = Run("check " + Vbp());
    EXPECT_EQ(o.Status, 0) << o.Err;
    EXPECT_EQ(o.Out, "");

    // A property's accessors count one by one here, once in info: the
    // summary names both counts.
    WriteFile(P("Class1.cls"),
              Crlf("VERSION 1.0 CLASS\nBEGIN\n  MultiUse = -1  'True\nEND\n"
                   "Attribute VB_Name = \"Class1\"\nPrivate m As Long\n"
                   "Public Property Get Value() As Long\n    Value = m\nEnd Property\n"
                   "Public Property Let Value(ByVal v As Long)\n    m = v\nEnd Property\n"));
    WriteFile(P("Project1.vbp"), Crlf("Type=Exe\nModule=Module1; Module1.bas\n"
                                      "Class=Class1; Class1.cls\nName=\"Project1\"\n"));
    o = Run("check " + Vbp());
    EXPECT_NE(o.Err.find("2 of 4 procedures have error handling, 0 accepted by the allow list, 2 "
                         "without (each accessor of a property counts on its own; info, counting "
                         "a property once, finds 3)."),
              std::string::npos)
        << o.Err;
    EXPECT_NE(Run("info --json " + Vbp()).Out.find("\"procedures\": 3,"), std::string::npos);
    // insert-all names the same difference in what it changed.
    o = Run("insert-all " + Vbp());
    EXPECT_NE(o.Out.find("2 procedures (1 counting a property once, as info does) in "),
              std::string::npos)
        << o.Out;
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

// A form whose component is named otherwise than its file, with a designer
// block and attribute lines above its code: every line a message or the list
// shows is a line of the file as it is on disk before the command, named by
// the file as the project names it.
TEST_F(CommandsTest, LinesShownAreLinesOfTheFileOnDisk) {
    const std::string form = Crlf("VERSION 5.00\n"
                                  "Begin VB.Form frmEditMicrobiologyNew\n"
                                  "   Caption         =   \"Edit\"\n"
                                  "   ClientHeight    =   3000\n"
                                  "End\n"
                                  "Attribute VB_Name = \"frmEditMicrobiologyNew\"\n"
                                  "Attribute VB_GlobalNameSpace = False\n"
                                  "Attribute VB_Creatable = False\n"
                                  "Attribute VB_PredeclaredId = True\n"
                                  "Attribute VB_Exposed = False\n"
                                  "Option Explicit\n"
                                  "\n"
                                  "Private Sub A()\n"
                                  "    Beep\n"
                                  "End Sub\n"
                                  "\n"
                                  "Private Sub B()\n"
                                  "    Beep: On Error Resume Next\n"
                                  "End Sub\n"
                                  "\n"
                                  "Private Sub C()\n"
                                  "    Beep\n"
                                  "End Sub\n");
    const auto lineOf = [](const std::string& text, const std::string& what) {
        const std::size_t at = text.find(what);
        return at == std::string::npos
                   ? -1L
                   : 1L + static_cast<long>(
                              std::count(text.begin(), text.begin() + static_cast<long>(at), '\n'));
    };
    WriteFile(P("forms/frmEditBacteriologyNew.frm"), form);
    WriteFile(P("Project1.vbp"),
              Crlf("Type=Exe\nForm=forms\\frmEditBacteriologyNew.frm\nName=\"Project1\"\n"));
    const std::string file = "forms/frmEditBacteriologyNew.frm:";

    // An insertion above the procedure warned about moves it down; the
    // warning names the line it has on disk.
    ASSERT_EQ(Run("options CommentOut 1").Status, 0);
    Outcome o = Run("insert-all " + Vbp() + " --dry-run");
    EXPECT_EQ(o.Status, 0) << o.Err;
    EXPECT_NE(
        o.Err.find(file + std::to_string(lineOf(form, "Beep: On Error")) +
                   ": warning: frmEditMicrobiologyNew.B (Sub B): its \"On Error Resume Next\""),
        std::string::npos)
        << o.Err;
    ASSERT_EQ(Run("options CommentOut 0").Status, 0);

    // A removal above the damaged procedure moves it up.
    ASSERT_EQ(Run("insert-all " + Vbp()).Status, 0);
    std::string damaged = ReadFile(P("forms/frmEditBacteriologyNew.frm"));
    const std::size_t c = damaged.find("Private Sub C()");
    const std::size_t end = damaged.find("'<<END_ERRORHANDLER_INS_LOC>>", c);
    ASSERT_NE(end, std::string::npos);
    damaged.erase(end, damaged.find('\n', end) + 1 - end);
    WriteFile(P("forms/frmEditBacteriologyNew.frm"), damaged);
    o = Run("remove-all " + Vbp() + " --dry-run");
    EXPECT_EQ(o.Status, 0) << o.Err;
    const long marker = lineOf(damaged.substr(c), "'<<BEGIN_ONERROR_INS_LOC>>") +
                        lineOf(damaged, "Private Sub C()") - 1;
    EXPECT_NE(o.Err.find(file + std::to_string(marker) +
                         ": warning: frmEditMicrobiologyNew.C (Sub C): its error handling is "
                         "damaged"),
              std::string::npos)
        << o.Err;

    // list gives the file and its lines; --at takes them back.
    WriteFile(P("forms/frmEditBacteriologyNew.frm"), form);
    o = Run("list " + Vbp());
    EXPECT_EQ(o.Status, 0) << o.Err;
    const std::string row = "frmEditMicrobiologyNew\tC\tSub C\tforms/frmEditBacteriologyNew.frm\t" +
                            std::to_string(lineOf(form, "Private Sub C()")) + "\t" +
                            std::to_string(lineOf(form, "Private Sub C()")) + "\t" +
                            std::to_string(lineOf(form, "Private Sub C()") + 2) + "\t";
    EXPECT_NE(o.Out.find(row), std::string::npos) << o.Out;
    o = Run("insert-one " + Vbp() + " --at " + file +
            std::to_string(lineOf(form, "Private Sub C()")));
    EXPECT_EQ(o.Status, 0) << o.Err;
    const std::string now = ReadFile(P("forms/frmEditBacteriologyNew.frm"));
    EXPECT_NE(now.find("\"Sub C\")"), std::string::npos) << now;
    EXPECT_EQ(now.find("\"Sub A\")"), std::string::npos) << now;

    // check names the same file and line.
    WriteFile(P("forms/frmEditBacteriologyNew.frm"), form);
    o = Run("check " + Vbp());
    EXPECT_NE(o.Out.find(file + std::to_string(lineOf(form, "Private Sub C()")) +
                         ": frmEditMicrobiologyNew.C (Sub C) has no error handling"),
              std::string::npos)
        << o.Out;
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
              "DumpArgument  1  default\nDumpVariable  1  default\nUseLineNo     1  default\n"
              "ShowProgress  1  default\nUseCallStack  0  default\nMakeEXE       0  default\n"
              "CommentOut    0  default\nLineNoStyle   0  default\nErrorMode     0  default\n");
    EXPECT_EQ(Run("options makeexe 1").Status, 0);
    EXPECT_EQ(Run("options MAKEEXE").Out, "1\n");
    o = Run("options NoSuchOption");
    EXPECT_EQ(o.Status, 2);
    EXPECT_NE(o.Err.find("the options are DumpArgument, DumpVariable, UseLineNo, ShowProgress, "
                         "UseCallStack, MakeEXE, CommentOut, LineNoStyle"),
              std::string::npos)
        << o.Err;
    EXPECT_EQ(Run("options UseLineNo 2").Status, 2);
    EXPECT_EQ(Run("options UseLineNo 0 1").Status, 2);

    o = Run("about");
    EXPECT_EQ(o.Status, 0);
    EXPECT_NE(o.Out.find("Tarnwick Add-In "), std::string::npos);
    EXPECT_NE(o.Out.find("https://tarnwick.example.org"), std::string::npos);
    o = Run("help");
    EXPECT_EQ(o.Status, 0);
    // The manual describes every command and option the program has.
    for (const char* topic :
         {"tnwk insert-all PROJECT", "tnwk list PROJECT", "tnwk check PROJECT", "tnwk log FILE",
          "--allow FILE", "--component NAME", "--all-projects", "--option KEY=VALUE",
          "prototypeLine", "MyApp.tnwk", "exits with status 1"})
        EXPECT_NE(o.Out.find(topic), std::string::npos) << topic;
    EXPECT_EQ(o.Out.find("still ends normally"), std::string::npos);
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

namespace tnwk {
namespace {

// Options for one run: the command line above the project's options file,
// above the user's settings, above the defaults; options shows where each
// value comes from. Settings that are not options are input errors (2) that
// name the file and line, and nothing is written.
TEST_F(CommandsTest, OptionsForOneRunAndTheProjectsOptionsFile) {
    const std::string module = ReadFile(P("Module1.bas"));
    ASSERT_EQ(Run("options DumpArgument 1").Status, 0);
    ASSERT_EQ(Run("options UseCallStack 1").Status, 0);
    WriteFile(P("Project1.tnwk"), "# the team's options\r\nUseLineNo=0\r\n[Options]\r\n"
                                  "dumpargument = 0\r\n");

    Outcome o = Run("options " + Vbp());
    EXPECT_EQ(o.Status, 0) << o.Err;
    EXPECT_EQ(o.Out, "DumpArgument  0  Project1.tnwk:4\nDumpVariable  1  default\n"
                     "UseLineNo     0  Project1.tnwk:2\nShowProgress  1  default\n"
                     "UseCallStack  1  settings\nMakeEXE       0  default\n"
                     "CommentOut    0  default\nLineNoStyle   0  default\n"
                     "ErrorMode     0  default\n");
    o = Run("options " + Vbp() + " --option UseLineNo=1");
    EXPECT_NE(o.Out.find("UseLineNo     1  --option\n"), std::string::npos) << o.Out;

    o = Run("insert-all " + Vbp() + " --dry-run");
    EXPECT_EQ(o.Status, 0) << o.Err;
    EXPECT_EQ(o.Out.find("+1:    Beep"), std::string::npos) << o.Out;
    EXPECT_EQ(o.Out.find("call .AddArgumentsNames"), std::string::npos) << o.Out;
    o = Run("insert-all " + Vbp() + " --dry-run --option uselineno=1 --option DumpArgument=1");
    EXPECT_EQ(o.Status, 0) << o.Err;
    EXPECT_NE(o.Out.find("+1:    Beep"), std::string::npos) << o.Out;
    EXPECT_NE(o.Out.find("call .AddArgumentsNames"), std::string::npos) << o.Out;

    const struct {
        std::string OptionsFile; // "" for none
        std::string Args;
        std::string Says;
    } errors[] = {
        {"", "--option Frobnicate=1",
         "unknown option \"Frobnicate\"; the options are DumpArgument, DumpVariable, "
         "UseLineNo, ShowProgress, UseCallStack, MakeEXE, CommentOut, LineNoStyle"},
        {"", "--option UseLineNo=2", "the value of UseLineNo must be 0 or 1, not \"2\""},
        {"", "--option ErrorMode=3", "the value of ErrorMode must be 0, 1 or 2, not \"3\""},
        {"", "--option UseLineNo", "expected KEY=VALUE"},
        {"UseLineNo=1\n\nFrobnicate=1\n", "", "Project1.tnwk(3): unknown option \"Frobnicate\""},
        {"UseLineNo=yes\n", "", "Project1.tnwk(1): the value of UseLineNo must be 0 or 1"},
        {"UseLineNo\n", "--option UseLineNo=1", "Project1.tnwk(1): expected KEY=VALUE"},
    };
    for (const auto& e : errors) {
        for (const char* command : {"insert-all", "check"}) {
            SCOPED_TRACE(command + (" " + e.OptionsFile) + e.Args);
            fs::remove(P("Project1.tnwk"));
            if (!e.OptionsFile.empty()) WriteFile(P("Project1.tnwk"), e.OptionsFile);
            o = Run(command + (" " + Vbp()) + " " + e.Args);
            EXPECT_EQ(o.Status, 2) << o.Err;
            EXPECT_NE(o.Err.find(e.Says), std::string::npos) << o.Err;
            EXPECT_EQ(ReadFile(P("Module1.bas")), module);
        }
    }
}

// --out says where the copy's project file is (below DIR, when an item lies
// outside the project's folder), and names the files an earlier copy left.
TEST_F(CommandsTest, OutNamesTheCopysProjectFileAndFilesLeftThere) {
    WriteFile(dir_ / "shared" / "Shared.bas",
              Crlf("Attribute VB_Name = \"Shared\"\nPublic Sub S()\n    Beep\nEnd Sub\n"));
    WriteFile(P("Project1.vbp"),
              Crlf("Type=Exe\nModule=Module1; Module1.bas\n"
                   "Module=Shared; ..\\shared\\Shared.bas\nName=\"Project1\"\n"));
    const fs::path copy = dir_ / "copy";
    Outcome o = Run("insert-all " + Vbp() + " --out " + copy.string());
    EXPECT_EQ(o.Status, 0) << o.Err;
    EXPECT_NE(
        o.Out.find("Project file of the copy: " + (copy / "p" / "Project1.vbp").string() + "\n"),
        std::string::npos)
        << o.Out;
    EXPECT_TRUE(fs::exists(copy / "p" / "Project1.vbp"));
    EXPECT_EQ(o.Err.find("did not write"), std::string::npos) << o.Err;

    WriteFile(copy / "p" / "Old.bas", "left by an earlier copy");
    o = Run("insert-all " + Vbp() + " --out " + copy.string());
    EXPECT_EQ(o.Status, 0) << o.Err;
    EXPECT_NE(o.Err.find("holds 1 file that this copy did not write, left as they are: " +
                         (copy / "p" / "Old.bas").string()),
              std::string::npos)
        << o.Err;
    EXPECT_EQ(ReadFile(copy / "p" / "Old.bas"), "left by an earlier copy");

    // Nothing written and everything written at once: refused.
    o = Run("insert-all " + Vbp() + " --dry-run --out " + (dir_ / "other").string());
    EXPECT_EQ(o.Status, 2);
    EXPECT_NE(o.Err.find("--out"), std::string::npos) << o.Err;
    EXPECT_FALSE(fs::exists(dir_ / "other"));
}

// A component named as the support form that is not a form stops insertion
// with a message naming its file; the add-in's error report (which asks
// Abort, Retry or Ignore on a terminal) is never shown.
TEST_F(CommandsTest, ASupportFormNameClashIsAnErrorNotAQuestion) {
    WriteFile(P("frmErrMn.cls"), Crlf("VERSION 1.0 CLASS\nBEGIN\n  MultiUse = -1  'True\nEND\n"
                                      "Attribute VB_Name = \"frmErrMn\"\nOption Explicit\n"));
    WriteFile(P("Project1.vbp"), Crlf("Type=Exe\nModule=Module1; Module1.bas\n"
                                      "Class=frmErrMn; frmErrMn.cls\nName=\"Project1\"\n"));
    const std::string module = ReadFile(P("Module1.bas"));
    const Outcome o = Run("insert-all " + Vbp());
    EXPECT_EQ(o.Status, 1);
    EXPECT_EQ(o.Err.rfind("tnwk: frmErrMn.cls: the component frmErrMn is not a form", 0), 0u)
        << o.Err;
    EXPECT_EQ(o.Err.find("Run-Time Error"), std::string::npos) << o.Err;
    EXPECT_EQ(ReadFile(P("Module1.bas")), module);
}

// A Japanese project read as Windows-1252 names files that do not exist:
// the warning comes with a hint at --codepage.
TEST_F(CommandsTest, AGarbledFileNameHintsAtTheCodePage) {
    WriteFile(P("\xe8\xa8\x88.bas"), Crlf(kModule)); // 計.bas, in cp932 "\x8c\x76"
    WriteFile(P("Project1.vbp"), Crlf("Type=Exe\nModule=Module1; \x8c\x76.bas\n"));
    Outcome o = Run("info --json " + Vbp());
    EXPECT_EQ(o.Status, 0) << o.Err;
    EXPECT_NE(o.Err.find("hint:"), std::string::npos) << o.Err;
    EXPECT_NE(o.Err.find("--codepage (cp932"), std::string::npos) << o.Err;
    o = Run("info --json --codepage cp932 " + Vbp());
    EXPECT_EQ(o.Status, 0) << o.Err;
    EXPECT_EQ(o.Err.find("hint:"), std::string::npos) << o.Err;
    EXPECT_NE(o.Out.find("\"procedures\": 2"), std::string::npos) << o.Out;
}

} // namespace
} // namespace tnwk
