// The open project's lifecycle without any window: edits through the object
// model mark it modified, Revert File gives back a file's text, Save writes
// every changed file or none, Revert All reads the project again (and keeps
// it when it cannot), Make saves before it builds.
#include "environment/ProjectSession.h"
#include "platform/Process.h"
#include "testing/ErrorOf.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>

namespace tnwk::testing {
namespace {

namespace fs = std::filesystem;

// Each test starts from a fresh two-module project in its own temporary folder, opened before the
// test body runs.
class ProjectSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directory(Path(""));
        Write("Module1.bas", "Attribute VB_Name = \"Module1\"\nSub A()\nEnd Sub\n");
        Write("Module2.bas", "Attribute VB_Name = \"Module2\"\nSub B()\nEnd Sub\n");
        Write("Project1.vbp", "Type=Exe\nModule=Module1; Module1.bas\nModule=Module2; "
                              "Module2.bas\nStartup=\"Sub Main\"\nName=\"Project1\"\n");
        session.Open(Path("Project1.vbp"));
    }

    fs::path Path(const std::string& name) const { return dir_.Path() / "project" / name; }
    void Write(const std::string& name, const std::string& text) {
        // Files are written with Crlf line ends, so any text compared with what Save writes goes
        // through Crlf as well.
        WriteFile(Path(name).string(), Crlf(text));
    }
    std::string Read(const std::string& name) const { return ReadFile(Path(name)); }
    // Each regular file of the project folder mapped to its contents; equal maps mean no file was
    // written, added or removed.
    std::map<std::string, std::string> Files() const {
        std::map<std::string, std::string> out;
        for (const auto& e : fs::directory_iterator(Path("")))
            if (e.is_regular_file()) out[e.path().filename().string()] = ReadFile(e.path());
        return out;
    }
    std::shared_ptr<vbide::CodeModule> Code(const std::string& name) const {
        // Reaches the module through the active project's component of that name, so edits go
        // through the object model.
        return session.ActiveProject()->ComponentByName(name)->CodeModule();
    }
    std::string Text(const std::string& name) const {
        auto m = Code(name);
        return m->Lines(1, m->CountOfLines());
    }
    void Edit(const std::string& name) { Code(name)->InsertLines(1, "' edited"); }

    TempDir dir_;
    ide::ProjectSession session;
};

TEST_F(ProjectSessionTest, OpenEditRevertSave) {
    EXPECT_EQ(session.Title(), "Project1");
    EXPECT_FALSE(session.Modified());
    const std::string module1 = Text("Module1");
    const auto onDisk = Files();

    Edit("Module1");
    Edit("Module2");
    EXPECT_TRUE(session.Modified());
    ASSERT_TRUE(session.Revertible(Path("Module1.bas")));
    // RevertFile takes the module's text back from its file and writes nothing, while Module2
    // keeps its edit.
    ASSERT_TRUE(session.RevertFile(Path("Module1.bas")));
    EXPECT_EQ(Text("Module1"), module1);
    EXPECT_FALSE(session.Revertible(Path("Module1.bas")));
    EXPECT_TRUE(session.Modified()); // Module2 still has its change
    EXPECT_EQ(Files(), onDisk);

    // Save returns the count of files it wrote: Module1 matches its file again, so only Module2 is
    // written.
    EXPECT_EQ(session.Save(), 1u);
    EXPECT_FALSE(session.Modified());
    EXPECT_EQ(Read("Module1.bas"), onDisk.at("Module1.bas"));
    EXPECT_EQ(Read("Module2.bas"),
              Crlf("Attribute VB_Name = \"Module2\"\n' edited\nSub B()\nEnd Sub\n"));

    // Reverting the last change leaves nothing unsaved.
    Edit("Module1");
    ASSERT_TRUE(session.RevertFile(Path("Module1.bas")));
    EXPECT_FALSE(session.Modified());

    const auto saved = Files();
    Edit("Module1");
    // RevertAll reads the project from disk again and writes nothing, so the files still equal the
    // saved ones.
    session.RevertAll();
    EXPECT_FALSE(session.Modified());
    EXPECT_EQ(Text("Module1"), module1);
    EXPECT_EQ(session.Title(), "Project1");
    EXPECT_EQ(Files(), saved);
}

