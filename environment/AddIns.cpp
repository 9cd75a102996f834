/*
 * Keeps the list of add-ins read from a section of the add-in list file, and connects and
 * disconnects them through the class registry. The add-ins receive the extensibility
 * notifications: OnConnection and OnDisconnection, OnAddInsUpdate after each load or unload, and
 * OnStartupComplete after startup. ReadList must run before the other members have anything to
 * work on. It reuses the objects of add-ins already listed, so their connections survive a reread.
 * Every call into an add-in or into the file runs inside guard_ with a procedure name, so that a
 * failure there is handed to the guard.
 */
#include "environment/AddIns.h"

#include "shell/addin/modMaIN.h"
#include "shell/runtime/AsciiCase.h"
#include "shell/runtime/Err.h"
#include "shell/runtime/Variant.h"

#include <algorithm>

namespace tnwk::ide {

namespace {
constexpr const char* kSection = "Add-Ins32";
constexpr const char* kOwnEntry = "tnwk.Connect";
} // namespace

IdeAddins::IdeAddins(com::Registry& registry, Guard guard,
                     std::function<void(const vbide::AddIn&)> dropToolWindows)
    : registry_(registry), guard_(std::move(guard)), dropToolWindows_(std::move(dropToolWindows)) {}

std::shared_ptr<vbide::AddIn> IdeAddins::Item(const Text& progId) {
    for (const auto& a : list_)
        if (EqualsNoCase(a->ProgId(), progId)) return a;
    // The lookup ignores letter case, and an unknown ProgID raises error 9.
    RaiseError(9, {}, "Subscript out of range: no add-in \"" + progId + "\" is listed");
}

void IdeAddins::ReadList() {
    const Text file = AddInListFile();
    auto entries = ReadProfileSection(kSection, file);
    const bool listed = std::any_of(entries.begin(), entries.end(),
                                    [](const auto& e) { return EqualsNoCase(e.first, kOwnEntry); });
    // When the entry kOwnEntry is missing, AddToINI is called and the section is read again, so
    // the entry is listed from then on.
    if (!listed) {
        AddToINI();
        entries = ReadProfileSection(kSection, file);
    }
    std::vector<std::shared_ptr<IdeAddIn>> next;
    for (const auto& [key, value] : entries) {
        auto same = [&](const std::shared_ptr<IdeAddIn>& a) {
            return EqualsNoCase(a->ProgId(), key);
        };
        if (std::any_of(next.begin(), next.end(), same))
            continue; // the first of two equal keys counts
        // An add-in that is already known keeps its object, with only its list value replaced, so
        // a live connection and the shared pointers to it stay valid.
        auto known = std::find_if(list_.begin(), list_.end(), same);
        if (known != list_.end()) {
            (*known)->value_ = value;
            next.push_back(*known);
        } else {
            next.push_back(std::make_shared<IdeAddIn>(key, value));
        }
    }
    // Connected add-ins that are no longer in the file stay listed, appended after the file's
    // entries, so they can still be disconnected later.
    for (const auto& a : list_)
        if (a->Connected() && std::find(next.begin(), next.end(), a) == next.end())
            next.push_back(a);
    list_ = std::move(next);
}

bool IdeAddins::Registered(const IdeAddIn& addIn) const {
    return registry_.Find(addIn.ProgId()) != nullptr;
}

Text IdeAddins::Description(const IdeAddIn& addIn) const {
    const com::CoClass* c = registry_.Find(addIn.ProgId());
    return c ? c->Description : Text();
}

bool IdeAddins::ConnectOne(IdeAddIn& addIn, vbide::vbext_ConnectMode mode) {
    if (addIn.Connected()) return false;
    std::shared_ptr<vbide::VBE> vbe = vbe_.lock();
    // When registry_.Create throws, connection_ is never set, and the method returns false.
    guard_("Sub ConnectAddIn", [&] {
        auto connection = registry_.Create<vbide::IDTExtensibility>(addIn.ProgId());
        // Connected from here on, so that a failing OnConnection still gets
        // its OnDisconnection and the tool windows it made are removed.
        addIn.connection_ = connection;
        vbide::CustomArray custom;
        // The add-in is passed as the AddIn object found again by ProgID in list_.
        connection->OnConnection(vbe, mode, Item(addIn.ProgId()), custom);
    });
    return addIn.Connected();
}

void IdeAddins::DisconnectOne(IdeAddIn& addIn, vbide::vbext_DisconnectMode mode) {
    if (!addIn.Connected()) return;
    // connection_ is emptied before OnDisconnection runs, and the local pointer keeps the
    // connection object alive for the duration of the call.
    std::shared_ptr<vbide::IDTExtensibility> connection = std::move(addIn.connection_);
    guard_("Sub DisconnectAddIn", [&] {
        vbide::CustomArray custom;
        connection->OnDisconnection(mode, custom);
    });
    if (dropToolWindows_) dropToolWindows_(addIn);
}

void IdeAddins::UpdateAll() {
    // Copies: a notification may load or unload add-ins.
    const auto list = list_;
    for (const auto& a : list)
        if (auto c = a->Connection())
            guard_("Sub AddInsUpdate", [&] {
                vbide::CustomArray custom;
                c->OnAddInsUpdate(custom);
            });
}

// Only bit 0 of the number counts: "3" and "1" load at startup, and "2" and "0" do not.
bool IdeAddins::LoadsOnStartup(const Text& listValue) {
    long value = 0;
    try {
        value = Variant(listValue).ToLong();
    } catch (...) {
        return false; // not a number: listed, not loaded
    }
    return (value & 1) != 0;
}

void IdeAddins::SetLoadOnStartup(IdeAddIn& addIn, bool on) {
    // The value is written as the single character 1 or 0.
    const Text value(1, on ? '1' : '0');
    guard_("Sub WriteAddInList", [&] {
        WriteProfileString(kSection, addIn.ProgId(), value, AddInListFile());
        // value_ is set after the write inside the same guarded call, so a write that throws
        // leaves the cached value unchanged.
        addIn.value_ = value;
    });
}

void IdeAddins::ConnectAtStartup() {
    // Registered add-ins marked for startup are connected first, then all connected add-ins get
    // one OnAddInsUpdate. Only after that does each connected add-in in the copied list get
    // OnStartupComplete.
    const auto list = list_;
    for (const auto& a : list)
        if (Registered(*a) && LoadsOnStartup(a->ListValue()))
            ConnectOne(*a, vbide::vbext_cm_Startup);
    UpdateAll();
    for (const auto& a : list)
        if (auto c = a->Connection())
            guard_("Sub StartupComplete", [&] {
                vbide::CustomArray custom;
                c->OnStartupComplete(custom);
            });
}

bool IdeAddins::Connect(IdeAddIn& addIn) {
    // Returns false when the add-in was already connected or did not end up connected. Only a
    // successful connect notifies the others.
    if (!ConnectOne(addIn, vbide::vbext_cm_AfterStartup)) return false;
    UpdateAll();
    return true;
}

bool IdeAddins::Disconnect(IdeAddIn& addIn) {
    if (!addIn.Connected()) return false;
    DisconnectOne(addIn, vbide::vbext_dm_UserClosed);
    UpdateAll();
    return true;
}

void IdeAddins::DisconnectAll() {
    // Each add-in is disconnected in host-shutdown mode, and no OnAddInsUpdate follows.
    const auto list = list_;
    for (const auto& a : list)
        DisconnectOne(*a, vbide::vbext_dm_HostShutdown);
}

} // namespace tnwk::ide
