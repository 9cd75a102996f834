/*
 * Tests the host object model against real files in a temporary folder. A fixture writes a small
 * project with a module, a class, a form and a resource file, plus a form template kept in a
 * separate folder, and opens it as a Workspace. Each test edits through VBComponents, CodeModule,
 * CodePane or a listener, then checks Changes, Diff, Save or SaveTo byte for byte. Edits stay
 * pending until Save or SaveTo writes them, so tests read the disk to see what was written and
 * reopen the result to check that it loads without warnings. Build tests run shell commands set on
 * the project or in an environment variable. Listener tests attach a recorder and compare the
 * calls it hears.
 */
#include "host/Workspace.h"
#include "host/tests/TestUtil.h"
#include "shell/runtime/Err.h"

#include "platform/Process.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace tnwk::host {
namespace {

namespace fs = std::filesystem;
using test::Crlf;
using test::ErrorOf;
using test::TempDir;

// Form template outside the project folder whose Icon line points at its own binary file, so
// adding it under a new file name must copy that binary and rewrite the reference.
const std::string kTemplate = Crlf({
    "VERSION 5.00",
    "Begin VB.Form frmErrMn ",
    "   Icon            =   \"frmErrMn.frx\":0000",
    "End",
    "Attribute VB_Name = \"frmErrMn\"",
    "Option Explicit",
    "Public Sub AddCall(ByVal s As String)",
    "End Sub",
});

const std::string kModule = Crlf({
    "Attribute VB_Name = \"modMain\"",
    "Option Explicit",
    "Private m As Long",
    "Public Sub Main()",
    "    m = 1",
    "End Sub",
});

const std::string kClass = Crlf({
    "VERSION 1.0 CLASS",
    "BEGIN",
    "  MultiUse = -1  'True",
    "END",
    "Attribute VB_Name = \"clsA\"",
    "Public Event Changed()",
    "Public Property Get P() As Long",
    "End Property",
});

// The project's startup form; renaming it must change its Begin line, its VB_Name attribute and
// the Startup key together.
const std::string kForm = Crlf({
    "VERSION 5.00",
    "Begin VB.Form frmMain ",
    "   Caption         =   \"Main\"",
    "End",
    "Attribute VB_Name = \"frmMain\"",
    "Private Sub Form_Load()",
    "End Sub",
});

// Item lines list the module, class, form and resource file in that order, so VBComponents items 1
// to 4 follow it; Module and Class lines carry a name before the semicolon, a Form line only the
// file.
const std::string kVbp = Crlf({
    "Type=Exe",
    "Module=modMain; modMain.bas",
    "Class=clsA; clsA.cls",
    "Form=frmMain.frm",
    "ResFile32=\"App.res\"",
    "Startup=\"frmMain\"",
    "Name=\"Demo\"",
});

// Writes the project under P and the template under tpl in one temporary folder, then opens the
// project; every test builds a fresh fixture, so no state carries over between tests.
struct Fixture {
    TempDir dir;
    fs::path vbp;
    std::unique_ptr<Workspace> ws;

