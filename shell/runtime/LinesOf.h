// The lines of a text as views into it, split at LF with a CR before it
// dropped; a text that ends in a line break has no empty last line.
#pragma once

#include <string_view>
#include <vector>

namespace tnwk {

inline std::vector<std::string_view> LinesOf(std::string_view text) {
    std::vector<std::string_view> lines;
    for (std::size_t pos = 0; pos < text.size();) {
        std::size_t eol = text.find('\n', pos);
        if (eol == std::string_view::npos) eol = text.size();
        std::string_view line = text.substr(pos, eol - pos);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        pos = eol + 1;
    }
    return lines;
}

} // namespace tnwk
