// The environment object of the file-backed host: the active project, code
// pane and selected component that a front end sets, and command bars, click
// events, add-ins and tool windows kept as plain state that a front end can
// show and drive.
#pragma once

#include "shell/vbide/VBIDE.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tnwk::host {

// A window of the environment: a code window, a designer or a tool window.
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

class HostCommandBarControl : public vbide::CommandBarControl {
public:
    Text Caption() const override { return caption_; }
    void SetCaption(const Text& caption) override { caption_ = caption; }
    // Takes the picture that the front end put on the environment's clipboard.
    void PasteFace() override;
    void Delete() override { deleted_ = true; }

    bool Deleted() const { return deleted_; }
    bool HasFace() const { return !face_.empty(); }
    const std::string& Face() const { return face_; }
    // What PasteFace reads: set by the front end (an image in any encoding it uses).
    static std::string& Clipboard();

private:
    Text caption_;
    std::string face_;
    bool deleted_ = false;
};

class HostCommandBarControls : public vbide::CommandBarControls {
public:
    long Count() const override; // controls not deleted
    std::shared_ptr<vbide::CommandBarControl> Add(long type) override;
    std::vector<std::shared_ptr<HostCommandBarControl>> Live() const;

private:
    std::vector<std::shared_ptr<HostCommandBarControl>> controls_;
};

class HostCommandBar : public vbide::CommandBar {
public:
    explicit HostCommandBar(Text name)
        : name_(std::move(name)), controls_(std::make_shared<HostCommandBarControls>()) {}
    Text Name() const override { return name_; }
    std::shared_ptr<vbide::CommandBarControls> Controls() override { return controls_; }
    std::shared_ptr<HostCommandBarControls> HostControls() const { return controls_; }

private:
    Text name_;
    std::shared_ptr<HostCommandBarControls> controls_;
};

class HostCommandBars : public vbide::CommandBars {
public:
    HostCommandBars(); // the bars "View" and "Standard"
    std::shared_ptr<vbide::CommandBar> Item(const Text& name) override; // 5 when there is none
    std::vector<std::shared_ptr<HostCommandBar>> All() const { return bars_; }

private:
    std::vector<std::shared_ptr<HostCommandBar>> bars_;
};

class HostCommandBarEvents : public vbide::CommandBarEvents {
public:
    void SetClickHandler(ClickHandler handler) override { handler_ = std::move(handler); }
    // The front end clicks the control; returns CancelDefault as the handler left it.
    bool Click(vbide::CommandBarControl& control);

private:
    ClickHandler handler_;
};

class HostEvents : public vbide::Events {
public:
    std::shared_ptr<vbide::CommandBarEvents>
    CommandBarEvents(const std::shared_ptr<vbide::CommandBarControl>& control) override;
    // The click source of a control, or none when nobody asked for one.
    std::shared_ptr<HostCommandBarEvents> SourceOf(const vbide::CommandBarControl* control) const;

private:
    std::map<const vbide::CommandBarControl*, std::shared_ptr<HostCommandBarEvents>> sources_;
};

class HostAddIn : public vbide::AddIn {
public:
    explicit HostAddIn(Text progId) : progId_(std::move(progId)) {}
    Text ProgId() const override { return progId_; }

private:
    Text progId_;
};

class HostAddins : public vbide::Addins {
public:
    std::shared_ptr<vbide::AddIn> Item(const Text& progId) override; // created on first use

private:
    std::map<Text, std::shared_ptr<HostAddIn>> addins_;
};

// A tool window and the document the environment created for it.
struct ToolWindowEntry {
    Text ProgId;
    Text PositionGuid;
    std::shared_ptr<HostWindow> Window;
    std::shared_ptr<vbide::UserDocument> Document;
};

class HostWindows : public vbide::Windows {
public:
    using Factory = std::function<std::shared_ptr<vbide::UserDocument>(const Text& progId)>;

    // Raises 429 when no factory is registered for the ProgID.
    std::shared_ptr<vbide::Window>
    CreateToolWindow(const std::shared_ptr<vbide::AddIn>& addIn, const Text& progId,
                     const Text& caption, const Text& positionGuid,
                     std::shared_ptr<vbide::UserDocument>& docObj) override;

    void RegisterFactory(const Text& progId, Factory factory) {
        factories_[progId] = std::move(factory);
    }
    const std::vector<ToolWindowEntry>& ToolWindows() const { return tools_; }

private:
    std::map<Text, Factory> factories_;
    std::vector<ToolWindowEntry> tools_;
};

class HostVBE : public vbide::VBE {
public:
    HostVBE();

    std::shared_ptr<vbide::VBProject> ActiveVBProject() override { return activeProject_; }
    std::shared_ptr<vbide::CodePane> ActiveCodePane() override { return activePane_; }
    std::shared_ptr<vbide::VBComponent> SelectedVBComponent() override { return selected_; }
    std::shared_ptr<vbide::CommandBars> CommandBars() override { return bars_; }
    std::shared_ptr<vbide::Events> Events() override { return events_; }
    std::shared_ptr<vbide::Addins> Addins() override { return addins_; }
    std::shared_ptr<vbide::Windows> Windows() override { return windows_; }

    // Set by the front end.
    void SetActiveVBProject(std::shared_ptr<vbide::VBProject> p) { activeProject_ = std::move(p); }
    void SetActiveCodePane(std::shared_ptr<vbide::CodePane> p) { activePane_ = std::move(p); }
    void SetSelectedVBComponent(std::shared_ptr<vbide::VBComponent> c) { selected_ = std::move(c); }

    HostCommandBars& Bars() { return *bars_; }
    HostEvents& EventSources() { return *events_; }
    HostWindows& ToolWindows() { return *windows_; }

private:
    std::shared_ptr<vbide::VBProject> activeProject_;
    std::shared_ptr<vbide::CodePane> activePane_;
    std::shared_ptr<vbide::VBComponent> selected_;
    std::shared_ptr<HostCommandBars> bars_;
    std::shared_ptr<HostEvents> events_;
    std::shared_ptr<HostAddins> addins_;
    std::shared_ptr<HostWindows> windows_;
};

} // namespace tnwk::host