    Fixture() {
        dir.Write("P/modMain.bas", kModule);
        dir.Write("P/clsA.cls", kClass);
        dir.Write("P/frmMain.frm", kForm);
        dir.Write("P/App.res", "RES");
        dir.Write("tpl/frmErrMn.frm", kTemplate);
        // Three bytes with an embedded zero, so the copied binary is compared as bytes and not as
        // a C string.
        dir.Write("tpl/frmErrMn.frx", std::string("\0\1\2", 3));
        vbp = dir.Write("P/Demo.vbp", kVbp);
        ws = Workspace::Open(vbp);
    }
    // Asks the workspace for its active project on each call; with a single project file it is the
    // only project.
    std::shared_ptr<Project> P() const { return ws->ActiveProject(); }
    // Indexes start at 1 and follow the order of the project's item lines.
    std::shared_ptr<vbide::VBComponent> Item(long i) const { return P()->VBComponents()->Item(i); }
};

TEST(AddFile, ChoosesAFreeNameAndAddsOneItemLine) {
    Fixture fx;
    fx.dir.Write("P/frmErrMn.frm", "someone else's form"); // never overwritten
    // The path ends in a backslash separator even off Windows, and AddFile still has to find the
    // file.
    auto c = fx.P()->VBComponents()->AddFile((fx.dir.Path() / "tpl").string() + "\\frmErrMn.frm");
    EXPECT_EQ(c->Name(), "frmErrMn");
    EXPECT_EQ(c->Type(), vbide::vbext_ct_VBForm);
    // Four components from the project file plus the added form.
    EXPECT_EQ(fx.P()->VBComponents()->Count(), 5);
    c->SetName("frmErrMn"); // the support form's installer sets the same name again
    std::string diff = fx.ws->Diff();
    // The new file is shown as created from nothing with all eight template lines added, each
    // keeping its CR LF; the header lines end in a bare LF. The file name is frmErrMn1.frm
    // although the component keeps the name frmErrMn, and setting that name again did not change
    // the file name.
    EXPECT_NE(diff.find("--- /dev/null\n+++ b/frmErrMn1.frm\n@@ -0,0 +1,8 @@\n+VERSION 5.00\r\n"),
              std::string::npos)
        << diff;
    // The binary file is announced in the diff, not shown as text.
    EXPECT_NE(diff.find("Binary file b/frmErrMn1.frx is new"), std::string::npos);
    // The new Form line goes right after the existing Form line and ahead of ResFile32; nothing
    // else in the project file moves.
    EXPECT_NE(diff.find(" Form=frmMain.frm\r\n+Form=frmErrMn1.frm\r\n"), std::string::npos);
    fx.ws->Save();
    EXPECT_EQ(fx.dir.Read("P/frmErrMn.frm"), "someone else's form");
    std::string saved = fx.dir.Read("P/frmErrMn1.frm");
    // The Icon reference inside the saved copy now names the renamed binary file.
    EXPECT_NE(saved.find("\"frmErrMn1.frx\":0000"), std::string::npos) << saved;
    EXPECT_EQ(fx.dir.Read("P/frmErrMn1.frx"), std::string("\0\1\2", 3));
    EXPECT_EQ(fx.dir.Read("P/Demo.vbp"),
              Crlf({"Type=Exe", "Module=modMain; modMain.bas", "Class=clsA; clsA.cls",
                    "Form=frmMain.frm", "Form=frmErrMn1.frm", "ResFile32=\"App.res\"",
                    "Startup=\"frmMain\"", "Name=\"Demo\""}));
    // The template itself is only read, never written.
    EXPECT_EQ(fx.dir.Read("tpl/frmErrMn.frm"), kTemplate);
    // Loaded again, the project holds the form and nothing is left to save.
    auto again = Workspace::Open(fx.vbp);
    EXPECT_TRUE(again->Warnings().empty());
    // Found by component name, which stayed frmErrMn even though its file is frmErrMn1.frm.
    EXPECT_TRUE(again->ActiveProject()->ComponentByName("frmErrMn"));
    EXPECT_TRUE(again->Changes().empty());
}

TEST(AddFile, ModuleLineShapeAndNameConflict) {
    Fixture fx;
    fx.dir.Write("tpl/modExtra.bas",
                 Crlf({"Attribute VB_Name = \"modExtra\"", "Sub X()", "End Sub"}));
    fx.P()->AddFile((fx.dir.Path() / "tpl/modExtra.bas").string());
    // Takes the pending project file text from Changes, before any save, by matching the file
    // name.
    std::string vbp;
    for (const auto& ch : fx.ws->Changes())
        if (ch.File.filename() == "Demo.vbp") vbp = ch.After;
    // A Module line gets the name, a semicolon and a space, then the file name, and lands after
    // the last existing item line.
    EXPECT_NE(vbp.find("Form=frmMain.frm\r\nModule=modExtra; modExtra.bas\r\n"), std::string::npos);
    // Adding the same module a second time raises error 5 rather than picking a numbered name as
    // for a taken file.
    EXPECT_EQ(ErrorOf([&] { fx.P()->AddFile((fx.dir.Path() / "tpl/modExtra.bas").string()); }), 5);
    // A source file that does not exist raises error 53.
    EXPECT_EQ(ErrorOf([&] { fx.P()->AddFile((fx.dir.Path() / "tpl/none.bas").string()); }), 53);
}

TEST(Rename, UpdatesAttributeDesignerLineAndProjectFile) {
    Fixture fx;
    // Item 2 is the class and item 3 the form, following the project file's order.
    fx.Item(2)->SetName("clsB");
    fx.Item(3)->SetName("frmStart");
    // A name that starts with a digit raises error 380.
    EXPECT_EQ(ErrorOf([&] { fx.Item(1)->SetName("1bad"); }), 380);
    // The form's new name in other letter case raises error 5, so names are compared without
    // regard to case.
    EXPECT_EQ(ErrorOf([&] { fx.Item(1)->SetName("FRMSTART"); }), 5);
    fx.ws->Save();
    EXPECT_NE(fx.dir.Read("P/clsA.cls").find("Attribute VB_Name = \"clsB\"\r\n"),
              std::string::npos);
    std::string form = fx.dir.Read("P/frmMain.frm");
    EXPECT_NE(form.find("Begin VB.Form frmStart \r\n"), std::string::npos);
    EXPECT_NE(form.find("Attribute VB_Name = \"frmStart\"\r\n"), std::string::npos);
    std::string vbp = fx.dir.Read("P/Demo.vbp");
    // Only the name before the semicolon changes; the file keeps its name on disk.
    EXPECT_NE(vbp.find("Class=clsB; clsA.cls\r\n"), std::string::npos);
    // Startup follows the form's new name.
    EXPECT_NE(vbp.find("Startup=\"frmStart\"\r\n"), std::string::npos);
    // Components that were not renamed are written back unchanged.
    EXPECT_EQ(fx.dir.Read("P/modMain.bas"), kModule);
}

TEST(Save, WritesOnlyChangedFilesAndDiffShowsTheEdit) {
    Fixture fx;
    auto code = fx.Item(1)->CodeModule();
    // Returns 3, the Sub Main line, so the insert goes in at 4 and the old m = 1 line moves down
    // to 5, where ReplaceLine labels it.
    long body = code->ProcBodyLine("Main", vbide::vbext_pk_Proc);
    code->InsertLines(body + 1, "    On Error GoTo ErrorHandler");
    code->ReplaceLine(body + 2, "1:     m = 1");
    std::string diff = fx.ws->Diff();
    // The bytes as they are, CR LF kept: a diff that git apply and patch take.
    EXPECT_EQ(diff, "--- a/modMain.bas\n+++ b/modMain.bas\n@@ -2,5 +2,6 @@\n Option Explicit\r\n"
                    " Private m As Long\r\n Public Sub Main()\r\n-    m = 1\r\n+    On Error GoTo "
                    "ErrorHandler\r\n+1:     m = 1\r\n End Sub\r\n");
    // Save returns the paths it wrote, here only the edited module.
    auto written = fx.ws->Save();
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0].filename(), "modMain.bas");
    EXPECT_EQ(
        fx.dir.Read("P/modMain.bas"),
        Crlf({"Attribute VB_Name = \"modMain\"", "Option Explicit", "Private m As Long",
              "Public Sub Main()", "    On Error GoTo ErrorHandler", "1:     m = 1", "End Sub"}));
    // After a save, the saved text is the new baseline, so nothing is pending and the diff is
    // empty.
    EXPECT_TRUE(fx.ws->Changes().empty());
    EXPECT_EQ(fx.ws->Diff(), "");
}

