/*
 * Runs the desktop's main window: menus and toolbar, the Changes dock, and opening, saving,
 * closing, reverting and making a project. It also keeps the books around commands that add-ins
 * run through the object model. Before an add-in writes, the host calls WillChange or
 * WillAddComponent, which keep one checkpoint per module and per component list in undo_.
 * LinesReplaced and ComponentAdded then set wrote_ and queue CommandEnded. CommandEnded waits
 * until no DoEvents or modal dialog is running, then puts everything back on cancel or reports the
 * write. A project is read on a worker thread while a local event loop keeps the greyed window
 * painting.
 */
#include "environment/MainWindow.h"

#include "environment/AddInManager.h"
#include "environment/EnvironmentUi.h"
#include "forms/QtBridge.h"
#include "host/Workspace.h"
#include "shell/addin/modMaIN.h"
#include "shell/runtime/Err.h"
#include "shell/runtime/ErrorTrap.h"
#include "shell/runtime/UiServices.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <future>
#include <set>
#include <thread>
#include <utility>

namespace tnwk::ide {

namespace {

constexpr const char* kTitle = "tnwk-ide";

QString Q(const Text& t) {
    return forms::ToQString(t);
}

// The Make button: a stack of bricks (a build), drawn so that it looks alike
// on every style; the style's play triangle would promise a Start.
QIcon MakeIcon() {
    // 20 by 20, the icon size the Standard toolbar is given below.
    QPixmap pixmap(20, 20);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setPen(QColor(90, 40, 20));
    p.setBrush(QColor(196, 86, 44));
    const QRect bricks[] = {
        {1, 13, 8, 5}, {10, 13, 8, 5}, {5, 7, 8, 5}, {1, 1, 8, 5}, {10, 1, 8, 5}};
    for (const QRect& r : bricks)
        p.drawRect(r);
    // The painter is ended before the pixmap is copied into the icon.
    p.end();
    return QIcon(pixmap);
}

} // namespace

// ------------------------------------------------------------ construction

struct MainWindow::CommandUndo {
    // One module's saved state from before the command first wrote it.
    struct Code {
        std::shared_ptr<host::HostCodeModule> Module;
        std::shared_ptr<const void> Before; // null when the host could not keep it
    };
    // In the order the modules were first written, each module at most once.
    std::vector<Code> Modules;
    // One saved component list per project the command added to.
    std::vector<std::pair<std::shared_ptr<host::Project>, host::Project::ListCheckpoint>> Lists;
    // The projects already modified before the command; they become the session's set again after
    // a complete undo.
    std::set<const host::Project*> Modified;
};

// ErrorTrap runs the step and reports a failure under the window's title and the given procedure
// name. The catch swallows anything the report itself throws.
void MainWindow::Guard(const char* title, const std::function<void()>& step) {
    try {
        ErrorTrap trap(kTitle, title);
        trap(step);
    } catch (...) {
        // The report itself failed: nothing may cross the event loop.
    }
}

MainWindow::MainWindow(com::Registry& registry) : registry_(registry) {
    setObjectName("MainWindow");
    setDockOptions(QMainWindow::AnimatedDocks); // tool windows dock side by side, never as tabs
    BuildMenus();
    // Both builders must run before the command bars are made, because QtCommandBars is given
    // viewMenu_ and standard_, which BuildMenus creates; BuildChangesWindow also inserts into
    // viewMenu_.
    BuildChangesWindow();

    bars_ = std::make_shared<QtCommandBars>(viewMenu_, standard_);
    // The services report their own failures through the same Guard.
    events_ = std::make_shared<QtEvents>(&MainWindow::Guard);
    windows_ = std::make_shared<IdeWindows>(*this, registry_, &MainWindow::Guard);
    addins_ =
        std::make_shared<IdeAddins>(registry_, &MainWindow::Guard, [this](const vbide::AddIn& a) {
            // When an add-in goes away, the tool windows it made are dropped with it.
            windows_->DropToolWindowsOf(a);
        });
    vbe_ = std::make_shared<IdeVBE>(bars_, events_, addins_, windows_);
    // The add-ins receive the environment object only after it exists, since it is built from
    // them.
    addins_->SetVBE(vbe_);
    explorer_ = std::make_unique<ProjectExplorer>(*this, session_, vbe_);
    codeWindows_ = std::make_unique<CodeWindows>(*this, session_, vbe_);
    codeWindows_->OnSelect = [this](host::Component& c) { SelectComponent(c); };
    codeWindows_->OnRefused = [this](const QString& why) { statusBar()->showMessage(why, 5000); };
    // A typed edit is noted by the session, updates the modified mark, and restarts the debounced
    // Changes refresh.
    codeWindows_->OnEdited = [this](const host::HostCodeModule& module) {
        session_.Typed(module);
        UpdateTitle();
        changesRefresh_->start();
    };
    explorer_->OnOpen = [this](host::Component& c) { OpenCodeWindow(c); };
    // Made after the code windows, of which it keeps a reference.
    edits_ = std::make_unique<EditCommands>(*this, session_, *codeWindows_, &MainWindow::Guard);

    statusBar()->showMessage("Ready");
    resize(1100, 720);
    // Application-wide, so that releases inside the add-ins' dock windows reach eventFilter; the
    // destructor removes the filter first.
    qApp->installEventFilter(this);
    UpdateTitle();
}

MainWindow::~MainWindow() {
    // The filter goes first, then the add-ins, and the session is closed last, without asking to
    // save.
    qApp->removeEventFilter(this);
    ShutDownAddIns();
    session_.Close();
}

void MainWindow::BuildMenus() {
    QStyle* st = style();
    QMenu* file = menuBar()->addMenu("&File");
    QAction* open =
        file->addAction(st->standardIcon(QStyle::SP_DialogOpenButton), "&Open Project...");
    open->setShortcut(QKeySequence::Open);
    connect(open, &QAction::triggered, this, [this] {
        // Refused while a project loads or an add-in's command waits in DoEvents.
        if (RefuseWhileBusy()) return;
        const QString path = QFileDialog::getOpenFileName(this, "Open Project", {},
                                                          "Visual Basic projects (*.vbp *.vbg)");
        // A cancelled file dialog gives an empty path, and nothing happens.
        if (!path.isEmpty()) OpenProject(path);
    });
    QAction* save = file->addAction(st->standardIcon(QStyle::SP_DialogSaveButton), "&Save Project");
    save->setShortcut(QKeySequence::Save);
    connect(save, &QAction::triggered, this, [this] { SaveProject(); });
    QAction* close = file->addAction("&Close Project");
    connect(close, &QAction::triggered, this, [this] { CloseProject(); });
    file->addSeparator();
    // Its own icon: the triangle is the environment's Start, which this one
    // does not have.
    makeAction_ = file->addAction(MakeIcon(), "Ma&ke...");
    connect(makeAction_, &QAction::triggered, this, [this] { MakeProject(); });
    file->addSeparator();
    QAction* exit = file->addAction("E&xit");
    // Exit goes through close(), so closeEvent can refuse or ask to save.
    connect(exit, &QAction::triggered, this, &QWidget::close);

    QMenu* edit = menuBar()->addMenu("&Edit");
    struct EditCommand {
        const char* Name;
        QKeySequence::StandardKey Key;
        void (QPlainTextEdit::*Slot)();
    };
    const EditCommand editCommands[] = {
        {"&Undo", QKeySequence::Undo, &QPlainTextEdit::undo},
        {"&Redo", QKeySequence::Redo, &QPlainTextEdit::redo},
        {"Cu&t", QKeySequence::Cut, &QPlainTextEdit::cut},
        {"&Copy", QKeySequence::Copy, &QPlainTextEdit::copy},
        {"&Paste", QKeySequence::Paste, &QPlainTextEdit::paste},
        {"Select &All", QKeySequence::SelectAll, &QPlainTextEdit::selectAll},
    };
    for (const EditCommand& command : editCommands) {
        QAction* a = edit->addAction(command.Name);
        // The editors take these keys themselves; the entries serve the mouse
        // and show the keys.
        a->setShortcut(command.Key);
        // With a widget context the key only fires when the menu itself has focus, so the keys
        // reach the focused editor instead.
        a->setShortcutContext(Qt::WidgetShortcut);
        connect(a, &QAction::triggered, this, [slot = command.Slot] {
            // Every entry acts on the focused plain-text editor, and does nothing when focus is
            // elsewhere.
            auto* e = qobject_cast<QPlainTextEdit*>(QApplication::focusWidget());
            if (!e) return;
            // Only copying and selecting while an add-in's command runs.
            if (InsideDoEvents() && slot != &QPlainTextEdit::copy &&
                slot != &QPlainTextEdit::selectAll)
                return Beep();
            (e->*slot)();
        });
    }

    edit->addSeparator();
    QAction* find = edit->addAction("&Find...");
    find->setShortcut(QKeySequence::Find);
    connect(find, &QAction::triggered, this, [this] { ShowFind(); });
    QAction* findNext = edit->addAction("Find &Next");
    // F3 repeats the last search; without a search text, FindNext opens the dialog instead.
    findNext->setShortcut(Qt::Key_F3);
    connect(findNext, &QAction::triggered, this, [this] { FindNext(); });
    QAction* goTo = edit->addAction("&Go to Line...");
    goTo->setShortcut(Qt::CTRL | Qt::Key_G);
    connect(goTo, &QAction::triggered, this, [this] { AskGoToLine(); });

    viewMenu_ = menuBar()->addMenu("&View");
    QAction* code = viewMenu_->addAction("&Code");
    code->setShortcut(Qt::Key_F7);
    connect(code, &QAction::triggered, this, [this] {
        // With no selected component, F7 does nothing.
        if (auto c = SelectedComponent()) OpenCodeWindow(*c);
    });
    QAction* object = viewMenu_->addAction("O&bject");
    object->setShortcut(Qt::SHIFT | Qt::Key_F7);
    connect(object, &QAction::triggered, this, [this] {
        if (auto c = SelectedComponent())
            Guard("Sub ViewObject", [&] { c->DesignerWindow()->SetVisible(true); });
    });
    QAction* explorer = viewMenu_->addAction("Project E&xplorer");
    explorer->setShortcut(Qt::CTRL | Qt::Key_R);
    connect(explorer, &QAction::triggered, this, [this] {
        explorer_->Dock()->show();
        explorer_->Dock()->raise();
    });
    QAction* toolbar = viewMenu_->addAction("&Toolbar");
    connect(toolbar, &QAction::triggered, this,
            [this] { standard_->setVisible(!standard_->isVisible()); });
    // Add-ins append their entries after this line.
    viewMenu_->addSeparator();

    QMenu* addins = menuBar()->addMenu("&Add-Ins");
    QAction* manager = addins->addAction("&Add-In Manager...");
    connect(manager, &QAction::triggered, this, [this] { ShowAddInManager(); });

    QMenu* help = menuBar()->addMenu("&Help");
    QAction* about = help->addAction("&About tnwk-ide");
    connect(about, &QAction::triggered, this, [this] {
        QMessageBox::about(this, "About tnwk-ide",
                           "tnwk-ide: a development environment for Visual Basic 5 and 6 projects, "
                           "with the Tarnwick Add-In.");
    });

    // Made after the menus, because the toolbar shares the Open, Save and Make actions with the
    // File menu.
    standard_ = addToolBar("Standard");
    standard_->setObjectName("Standard");
    standard_->setIconSize(QSize(20, 20));
    standard_->addAction(open);
    standard_->addAction(save);
    standard_->addSeparator();
    standard_->addAction(makeAction_);
    standard_->addSeparator();
}

// ------------------------------------------------------------------- state

bool MainWindow::Modified() const {
    return session_.Modified();
}

void MainWindow::UpdateTitle() {
    const QString name = Q(session_.Title());
    // "[*]" is Qt's placeholder for the modified mark: "Project1[*] - tnwk-ide" shows as
    // "Project1* - tnwk-ide" while setWindowModified is true.
    setWindowTitle(QStringLiteral("%1[*] - %2").arg(name, kTitle));
    setWindowModified(Modified());
    if (makeAction_) {
        makeAction_->setEnabled(HasProject());
        // Example: with a project named Project1 the entry reads "Make Project1...", and with no
        // project it is greyed and reads "Make...".
        makeAction_->setText(HasProject() ? QStringLiteral("Ma&ke %1...").arg(name) : "Ma&ke...");
        makeAction_->setToolTip(HasProject() ? QStringLiteral("Make %1").arg(name)
                                             : QStringLiteral("Make"));
    }
}

bool MainWindow::RefuseWhileBusy() {
    // Loading is checked first, so during a load the user sees the loading message even if a
    // DoEvents is also running.
    if (loading_) {
        MsgBox("The project is still being opened. Let it finish first.", vbOKOnly | vbExclamation,
               kTitle);
        return true;
    }
    if (!InsideDoEvents()) return false;
    MsgBox("An add-in is running a task on the project. Let it finish or cancel it first.",
           vbOKOnly | vbExclamation, kTitle);
    return true;
}

// -------------------------------------------------------------------- edit

void MainWindow::ShowFind() {
    edits_->ShowFind();
}

bool MainWindow::FindNext() {
    return edits_->FindNext();
}

void MainWindow::AskGoToLine() {
    edits_->AskGoToLine();
}

bool MainWindow::GoToLine(const Text& component, long line) {
    return edits_->GoToLine(component, line);
}

// -------------------------------------------------------------------- file

void MainWindow::BuildChangesWindow() {
    changesDock_ = new QDockWidget("Changes", this);
    changesDock_->setObjectName("Changes");
    // Without the floatable feature, the dock can only be moved between dock areas or closed.
    changesDock_->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable);
    changes_ = new ChangesWindow(changesDock_);
    changesDock_->setWidget(changes_);
    addDockWidget(Qt::BottomDockWidgetArea, changesDock_);
    // Hidden until a command reports or the user shows it.
    changesDock_->hide();
    changes_->OnSaveAll = [this] { SaveProject(); };
    changes_->OnRevertAll = [this] {
        // No is the default button, so Enter keeps the changes.
        if (MsgBox("Drop every change that is not saved and read the project again from disk?",
                   vbYesNo | vbQuestion | vbDefaultButton2, kTitle) == vbYes)
            RevertAll();
    };
    changes_->OnRevertFile = [this](const std::filesystem::path& file) { RevertFile(file); };
    changes_->OnWarning = [this](const CommandWarning& w) {
        // A warning whose component is no longer in the project beeps.
        if (!GoToLine(w.Component, w.Line)) Beep();
    };
    // The list follows the buffers: what it shows is what Save All writes.
    changesRefresh_ = new QTimer(this);
    changesRefresh_->setSingleShot(true);
    changesRefresh_->setInterval(300);
    connect(changesRefresh_, &QTimer::timeout, this, [this] {
        // While a command waits in DoEvents, the refresh waits another 300 ms.
        if (InsideDoEvents()) return changesRefresh_->start();
        // A hidden dock is only marked stale; showing it then refreshes at once through
        // visibilityChanged.
        changesStale_ = !changesDock_->isVisible();
        if (!changesStale_) ShowChanges();
    });
    connect(changesDock_, &QDockWidget::visibilityChanged, this, [this](bool visible) {
        // The exchange clears the flag, so a stale list queues exactly one refresh when shown.
        if (visible && std::exchange(changesStale_, false)) changesRefresh_->start(0);
    });
    QAction* show = changesDock_->toggleViewAction();
    show->setText("C&hanges");
    // The last action of the View menu is the separator after Toolbar, so Changes joins the
    // built-in entries above where add-ins append theirs.
    viewMenu_->insertAction(viewMenu_->actions().value(viewMenu_->actions().size() - 1), show);
}

