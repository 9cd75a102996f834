/*
 * Implements the host's command bars, their events, add-ins and tool windows. Command bar controls
 * are only marked deleted, so Count and Live report just the controls not deleted. Each control
 * gets one events source, keyed by its address, which SourceOf finds again later. Add-ins are made
 * on first request under their folded ProgID, and tool windows come from factories looked up by
 * ProgID. HostVBE creates one of each collection when it is constructed.
 */
#include "host/Environment.h"

#include "host/Statement.h"
#include "shell/runtime/Err.h"

namespace tnwk::host {

std::string& HostCommandBarControl::Clipboard() {
    // A single function-local string shared by every control, made on first use; PasteFace copies
    // it into the control's own face.
    static std::string clipboard;
    return clipboard;
}

void HostCommandBarControl::PasteFace() {
    face_ = Clipboard();
}

long HostCommandBarControls::Count() const {
    return static_cast<long>(Live().size());
}

std::shared_ptr<vbide::CommandBarControl> HostCommandBarControls::Add(long type) {
    // Only type 1 can be added; any other type raises error 5.
    if (type != 1) RaiseError(5);
    auto c = std::make_shared<HostCommandBarControl>();
    controls_.push_back(c);
    return c;
}

std::vector<std::shared_ptr<HostCommandBarControl>> HostCommandBarControls::Live() const {
    std::vector<std::shared_ptr<HostCommandBarControl>> out;
    for (const auto& c : controls_)
        if (!c->Deleted()) out.push_back(c);
    return out;
}

HostCommandBars::HostCommandBars() {
    bars_.push_back(std::make_shared<HostCommandBar>("View"));
    bars_.push_back(std::make_shared<HostCommandBar>("Standard"));
}

std::shared_ptr<vbide::CommandBar> HostCommandBars::Item(const Text& name) {
    for (const auto& b : bars_)
        if (EqualsFolded(b->Name(), name)) return b;
    RaiseError(5);
}

bool HostCommandBarEvents::Click(vbide::CommandBarControl& control) {
    bool handled = false, cancelDefault = false;
    // Without a handler, the click is neither handled nor cancelled. Only the handler's
    // cancelDefault is returned, and handled is dropped.
    if (handler_) handler_(control, handled, cancelDefault);
    return cancelDefault;
}

std::shared_ptr<vbide::CommandBarEvents>
HostEvents::CommandBarEvents(const std::shared_ptr<vbide::CommandBarControl>& control) {
    if (!control) RaiseError(5);
    // operator[] makes an empty entry for a control not seen before, which is then filled, so
    // repeated calls for one control return the same source.
    auto& source = sources_[control.get()];
    if (!source) source = std::make_shared<HostCommandBarEvents>();
    return source;
}

std::shared_ptr<HostCommandBarEvents>
HostEvents::SourceOf(const vbide::CommandBarControl* control) const {
    auto it = sources_.find(control);
    return it == sources_.end() ? nullptr : it->second;
}

std::shared_ptr<vbide::AddIn> HostAddins::Item(const Text& progId) {
    // The ProgID is folded before lookup, so spellings that differ only in case share one add-in,
    // made with the first spelling asked for.
    auto& a = addins_[FoldAscii(progId)];
    if (!a) a = std::make_shared<HostAddIn>(progId);
    return a;
}

std::shared_ptr<vbide::Window>
HostWindows::CreateToolWindow(const std::shared_ptr<vbide::AddIn>&, const Text& progId,
                              const Text& caption, const Text& positionGuid,
                              std::shared_ptr<vbide::UserDocument>& docObj) {
    auto it = factories_.find(progId);
    // A ProgID with no factory raises error 429. Otherwise the factory's document is handed back
    // through docObj and kept in tools_ along with the new window.
    if (it == factories_.end())
        RaiseError(429, {}, "ActiveX component can't create object: " + progId);
    ToolWindowEntry entry{progId, positionGuid, std::make_shared<HostWindow>(caption),
                          it->second(progId)};
    docObj = entry.Document;
    tools_.push_back(entry);
    return entry.Window;
}

HostVBE::HostVBE()
    : bars_(std::make_shared<HostCommandBars>()), events_(std::make_shared<HostEvents>()),
      addins_(std::make_shared<HostAddins>()), windows_(std::make_shared<HostWindows>()) {}

} // namespace tnwk::host