TEST(Save, FailureNamesTheFileAndLeavesNoTemporaryFile) {
    Fixture fx;
    // One edit so the module needs saving.
    fx.Item(1)->CodeModule()->InsertLines(1, "' x");
    // Deleting the file and putting a non-empty folder of the same name in its place makes the
    // final move fail.
    fs::remove(fx.dir / "P/modMain.bas");
    fs::create_directories(fx.dir / "P/modMain.bas/inside"); // rename over it must fail
    std::string text;
    // Error 75, with a message that names the file.
    EXPECT_EQ(ErrorOf([&] { fx.ws->Save(); }, &text), 75);
    EXPECT_NE(text.find("modMain.bas"), std::string::npos) << text;
    // The folder standing in the file's place is left as it was.
    EXPECT_TRUE(fs::is_directory(fx.dir / "P/modMain.bas/inside"));
    // Save writes each file to a temporary name containing .tnwk- before moving it into place;
    // none may be left behind after a failure.
    for (const auto& e : fs::directory_iterator(fx.dir / "P"))
        EXPECT_EQ(e.path().filename().string().find(".tnwk-"), std::string::npos) << e.path();
}

// Both components need saving. The class's folder is removed, so the class cannot be written. The
// save fails before any file is moved into place, and the module on disk keeps its old text.
TEST(Save, AFailureBeforeAnyFileIsReplacedLeavesEveryFileAsItWas) {
    TempDir dir;
    dir.Write("P/modMain.bas", kModule);
    dir.Write("P/Sub/clsA.cls", kClass);
    // The class path names a subfolder with a backslash separator.
    auto vbp = dir.Write("P/Demo.vbp", Crlf({"Type=Exe", "Module=modMain; modMain.bas",
                                             "Class=clsA; Sub\\clsA.cls", "Name=\"Demo\""}));
    auto ws = Workspace::Open(vbp);
    auto items = ws->ActiveProject()->VBComponents();
    items->Item(1)->CodeModule()->InsertLines(1, "' x");
    items->Item(2)->CodeModule()->InsertLines(1, "' y");
    // Removing the whole subfolder leaves nowhere to write the class's temporary file.
    fs::remove_all(dir / "P/Sub"); // the class's file cannot be written
    std::string text;
    EXPECT_EQ(ErrorOf([&] { ws->Save(); }, &text), 75);
    EXPECT_NE(text.find("clsA.cls"), std::string::npos) << text;
    EXPECT_EQ(dir.Read("P/modMain.bas"), kModule); // written before the failure, not moved in
    for (const auto& e : fs::directory_iterator(dir / "P"))
        EXPECT_EQ(e.path().filename().string().find(".tnwk-"), std::string::npos) << e.path();
}

