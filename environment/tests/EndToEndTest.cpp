// tnwk-ide with the Tarnwick Add-In from start to end, as a user drives it:
// InsertAll on a project with its code window open, the counts, Cancel in the
// middle of a run on a larger project, saving, and unloading and loading the
// add-in with its settings kept; on a big project, the event loop running
// while it is read and while InsertAll runs.
#include "environment/tests/AddInFixture.h"

#include "environment/AddInManager.h"
#include "forms/QtBridge.h"
#include "forms/testing/Keys.h"
#include "util/modUtil.h"

#include <QApplication>
#include <QDockWidget>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>

#include <map>
#include <set>

namespace tnwk::testing {
namespace {

// The search restarts one past each match, so overlapping matches are counted too.
size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// Each procedure that has the add-in's handler carries this marker, so counting it gives the
// number of procedures handled.
constexpr const char* kHandlerMarker = "<<BEGIN_ERRORHANDLER_INS_LOC";

class EndToEnd : public AddInTest {
protected:
    // A click on a widget as the mouse makes it, delivered by the event loop.
    static void PostClick(QWidget* w) {
        // Press and release are posted, not sent, so they arrive only when an event loop runs, for
        // example in the DoEvents of a running command.
        const QPointF at(w->width() / 2.0, w->height() / 2.0);
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
            QCoreApplication::postEvent(
                w, new QMouseEvent(type, at, w->mapToGlobal(at), Qt::LeftButton,
                                   type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                                   Qt::NoModifier));
    }
    // Clicks the add-in's toolbar button with this tool tip, with the mouse.
    void ClickCommand(const QString& tip) {
        // The button is found by its tool tip and clicked with the mouse on its own widget. If no
        // tool tip matches, the test fails.
        QToolBar* bar = WidgetOf(Main().tbrMain)->findChild<QToolBar*>();
        ASSERT_NE(bar, nullptr);
        for (QAction* a : bar->actions())
            if (a->toolTip() == tip)
                return QTest::mouseClick(bar->widgetForAction(a), Qt::LeftButton);
        ADD_FAILURE() << "no button " << tip.toStdString();
    }
    std::vector<std::string> InfoValues() {
        std::vector<std::string> v;
        // Rows count from 1; SubItem(1) is the second column, the value of each row.
        for (long i = 1; i <= Info().lvwMain.ItemCount(); ++i)
            v.push_back(Info().lvwMain.Item(i).SubItem(1));
        return v;
    }
};

// The help viewer is found among all widgets by the "Help - " prefix of its title; nullptr when
// none is open.
QTextBrowser* HelpViewer() {
    for (QWidget* w : QApplication::allWidgets())
        if (auto* b = qobject_cast<QTextBrowser*>(w); b && b->windowTitle().startsWith("Help - "))
            return b;
    return nullptr;
}

// Lets the command's return reach the environment (a queued step).
bool WaitForChanges(ide::MainWindow& ide) {
    // The dock becomes visible only once the command's result has reached the IDE; after 5 s the
    // wait gives up.
    return QTest::qWaitFor([&] { return ide.ChangesDock()->isVisible(); }, 5000);
}

std::vector<std::string> ListedFiles(ide::MainWindow& ide) {
    std::vector<std::string> out;
    QTreeWidget* files = ide.Changes()->Files();
    for (int i = 0; i < files->topLevelItemCount(); ++i)
        out.push_back(files->topLevelItem(i)->text(0).toStdString());
    return out;
}

// The example is copied under a folder named Ledger. original keeps each file's copied bytes by
// its path in that folder, to compare after saving.
TEST_F(EndToEnd, TheChangesWindowListsEveryChangeAndRevertsOneFileBeforeSaving) {
    const fs::path example = fs::path(std::getenv("TNWK_HOME")) / "examples" / "Ledger";
    // In a folder of its name: its project file reaches a form through it.
    fs::copy(example, Path("Ledger"), fs::copy_options::recursive);
    std::map<std::string, std::string> original; // by path below the project's folder
    for (const auto& entry : fs::recursive_directory_iterator(example))
        if (entry.is_regular_file()) {
            const std::string name = entry.path().lexically_relative(example).generic_string();
            original[name] = Read("Ledger/" + name);
        }
    Open("Ledger/Ledger.vbp");
    StartUp();
    Ide().activateWindow();
    Main().tbrMain.Button("InsertAll").PerformClick();
    // Nothing in Reports->Shown means the command ran without showing an error report.
    ASSERT_TRUE(Reports->Shown.empty());
    ASSERT_TRUE(WaitForChanges(Ide()));

    const std::vector<std::string> listed = ListedFiles(Ide());
    ASSERT_GE(listed.size(), 3u);
    EXPECT_NE(std::find(listed.begin(), listed.end(), "frmErrMn.frm (new)"), listed.end());
    // The status bar: the procedures and the files of the command.
    const std::string status = Ide().statusBar()->currentMessage().toStdString();
    // The status line is made of the report's count of changed procedures and the number of rows
    // in the file list.
    EXPECT_EQ(status, std::to_string(Main().LastReport().ProceduresChanged) + " procedures in " +
                          std::to_string(listed.size()) + " files changed")
        << status;
    EXPECT_GT(Main().LastReport().ProceduresChanged, 10);

    // Each file's change as a diff.
    ASSERT_TRUE(Ide().Changes()->SelectFile(Path("Ledger/modMain.bas")));
    const std::string diff = Ide().Changes()->Diff()->toPlainText().toStdString();
    // A unified diff headed with the module's name, and a line that adds the handler's marker.
    EXPECT_NE(diff.find("--- a/modMain.bas\n+++ b/modMain.bas\n@@ "), std::string::npos) << diff;
    EXPECT_NE(diff.find(std::string("+") + "'" + kHandlerMarker), std::string::npos) << diff;

    // Revert clsAccount.cls from the keyboard: its row, then the Revert File button.
    Ide().Changes()->Files()->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), Ide().Changes()->Files());
    Press(Qt::Key_Home);
    // Home goes to the first row, then Down until clsAccount.cls is selected. The loop is bounded
    // by the number of rows, so it ends even if that file is not listed.
    for (size_t i = 0;
         i < listed.size() && Ide().Changes()->SelectedFile().filename() != "clsAccount.cls"; ++i)
        Press(Qt::Key_Down);
    ASSERT_EQ(Ide().Changes()->SelectedFile().filename(), "clsAccount.cls");
    // The focus order asserted next needs three Tabs from the list to reach Revert File.
    for (int i = 0; i < 3; ++i)
        Press(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), Ide().Changes()->RevertFileButton());
    Press(Qt::Key_Space);
    const std::vector<std::string> left = ListedFiles(Ide());
    EXPECT_EQ(left.size(), listed.size() - 1);
    EXPECT_EQ(std::find(left.begin(), left.end(), "clsAccount.cls"), left.end());
    // The marker is gone from the host module, not only from the list.
    EXPECT_EQ(HostText(*Component("clsAccount")->Module()).find(kHandlerMarker), std::string::npos);

    // Save All writes the rest; the reverted file keeps its bytes.
    Ide().Changes()->SaveAllButton()->setFocus();
    Press(Qt::Key_Space);
    EXPECT_FALSE(Ide().isWindowModified());
    EXPECT_EQ(Ide().Changes()->Files()->topLevelItemCount(), 0);
    EXPECT_EQ(Read("Ledger/clsAccount.cls"), original["clsAccount.cls"]);
    for (const auto& [name, bytes] : original) {
        const bool listedBefore = std::find(listed.begin(), listed.end(), name) != listed.end();
        if (name == "clsAccount.cls") continue;
        // Each file other than the reverted one differs on disk exactly when it was listed. Files
        // the command never touched keep their bytes.
        EXPECT_EQ(Read("Ledger/" + name) != bytes, listedBefore) << name;
    }
    EXPECT_TRUE(fs::exists(Path("Ledger/frmErrMn.frm")));
}

