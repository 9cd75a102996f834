// The generation driver's walk: events, progress, Cancel; and the build after
// an insertion into the entire project.
#include "testing/GeneratorFixture.h"

#include "shell/runtime/Err.h"
#include "shell/runtime/ErrorTrap.h"
#include "shell/runtime/StringTable.h"
#include "support_form/frmErrMn.h"

namespace tnwk::testing {
namespace {

// Records the driver's events in the order they arrive.
class RecordingListener : public CodeGeneratorEvents {
public:
    // Records "Start", then "add" or "remove", then "all" or "one".
    void Start(bool& Add, bool& EntireProject) override {
        Events.push_back(std::string("Start ") + (Add ? "add" : "remove") +
                         (EntireProject ? " all" : " one"));
    }
    void OnProcessProcedure(std::shared_ptr<vbide::VBComponent>& Component, clsProc& Proc,
                            bool&) override {
        Events.push_back("Procedure " + Component->Name() + "." + Proc.This()->Name());
    }
    void OnProcessComponent(std::shared_ptr<vbide::VBComponent>& Component, bool&) override {
        Events.push_back("Component " + Component->Name());
    }
    // Takes its flags in the opposite order from Start, but records them in the same order, so the
    // two event texts can be compared.
    void OnDone(bool& EntireProject, bool& Add) override {
        Events.push_back(std::string("Done ") + (Add ? "add" : "remove") +
                         (EntireProject ? " all" : " one"));
    }
    std::vector<std::string> Events;
};

using DriverTest = GeneratorTest;

// An error report of the add-in's own, raised while a listener handles a
// procedure, names the component and the procedure in its call stack; the
// entry is gone once the walk moves on.
TEST_F(DriverTest, ErrorReportsNameWhatTheWalkWasOn) {
    // Raises error 9 through an ErrorTrap only while procedure Two is handled. Exactly one report
    // follows, and it must name the driver's call-stack entry for Module1's Two.
    struct Failing : CodeGeneratorEvents {
        void Start(bool&, bool&) override {}
        void OnProcessProcedure(std::shared_ptr<vbide::VBComponent>&, clsProc& Proc,
                                bool&) override {
            ErrorTrap trap("modTest", "Sub Failing");
            if (Proc.This()->Name() == "Two") trap([] { RaiseError(9); });
        }
        void OnProcessComponent(std::shared_ptr<vbide::VBComponent>&, bool&) override {}
        void OnDone(bool&, bool&) override {}
    } listener;
    Module("Module1", "Public Sub One()\n    Beep\nEnd Sub\nPublic Sub Two()\n    Beep\nEnd Sub\n");
    Vbp({"Module=Module1; Module1.bas"});
    Open();
    clsCodeGenerator driver;
    driver.SetEnvironment(Environment());
    driver.SetSupportForm(&SupportForm());
    driver.AddListener(listener);
    driver.SetProgress(progress_);
    driver.SetIsAllProject(true);
    driver.Generate();
    ASSERT_EQ(reports_->Shown.size(), 1u);
    EXPECT_NE(reports_->Shown[0].find(">Module1![Two]"), std::string::npos) << reports_->Shown[0];
    // The stack is empty after the walk, so each procedure's entry was removed.
    EXPECT_EQ(SupportForm().CallStack().Count(), 0);
}

// Removal over the whole project: each component's event comes before those of its procedures. The
// Property Get/Let pair of P gives one procedure event.
TEST_F(DriverTest, WalkOfTheEntireProject) {
    Module("Module1", "Option Explicit\nPrivate a As Long\nPrivate b As Long\nPrivate c As Long\n\n"
                      "Public Sub One()\n    a = 1\nEnd Sub\n\nPublic Function Two() As Long\n    "
                      "Two = 2\nEnd Function\n");
    Class("Class1", "Option Explicit\nPrivate m As Long\n\nPublic Property Get P() As Long\n    P "
                    "= m\nEnd Property\n"
                    "Public Property Let P(ByVal v As Long)\n    m = v\nEnd Property\n");
    Vbp({"Module=Module1; Module1.bas", "Class=Class1; Class1.cls"});
    Open();
    clsCodeGenerator driver;
    driver.SetEnvironment(Environment());
    driver.SetSupportForm(&SupportForm());
    RecordingListener listener;
    driver.AddListener(listener);
    driver.SetProgress(progress_);
    driver.SetIsAdd(false);
    driver.SetIsAllProject(true);
    driver.Generate();
    EXPECT_EQ(listener.Events, (std::vector<std::string>{
                                   "Start remove all", "Component Module1", "Procedure Module1.One",
                                   "Procedure Module1.Two", "Component Class1",
                                   "Procedure Class1.P", "Done remove all"}));
    // Three variables and two procedures, then a variable and a property: one
    // step per member.
    EXPECT_EQ(progress_->Max, 7);
    EXPECT_EQ(progress_->Steps, 7);
    // The display is set busy twice and idle once.
    EXPECT_EQ(progress_->Busy, (std::vector<bool>{true, true, false}));
    EXPECT_EQ(progress_->Texts.front(), LoadResString(20007));
    EXPECT_EQ(progress_->Texts.back(), "Processing: P");
}

// With an empty host, only OnDone arrives, with one beep and one switch to idle.
TEST_F(DriverTest, WithoutAProjectOnlyOnDone) {
    clsCodeGenerator driver;
    driver.SetEnvironment(std::make_shared<host::HostVBE>());
    RecordingListener listener;
    driver.AddListener(listener);
    driver.SetProgress(progress_);
    driver.SetIsAdd(true);
    driver.SetIsAllProject(true);
    driver.Generate();
    EXPECT_EQ(listener.Events, (std::vector<std::string>{"Done add all"}));
    EXPECT_EQ(ui_->Beeps, 1);
    EXPECT_EQ(progress_->Busy, (std::vector<bool>{false}));
}

// With no progress display set, Generate fails inside its own trap. The report names Generate in
// clsCodeGenerator, and no listener event arrives, not even Start.
TEST_F(DriverTest, WithoutAProgressDisplayTheTrapReports) {
    Module("Module1", "Public Sub A()\n    Beep\nEnd Sub\n");
    Vbp({"Module=Module1; Module1.bas"});
    Open();
    clsCodeGenerator driver;
    driver.SetEnvironment(Environment());
    driver.SetSupportForm(&SupportForm());
    RecordingListener listener;
    driver.AddListener(listener);
    driver.SetIsAllProject(true);
    driver.Generate(); // Abort: the report is shown and the member is left
    ASSERT_EQ(reports_->Shown.size(), 1u);
    EXPECT_NE(reports_->Shown[0].find("Procedure [Function Generate] in Module [clsCodeGenerator]"),
              std::string::npos);
    EXPECT_TRUE(listener.Events.empty());
}

TEST_F(DriverTest, CancelStopsTheWalkAndNothingMoreIsWritten) {
    const char* code = "Public Sub A()\n    Beep\nEnd Sub\nPublic Sub B()\n    Beep\nEnd Sub\n"
                       "Public Sub C()\n    Beep\nEnd Sub\nPublic Sub D()\n    Beep\nEnd Sub\n";
    Module("Module1", code);
    Module("Module2", code);
    Vbp({"Module=Module1; Module1.bas", "Module=Module2; Module2.bas"});
    Open();
    const std::string second = Code("Module2");
    // The third step falls on Sub C. C is finished, D is never reached and Module2 stays
    // untouched.
    progress_->CancelAtStep = 3; // while Module1's third member is handled
    EXPECT_TRUE(Run(true, true).Cancelled);
    const std::string first = Code("Module1");
    EXPECT_NE(first.find("\"Sub C\""), std::string::npos); // the member in hand is finished
    EXPECT_EQ(first.find("\"Sub D\""), std::string::npos);
    EXPECT_EQ(Code("Module2"), second);
    EXPECT_EQ(progress_->Steps, 3);
    // Cancel switched the display idle at once; OnDone and the final switch still came.
    EXPECT_EQ(progress_->Busy, (std::vector<bool>{true, true, false, false}));

    // A cancelled driver walks nothing again.
    clsCodeGenerator driver;
    driver.SetEnvironment(Environment());
    auto cancelling = std::make_shared<RecordingProgress>();
    cancelling->CancelAtStep = 1;
    driver.SetProgress(cancelling);
    driver.SetIsAdd(true);
    driver.SetIsAllProject(true);
    driver.Generate();
    ASSERT_TRUE(driver.Cancelled());
    RecordingListener listener;
    driver.AddListener(listener);
    driver.Generate();
    EXPECT_EQ(listener.Events, (std::vector<std::string>{"Start add all", "Done add all"}));
}

TEST_F(DriverTest, BuildAfterInsertionIntoTheEntireProject) {
    Module("Module1", "Public Sub A()\n    Beep\nEnd Sub\n");
    Vbp({"Module=Module1; Module1.bas"});
    Option("MakeEXE", 1); // the dialog's spelling; the inserter reads "MakeExe"
    const fs::path marker = dir_ / "built.txt";
    struct Case {
        bool Add, All;
        const char* Command; // nullptr: none configured
        bool Built, Failed;
    };
    // Only an add over the whole project builds. Both a missing command and a failing one
    // ("false") show one failure box. Removal, or a run on one component, builds nothing and shows
    // no box.
    const std::vector<Case> cases = {
        {true, true, nullptr, false, true},
        {true, true, "false", false, true},
        {true, true, "echo {project} > MARKER", true, false},
        {false, true, "echo {project} > MARKER", false, false},
        {true, false, "echo {project} > MARKER", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Command ? c.Command : "(none)");
        fs::remove(marker);
        ui_->Boxes.clear();
        if (c.Command) {
            std::string command = c.Command;
            // MARKER is swapped for the marker file's path, so a successful build leaves a file
            // that holds the project's name.
            if (auto at = command.find("MARKER"); at != std::string::npos)
                command.replace(at, 6, marker.string());
            platform::SetEnv("TNWK_BUILD_COMMAND", command);
        } else {
            platform::UnsetEnv("TNWK_BUILD_COMMAND");
        }
        Open();
        // For the single-component run, the cursor is put in Module1 so that it has a target.
        if (!c.All) Cursor("Module1", 1);
        Run(c.Add, c.All);
        EXPECT_EQ(fs::exists(marker), c.Built);
        if (c.Built) {
            EXPECT_NE(ReadFile(marker).find("Project1.vbp"), std::string::npos);
        }
        ASSERT_EQ(ui_->Boxes.size(), c.Failed ? 1u : 0u);
        if (c.Failed) {
            EXPECT_EQ(ui_->Boxes[0].Prompt, "Could not compile automatically.");
            // The failure box must use style 16 and the add-in's title.
            EXPECT_EQ(ui_->Boxes[0].Style, 16);
            EXPECT_EQ(ui_->Boxes[0].Title, "Tarnwick Add-In");
        }
    }
    // Over all five cases, no error report may be shown.
    EXPECT_TRUE(reports_->Shown.empty());
}

} // namespace
} // namespace tnwk::testing
