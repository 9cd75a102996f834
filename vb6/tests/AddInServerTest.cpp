/*
 * Tests the add-in's registration and its COM server. The registration test writes into a scratch
 * user key and a temporary add-in list file for each bitness, checks every entry, then unregisters
 * and checks that a neighbouring add-in's entries survive. The DLL test loads the built DLL and
 * registers it through its export. It creates the object by ProgID, connects and disconnects it
 * three ways against counting environment objects, and checks that every reference is given back
 * and the DLL may unload. The two tests share only the registry reading helpers.
 */
#include "vb6/ConnectObject.h"
#include "vb6/Registration.h"
#include "vb6/tests/AddInDll.h"
#include "vb6/tests/RegistrationLock.h"

#include <gtest/gtest.h>

#include <objbase.h>

#include <atomic>
#include <functional>
#include <optional>
#include <string>

using namespace tnwk::vb6;

namespace {

// Reads a REG_SZ of at most 1024 wide characters, terminator included; a null name reads the key's
// default value. A missing key or value, another type or a longer string all give nullopt.
std::optional<std::wstring> ReadString(HKEY root, const std::wstring& key, const wchar_t* name) {
    wchar_t buffer[1024];
    DWORD size = sizeof buffer;
    if (::RegGetValueW(root, key.c_str(), name, RRF_RT_REG_SZ, nullptr, buffer, &size) !=
        ERROR_SUCCESS)
        return std::nullopt;
    return std::wstring(buffer);
}

// Gives nullopt when the value is absent or not a DWORD, so a comparison with 0u tells a stored
// zero from a missing entry.
std::optional<DWORD> ReadDword(HKEY root, const std::wstring& key, const wchar_t* name) {
    DWORD value = 0, size = sizeof value;
    if (::RegGetValueW(root, key.c_str(), name, RRF_RT_REG_DWORD, nullptr, &value, &size) !=
        ERROR_SUCCESS)
        return std::nullopt;
    return value;
}

// Any failure to open for reading, not only a missing key, counts as absent; the handle is closed
// at once.
bool KeyExists(HKEY root, const std::wstring& key) {
    HKEY k = nullptr;
    if (::RegOpenKeyExW(root, key.c_str(), 0, KEY_READ, &k) != ERROR_SUCCESS) return false;
    ::RegCloseKey(k);
    return true;
}

std::wstring IniValue(const std::wstring& file, const wchar_t* key) {
    wchar_t buffer[256] = {};
    ::GetPrivateProfileStringW(L"Add-Ins32", key, L"<none>", buffer, 256, file.c_str());
    return buffer;
}

// A key of the test's own under the user's key, and an add-in list file in
// the temporary folder, both removed at the end.
struct ScratchPlace {
    std::wstring KeyName;
    RegistrationPlace Place;
    ScratchPlace() {
        // The process id and tick count keep runs that overlap from sharing one key, e.g.
        // "Software\TarnwickTests\4120-98765".
        KeyName = L"Software\\TarnwickTests\\" + std::to_wstring(::GetCurrentProcessId()) + L"-" +
                  std::to_wstring(::GetTickCount());
        ::RegCreateKeyExW(HKEY_CURRENT_USER, KeyName.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                          nullptr, &Place.Root, nullptr);
        wchar_t folder[MAX_PATH];
        ::GetTempPathW(MAX_PATH, folder);
        // Uses the key name's last part, so the key above gives "tnwk-vbaddin-4120-98765.ini" in
        // the temporary folder.
        Place.AddInListFile = std::wstring(folder) + L"tnwk-vbaddin-" +
                              KeyName.substr(KeyName.rfind(L'\\') + 1) + L".ini";
    }
    // The handle is closed first; RegDeleteTreeW empties the key of subkeys and values, and
    // RegDeleteKeyW then removes the key itself.
    ~ScratchPlace() {
        ::RegCloseKey(Place.Root);
        ::RegDeleteTreeW(HKEY_CURRENT_USER, KeyName.c_str());
        ::RegDeleteKeyW(HKEY_CURRENT_USER, KeyName.c_str());
        ::DeleteFileW(Place.AddInListFile.c_str());
    }
};

TEST(RegistrationTest, WritesEveryEntryOfItsBitnessAndRemovesOnlyItsOwn) {
    const wchar_t* const dll = L"C:\\Program Files\\Tarnwick\\tnwk-addin.dll";
    // Each pass builds its own ScratchPlace, so nothing the 32-bit pass wrote is seen by the
    // 64-bit one.
    for (const Bitness bitness : {Bitness::k32, Bitness::k64}) {
        SCOPED_TRACE(bitness == Bitness::k32 ? "32-bit" : "64-bit");
        ScratchPlace scratch;
        const HKEY root = scratch.Place.Root;
        // Another add-in, listed where ours goes.
        const std::wstring neighbour =
            L"Software\\Microsoft\\Visual Basic\\6.0\\Addins\\Other.Connect";
        // The size is in bytes: "Other" is 5 wide characters plus the terminator, 6 × 2 = 12.
        ASSERT_EQ(::RegSetKeyValueW(root, neighbour.c_str(), L"FriendlyName", REG_SZ, L"Other", 12),
                  ERROR_SUCCESS);
        ::WritePrivateProfileStringW(L"Add-Ins32", L"Other.Connect", L"1",
                                     scratch.Place.AddInListFile.c_str());

        ASSERT_EQ(RegisterAddIn(scratch.Place, dll, bitness), S_OK);
        EXPECT_EQ(ReadString(root, ClsidKey() + L"\\InprocServer32", nullptr), dll);
        EXPECT_EQ(ReadString(root, ClsidKey() + L"\\InprocServer32", L"ThreadingModel"),
                  L"Apartment");
        EXPECT_EQ(ReadString(root, ClsidKey() + L"\\ProgID", nullptr), L"tnwk.Connect");
        // 64 characters hold the braced GUID form, which needs 39 with its terminator.
        wchar_t clsid[64];
        ::StringFromGUID2(kClsidConnect, clsid, 64);
        EXPECT_EQ(ReadString(root, ProgIdKey() + L"\\CLSID", nullptr), clsid);
        EXPECT_EQ(ReadString(root, VbaAddInKey(bitness), L"FriendlyName"), L"Tarnwick Add-In");
        EXPECT_EQ(ReadDword(root, VbaAddInKey(bitness), L"LoadBehavior"), 0u);
        if (bitness == Bitness::k32) {
            EXPECT_EQ(ReadString(root, Vb6AddInKey(), L"FriendlyName"), L"Tarnwick Add-In");
            EXPECT_EQ(ReadString(root, Vb6AddInKey(), L"Description"), std::wstring(kDescription));
            EXPECT_EQ(ReadDword(root, Vb6AddInKey(), L"CommandLineSafe"), 0u);
            EXPECT_EQ(IniValue(scratch.Place.AddInListFile, L"tnwk.Connect"), L"0");
        } else {
            // VB6 is a 32-bit program: it cannot load the 64-bit DLL.
            EXPECT_FALSE(KeyExists(root, Vb6AddInKey()));
            EXPECT_EQ(IniValue(scratch.Place.AddInListFile, L"tnwk.Connect"), L"<none>");
        }

        ASSERT_EQ(UnregisterAddIn(scratch.Place, bitness), S_OK);
        // The VB6 key is checked after both passes, though the 64-bit pass never writes it.
        for (const std::wstring& key :
             {ClsidKey(), ProgIdKey(), VbaAddInKey(bitness), Vb6AddInKey()})
            EXPECT_FALSE(KeyExists(root, key)) << std::string(key.begin(), key.end());
        EXPECT_EQ(IniValue(scratch.Place.AddInListFile, L"tnwk.Connect"), L"<none>");
        // The neighbour's key and list entry must be untouched by our removal.
        EXPECT_EQ(ReadString(root, neighbour, L"FriendlyName"), L"Other");
        EXPECT_EQ(IniValue(scratch.Place.AddInListFile, L"Other.Connect"), L"1");
        // Removing twice is no error.
        EXPECT_EQ(UnregisterAddIn(scratch.Place, bitness), S_OK);
    }
}

// The environment's object as the add-in sees it: it only counts who holds it.
class CountedEnvironment final : public IDispatch {
public:
    // Starts at 1 for the test's own hold, so a count back at 1 means the add-in released every
    // reference it took. Release never frees, as both objects live on the test's stack.
    std::atomic<ULONG> Refs{1};
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (::IsEqualIID(iid, IID_IUnknown) || ::IsEqualIID(iid, IID_IDispatch)) {
            *out = this;
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++Refs; }
    ULONG STDMETHODCALLTYPE Release() override { return --Refs; }
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* n) override {
        *n = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
        return DISP_E_UNKNOWNNAME;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                     UINT*) override {
        return DISP_E_MEMBERNOTFOUND;
    }
};