// The file list must be wide enough for the whole path, and the toolbar entry's tip changes from
// Hide to Show once the add-in window is hidden.
TEST_F(EndToEnd, TheChangesListShowsWholeNamesAndTheToolbarButtonItsTip) {
    fs::create_directories(Path("Codigo"));
    Write("Codigo/WorldActivitiesAndTheirLongNames.bas",
          "Attribute VB_Name = \"World\"\nSub A()\n    Debug.Print 1\nEnd Sub\n");
    Vbp({"Module=World; Codigo\\WorldActivitiesAndTheirLongNames.bas"});
    Open();
    StartUp();
    QAction* button = Ide().StandardToolBar()->actions().last();
    EXPECT_EQ(button->toolTip(), "Hide Tarnwick Add-In");
    ClickToolbarEntry();
    EXPECT_EQ(button->toolTip(), "Show Tarnwick Add-In");

    Main().tbrMain.Button("InsertAll").PerformClick();
    ASSERT_TRUE(WaitForChanges(Ide()));
    Ide().resize(700, 500);
    QApplication::processEvents();
    QTreeWidget* files = Ide().Changes()->Files();
    const QString name = "Codigo/WorldActivitiesAndTheirLongNames.bas";
    ASSERT_NE(ListedFiles(Ide()), std::vector<std::string>{});
    bool found = false;
    for (int i = 0; i < files->topLevelItemCount(); ++i) {
        if (files->topLevelItem(i)->text(0) != name) continue;
        found = true;
        // The column must be at least as wide as the path's text in the list's font, so no part of
        // the name is cut.
        EXPECT_GE(files->columnWidth(0), files->fontMetrics().horizontalAdvance(name));
    }
    EXPECT_TRUE(found);
}