void MainWindow::ShowChanges() {
    host::Workspace* workspace = session_.Workspace();
    if (!workspace) {
        // With no project the list is emptied, using the session's code page.
        changes_->Show({}, {}, session_.Page(), {});
        return;
    }
    std::vector<host::FileChange> all;
    // If the host fails to list its changes, Guard reports it and the list shows none.
    Guard("Sub ShowChanges", [&] { all = workspace->Changes(); });
    std::filesystem::path root;
    // The folder of the active project's file is passed as the list's root; it stays empty when
    // there is no active project.
    if (auto p = workspace->ActiveProject()) root = p->File().parent_path();
    changes_->Show(all, root, workspace->Page(), lastWarnings_);
}

void MainWindow::ProjectChanged(int delay) {
    // Does nothing without a handler, and a call while one is already queued is dropped, so
    // several changes in a row run the handler once.
    if (!projectChanged_ || std::exchange(projectChangedPending_, true)) return;
    QTimer::singleShot(delay, this, [this] {
        projectChangedPending_ = false;
        // Not under a running command, nor while the project is read.
        if (InsideDoEvents() || loading_ || QApplication::activeModalWidget())
            return ProjectChanged(50);
        Guard("Sub ProjectChanged", projectChanged_);
    });
}

void MainWindow::ScheduleCommandEnd() {
    // At most one CommandEnded is queued at a time.
    if (commandEndPending_) return;
    commandEndPending_ = true;
    // Run after the current events, so the several writes of one command are handled as one end.
    QTimer::singleShot(0, this, [this] { CommandEnded(); });
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if ((type == QEvent::MouseButtonRelease || type == QEvent::KeyRelease) &&
        watched->isWidgetType()) {
        // Walks up to the nearest dock window and stops there. Only a release in a dock that is a
        // direct child of this window, other than Changes and the Project Explorer, can end a
        // command.
        for (auto* w = static_cast<QWidget*>(watched); w; w = w->parentWidget()) {
            auto* dock = qobject_cast<QDockWidget*>(w);
            if (!dock) continue;
            if (dock != changesDock_ && dock != explorer_->Dock() && dock->parentWidget() == this)
                ScheduleCommandEnd();
            break;
        }
    }
    // The event is never consumed here.
    return QMainWindow::eventFilter(watched, event);
}