struct ComApartment {
    // The result is not checked; each construction is paired with one CoUninitialize.
    ComApartment() { ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }
    ~ComApartment() { ::CoUninitialize(); }
};

// The DLL as an environment uses it: registered per user, created by its
// ProgID, connected through either interface (and late-bound), disconnected,
// and free to unload once the environment lets go of it.
TEST(AddInDllTest, IsCreatedByItsProgIdConnectsAndLetsGoOfTheEnvironment) {
    const RegistrationLock turn;
    ComApartment apartment;
    CLSID existing;
    // Skips when the ProgID already resolves, since the test ends by unregistering and would
    // remove that registration.
    if (SUCCEEDED(::CLSIDFromProgID(kConnectProgId, &existing)))
        GTEST_SKIP() << "tnwk.Connect is registered on this machine; the test leaves it alone";
    const HMODULE dll = ::LoadLibraryW(DllPath().c_str());
    ASSERT_NE(dll, nullptr) << ::GetLastError();
    using Entry = HRESULT(STDAPICALLTYPE*)();
    // GetProcAddress's result is cast through void* to reach the entry point's type.
    const auto reg = reinterpret_cast<Entry>(
        reinterpret_cast<void*>(::GetProcAddress(dll, "DllRegisterServer")));
    const auto unreg = reinterpret_cast<Entry>(
        reinterpret_cast<void*>(::GetProcAddress(dll, "DllUnregisterServer")));
    const auto canUnload =
        reinterpret_cast<Entry>(reinterpret_cast<void*>(::GetProcAddress(dll, "DllCanUnloadNow")));
    // DllGetClassObject is only checked to exist; COM calls it itself during CoCreateInstance.
    ASSERT_TRUE(reg && unreg && canUnload && ::GetProcAddress(dll, "DllGetClassObject"));

    ASSERT_EQ(reg(), S_OK);
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, ProgIdKey()));
    // Wine's COM finds classes only among the machine's, not the user's that
    // Windows merges in: there the same entries go to the machine's too.
    const bool wine =
        ::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
    // Machine registration is used only under Wine and undone at the end; as the first test shows,
    // the 64-bit form writes no VB6 key or list entry.
    RegistrationPlace machine{HKEY_LOCAL_MACHINE, L""};
    if (wine) {
        wchar_t path[MAX_PATH];
        ::GetModuleFileNameW(dll, path, MAX_PATH);
        ASSERT_EQ(RegisterAddIn(machine, path, Bitness::k64), S_OK);
    }
    CLSID clsid;
    ASSERT_EQ(::CLSIDFromProgID(kConnectProgId, &clsid), S_OK);
    EXPECT_TRUE(::IsEqualCLSID(clsid, kClsidConnect));

    IDispatch* object = nullptr;
    ASSERT_EQ(::CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch,
                                 reinterpret_cast<void**>(&object)),
              S_OK);
    // S_FALSE while the object is alive shows the DLL counts live objects.
    EXPECT_EQ(canUnload(), S_FALSE);
    IDTExtensibility2* ext2 = nullptr;
    IDTExtensibility* ext = nullptr;
    ASSERT_EQ(object->QueryInterface(kIidDTExtensibility2, reinterpret_cast<void**>(&ext2)), S_OK);
    ASSERT_EQ(object->QueryInterface(kIidDTExtensibility, reinterpret_cast<void**>(&ext)), S_OK);

    CountedEnvironment vbe, addIn;
    struct Case {
        const char* how;
        std::function<void()> connect, disconnect;
    };
    const Case cases[] = {
        {"VB5's interface",
         [&] { EXPECT_EQ(ext->OnConnection(&vbe, kAfterStartup, &addIn, nullptr), S_OK); },
         [&] { EXPECT_EQ(ext->OnDisconnection(kUserClosed, nullptr), S_OK); }},
        {"IDTExtensibility2",
         [&] { EXPECT_EQ(ext2->OnConnection(&vbe, kStartup, &addIn, nullptr), S_OK); },
         [&] { EXPECT_EQ(ext2->OnDisconnection(kHostShutdown, nullptr), S_OK); }},
        {"late-bound",
         [&] {
             LPOLESTR name = const_cast<LPOLESTR>(L"OnConnection");
             DISPID id = 0;
             ASSERT_EQ(object->GetIDsOfNames(IID_NULL, &name, 1, 0, &id), S_OK);
             EXPECT_EQ(id, 1);
             // DISPPARAMS holds arguments last first, so args[3] is the environment, args[2] the
             // connect mode, args[1] the add-in object and args[0] the empty custom argument.
             VARIANT args[4]; // in reverse order
             for (VARIANT& v : args)
                 ::VariantInit(&v);
             args[3].vt = VT_DISPATCH;
             args[3].pdispVal = &vbe;
             args[2].vt = VT_I4;
             args[2].lVal = kAfterStartup;
             args[1].vt = VT_DISPATCH;
             args[1].pdispVal = &addIn;
             args[0].vt = VT_EMPTY;
             // Four positional arguments and no named ones.
             DISPPARAMS params{args, nullptr, 4, 0};
             EXPECT_EQ(object->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr,
                                      nullptr),
                       S_OK);
         },
         [&] {
             VARIANT arg;
             ::VariantInit(&arg);
             arg.vt = VT_I4;
             arg.lVal = kUserClosed;
             DISPPARAMS params{&arg, nullptr, 1, 0};
             EXPECT_EQ(object->Invoke(2, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr,
                                      nullptr),
                       S_OK);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        c.connect();
        // Above 1 shows the add-in holds both objects while connected.
        EXPECT_GT(vbe.Refs, 1u);
        EXPECT_GT(addIn.Refs, 1u);
        EXPECT_EQ(ext2->OnStartupComplete(nullptr), S_OK);
        EXPECT_EQ(ext2->OnAddInsUpdate(nullptr), S_OK);
        c.disconnect();
        EXPECT_EQ(vbe.Refs, 1u);
        EXPECT_EQ(addIn.Refs, 1u);
    }
    // Connected and then released without a disconnection (the host went
    // away): the object still lets go of the environment.
    EXPECT_EQ(ext2->OnConnection(&vbe, kAfterStartup, &addIn, nullptr), S_OK);
    // The object was connected just before with no disconnection; releasing every interface must
    // still give the environment back.
    ext->Release();
    ext2->Release();
    object->Release();
    EXPECT_EQ(vbe.Refs, 1u);
    // With the last object released the DLL reports it may unload.
    EXPECT_EQ(canUnload(), S_OK);

    EXPECT_EQ(unreg(), S_OK);
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, ProgIdKey()));
    // Removes the machine entries only where they were written.
    if (wine) UnregisterAddIn(machine, Bitness::k64);
    // Once unregistered, the ProgID must no longer resolve.
    EXPECT_NE(::CLSIDFromProgID(kConnectProgId, &clsid), S_OK);
    ::FreeLibrary(dll);
}

} // namespace