// The copy keeps the layout of all files relative to their common folder, App beside Shared, so
// the project file's relative path still reaches the shared module and is copied unchanged.
TEST(SaveTo, CopiesTheProjectWithItsRelativePaths) {
    TempDir dir;
    dir.Write("src/App/App.vbp", Crlf({"Type=Exe", "Form=f.frm", "Module=s; ..\\Shared\\s.bas"}));
    dir.Write("src/App/f.frm", kForm);
    dir.Write("src/App/f.frx", "BIN");
    dir.Write("src/Shared/s.bas", Crlf({"Attribute VB_Name = \"s\"", "Sub S()", "End Sub"}));
    auto ws = Workspace::Open(dir / "src/App/App.vbp");
    // Components indexes from 0, so [1] is the shared module named on the second item line.
    ws->ActiveProject()->Components()[1]->CodeModule()->InsertLines(1, "' edited");
    ws->SaveTo(dir / "out");
    EXPECT_EQ(dir.Read("out/App/App.vbp"), dir.Read("src/App/App.vbp"));
    // The form's binary file is copied along with the form although no item line names it.
    EXPECT_EQ(dir.Read("out/App/f.frx"), "BIN");
    EXPECT_EQ(dir.Read("out/Shared/s.bas"),
              Crlf({"Attribute VB_Name = \"s\"", "' edited", "Sub S()", "End Sub"}));
    // The edit goes only to the copy; the source file keeps its text.
    EXPECT_EQ(dir.Read("src/Shared/s.bas"),
              Crlf({"Attribute VB_Name = \"s\"", "Sub S()", "End Sub"}));
    // Reopening the copy checks that every path in it resolves.
    auto copy = Workspace::Open(dir / "out/App/App.vbp");
    EXPECT_TRUE(copy->Warnings().empty());
    EXPECT_EQ(copy->ActiveProject()->Components().size(), 2u);
}

