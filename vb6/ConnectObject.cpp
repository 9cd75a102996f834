/*
 * Implements the add-in's connection object and its class factory. OnConnection, reached directly
 * or through Invoke with dispatch ids 1 to 5, takes a reference to the application and the add-in
 * instance and builds the CommandMenu. Clicks come back through OnClick to RunAddInCommand.
 * OnDisconnection, or the destructor, takes the menu away before releasing both objects. A click
 * beeps and starts nothing when there is no application or a command is already running.
 * ServerCounts tallies live objects and server locks.
 */
#include "vb6/ConnectObject.h"
#include "vb6/CommandMenu.h"
#include "vb6/Dispatch.h"

#include <cwchar>
#include <iterator>
#include <new>

namespace tnwk::vb6 {

std::atomic<long> ServerCounts::Objects{0};
std::atomic<long> ServerCounts::Locks{0};

namespace {

// A name's position plus one is its dispatch id, matching the cases in Invoke: "OnConnection" is 1
// and "OnBeginShutdown" is 5.
constexpr const wchar_t* kMemberNames[] = {L"OnConnection", L"OnDisconnection", L"OnAddInsUpdate",
                                           L"OnStartupComplete", L"OnBeginShutdown"};

// Releasing and then nulling lets Disconnect run more than once, for instance OnDisconnection and
// later the destructor, without a second Release.
template <class T> void Drop(T*& p) {
    if (p) p->Release();
    p = nullptr;
}

// The argument `fromEnd` places before the last of a DISPPARAMS (they come in
// reverse order), as the type it must have, or null.
VARIANT* Argument(DISPPARAMS* params, UINT fromEnd) {
    if (!params || fromEnd >= params->cArgs) return nullptr;
    // Example: with cArgs 3, fromEnd 0 gives rgvarg[2], which is the first argument as written.
    return &params->rgvarg[params->cArgs - 1 - fromEnd];
}

IDispatch* DispatchArgument(DISPPARAMS* params, UINT index) {
    VARIANT* v = Argument(params, index);
    if (!v) return nullptr;
    if (v->vt == VT_DISPATCH) return v->pdispVal;
    // A by-reference dispatch pointer is read through; either way the pointer is borrowed for the
    // call, with no AddRef.
    if (v->vt == (VT_DISPATCH | VT_BYREF)) return *v->ppdispVal;
    return nullptr;
}

int IntArgument(DISPPARAMS* params, UINT index) {
    VARIANT* v = Argument(params, index);
    if (!v) return 0;
    VARIANT i;
    ::VariantInit(&i);
    // Any value that converts to VT_I4 is accepted, so a VT_I2 of 2 gives 2; one that does not
    // convert gives 0.
    if (FAILED(::VariantChangeType(&i, v, 0, VT_I4))) return 0;
    return i.lVal;
}

} // namespace

ConnectObject::ConnectObject() {
    ++ServerCounts::Objects;
}

ConnectObject::~ConnectObject() {
    Disconnect();
    --ServerCounts::Objects;
}

void ConnectObject::Disconnect() {
    // The menu goes first, so its sinks are detached and its controls deleted while the
    // environment is still held.
    menu_.reset();
    Drop(application_);
    Drop(addInInst_);
}

void ConnectObject::OnClick(AddInCommand command) {
    if (running_ || !application_) {
        ::MessageBeep(MB_OK);
        return;
    }
    // The environment may let go of this object while the command runs.
    AddRef();
    running_ = true;
    // The environment's texts are in the system's ANSI code page.
    RunAddInCommand(ComRef<IDispatch>::Share(application_), command, ::GetACP());
    running_ = false;
    Release();
}

HRESULT ConnectObject::QueryInterface(REFIID iid, void** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (::IsEqualIID(iid, IID_IUnknown) || ::IsEqualIID(iid, IID_IDispatch) ||
        ::IsEqualIID(iid, kIidDTExtensibility2))
        *out = static_cast<IDTExtensibility2*>(this);
    else if (::IsEqualIID(iid, kIidDTExtensibility))
        *out = static_cast<IDTExtensibility*>(this);
    else
        return E_NOINTERFACE;
    AddRef();
    return S_OK;
}

ULONG ConnectObject::AddRef() {
    return ++refs_;
}

ULONG ConnectObject::Release() {
    const ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
}

HRESULT ConnectObject::GetTypeInfoCount(UINT* count) {
    if (!count) return E_POINTER;
    *count = 0;
    return S_OK;
}

HRESULT ConnectObject::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
    if (info) *info = nullptr;
    return E_NOTIMPL;
}