namespace {
bool SameWarnings(const std::vector<CommandWarning>& a, const std::vector<CommandWarning>& b) {
    // Lists are equal when they have the same length and each pair has the same message and line;
    // the component is not compared.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const CommandWarning& x, const CommandWarning& y) {
                          return x.Message == y.Message && x.Line == y.Line;
                      });
}
} // namespace

void MainWindow::CommandEnded() {
    // Inside the command's DoEvents, or a dialog it shows, the command has
    // not returned yet.
    if (InsideDoEvents() || QApplication::activeModalWidget()) {
        // Retried every 50 ms until the command has returned.
        QTimer::singleShot(50, this, [this] { CommandEnded(); });
        return;
    }
    commandEndPending_ = false;
    for (const auto& [module, editor] : codeWindows_->Editors())
        if (editor) editor->EndCommand();
    CommandReport report;
    // Without a report callback, or when it throws, the default report is used.
    if (commandReport_) Guard("Sub CommandReport", [&] { report = commandReport_(); });
    // A cancel acts only when the command wrote something or left checkpoints; otherwise it falls
    // through like any other end.
    if (report.Cancelled && (undo_ || wrote_)) {
        const bool whole = !undo_ || PutBackCommand();
        wrote_ = false;
        UpdateTitle();
        ShowChanges();
        ProjectChanged();
        statusBar()->showMessage(
            whole ? "Cancelled: every change of the command was undone; the project is as it was"
                  : "Cancelled: some changes of the command could not be undone; Revert All "
                    "reads the project again");
        return;
    }
    undo_.reset();
    const bool wrote = std::exchange(wrote_, false);
    // A command is new when its serial differs from the last one seen; the new serial is
    // remembered either way.
    const bool newCommand = std::exchange(commandSerial_, report.Serial) != report.Serial;
    // Example: a command that changed nothing returns an outcome text with a new serial, and that
    // text is shown; a later click that reports the same serial does not show it again.
    if (!wrote && newCommand && !report.Outcome.empty()) {
        // A command that changed nothing says why, instead of a bell.
        statusBar()->showMessage(Q(report.Outcome));
        return;
    }
    // Without a write, only a command whose warnings are new is reported
    // (clicks on the add-in's window that ran no command are not).
    if (!wrote && (report.Warnings.empty() || SameWarnings(report.Warnings, lastWarnings_))) return;
    lastWarnings_ = report.Warnings;
    ProjectChanged();
    ShowChanges();
    changesDock_->show();
    changesDock_->raise();
    size_t files = 0;
    if (auto* workspace = session_.Workspace())
        Guard("Sub ShowChanges", [&] { files = workspace->ChangeCount(); });
    // Example: count(1, "file", "files") gives "1 file", and count(3, ...) gives "3 files".
    const auto count = [](long n, const char* one, const char* many) {
        return QStringLiteral("%1 %2").arg(n).arg(n == 1 ? one : many);
    };
    QString text;
    // Example: 2 procedures and 0 files give "2 procedures changed; every file is as saved now"; 3
    // and 2 give "3 procedures in 2 files changed"; a negative procedure count gives only "2 files
    // changed". Each case then adds, say, "; 1 warning".
    if (report.Procedures > 0 && files == 0)
        // Changes that took the project back to what was saved (a removal
        // of handlers inserted since).
        text = count(report.Procedures, "procedure", "procedures") +
               " changed; every file is as saved now";
    else if (report.Procedures >= 0)
        text = count(report.Procedures, "procedure", "procedures") + " in " +
               count(long(files), "file", "files") + " changed";
    else
        text = count(long(files), "file", "files") + " changed";
    if (!report.Warnings.empty())
        text += "; " + count(long(report.Warnings.size()), "warning", "warnings");
    statusBar()->showMessage(text);
}

