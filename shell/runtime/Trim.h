// Spaces and tabs at both ends removed: the blanks that Basic source, project
// files and INI text all ignore.
#pragma once

#include <string_view>

namespace tnwk {

inline std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

} // namespace tnwk
