/*
 * Keeps registered servers and finds classes by ProgID without regard to ASCII letter case.
 * started_ runs parallel to servers_, one flag per server at the same index, recording whether
 * that server's Startup has run. CreateObject sets a flag and runs Startup before a server's first
 * object. UnloadAll clears the flags and runs Unload, last server first.
 */
#include "shell/runtime/ComRegistry.h"

#include "shell/runtime/AsciiCase.h"
#include "shell/runtime/Err.h"

#include <cctype>

namespace tnwk::com {

bool IsGuidText(const Text& text) {
    static constexpr int kGroups[] = {8, 4, 4, 4, 12};
    // 38 = two braces + 32 hex digits + 4 dashes.
    if (text.size() != 38 || text.front() != '{' || text.back() != '}') return false;
    std::size_t at = 1;
    for (int g = 0; g < 5; ++g) {
        for (int i = 0; i < kGroups[g]; ++i, ++at)
            if (!std::isxdigit(static_cast<unsigned char>(text[at]))) return false;
        // A dash follows each group but the last, so at ends on 37, the index of '}'.
        if (g < 4 && text[at++] != '-') return false;
    }
    return at == 37;
}

void Registry::Register(Server server) {
    // Every name and GUID must be new: a clash would make CreateObject
    // ambiguous, so it is refused before anything is kept.
    std::vector<Text> taken;
    for (const Server& s : servers_) {
        taken.push_back(s.LibId);
        for (const CoClass& c : s.Classes)
            for (const Text* t : {&c.ProgId, &c.Clsid, &c.DefaultIid, &c.EventIid})
                if (!t->empty()) taken.push_back(*t);
    }
    auto claim = [&](const Text& name) {
        if (name.empty()) return;
        for (const Text& t : taken)
            if (EqualsNoCase(t, name))
                RaiseError(5, {}, "The class registry already holds " + name);
        taken.push_back(name);
    };
    auto guid = [&](const Text& g, bool optional) {
        if (optional && g.empty()) return;
        if (!IsGuidText(g)) RaiseError(5, {}, "Not a GUID: \"" + g + "\"");
        claim(g);
    };
    guid(server.LibId, false);
    for (const CoClass& c : server.Classes) {
        if (c.ProgId.empty() || !c.Create) RaiseError(5, {}, "A class without ProgID or factory");
        claim(c.ProgId);
        guid(c.Clsid, false);
        guid(c.DefaultIid, true);
        guid(c.EventIid, true);
    }
    servers_.push_back(std::move(server));
    // The flag is pushed with the server, keeping both vectors the same length.
    started_.push_back(false);
}

bool Registry::Lookup(const Text& progId, Found& found) const {
    for (std::size_t s = 0; s < servers_.size(); ++s)
        for (const CoClass& c : servers_[s].Classes)
            if (EqualsNoCase(c.ProgId, progId)) {
                found = {s, &c};
                return true;
            }
    return false;
}

const CoClass* Registry::Find(const Text& progId) const {
    Found f{};
    return Lookup(progId, f) ? f.Class : nullptr;
}

const Server* Registry::ServerOf(const Text& progId) const {
    Found f{};
    return Lookup(progId, f) ? &servers_[f.ServerIndex] : nullptr;
}

std::shared_ptr<Object> Registry::CreateObject(const Text& progId) {
    Found f{};
    if (!Lookup(progId, f)) RaiseError(429, {}, "ActiveX component can't create object: " + progId);
    if (!started_[f.ServerIndex]) {
        // Marked first: a start-up routine that creates objects of its own
        // server must not run itself again.
        started_[f.ServerIndex] = true;
        // If Startup throws, the flag stays set, so Startup is not tried again.
        if (servers_[f.ServerIndex].Startup) servers_[f.ServerIndex].Startup();
    }
    std::shared_ptr<Object> object = f.Class->Create();
    // A factory that returns null is reported like an unknown ProgID.
    if (!object) RaiseError(429, {}, "ActiveX component can't create object: " + progId);
    return object;
}

void Registry::UnloadAll() {
    // Counts down from the size, so an empty registry runs no iteration.
    for (std::size_t s = servers_.size(); s-- > 0;) {
        if (!started_[s]) continue;
        // The flag is cleared before Unload, so a later CreateObject runs Startup again.
        started_[s] = false;
        if (servers_[s].Unload) servers_[s].Unload();
    }
}

bool Registry::Started(const Text& fileName) const {
    for (std::size_t s = 0; s < servers_.size(); ++s)
        if (EqualsNoCase(servers_[s].FileName, fileName)) return started_[s];
    return false;
}

void Registry::RaiseTypeMismatch(const Text& progId) {
    RaiseError(13, {}, "Type mismatch: " + progId + " does not have the interface asked for");
}

Registry& ClassRegistry() {
    static Registry registry;
    return registry;
}

} // namespace tnwk::com