bool MainWindow::RevertFile(const std::filesystem::path& file) {
    if (!HasProject() || RefuseWhileBusy()) return false;
    bool revertible = false;
    // A Revertible that throws leaves the file treated as not revertible.
    Guard("Sub RevertFile", [&] { revertible = session_.Revertible(file); });
    if (!revertible) {
        Beep();
        return false;
    }
    // The file's change may hold more than the command's: what the user
    // typed goes only when the user says so.
    if (session_.TypedInto(file) &&
        MsgBox("You edited " + file.filename().string() +
                   " yourself since it was last saved. Revert File "
                   "drops those edits too, and they cannot be undone."
                   "\r\n\r\nDrop your edits of this file?",
               vbYesNo | vbExclamation | vbDefaultButton2, kTitle) != vbYes) {
        statusBar()->showMessage(
            "Nothing was reverted: " + QString::fromStdString(file.filename().string()) +
            " keeps your edits");
        return false;
    }
    bool reverted = false;
    // `reverted` stays false when the host's revert throws part way.
    Guard("Sub RevertFile", [&] {
        session_.RevertFile(file);
        reverted = true;
    });
    // The open code window shows what the host holds now, also after a
    // revert that failed half way.
    for (const auto& c : Components())
        if (auto m = c->Module(); m && c->File() == file)
            if (CodeEditor* e = EditorOf(*m)) e->ReloadFromHost();
    if (!reverted) return false;
    // The warnings that point into the file no longer apply.
    std::vector<CommandWarning> keep;
    // A warning is dropped when its component name equals, case for case, a component stored in
    // the reverted file.
    for (const CommandWarning& w : lastWarnings_) {
        bool inFile = false;
        for (const auto& c : Components())
            if (c->File() == file && c->Name() == w.Component) inFile = true;
        if (!inFile) keep.push_back(w);
    }
    lastWarnings_ = std::move(keep);
    UpdateTitle();
    ShowChanges();
    ProjectChanged();
    statusBar()->showMessage("Reverted " + QString::fromStdString(file.filename().string()));
    return true;
}