// Typed tells the session which module was changed through the editor; for each case, the step
// that follows clears both that per-file mark and Modified.
TEST_F(ProjectSessionTest, TypedEditsAreKnownUntilSavedOrReverted) {
    auto module = session.ActiveProject()->ComponentByName("Module1")->Module();
    const struct {
        const char* Name;
        std::function<void()> Step;
    } cases[] = {
        {"save", [&] { session.Save(); }},
        {"revert file", [&] { session.RevertFile(Path("Module1.bas")); }},
    };
    for (const auto& c : cases) {
        // The change goes through the editor path rather than the code module, and the Typed call
        // that follows reports it to the session.
        module->EditorReplaceLines(1, 0, {"' typed"});
        session.Typed(*module);
        EXPECT_TRUE(session.Modified()) << c.Name;
        EXPECT_TRUE(session.TypedInto(Path("Module1.bas"))) << c.Name;
        EXPECT_FALSE(session.TypedInto(Path("Module2.bas"))) << c.Name;
        c.Step();
        EXPECT_FALSE(session.TypedInto(Path("Module1.bas"))) << c.Name;
        EXPECT_FALSE(session.Modified()) << c.Name;
    }
}

// With Module2 read-only, Save raises error 75 and leaves every file as it was, Module1 included,
// so the edits stay unsaved.
TEST_F(ProjectSessionTest, AFailingSaveLeavesEveryFileAsItWas) {
    Edit("Module1");
    Edit("Module2");
    fs::permissions(Path("Module2.bas"), fs::perms::owner_read | fs::perms::group_read);
    const auto before = Files();
    EXPECT_EQ(ErrorOf([&] { session.Save(); }), 75);
    EXPECT_EQ(Files(), before);
    EXPECT_TRUE(session.Modified());
    // Once the file may be written, the same session saves both.
    fs::permissions(Path("Module2.bas"), fs::perms::owner_write, fs::perm_options::add);
    EXPECT_EQ(session.Save(), 2u);
    EXPECT_FALSE(session.Modified());
}

// Each step must raise an error on an unreadable project file and still keep the open project, its
// edit and its modified state.
TEST_F(ProjectSessionTest, AProjectThatCannotBeReadKeepsTheOneOpen) {
    const struct {
        const char* Name;
        std::function<void()> Step;
    } cases[] = {
        {"revert all", [&] { session.RevertAll(); }},
        {"open", [&] { session.Open(Path("Project1.vbp")); }},
    };
    for (const auto& c : cases) {
        // Written again on each pass, since the previous case left the unreadable text in the
        // project file.
        Write("Project1.vbp", "Type=Exe\nModule=Module1; Module1.bas\nName=\"Project1\"\n");
        session.Open(Path("Project1.vbp"));
        Edit("Module1");
        const std::string edited = Text("Module1");
        Write("Project1.vbp", "this is no project file\n");
        EXPECT_NE(ErrorOf(c.Step), 0) << c.Name;
        ASSERT_TRUE(session.IsOpen()) << c.Name;
        EXPECT_TRUE(session.Modified()) << c.Name;
        EXPECT_EQ(Text("Module1"), edited) << c.Name;
    }
}

// TNWK_BUILD_COMMAND holds the build command and is restored at the end. An empty command raises
// error 5 without saving; the other two commands save first, and "exit 3" then raises error 5.
TEST_F(ProjectSessionTest, MakeSavesFirstAndReportsAFailedBuild) {
    const std::optional<std::string> saved = platform::GetEnv("TNWK_BUILD_COMMAND");
    struct Case {
        const char* Command;
        long Error;
    };
    const Case cases[] = {{"", 5}, {"test -f {project}", 0}, {"exit 3", 5}};
    for (const Case& c : cases) {
        platform::SetEnv("TNWK_BUILD_COMMAND", c.Command);
        // CanMake holds only when a command is set.
        EXPECT_EQ(ide::ProjectSession::CanMake(), *c.Command != '\0') << c.Command;
        Edit("Module1");
        const std::string before = Read("Module1.bas");
        EXPECT_EQ(ErrorOf([&] { session.Make(); }), c.Error) << c.Command;
        // A configured build saved the project before it ran.
        const bool ran = *c.Command != '\0';
        EXPECT_EQ(session.Modified(), !ran) << c.Command;
        EXPECT_EQ(Read("Module1.bas") != before, ran) << c.Command;
        // Reading the project again drops any edit left unsaved, so the next case starts from an
        // unmodified session.
        session.RevertAll();
    }
    platform::SetEnv("TNWK_BUILD_COMMAND", saved.value_or(""));
}

// With no project Save writes nothing and returns 0, and a failed Open leaves the session closed.
TEST(ProjectSession, WithoutAProjectNothingIsOpenOrModified) {
    ide::ProjectSession session;
    EXPECT_FALSE(session.IsOpen());
    EXPECT_EQ(session.Title(), "(no project)");
    EXPECT_FALSE(session.Modified());
    EXPECT_EQ(session.Save(), 0u);
    TempDir dir;
    EXPECT_NE(ErrorOf([&] { session.Open(dir.Path() / "missing.vbp"); }), 0);
    EXPECT_FALSE(session.IsOpen());
}

} // namespace
} // namespace tnwk::testing
