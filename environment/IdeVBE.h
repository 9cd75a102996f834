// The environment object that add-ins receive: the active project, code pane
// and selected component as the desktop shows them, and the desktop's
// command bars, click sources, add-ins and tool windows.
#pragma once

#include "host/CodeModule.h"
#include "host/Component.h"
#include "host/Project.h"
#include "shell/vbide/VBIDE.h"

#include <memory>

namespace tnwk::ide {

// Holds the desktop's current project, code pane and selected component, alongside four services
// fixed at construction. The vbide getters hand these out as their interface types, and the
// setters are how the desktop changes what add-ins see.
class IdeVBE : public vbide::VBE {
public:
    IdeVBE(std::shared_ptr<vbide::CommandBars> bars, std::shared_ptr<vbide::Events> events,
           std::shared_ptr<vbide::Addins> addins, std::shared_ptr<vbide::Windows> windows)
        : bars_(std::move(bars)), events_(std::move(events)), addins_(std::move(addins)),
          windows_(std::move(windows)) {}

    // Each getter returns the held pointer, which is null until the desktop sets it or after the
    // desktop clears it.
    std::shared_ptr<vbide::VBProject> ActiveVBProject() override { return project_; }
    std::shared_ptr<vbide::CodePane> ActiveCodePane() override { return pane_; }
    std::shared_ptr<vbide::VBComponent> SelectedVBComponent() override { return selected_; }
    std::shared_ptr<vbide::CommandBars> CommandBars() override { return bars_; }
    std::shared_ptr<vbide::Events> Events() override { return events_; }
    std::shared_ptr<vbide::Addins> Addins() override { return addins_; }
    std::shared_ptr<vbide::Windows> Windows() override { return windows_; }

    // Set by the desktop.
    void SetActiveProject(std::shared_ptr<host::Project> p) { project_ = std::move(p); }
    void SetActiveCodePane(std::shared_ptr<host::HostCodePane> p) { pane_ = std::move(p); }
    void SetSelectedComponent(std::shared_ptr<host::Component> c) { selected_ = std::move(c); }
    // The typed accessors give the desktop the host objects without a cast back from the interface
    // types.
    const std::shared_ptr<host::Project>& ActiveProject() const { return project_; }
    const std::shared_ptr<host::HostCodePane>& ActivePane() const { return pane_; }
    const std::shared_ptr<host::Component>& Selected() const { return selected_; }

private:
    // Only these three change after construction; the four services below are fixed by the
    // constructor.
    std::shared_ptr<host::Project> project_;
    std::shared_ptr<host::HostCodePane> pane_;
    std::shared_ptr<host::Component> selected_;
    std::shared_ptr<vbide::CommandBars> bars_;
    std::shared_ptr<vbide::Events> events_;
    std::shared_ptr<vbide::Addins> addins_;
    std::shared_ptr<vbide::Windows> windows_;
};

} // namespace tnwk::ide
