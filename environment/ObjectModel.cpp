/*
 * Wraps the host's project, components, code modules and code panes so that every write made
 * through them also marks the project modified and tells the desktop. IdeProject makes its
 * IdeComponents on first use and keeps one IdeComponent per host component, and each component and
 * module in turn makes its module or pane once and caches it. Children hold their parent only
 * weakly, so notifications reach the desktop only while the project is alive and still attached.
 * Reads go through without notice; writes go through Write, except edits the code window itself
 * made.
 */
#include "environment/ObjectModel.h"

#include "shell/runtime/Err.h"

#include <algorithm>

namespace tnwk::ide {

// ---------------------------------------------------------------- project

IdeProject::IdeProject(std::shared_ptr<vbide::VBProject> host, Desktop* desktop)
    : host_(std::move(host)), desktop_(desktop) {}

std::shared_ptr<vbide::VBComponents> IdeProject::VBComponents() {
    if (!components_) components_ = std::make_shared<IdeComponents>(weak_from_this());
    return components_;
}

// The destructor of Saved runs both on a normal return and while an exception from the host's
// build unwinds, so ProjectSaved reaches the desktop in either case.
void IdeProject::MakeCompiledFile() {
    // The host saves the changed files before it builds; the desktop learns
    // about the save even when the build itself fails afterwards.
    struct Saved {
        IdeProject& p;
        ~Saved() {
            if (p.desktop_) p.desktop_->ProjectSaved(p);
        }
    } saved{*this};
    host_->MakeCompiledFile();
}

std::shared_ptr<IdeComponent> IdeProject::Wrap(const std::shared_ptr<vbide::VBComponent>& host) {
    if (!host) return nullptr;
    // Already one of ours: never a wrapper of a wrapper.
    if (auto ours = std::dynamic_pointer_cast<IdeComponent>(host)) return ours;
    // Keyed by the host's raw pointer: the first call makes the wrapper and every later call for
    // the same host component returns that same pointer.
    auto& w = wrappers_[host.get()];
    if (!w) w = std::make_shared<IdeComponent>(host, weak_from_this());
    return w;
}

long IdeComponents::Count() const {
    return Project()->Host()->VBComponents()->Count();
}

std::shared_ptr<vbide::VBComponent> IdeComponents::Item(long index) const {
    auto p = Project();
    return p->Wrap(p->Host()->VBComponents()->Item(index));
}

std::shared_ptr<vbide::VBComponent> IdeComponents::AddFile(const Text& path) {
    auto p = Project();
    // Told before the host adds the file, so the desktop can still keep the project as it was; if
    // the host raises, neither SetModified nor ComponentAdded runs.
    if (p->GetDesktop()) p->GetDesktop()->WillAddComponent(*p);
    auto added = p->Wrap(p->Host()->VBComponents()->AddFile(path));
    p->SetModified(true);
    if (p->GetDesktop()) p->GetDesktop()->ComponentAdded(*added);
    return added;
}

std::shared_ptr<IdeProject> IdeComponents::Project() const {
    auto p = project_.lock();
    // The collection outlives a closed project only through this weak pointer; every member that
    // uses it then raises instead of touching a dead project.
    if (!p) RaiseError(91); // the project was closed
    return p;
}

// -------------------------------------------------------------- component

IdeComponent::IdeComponent(std::shared_ptr<vbide::VBComponent> host,
                           std::weak_ptr<IdeProject> project)
    : host_(std::move(host)), project_(std::move(project)) {}

void IdeComponent::SetName(const Text& name) {
    const Text before = host_->Name();
    host_->SetName(name);
    // A rename that leaves the name as it was (the same name given again) neither marks the
    // project modified nor tells the desktop.
    if (host_->Name() == before) return;
    if (auto p = project_.lock()) {
        p->SetModified(true);
        if (p->GetDesktop()) p->GetDesktop()->ComponentRenamed(*this);
    }
}

std::shared_ptr<vbide::CodeModule> IdeComponent::CodeModule() {
    return Module();
}

std::shared_ptr<IdeCodeModule> IdeComponent::Module() {
    if (!module_) {
        auto host = host_->CodeModule();
        // Not cached: a component without a code module asks the host again on each call and gets
        // null each time.
        if (!host) return nullptr;
        module_ = std::make_shared<IdeCodeModule>(std::move(host), weak_from_this());
    }
    return module_;
}

std::shared_ptr<vbide::Window> IdeComponent::DesignerWindow() {
    // Called first so that the host raises before the desktop is asked to make a window; the
    // host's window is returned only when no desktop is attached.
    auto hostWindow = host_->DesignerWindow(); // raises for components without a designer
    auto p = project_.lock();
    if (p && p->GetDesktop()) return p->GetDesktop()->DesignerWindow(*this);
    return hostWindow;
}

// ------------------------------------------------------------ code module

IdeCodeModule::IdeCodeModule(std::shared_ptr<vbide::CodeModule> host,
                             std::weak_ptr<IdeComponent> parent)
    : host_(std::move(host)), parent_(std::move(parent)) {}

Desktop* IdeCodeModule::GetDesktop() const {
    auto c = parent_.lock();
    auto p = c ? c->OwnerProject() : nullptr;
    return p ? p->GetDesktop() : nullptr;
}

void IdeCodeModule::MarkModified() const {
    auto c = parent_.lock();
    if (auto p = c ? c->OwnerProject() : nullptr) p->SetModified(true);
}

// newCount is derived from the change in length: DeleteLines(5, 3) on a 10-line module gives
// before 10 and after 7, so newCount = 3 + 7 - 10 = 0. InsertLines of two lines gives oldCount 0
// and newCount 2.
template <class F> void IdeCodeModule::Write(long start, long oldCount, F&& write) {
    if (Desktop* d = GetDesktop()) d->WillChange(*this);
    const long before = host_->CountOfLines();
    write();
    const long after = host_->CountOfLines();
    MarkModified();
    if (Desktop* d = GetDesktop())
        d->LinesReplaced(*this, start, oldCount, oldCount + after - before);
}

void IdeCodeModule::InsertLines(long line, const Text& text) {
    Write(line, 0, [&] { host_->InsertLines(line, text); });
}

void IdeCodeModule::DeleteLines(long startLine, long count) {
    Write(startLine, count, [&] { host_->DeleteLines(startLine, count); });
}

void IdeCodeModule::ReplaceLine(long line, const Text& text) {
    Write(line, 1, [&] { host_->ReplaceLine(line, text); });
}

void IdeCodeModule::Restore(const std::shared_ptr<const void>& point) {
    const long before = host_->CountOfLines();
    // The whole module counts as replaced: lines [1, 1 + before) become as many lines as the
    // restored code has.
    Write(1, before, [&] { host_->Restore(point); });
}

// With oldCount 3 and 5 new lines, only the first 3 that differ are replaced, and the other 2 are
// joined with CRLF and inserted in one call at start + 3. With 5 old lines and 3 new ones, the
// last 2 are deleted. No Desktop call is made here.
void IdeCodeModule::EditorReplaceLines(long start, long oldCount, const std::vector<Text>& lines) {
    const long newCount = static_cast<long>(lines.size());
    const long common = std::min(oldCount, newCount);
    for (long k = 0; k < common; ++k)
        if (host_->Lines(start + k, 1) != lines[k]) host_->ReplaceLine(start + k, lines[k]);
    if (newCount > oldCount) {
        Text joined;
        for (long k = common; k < newCount; ++k) {
            if (k > common) joined += "\r\n";
            joined += lines[k];
        }
        host_->InsertLines(start + common, joined);
    } else if (oldCount > newCount) {
        host_->DeleteLines(start + common, oldCount - newCount);
    }
    MarkModified();
}

std::shared_ptr<vbide::CodePane> IdeCodeModule::CodePane() {
    return Pane();
}

std::shared_ptr<IdeCodePane> IdeCodeModule::Pane() {
    if (!pane_) pane_ = std::make_shared<IdeCodePane>(host_->CodePane(), weak_from_this());
    return pane_;
}

// -------------------------------------------------------------- code pane

IdeCodePane::IdeCodePane(std::shared_ptr<vbide::CodePane> host, std::weak_ptr<IdeCodeModule> module)
    : host_(std::move(host)), module_(std::move(module)) {}

std::shared_ptr<vbide::Window> IdeCodePane::Window() {
    auto m = module_.lock();
    auto c = m ? m->Component() : nullptr;
    auto p = c ? c->OwnerProject() : nullptr;
    // With an attached desktop the window comes from it; otherwise the host's own window is
    // returned.
    if (p && p->GetDesktop()) return p->GetDesktop()->CodeWindow(*c);
    return host_->Window();
}

void IdeCodePane::SetSelection(long startLine, long startColumn, long endLine, long endColumn) {
    host_->SetSelection(startLine, startColumn, endLine, endColumn);
    auto m = module_.lock();
    auto c = m ? m->Component() : nullptr;
    auto p = c ? c->OwnerProject() : nullptr;
    // The host takes the selection first and the desktop is told afterwards; EditorSelection skips
    // this step so the code window is not told of its own cursor move.
    if (p && p->GetDesktop()) p->GetDesktop()->SelectionSet(*this);
}

} // namespace tnwk::ide
