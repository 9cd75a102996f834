// How `tnwk` treats the files of a project as users lay them out: what it takes
// for a project, where every edit lands (in place, through links, in a copy),
// what it refuses to read or to overwrite, and that an installed copy finds
// its own files.
#include "cli/tests/TwoProcedureModule.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace tnwk {
namespace {

namespace fs = std::filesystem;
using testing::Crlf;
using testing::ReadFile;

struct Outcome {
    int Status = -1;
    std::string Out; // standard output and standard error together
};

// Runs `program args` through the shell with a time limit: a run that hangs
// fails (status 124) instead of holding up the suite.
Outcome RunWithLimit(const std::string& program, const std::string& args) {
    const std::string command = "timeout 60 " + program + " " + args + " 2>&1 </dev/null";
    Outcome o;
    FILE* p = ::popen(command.c_str(), "r");
    if (!p) return o;
    char buf[4096];
    while (const size_t n = std::fread(buf, 1, sizeof buf, p))
        o.Out.append(buf, n);
    const int status = ::pclose(p);
    o.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return o;
}

Outcome Tnwk(const std::string& args) {
    return RunWithLimit(TNWK_PROGRAM, args);
}

size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

constexpr const char* kModule = testing::kTwoProcedureModule;

constexpr const char* kHandler = "ErrorHandlerEx:";

class ProjectFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("XDG_CONFIG_HOME", (dir_.Path() / "config").c_str(), 1);
        unsetenv("TNWK_BUILD_COMMAND");
    }
    fs::path P(const std::string& name) const { return dir_.Path() / name; }
    fs::path Write(const std::string& name, const std::string& bytes) const {
        const fs::path p = P(name);
        fs::create_directories(p.parent_path());
        testing::WriteFile(p.string(), bytes);
        return p;
    }
    // Every file under the folder with its bytes (links as their targets' names).
    std::map<std::string, std::string> Tree(const fs::path& folder) const {
        std::map<std::string, std::string> out;
        for (const auto& e : fs::recursive_directory_iterator(folder)) {
            const std::string rel = e.path().lexically_relative(folder).generic_string();
            if (rel.rfind("config", 0) == 0) continue;
            if (e.is_symlink())
                out[rel] = "-> " + fs::read_symlink(e.path()).string();
            else if (e.is_regular_file())
                out[rel] = ReadFile(e.path().string());
            else
                out[rel] = "?";
        }
        return out;
    }
    testing::TempDir dir_;
};

TEST_F(ProjectFilesTest, AFileThatIsNotAProjectIsRefusedAndNothingIsWritten) {
    struct Case {
        const char* File;
        std::string Bytes;
    };
    const Case cases[] = {
        {"modMain.bas", Crlf(kModule)},
        {"Empty.vbp", ""},
        {"Random.vbp", std::string("\x7f"
                                   "ELF\x02\x01\x00\x00Form=x\xff\xfe",
                                   16)},
        {"Notes.vbp", Crlf("Some notes\nabout = the project\n")},
        {"Group.vbg", Crlf("Type=Exe\nModule=Module1; Module1.bas\n")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.File);
        fs::remove_all(P("p"));
        Write("p/Module1.bas", Crlf(kModule));
        Write(std::string("p/") + c.File, c.Bytes);
        const auto before = Tree(P("p"));
        const Outcome o = Tnwk(std::string("insert-all ") + P("p").string() + "/" + c.File);
        EXPECT_EQ(o.Status, 1) << o.Out;
        EXPECT_NE(o.Out.find(c.File), std::string::npos) << o.Out;
        EXPECT_EQ(Tree(P("p")), before);
    }
    // A group is told by its VBGROUP line, whatever its name.
    Write("p/Project1.vbp", Crlf("Type=Exe\nModule=Module1; Module1.bas\n"));
    Write("p/All.txt", Crlf("VBGROUP 5.0\nStartupProject=Project1.vbp\n"));
    EXPECT_EQ(Tnwk("info " + P("p/All.txt").string()).Status, 0);
}

