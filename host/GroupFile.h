// A project group file (.vbg): a "VBGROUP" line, then one Project= line per
// project and the StartupProject= line of the active one.
#pragma once

#include "host/CodePage.h"
#include "host/Project.h"
#include "host/TextLines.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tnwk::host {

// A group is told by its first line, whatever the file's name.
bool IsGroupFile(const std::vector<RawLine>& lines);

struct GroupProjects {
    std::vector<std::shared_ptr<Project>> Projects; // in the order of their lines
    std::shared_ptr<Project> Active;                // the startup project, else the first
};

// Loads the projects of the group `file` (its absolute path `groupFile`, its
// `lines`), each once, calling `recover` with each project's file before it
// is read. A project line whose file is missing is a warning (and listed in
// `loaded.Unreadable`); a missing startup project or a group without any
// project raises naming the file and line.
GroupProjects LoadGroup(const std::filesystem::path& file, const std::filesystem::path& groupFile,
                        const std::vector<RawLine>& lines,
                        const std::shared_ptr<const CodePage>& codePage,
                        std::vector<std::string>& warnings, LoadedFiles& loaded,
                        const std::function<void(const std::filesystem::path&)>& recover);

// The group file `bytes` as its copy at `copy`, inside the folder `dir`,
// writes it: each project line names the copy of its project, `target(file)`,
// by the user's own text where that still reaches it inside `dir`, else by
// the shortest relative path.
std::string
SerializeGroupCopy(const std::string& bytes, const std::filesystem::path& groupFile,
                   const std::filesystem::path& copy, const std::filesystem::path& dir,
                   const std::function<std::filesystem::path(const std::filesystem::path&)>& target,
                   const CodePage& page);

} // namespace tnwk::host
