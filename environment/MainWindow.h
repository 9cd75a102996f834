// The main window of tnwk-ide: menus, the standard toolbar, the Project
// Explorer, code and designer windows in the middle, docks for add-ins' tool
// windows. It wires its pieces together: the open project and its lifecycle
// (ProjectSession, no widgets), the Project Explorer (ProjectExplorer), the
// code and designer windows (CodeWindows), the search commands
// (EditCommands). It asks the user's questions and shows the errors, and it
// listens to the edits of the object model add-ins see.
//
// The open project is never dropped with unsaved changes without asking, and
// never while an add-in's command is running (inside DoEvents).
#pragma once

#include "environment/AddIns.h"
#include "environment/ChangesWindow.h"
#include "environment/CodeEditor.h"
#include "environment/CodeWindows.h"
#include "environment/CommandBars.h"
#include "environment/EditCommands.h"
#include "environment/FindDialog.h"
#include "environment/IdeVBE.h"
#include "environment/ProjectExplorer.h"
#include "environment/ProjectSession.h"
#include "environment/ToolWindows.h"
#include "host/ProjectListener.h"

#include <QMainWindow>

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QToolBar;
class QTreeWidget;
class QAction;
class QDockWidget;
class QTimer;

namespace tnwk::host {
class Workspace;
}

namespace tnwk::ide {

class MainWindow : public QMainWindow, public host::ProjectListener {
public:
    explicit MainWindow(com::Registry& registry);
    ~MainWindow() override;

    // The code page of the projects opened from now on ("windows-1252").
    void SetCodePage(std::string name) { session_.SetCodePage(std::move(name)); }

    // File commands. Each returns whether it did what it was asked.
    bool OpenProject(const QString& path);
    bool SaveProject();
    // Asks about unsaved changes (Yes saves, No drops them, Cancel keeps the
    // project open).
    bool CloseProject();
    void MakeProject();
    void ShowAddInManager();

    // What the last command of an add-in did: the procedures it changed (-1
    // when unknown) and its warnings. The program asks the Tarnwick Add-In.
    struct CommandReport {
        long Procedures = -1;
        std::vector<CommandWarning> Warnings;
        bool Cancelled = false; // the user stopped it: its changes are put back
        // Which command: a new Serial for every command started, and whether
        // it was one that generates (inserts or removes).
        unsigned long Serial = 0;
        bool Generated = false;
        // Why a generating command changed nothing and warned of nothing.
        Text Outcome;
    };
    void SetCommandReport(std::function<CommandReport()> report) {
        commandReport_ = std::move(report);
    }
    // Told (from the event loop, once for several changes) whenever the open
    // project changed: another one was opened, it was saved or reverted, a
    // command changed it. The program lets the Tarnwick Add-In count it again.
    void SetProjectChanged(std::function<void()> changed) { projectChanged_ = std::move(changed); }
    // Shows what a save would write, with the last command's warnings.
    void ShowChanges();
    ChangesWindow* Changes() const { return changes_; }
    QDockWidget* ChangesDock() const { return changesDock_; }
    // Drops the change of one file (it keeps its bytes on disk), or of every
    // file (the project is read again from disk).
    bool RevertFile(const std::filesystem::path& file);
    bool RevertAll();
    // Opens the code window of a component at a line of its code module.
    bool GoToLine(const Text& component, long line);

    // Edit > Find (Ctrl+F) shows the Find dialog; Find Next (F3) searches on
    // from the cursor of the active code window, in its module or through
    // every module of the project. Go to Line (Ctrl+G) asks for a line.
    void ShowFind();
    bool FindNext();
    FindDialog* Find() const { return edits_->Find(); }
    void AskGoToLine();
    // The code window that is active, or null.
    CodeEditor* ActiveEditor() const;

    // Reads the add-in list and connects the listed add-ins.
    void ConnectAddInsAtStartup();
    // Unloads every add-in and removes their tool windows (before closing).
    void ShutDownAddIns();

    const std::shared_ptr<IdeVBE>& VBE() const { return vbe_; }
    IdeAddins& AddIns() { return *addins_; }
    IdeWindows& ToolWindowList() { return *windows_; }
    QMenu* ViewMenu() const { return viewMenu_; }
    QToolBar* StandardToolBar() const { return standard_; }
    QAction* MakeAction() const { return makeAction_; }
    QTreeWidget* Explorer() const { return explorer_->Tree(); }
    QMdiArea* Mdi() const { return codeWindows_->Mdi(); }
    bool HasProject() const { return session_.IsOpen(); }
    // The open project, as the lifecycle commands leave it.
    const ProjectSession& Session() const { return session_; }
    // True while a project is being read: the window repaints, and no command
    // runs until it is there.
    bool Loading() const { return loading_; }
    bool Modified() const;

