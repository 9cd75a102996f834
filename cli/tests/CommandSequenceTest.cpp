// Commands one after the other in one process, on different projects: each
// leaves the project as the program run afresh on it does, and nothing of one
// (names, call stack, options, warnings, reports) reaches the next.
#include "cli/CommandSupport.h"
#include "generator/Engine.h"

#include "shell/runtime/UiServices.h"
#include "support_form/ScriptedReportPresenter.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace tnwk {
namespace {

namespace fs = std::filesystem;

using testing::ReadFile;

// Every file below `dir`, by its path relative to it.
std::map<std::string, std::string> FilesOf(const fs::path& dir) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        if (e.is_regular_file())
            files[fs::relative(e.path(), dir).generic_string()] = ReadFile(e.path());
    return files;
}

// The same files below two folders, byte for byte; names the first that differs.
void ExpectSameFiles(const fs::path& got, const fs::path& want) {
    const auto a = FilesOf(got), b = FilesOf(want);
    std::set<std::string> names;
    for (const auto& [name, bytes] : a)
        names.insert(name);
    for (const auto& [name, bytes] : b)
        names.insert(name);
    for (const std::string& name : names)
        EXPECT_TRUE(a.count(name) && b.count(name) && a.at(name) == b.at(name)) << name;
}

// A display that shows nothing.
class NoDisplay : public ProgressDisplay {
public:
    void Progressing(bool&) override {}
    void SetText(std::int16_t, const Variant&) override {}
    void SetMax(long) override {}
    void Step() override {}
};

class CommandSequence : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("tnwk-sequence-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        testing::UseSettingsUnder(dir_ / "config");
        unsetenv("TNWK_BUILD_COMMAND");
        // Nothing asks: an error report would count, not wait.
        oldUi_ = SetUi(std::make_unique<ScriptedUi>());
    }
    void TearDown() override {
        SetUi(std::move(oldUi_));
        fs::remove_all(dir_);
    }

    // A copy of an example project under `where`; returns its folder.
    fs::path CopyOf(const std::string& example, const std::string& where) const {
        const fs::path to = dir_ / where / example;
        fs::create_directories(to.parent_path());
        fs::copy(fs::path(std::getenv("TNWK_HOME")) / "examples" / example, to,
                 fs::copy_options::recursive);
        return to;
    }

    // The program run afresh: `tnwk <args>`, its output thrown away.
    static int Program(const std::string& args) {
        const int status = std::system(
            (std::string(TNWK_PROGRAM) + " " + args + " >/dev/null 2>&1 </dev/null").c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    fs::path dir_;
    std::unique_ptr<UiServices> oldUi_;
};

struct Step {
    const char* Example;
    const char* Vbp;
    bool SourceLineNumbers; // --line-numbers source, else the option's default
    bool UseCallStack;      // --option UseCallStack=1, else the option's default
};

// What one command on one project left in its context and its files.
struct Outcome {
    CommandReport Report;
    std::vector<Text> Reports; // the error reports shown
    long CallStack = 0;        // entries left on the context's support form
    std::set<Text> Components; // of the project
};

Outcome RunInProcess(const fs::path& vbp, GenerationCommand command, const Step& run) {
    std::unique_ptr<ProjectSession> session = ProjectSession::Open(vbp.string(), "");
    Outcome o;
    const auto components = session->Environment()->ActiveVBProject()->VBComponents();
    for (long i = 1; i <= components->Count(); ++i)
        o.Components.insert(components->Item(i)->Name());
    CommandContext context(session->Environment());
    auto presenter = std::make_shared<ScriptedReportPresenter>();
    context.SetPresenter(presenter);
    context.Progress = std::make_shared<NoDisplay>();
    if (run.SourceLineNumbers) context.SourceLineNumbers = true;
    if (run.UseCallStack)
        context.RunValues.CommandLine.emplace_back(*FindOptionKey("UseCallStack"),
                                                   RunOptionValue{"1", "--option"});
    RunGenerationCommand(context, command);
    session->SaveChanged();
    o.Report = context.Report;
    o.Reports = presenter->Shown;
    o.CallStack = context.SupportForm().CallStack().Count();
    return o;
}

TEST_F(CommandSequence, EachProjectAsTheProgramRunAfreshLeavesIt) {
    // Each in turn after the other, the first with options of its own that
    // the second must not inherit.
    const Step runs[] = {
        {"Ledger", "Ledger.vbp", true, true},
        {"Stockroom", "Stockroom.vbp", false, false},
        {"Ledger", "Ledger.vbp", false, false},
        {"Stockroom", "Stockroom.vbp", true, true},
    };
    int n = 0;
    for (const Step& run : runs) {
        SCOPED_TRACE(std::string(run.Example) + (run.SourceLineNumbers ? " (source)" : "") +
                     (run.UseCallStack ? " (call stack)" : ""));
        const std::string tag = std::to_string(n++);
        const fs::path original = fs::path(std::getenv("TNWK_HOME")) / "examples" / run.Example;
        const fs::path fresh = CopyOf(run.Example, "fresh" + tag);
        const fs::path here = CopyOf(run.Example, "here" + tag);
        const std::string lines =
            std::string(run.SourceLineNumbers ? " --line-numbers source" : "") +
            (run.UseCallStack ? " --option UseCallStack=1" : "");

        ASSERT_EQ(Program("insert-all" + lines + " " + (fresh / run.Vbp).string()), 0);
        const Outcome inserted = RunInProcess(here / run.Vbp, GenerationCommand::InsertAll, run);
        EXPECT_TRUE(inserted.Reports.empty()) << inserted.Reports.front();
        EXPECT_EQ(inserted.CallStack, 0);
        EXPECT_GT(inserted.Report.ProceduresChanged, 0);
        EXPECT_EQ(inserted.Report.Options.SourceLineNumbers, run.SourceLineNumbers);
        EXPECT_EQ(inserted.Report.Options.UseCallStack, run.UseCallStack);
        // Every warning is about this project.
        for (const GenerationWarning& w : inserted.Report.Warnings)
            EXPECT_TRUE(inserted.Components.count(w.Component) || w.Component == "frmErrMn")
                << w.Message;
        ExpectSameFiles(here, fresh);

        ASSERT_EQ(Program("remove-all " + (fresh / run.Vbp).string()), 0);
        const Outcome removed = RunInProcess(here / run.Vbp, GenerationCommand::RemoveAll, run);
        EXPECT_TRUE(removed.Reports.empty()) << removed.Reports.front();
        EXPECT_EQ(removed.CallStack, 0);
        EXPECT_EQ(removed.Report.ProceduresChanged, inserted.Report.ProceduresChanged);
        ExpectSameFiles(here, fresh);
        // The user's code is back byte for byte (the support form stays, and
        // the project file lists it).
        for (const auto& [name, bytes] : FilesOf(original)) {
            if (fs::path(name).extension() == ".vbp") continue;
            EXPECT_TRUE(ReadFile(here / name) == bytes) << name;
        }
    }
}

} // namespace
} // namespace tnwk