bool MainWindow::RevertAll() {
    if (!HasProject() || RefuseWhileBusy()) return false;
    const std::filesystem::path file = session_.File();
    // Read first: a project that cannot be read now stays open, its changes
    // kept for a save.
    std::unique_ptr<host::Workspace> ws;
    Guard("Sub RevertAll", [&] { ws = LoadWorkspace(file); });
    // TakeLoaded also fails when the window was closed during the load, and then the window closes
    // instead.
    if (!TakeLoaded(ws)) return false;
    // The old project is dropped only after a good read, without a save prompt, since dropping the
    // changes is the point.
    DropProject();
    ShowOpened(std::move(ws), file);
    ShowChanges();
    statusBar()->showMessage("Every change was dropped; the project was read again");
    return true;
}

bool MainWindow::OpenProject(const QString& path) {
    // CloseProject may ask to save, and a Cancel there stops the open.
    if (RefuseWhileBusy() || !CloseProject()) return false;
    const std::filesystem::path file = path.toStdString();
    std::unique_ptr<host::Workspace> ws;
    Guard("Sub OpenProject", [&] { ws = LoadWorkspace(file); });
    if (!TakeLoaded(ws)) return false;
    ShowOpened(std::move(ws), file);
    statusBar()->showMessage("Opened " + QFileInfo(path).fileName());
    if (!session_.Workspace()->Warnings().empty()) {
        // All of the workspace's warnings go into one message box, one per line.
        Text all = "The project was opened with these problems:";
        for (const auto& w : session_.Workspace()->Warnings())
            all += "\r\n" + w;
        MsgBox(all, vbOKOnly | vbExclamation, kTitle);
    }
    return true;
}