HRESULT ConnectObject::GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) {
    return IdsOfNames(names, count, ids, std::size(kMemberNames),
                      [](std::size_t m) { return kMemberNames[m]; });
}

HRESULT ConnectObject::Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params,
                              VARIANT* result, EXCEPINFO*, UINT* argError) {
    // Only method calls are served; property access to these names fails.
    if (!(flags & DISPATCH_METHOD)) return DISP_E_MEMBERNOTFOUND;
    if (result) ::VariantInit(result);
    if (argError) *argError = 0;
    switch (id) {
    case 1:
        // Arguments in written order: application, connect mode, add-in instance; the custom array
        // is not passed on.
        return OnConnection(DispatchArgument(params, 0), IntArgument(params, 1),
                            DispatchArgument(params, 2), nullptr);
    case 2:
        return OnDisconnection(IntArgument(params, 0), nullptr);
    case 3:
        return OnAddInsUpdate(nullptr);
    case 4:
        return OnStartupComplete(nullptr);
    case 5:
        return OnBeginShutdown(nullptr);
    default:
        return DISP_E_MEMBERNOTFOUND;
    }
}

HRESULT ConnectObject::OnConnection(IDispatch* application, int, IDispatch* addInInst,
                                    SAFEARRAY**) {
    // Refused before any state changes, so an earlier connection stays intact.
    if (!application) return E_INVALIDARG;
    // A second connection without a disconnection replaces the first.
    Disconnect();
    application_ = application;
    application_->AddRef();
    addInInst_ = addInInst;
    if (addInInst_) addInInst_->AddRef();
    try {
        // The lambda captures this raw; menu_ is reset in Disconnect, which the destructor runs,
        // and Remove detaches every sink, so no click reaches this object after it has gone.
        menu_ = std::make_unique<CommandMenu>(ComRef<IDispatch>::Share(application_), ::GetACP(),
                                              [this](AddInCommand c) { OnClick(c); });
    } catch (...) {
        // An environment without command bars (a host driving the add-in
        // itself) still connects it; nothing of the menu is left behind.
        menu_.reset();
    }
    // The connection succeeds whether or not a menu could be built.
    return S_OK;
}

HRESULT ConnectObject::OnDisconnection(int, SAFEARRAY**) {
    Disconnect();
    return S_OK;
}

// Nothing to do on these three notifications.
HRESULT ConnectObject::OnAddInsUpdate(SAFEARRAY**) {
    return S_OK;
}
HRESULT ConnectObject::OnStartupComplete(SAFEARRAY**) {
    return S_OK;
}
HRESULT ConnectObject::OnBeginShutdown(SAFEARRAY**) {
    return S_OK;
}

HRESULT ConnectFactory::QueryInterface(REFIID iid, void** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (!::IsEqualIID(iid, IID_IUnknown) && !::IsEqualIID(iid, IID_IClassFactory))
        return E_NOINTERFACE;
    *out = this;
    AddRef();
    return S_OK;
}

ULONG ConnectFactory::AddRef() {
    return ++refs_;
}

ULONG ConnectFactory::Release() {
    const ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
}

HRESULT ConnectFactory::CreateInstance(IUnknown* outer, REFIID iid, void** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    // Aggregation is refused before anything is created.
    if (outer) return CLASS_E_NOAGGREGATION;
    auto* object = new (std::nothrow) ConnectObject;
    if (!object) return E_OUTOFMEMORY;
    // The new object holds one reference; a successful QueryInterface adds the caller's (1 to 2),
    // and Release drops the creator's (2 to 1). If QueryInterface fails, that Release deletes the
    // object.
    const HRESULT hr = object->QueryInterface(iid, out);
    object->Release();
    return hr;
}

HRESULT ConnectFactory::LockServer(BOOL lock) {
    // Each lock is counted and each unlock uncounted, with nothing else held.
    if (lock)
        ++ServerCounts::Locks;
    else
        --ServerCounts::Locks;
    return S_OK;
}

} // namespace tnwk::vb6
