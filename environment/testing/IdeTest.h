// A desktop environment for one test: a project in a temporary folder, the
// settings and the add-in list in a temporary configuration folder, the
// add-in's folder (template, help file) copied there too, message boxes
// answered from a queue, error reports recorded instead of shown. No toolkit
// type shows here, so that the tests of the add-in's windows outside
// environment/ use it too; environment's own tests include IdeFixture.h,
// which adds the main window's toolkit side.
#pragma once

#include "environment/EnvironmentUi.h"
#include "host/Component.h"
#include "shell/runtime/App.h"
#include "shell/runtime/ComRegistry.h"
#include "shell/runtime/Err.h"
#include "support_form/ScriptedReportPresenter.h"
#include "support_form/frmErrMn.h"
#include "testing/ErrorOf.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tnwk::ide {
class MainWindow;
}

namespace tnwk::testing {

namespace fs = std::filesystem;

class IdeTest : public ::testing::Test {
protected:
    IdeTest();
    ~IdeTest() override;
    void SetUp() override;
    void TearDown() override;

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
    ide::MainWindow& Ide(com::Registry& registry = com::ClassRegistry());
    // Closes the main window (the next Ide() makes a new one).
    void CloseIde();
    void Open(const std::string& vbp = "Project1.vbp");
    // File > Save Project, and the Changes window's Revert All once confirmed.
    bool SaveProject();
    bool RevertAll();
    std::shared_ptr<host::Component> Component(const std::string& name);
    // All lines of a module joined by \n, as the host holds them.
    static std::string HostText(vbide::CodeModule& m) {
        std::string all = m.CountOfLines() ? m.Lines(1, m.CountOfLines()) : std::string();
        std::string out;
        for (char c : all)
            if (c != '\r') out += c;
        return out;
    }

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
