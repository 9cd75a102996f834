// The add-ins of the environment: the entries of its add-in list file
// (vbaddin.ini, section "Add-Ins32", in the configuration folder) and the
// connection of each, with the whole lifetime an add-in sees:
//
//   start-up:  OnConnection(Startup) for each, then OnAddInsUpdate for each,
//              then OnStartupComplete for each
//   load:      OnConnection(AfterStartup), then OnAddInsUpdate for every
//              connected add-in
//   unload:    OnDisconnection(UserClosed), its tool windows removed, then
//              OnAddInsUpdate for every add-in still connected
//   shut-down: OnDisconnection(HostShutdown) for each, tool windows removed
//
// The connection object is made through the class registry from the entry's
// ProgID and released at disconnection.
#pragma once

#include "shell/runtime/ComRegistry.h"
#include "shell/vbide/IDTExtensibility.h"

#include <functional>
#include <memory>
#include <vector>

namespace tnwk::ide {

class IdeAddIn : public vbide::AddIn {
public:
    IdeAddIn(Text progId, Text listValue)
        : progId_(std::move(progId)), value_(std::move(listValue)) {}
    Text ProgId() const override { return progId_; }
    // The value of the entry in the list file.
    const Text& ListValue() const { return value_; }
    bool Connected() const { return connection_ != nullptr; }
    const std::shared_ptr<vbide::IDTExtensibility>& Connection() const { return connection_; }

private:
    friend class IdeAddins;
    Text progId_;
    Text value_;
    std::shared_ptr<vbide::IDTExtensibility> connection_;
};

class IdeAddins : public vbide::Addins {
public:
    // Calls into add-ins run through `guard` (the environment's own error
    // report); `dropToolWindows` removes the tool windows of an add-in.
    using Guard = std::function<void(const char* title, const std::function<void()>& call)>;
    IdeAddins(com::Registry& registry, Guard guard,
              std::function<void(const vbide::AddIn&)> dropToolWindows);

    // The environment whose object model the add-ins receive.
    void SetVBE(std::weak_ptr<vbide::VBE> vbe) { vbe_ = std::move(vbe); }

    // The listed add-in with this ProgID (letter case ignored); error 9 for
    // one that is not listed.
    std::shared_ptr<vbide::AddIn> Item(const Text& progId) override;

    // Reads the list file again: writes the add-in's own entry (AddToINI)
    // when the list lacks it; entries that left the file and are not
    // connected go, connected ones stay.
    void ReadList();
    const std::vector<std::shared_ptr<IdeAddIn>>& List() const { return list_; }
    // Whether the class registry knows the add-in (a listed add-in that is
    // not registered cannot be loaded).
    bool Registered(const IdeAddIn& addIn) const;
    Text Description(const IdeAddIn& addIn) const;

    // Whether a list value asks for loading at start-up: "1" (or any odd
    // number, as the bit of the environment's load behaviour); "0", the value
    // the add-in writes for itself, lists it unloaded.
    static bool LoadsOnStartup(const Text& listValue);
    // Writes the entry's value ("1" or "0") into the list file.
    void SetLoadOnStartup(IdeAddIn& addIn, bool on);

    // Connects the registered add-ins whose entry asks for it.
    void ConnectAtStartup();
    // Both return whether the add-in's state changed.
    bool Connect(IdeAddIn& addIn);
    bool Disconnect(IdeAddIn& addIn);
    void DisconnectAll();

private:
    bool ConnectOne(IdeAddIn& addIn, vbide::vbext_ConnectMode mode);
    void DisconnectOne(IdeAddIn& addIn, vbide::vbext_DisconnectMode mode);
    void UpdateAll();

    com::Registry& registry_;
    Guard guard_;
    std::function<void(const vbide::AddIn&)> dropToolWindows_;
    std::weak_ptr<vbide::VBE> vbe_;
    std::vector<std::shared_ptr<IdeAddIn>> list_;
};

} // namespace tnwk::ide
