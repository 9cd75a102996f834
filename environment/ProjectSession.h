// The open project of the environment, without any window: the workspace the
// host read, which of its projects have unsaved changes, and the lifecycle
// steps on it (open, save, revert one file or all, make). Every step raises
// as the host does (VBError with a text naming the file); the caller asks
// the user's questions and shows the errors.
//
// Nothing here drops unsaved changes on its own: Close and Adopt expect the
// caller to have asked, and a revert that cannot read the project again
// leaves it as it was.
#pragma once

#include "host/CodeModule.h"
#include "host/Component.h"
#include "host/Project.h"
#include "host/ProjectListener.h"
#include "host/Workspace.h"

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace tnwk::ide {

// The session hears the edits of its projects first (they mark a project
// modified), then passes each on to its own listener.
class ProjectSession : private host::ProjectListener {
public:
    // `listener` hears the edits of every project opened from now on.
    explicit ProjectSession(host::ProjectListener* listener = nullptr) : listener_(listener) {}
    ~ProjectSession() override;
    ProjectSession(const ProjectSession&) = delete;
    ProjectSession& operator=(const ProjectSession&) = delete;

    // The code page of the projects opened from now on ("windows-1252").
    void SetCodePage(std::string name) { codePage_ = std::move(name); }
    const std::string& CodePage() const { return codePage_; }

    // Reads a .vbp or .vbg. It touches no session, so that it may run on a
    // worker thread while the caller's event loop goes on.
    static std::unique_ptr<host::Workspace> Load(const std::filesystem::path& file,
                                                 const std::string& codePage);
    // Makes a loaded workspace the open project; one open before is dropped
    // (the caller asked about its changes).
    void Adopt(std::unique_ptr<host::Workspace> workspace, const std::filesystem::path& file);
    // Load and Adopt on this thread; a failing load leaves the session as it was.
    void Open(const std::filesystem::path& file);
    // Drops the open project, with its unsaved changes.
    void Close();

    bool IsOpen() const { return workspace_ != nullptr; }
    host::Workspace* Workspace() const { return workspace_.get(); }
    // The file opened (a project or a group).
    const std::filesystem::path& File() const { return file_; }
    const std::vector<std::shared_ptr<host::Project>>& Projects() const { return projects_; }
    std::shared_ptr<host::Project> ActiveProject() const;
    // The components of every project, in the order of the projects.
    std::vector<std::shared_ptr<host::Component>> Components() const;
    // The code page of the open project (the session's own when none is open).
    const host::CodePage& Page() const;

    // The name the window title shows: the active project's, or "(no project)".
    std::string Title() const;

    // Whether some project changed since it was last saved or read: a write
    // through the object model, an edit typed into a code window.
    bool Modified() const { return !modified_.empty(); }
    // The projects with unsaved changes, as a command may have to put them back.
    const std::set<const host::Project*>& ModifiedProjects() const { return modified_; }
    void SetModifiedProjects(std::set<const host::Project*> projects) {
        modified_ = std::move(projects);
    }
    // The user typed into a module: its project has unsaved changes, and a
    // revert of its file drops the user's own edits (so it asks first).
    void Typed(const host::HostCodeModule& module);
    bool TypedInto(const std::filesystem::path& file) const;

    // Writes the changed files of every project, all of them or none; returns
    // how many. Raises 75 naming the file when it cannot, and then the
    // project keeps its changes.
    size_t Save();

    // Whether a file has a change that Revert File can drop: a text file
    // that exists on disk.
    bool Revertible(const std::filesystem::path& file) const;
    // Drops the change of one file: its component's code becomes the bytes
    // on disk again. Returns that code module (null when no component has
    // the file). Raises 5 when the change is still there afterwards.
    std::shared_ptr<host::HostCodeModule> RevertFile(const std::filesystem::path& file);
    // Drops every change: the project is read again from disk. When that
    // fails the project stays open as it was, its changes kept.
    void RevertAll();

    // Whether a build command is configured (TNWK_BUILD_COMMAND).
    static bool CanMake();
    // Saves the active project and builds it with the configured command.
    // Raises 5 when no command is configured or the build fails.
    void Make();

private:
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
    void SetModified(const host::Project& project, bool on);
    void ModifiedBy(const host::Component& component);

    host::ProjectListener* listener_;
    // The windows of the components without a listener to show them.
    std::map<const host::Component*, std::shared_ptr<vbide::Window>> codeWindows_, designerWindows_;
    std::string codePage_ = "windows-1252";
    std::unique_ptr<host::Workspace> workspace_;
    std::filesystem::path file_;
    std::vector<std::shared_ptr<host::Project>> projects_;
    std::set<const host::Project*> modified_;
    // The modules the user typed into since they were last saved or reverted.
    std::set<const host::HostCodeModule*> typed_;
};

} // namespace tnwk::ide
