// The four entry points of an in-process COM server.
#include "vb6/ConnectObject.h"
#include "vb6/Registration.h"

#include <olectl.h>

#include <new>
#include <string>

using namespace tnwk::vb6;

namespace {

// This DLL's own file, as registration writes it.
std::wstring ThisModulePath() {
    HMODULE self = nullptr;
    // The address of this function lies in this DLL, so it names the module. The
    // unchanged-refcount flag means no FreeLibrary is owed afterwards.
    if (!::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                                  GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                              reinterpret_cast<LPCWSTR>(&ThisModulePath), &self))
        return {};
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = ::GetModuleFileNameW(self, path.data(), static_cast<DWORD>(path.size()));
        if (n == 0) return {};
        // A result equal to the buffer's size means the name was cut short. The buffer then
        // doubles, 260 to 520, and the call repeats.
        if (n < path.size()) {
            path.resize(n);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

} // namespace

extern "C" {

HRESULT STDAPICALLTYPE DllGetClassObject(REFCLSID clsid, REFIID iid, void** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (!::IsEqualCLSID(clsid, kClsidConnect)) return CLASS_E_CLASSNOTAVAILABLE;
    auto* factory = new (std::nothrow) ConnectFactory;
    if (!factory) return E_OUTOFMEMORY;
    // The reference obtained through QueryInterface is the caller's; the Release that follows
    // drops this function's own hold on the factory.
    const HRESULT hr = factory->QueryInterface(iid, out);
    factory->Release();
    return hr;
}

HRESULT STDAPICALLTYPE DllCanUnloadNow() {
    // The DLL may unload only when no object and no server lock remains.
    return ServerCounts::Objects == 0 && ServerCounts::Locks == 0 ? S_OK : S_FALSE;
}

HRESULT STDAPICALLTYPE DllRegisterServer() {
    const std::wstring path = ThisModulePath();
    // Without its own path the DLL cannot write InprocServer32, so it fails before touching the
    // registry.
    if (path.empty()) return SELFREG_E_CLASS;
    return RegisterAddIn(RegistrationPlace{}, path, kThisBitness);
}

HRESULT STDAPICALLTYPE DllUnregisterServer() {
    return UnregisterAddIn(RegistrationPlace{}, kThisBitness);
}

} // extern "C"