// Broken has no End Sub, so the command gives one warning. Return on its row opens the module with
// the cursor on the warned line, which is the Sub Broken line.
TEST_F(EndToEnd, AWarningOfTheCommandOpensItsLineInTheCodeWindow) {
    Module("Module1", "Public Sub Fine()\n    Debug.Print 1\nEnd Sub\n\n"
                      "Public Sub Broken()\n    Debug.Print 2\n");
    Vbp({"Module=Module1; Module1.bas"});
    Open();
    StartUp();
    Main().tbrMain.Button("InsertAll").PerformClick();
    ASSERT_TRUE(WaitForChanges(Ide()));
    ASSERT_EQ(Main().LastReport().Warnings.size(), 1u);
    const GenerationWarning& w = Main().LastReport().Warnings[0];
    QListWidget* warnings = Ide().Changes()->Warnings();
    ASSERT_EQ(warnings->count(), 1);
    EXPECT_EQ(warnings->item(0)->text().toStdString(), w.Message);
    EXPECT_NE(Ide().statusBar()->currentMessage().indexOf("1 warning"), -1);

    Ide().activateWindow();
    warnings->setFocus();
    warnings->setCurrentRow(0);
    Press(Qt::Key_Return);
    ide::CodeEditor* editor = Ide().EditorOf(*Component("Module1")->Module());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->textCursor().blockNumber() + 1, w.Line);
    EXPECT_NE(editor->textCursor().block().text().indexOf("Sub Broken"), -1);
}

// Because the template form and class are already in the project, the command adds no files. With
// the one procedure broken, nothing changes, but the warning still shows.
TEST_F(EndToEnd, ACommandThatOnlyWarnedShowsItsWarningsToo) {
    // The support form is there and the one procedure cannot be handled:
    // the command changes nothing and warns.
    fs::copy_file(dir_.Path() / "addin" / "Template" / "frmErrMn.frm", Path("frmErrMn.frm"));
    fs::copy_file(dir_.Path() / "addin" / "Template" / "clsErrMnCall.cls",
                  Path("clsErrMnCall.cls"));
    Module("Module1", "Public Sub Broken()\n    Debug.Print 2\n");
    Vbp({"Form=frmErrMn.frm", "Class=clsErrMnCall; clsErrMnCall.cls",
         "Module=Module1; Module1.bas"});
    Open();
    StartUp();
    QToolBar* bar = WidgetOf(Main().tbrMain)->findChild<QToolBar*>();
    ASSERT_NE(bar, nullptr);
    QWidget* insertAll = nullptr;
    for (QAction* a : bar->actions())
        if (a->toolTip() == "Insert ErrorHandler in Entire Project")
            insertAll = bar->widgetForAction(a);
    ASSERT_NE(insertAll, nullptr);
    QTest::mouseClick(insertAll, Qt::LeftButton);
    ASSERT_TRUE(WaitForChanges(Ide()));
    EXPECT_EQ(Ide().Changes()->Files()->topLevelItemCount(), 0);
    EXPECT_EQ(Ide().Changes()->Warnings()->count(), 1);
    EXPECT_EQ(Ide().statusBar()->currentMessage(), "0 procedures in 0 files changed; 1 warning");
    EXPECT_FALSE(Ide().isWindowModified());
}

// The dialog is made active, then the test waits up to 100 rounds of 10 ms for a focused widget
// before any key is pressed.
TEST_F(EndToEnd, HelpFromTheOptionsDialogOpensAtTheOptions) {
    StartUp();
    // The help file as this system names it (Main wrote the add-in's own form).
    App().HelpFile = ToPosixPath(App().HelpFile);
    bool shown = false;
    QTimer::singleShot(0, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        dialog->activateWindow();
        for (int i = 0; i < 100 && QApplication::focusWidget() == nullptr; ++i)
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        // The tab strip, the two boxes of General, OK, Cancel, then Help.
        for (int i = 0; i < 5; ++i)
            Press(Qt::Key_Tab);
        Press(Qt::Key_Return);
        shown = dialog->isVisible(); // Help leaves the dialog open
        EXPECT_EQ(Ui_().HelpViewerLine(), "THE OPTIONS DIALOG (topic 1201)");
        // The help can be used beside the dialog: a click in it moves its cursor.
        QTextBrowser* help = HelpViewer();
        ASSERT_NE(help, nullptr);
        ASSERT_TRUE(help->isVisible());
        const int before = help->textCursor().position();
        QWidget* top = help->window();
        // The click lands three text lines down in the viewport and is sent to the help's own top
        // window. The cursor moving shows the modal dialog does not block it.
        QTest::mouseClick(
            top->windowHandle(), Qt::LeftButton, {},
            help->viewport()->mapTo(top, QPoint(5, 3 * help->fontMetrics().height())));
        EXPECT_NE(help->textCursor().position(), before);
        // Escape closes the dialog, so PerformClick below returns and the test can go on.
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(dialog, &esc);
    });
    Main().tbrMain.Button("Options").PerformClick();
    EXPECT_TRUE(shown);
}

