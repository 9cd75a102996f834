// The environment object of the file-backed host (the terminal's): the active
// project, code pane and selected component that a front end sets.
#pragma once

#include "shell/vbide/VBIDE.h"

#include <memory>

namespace tnwk::host {

// A window of the environment: a code window or a designer.
class HostWindow : public vbide::Window {
public:
    explicit HostWindow(Text caption, bool visible = false)
        : caption_(std::move(caption)), visible_(visible) {}
    Text Caption() const override { return caption_; }
    bool Visible() const override { return visible_; }
    void SetVisible(bool visible) override { visible_ = visible; }
    void Close() override { visible_ = false; }

private:
    Text caption_;
    bool visible_;
};

class HostVBE : public vbide::VBE {
public:
    std::shared_ptr<vbide::VBProject> ActiveVBProject() override { return activeProject_; }
    std::shared_ptr<vbide::CodePane> ActiveCodePane() override { return activePane_; }
    std::shared_ptr<vbide::VBComponent> SelectedVBComponent() override { return selected_; }
    // No command bars, add-ins or tool windows here (the desktop program has
    // them, in environment/): Nothing, so code that reaches for them gets
    // error 91 instead of working on state that nobody shows.
    std::shared_ptr<vbide::CommandBars> CommandBars() override { return nullptr; }
    std::shared_ptr<vbide::Events> Events() override { return nullptr; }
    std::shared_ptr<vbide::Addins> Addins() override { return nullptr; }
    std::shared_ptr<vbide::Windows> Windows() override { return nullptr; }

    // Set by the front end.
    void SetActiveVBProject(std::shared_ptr<vbide::VBProject> p) { activeProject_ = std::move(p); }
    void SetActiveCodePane(std::shared_ptr<vbide::CodePane> p) { activePane_ = std::move(p); }
    void SetSelectedVBComponent(std::shared_ptr<vbide::VBComponent> c) { selected_ = std::move(c); }

private:
    std::shared_ptr<vbide::VBProject> activeProject_;
    std::shared_ptr<vbide::CodePane> activePane_;
    std::shared_ptr<vbide::VBComponent> selected_;
};

} // namespace tnwk::host
