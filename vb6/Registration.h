// Where the development environments find the add-in, written and removed per
// user (no administrator rights): the COM class and its ProgID among the
// user's own classes, the add-in lists that VB6's Add-In Manager and the VBA
// editor read, and VB's add-in list file "vbaddin.ini" (section "Add-Ins32",
// "tnwk.Connect=0"; a name without a folder is the Windows folder's file).
#pragma once

#include "vb6/ComInterfaces.h"

#include <string>

namespace tnwk::vb6 {

enum class Bitness { k32, k64 };

// The bitness of this build: a 32-bit DLL is VB6's and 32-bit Office's, a
// 64-bit one 64-bit Office's.
constexpr Bitness kThisBitness = sizeof(void*) == 8 ? Bitness::k64 : Bitness::k32;

struct RegistrationPlace {
    HKEY Root = HKEY_CURRENT_USER; // a test's own key instead
    std::wstring AddInListFile = L"vbaddin.ini";
};

// Writes every entry for the DLL at `dllPath`. On a failure it removes what it
// wrote and returns the failure (SELFREG_E_CLASS); S_OK otherwise. The line of
// vbaddin.ini is written where the Windows folder lets the user write it (VB6
// also reads its registry list); a refusal there does not fail registration.
HRESULT RegisterAddIn(const RegistrationPlace& place, const std::wstring& dllPath, Bitness bitness);

// Removes the add-in's entries and nothing else; S_OK also when some were gone.
HRESULT UnregisterAddIn(const RegistrationPlace& place, Bitness bitness);

// The key of the add-in list of VB6 (32-bit only) and of the VBA editor, below Root.
std::wstring Vb6AddInKey();
std::wstring VbaAddInKey(Bitness bitness);
std::wstring ClsidKey();
std::wstring ProgIdKey();

} // namespace tnwk::vb6