TEST_F(ProjectFilesTest, ItemLinesThatNameNoUsableComponentAreWarnedAboutAndSkipped) {
    struct Case {
        const char* Item;    // the project's third line, after Type and Module1
        const char* Warning; // names the line
    };
    const Case cases[] = {
        {"Module=Again; MODULE1.BAS",
         "Project1.vbp(3): \"MODULE1.BAS\" is already listed on line 2"},
        {"Module=Again; .\\sub\\..\\Module1.bas", "is already listed on line 2"},
        {"Module=Self; Project1.vbp", "Project1.vbp(3): \"Project1.vbp\" is a project file"},
        {"Class=Self; project1.VBP", "is a project file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Item);
        fs::remove_all(P("p"));
        Write("p/sub/.keep", "");
        Write("p/Module1.bas", Crlf(kModule));
        const std::string vbp = Crlf(std::string("Type=Exe\nModule=Module1; Module1.bas\n") +
                                     c.Item + "\nName=\"Project1\"\n");
        Write("p/Project1.vbp", vbp);
        const Outcome o = Tnwk("insert-all " + P("p/Project1.vbp").string());
        EXPECT_EQ(o.Status, 0) << o.Out;
        EXPECT_NE(o.Out.find(c.Warning), std::string::npos) << o.Out;
        // The module is one component, edited once; the summary counts it once.
        EXPECT_NE(o.Out.find("2 procedures in 4 files changed"), std::string::npos) << o.Out;
        EXPECT_EQ(Count(ReadFile(P("p/Module1.bas").string()), kHandler), 2u);
        const std::string after = ReadFile(P("p/Project1.vbp").string());
        EXPECT_NE(after.find(c.Item), std::string::npos) << "the line is kept";
    }
}

// A file the project lists and the run cannot read: every command that
// writes or judges the project stops, naming the line and the reason, and
// writes nothing; info and list warn and go on without it.
TEST_F(ProjectFilesTest, AnItemThatCannotBeReadStopsTheCommandsThatWriteOrJudge) {
    ASSERT_EQ(::mkfifo(P("pipe.bas").c_str(), 0600), 0);
    struct Case {
        const char* Item;   // the project's third line, after Type and Module1
        const char* Reason; // after "Project1.vbp(3): "
    };
    const Case cases[] = {
        {"Module=Gone; Gone.bas", "\"Gone.bas\" was not found"},
        {"Module=Pipe; ..\\pipe.bas", "\"..\\pipe.bas\" cannot be read: it is not a regular file"},
        {"Module=Zero; /dev/zero", "\"/dev/zero\" cannot be read: it is not a regular file"},
        {"Module=Broken; Broken.bas", "\"Broken.bas\" cannot be read: Input/output error"},
        {"Module=Locked; Locked.bas", "\"Locked.bas\" cannot be read: Permission denied"},
    };
    const std::string vbp = P("p/Project1.vbp").string(), copy = P("copy").string();
    const std::string judges[] = {
        "insert-all " + vbp, "insert-all " + vbp + " --out " + copy,
        "remove-all " + vbp, "insert-one " + vbp + " --at Module1.bas:5",
        "check " + vbp,      "show-err-form " + vbp,
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Item);
        fs::remove_all(P("p"));
        Write("p/Module1.bas", Crlf(kModule));
        Write("p/Locked.bas", Crlf(kModule));
        ::chmod(P("p/Locked.bas").c_str(), 0);
        if (c.Item == std::string("Module=Locked; Locked.bas") &&
            ::access(P("p/Locked.bas").c_str(), R_OK) == 0)
            continue;                                            // a superuser reads it anyway
        fs::create_symlink("/proc/self/mem", P("p/Broken.bas")); // every read fails with EIO
        Write("p/Project1.vbp", Crlf(std::string("Type=Exe\nModule=Module1; Module1.bas\n") +
                                     c.Item + "\nName=\"Project1\"\n"));
        const auto before = Tree(P("p"));
        const std::string line = "Project1.vbp(3): " + std::string(c.Reason);
        for (const std::string& command : judges) {
            SCOPED_TRACE(command);
            const Outcome o = Tnwk(command);
            EXPECT_EQ(o.Status, 1) << o.Out;
            EXPECT_NE(o.Out.find("tnwk: " + P("p").string() + "/" + line + "\n"), std::string::npos)
                << o.Out;
            EXPECT_EQ(Tree(P("p")), before);
            EXPECT_FALSE(fs::exists(P("copy")));
        }
        for (const char* command : {"info ", "list "}) {
            SCOPED_TRACE(command);
            const Outcome o = Tnwk(command + vbp);
            EXPECT_EQ(o.Status, 0) << o.Out;
            EXPECT_NE(o.Out.find("warning: " + P("p").string() + "/" + line), std::string::npos)
                << o.Out;
        }
    }
    // A project file that is a FIFO is not waited on either.
    const Outcome o = Tnwk("info " + P("pipe.bas").string());
    EXPECT_EQ(o.Status, 1);
    EXPECT_NE(o.Out.find("pipe.bas"), std::string::npos) << o.Out;
}

