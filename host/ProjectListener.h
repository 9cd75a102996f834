// Who hears of the edits made through a project's object model: the desktop
// program, whose code windows show an add-in's edit at once and whose title
// knows of unsaved changes. A project without a listener (the terminal's)
// tells nobody.
//
// The listener hears WillChange (or WillAddComponent) before a write, while
// what is there can still be kept, and the rest once the host took it; a
// write that raises is not reported as done. Every member may be called
// while an add-in runs a command.
#pragma once

#include "shell/vbide/VBIDE.h"

#include <memory>

namespace tnwk::host {

class Project;
class Component;
class HostCodeModule;
class HostCodePane;

class ProjectListener {
public:
    virtual ~ProjectListener() = default;
    virtual void WillChange(HostCodeModule& module) = 0;
    virtual void WillAddComponent(Project& project) = 0;
    // Lines [start, start + oldCount) are now [start, start + newCount).
    virtual void LinesReplaced(HostCodeModule& module, long start, long oldCount,
                               long newCount) = 0;
    virtual void ComponentAdded(Component& component) = 0;
    virtual void ComponentRenamed(Component& component) = 0;
    // The project wrote its changed files (a build saves first, and this is
    // heard even when the build then fails).
    virtual void ProjectSaved(Project& project) = 0;
    // The windows of a component as the listener shows them, made on first use.
    virtual std::shared_ptr<vbide::Window> CodeWindow(Component& component) = 0;
    virtual std::shared_ptr<vbide::Window> DesignerWindow(Component& component) = 0;
    // Someone set a code pane's selection: the open code window moves its cursor.
    virtual void SelectionSet(HostCodePane& pane) = 0;
};

} // namespace tnwk::host
