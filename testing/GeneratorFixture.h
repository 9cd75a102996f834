// A project in a temporary folder, loaded through the real host, with the
// settings store, the message boxes and the error reports of this test.
#pragma once

#include "generator/Engine.h"
#include "generator/ProgressDisplay.h"
#include "generator/clsErrorHandler.h"
#include "host/Workspace.h"
#include "platform/Paths.h"
#include "shell/runtime/UiServices.h"
#include "support_form/ScriptedReportPresenter.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace tnwk::testing {

namespace fs = std::filesystem;

inline void WriteFile(const fs::path& p, const std::string& bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
}

// The bytes of every file below `dir`, by its path from there with forward
// slashes, in UTF-8 whatever the system's narrow code page.
inline std::map<std::string, std::string> FilesUnder(const fs::path& dir) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
        if (!e.is_regular_file()) continue;
        std::string rel = platform::Utf8FromPath(e.path().lexically_relative(dir));
        std::replace(rel.begin(), rel.end(), '\\', '/');
        files[rel] = ReadFile(e.path());
    }
    return files;
}

// Copies an example project's folder into `into` under its own name (its
// project file reaches an item through that name: ..\Ledger\Forms\x.frm).
// Vbp is its project file and Files the bytes of every file, by path below
// `into`.
struct CopiedExample {
    std::string Vbp;
    std::map<std::string, std::string> Files;
};
inline CopiedExample CopyExample(const fs::path& example, const fs::path& into) {
    // Names in UTF-8 (an example has a file named in French), whatever the
    // system's narrow code page.
    const std::string name = platform::Utf8FromPath(example.filename());
    fs::copy(example, into / platform::PathFromUtf8(name), fs::copy_options::recursive);
    CopiedExample out;
    for (auto& [rel, bytes] : FilesUnder(example)) {
        const std::string file = name + "/" + rel;
        if (rel.ends_with(".vbp")) out.Vbp = file;
        out.Files[file] = std::move(bytes);
    }
    return out;
}

// Records what the driver asks of its display; can press Cancel at a step.
class RecordingProgress : public ProgressDisplay {
public:
    void Progressing(bool& bOn) override { Busy.push_back(bOn); }
    void SetText(std::int16_t, const Variant& value) override { Texts.push_back(value.ToText()); }
    void SetMax(long value) override { Max = value; }
    void Step() override {
        ++Steps;
        if (Steps == CancelAtStep) RaiseOnCancel();
    }
    std::vector<bool> Busy;
    std::vector<Text> Texts;
    long Max = -1;
    long Steps = 0;
    long CancelAtStep = -1;
};

class GeneratorTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::temp_directory_path() / (std::string("tnwk-gen-") + info->test_suite_name() +
                                            "-" + info->name() + "-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "project");
        testing::UseSettingsUnder(dir_ / "config");
        // The reports the tests provoke are logged in the test's folder, not
        // the add-in's (the source tree).
        frmErrMn::LogInStateFolder();
        platform::UnsetEnv("TNWK_BUILD_COMMAND");
        reports_ = std::make_shared<ScriptedReportPresenter>();
        SupportForm().SetPresenter(reports_);
        auto ui = std::make_unique<ScriptedUi>();
        ui_ = ui.get();
        oldUi_ = SetUi(std::move(ui));
    }
    void TearDown() override {
        ws_.reset();
        SetUi(std::move(oldUi_));
        fs::remove_all(dir_);
    }

    // `name` is UTF-8, as every name these tests hold.
    fs::path Path(const std::string& name) const {
        return dir_ / "project" / platform::PathFromUtf8(name);
    }
    // Writes a component or any file of the project; \n becomes CR LF.
    void Write(const std::string& name, std::string_view text) {
        WriteFile(Path(name), Crlf(text));
    }
    std::string Read(const std::string& name) const { return ReadFile(Path(name)); }

    // A standard module file for the given code.
    void Module(const std::string& name, std::string_view code) {
        Write(name + ".bas", "Attribute VB_Name = \"" + name + "\"\n" + std::string(code));
    }
    void Class(const std::string& name, std::string_view code) {
        Write(name + ".cls",
              "VERSION 1.0 CLASS\nBEGIN\n  MultiUse = -1  'True\nEND\nAttribute VB_Name = \"" +
                  name +
                  "\"\nAttribute VB_GlobalNameSpace = False\nAttribute VB_Creatable = True\n"
                  "Attribute VB_PredeclaredId = False\nAttribute VB_Exposed = False\n" +
                  std::string(code));
    }
    // The project file with its item lines ("Module=Module1; Module1.bas").
    void Vbp(std::initializer_list<std::string> items) {
        std::string text = "Type=Exe\n";
        for (const auto& i : items)
            text += i + "\n";
        text += "Startup=\"Sub Main\"\nName=\"Project1\"\n";
        Write("Project1.vbp", text);
    }

    void Open(const std::string& vbp = "Project1.vbp") { ws_ = host::Workspace::Open(Path(vbp)); }
    // The environment of the open project (none before Open).
    std::shared_ptr<vbide::VBE> Environment() const { return ws_ ? ws_->VBE() : nullptr; }
    std::shared_ptr<host::Project> Active() const { return ws_->ActiveProject(); }

    // What a toolbar button does: the command on the open project, with this
    // test's progress display, reported on the program's support form (whose
    // presenter the test scripts). `alsoListening` hears the walk after the
    // inserter.
    const CommandReport& Run(bool add, bool allProject, bool parallel = false,
                             CodeGeneratorEvents* alsoListening = nullptr) {
        CommandContext context(Environment());
        context.ReportThrough(SupportForm());
        context.Progress = progress_;
        context.Parallel = parallel;
        if (alsoListening) context.Listeners.push_back(alsoListening);
        RunGenerationCommand(
            context,
            add ? (allProject ? GenerationCommand::InsertAll : GenerationCommand::InsertOne)
                : (allProject ? GenerationCommand::RemoveAll : GenerationCommand::RemoveOne));
        report_ = std::move(context.Report);
        return report_;
    }
    // What the latest Run did.
    const CommandReport& Report() const { return report_; }
    void InsertAll() { Run(true, true); }
    void RemoveAll() { Run(false, true); }
    void Save() { ws_->Save(); }

    // Puts the cursor on a code line of a component and selects it.
    void Cursor(const std::string& component, long line) {
        auto c = Active()->ComponentByName(component);
        ASSERT_TRUE(c);
        auto pane = c->CodeModule()->CodePane();
        pane->SetSelection(line, 1, line, 1);
        ws_->VBE()->SetActiveCodePane(pane);
        ws_->VBE()->SetSelectedVBComponent(c);
    }

    // The code lines of a component as they are now.
    std::string Code(const std::string& component) const {
        auto m = Active()->ComponentByName(component)->CodeModule();
        return m->Lines(1, m->CountOfLines());
    }

    void Option(std::string_view key, int value) { SaveOption(key, value); }

    fs::path dir_;
    std::unique_ptr<host::Workspace> ws_;
    CommandReport report_;
    std::shared_ptr<ScriptedReportPresenter> reports_;
    std::shared_ptr<RecordingProgress> progress_ = std::make_shared<RecordingProgress>();
    ScriptedUi* ui_ = nullptr;
    std::unique_ptr<UiServices> oldUi_;
};

} // namespace tnwk::testing
