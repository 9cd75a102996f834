/*
 * Provides the add-in's start-up routine, its support-form name check and a small reader and
 * writer for INI files. ReadProfileSection and WriteProfileString share the Trim, SectionName and
 * KeyName helpers, so both treat headers, comments and keys alike. WriteProfileString reads the
 * whole file into lines, edits the first matching section in memory, then writes a temporary file
 * beside the target and renames it over the target. Read and write failures raise error 75.
 */
#include "shell/modMaIN.h"

#include "platform/Folders.h"
#include "shell/runtime/App.h"
#include "shell/runtime/AsciiCase.h"
#include "shell/runtime/Err.h"
#include "support_form/ErrorTrap.h"
#include "util/modUtil.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace tnwk {

std::shared_ptr<vbide::VBE> gVBInstance;

namespace {

constexpr const char* kModule = "modMaIN";

// Spaces and tabs are stripped at both ends, and '\r' only at the end, so a line that getline
// takes from a CRLF file loses its carriage return.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// "[name]" gives name; anything else gives nothing.
bool SectionName(std::string_view line, std::string_view& name) {
    line = Trim(line);
    if (line.size() < 2 || line.front() != '[' || line.back() != ']') return false;
    name = Trim(line.substr(1, line.size() - 2));
    return true;
}

// A line whose first non-blank byte is ';' is a comment; otherwise the key is the trimmed text
// before the first '=', so "=x" gives an empty key and still counts.
bool KeyName(std::string_view line, std::string_view& key) {
    line = Trim(line);
    if (line.empty() || line.front() == ';') return false;
    const auto eq = line.find('=');
    if (eq == std::string_view::npos) return false;
    key = Trim(line.substr(0, eq));
    return true;
}

} // namespace

void Main() {
    ErrorTrap trap(kModule, "Sub Main");
    // The help file name is appended directly to what GetAppPath returns.
    trap([] { App().HelpFile = GetAppPath() + "tnwk.HLP"; });
}

bool IsSupportClass(const Text& name) {
    ErrorTrap trap(kModule, "Function IsSupportClass");
    bool result = false;
    // Only ASCII letters fold, so "FRMERRMN" matches but names with other bytes must match
    // exactly.
    trap([&] { result = EqualsNoCase("frmErrMn", name); });
    return result;
}

Text AddInListFile() {
    return (platform::SettingsFolder() / "vbaddin.ini").string();
}

void AddToINI() {
    ErrorTrap trap(kModule, "Sub AddToINI");
    trap([] { WriteProfileString("Add-Ins32", "tnwk.Connect", "0", AddInListFile()); });
}

std::vector<std::pair<Text, Text>> ReadProfileSection(const Text& section, const Text& file) {
    namespace fs = std::filesystem;
    std::vector<std::pair<Text, Text>> entries;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        // A missing file yields no entries; only a file that exists but cannot be opened raises.
        if (fs::exists(file)) RaiseError(75, {}, "Cannot read " + file);
        return entries;
    }
    bool inSection = false;
    std::string line;
    while (std::getline(in, line)) {
        std::string_view name;
        if (SectionName(line, name)) {
            // Every header resets the flag, so entries of repeated sections with the same name are
            // all collected, in file order.
            inSection = EqualsNoCase(name, section);
            continue;
        }
        std::string_view key;
        if (!inSection || !KeyName(line, key)) continue;
        // Leading blanks are never '=', so this finds the same '=' that KeyName split on; "a=b=c"
        // gives key "a" and value "b=c".
        const std::string_view rest = std::string_view(line).substr(line.find('=') + 1);
        entries.emplace_back(Text(key), Text(Trim(rest)));
    }
    return entries;
}

void WriteProfileString(const Text& section, const Text& key, const Text& value, const Text& file) {
    namespace fs = std::filesystem;
    const fs::path path = file;

    // Read the lines as they are, each without its line ending.
    std::vector<std::string> lines;
    // A file that uses LF and has no CRLF stays LF; empty, missing or mixed files get CRLF.
    std::string eol = "\r\n";
    {
        std::ifstream in(path, std::ios::binary);
        if (in) {
            std::stringstream ss;
            ss << in.rdbuf();
            const std::string all = ss.str();
            if (all.find("\r\n") == std::string::npos && all.find('\n') != std::string::npos)
                eol = "\n";
            std::size_t start = 0;
            // A last line without a newline is kept; a final newline adds no empty line, because
            // start then equals the size. For example, "a\r\nb\n" gives ["a", "b"].
            while (start < all.size()) {
                std::size_t nl = all.find('\n', start);
                if (nl == std::string::npos) nl = all.size();
                std::string line = all.substr(start, nl - start);
                if (!line.empty() && line.back() == '\r') line.pop_back();
                lines.push_back(std::move(line));
                start = nl + 1;
            }
        } else if (fs::exists(path)) {
            RaiseError(75, {}, "Cannot read " + file);
        }
    }

    const std::string entry = key + "=" + value;
    // Find the section, then the key within it; remember where the section's
    // last non-blank line is, so that a new key goes right after it.
    bool inSection = false, done = false, sectionFound = false;
    std::size_t insertAt = 0;
    for (std::size_t i = 0; i < lines.size() && !done; ++i) {
        std::string_view name;
        if (SectionName(lines[i], name)) {
            // Leaving the matched section ends the scan, so only the first section with that name
            // is ever edited.
            if (inSection) break;
            inSection = EqualsNoCase(name, section);
            if (inSection) {
                sectionFound = true;
                // An empty section takes its new key directly after its header.
                insertAt = i + 1;
            }
            continue;
        }
        if (!inSection) continue;
        std::string_view k;
        // Only the first matching key is replaced. Comment lines and other non-blank lines move
        // insertAt, but blank lines do not, so in "[A]\nx=1\n\n[B]" a new key goes at index 2,
        // ahead of the blank line.
        if (KeyName(lines[i], k) && EqualsNoCase(k, key)) {
            lines[i] = entry;
            done = true;
        } else if (!Trim(lines[i]).empty()) {
            insertAt = i + 1;
        }
    }
    if (!done) {
        if (sectionFound) {
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(insertAt), entry);
        } else {
            // A missing section is appended at the end of the file, with no blank line before it.
            lines.push_back("[" + section + "]");
            lines.push_back(entry);
        }
    }

    std::string out;
    // Every line, the last included, gets the line ending, so the file always ends with one.
    for (const std::string& l : lines)
        out += l + eol;

    std::error_code ec;
    // A failure to create the folder is ignored here and surfaces as the write failure below.
    if (!path.parent_path().empty()) fs::create_directories(path.parent_path(), ec);
    // The temporary file sits in the target's folder and carries the process id, so the rename
    // stays within one file system and two processes do not share a temporary file.
    const fs::path tmp = path.string() + ".tmp" + std::to_string(::getpid());
    {
        std::ofstream o(tmp, std::ios::binary | std::ios::trunc);
        o << out;
        o.flush();
        // The flush forces buffered data out, so a failed write shows in the stream state before
        // anything is renamed, and the partial temporary file is removed.
        if (!o) {
            o.close();
            fs::remove(tmp, ec);
            RaiseError(75, {}, "Cannot write " + file);
        }
    }
    // The rename replaces the target in one step; if it fails, the temporary file is removed and
    // the target is left as it was.
    fs::rename(tmp, path, ec);
    if (ec) {
        fs::remove(tmp, ec);
        RaiseError(75, {}, "Cannot write " + file);
    }
}

} // namespace tnwk
