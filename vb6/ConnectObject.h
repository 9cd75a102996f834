// The add-in's connection object, the one class the environment creates by
// its ProgID: it answers both connection interfaces, keeps the environment's
// objects from OnConnection to OnDisconnection, puts the add-in's commands on
// the environment's menu meanwhile, and lets go of all of them there, so
// that the DLL can unload while the environment runs on.
#pragma once

#include "vb6/AddInCommands.h"
#include "vb6/ComInterfaces.h"

#include <atomic>
#include <memory>

namespace tnwk::vb6 {

class CommandMenu;

// The objects and server locks alive in this DLL (DllCanUnloadNow).
struct ServerCounts {
    static std::atomic<long> Objects;
    static std::atomic<long> Locks;
};

class ConnectObject final : public IDTExtensibility2, public IDTExtensibility {
public:
    ConnectObject();
    ConnectObject(const ConnectObject&) = delete;
    ConnectObject& operator=(const ConnectObject&) = delete;

    // IUnknown, for both interfaces.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    // IDispatch: the five members of IDTExtensibility2 by their dispatch
    // identifiers 1 to 5 (a late-bound host calls them so); no type information.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** info) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID,
                                            DISPID* ids) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params,
                                     VARIANT* result, EXCEPINFO*, UINT* argError) override;

    // Both connection interfaces; the same work whichever the host uses.
    HRESULT STDMETHODCALLTYPE OnConnection(IDispatch* application, int connectMode,
                                           IDispatch* addInInst, SAFEARRAY** custom) override;
    HRESULT STDMETHODCALLTYPE OnDisconnection(int removeMode, SAFEARRAY** custom) override;
    HRESULT STDMETHODCALLTYPE OnAddInsUpdate(SAFEARRAY** custom) override;
    HRESULT STDMETHODCALLTYPE OnStartupComplete(SAFEARRAY** custom) override;
    HRESULT STDMETHODCALLTYPE OnBeginShutdown(SAFEARRAY** custom) override;

    bool Connected() const { return application_ != nullptr; }

private:
    ~ConnectObject();
    // Takes the menu away and lets go of the environment.
    void Disconnect();
    void OnClick(AddInCommand command);

    std::atomic<ULONG> refs_{1};
    // Held from OnConnection to OnDisconnection (or the object's end).
    IDispatch* application_ = nullptr;
    IDispatch* addInInst_ = nullptr;
    // None where the environment has no command bars (nothing to click).
    std::unique_ptr<CommandMenu> menu_;
    // A command runs: a click meanwhile (its message box lets the menu be
    // used) starts nothing.
    bool running_ = false;
};

// Creates connection objects for CoCreateInstance.
class ConnectFactory final : public IClassFactory {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** out) override;
    HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override;

private:
    std::atomic<ULONG> refs_{1};
};

} // namespace tnwk::vb6
