// The class registry: the stand-in for the system registry through which the
// development environment finds in-process COM servers and creates their
// objects by ProgID. It lives in the run time, below both the add-in that
// registers into it and the environment that creates from it, so that neither
// depends on the other.
//
// A server registers itself once (its self-registration), naming its type
// library, its creatable classes with their factories, and its start-up
// routine. The start-up routine runs exactly once per process, right before
// the server's first object is created, as a DLL's start-up code runs when
// the DLL is first asked for an object.
#pragma once

#include "shell/runtime/Variant.h"

#include <functional>
#include <memory>
#include <vector>

namespace tnwk::com {

// One creatable class: the object a factory makes is reached through its
// interfaces by dynamic_pointer_cast (the QueryInterface of this registry).
struct CoClass {
    Text ProgId;      // "tnwk.Connect"
    Text Clsid;       // "{...}" in upper case
    Text DefaultIid;  // the default interface, "" when the class has none listed
    Text EventIid;    // the event interface, "" when the class raises no events
    Text Description; // what the Add-In Manager shows
    std::function<std::shared_ptr<Object>()> Create;
};

struct Server {
    Text FileName;    // "tnwk.dll"
    Text TypeLib;     // "tnwk"
    Text LibId;       // the type library's GUID
    Text Version;     // "1.0"
    long Locale = 0;  // 1033
    Text Description; // "Tarnwick Add-In"
    std::function<void()> Startup;
    // Runs when the process lets the server go (the environment closes):
    // the server releases the objects its globals hold, while the toolkit
    // they may show in still exists.
    std::function<void()> Unload;
    std::vector<CoClass> Classes;
};

class Registry {
public:
    // Raises error 5 naming the clash when a ProgID or a GUID is taken already
    // (ProgIDs and GUIDs compare without regard to letter case).
    void Register(Server server);

    // The class registered under the ProgID, or null.
    const CoClass* Find(const Text& progId) const;
    // The server of the ProgID, or null.
    const Server* ServerOf(const Text& progId) const;

    // Creates an object of the class; the server's start-up runs first when
    // none of its objects was created before. Raises error 429 ("ActiveX
    // component can't create object") for a ProgID nobody registered, and
    // when the factory makes nothing.
    std::shared_ptr<Object> CreateObject(const Text& progId);

    // Creates the object and asks it for interface T; raises error 13 (Type
    // mismatch) when the object does not have it.
    template <class T> std::shared_ptr<T> Create(const Text& progId) {
        std::shared_ptr<T> p = std::dynamic_pointer_cast<T>(CreateObject(progId));
        if (!p) RaiseTypeMismatch(progId);
        return p;
    }

    // Runs the Unload of every started server, last registered first; each
    // server is then as if never started.
    void UnloadAll();

    // Whether the server's start-up has run in this process.
    bool Started(const Text& fileName) const;

    const std::vector<Server>& Servers() const { return servers_; }

private:
    [[noreturn]] static void RaiseTypeMismatch(const Text& progId);
    struct Found {
        std::size_t ServerIndex;
        const CoClass* Class;
    };
    bool Lookup(const Text& progId, Found& found) const;

    std::vector<Server> servers_;
    std::vector<bool> started_;
};

// The registry of this process.
Registry& ClassRegistry();

// A GUID's text form is "{8-4-4-4-12}" hexadecimal digits.
bool IsGuidText(const Text& text);

} // namespace tnwk::com
