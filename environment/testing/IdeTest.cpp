/*
 * SetUp makes a temporary folder with project and addin subfolders and copies the add-in's
 * Template and help file there. It points App().Path and XDG_CONFIG_HOME into that folder. It
 * installs a UI whose message boxes record prompts and take answers from the queue, and a
 * recording report presenter. TearDown destroys the window, then restores what SetUp replaced.
 * Ide() makes the main window only on first use.
 */
#include "environment/testing/IdeTest.h"

#include "environment/MainWindow.h"

#include <cstdlib>

namespace tnwk::testing {

IdeTest::IdeTest() = default;
IdeTest::~IdeTest() = default;

void IdeTest::SetUp() {
    savedApp_ = App();
    fs::create_directories(dir_.Path() / "project");
    fs::create_directories(dir_.Path() / "addin");
    // The add-in's folder as the program finds it (TNWK_HOME, or the
    // source folder above the build tree).
    const fs::path source = savedApp_.Path;
    // A failed ASSERT here ends SetUp early, before any copy is made.
    ASSERT_TRUE(fs::is_directory(source / "Template")) << source;
    fs::copy(source / "Template", dir_.Path() / "addin" / "Template", fs::copy_options::recursive);
    fs::copy_file(source / "tnwk.HLP", dir_.Path() / "addin" / "tnwk.HLP");
    App().Path = (dir_.Path() / "addin").string();
    setenv("XDG_CONFIG_HOME", (dir_.Path() / "config").c_str(), 1);
    // Unset, so no build command from the calling environment reaches the test.
    unsetenv("TNWK_BUILD_COMMAND");

    auto ui = std::make_unique<ide::EnvironmentUi>();
    ui->Answer = [this](const Text& prompt, long style, const Text& title) {
        Boxes.push_back(prompt);
        (void)title;
        // With the queue empty, the answer comes from DefaultAnswer for the box's style.
        if (Answers.empty()) return DefaultAnswer(style);
        const int a = Answers.front();
        Answers.pop_front();
        return a;
    };
    savedUi_ = SetUi(std::move(ui));
    Reports = std::make_shared<ScriptedReportPresenter>();
    SupportForm().SetPresenter(Reports);
}

void IdeTest::TearDown() {
    window_.reset();
    SupportForm().SetPresenter(std::make_shared<TerminalReportPresenter>());
    SetUi(std::move(savedUi_));
    App() = savedApp_;
}

ide::MainWindow& IdeTest::Ide(com::Registry& registry) {
    // The registry argument matters only when the window is first made; later calls return the
    // same window.
    if (!window_) window_ = std::make_unique<ide::MainWindow>(registry);
    return *window_;
}

void IdeTest::CloseIde() {
    window_.reset();
}

void IdeTest::Open(const std::string& vbp) {
    ASSERT_TRUE(Ide().OpenProject(QString::fromStdString(Path(vbp).string())));
}

bool IdeTest::SaveProject() {
    return Ide().SaveProject();
}

bool IdeTest::RevertAll() {
    return Ide().RevertAll();
}

std::shared_ptr<host::Component> IdeTest::Component(const std::string& name) {
    for (const auto& c : Ide().Components())
        if (c->Name() == name) return c;
    // A failure that does not stop the test; callers get nullptr.
    ADD_FAILURE() << "no component " << name;
    return nullptr;
}

} // namespace tnwk::testing