TEST_F(ProjectFilesTest, LinesEndingInCarriageReturnOnly) {
    std::string module = kModule;
    std::replace(module.begin(), module.end(), '\n', '\r');
    Write("p/Module1.bas", module);
    Write("p/Project1.vbp", "Type=Exe\rModule=Module1; Module1.bas\rName=\"Project1\"\r");
    const std::string vbp = P("p/Project1.vbp").string();
    Outcome o = Tnwk("info " + vbp);
    EXPECT_NE(o.Out.find("Lines:                      9"), std::string::npos) << o.Out;
    o = Tnwk("insert-all " + vbp);
    ASSERT_EQ(o.Status, 0) << o.Out;
    EXPECT_NE(o.Out.find("2 procedures in 4 files"), std::string::npos) << o.Out;
    const std::string inserted = ReadFile(P("p/Module1.bas").string());
    EXPECT_EQ(Count(inserted, kHandler), 2u);
    EXPECT_EQ(inserted.find('\n'), std::string::npos) << "written back with its own line ends";
    EXPECT_EQ(ReadFile(vbp).find('\n'), std::string::npos);
    o = Tnwk("remove-all " + vbp);
    EXPECT_EQ(o.Status, 0) << o.Out;
    EXPECT_EQ(ReadFile(P("p/Module1.bas").string()), module);
}

TEST_F(ProjectFilesTest, ALinkedComponentIsEditedThroughItsLink) {
    Write("shared/Module1.bas", Crlf(kModule));
    fs::create_directories(P("p"));
    fs::create_symlink("../shared/Module1.bas", P("p/Module1.bas"));
    Write("p/Project1.vbp", Crlf("Type=Exe\nModule=Module1; Module1.bas\n"));
    const Outcome o = Tnwk("insert-all " + P("p/Project1.vbp").string());
    ASSERT_EQ(o.Status, 0) << o.Out;
    EXPECT_TRUE(fs::is_symlink(P("p/Module1.bas")));
    EXPECT_EQ(fs::read_symlink(P("p/Module1.bas")), "../shared/Module1.bas");
    EXPECT_EQ(Count(ReadFile(P("shared/Module1.bas").string()), kHandler), 2u);
    // No temporary file is left beside either.
    EXPECT_EQ(Tree(P("shared")).size(), 1u);
}

