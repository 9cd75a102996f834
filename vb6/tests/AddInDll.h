// Where the add-in DLL under test is: the build's own, named at compile time
// (TNWK_ADDIN_DLL, forward slashes).
#pragma once

#include <string>

namespace tnwk::vb6 {

inline std::wstring DllPath() {
    const std::string narrow = TNWK_ADDIN_DLL;
    std::wstring path(narrow.begin(), narrow.end());
    for (wchar_t& c : path)
        if (c == L'/') c = L'\\';
    return path;
}

} // namespace tnwk::vb6
