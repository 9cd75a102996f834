/*
 * Implements a project component's designer window and renaming, and the 1-based component
 * collection that the VBIDE object model sees. Every project access goes through a weak pointer,
 * so a component or collection that outlives its project gets nullptr, 0 or an error instead of a
 * project.
 */
#include "host/Component.h"

#include "host/Project.h"
#include "host/ProjectFormat.h"
#include "shell/runtime/Err.h"

namespace tnwk::host {

// ---------------------------------------------------------------- component

std::shared_ptr<vbide::Window> Component::DesignerWindow() {
    if (!HasDesigner(type_)) RaiseError(5);
    if (ProjectListener* l = Listener()) return l->DesignerWindow(*this);
    // The host's own window is made on the first call and kept in designer_, so later calls return
    // the same window.
    if (!designer_) designer_ = std::make_shared<HostWindow>(name_ + " (Designer)");
    return designer_;
}

void Component::SetName(const Text& name) {
    // The name check and the duplicate check both run before any state changes, so a failing
    // rename leaves the component as it was.
    if (name == name_) return;
    if (!IsValidComponentName(name))
        RaiseError(380, {},
                   "Invalid property value: \"" + name + "\" is not a valid component name");
    auto project = project_.lock();
    if (project) {
        auto other = project->ComponentByName(name);
        if (other && other.get() != this)
            RaiseError(5, {}, "A component named \"" + name + "\" already exists in the project");
    }
    const Text old = name_;
    name_ = name;
    if (module_) module_->Source().SetName(name);
    if (!project) return;
    // The project hears first, with the old name, then its listener. Without a project, only the
    // name and the module's source change.
    project->ComponentRenamed(*this, old);
    if (ProjectListener* l = project->Listener()) l->ComponentRenamed(*this);
}

ProjectListener* Component::Listener() const {
    const auto project = project_.lock();
    return project ? project->Listener() : nullptr;
}

// ------------------------------------------------------------- components

long HostVBComponents::Count() const {
    auto p = project_.lock();
    return p ? static_cast<long>(p->Components().size()) : 0;
}

std::shared_ptr<vbide::VBComponent> HostVBComponents::Item(long index) const {
    auto p = project_.lock();
    // Index 1 is Components()[0]; 0 or Count()+1 raise error 9.
    if (!p || index < 1 || index > Count()) RaiseError(9);
    return p->Components()[static_cast<size_t>(index - 1)];
}

std::shared_ptr<vbide::VBComponent> HostVBComponents::AddFile(const Text& path) {
    auto p = project_.lock();
    if (!p) RaiseError(91);
    return p->AddFile(path);
}

} // namespace tnwk::host
