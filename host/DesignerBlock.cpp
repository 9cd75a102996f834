/*
 * Reads the header of a designer file line by line, under ASCII rules only. DesignerBlock copies
 * every untrimmed line up to the first one that starts with "Attribute ". DesignerControlNames
 * instead walks lines whose leading spaces and tabs are trimmed, stops at the first such Attribute
 * line and collects names from Begin lines.
 */
#include "host/DesignerBlock.h"

#include "shell/runtime/AsciiCase.h"

#include <algorithm>
#include <utility>

namespace tnwk::host {

namespace {

bool IsAttributeLine(std::string_view line) {
    // Case is ignored and the trailing space is required, so a bare "Attribute" line or
    // "Attributes" does not end the block.
    return line.size() >= 10 && EqualsNoCase(line.substr(0, 10), "Attribute ");
}

bool IsNameByte(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// Calls visit with each line (its ending included) until the first
// Attribute line, or the end.
template <class F> void ForEachHeaderLine(std::string_view file, F&& visit) {
    for (size_t at = 0; at < file.size();) {
        const size_t nl = file.find('\n', at);
        // A last line without a newline runs to the end of the file. Any other line keeps its
        // '\n', and any '\r' before it.
        const size_t end = nl == std::string_view::npos ? file.size() : nl + 1;
        const std::string_view line = file.substr(at, end - at);
        at = end;
        std::string_view trimmed = line;
        while (!trimmed.empty() && (trimmed.front() == ' ' || trimmed.front() == '\t'))
            trimmed.remove_prefix(1);
        if (IsAttributeLine(trimmed)) return;
        visit(line, trimmed);
    }
}

} // namespace

std::string DesignerBlock(std::string_view file) {
    std::string header;
    // The block ends at the first Attribute line that starts its line.
    for (size_t at = 0; at < file.size();) {
        const size_t nl = file.find('\n', at);
        const size_t end = nl == std::string_view::npos ? file.size() : nl + 1;
        const std::string_view line = file.substr(at, end - at);
        if (IsAttributeLine(line)) break;
        header.append(line);
        at = end;
    }
    return header;
}

std::vector<std::string> DesignerControlNames(std::string_view file) {
    std::vector<std::string> out;
    bool first = true;
    ForEachHeaderLine(file, [&](std::string_view, std::string_view line) {
        // From "Begin VB.CommandButton cmdOK", the text after "Begin " is split at its first
        // space, and the name is the run of letters, digits and underscores after it: "cmdOK". A
        // Begin line without a second word is skipped before it can count as the first.
        if (line.size() < 6 || !EqualsNoCase(line.substr(0, 6), "Begin ")) return;
        line.remove_prefix(6);
        const size_t space = line.find(' ');
        if (space == std::string_view::npos) return;
        std::string_view name = line.substr(space + 1);
        size_t n = 0;
        while (n < name.size() && IsNameByte(name[n]))
            ++n;
        name = name.substr(0, n);
        // The first Begin line that gets this far is dropped whatever its name. Empty names and
        // repeats are dropped too, so names keep the order of their first appearance.
        if (std::exchange(first, false)) return; // the designer itself
        if (!name.empty() && std::find(out.begin(), out.end(), name) == out.end())
            out.emplace_back(name);
    });
    return out;
}

} // namespace tnwk::host