// A component with another name (a hard link): the save stops and names it
// and the option that writes it in place; with the option, every name sees
// the new text and the run names the file it wrote so.
TEST_F(ProjectFilesTest, AHardLinkedComponentIsWrittenInPlaceOnlyWhenAsked) {
    Write("p/Module1.bas", Crlf(kModule));
    fs::create_hard_link(P("p/Module1.bas"), P("elsewhere.bas"));
    Write("p/Project1.vbp", Crlf("Type=Exe\nModule=Module1; Module1.bas\n"));
    const auto before = Tree(dir_.Path());
    Outcome o = Tnwk("insert-all " + P("p/Project1.vbp").string());
    EXPECT_EQ(o.Status, 1) << o.Out;
    EXPECT_NE(o.Out.find("Module1.bas"), std::string::npos) << o.Out;
    EXPECT_NE(o.Out.find("--write-hard-links-in-place"), std::string::npos) << o.Out;
    EXPECT_EQ(Tree(dir_.Path()), before);

    o = Tnwk("insert-all " + P("p/Project1.vbp").string() + " --write-hard-links-in-place");
    ASSERT_EQ(o.Status, 0) << o.Out;
    EXPECT_NE(o.Out.find("Module1.bas has other names (hard links): it was written in place"),
              std::string::npos)
        << o.Out;
    EXPECT_EQ(Count(ReadFile(P("elsewhere.bas").string()), kHandler), 2u);
    EXPECT_EQ(ReadFile(P("elsewhere.bas").string()), ReadFile(P("p/Module1.bas").string()));
    // The module, the project, the support form and its call-stack class.
    EXPECT_EQ(Tree(P("p")).size(), 4u);
}

// A group of two projects that share "..\Shared\modText.bas" and a project
// that names a file by an absolute path: --out writes a copy in which every
// project file names the edited copies, and the sources stay as they were.
class OutTest : public ProjectFilesTest {
protected:
    void SetUp() override {
        ProjectFilesTest::SetUp();
        std::string text = kModule;
        text.replace(text.find("Module1"), 7, "modText");
        Write("src/Shared/modText.bas", Crlf(text));
        std::string abs = kModule;
        abs.replace(abs.find("Module1"), 7, "modAbs");
        Write("lib/modAbs.bas", Crlf(abs));
        Write("src/A/Module1.bas", Crlf(kModule));
        Write("src/A/A.vbp", Crlf("Type=Exe\nModule=Module1; Module1.bas\n"
                                  "Module=modText; ..\\Shared\\modText.bas\nName=\"A\"\n"));
        Write("src/B/B.vbp",
              Crlf("Type=Exe\nModule=modText; ..\\Shared\\modText.bas\nModule=modAbs; " +
                   P("lib/modAbs.bas").string() + "\nName=\"B\"\n"));
    }
    // The group, its startup project "A" or "B" ("/B": B named by its absolute path).
    void Group(const std::string& startup) {
        const bool a = startup == "A";
        const std::string b = startup == "/B" ? P("src/B/B.vbp").string() : "B\\B.vbp";
        Write("src/G.vbg",
              Crlf("VBGROUP 5.0\n" + std::string(a ? "Startup" : "") + "Project=A\\A.vbp\n" +
                   (a ? "" : "Startup") + "Project=" + b + "\n"));
    }
};

TEST_F(OutTest, EveryEditLandsInTheCopy) {
    for (const std::string startup : {"A", "B", "/B"}) {
        SCOPED_TRACE(startup);
        Group(startup);
        fs::remove_all(P("copy"));
        const auto sources = Tree(P("src"));
        const auto library = Tree(P("lib"));
        const Outcome o =
            Tnwk("insert-all " + P("src/G.vbg").string() + " --out " + P("copy").string());
        ASSERT_EQ(o.Status, 0) << o.Out;
        EXPECT_EQ(Tree(P("src")), sources);
        EXPECT_EQ(Tree(P("lib")), library);
        EXPECT_EQ(Count(ReadFile(P("copy/Shared/modText.bas").string()), kHandler), 2u);
        // Each project of the copy, opened as it is: every procedure of the
        // active project carries the blocks and none of its files lies outside.
        const std::string name = startup == "A" ? "A" : "B";
        const std::string active = P("copy/" + name + "/" + name + ".vbp").string();
        for (const std::string& file : {active, P("copy/G.vbg").string()}) {
            const std::string text = ReadFile(file);
            EXPECT_EQ(text.find(P("").string()), std::string::npos) << text;
        }
        EXPECT_EQ(Tnwk("info " + P("copy/G.vbg").string()).Status, 0);
        const Outcome info = Tnwk("info " + active + " --json");
        EXPECT_NE(info.Out.find("\"unprotectedProcs\": 0"), std::string::npos) << info.Out;
        EXPECT_NE(info.Out.find("\"tarnwickHandlerProcs\": 4"), std::string::npos) << info.Out;
    }
}

