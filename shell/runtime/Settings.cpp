#include "shell/runtime/Settings.h"

#include "shell/runtime/AsciiCase.h"
#include "shell/runtime/Err.h"

#include "platform/Files.h"
#include "platform/Folders.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <vector>

// The file is a plain INI text:
//
//     [Tarnwick Add-In\Options]
//     DumpArgument=1
//
// Section names are "<application>\<section>". Blank lines and lines starting
// with ";" or "#" are kept as they stand. A value with line breaks or NUL bytes, with blanks
// at either end or starting with a double quote is written in double quotes
// with \\, \", \n, \r and \0 escapes; every other value is written as it is.
//
// Invariant: the file on disk is always a complete file, either the old one or
// the new one. Writers hold an exclusive lock on "<file>.lock" from reading
// the file to renaming the new one over it, so no writer works on a stale copy.

namespace tnwk {

namespace {

constexpr long kFileError = 75; // Path/File access error

[[noreturn]] void FileError(const Text& path, const Text& what) {
    RaiseError(kFileError, "Settings", "Settings file " + path + ": " + what);
}

[[noreturn]] void LineError(const Text& path, std::size_t line, const Text& what) {
    RaiseError(kFileError, "Settings",
               "Settings file " + path + ", line " + std::to_string(line) + ": " + what);
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

struct Line {
    enum Kind { Other, Section, Key } kind = Other;
    Text raw;   // the line as read, without its line break
    Text name;  // section or key name
    Text value; // decoded value of a key line
};

struct IniText {
    std::vector<Line> lines;
    const char* eol = "\n";
};

// The characters a quoted value escapes, each with the letter after its backslash.
constexpr std::pair<char, char> kEscapes[] = {
    {'\\', '\\'}, {'"', '"'}, {'\n', 'n'}, {'\r', 'r'}, {'\0', '0'}};

bool NeedsQuotes(std::string_view v) {
    if (v.empty()) return false;
    if (v.front() == ' ' || v.front() == '\t' || v.back() == ' ' || v.back() == '\t') return true;
    if (v.front() == '"') return true;
    return v.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

Text EncodeValue(std::string_view v) {
    if (!NeedsQuotes(v)) return Text(v);
    Text out;
    out.reserve(v.size() + 8);
    out += '"';
    for (char c : v) {
        const auto* e = std::find_if(std::begin(kEscapes), std::end(kEscapes),
                                     [c](const auto& esc) { return esc.first == c; });
        if (e != std::end(kEscapes))
            out += '\\', out += e->second;
        else
            out += c;
    }
    out += '"';
    return out;
}

std::optional<Text> DecodeValue(std::string_view v) {
    if (v.size() < 2 || v.front() != '"' || v.back() != '"') return Text(v);
    v = v.substr(1, v.size() - 2);
    Text out;
    out.reserve(v.size());
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (v[i] == '"') return std::nullopt;
        if (v[i] != '\\') {
            out += v[i];
            continue;
        }
        if (++i == v.size()) return std::nullopt;
        const char letter = v[i];
        const auto* e = std::find_if(std::begin(kEscapes), std::end(kEscapes),
                                     [letter](const auto& esc) { return esc.second == letter; });
        if (e == std::end(kEscapes)) return std::nullopt;
        out += e->first;
    }
    return out;
}

IniText Parse(const Text& path, const Text& bytes) {
    IniText ini;
    bool inSection = false;
    std::size_t pos = 0, number = 0;
    if (bytes.find("\r\n") != Text::npos) ini.eol = "\r\n";
    while (pos < bytes.size()) {
        std::size_t end = bytes.find('\n', pos);
        if (end == Text::npos) end = bytes.size();
        ++number;
        Line line;
        line.raw = bytes.substr(pos, end - pos);
        if (!line.raw.empty() && line.raw.back() == '\r') line.raw.pop_back();
        pos = end + 1;
        if (line.raw.find('\0') != Text::npos) LineError(path, number, "the line holds a NUL byte");
        const std::string_view t = Trim(line.raw);
        if (t.empty() || t.front() == ';' || t.front() == '#') {
            ini.lines.push_back(std::move(line));
            continue;
        }
        if (t.front() == '[') {
            if (t.back() != ']' || t.size() < 3) {
                LineError(path, number, "a section line must read \"[name]\"");
            }
            line.kind = Line::Section;
            line.name = Trim(t.substr(1, t.size() - 2));
            inSection = true;
        } else {
            const std::size_t eq = t.find('=');
            if (eq == std::string_view::npos || Trim(t.substr(0, eq)).empty()) {
                LineError(path, number, "expected \"name=value\", \"[section]\" or a comment");
            }
            if (!inSection) LineError(path, number, "a value stands before the first section");
            auto value = DecodeValue(Trim(t.substr(eq + 1)));
            if (!value) LineError(path, number, "the quoted value is malformed");
            line.kind = Line::Key;
            line.name = Trim(t.substr(0, eq));
            line.value = std::move(*value);
        }
        ini.lines.push_back(std::move(line));
    }
    return ini;
}

// Reads the whole file; false when it does not exist.
bool ReadAll(const Text& path, Text& out) {
    auto bytes = platform::ReadFile(path);
    if (!bytes) {
        if (bytes.error().Kind == platform::ErrorKind::NotFound) return false;
        FileError(path, bytes.error().Reason);
    }
    out = std::move(*bytes);
    return true;
}

Text SectionName(const Text& appName, const Text& section) {
    return appName + "\\" + section;
}

// Names that the file format can hold: not empty, one line, no blanks at the
// ends, and none of the characters that would change the line's meaning.
void CheckName(const Text& name, const char* what, std::string_view forbidden,
               std::string_view forbiddenFirst = {}) {
    const bool bad = name.empty() || Trim(name).size() != name.size() ||
                     name.find_first_of(forbidden) != Text::npos || name.find('\0') != Text::npos ||
                     forbiddenFirst.find(name.front()) != std::string_view::npos;
    if (bad) {
        RaiseError(5, "Settings",
                   Text("Invalid procedure call or argument: the ") + what + " \"" + name +
                       "\" cannot be stored in the settings file");
    }
}

// The index of the key's first line in any section of that name, or npos.
std::size_t FindKey(const IniText& ini, std::string_view section, std::string_view key) {
    bool in = false;
    for (std::size_t i = 0; i < ini.lines.size(); ++i) {
        const Line& l = ini.lines[i];
        if (l.kind == Line::Section) {
            in = EqualsNoCase(l.name, section);
        } else if (in && l.kind == Line::Key && EqualsNoCase(l.name, key)) {
            return i;
        }
    }
    return Text::npos;
}

// A new key goes after the last non-blank line of the first section of that name.
std::size_t InsertionPoint(const IniText& ini, std::string_view section) {
    std::size_t at = Text::npos;
    bool in = false;
    for (std::size_t i = 0; i < ini.lines.size(); ++i) {
        const Line& l = ini.lines[i];
        if (l.kind == Line::Section) {
            if (in) break; // only the first section of this name grows
            in = EqualsNoCase(l.name, section);
            if (in) at = i + 1;
        } else if (in && !Trim(l.raw).empty()) {
            at = i + 1;
        }
    }
    return at;
}

void MakeFolders(const Text& path) {
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (auto failure = platform::CreateFolders(folder, /*ownerOnly=*/true))
        FileError(path, failure->What + ": " + failure->Reason);
}

void WriteAtomically(const Text& path, const Text& bytes) {
    if (auto failure = platform::WriteFilesAtomically({{path, bytes}}))
        FileError(path, failure->Cause.What + ": " + failure->Cause.Reason);
}

} // namespace

Text SettingsFilePath() {
    return (platform::SettingsFolder() / "settings.ini").string();
}

Text GetSetting(const Text& appName, const Text& section, const Text& key,
                const Text& defaultValue) {
    const Text path = SettingsFilePath();
    Text bytes;
    if (!ReadAll(path, bytes)) return defaultValue;
    const IniText ini = Parse(path, bytes);
    const std::size_t at = FindKey(ini, SectionName(appName, section), key);
    return at == Text::npos ? defaultValue : ini.lines[at].value;
}

void SaveSetting(const Text& appName, const Text& section, const Text& key, const Text& value) {
    CheckName(appName, "application name", "\r\n");
    CheckName(section, "section name", "\r\n");
    CheckName(key, "key name", "=\r\n", "[;#");
    const Text sectionName = SectionName(appName, section);
    const Text path = SettingsFilePath();
    MakeFolders(path);

    auto lock = platform::FileLock::Acquire(path + ".lock");
    if (!lock) FileError(path, lock.error().What + ": " + lock.error().Reason);
    Text bytes;
    ReadAll(path, bytes);
    IniText ini = Parse(path, bytes);

    if (const std::size_t found = FindKey(ini, sectionName, key); found != Text::npos) {
        Line& l = ini.lines[found];
        if (l.value == value) return; // nothing changes, nothing is written
        // Keep the spelling the key was first written with.
        l.raw = l.name + "=" + EncodeValue(value);
    } else {
        Line fresh;
        fresh.raw = key + "=" + EncodeValue(value);
        const std::size_t at = InsertionPoint(ini, sectionName);
        if (at != Text::npos) {
            ini.lines.insert(ini.lines.begin() + static_cast<long>(at), std::move(fresh));
        } else {
            if (!ini.lines.empty() && !Trim(ini.lines.back().raw).empty()) ini.lines.push_back({});
            Line head;
            head.raw = "[" + sectionName + "]";
            ini.lines.push_back(std::move(head));
            ini.lines.push_back(std::move(fresh));
        }
    }

    Text out;
    out.reserve(bytes.size() + key.size() + value.size() + sectionName.size() + 8);
    for (const Line& l : ini.lines) {
        out += l.raw;
        out += ini.eol;
    }
    WriteAtomically(path, out);
}

} // namespace tnwk
