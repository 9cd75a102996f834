/*
 * Holds the open workspace and its projects, registers itself as each project's listener, and
 * keeps raw-pointer sets of the projects with unsaved changes and of the modules the user typed
 * into. Project events first mark the owning project modified, then go to the session's own
 * listener_, if any. Adopt is the single place a workspace becomes current; Open and RevertAll
 * load before calling it, so a load that raises leaves the session unchanged. Save, RevertFile and
 * RevertAll clear the modified and typed sets as their work succeeds. All pointer-keyed sets and
 * maps are cleared in Close before the workspace goes.
 */
#include "environment/ProjectSession.h"

#include "host/Environment.h"
#include "platform/Process.h"
#include "shell/runtime/Err.h"

#include <algorithm>
#include <utility>

namespace tnwk::ide {

// Projects are shared and may outlive the session, so they must stop calling into it.
ProjectSession::~ProjectSession() {
    for (const auto& p : projects_)
        p->SetListener(nullptr);
}

std::unique_ptr<host::Workspace> ProjectSession::Load(const std::filesystem::path& file,
                                                      const std::string& codePage) {
    host::Workspace::Options options;
    options.CodePage = codePage;
    return host::Workspace::Open(file, options);
}

void ProjectSession::Adopt(std::unique_ptr<host::Workspace> workspace,
                           const std::filesystem::path& file) {
    // Close unregisters from the old projects and empties the pointer-keyed sets and maps before
    // the new workspace replaces the old one.
    Close();
    workspace_ = std::move(workspace);
    file_ = file;
    projects_ = workspace_->Projects();
    for (const auto& p : projects_)
        p->SetListener(this);
}

void ProjectSession::Open(const std::filesystem::path& file) {
    // Load runs as an argument before Adopt's Close, so a load that raises leaves the current
    // project open.
    Adopt(Load(file, codePage_), file);
}

// Sets and maps keyed by raw project, module and component addresses are cleared before the
// workspace is reset, so none keeps an address from it.
void ProjectSession::Close() {
    for (const auto& p : projects_)
        p->SetListener(nullptr);
    projects_.clear();
    modified_.clear();
    typed_.clear();
    codeWindows_.clear();
    designerWindows_.clear();
    workspace_.reset();
    file_.clear();
}

std::shared_ptr<host::Project> ProjectSession::ActiveProject() const {
    return workspace_ ? workspace_->ActiveProject() : nullptr;
}

std::vector<std::shared_ptr<host::Component>> ProjectSession::Components() const {
    std::vector<std::shared_ptr<host::Component>> out;
    for (const auto& p : projects_)
        for (const auto& c : p->Components())
            out.push_back(c);
    return out;
}

const host::CodePage& ProjectSession::Page() const {
    if (workspace_) return workspace_->Page();
    // A function-local static, so the returned reference stays valid while no project is open.
    static const host::CodePage defaultPage;
    return defaultPage;
}

std::string ProjectSession::Title() const {
    auto p = ActiveProject();
    return p ? std::string(p->Name()) : std::string("(no project)");
}

// Inserting a project already marked, or erasing one not marked, leaves the set unchanged.
void ProjectSession::SetModified(const host::Project& project, bool on) {
    if (on)
        modified_.insert(&project);
    else
        modified_.erase(&project);
}

void ProjectSession::Typed(const host::HostCodeModule& module) {
    typed_.insert(&module);
    if (auto owner = module.OwnerComponent())
        if (auto project = owner->OwnerProject()) SetModified(*project, true);
}

// True only when a component whose path equals `file` (compared as paths, not as files on disk)
// has a module in typed_.
bool ProjectSession::TypedInto(const std::filesystem::path& file) const {
    for (const auto& c : Components())
        if (auto m = c->Module(); m && c->File() == file && typed_.count(m.get())) return true;
    return false;
}

// ------------------------------------------------------------- the edits

void ProjectSession::ModifiedBy(const host::Component& component) {
    if (auto project = component.OwnerProject()) SetModified(*project, true);
}

void ProjectSession::WillChange(host::HostCodeModule& module) {
    if (listener_) listener_->WillChange(module);
}

void ProjectSession::WillAddComponent(host::Project& project) {
    if (listener_) listener_->WillAddComponent(project);
}

// The project is marked modified before the listener hears of it, so the listener already sees
// Modified() as true.
void ProjectSession::LinesReplaced(host::HostCodeModule& module, long start, long oldCount,
                                   long newCount) {
    if (auto owner = module.OwnerComponent()) ModifiedBy(*owner);
    if (listener_) listener_->LinesReplaced(module, start, oldCount, newCount);
}

void ProjectSession::ComponentAdded(host::Component& component) {
    ModifiedBy(component);
    if (listener_) listener_->ComponentAdded(component);
}

void ProjectSession::ComponentRenamed(host::Component& component) {
    ModifiedBy(component);
    if (listener_) listener_->ComponentRenamed(component);
}

// A project stays marked modified while it still has pending changes, for example when the host
// saved some of its files but not all.
void ProjectSession::ProjectSaved(host::Project& project) {
    // The host saved every changed file of this project (before a build).
    if (project.Changes().empty()) SetModified(project, false);
    if (listener_) listener_->ProjectSaved(project);
}

// With no listener, each component gets one window, made on first request and cached until Close;
// a component "Module1" gets "Module1 (Code)".
std::shared_ptr<vbide::Window> ProjectSession::CodeWindow(host::Component& component) {
    if (listener_) return listener_->CodeWindow(component);
    auto& w = codeWindows_[&component];
    if (!w) w = std::make_shared<host::HostWindow>(component.Name() + " (Code)");
    return w;
}

std::shared_ptr<vbide::Window> ProjectSession::DesignerWindow(host::Component& component) {
    if (listener_) return listener_->DesignerWindow(component);
    auto& w = designerWindows_[&component];
    if (!w) w = std::make_shared<host::HostWindow>(component.Name() + " (Designer)");
    return w;
}

void ProjectSession::SelectionSet(host::HostCodePane& pane) {
    if (listener_) listener_->SelectionSet(pane);
}

// ------------------------------------------------------------- lifecycle

size_t ProjectSession::Save() {
    if (!workspace_) return 0;
    // If the workspace's Save raises, the clears below do not run and the unsaved state is kept.
    const size_t files = workspace_->Save().size();
    typed_.clear();
    modified_.clear();
    return files;
}

bool ProjectSession::Revertible(const std::filesystem::path& file) const {
    if (!workspace_) return false;
    // The first change recorded for the file decides: it needs prior text and must not be binary.
    for (const host::FileChange& c : workspace_->Changes())
        if (c.File == file) return c.Before && !c.Binary;
    return false;
}

std::shared_ptr<host::HostCodeModule>
ProjectSession::RevertFile(const std::filesystem::path& file) {
    if (!workspace_) return nullptr;
    std::optional<std::string> before;
    for (host::FileChange& c : workspace_->Changes())
        if (c.File == file && !c.Binary) before = std::move(c.Before);
    std::shared_ptr<host::HostCodeModule> reverted;
    if (before) {
        // Only the first component with a code module and this exact file is reverted.
        for (const auto& c : Components()) {
            auto module = c->Module();
            if (!module || c->File() != file) continue;
            module->RevertTo(std::make_shared<const std::string>(std::move(*before)),
                             file.filename().string());
            typed_.erase(module.get());
            reverted = module;
            break;
        }
    }
    // Any change still recorded for the file after the revert raises error 5.
    for (const host::FileChange& c : workspace_->Changes())
        if (c.File == file)
            RaiseError(5, {},
                       "The change of " + file.string() +
                           " could not be dropped; Revert All reads the project again.");
    // Only when no change is left in the whole workspace are all projects marked unmodified.
    if (workspace_->ChangeCount() == 0) modified_.clear();
    return reverted;
}

void ProjectSession::RevertAll() {
    if (!workspace_) return;
    // Read first: when the project cannot be read now, it stays open with
    // its changes, which the user may still save.
    auto fresh = Load(file_, codePage_);
    // Copied because Adopt's Close clears file_, which Adopt would otherwise receive by reference
    // and then copy back as empty.
    const std::filesystem::path file = file_;
    Adopt(std::move(fresh), file);
}

bool ProjectSession::CanMake() {
    const auto command = platform::GetEnv("TNWK_BUILD_COMMAND");
    // An unset or empty variable both mean no build command.
    return command && !command->empty();
}

void ProjectSession::Make() {
    // With no active project, Make does nothing and raises nothing.
    auto project = ActiveProject();
    if (!project) return;
    // The build saves first; the project hears of that save (ProjectSaved)
    // also when the build then fails.
    project->MakeCompiledFile();
}

} // namespace tnwk::ide
