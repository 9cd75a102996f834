// The string table as compiled in: resources/strings.tsv is embedded verbatim
// into a generated source file and parsed here at compile time, so a malformed
// or duplicate line stops the build instead of showing up at run time.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>
#include <string_view>

namespace tnwk::resources {

struct StringEntry {
    long Id;
    std::string_view Text;
};

namespace detail {

// Calls the visitor with (id, text) for each entry line. Comment lines start
// with "#"; blank lines are skipped. A line break may be LF or CR LF.
template <class Visit> constexpr void ForEachEntry(std::string_view tsv, Visit visit) {
    while (!tsv.empty()) {
        std::size_t end = tsv.find('\n');
        std::string_view line = tsv.substr(0, end);
        tsv = end == std::string_view::npos ? std::string_view{} : tsv.substr(end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line.front() == '#') continue;
        const std::size_t tab = line.find('\t');
        if (tab == 0 || tab == std::string_view::npos)
            throw "strings.tsv: a line lacks its number or TAB";
        long id = 0;
        for (char c : line.substr(0, tab)) {
            if (c < '0' || c > '9') throw "strings.tsv: a number holds a non-digit";
            id = id * 10 + (c - '0');
            if (id > 32767) throw "strings.tsv: a number exceeds 32767";
        }
        visit(id, line.substr(tab + 1));
    }
}

} // namespace detail

constexpr std::size_t CountEntries(std::string_view tsv) {
    std::size_t n = 0;
    detail::ForEachEntry(tsv, [&](long, std::string_view) { ++n; });
    return n;
}

// The entries sorted by number; a number that appears twice stops the build.
template <std::size_t N> constexpr std::array<StringEntry, N> ParseEntries(std::string_view tsv) {
    std::array<StringEntry, N> out{};
    std::size_t i = 0;
    detail::ForEachEntry(tsv, [&](long id, std::string_view text) { out[i++] = {id, text}; });
    std::sort(out.begin(), out.end(),
              [](const StringEntry& a, const StringEntry& b) { return a.Id < b.Id; });
    for (std::size_t k = 1; k < N; ++k) {
        if (out[k].Id == out[k - 1].Id) throw "strings.tsv: a number appears twice";
    }
    return out;
}

// Defined in the generated source.
std::span<const StringEntry> StringEntries();

} // namespace tnwk::resources
