// What the lines of a project file say: its item keys and the component
// types they load, "Key=Value" settings, and paths as a project file writes
// them. Shared by the reading of project and group files, the components and
// the copy.
#pragma once

#include "host/CodePage.h"
#include "host/TextLines.h"
#include "shell/vbide/VBIDE.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tnwk::host {

// Why a path a project names reaches no file, when it is there by name.
inline constexpr const char* kLoop = "is a symbolic link that leads round in a loop";

// The item keys of a project file and what they hold.
struct ItemKind {
    std::string_view Key;
    vbide::vbext_ComponentType Type;
    bool NameFirst; // "Name; path" rather than a bare path
    bool HasCode;
};

// By key ("Form", "Module", any letter case); null for a line of another key.
const ItemKind* ItemKindOf(std::string_view key);
// By a component file's extension (".frm"); null when it is none.
const ItemKind* ItemKindOfExtension(std::string_view ext);
// Lines that carry components: a new component's line goes after the last of them.
bool IsComponentLine(std::string_view key);
bool HasDesigner(vbide::vbext_ComponentType t);
// The extension of the binary sidecar of a component file (".frx" for
// ".frm"); empty when it has none.
std::string_view SidecarExtension(std::string_view ext);

// The key and value of a "Key=Value" line before the first [section].
bool SplitSetting(std::string_view line, std::string_view& key, std::string_view& value);

// A sibling of `file` with the same stem and extension `ext`, any letter case
// (the first in the folder's order when several differ only in case), as
// the folder spells it.
std::optional<std::filesystem::path> FindSibling(const std::filesystem::path& file,
                                                 std::string_view ext);

// FindSibling for many files, each folder read once: a load looks beside
// every form of a folder, which read one by one costs forms x entries. What
// a folder holds is taken as of its first look.
class SiblingFinder {
public:
    std::optional<std::filesystem::path> Find(const std::filesystem::path& file,
                                              std::string_view ext);

private:
    // Folder -> folded file name -> the entry.
    std::unordered_map<std::filesystem::path::string_type,
                       std::unordered_map<std::string, std::filesystem::path>>
        folders_;
};
bool IsValidComponentName(std::string_view name);
// A path as messages name it.
std::string Display(const std::filesystem::path& p);
// A path as a project file writes it: backslashes, in the project's code page
// (kept in UTF-8 when a character has no byte there).
std::string ProjectFilePath(const std::filesystem::path& path, const CodePage& page);
// The deepest folder that holds every one of the files.
std::filesystem::path CommonRoot(const std::vector<std::filesystem::path>& files);

} // namespace tnwk::host