TEST_F(OutTest, ASharedFileIsEditedAndWrittenOnce) {
    Group("B");
    Outcome o = Tnwk("insert-all " + P("src/G.vbg").string());
    ASSERT_EQ(o.Status, 0) << o.Out;
    // modText, modAbs, B.vbp, the new form and its call-stack class.
    EXPECT_NE(o.Out.find("4 procedures in 5 files changed"), std::string::npos) << o.Out;
    EXPECT_EQ(Count(ReadFile(P("src/Shared/modText.bas").string()), kHandler), 2u);
    EXPECT_EQ(Count(ReadFile(P("lib/modAbs.bas").string()), kHandler), 2u);

    // The build that MakeEXE runs, which saves the active project alone, sees
    // the edited shared file although the other project owns it.
    ASSERT_EQ(Tnwk("remove-all " + P("src/G.vbg").string()).Status, 0);
    EXPECT_EQ(Count(ReadFile(P("src/Shared/modText.bas").string()), kHandler), 0u);
    ASSERT_EQ(Tnwk("options MakeEXE 1").Status, 0);
    const std::string build = "grep -c ErrorHandlerEx: " + P("src/Shared/modText.bas").string() +
                              " > " + P("built").string();
    o = Tnwk("insert-all " + P("src/G.vbg").string() + " --build-command '" + build + "'");
    EXPECT_EQ(o.Status, 0) << o.Out;
    EXPECT_EQ(ReadFile(P("built").string()), "2\n");
}

// The copy may lie inside the sources (a build script's build/instrumented),
// beside them or around them, and be written again over itself; never over
// the sources themselves, whatever name they go by.
TEST_F(OutTest, ACopyGoesAnywhereButOverTheSources) {
    Group("A");
    fs::create_directory_symlink("src", P("alias"));
    struct Case {
        const char* In;      // the working folder
        const char* Project; // from there
        const char* Out;     // from there
        bool Refused;
    };
    const Case cases[] = {
        {"src", "G.vbg", "build/instrumented", false},
        {"src/A", "A.vbp", "build/instrumented", false},
        {"src/A", "A.vbp", "build", false},
        {".", "src/G.vbg", "lib/copy", false},
        {"src", "G.vbg", ".", true},
        {"src/A", "A.vbp", "..", true}, // A.vbp reads ..\Shared: the copy mirrors src
        {".", "src/G.vbg", "alias", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.In) + ": --out " + c.Out);
        const fs::path out = (P(c.In) / c.Out).lexically_normal();
        const auto sources = Tree(P("src")), library = Tree(P("lib"));
        const auto everything = Tree(dir_.Path());
        std::map<std::string, std::string> copy;
        for (int run = 1; run <= 2; ++run) { // the second finds the first copy in its place
            const Outcome o =
                RunWithLimit("env -C " + P(c.In).string() + " " + TNWK_PROGRAM,
                             std::string("insert-all ") + c.Project + " --out " + c.Out);
            if (c.Refused) {
                EXPECT_EQ(o.Status, 1) << o.Out;
                EXPECT_NE(o.Out.find("which the copy would overwrite"), std::string::npos) << o.Out;
                EXPECT_EQ(Tree(dir_.Path()), everything);
                continue;
            }
            ASSERT_EQ(o.Status, 0) << o.Out;
            if (run == 1) copy = Tree(out);
            EXPECT_EQ(Tree(out), copy);
        }
        if (c.Refused) continue;
        for (const auto& [folder, before] : {std::pair{P("src"), sources}, {P("lib"), library}}) {
            auto now = Tree(folder);
            for (const auto& [file, bytes] : before)
                EXPECT_EQ(now[file], bytes) << file;
        }
        const Outcome info = Tnwk("info " + (out / "A/A.vbp").string() + " --json");
        EXPECT_NE(info.Out.find("\"tarnwickHandlerProcs\": 4"), std::string::npos) << info.Out;
        fs::remove_all(out);
    }
}