TEST_F(EndToEnd, F1InTheOptionsDialogOpensItsTopic) {
    StartUp();
    App().HelpFile = ToPosixPath(App().HelpFile);
    // F1 opens topic 1201 while the dialog stays open; after Escape no modal remains.
    WhenModalShows([&] {
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        QWidget* dialog = QApplication::activeModalWidget();
        Press(Qt::Key_F1);
        EXPECT_EQ(Ui_().HelpViewerLine(), "THE OPTIONS DIALOG (topic 1201)");
        EXPECT_TRUE(dialog->isVisible());
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(dialog, &esc);
    });
    Main().tbrMain.Button("Options").PerformClick();
    EXPECT_FALSE(ModalShowing());
}

TEST_F(EndToEnd, ExitEndsTheProgramWithTheHelpOpen) {
    StartUp();
    App().HelpFile = ToPosixPath(App().HelpFile);
    QTimer::singleShot(0, [&] {
        Main().tbrMain.Button("Help").PerformClick();
        ASSERT_NE(HelpViewer(), nullptr);
        ASSERT_TRUE(HelpViewer()->isVisible());
        ChooseMenuItem("&File", "E&xit");
    });
    // The program's own loop: it ends when the last window that counts closes.
    QTimer::singleShot(10000, [] { QApplication::exit(1); });
    EXPECT_EQ(QApplication::exec(), 0);
}

// Module1 has two procedures, so two markers. The class's Property Get and Let are counted as one
// procedure. The saved project file must list the support form with a CRLF line end.
TEST_F(EndToEnd, InsertAllThenSave) {
    Module("Module1", "Option Explicit\n\nPublic Function Twice(ByVal n As Long) As Long\n    "
                      "Twice = n * 2\nEnd Function\n\n"
                      "Public Sub Hello()\n    Debug.Print \"hello\"\nEnd Sub\n");
    Write("Class1.cls",
          "VERSION 1.0 CLASS\nBEGIN\n  MultiUse = -1  'True\nEND\nAttribute VB_Name = \"Class1\"\n"
          "Private m As Long\nPublic Property Get Value() As Long\n    Value = m\nEnd Property\n"
          "Public Property Let Value(ByVal v As Long)\n    m = v\nEnd Property\n");
    Vbp({"Module=Module1; Module1.bas", "Class=Class1; Class1.cls"});
    const std::string classBefore = Read("Class1.cls");
    Open();
    StartUp();
    ide::CodeEditor* editor = Ide().OpenCodeWindow(*Component("Module1"));
    ASSERT_TRUE(editor);

    Main().tbrMain.Button("InsertAll").PerformClick();
    EXPECT_TRUE(Reports->Shown.empty());
    // The open code window shows the inserted code at once.
    const std::string shown = editor->toPlainText().toStdString();
    // The open window already holds both markers, with no reload, and matches the host text.
    EXPECT_EQ(Count(shown, kHandlerMarker), 2u);
    EXPECT_EQ(shown, HostText(*Component("Module1")->Module()));
    EXPECT_TRUE(Ide().isWindowModified());
    // picBase is shown only during a run (BigProject samples the bar only while it is visible) and
    // is hidden again after it.
    EXPECT_FALSE(Main().picBase.Visible());

    // The counts: three procedure kinds in two members of the module and
    // one property; each with the add-in's handler now.
    Main().tbrMain.Button("ProjectInformation").PerformClick();
    ASSERT_TRUE(Objects().winProjectInformation->Visible());
    const auto values = InfoValues();
    EXPECT_EQ(values[0], "3"); // procedures: Twice, Hello, Value
    EXPECT_EQ(values[6], "3"); // with the add-in's handler
    EXPECT_EQ(values[8], "0"); // unprotected
    // The values in rows 3, 4 and 5 must add up to the value in row 2.
    EXPECT_EQ(std::stol(values[3]) + std::stol(values[4]) + std::stol(values[5]),
              std::stol(values[2]));

    ASSERT_TRUE(Ide().SaveProject());
    EXPECT_FALSE(Ide().isWindowModified());
    EXPECT_EQ(Count(Read("Module1.bas"), kHandlerMarker), 2u);
    EXPECT_NE(Read("Class1.cls"), classBefore);
    EXPECT_TRUE(fs::exists(Path("frmErrMn.frm")));
    EXPECT_NE(Read("Project1.vbp").find("Form=frmErrMn.frm\r\n"), std::string::npos);
}

