// The File commands of the environment on a real project: the title and its
// unsaved-changes mark, saving only what changed, closing that never drops
// changes without asking (nor while an add-in's command runs), Make, and the
// Project Explorer and designer windows following the object model.
#include "environment/tests/IdeFixture.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>

namespace tnwk::testing {
namespace {

// Each test starts from a freshly opened project with two modules and one form, written to disk
// before Open() loads them through the project file.
class ProjectCommands : public IdeTest {
protected:
    void SetUp() override {
        IdeTest::SetUp();
        Module("Module1", "Sub A()\nEnd Sub\n");
        Module("Module2", "Sub B()\nEnd Sub\n");
        // The form's caption holds an apostrophe inside a quoted string.
        // ExplorerAndWindowsFollowTheModel expects this designer text back unchanged.
        Write("Form1.frm",
              "VERSION 5.00\nBegin VB.Form Form1\n   Caption = \"'not a comment\"\nEnd\n"
              "Attribute VB_Name = \"Form1\"\nPrivate Sub Form_Load()\nEnd Sub\n");
        Vbp({"Module=Module1; Module1.bas", "Module=Module2; Module2.bas", "Form=Form1.frm"});
        Open();
    }
    void Edit() { Component("Module1")->CodeModule()->InsertLines(1, "' edited"); }
    // Walks the Explorer tree depth-first, each item before its children, so a project's text
    // comes before "Forms" and then "Form1 (Form1.frm)". The std::function lets the lambda call
    // itself.
    std::vector<std::string> ExplorerTexts() {
        std::vector<std::string> out;
        std::function<void(QTreeWidgetItem*)> walk = [&](QTreeWidgetItem* item) {
            out.push_back(item->text(0).toStdString());
            for (int i = 0; i < item->childCount(); ++i)
                walk(item->child(i));
        };
        for (int i = 0; i < Ide().Explorer()->topLevelItemCount(); ++i)
            walk(Ide().Explorer()->topLevelItem(i));
        return out;
    }
};

TEST_F(ProjectCommands, TitleAndSave) {
    // The title keeps Qt's "[*]" placeholder, which is shown as a mark only while
    // isWindowModified() is true.
    EXPECT_EQ(Ide().windowTitle().toStdString(), "Project1[*] - tnwk-ide");
    EXPECT_FALSE(Ide().isWindowModified());
    const std::string module2 = Read("Module2.bas");
    // Taken before the edit. Equal content alone would also pass if the save rewrote Module2 with
    // the same bytes, so the timestamp proves Module2 was skipped.
    const auto stamp = fs::last_write_time(Path("Module2.bas"));
    Edit();
    EXPECT_TRUE(Ide().isWindowModified());
    ASSERT_TRUE(Ide().SaveProject());
    EXPECT_FALSE(Ide().isWindowModified());
    EXPECT_EQ(Read("Module1.bas"),
              Crlf("Attribute VB_Name = \"Module1\"\n' edited\nSub A()\nEnd Sub\n"));
    EXPECT_EQ(Read("Module2.bas"), module2);
    EXPECT_EQ(fs::last_write_time(Path("Module2.bas")), stamp); // not written at all
}

TEST_F(ProjectCommands, ClosingAsksAboutChanges) {
    struct Case {
        int Answer;
        bool Closed;
        bool Saved;
    };
    // vbCancel keeps the project open and unsaved, vbNo closes without writing, and vbYes writes
    // the edit and closes.
    const Case cases[] = {{vbCancel, false, false}, {vbNo, true, false}, {vbYes, true, true}};
    const std::string original = Read("Module1.bas");
    for (const Case& c : cases) {
        // After a vbCancel case the project is still open and modified, so this answer lets the
        // reset close discard it without saving.
        Answers = {vbNo}; // drop what the previous case left open
        Ide().CloseProject();
        // A vbYes case leaves the edit on disk, so the file is restored before reopening, keeping
        // the comparison at 101 meaningful.
        WriteFile(Path("Module1.bas").string(), original);
        Open();
        Edit();
        // Cleared after the reset close, so only the prompt from the checked close is counted.
        Boxes.clear();
        Answers = {c.Answer};
        EXPECT_EQ(Ide().CloseProject(), c.Closed) << c.Answer;
        ASSERT_EQ(Boxes.size(), 1u);
        EXPECT_EQ(Boxes[0], "Save changes to the project \"Project1\"?");
        EXPECT_EQ(Ide().HasProject(), !c.Closed);
        EXPECT_EQ(Read("Module1.bas") != original, c.Saved) << c.Answer;
        if (!c.Closed) {
            EXPECT_TRUE(Ide().isWindowModified());
        }
    }
    // Without changes nothing is asked.
    Open();
    Boxes.clear();
    EXPECT_TRUE(Ide().CloseProject());
    EXPECT_TRUE(Boxes.empty());
    EXPECT_FALSE(Ide().VBE()->ActiveVBProject());
}

TEST_F(ProjectCommands, NothingClosesWhileAnAddInCommandRuns) {
    Edit();
    bool closed = true, opened = true;
    // A zero-delay single shot only queues the lambda. Both commands run inside the DoEvents
    // below, not here.
    QTimer::singleShot(0, [&] {
        closed = Ide().CloseProject();
        opened = Ide().OpenProject(QString::fromStdString(Path("Project1.vbp").string()));
    });
    // While this DoEvents is running, both CloseProject and OpenProject return false and the
    // edited project stays open.
    Ui().DoEvents(); // as a run's DoEvents, with the timer's event inside it
    EXPECT_FALSE(closed);
    EXPECT_FALSE(opened);
    EXPECT_TRUE(Ide().HasProject());
    EXPECT_TRUE(Ide().isWindowModified());
    // Two boxes are expected for the two refused commands, the first telling the user how to
    // proceed.
    ASSERT_EQ(Boxes.size(), 2u);
    EXPECT_NE(Boxes[0].find("Let it finish or cancel it first"), std::string::npos);
}

TEST_F(ProjectCommands, Make) {
    struct Case {
        const char* Command; // nullptr: none configured
        bool Report;         // a failure goes to the Run-Time Error dialog
        const char* Box;     // or a message box says what is missing
    };
    // With no command set, a box says so and nothing is saved. The shell test is expected to
    // succeed with neither box nor report. "exit 3" fails, and the report names its status.
    const Case cases[] = {
        {nullptr, false, "No build command is configured"},
        {"test -f {project}", false, nullptr},
        {"exit 3", true, nullptr},
    };
    for (const Case& c : cases) {
        if (c.Command)
            setenv("TNWK_BUILD_COMMAND", c.Command, 1);
        else
            unsetenv("TNWK_BUILD_COMMAND");
        // Editing in every case means the flag checked at 159 shows whether this particular Make
        // saved.
        Edit();
        Boxes.clear();
        Reports->Shown.clear();
        Ide().MakeProject();
        EXPECT_EQ(!Reports->Shown.empty(), c.Report) << (c.Command ? c.Command : "none");
        if (c.Report) {
            EXPECT_NE(Reports->Shown[0].find("exit status 3"), std::string::npos);
        }
        EXPECT_EQ(!Boxes.empty(), c.Box != nullptr);
        if (c.Box) {
            EXPECT_NE(Boxes[0].find(c.Box), std::string::npos);
        }
        // A build saves first (also when the build itself fails).
        EXPECT_EQ(Ide().isWindowModified(), c.Command == nullptr)
            << (c.Command ? c.Command : "none");
    }
    // Unset so later tests in the same process do not inherit the last command.
    unsetenv("TNWK_BUILD_COMMAND");
}

TEST_F(ProjectCommands, MakeHasItsOwnButtonAndThereIsNoStart) {
    QAction* make = Ide().MakeAction();
    ASSERT_TRUE(Ide().StandardToolBar()->actions().contains(make));
    // Not the style's triangle, which every user reads as Start.
    const QImage triangle = Ide().style()->standardIcon(QStyle::SP_MediaPlay).pixmap(20).toImage();
    EXPECT_NE(make->icon().pixmap(20).toImage(), triangle);
    EXPECT_EQ(make->toolTip(), "Make Project1");
    // With no project, the tooltip loses the project name and the action is disabled.
    ASSERT_TRUE(Ide().CloseProject());
    EXPECT_EQ(make->toolTip(), "Make");
    EXPECT_FALSE(make->isEnabled());
    for (QAction* a : Ide().StandardToolBar()->actions()) {
        EXPECT_FALSE(a->text().contains("Start")) << a->text().toStdString();
        EXPECT_NE(a->icon().pixmap(20).toImage(), triangle) << a->text().toStdString();
    }
}

TEST_F(ProjectCommands, BadProjectIsReportedAndNothingOpens) {
    Ide().CloseProject();
    // The form's Begin block has no End. Opening must fail with one report naming the form file,
    // and nothing may stay loaded.
    Write("Broken.frm", "VERSION 5.00\nBegin VB.Form Broken\n");
    Write("Broken.vbp", "Type=Exe\nForm=Broken.frm\nName=\"Broken\"\n");
    EXPECT_FALSE(Ide().OpenProject(QString::fromStdString(Path("Broken.vbp").string())));
    ASSERT_EQ(Reports->Shown.size(), 1u);
    EXPECT_NE(Reports->Shown[0].find("Broken.frm"), std::string::npos) << Reports->Shown[0];
    EXPECT_FALSE(Ide().HasProject());
    EXPECT_EQ(Ide().Explorer()->topLevelItemCount(), 0);
}

TEST_F(ProjectCommands, RevertAllReadsTheProjectAgainOrKeepsIt) {
    struct Case {
        const char* Name;
        const char* ProjectFile; // what the project file holds by then; null: as it was
        bool Reverted;
    };
    const std::string vbp = Read("Project1.vbp");
    const Case cases[] = {
        {"readable", nullptr, true},
        {"no longer a project file", "this is no project file\n", false},
    };
    for (const Case& c : cases) {
        // The second case overwrites the project file, so each case and the test's end restore it
        // for the other tests.
        WriteFile(Path("Project1.vbp").string(), vbp);
        Answers = {vbNo};
        Ide().CloseProject();
        Open();
        Edit();
        // Opening the code window first leaves an editor for the check at 222.
        Ide().OpenCodeWindow(*Component("Module1"));
        // Written after the project is loaded, so only the re-read done by RevertAll sees the bad
        // file.
        if (c.ProjectFile) Write("Project1.vbp", c.ProjectFile);
        Reports->Shown.clear();
        // When reading fails, RevertAll returns false and keeps the project, its modified flag and
        // the edit in the model.
        EXPECT_EQ(RevertAll(), c.Reverted) << c.Name;
        ASSERT_TRUE(Ide().HasProject()) << c.Name;
        EXPECT_EQ(Ide().isWindowModified(), !c.Reverted) << c.Name;
        const std::string text = HostText(*Component("Module1")->CodeModule());
        EXPECT_EQ(text.find("' edited") != std::string::npos, !c.Reverted) << c.Name;
        if (!c.Reverted) {
            ASSERT_EQ(Reports->Shown.size(), 1u) << c.Name;
            EXPECT_NE(Reports->Shown[0].find("Project1.vbp"), std::string::npos)
                << Reports->Shown[0];
            // The code window still shows the change, which a save may keep.
            ide::CodeEditor* editor = Ide().EditorOf(*Component("Module1")->Module());
            ASSERT_TRUE(editor) << c.Name;
            EXPECT_NE(EditorText(*editor).find("' edited"), std::string::npos) << c.Name;
        }
    }
    WriteFile(Path("Project1.vbp").string(), vbp);
}

TEST_F(ProjectCommands, ExplorerAndWindowsFollowTheModel) {
    EXPECT_EQ(ExplorerTexts(), (std::vector<std::string>{
                                   "Project1 (Project1.vbp)", "Forms", "Form1 (Form1.frm)",
                                   "Modules", "Module1 (Module1.bas)", "Module2 (Module2.bas)"}));
    // One wrapper per component; a module's parent is that wrapper.
    auto components = Ide().VBE()->ActiveVBProject()->VBComponents();
    // Item counts from 1. Asking twice must give the same wrapper, not a new one.
    auto first = components->Item(1);
    EXPECT_EQ(components->Item(1), first);
    EXPECT_EQ(first->CodeModule()->Parent(), first);

    // Renaming and adding show in the explorer at once.
    first->SetName("Main");
    Module("Extra", "Sub C()\nEnd Sub\n");
    components->AddFile(Path("Extra.bas").string());
    EXPECT_EQ(ExplorerTexts(),
              (std::vector<std::string>{"Project1 (Project1.vbp)", "Forms", "Form1 (Form1.frm)",
                                        "Modules", "Main (Module1.bas)", "Module2 (Module2.bas)",
                                        "Extra (Extra.bas)"}));
    EXPECT_TRUE(Ide().isWindowModified());

    // The designer window: the form's designer block, read-only; Visible and
    // Close act on the real window.
    auto designer = Component("Form1")->DesignerWindow();
    EXPECT_FALSE(designer->Visible());
    designer->SetVisible(true);
    EXPECT_TRUE(designer->Visible());
    ASSERT_FALSE(Ide().Mdi()->subWindowList().isEmpty());
    // Taken as the sub-window just shown by SetVisible(true).
    auto* view = dynamic_cast<QPlainTextEdit*>(Ide().Mdi()->subWindowList().last()->widget());
    ASSERT_TRUE(view);
    EXPECT_TRUE(view->isReadOnly());
    // Only the designer block up to its End is shown. The Attribute line and code are left out.
    EXPECT_EQ(view->toPlainText().toStdString(),
              "VERSION 5.00\nBegin VB.Form Form1\n   Caption = \"'not a comment\"\nEnd\n");
    designer->Close();
    EXPECT_FALSE(designer->Visible());
    // Asking a module for its designer window raises error 5.
    EXPECT_EQ(ErrorOf([&] { Component("Module2")->DesignerWindow(); }), 5); // a module has none

    // The code pane's window likewise.
    auto code = Component("Module2")->CodeModule()->CodePane()->Window();
    code->SetVisible(true);
    EXPECT_TRUE(code->Visible());
    // Showing a code pane's window makes that pane the VBE's active code pane.
    EXPECT_EQ(Ide().VBE()->ActiveCodePane()->CodeModule(), Component("Module2")->CodeModule());
    code->Close();
    EXPECT_FALSE(code->Visible());
}

} // namespace
} // namespace tnwk::testing