// A symbolic link inside the copy's folder, at a file of the copy or at a
// folder on the way, is never written through: the run is refused and names it.
TEST_F(OutTest, ALinkInsideTheCopysFolderIsNeverWrittenThrough) {
    Group("A");
    Write("victim.bas", "mine\r\n");
    const struct {
        const char* Link; // below copy/
        std::string To;
    } cases[] = {
        {"Shared/modText.bas", P("victim.bas").string()},
        {"A", "../src/A"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Link);
        fs::remove_all(P("copy"));
        fs::create_directories(P("copy/Shared"));
        fs::create_symlink(c.To, P("copy") / c.Link);
        const auto before = Tree(dir_.Path());
        const Outcome o =
            Tnwk("insert-all " + P("src/G.vbg").string() + " --out " + P("copy").string());
        EXPECT_EQ(o.Status, 1) << o.Out;
        EXPECT_NE(o.Out.find("\"" + (P("copy") / c.Link).string() + "\" is a symbolic link"),
                  std::string::npos)
            << o.Out;
        EXPECT_EQ(Tree(dir_.Path()), before);
    }
}

// A copy that fails after it has made folders takes them away again, and
// leaves what was there before.
TEST_F(OutTest, AFailedCopyTakesAwayWhatItMade) {
    // A file named by an absolute path so deep that its place in the copy
    // (below External/) is longer than the system allows.
    std::string deep = "lib";
    for (int i = 0; i < 14; ++i)
        deep += "/" + std::string(200, 'd');
    Write(deep + "/modDeep.bas", Crlf(kModule));
    Write("src/D/Module1.bas", Crlf(kModule));
    Write("src/D/D.vbp", Crlf("Type=Exe\nModule=Module1; Module1.bas\nModule=modDeep; " +
                              P(deep + "/modDeep.bas").string() + "\n"));
    std::string out = "keep/out";
    for (int i = 0; i < 8; ++i)
        out += "/" + std::string(200, 'o');
    Write("keep/mine.txt", "mine");
    const auto before = Tree(dir_.Path());
    const Outcome o = Tnwk("insert-all " + P("src/D/D.vbp").string() + " --out " + P(out).string());
    EXPECT_EQ(o.Status, 1) << o.Out;
    EXPECT_NE(o.Out.find("Cannot create the folder"), std::string::npos) << o.Out;
    EXPECT_EQ(Tree(dir_.Path()), before);
}

// A copy killed while its files are put in place (TNWK_FAULT) is undone by
// the next run with the same --out DIR, which says so and then writes the
// whole copy.
TEST_F(OutTest, ACopyKilledWhileSavingIsPutRightByTheNextCopy) {
    Group("A");
    const std::string args =
        "insert-all " + P("src/G.vbg").string() + " --out " + P("out").string();
    ASSERT_EQ(Tnwk(args).Status, 0);
    const auto whole = Tree(P("out"));
    fs::remove_all(P("out"));
    const Outcome killed = RunWithLimit("env TNWK_FAULT=move:2:kill " TNWK_PROGRAM, args);
    ASSERT_EQ(killed.Status, 137) << killed.Out;
    const Outcome next = Tnwk(args);
    ASSERT_EQ(next.Status, 0) << next.Out;
    EXPECT_NE(next.Out.find("a save that an earlier run was stopped in was undone"),
              std::string::npos)
        << next.Out;
    EXPECT_EQ(Tree(P("out")), whole);
}