// Module1 also carries the user's typed edit, which cancelling the command has to keep. The
// project file is written here with LF line ends, and after cancel and save it has to stay byte
// for byte as written.
TEST_F(EndToEnd, CancelPutsEveryModuleTheProjectFileAndTheComponentListBack) {
    // Three modules of forty procedures each.
    std::vector<std::string> items;
    for (int m = 1; m <= 3; ++m) {
        std::string code = "Option Explicit\n";
        for (int p = 1; p <= 40; ++p)
            code += "\nSub P" + std::to_string(p) + "()\n    Debug.Print " + std::to_string(p) +
                    "\nEnd Sub\n";
        const std::string name = "Module" + std::to_string(m);
        Module(name, code);
        items.push_back("Module=" + name + "; " + name + ".bas");
    }
    Write("Project1.vbp",
          "Type=Exe\n" + items[0] + "\n" + items[1] + "\n" + items[2] + "\nName=\"Project1\"\n");
    const std::string vbp = Read("Project1.vbp"), second = Read("Module2.bas"),
                      third = Read("Module3.bas");
    Open();
    StartUp();
    // The user's own edit, not saved, comes before the command.
    ide::CodeEditor* editor = Ide().OpenCodeWindow(*Component("Module1"));
    ASSERT_NE(editor, nullptr);
    ActivateWindow(Main());
    Ide().activateWindow();
    editor->setFocus();
    editor->moveCursor(QTextCursor::End);
    ASSERT_EQ(QApplication::focusWidget(), editor);
    // The user's edit goes in before the command, so cancelling must undo only the command's
    // changes and keep this one.
    QTest::keyClicks(QApplication::focusWidget(), "' mine");
    const std::string typed = HostText(*Component("Module1")->Module());
    ASSERT_NE(typed.find("' mine"), std::string::npos);
    ASSERT_TRUE(Ide().isWindowModified());

    // Cancel is clicked while the run waits for events before the 10th
    // member (the bar stands at 9), and the question is answered Yes.
    bool clicked = false;
    Answers = {vbYes};
    // BeforeEvents runs before the run processes events. When the bar reaches 9, the Cancel click
    // is posted once and delivered by that event processing. The queued vbYes answers the stop
    // question.
    Ui_().BeforeEvents = [&] {
        if (clicked || Main().pbrMain.Value() != 9) return;
        clicked = true;
        PostClick(forms::WidgetOf(Main().cmdCancel));
    };
    Main().tbrMain.Button("InsertAll").PerformClick();
    // Removed once the run is over, so later waits no longer call it.
    Ui_().BeforeEvents = nullptr;
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0], "Do you want to stop this task now?");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return Ide().statusBar()->currentMessage().startsWith("Cancelled"); }, 5000))
        << Ide().statusBar()->currentMessage().toStdString();
    EXPECT_EQ(Ide().statusBar()->currentMessage(),
              "Cancelled: every change of the command was undone; the project is as it was");

    // The code as it was, in the host and in the code window; no support form.
    EXPECT_EQ(HostText(*Component("Module1")->Module()), typed);
    EXPECT_EQ(EditorText(*editor), typed);
    // Three components again: the support form and its class added by the command were removed.
    EXPECT_EQ(Ide().Components().size(), 3u);
    const auto explorer =
        Ide().Explorer()->findItems("frmErrMn", Qt::MatchContains | Qt::MatchRecursive);
    EXPECT_TRUE(explorer.isEmpty());
    EXPECT_TRUE(Ide().isWindowModified()); // the user's edit is still unsaved
    // Only the user's own edit to Module1 is left as a change.
    EXPECT_EQ(ListedFiles(Ide()), std::vector<std::string>{"Module1.bas"});
    EXPECT_FALSE(Main().picBase.Visible());
    EXPECT_TRUE(Main().tbrMain.Button("InsertAll").Enabled());

    // Save writes the user's edit and nothing of the command.
    ASSERT_TRUE(Ide().SaveProject());
    EXPECT_EQ(Count(Read("Module1.bas"), kHandlerMarker), 0u);
    EXPECT_NE(Read("Module1.bas").find("' mine"), std::string::npos);
    EXPECT_EQ(Read("Module2.bas"), second);
    EXPECT_EQ(Read("Module3.bas"), third);
    EXPECT_EQ(Read("Project1.vbp"), vbp);
    EXPECT_FALSE(fs::exists(Path("frmErrMn.frm")));

    // The next command adds the support form again, as on a project that never had it.
    Main().tbrMain.Button("InsertAll").PerformClick();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return Ide().statusBar()->currentMessage().endsWith("files changed"); }, 5000));
    // Three modules plus the support form and its call-stack class; each of Module3's forty
    // procedures has its handler.
    EXPECT_EQ(Ide().Components().size(), 5u); // and the form's call-stack class
    EXPECT_EQ(Count(HostText(*Component("Module3")->Module()), kHandlerMarker), 40u);
}

