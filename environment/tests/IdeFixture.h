// A desktop environment for one test: a project in a temporary folder, the
// settings and the add-in list in a temporary configuration folder, the
// add-in's folder (template, help file) copied there too, message boxes
// answered from a queue, error reports recorded instead of shown.
#pragma once

#include "environment/EnvironmentUi.h"
#include "environment/MainWindow.h"
#include "shell/runtime/App.h"
#include "shell/runtime/Err.h"
#include "shell/runtime/tests/ErrorOf.h"
#include "shell/runtime/tests/TempDir.h"
#include "support_form/ScriptedReportPresenter.h"
#include "support_form/frmErrMn.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>

namespace tnwk::testing {

namespace fs = std::filesystem;

class IdeTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedApp_ = App();
        fs::create_directories(dir_.Path() / "project");
        fs::create_directories(dir_.Path() / "addin");
        // The add-in's folder as the program finds it (TNWK_HOME, or the
        // source folder above the build tree).
        const fs::path source = savedApp_.Path;
        ASSERT_TRUE(fs::is_directory(source / "Template")) << source;
        fs::copy(source / "Template", dir_.Path() / "addin" / "Template",
                 fs::copy_options::recursive);
        fs::copy_file(source / "tnwk.HLP", dir_.Path() / "addin" / "tnwk.HLP");
        App().Path = (dir_.Path() / "addin").string();
        setenv("XDG_CONFIG_HOME", (dir_.Path() / "config").c_str(), 1);
        unsetenv("TNWK_BUILD_COMMAND");

        auto ui = std::make_unique<ide::EnvironmentUi>();
        ui->Answer = [this](const Text& prompt, long style, const Text& title) {
            Boxes.push_back(prompt);
            (void)title;
            if (Answers.empty()) return DefaultAnswer(style);
            const int a = Answers.front();
            Answers.pop_front();
            return a;
        };
        savedUi_ = SetUi(std::move(ui));
        Reports = std::make_shared<ScriptedReportPresenter>();
        SupportForm().SetPresenter(Reports);
    }

    void TearDown() override {
        window_.reset();
        SupportForm().SetPresenter(std::make_shared<TerminalReportPresenter>());
        SetUi(std::move(savedUi_));
        App() = savedApp_;
    }

    fs::path Path(const std::string& name) const { return dir_.Path() / "project" / name; }
    void Write(const std::string& name, std::string_view text) {
        WriteFile(Path(name).string(), Crlf(text));
    }
    std::string Read(const std::string& name) const { return ReadFile(Path(name).string()); }

    void Module(const std::string& name, std::string_view code) {
        Write(name + ".bas", "Attribute VB_Name = \"" + name + "\"\n" + std::string(code));
    }
    void Vbp(std::initializer_list<std::string> items, const std::string& name = "Project1") {
        std::string text = "Type=Exe\n";
        for (const auto& i : items)
            text += i + "\n";
        text += "Startup=\"Sub Main\"\nName=\"" + name + "\"\n";
        Write(name + ".vbp", text);
    }

    // The main window, made on first use (with the given class registry).
    ide::MainWindow& Ide(com::Registry& registry = com::ClassRegistry()) {
        if (!window_) window_ = std::make_unique<ide::MainWindow>(registry);
        return *window_;
    }
    void Open(const std::string& vbp = "Project1.vbp") {
        ASSERT_TRUE(Ide().OpenProject(QString::fromStdString(Path(vbp).string())));
    }
    std::shared_ptr<ide::IdeComponent> Component(const std::string& name) {
        for (const auto& c : Ide().Components())
            if (c->Name() == name) return c;
        ADD_FAILURE() << "no component " << name;
        return nullptr;
    }
    // All lines of a module joined by \n, as the host holds them.
    static std::string HostText(vbide::CodeModule& m) {
        std::string all = m.CountOfLines() ? m.Lines(1, m.CountOfLines()) : std::string();
        std::string out;
        for (char c : all)
            if (c != '\r') out += c;
        return out;
    }
    static std::string EditorText(QPlainTextEdit& e) { return e.toPlainText().toStdString(); }

    TempDir dir_;
    std::deque<int> Answers;
    std::vector<Text> Boxes;
    std::shared_ptr<ScriptedReportPresenter> Reports;
    std::unique_ptr<ide::MainWindow> window_;

private:
    AppObject savedApp_;
    std::unique_ptr<UiServices> savedUi_;
};

} // namespace tnwk::testing