// Killed at any moment of a save over many files, each file is whole: its old
// bytes or its new ones; and the next run makes them all old or all new.
TEST_F(ProjectFilesTest, AKilledSaveLeavesEveryFileOldOrNew) {
    std::string vbp = "Type=Exe\n";
    std::vector<std::string> names;
    for (int i = 0; i < 60; ++i) {
        std::string text = kModule;
        const std::string name = "Module" + std::to_string(i + 100);
        text.replace(text.find("Module1"), 7, name);
        for (int k = 0; k < 12; ++k)
            text += "\nPublic Sub S" + std::to_string(k) +
                    "(ByVal x As Long)\n    Dim y As Long\n"
                    "    y = x * 2\nEnd Sub\n";
        Write("orig/" + name + ".bas", Crlf(text));
        vbp += "Module=" + name + "; " + name + ".bas\n";
        names.push_back(name + ".bas");
    }
    Write("orig/P.vbp", Crlf(vbp));
    names.push_back("P.vbp");
    fs::copy(P("orig"), P("new"));
    ASSERT_EQ(Tnwk("insert-all " + P("new/P.vbp").string()).Status, 0);
    const auto oldFiles = Tree(P("orig")), newFiles = Tree(P("new"));

    // Each round waits for the save to start (its first temporary file) and
    // kills the process a random while later, within the save.
    const auto saving = [&] {
        for (const auto& e : fs::directory_iterator(P("run")))
            if (e.path().filename().string().find(".tnwk-") != std::string::npos) return true;
        return false;
    };
    std::mt19937 random(20261213);
    int torn = 0, inside = 0, midway = 0;
    // Round 0 is not killed: it measures how long a save takes.
    std::chrono::microseconds window{0};
    for (int round = 0; round <= 24; ++round) {
        fs::remove_all(P("run"));
        fs::copy(P("orig"), P("run"));
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            std::FILE* out = std::freopen("/dev/null", "w", stdout);
            std::FILE* err = std::freopen("/dev/null", "w", stderr);
            const std::string project = P("run/P.vbp").string();
            if (out && err)
                ::execl(TNWK_PROGRAM, TNWK_PROGRAM, "insert-all", project.c_str(), nullptr);
            ::_exit(127);
        }
        int status = 0;
        bool exited = false;
        while (!saving()) {
            if (::waitpid(pid, &status, WNOHANG) == pid) {
                exited = true;
                break;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(100)); // leave it the core
        }
        if (round == 0) {
            const auto start = std::chrono::steady_clock::now();
            if (!exited) ::waitpid(pid, &status, 0);
            window = std::chrono::duration_cast<std::chrono::microseconds>(
                std::chrono::steady_clock::now() - start);
            continue;
        }
        if (!exited) {
            std::this_thread::sleep_for(std::chrono::microseconds(
                std::uniform_int_distribution<long>(0, window.count())(random)));
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            if (WIFSIGNALED(status)) ++inside;
        }
        int changed = 0;
        for (const std::string& name : names) {
            const std::string now = ReadFile(P("run/" + name).string());
            if (now == newFiles.at(name))
                ++changed;
            else if (now != oldFiles.at(name))
                ++torn;
        }
        if (changed > 0 && changed < static_cast<int>(names.size())) ++midway;
        // The next run finishes or undoes what the killed one left, says so,
        // and leaves nothing of it behind.
        const auto left = Tree(P("run"));
        const bool leftovers = std::any_of(left.begin(), left.end(), [](const auto& file) {
            return file.first.find(".tnwk-") != std::string::npos;
        });
        const Outcome next = Tnwk("info " + P("run/P.vbp").string());
        EXPECT_EQ(next.Status, 0) << next.Out;
        const auto after = Tree(P("run"));
        EXPECT_TRUE(after == oldFiles || after == newFiles) << "round " << round << "\n"
                                                            << next.Out;
        EXPECT_EQ(next.Out.find("earlier run") != std::string::npos, leftovers)
            << "round " << round << "\n"
            << next.Out;
    }
    EXPECT_EQ(torn, 0);
    EXPECT_GT(inside, 0) << "no round stopped a save of " << window.count() << " us";
    RecordProperty("KilledWhileSaving", inside);
    RecordProperty("KilledBetweenFiles", midway);
    RecordProperty("SaveMicroseconds", static_cast<int>(window.count()));
}