bool MainWindow::TakeLoaded(const std::unique_ptr<host::Workspace>& ws) {
    if (closeAfterLoad_) {
        // The window was closed while the project loaded: nothing was opened.
        closeAfterLoad_ = false;
        // Queued, so closeEvent runs again once loading_ is false and can ask about the project as
        // usual.
        QTimer::singleShot(0, this, &QWidget::close);
        return false;
    }
    return ws != nullptr;
}

void MainWindow::ShowOpened(std::unique_ptr<host::Workspace> ws,
                            const std::filesystem::path& file) {
    session_.Adopt(std::move(ws), file);
    // The environment object gets the project before the explorer fills, so add-ins and the tree
    // agree.
    vbe_->SetActiveProject(session_.ActiveProject());
    explorer_->Fill();
    UpdateTitle();
    ProjectChanged();
}

std::unique_ptr<host::Workspace> MainWindow::LoadWorkspace(const std::filesystem::path& file) {
    // A project of a million lines takes a second or more to read and parse:
    // that runs on a worker while the event loop goes on, so that the window
    // repaints and shows that it is busy. The workspace is the worker's alone
    // until it has finished; its error is raised here, on this thread.
    auto load = std::packaged_task<std::unique_ptr<host::Workspace>()>(
        [file, page = session_.CodePage()] { return ProjectSession::Load(file, page); });
    auto result = load.get_future();
    QEventLoop loop;
    std::thread worker([&] {
        load();
        // The quit is queued to the loop's thread: when a small project finishes before exec
        // starts, the queued quit still ends exec as soon as it runs.
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    // Joins the worker on every way out, including when get rethrows, so the thread never outlives
    // the loop and task it refers to.
    struct Join {
        std::thread& t;
        ~Join() { t.join(); }
    } join{worker};
    loading_ = true;
    // No command may start meanwhile: the add-ins' windows, the menus and
    // the toolbars wait, greyed, until the project is there.
    std::vector<QPointer<QWidget>> disabled;
    std::vector<QWidget*> parts{menuBar(), codeWindows_->Mdi()};
    for (QToolBar* bar : findChildren<QToolBar*>(Qt::FindDirectChildrenOnly))
        parts.push_back(bar);
    for (QDockWidget* dock : findChildren<QDockWidget*>(Qt::FindDirectChildrenOnly))
        parts.push_back(dock);
    for (QWidget* w : parts)
        if (w->isEnabled()) {
            w->setEnabled(false);
            disabled.emplace_back(w);
        }
    QApplication::setOverrideCursor(Qt::BusyCursor);
    statusBar()->showMessage("Opening " + QString::fromStdString(file.filename().string()) + "...");
    // A small project is read before the greyed window is ever painted.
    loop.exec();
    QApplication::restoreOverrideCursor();
    statusBar()->clearMessage();
    for (const QPointer<QWidget>& w : disabled)
        if (w) w->setEnabled(true);
    loading_ = false;
    // Rethrows the loader's exception on this thread, after the window has been restored; the
    // caller's Guard reports it.
    return result.get();
}

bool MainWindow::SaveProject() {
    if (!HasProject()) return false;
    bool saved = false;
    size_t files = 0;
    Guard("Sub SaveProject", [&] {
        // Save returns the number of files written; 0 shows "Nothing to save".
        files = session_.Save();
        saved = true;
    });
    if (!saved) return false;
    UpdateTitle();
    ShowChanges();
    ProjectChanged();
    statusBar()->showMessage(files ? QStringLiteral("Saved %1 file(s)").arg(files)
                                   : "Nothing to save");
    return true;
}

bool MainWindow::CloseProject() {
    if (!HasProject()) return true;
    if (RefuseWhileBusy()) return false;
    if (Modified()) {
        const int answer = MsgBox("Save changes to the project \"" + session_.Title() + "\"?",
                                  vbYesNoCancel | vbExclamation, kTitle);
        if (answer == vbCancel) return false;
        // Yes saves first, and a save that fails keeps the project open.
        if (answer == vbYes && !SaveProject()) return false;
    }
    DropProject();
    lastWarnings_.clear();
    ShowChanges();
    UpdateTitle();
    return true;
}

void MainWindow::DropProject() {
    // Code windows close first, then the environment object forgets the selection and project, the
    // explorer empties, the pending command's checkpoints are dropped, and the session closes
    // last.
    codeWindows_->CloseAll();
    vbe_->SetSelectedComponent(nullptr);
    vbe_->SetActiveProject(nullptr);
    explorer_->Clear();
    undo_.reset();
    lastWarnings_.clear();
    session_.Close();
}

void MainWindow::MakeProject() {
    auto project = session_.ActiveProject();
    if (!project) return Beep();
    if (RefuseWhileBusy()) return;
    // Without a build command only an explanation is shown; the make itself is never tried.
    if (!ProjectSession::CanMake()) {
        MsgBox("No build command is configured, so the project cannot be made.\r\n"
               "Set TNWK_BUILD_COMMAND to a command that builds {project} (for example a VB6 "
               "compiler under Wine) and start tnwk-ide again.",
               vbOKOnly | vbInformation, kTitle);
        return;
    }
    statusBar()->showMessage("Building " + Q(project->Name()) + "...");
    bool built = false;
    // The build runs on this thread, so the window does not handle events until it ends; a throw
    // shows "The build failed".
    Guard("Sub MakeProject", [&] {
        session_.Make();
        built = true;
    });
    statusBar()->showMessage(built ? "Built " + Q(project->Name()) : "The build failed");
}

void MainWindow::ShowAddInManager() {
    if (RefuseWhileBusy()) return;
    // The list is read again every time the manager opens, and the dialog's choices take effect
    // only on OK.
    Guard("Sub AddInManager", [&] { addins_->ReadList(); });
    AddInManager dialog(*addins_, this);
    if (dialog.exec() == QDialog::Accepted) dialog.Apply();
}

void MainWindow::ConnectAddInsAtStartup() {
    Guard("Sub ReadAddInList", [&] {
        // A first start: the environment comes with the Tarnwick Add-In set to
        // load on start-up. From then on the list file says what loads.
        if (!std::filesystem::exists(std::filesystem::path(AddInListFile())))
            WriteProfileString("Add-Ins32", "tnwk.Connect", "1", AddInListFile());
        addins_->ReadList();
    });
    // Runs even if reading the list failed inside the guard above.
    addins_->ConnectAtStartup();
}

void MainWindow::ShutDownAddIns() {
    if (!addins_) return;
    addins_->DisconnectAll();
    windows_->DropAll();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (loading_) {
        // The worker cannot be stopped half way: the window closes once the
        // project is read, without opening it.
        closeAfterLoad_ = true;
        return event->ignore();
    }
    // A busy environment or a cancelled save prompt keeps the window open; otherwise the add-ins
    // are disconnected before the window closes.
    if (RefuseWhileBusy() || !CloseProject()) return event->ignore();
    ShutDownAddIns();
    event->accept();
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    // Alt plus a letter opens the first top-level menu whose "&" mnemonic is that letter, ignoring
    // case: Alt+E opens "&Edit". Other keys go on to the base class.
    if (event->modifiers() == Qt::AltModifier && key >= Qt::Key_A && key <= Qt::Key_Z) {
        const QChar letter = QChar(key).toLower();
        for (QAction* a : menuBar()->actions()) {
            const QString text = a->text();
            const qsizetype amp = text.indexOf('&');
            // The size check skips a "&" that ends the text.
            if (amp >= 0 && amp + 1 < text.size() && text.at(amp + 1).toLower() == letter) {
                menuBar()->setActiveAction(a);
                return event->accept();
            }
        }
    }
    QMainWindow::keyPressEvent(event);
}

// ---------------------------------------------------------------- explorer

std::vector<std::shared_ptr<host::Component>> MainWindow::Components() const {
    return session_.Components();
}

std::shared_ptr<host::Component> MainWindow::SelectedComponent() const {
    return vbe_->Selected();
}

void MainWindow::SelectComponent(host::Component& component) {
    explorer_->Select(component);
}

CodeEditor* MainWindow::ActiveEditor() const {
    return codeWindows_->Active();
}

CodeEditor* MainWindow::OpenCodeWindow(host::Component& component) {
    return codeWindows_->Open(component);
}

QMdiSubWindow* MainWindow::OpenDesignerWindow(host::Component& component) {
    return codeWindows_->OpenDesigner(component);
}

CodeEditor* MainWindow::EditorOf(const host::HostCodeModule& module) const {
    return codeWindows_->EditorOf(module);
}

std::shared_ptr<vbide::Window> MainWindow::CodeWindow(host::Component& component) {
    return codeWindows_->CodeWindow(component);
}

std::shared_ptr<vbide::Window> MainWindow::DesignerWindow(host::Component& component) {
    return codeWindows_->DesignerWindow(component);
}

// ----------------------------------------------------------------- desktop

void MainWindow::WillChange(host::HostCodeModule& module) {
    // Changes made by PutBackCommand itself are not recorded.
    if (puttingBack_) return;
    // The first write of a command creates the record and notes which projects were already
    // modified.
    if (!undo_) {
        undo_ = std::make_unique<CommandUndo>();
        undo_->Modified = session_.ModifiedProjects();
    }
    // Only the first checkpoint of a module is kept: the state from before the command.
    for (const CommandUndo::Code& c : undo_->Modules)
        if (c.Module.get() == &module) return;
    std::shared_ptr<const void> before;
    try {
        // A checkpoint the host cannot take stays null, and a later cancel then reports an
        // incomplete undo.
        before = module.Checkpoint();
    } catch (...) {
        // Kept as null: a cancel then says that it could not undo everything.
    }
    // shared_from_this keeps the module alive until the record is dropped; it needs a module owned
    // by a shared_ptr.
    undo_->Modules.push_back({module.shared_from_this(), std::move(before)});
}

void MainWindow::WillAddComponent(host::Project& project) {
    if (puttingBack_) return;
    if (!undo_) {
        undo_ = std::make_unique<CommandUndo>();
        undo_->Modified = session_.ModifiedProjects();
    }
    // As with modules, each project's list is saved once, from before the command's first
    // addition.
    for (const auto& [p, list] : undo_->Lists)
        if (p.get() == &project) return;
    undo_->Lists.emplace_back(project.shared_from_this(), project.CheckpointList());
}

bool MainWindow::PutBackCommand() {
    // Moved out first, so undo_ is empty afterwards whatever happens; the caller only calls this
    // while undo_ is set.
    const std::unique_ptr<CommandUndo> undo = std::move(undo_);
    puttingBack_ = true;
    bool whole = true;
    // The latest first: a module written twice goes back to its first state.
    for (auto it = undo->Modules.rbegin(); it != undo->Modules.rend(); ++it) {
        if (!it->Before) {
            whole = false;
            continue;
        }
        bool done = false;
        Guard("Sub CancelCommand", [&] {
            // A failed restore is reported by Guard and makes the undo incomplete; the modules
            // after it are still tried.
            it->Module->Restore(it->Before);
            done = true;
        });
        whole = whole && done;
    }
    for (const auto& [project, list] : undo->Lists)
        project->RestoreList(list);
    puttingBack_ = false;
    // Components the command added may be gone now, so their windows, the selection and the tree
    // are updated.
    if (!undo->Lists.empty()) DropGoneComponents();
    // The modified marks go back only when every module came back; otherwise the projects stay
    // marked as modified.
    if (whole) session_.SetModifiedProjects(undo->Modified);
    return whole;
}

void MainWindow::DropGoneComponents() {
    codeWindows_->DropGone();
    if (auto s = vbe_->Selected()) {
        const auto all = Components();
        // The selection is cleared when the selected component is no longer in the project.
        if (std::none_of(all.begin(), all.end(), [&](const auto& c) { return c == s; }))
            vbe_->SetSelectedComponent(nullptr);
    }
    explorer_->Fill();
}

void MainWindow::LinesReplaced(host::HostCodeModule& module, long start, long oldCount,
                               long newCount) {
    codeWindows_->LinesReplaced(module, start, oldCount, newCount);
    // The title is updated only while it does not show the modified mark yet, not on every
    // replaced range.
    if (!isWindowModified()) UpdateTitle();
    // A restore during a cancel neither counts as a write nor ends a command.
    if (puttingBack_) return;
    wrote_ = true; // only add-ins write through the object model
    ScheduleCommandEnd();
}

void MainWindow::ComponentAdded(host::Component&) {
    explorer_->Fill();
    UpdateTitle();
    // An added component counts as a write of the command, as replaced lines do.
    wrote_ = true;
    ScheduleCommandEnd();
}

// A rename refreshes the tree, the code window's caption and the title, but is not counted as a
// write.
void MainWindow::ComponentRenamed(host::Component& component) {
    explorer_->Fill();
    codeWindows_->Renamed(component);
    UpdateTitle();
}

void MainWindow::ProjectSaved(host::Project&) {
    UpdateTitle();
}

void MainWindow::SelectionSet(host::HostCodePane& pane) {
    codeWindows_->SelectionSet(pane);
}

} // namespace tnwk::ide