// Module1 has two procedures (A and B) and Module2 has one. The command changes five files: two
// modules, the support form, its class and the project file.
TEST_F(EndToEnd, UndoInACodeWindowTakesTheWholeCommandBackAndTheChangesFollow) {
    Module("Module1", "Sub A()\n    Debug.Print 1\n    Debug.Print 2\nEnd Sub\n\n"
                      "Sub B()\n    Debug.Print 3\nEnd Sub\n");
    Module("Module2", "Sub C()\n    Debug.Print 4\nEnd Sub\n");
    Vbp({"Module=Module1; Module1.bas", "Module=Module2; Module2.bas"});
    const std::string first = Read("Module1.bas");
    Open();
    StartUp();
    ide::CodeEditor* editor = Ide().OpenCodeWindow(*Component("Module1"));
    ASSERT_NE(editor, nullptr);
    const std::string before = EditorText(*editor);
    Main().tbrMain.Button("InsertAll").PerformClick();
    ASSERT_TRUE(WaitForChanges(Ide()));
    // Two modules, the support form and its call-stack class, the project.
    ASSERT_EQ(ListedFiles(Ide()).size(), 5u);
    ASSERT_EQ(Count(EditorText(*editor), kHandlerMarker), 2u);

    // Ctrl+Z in the code window: the command's edits of the module, at once.
    Ide().activateWindow();
    editor->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), editor);
    // One Ctrl+Z undoes all of the command's edits to the module, and nothing is left to undo, so
    // the command's edits were one step.
    Press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(EditorText(*editor), before);
    EXPECT_EQ(HostText(*Component("Module1")->Module()), before);
    EXPECT_FALSE(editor->document()->isUndoAvailable());
    // The Changes window follows the buffer: Module1 is no longer listed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return ListedFiles(Ide()).size() == 4u; }, 5000));
    const auto listed = ListedFiles(Ide());
    EXPECT_EQ(std::find(listed.begin(), listed.end(), "Module1.bas"), listed.end());

    // Save All writes what the list shows.
    Ide().Changes()->SaveAllButton()->setFocus();
    Press(Qt::Key_Space);
    // Module1 is saved back to its original bytes, while Module2 gets its one procedure's handler.
    EXPECT_EQ(Read("Module1.bas"), first);
    EXPECT_EQ(Count(Read("Module2.bas"), kHandlerMarker), 1u);
}

// The template form and class are copied in first, so the command adds no files and only Module1
// is listed.
TEST_F(EndToEnd, RevertFileAsksBeforeDroppingWhatTheUserTyped) {
    fs::copy_file(dir_.Path() / "addin" / "Template" / "frmErrMn.frm", Path("frmErrMn.frm"));
    fs::copy_file(dir_.Path() / "addin" / "Template" / "clsErrMnCall.cls",
                  Path("clsErrMnCall.cls"));
    Module("Module1", "Sub A()\n    Debug.Print 1\nEnd Sub\n");
    Vbp({"Form=frmErrMn.frm", "Class=clsErrMnCall; clsErrMnCall.cls",
         "Module=Module1; Module1.bas"});
    Open();
    StartUp();
    const std::string original = HostText(*Component("Module1")->Module());
    ide::CodeEditor* editor = Ide().OpenCodeWindow(*Component("Module1"));
    ASSERT_NE(editor, nullptr);
    Ide().activateWindow();
    editor->setFocus();
    editor->moveCursor(QTextCursor::End);
    QTest::keyClicks(QApplication::focusWidget(), "' mine");
    // Typed edits are listed like any other change.
    Ide().ChangesDock()->show();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return ListedFiles(Ide()) == std::vector<std::string>{"Module1.bas"}; }, 5000));

    Main().tbrMain.Button("InsertAll").PerformClick();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return Ide().statusBar()->currentMessage().endsWith("changed"); }, 5000));
    const std::string both = HostText(*Component("Module1")->Module());
    ASSERT_NE(both.find(kHandlerMarker), std::string::npos);
    ASSERT_TRUE(Ide().Changes()->SelectFile(Path("Module1.bas")));

    // The first revert is answered No and changes nothing. The second is answered Yes and restores
    // the module as opened, dropping the command's handler and the typed edit, so the list is then
    // empty.
    Answers = {vbNo};
    Ide().Changes()->RevertFileButton()->click();
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_NE(Boxes[0].find("You edited Module1.bas yourself"), Text::npos) << Boxes[0];
    EXPECT_EQ(HostText(*Component("Module1")->Module()), both);
    EXPECT_EQ(EditorText(*editor), both);

    Answers = {vbYes};
    Ide().Changes()->RevertFileButton()->click();
    EXPECT_EQ(Boxes.size(), 2u);
    EXPECT_EQ(HostText(*Component("Module1")->Module()), original);
    EXPECT_TRUE(ListedFiles(Ide()).empty());
}