// A signal to stop that comes during the save, at a step the save stops
// itself at (TNWK_FAULT) so that the signal lands there every time: before
// any file is replaced the save writes nothing; once the files are being put
// in place it ends first. Either way every file is old or new, nothing of
// the save's own is left, and the run says which.
TEST_F(ProjectFilesTest, ASignalDuringTheSaveLeavesEveryFileOldOrNewAndSaysWhich) {
    std::string vbp = "Type=Exe\n";
    for (int i = 0; i < 4; ++i) {
        std::string text = kModule;
        const std::string name = "Module" + std::to_string(i + 100);
        text.replace(text.find("Module1"), 7, name);
        Write("orig/" + name + ".bas", Crlf(text));
        vbp += "Module=" + name + "; " + name + ".bas\n";
    }
    Write("orig/P.vbp", Crlf(vbp));
    fs::copy(P("orig"), P("new"));
    ASSERT_EQ(Tnwk("insert-all " + P("new/P.vbp").string()).Status, 0);
    const auto oldFiles = Tree(P("orig")), newFiles = Tree(P("new"));

    struct Case {
        const char* Fault; // where the save stops until the signal is sent
        int Signal;
        bool Written;     // every file new, else every file old
        int Status;       // the exit status; -1: ended by the signal
        const char* Says; // on standard error
    };
    const Case cases[] = {
        {"write:2:stop", SIGINT, false, 130, "insert-all cancelled; nothing was written."},
        {"check:1:stop", SIGINT, false, 130, "insert-all cancelled; nothing was written."},
        {"move:1:stop", SIGINT, true, 0,
         "Ctrl+C came while the files were being put in place: the save was finished first"},
        {"move:2:stop", SIGTERM, true, -1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Fault);
        fs::remove_all(P("run"));
        fs::copy(P("orig"), P("run"));
        const std::string project = P("run/P.vbp").string();
        const std::string output = P("output.txt").string();
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::setenv("TNWK_FAULT", c.Fault, 1);
            std::FILE* out = std::freopen(output.c_str(), "w", stdout);
            if (out && ::dup2(::fileno(stdout), 2) == 2)
                ::execl(TNWK_PROGRAM, TNWK_PROGRAM, "insert-all", project.c_str(), nullptr);
            ::_exit(127);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, WUNTRACED), pid);
        ASSERT_TRUE(WIFSTOPPED(status)) << "the save never reached the step: " << status;
        ::kill(pid, c.Signal); // pending until the process goes on
        ::kill(pid, SIGCONT);
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        if (c.Status < 0)
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.Signal) << status;
        else
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == c.Status) << status;
        EXPECT_EQ(Tree(P("run")), c.Written ? newFiles : oldFiles);
        const std::string said = ReadFile(output);
        EXPECT_NE(said.find(c.Says), std::string::npos) << said;
        if (!c.Written) {
            EXPECT_EQ(said.find(" changed"), std::string::npos) << said;
        }
    }
}

// An installed copy, from a prefix of its own, finds its template and its
// manual there, and nowhere else.
TEST_F(ProjectFilesTest, AnInstalledCopyRunsFromItsPrefix) {
    const fs::path prefix = P("opt/tarnwick");
    const std::string install = std::string(TNWK_CMAKE) + " --install " + TNWK_BUILD_TREE +
                                " --prefix " + prefix.string() + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(install.c_str()), 0);
    for (const char* file : {"bin/tnwk", "share/tnwk/Template/frmErrMn.frm", "share/tnwk/tnwk.HLP"})
        EXPECT_TRUE(fs::exists(prefix / file)) << file;
    // A template planted in a parent folder of the installation is not the add-in's.
    Write("opt/Template/frmErrMn.frm", "planted");
    Write("p/Module1.bas", Crlf(kModule));
    Write("p/Project1.vbp", Crlf("Type=Exe\nModule=Module1; Module1.bas\n"));
    const std::string program = "env -u TNWK_HOME " + (prefix / "bin/tnwk").string();
    const auto run = [&](const std::string& args) { return RunWithLimit(program, args); };
    Outcome o = run("insert-all " + P("p/Project1.vbp").string());
    ASSERT_EQ(o.Status, 0) << o.Out;
    EXPECT_EQ(ReadFile(P("p/frmErrMn.frm").string()),
              ReadFile((prefix / "share/tnwk/Template/frmErrMn.frm").string()));
    o = run("help");
    EXPECT_EQ(o.Status, 0) << o.Out;
    EXPECT_EQ(o.Out, ReadFile((prefix / "share/tnwk/tnwk.HLP").string()));
}

} // namespace
} // namespace tnwk
