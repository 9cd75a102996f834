// A workspace's save is one batch over every project: all of its files or
// none, and never over what another program wrote meanwhile.
#include "host/Workspace.h"
#include "host/tests/TestUtil.h"
#include "platform/Faults.h"
#include "platform/Files.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace tnwk::host {
namespace {

namespace fs = std::filesystem;
using test::Crlf;
using test::ErrorOf;
using test::TempDir;

struct Group {
    TempDir dir;
    std::unique_ptr<Workspace> ws;

    Group() {
        dir.Write("A/A.vbp", Crlf({"Type=Exe", "Module=m; m.bas", "Name=\"A\""}));
        dir.Write("A/m.bas", Crlf({"Attribute VB_Name = \"m\"", "Sub M()", "End Sub"}));
        dir.Write("B/B.vbp", Crlf({"Type=Exe", "Module=b; b.bas", "Name=\"B\""}));
        dir.Write("B/b.bas", Crlf({"Attribute VB_Name = \"b\"", "Sub B()", "End Sub"}));
        dir.Write("G.vbg", Crlf({"VBGROUP 5.0", "StartupProject=A\\A.vbp", "Project=B\\B.vbp"}));
        dir.Write("tpl/n.bas", Crlf({"Attribute VB_Name = \"n\"", "Sub N()", "End Sub"}));
        ws = Workspace::Open(dir / "G.vbg");
    }
    void Edit(int project, const char* name) const {
        auto code =
            ws->Projects().at(static_cast<size_t>(project))->ComponentByName(name)->CodeModule();
        code->InsertLines(code->CountOfLines() + 1, "' edited");
    }
    std::map<std::string, std::string> Tree(const std::string& below = "") const {
        std::map<std::string, std::string> out;
        const fs::path root = below.empty() ? dir.Path() : dir / below;
        if (!fs::exists(root)) return out;
        for (const auto& e : fs::recursive_directory_iterator(root))
            if (e.is_regular_file())
                out[e.path().lexically_relative(root).generic_string()] =
                    TempDir::ReadFile(e.path());
        return out;
    }
};

TEST(SaveTest, AFileAnotherProgramChangedMeanwhileIsNeverOverwritten) {
    struct Case {
        const char* Name;
        const char* File; // the file the other program changes
        std::function<void(Group&)> Ours;
        std::function<void(const fs::path&)> Theirs;
    };
    const auto append = [](const fs::path& f) {
        std::ofstream(f, std::ios::app) << "' theirs\r\n";
    };
    const Case cases[] = {
        {"a line appended to a module", "A/m.bas", [](Group& g) { g.Edit(0, "m"); }, append},
        {"a module deleted", "A/m.bas", [](Group& g) { g.Edit(0, "m"); },
         [](const fs::path& f) { fs::remove(f); }},
        {"a line appended to spilled code", "A/m.bas",
         [](Group& g) {
             g.Edit(0, "m");
             g.ws->Spill(*g.ws->ActiveProject()->ComponentByName("m"));
         },
         append},
        {"a Module line added to the project file", "A/A.vbp",
         [](Group& g) { g.ws->ActiveProject()->AddFile((g.dir / "tpl/n.bas").string()); },
         [](const fs::path& f) { std::ofstream(f, std::ios::app) << "Module=x; x.bas\r\n"; }},
    };
    for (const Case& c : cases) {
        Group g;
        c.Ours(g);
        g.Edit(1, "b"); // and a file of the other project
        c.Theirs(g.dir / c.File);
        const auto theirs = g.Tree();
        std::string description;
        EXPECT_EQ(ErrorOf([&] { g.ws->Save(); }, &description), 75) << c.Name;
        EXPECT_NE(description.find(fs::path(c.File).filename().string()), std::string::npos)
            << c.Name << ": " << description;
        EXPECT_NE(description.find("since it was read"), std::string::npos)
            << c.Name << ": " << description;
        EXPECT_EQ(g.Tree(), theirs) << c.Name;
    }
}

TEST(SaveTest, AGroupIsSavedAllOrNothing) {
    Group g;
    g.Edit(0, "m");
    g.Edit(1, "b");
    fs::permissions(g.dir / "B/b.bas", fs::perms::owner_read | fs::perms::group_read);
    const auto before = g.Tree();
    std::string description;
    EXPECT_EQ(ErrorOf([&] { g.ws->Save(); }, &description), 75);
    EXPECT_NE(description.find("b.bas"), std::string::npos) << description;
    EXPECT_NE(description.find("read-only"), std::string::npos) << description;
    EXPECT_EQ(g.Tree(), before);
    // Once the user allows it, the same workspace saves both.
    fs::permissions(g.dir / "B/b.bas", fs::perms::owner_write, fs::perm_options::add);
    EXPECT_EQ(g.ws->Save().size(), 2u);
    EXPECT_NE(g.dir.Read("A/m.bas").find("' edited"), std::string::npos);
    EXPECT_NE(g.dir.Read("B/b.bas").find("' edited"), std::string::npos);
}

// A file with another name (a hard link) stops the save, which names it,
// unless the user asks for it to be written in place: then every name sees
// the new text, and the save says which files it wrote so.
TEST(SaveTest, AFileWithOtherNamesIsWrittenInPlaceOnlyWhenAsked) {
    Group g;
    g.Edit(0, "m");
    g.Edit(1, "b");
    fs::create_hard_link(g.dir / "B/b.bas", g.dir / "b-alias.bas");
    const auto before = g.Tree();
    std::string description;
    EXPECT_EQ(ErrorOf([&] { g.ws->Save(); }, &description), 75);
    EXPECT_NE(description.find("b.bas"), std::string::npos) << description;
    EXPECT_NE(description.find("(a hard link)"), std::string::npos) << description;
    EXPECT_EQ(g.Tree(), before);

    g.ws->SetWriteLinkedInPlace(true);
    EXPECT_EQ(g.ws->Save().size(), 2u);
    EXPECT_NE(g.dir.Read("B/b.bas").find("' edited"), std::string::npos);
    EXPECT_EQ(g.dir.Read("b-alias.bas"), g.dir.Read("B/b.bas"));
    EXPECT_EQ(platform::IdOf(g.dir / "b-alias.bas"), platform::IdOf(g.dir / "B/b.bas"));
    ASSERT_EQ(g.ws->WrittenInPlace().size(), 1u);
    EXPECT_EQ(platform::IdOf(g.ws->WrittenInPlace()[0]), platform::IdOf(g.dir / "B/b.bas"));
    const auto after = g.Tree();
    EXPECT_EQ(after.size(), before.size()); // nothing of the save's own left
}

// A form's binary file, and a file the project lists without code, reach the
// copy byte for byte; a copy that fails leaves nothing of its own behind.
TEST(SaveTest, ACopyCarriesEachBinaryFileWholeOrLeavesNothing) {
    // Every byte value, over more than one piece of the copy.
    std::string binary(3 * (1 << 20) + 101, '\0');
    for (size_t i = 0; i < binary.size(); ++i)
        binary[i] = static_cast<char>(i * 131 + (i >> 12));
    struct Case {
        const char* Name;
        const char* Blocker; // a folder where the copy must write a file; null: none
    };
    for (const Case c : {Case{"copied", nullptr}, Case{"blocked", "out/f.frx"},
                         Case{"blocked last", "out/P.vbp"}}) {
        SCOPED_TRACE(c.Name);
        TempDir dir;
        dir.Write("src/P.vbp", Crlf({"Type=Exe", "Form=f.frm", "ResFile32=\"App.res\""}));
        dir.Write("src/f.frm", Crlf({"VERSION 5.00", "Begin VB.Form f", "   Icon = \"f.frx\":0000",
                                     "End", "Attribute VB_Name = \"f\"", "Sub S()", "End Sub"}));
        dir.Write("src/f.frx", binary);
        dir.Write("src/App.res", binary.substr(17));
        auto ws = Workspace::Open(dir / "src/P.vbp");
        if (!c.Blocker) {
            ws->SaveTo(dir / "out");
            EXPECT_EQ(dir.Read("out/f.frx"), binary);
            EXPECT_EQ(dir.Read("out/App.res"), binary.substr(17));
            continue;
        }
        fs::create_directories(dir / c.Blocker);
        std::string description;
        EXPECT_EQ(ErrorOf([&] { ws->SaveTo(dir / "out"); }, &description), 75);
        EXPECT_NE(description.find(fs::path(c.Blocker).filename().string()), std::string::npos)
            << description;
        std::vector<std::string> left;
        for (const auto& e : fs::recursive_directory_iterator(dir / "out"))
            left.push_back(e.path().lexically_relative(dir / "out").generic_string());
        EXPECT_EQ(left, std::vector<std::string>{fs::path(c.Blocker).filename().string()});
    }
}

#ifndef _WIN32
// A copy killed at any step of its save keeps its journal in the copy's
// folder; the next copy into that folder finishes or undoes it first and
// says so: the folder then holds the earlier copy (or nothing) or the whole
// new one, and never a mixture.
TEST(SaveTest, ACopyKilledWhileSavingIsFinishedOrUndoneByTheNextCopy) {
    struct StepAt {
        platform::faults::Step Which;
        int Skip;
    };
    using platform::faults::Step;
    const StepAt steps[] = {{Step::Move, 0},    {Step::Move, 2},        {Step::Move, 4},
                            {Step::Journal, 2}, {Step::FlushFolder, 1}, {Step::Remove, 1}};
    for (const bool earlier : {false, true}) {
        for (const StepAt& at : steps) {
            SCOPED_TRACE(std::string(earlier ? "over an earlier copy, " : "") + "step " +
                         std::to_string(static_cast<int>(at.Which)) + " " +
                         std::to_string(at.Skip));
            Group g;
            if (earlier) g.ws->SaveTo(g.dir / "out");
            const auto old = g.Tree("out");
            g.Edit(0, "m");
            g.Edit(1, "b");
            g.ws->SaveTo(g.dir / "whole");
            const auto whole = g.Tree("whole");
            const pid_t pid = ::fork();
            ASSERT_GE(pid, 0);
            if (pid == 0) {
                platform::faults::Arm(at.Which, at.Skip, platform::faults::Effect::Kill);
                try {
                    g.ws->SaveTo(g.dir / "out");
                } catch (...) {
                }
                ::_exit(0);
            }
            int status = 0;
            ::waitpid(pid, &status, 0);
            if (at.Which == Step::Remove && !earlier) {
                // A copy into an empty folder keeps nothing to remove.
                EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
                continue;
            }
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 137) << status;
            const auto next = Workspace::Open(g.dir / "G.vbg");
            const std::vector<std::string> notes = next->RecoverCopy(g.dir / "out");
            ASSERT_FALSE(notes.empty());
            EXPECT_NE(notes[0].find("earlier run"), std::string::npos) << notes[0];
            const auto recovered = g.Tree("out");
            EXPECT_TRUE(recovered == old || recovered == whole);
            EXPECT_TRUE(next->RecoverCopy(g.dir / "out").empty());
        }
    }
}
#endif

} // namespace
} // namespace tnwk::host
