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

// A line of a text file split at LF, without its blanks and the CR that a
// CRLF line end leaves behind.
inline std::string_view TrimLine(std::string_view s) {
    if (!s.empty() && s.back() == '\r') s.remove_suffix(1);
    return Trim(s);
}

} // namespace tnwk