// Every item line of a copy's project names the file the copy wrote, inside
// the copy: the user's own text where it reaches that file from there, the
// shortest relative path where it would leave the copy (and read the sources).
TEST(SaveTo, EveryItemLineNamesTheCopysOwnFile) {
    struct Case {
        const char* Item;   // the project's second line
        const char* File;   // where the file lies, below Componentes/
        const char* InCopy; // the copy's second line
    };
    // The project lies in Componentes, and in the copy out takes that folder's place. A spelling
    // that leaves and comes back through ..\Componentes would reach the source folder, so it
    // becomes the shortest relative path. Paths that stay inside keep the user's spelling: .\,
    // sub\..\sub, a different letter case, and quotes with the spaces before them.
    const Case cases[] = {
        {"Form=..\\Componentes\\FormsBusca\\Grid.frm", "FormsBusca/Grid.frm",
         "Form=FormsBusca\\Grid.frm"},
        {"Module=m; ..\\COMPONENTES\\sub\\m.bas", "sub/m.bas", "Module=m; sub\\m.bas"},
        {"Module=m; .\\m.bas", "m.bas", "Module=m; .\\m.bas"},
        {"Module=m; sub\\..\\sub\\m.bas", "sub/m.bas", "Module=m; sub\\..\\sub\\m.bas"},
        {"Module=m; SUB\\M.BAS", "sub/m.bas", "Module=m; SUB\\M.BAS"},
        {"Module=m;  \"..\\Componentes\\m.bas\"", "m.bas", "Module=m;  \"m.bas\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Item);
        TempDir dir;
        // Form lines get form text so they load as forms; every other case is a module.
        const bool isForm = std::string(c.Item).rfind("Form=", 0) == 0;
        dir.Write(std::string("Componentes/") + c.File, isForm ? kForm : kModule);
        dir.Write("Componentes/App.vbp", Crlf({"Type=Exe", c.Item, "Name=\"App\""}));
        auto ws = Workspace::Open(dir / "Componentes/App.vbp");
        // The source project has to load cleanly, or the case would test nothing.
        ASSERT_TRUE(ws->Warnings().empty()) << ws->Warnings()[0];
        auto module = ws->ActiveProject()->Components()[0]->CodeModule();
        // Appends after the last line, so each case has a file the copy must write.
        module->InsertLines(module->CountOfLines() + 1, "' edited");
        ws->SaveTo(dir / "out");
        EXPECT_EQ(dir.Read("out/App.vbp"), Crlf({"Type=Exe", c.InCopy, "Name=\"App\""}));
        auto copy = Workspace::Open(dir / "out/App.vbp");
        ASSERT_TRUE(copy->Warnings().empty()) << copy->Warnings()[0];
        const auto& file = copy->ActiveProject()->Components()[0]->File();
        // Compares file identities rather than path strings, since the path a reopened copy
        // resolves can differ in letter case or in .. segments.
        EXPECT_EQ(platform::IdOf(file), platform::IdOf(dir / "out" / c.File)) << file;
        EXPECT_NE(TempDir::ReadFile(file).find("' edited"), std::string::npos);
    }
}

// Two projects of a group that name one file by different paths share one
// copy of it, and the group's lines name the copies of its projects.
TEST(SaveTo, AGroupsProjectsShareTheOneCopyOfAFile) {
    TempDir dir;
    dir.Write("G/Shared/m.bas", kModule);
    // Another name for the folder where the system allows one (not under Wine).
    std::error_code noLink;
    // The error is kept rather than thrown, so the test still runs where links cannot be made;
    // noLink then holds the failure.
    fs::create_directory_symlink("Shared", dir / "G/Alias", noLink);
    dir.Write("G/A/A.vbp", Crlf({"Type=Exe", "Module=m; ..\\Shared\\m.bas"}));
    // Without a link, B reaches the same file through other letter case; with one, through the
    // linked folder.
    dir.Write("G/B/B.vbp", Crlf({"Type=Exe", noLink ? "Module=m; ..\\SHARED\\M.BAS"
                                                    : "Module=m; ..\\Alias\\M.BAS"}));
    dir.Write("G/G.vbg",
              Crlf({"VBGROUP 5.0", "StartupProject=A\\A.vbp", "Project=..\\G\\B\\B.vbp"}));
    auto ws = Workspace::Open(dir / "G/G.vbg");
    ASSERT_TRUE(ws->Warnings().empty()) << ws->Warnings()[0];
    ws->ActiveProject()->Components()[0]->CodeModule()->InsertLines(1, "' edited");
    ws->SaveTo(dir / "out");
    // A's line already reaches out/Shared/m.bas and stays as written.
    EXPECT_EQ(dir.Read("out/A/A.vbp"), Crlf({"Type=Exe", "Module=m; ..\\Shared\\m.bas"}));
    // A spelling that reaches the copy's file stays; the other name did not.
    EXPECT_EQ(dir.Read("out/B/B.vbp"), Crlf({"Type=Exe", noLink ? "Module=m; ..\\SHARED\\M.BAS"
                                                                : "Module=m; ..\\Shared\\m.bas"}));
    // The group's Project line is rewritten to the shortest path from the copied group file, so
    // ..\G\B\B.vbp becomes B\B.vbp; StartupProject already reached its copy and stays.
    EXPECT_EQ(dir.Read("out/G.vbg"),
              Crlf({"VBGROUP 5.0", "StartupProject=A\\A.vbp", "Project=B\\B.vbp"}));
    // The linked folder is followed, not copied as a second folder.
    EXPECT_FALSE(fs::exists(dir / "out/Alias"));
    auto copy = Workspace::Open(dir / "out/G.vbg");
    ASSERT_EQ(copy->Projects().size(), 2u);
    // Both projects resolve to the one copied file, so A's edit is what each of them loads.
    for (const auto& p : copy->Projects())
        EXPECT_EQ(platform::IdOf(p->Components()[0]->File()),
                  platform::IdOf(dir / "out/Shared/m.bas"));
    EXPECT_NE(dir.Read("out/Shared/m.bas").find("' edited"), std::string::npos);
}

TEST(Build, RunsTheConfiguredCommand) {
    Fixture fx;
    // With no command set on the project or in the environment, building raises error 5 with a
    // message that starts by saying so.
    platform::UnsetEnv("TNWK_BUILD_COMMAND");
    std::string text;
    EXPECT_EQ(ErrorOf([&] { fx.P()->MakeCompiledFile(); }, &text), 5);
    EXPECT_EQ(text.rfind("No build command is configured", 0), 0u) << text;
    // The project path is quoted for the shell, whatever it holds.
#ifdef _WIN32
    fx.P()->SetBuildCommand("copy /y {project} \"" + (fx.dir.Path() / "built").string() + "\"");
#else
    // {project} is replaced by the project file's path quoted for the shell; the command writes
    // that path to built, so the test can compare it.
    fx.P()->SetBuildCommand("test -f {project} && printf '%s' {project} > " +
                            (fx.dir.Path() / "built").string());
#endif
    // The build saves pending edits before it runs the command, as the module read afterwards
    // shows.
    fx.Item(1)->CodeModule()->InsertLines(1, "' saved before building");
    EXPECT_EQ(ErrorOf([&] { fx.P()->MakeCompiledFile(); }), 0);
#ifdef _WIN32
    EXPECT_EQ(fx.dir.Read("built"), fx.dir.Read("P/Demo.vbp"));
#else
    EXPECT_EQ(fx.dir.Read("built"), fx.vbp.string());
#endif
    EXPECT_NE(fx.dir.Read("P/modMain.bas").find("' saved before building"), std::string::npos);
    // A nonzero exit status raises error 5, and the message gives the status.
    fx.P()->SetBuildCommand("exit 3");
    EXPECT_EQ(ErrorOf([&] { fx.P()->MakeCompiledFile(); }, &text), 5);
    EXPECT_NE(text.find("exit status 3"), std::string::npos) << text;
    // From the environment, with a project path that needs quoting.
    TempDir odd;
    // An apostrophe, a space and a dollar sign in the path: unquoted, the shell would split or
    // expand it and test -f would fail.
    auto vbp = odd.Write("it's a $dir/P.vbp", Crlf({"Type=Exe"}));
#ifdef _WIN32
    platform::SetEnv("TNWK_BUILD_COMMAND", "if exist {project} (exit 0) else (exit 1)");
#else
    // The environment command is used when the project sets none; it succeeds only if the quoted
    // path reaches the file.
    platform::SetEnv("TNWK_BUILD_COMMAND", "test -f {project}");
#endif
    auto ws = Workspace::Open(vbp);
    EXPECT_EQ(ErrorOf([&] { ws->ActiveProject()->MakeCompiledFile(); }), 0);
    // Cleared so later tests start without it.
    platform::UnsetEnv("TNWK_BUILD_COMMAND");
}

TEST(ObjectModel, ComponentsPanesAndDesigners) {
    Fixture fx;
    auto module = fx.Item(1);
    auto form = fx.Item(3);
    // A module has no designer, and asking for one raises error 5.
    EXPECT_EQ(ErrorOf([&] { module->DesignerWindow(); }), 5);
    auto designer = form->DesignerWindow();
    designer->SetVisible(true);
    // Visibility set through one handle is seen through a later DesignerWindow call.
    EXPECT_TRUE(form->DesignerWindow()->Visible());
    designer->Close();
    EXPECT_FALSE(designer->Visible());
    EXPECT_EQ(fx.Item(4)->CodeModule(), nullptr); // the resource file
    auto code = module->CodeModule();
    // Parent and CodePane's CodeModule lead back to the very objects they came from, compared as
    // pointers.
    EXPECT_EQ(code->Parent(), module);
    auto pane = code->CodePane();
    EXPECT_EQ(pane->CodeModule(), code);
    // Start line, start column, end line, end column, read back unchanged.
    pane->SetSelection(5, 2, 5, 4);
    long a = 0, b = 0, c = 0, d = 0;
    pane->GetSelection(a, b, c, d);
    EXPECT_EQ(std::vector<long>({a, b, c, d}), std::vector<long>({5, 2, 5, 4}));
    // An unknown name and a known name asked for the wrong kind both raise error 35, while a kind
    // value outside the enum raises error 5.
    EXPECT_EQ(ErrorOf([&] { code->ProcBodyLine("Nope", vbide::vbext_pk_Proc); }), 35);
    EXPECT_EQ(ErrorOf([&] { code->ProcBodyLine("Main", vbide::vbext_pk_Get); }), 35);
    EXPECT_EQ(ErrorOf([&] { code->ProcStartLine("Main", static_cast<vbide::vbext_ProcKind>(7)); }),
              5);
    EXPECT_EQ(vbide::Engine(*code).ProcDeclarationEndLine("Main", vbide::vbext_pk_Proc), 3);
    auto members = fx.Item(2)->CodeModule()->Members();
    ASSERT_EQ(members->Count(), 2);
    EXPECT_EQ(members->Item(1)->Name(), "Changed");
    EXPECT_EQ(members->Item(1)->Type(), vbide::vbext_mt_Event);
    EXPECT_EQ(members->Item(2)->Type(), vbide::vbext_mt_Property);
    EXPECT_EQ(members->Item(2)->CodeLocation(), 2);
    fx.Item(2)->CodeModule()->InsertLines(2, "' moved");
    EXPECT_EQ(members->Item(2)->CodeLocation(), 3); // procedures follow the edits
    // An index past the two members raises error 9.
    EXPECT_EQ(ErrorOf([&] { members->Item(3); }), 9);
}

TEST(ObjectModel, HasProcAnswersWhereProcBodyLineDoesNotRaise) {
    Fixture fx;
    auto module = fx.Item(1)->CodeModule();
    // A Declare line gives a name that HasProc and ProcBodyLine must judge alike.
    module->InsertLines(3, "Private Declare Function GetTickCount Lib \"kernel32\" () As Long");
    auto cls = fx.Item(2)->CodeModule();
    struct Case {
        std::shared_ptr<vbide::CodeModule> code;
        const char* name;
        long kind;
    };
    // Covers letter case, a wrong kind, an unknown name, a Declare, kind values outside the enum
    // (7 and -1), a Get-only property asked for Let or Proc, and an event.
    const std::vector<Case> cases = {
        {module, "Main", vbide::vbext_pk_Proc},
        {module, "main", vbide::vbext_pk_Proc},
        {module, "Main", vbide::vbext_pk_Get},
        {module, "Nope", vbide::vbext_pk_Proc},
        {module, "GetTickCount", vbide::vbext_pk_Proc},
        {module, "Main", 7},
        {module, "Main", -1},
        {cls, "P", vbide::vbext_pk_Get},
        {cls, "P", vbide::vbext_pk_Let},
        {cls, "P", vbide::vbext_pk_Proc},
        {cls, "Changed", vbide::vbext_pk_Proc},
    };
    // The expected answer comes from ProcBodyLine itself, so HasProc must be true exactly when
    // ProcBodyLine returns without raising VBError.
    for (const Case& c : cases) {
        const auto kind = static_cast<vbide::vbext_ProcKind>(c.kind);
        bool answers = true;
        try {
            c.code->ProcBodyLine(c.name, kind);
        } catch (const VBError&) {
            answers = false;
        }
        EXPECT_EQ(vbide::Engine(*c.code).HasProc(c.name, kind), answers)
            << c.name << " kind " << c.kind;
    }
}

TEST(ObjectModel, TheTerminalEnvironmentHasNoWindowsOrBars) {
    // A HostVBE built on its own has none of these and returns null for each.
    HostVBE vbe;
    EXPECT_EQ(vbe.ActiveVBProject(), nullptr);
    EXPECT_EQ(vbe.ActiveCodePane(), nullptr);
    EXPECT_EQ(vbe.CommandBars(), nullptr);
    EXPECT_EQ(vbe.Events(), nullptr);
    EXPECT_EQ(vbe.Addins(), nullptr);
    EXPECT_EQ(vbe.Windows(), nullptr);
}

TEST(RoundTrip, DoubleByteTextSurvivesEdits) {
    TempDir dir;
    // Shift-JIS text whose second bytes include a backslash and an underscore.
    const std::string sjis = "\x95\x5C\x83\x5F";
    const std::string body = Crlf(
        {"Attribute VB_Name = \"m\"", "Sub A()", "    s = \"" + sjis + "\" ' " + sjis, "End Sub"});
    dir.Write("m.bas", body);
    auto vbp = dir.Write("P.vbp", Crlf({"Type=Exe", "Module=m; m.bas"}));
    Workspace::Options o;
    // Decoded with cp932, the trailing bytes stay part of their characters, so the line is not
    // read as continued and procedure A still counts three lines.
    o.CodePage = "cp932";
    auto ws = Workspace::Open(vbp, o);
    // Opening alone must not change the text.
    EXPECT_TRUE(ws->Changes().empty());
    auto code = ws->ActiveProject()->Components()[0]->CodeModule();
    EXPECT_EQ(code->ProcCountLines("A", vbide::vbext_pk_Proc), 3);
    code->InsertLines(2, "    On Error GoTo 0");
    ws->Save();
    // The new line goes in, and the double-byte line comes back byte for byte.
    EXPECT_EQ(dir.Read("m.bas"),
              Crlf({"Attribute VB_Name = \"m\"", "Sub A()", "    On Error GoTo 0",
                    "    s = \"" + sjis + "\" ' " + sjis, "End Sub"}));
}

} // namespace
} // namespace tnwk::host

