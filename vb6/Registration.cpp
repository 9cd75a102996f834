/*
 * Writes and removes the registry entries and the ini line that let the development environments
 * find the add-in, all below a root key the caller chooses. The key builders compose each path
 * from the class identifier's text and the ProgID. RegisterAddIn and UnregisterAddIn walk the same
 * set of keys, so a failed registration can undo itself by unregistering. SetString and SetDword
 * report success as a bool, so the writes chain with && and stop at the first failure.
 */
#include "vb6/Registration.h"

#include <objbase.h>
#include <olectl.h>

namespace tnwk::vb6 {

namespace {

std::wstring ClsidText() {
    // StringFromGUID2 writes the braced form, 38 characters and a terminator, so 64 leaves room.
    wchar_t text[64] = {};
    ::StringFromGUID2(kClsidConnect, text, 64);
    return text;
}

bool SetString(HKEY root, const std::wstring& key, const wchar_t* name, const std::wstring& value) {
    // A null name writes the key's default value, and RegSetKeyValueW creates the key when it is
    // missing. The byte count includes the terminator: "Apartment" has 9 characters, so 20 bytes.
    return ::RegSetKeyValueW(root, key.c_str(), name, REG_SZ, value.c_str(),
                             static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t))) ==
           ERROR_SUCCESS;
}

bool SetDword(HKEY root, const std::wstring& key, const wchar_t* name, DWORD value) {
    return ::RegSetKeyValueW(root, key.c_str(), name, REG_DWORD, &value, sizeof value) ==
           ERROR_SUCCESS;
}

// The values both add-in lists hold: the Add-In Manager shows the name and
// the description; 0 loads the add-in only when the user asks.
bool WriteAddInListEntry(HKEY root, const std::wstring& key) {
    return SetString(root, key, L"FriendlyName", kFriendlyName) &&
           SetString(root, key, L"Description", kDescription) &&
           SetDword(root, key, L"LoadBehavior", 0) && SetDword(root, key, L"CommandLineSafe", 0);
}

void DeleteTree(HKEY root, const std::wstring& key) {
    ::RegDeleteTreeW(root, key.c_str());
    ::RegDeleteKeyW(root, key.c_str());
}

} // namespace

std::wstring ClsidKey() {
    return L"Software\\Classes\\CLSID\\" + ClsidText();
}
std::wstring ProgIdKey() {
    return std::wstring(L"Software\\Classes\\") + kConnectProgId;
}
std::wstring Vb6AddInKey() {
    return std::wstring(L"Software\\Microsoft\\Visual Basic\\6.0\\Addins\\") + kConnectProgId;
}
std::wstring VbaAddInKey(Bitness bitness) {
    // A 64-bit build lists itself under Addins64, a 32-bit one under Addins.
    return std::wstring(L"Software\\Microsoft\\VBA\\VBE\\6.0\\") +
           (bitness == Bitness::k64 ? L"Addins64\\" : L"Addins\\") + kConnectProgId;
}

HRESULT RegisterAddIn(const RegistrationPlace& place, const std::wstring& dllPath,
                      Bitness bitness) {
    const std::wstring clsid = ClsidKey();
    // The chain stops at the first write that fails and leaves ok false.
    bool ok = SetString(place.Root, clsid, nullptr, kFriendlyName) &&
              SetString(place.Root, clsid + L"\\InprocServer32", nullptr, dllPath) &&
              SetString(place.Root, clsid + L"\\InprocServer32", L"ThreadingModel", L"Apartment") &&
              SetString(place.Root, clsid + L"\\ProgID", nullptr, kConnectProgId) &&
              SetString(place.Root, ProgIdKey(), nullptr, kFriendlyName) &&
              SetString(place.Root, ProgIdKey() + L"\\CLSID", nullptr, ClsidText()) &&
              WriteAddInListEntry(place.Root, VbaAddInKey(bitness));
    // Only a 32-bit build is a VB6 add-in. The ini line's own result is ignored, so it cannot fail
    // registration.
    if (ok && bitness == Bitness::k32) {
        ok = WriteAddInListEntry(place.Root, Vb6AddInKey());
        if (ok)
            ::WritePrivateProfileStringW(L"Add-Ins32", kConnectProgId, L"0",
                                         place.AddInListFile.c_str());
    }
    if (ok) return S_OK;
    // Undoing goes through the same key set, so whatever was written before the failure is
    // removed.
    UnregisterAddIn(place, bitness);
    return SELFREG_E_CLASS;
}

// Each delete's result is ignored and S_OK comes back in every case, so a partial or absent
// registration is removed the same way.
HRESULT UnregisterAddIn(const RegistrationPlace& place, Bitness bitness) {
    DeleteTree(place.Root, ClsidKey());
    DeleteTree(place.Root, ProgIdKey());
    DeleteTree(place.Root, VbaAddInKey(bitness));
    if (bitness == Bitness::k32) {
        DeleteTree(place.Root, Vb6AddInKey());
        // A null value removes the key's line and leaves the others.
        ::WritePrivateProfileStringW(L"Add-Ins32", kConnectProgId, nullptr,
                                     place.AddInListFile.c_str());
    }
    return S_OK;
}

} // namespace tnwk::vb6