TEST_F(EndToEnd, ACommandThatChangesNothingSaysWhy) {
    fs::copy_file(dir_.Path() / "addin" / "Template" / "frmErrMn.frm", Path("frmErrMn.frm"));
    fs::copy_file(dir_.Path() / "addin" / "Template" / "clsErrMnCall.cls",
                  Path("clsErrMnCall.cls"));
    Module("Module1", "Option Explicit\n\nSub Own()\n    On Error GoTo H\n    Debug.Print 1\nH:\n"
                      "End Sub\n\nSub Plain()\n    Debug.Print 2\nEnd Sub\n");
    Vbp({"Form=frmErrMn.frm", "Class=clsErrMnCall; clsErrMnCall.cls",
         "Module=Module1; Module1.bas"});
    Open();
    StartUp();
    ide::CodeEditor* editor = Ide().OpenCodeWindow(*Component("Module1"));
    ASSERT_NE(editor, nullptr);
    struct Case {
        const char* command;
        long line; // of the cursor
        const char* status;
    };
    const Case cases[] = {
        {"Insert ErrorHandler In Current Procedure", 5,
         "Insert: Sub Own has error handling of its own (an On Error statement); nothing changed"},
        {"Insert ErrorHandler In Current Procedure", 1,
         "Insert: the cursor is in the declarations section, not in a procedure; nothing "
         "changed"},
        {"Remove ErrorHandler In Current Procedure", 10,
         "Remove: Sub Plain has no error handler of the add-in; nothing changed"},
        {"Remove ErrorHandler in Entire Project", 1,
         "Remove: no procedure has the add-in's error handler; nothing changed"},
        // Inserted and removed again: no file differs from its saved bytes.
        {"Insert ErrorHandler In Current Procedure", 10, "1 procedure in 1 file changed"},
        {"Remove ErrorHandler In Current Procedure", 9,
         "1 procedure changed; every file is as saved now"},
    };
    for (const Case& c : cases) {
        // Start and end are the same point, so the cursor has no selection.
        editor->MoveCursorTo(c.line, 1, c.line, 1);
        // Cleared first, so the wait below sees this command's message and not the one before.
        Ide().statusBar()->clearMessage();
        ClickCommand(c.command);
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return !Ide().statusBar()->currentMessage().isEmpty(); }, 5000));
        EXPECT_EQ(Ide().statusBar()->currentMessage().toStdString(), c.status)
            << c.command << " at line " << c.line;
    }
}

// A project of about 50,000 lines: 25 modules of 80 procedures of 23 lines.
class BigProject : public EndToEnd {
protected:
    void SetUp() override {
        EndToEnd::SetUp();
        std::string vbp = "Type=Exe\n";
        for (int m = 1; m <= kModules; ++m) {
            std::string code = "Option Explicit\n";
            for (int p = 1; p <= 80; ++p) {
                const std::string n = std::to_string(p);
                code +=
                    "\nPublic Function F" + n + "(ByVal x As Long) As Long\n    Dim y As Long\n";
                for (int s = 0; s < 18; ++s)
                    code += "    y = y + x * " + std::to_string(s) + "\n";
                code += "    F" + n + " = y\nEnd Function\n";
            }
            const std::string name = "Module" + std::to_string(m);
            Module(name, code);
            vbp += "Module=" + name + "; " + name + ".bas\n";
        }
        Write("Project1.vbp", vbp + "Name=\"Project1\"\n");
    }
    static constexpr int kModules = 25;
};