    // Opens (or brings forward) the code window of a component; null for a
    // component without code.
    CodeEditor* OpenCodeWindow(host::Component& component);
    QMdiSubWindow* OpenDesignerWindow(host::Component& component);
    // The open code window of a module, or null.
    CodeEditor* EditorOf(const host::HostCodeModule& module) const;
    // Selects a component in the Project Explorer.
    void SelectComponent(host::Component& component);
    // The open projects' components, in explorer order.
    std::vector<std::shared_ptr<host::Component>> Components() const;

    // ProjectListener.
    void WillChange(host::HostCodeModule& module) override;
    void WillAddComponent(host::Project& project) override;
    void LinesReplaced(host::HostCodeModule& module, long start, long oldCount,
                       long newCount) override;
    void ComponentAdded(host::Component& component) override;
    void ComponentRenamed(host::Component& component) override;
    void ProjectSaved(host::Project& project) override;
    std::shared_ptr<vbide::Window> CodeWindow(host::Component& component) override;
    std::shared_ptr<vbide::Window> DesignerWindow(host::Component& component) override;
    void SelectionSet(host::HostCodePane& pane) override;

    // Runs a step of the environment itself: errors are reported through the
    // Run-Time Error dialog (Retry runs the step again).
    static void Guard(const char* title, const std::function<void()>& step);

protected:
    void closeEvent(QCloseEvent* event) override;
    // A click or key in an add-in's tool window may have run a command that
    // only warned (changing nothing): its report is looked at afterwards.
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Alt+letter opens the menu with that letter, also when a tool window
    // forwarded the key.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void BuildMenus();
    void UpdateTitle();
    // Refuses (with a message) while a project is being opened or an add-in's
    // command runs.
    bool RefuseWhileBusy();
    // Reads the project on a worker thread while the event loop runs.
    std::unique_ptr<host::Workspace> LoadWorkspace(const std::filesystem::path& file);
    // Whether a load's result is to be shown: false when it failed, or when
    // the window was closed meanwhile (it closes now).
    bool TakeLoaded(const std::unique_ptr<host::Workspace>& ws);
    // Shows a workspace just read: the explorer, the title, the add-ins told.
    void ShowOpened(std::unique_ptr<host::Workspace> ws, const std::filesystem::path& file);
    // Closes the project's windows and drops it (the user was asked).
    void DropProject();
    std::shared_ptr<host::Component> SelectedComponent() const;
    void BuildChangesWindow();
    // An add-in changed the project: once its command has returned, the
    // Changes window and the status bar show what it did.
    void ScheduleCommandEnd();
    void CommandEnded();
    // Puts back what the command that ran changed (it was cancelled); false
    // when some of it could not be.
    bool PutBackCommand();
    // Closes the windows of components that are no longer in their project.
    void DropGoneComponents();

    com::Registry& registry_;
    QMenu* viewMenu_ = nullptr;
    QToolBar* standard_ = nullptr;
    QAction* makeAction_ = nullptr;

    std::shared_ptr<QtCommandBars> bars_;
    std::shared_ptr<QtEvents> events_;
    std::shared_ptr<IdeAddins> addins_;
    std::shared_ptr<IdeWindows> windows_;
    std::shared_ptr<IdeVBE> vbe_;

    ChangesWindow* changes_ = nullptr;
    QDockWidget* changesDock_ = nullptr;
    QTimer* changesRefresh_ = nullptr; // after the user's edits
    bool changesStale_ = false;        // edits came while the window was hidden
    std::function<CommandReport()> commandReport_;
    std::function<void()> projectChanged_;
    bool projectChangedPending_ = false;
    void ProjectChanged(int delay = 0);
    std::vector<CommandWarning> lastWarnings_;
    bool commandEndPending_ = false;
    unsigned long commandSerial_ = 0; // of the command reported last
    bool wrote_ = false;              // an add-in wrote since the last command's end
    // What the command under way changed, as it was before: each code module
    // at its first write, each project's file and component list at its
    // first added component, and which projects had unsaved changes. Made at
    // the command's first write, dropped at its end (put back when it was
    // cancelled).
    struct CommandUndo;
    std::unique_ptr<CommandUndo> undo_;
    bool puttingBack_ = false;
    bool loading_ = false;        // a project is being read (LoadWorkspace)
    bool closeAfterLoad_ = false; // the window was closed meanwhile

    ProjectSession session_{this};
    std::unique_ptr<ProjectExplorer> explorer_;
    std::unique_ptr<CodeWindows> codeWindows_;
    std::unique_ptr<EditCommands> edits_;
};

} // namespace tnwk::ide