namespace tnwk::host {
namespace {

// Writes down what it hears, one line each.
struct Recorder : ProjectListener {
    // One entry per call, in the order the calls came.
    std::vector<std::string> Heard;
    void WillChange(HostCodeModule&) override { Heard.push_back("will change"); }
    void WillAddComponent(Project&) override { Heard.push_back("will add"); }
    void LinesReplaced(HostCodeModule&, long start, long oldCount, long newCount) override {
        Heard.push_back("lines " + std::to_string(start) + " " + std::to_string(oldCount) + "->" +
                        std::to_string(newCount));
    }
    void ComponentAdded(Component& c) override { Heard.push_back("added " + c.Name()); }
    void ComponentRenamed(Component& c) override { Heard.push_back("renamed " + c.Name()); }
    void ProjectSaved(Project&) override { Heard.push_back("saved"); }
    // Returning its own windows makes the project hand these out in place of its own.
    std::shared_ptr<vbide::Window> CodeWindow(Component&) override { return code; }
    std::shared_ptr<vbide::Window> DesignerWindow(Component&) override { return designer; }
    void SelectionSet(HostCodePane&) override { Heard.push_back("selection"); }
    std::shared_ptr<vbide::Window> code = std::make_shared<HostWindow>("listener's code");
    std::shared_ptr<vbide::Window> designer = std::make_shared<HostWindow>("listener's form");
};

TEST(Listener, HearsEveryWriteThroughTheObjectModelAndNoneOfItsOwn) {
    using Module = std::shared_ptr<HostCodeModule>;
    struct Case {
        const char* what;
        std::function<void(Fixture&, const Module&, const std::shared_ptr<const void>&)> act;
        std::vector<std::string> heard;
    };
    const std::vector<Case> cases = {
        {"insert",
         [](Fixture&, const Module& m, auto&) { m->InsertLines(2, "a\r\nb"); },
         {"will change", "lines 2 0->2"}},
        {"delete",
         [](Fixture&, const Module& m, auto&) { m->DeleteLines(2, 2); },
         {"will change", "lines 2 2->0"}},
        {"replace",
         [](Fixture&, const Module& m, auto&) { m->ReplaceLine(1, "' x"); },
         {"will change", "lines 1 1->1"}},
        {"restore",
         [](Fixture&, const Module& m, const std::shared_ptr<const void>& point) {
             m->EditorReplaceLines(1, 1, {"' typed", "' more"});
             // Restoring the checkpoint replaces all six lines with the five it recorded.
             m->Restore(point);
         },
         {"will change", "lines 1 6->5"}},
        {"rename",
         [](Fixture& fx, const Module&, auto&) { fx.Item(1)->SetName("modOther"); },
         {"renamed modOther"}},
        {"same name",
         [](Fixture& fx, const Module&, auto&) { fx.Item(1)->SetName("modMain"); },
         {}},
        {"add",
         [](Fixture& fx, const Module&, auto&) {
             fx.P()->VBComponents()->AddFile((fx.dir.Path() / "tpl/frmErrMn.frm").string());
         },
         {"will add", "added frmErrMn"}},
        {"selection",
         [](Fixture&, const Module& m, auto&) { m->CodePane()->SetSelection(2, 1, 2, 1); },
         {"selection"}},
        {"the listener's own cursor",
         [](Fixture&, const Module& m, auto&) { m->Pane()->EditorSelection(2, 1, 2, 1); },
         {}},
        {"a failed build saves first",
         [](Fixture& fx, const Module&, auto&) {
             fx.P()->SetBuildCommand("exit 3");
             // Exit status 3 makes the build fail, but the save before it is heard.
             EXPECT_EQ(ErrorOf([&] { fx.P()->MakeCompiledFile(); }), 5);
         },
         {"saved"}},
    };
    for (const Case& c : cases) {
        Fixture fx;
        // Cast to reach Checkpoint, Restore and the Editor methods, which the generic CodeModule
        // does not offer.
        const auto m = std::static_pointer_cast<HostCodeModule>(fx.Item(1)->CodeModule());
        // Taken before the listener is attached, so taking it is not heard.
        const auto point = m->Checkpoint();
        Recorder heard;
        // Attached only after setup, so the fixture's own loading is never heard.
        fx.P()->SetListener(&heard);
        c.act(fx, m, point);
        EXPECT_EQ(heard.Heard, c.heard) << c.what;
    }
}

TEST(Listener, ShowsItsOwnWindows) {
    Fixture fx;
    Recorder listener;
    // Without a listener, the project returns a window of its own.
    EXPECT_NE(fx.Item(3)->DesignerWindow(), listener.designer);
    fx.P()->SetListener(&listener);
    EXPECT_EQ(fx.Item(3)->DesignerWindow(), listener.designer);
    EXPECT_EQ(fx.Item(1)->CodeModule()->CodePane()->Window(), listener.code);
    // A listener does not give a module a designer; asking still raises error 5.
    EXPECT_EQ(ErrorOf([&] { fx.Item(1)->DesignerWindow(); }), 5);
}

} // namespace
} // namespace tnwk::host