TEST_F(BigProject, TheEventLoopRunsButCommandsAreRefusedWhileTheProjectIsRead) {
    Ide().show();
    // Posted before the project is asked for: delivered by the event loop
    // that runs while the project is read.
    bool ran = false, loading = false, menus = true, second = true;
    Answers = {vbOK};
    // The queued call runs in the event loop that runs during Open. It records that loading is
    // under way and the menus are disabled, and tries a second open. That open is refused with a
    // box, answered by the queued vbOK.
    QMetaObject::invokeMethod(
        qApp,
        [&] {
            ran = true;
            loading = Ide().Loading();
            menus = Ide().menuBar()->isEnabled();
            second = Ide().OpenProject(QString::fromStdString(Path("Project1.vbp").string()));
        },
        Qt::QueuedConnection);
    Open();
    ASSERT_TRUE(ran);
    EXPECT_TRUE(loading);
    EXPECT_FALSE(menus);
    EXPECT_FALSE(second);
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0], "The project is still being opened. Let it finish first.");
    // After loading, the flag is cleared, the menus work again, and every module was read.
    EXPECT_FALSE(Ide().Loading());
    EXPECT_TRUE(Ide().menuBar()->isEnabled());
    EXPECT_EQ(Ide().Components().size(), size_t(kModules));
}

TEST_F(BigProject, TheBarMovesWhileInsertAllRunsAndCancelPutsEverythingBack) {
    const std::string first = Read("Module1.bas");
    const std::string last = Read("Module" + std::to_string(kModules) + ".bas");
    Open();
    StartUp();
    // A timer as the window system's clock: it fires only when the event
    // loop runs. Once it has seen the bar at three places, the user clicks
    // Cancel and answers Yes.
    std::set<long> seen;
    bool clicked = false;
    Answers = {vbYes};
    QTimer clock;
    clock.setInterval(10);
    QObject::connect(&clock, &QTimer::timeout, [&] {
        if (Main().picBase.Visible()) seen.insert(Main().pbrMain.Value());
        if (seen.size() >= 3 && !clicked) {
            clicked = true;
            PostClick(forms::WidgetOf(Main().cmdCancel));
        }
    });
    clock.start();
    Main().tbrMain.Button("InsertAll").PerformClick();
    clock.stop();

    EXPECT_GE(seen.size(), 3u);
    ASSERT_TRUE(clicked);
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0], "Do you want to stop this task now?");
    EXPECT_FALSE(Main().picBase.Visible());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return Ide().statusBar()->currentMessage().startsWith("Cancelled"); }, 5000));
    // Nothing was edited before the command and all of it was undone, so the project is unmodified
    // and no file is listed.
    EXPECT_FALSE(Ide().isWindowModified());
    EXPECT_EQ(Ide().Changes()->Files()->topLevelItemCount(), 0);
    ASSERT_TRUE(Ide().SaveProject());
    EXPECT_EQ(Read("Module1.bas"), first);
    EXPECT_EQ(Read("Module" + std::to_string(kModules) + ".bas"), last);
    EXPECT_FALSE(fs::exists(Path("frmErrMn.frm")));
}

TEST_F(EndToEnd, UnloadAndLoadKeepTheSettings) {
    Module("Module1", "Sub A()\nEnd Sub\n");
    Vbp({"Module=Module1; Module1.bas"});
    Open();
    StartUp();
    // The user hides the main window and shows the project information.
    ClickMenuEntry();
    Main().tbrMain.Button("ProjectInformation").PerformClick(); // toolbar of a hidden window still
                                                                // works
    ASSERT_FALSE(Objects().winMain->Visible());
    ASSERT_TRUE(Objects().winProjectInformation->Visible());

    {
        // Each manager lives only in its block; Apply loads or unloads the add-in right away.
        ide::AddInManager manager(Ide().AddIns());
        manager.SetLoaded(manager.Row("tnwk.Connect"), false);
        manager.Apply();
    }
    EXPECT_FALSE(AddIn().Connected());
    EXPECT_TRUE(Ide().ToolWindowList().Entries().empty());
    const std::string settings = ReadFile(SettingsFilePath());
    // Unloading stores the window state: the main window not shown at connect, and Project
    // Information visible.
    EXPECT_NE(settings.find("DisplayOnConnect=0"), std::string::npos) << settings;
    EXPECT_NE(settings.find("ProjectInformationVisible=1"), std::string::npos) << settings;

    {
        ide::AddInManager manager(Ide().AddIns());
        manager.SetLoaded(manager.Row("tnwk.Connect"), true);
        manager.Apply();
    }
    EXPECT_TRUE(AddIn().Connected());
    // Loading again restores that state, with the menu entry offering Show and the procedure count
    // recomputed.
    EXPECT_FALSE(Objects().winMain->Visible());
    EXPECT_TRUE(Objects().winProjectInformation->Visible());
    EXPECT_EQ(MenuEntry().Caption, "Show Tarnwick Add-In");
    EXPECT_EQ(Info().lvwMain.Item(1).SubItem(1), "1"); // counted again when loaded
    EXPECT_TRUE(Reports->Shown.empty());
}

} // namespace
} // namespace tnwk::testing
