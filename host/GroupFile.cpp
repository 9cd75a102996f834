/*
 * Reads and rewrites project group files. LoadGroup walks the lines after the first, picks out
 * Project= and StartupProject= settings and resolves each path against the group file's folder. It
 * then loads each distinct project file once through Project::Load, recording the group's file and
 * the unreadable lines in `loaded`. SerializeGroupCopy rewrites those same settings so that a copy
 * of the group placed elsewhere names the copies of its projects; every other line passes through
 * as it was.
 */
#include "host/GroupFile.h"

#include "host/PathResolver.h"
#include "host/ProjectFormat.h"
#include "host/SourceFile.h"
#include "host/Statement.h"
#include "shell/runtime/AsciiCase.h"
#include "shell/runtime/Err.h"

#include <algorithm>

namespace tnwk::host {

namespace fs = std::filesystem;

bool IsGroupFile(const std::vector<RawLine>& lines) {
    // Only the first word of the first line decides, ignoring case; an empty file is not a group.
    return !lines.empty() && EqualsNoCase(FirstWord(lines[0].Text), "VBGROUP");
}

GroupProjects LoadGroup(const fs::path& file, const fs::path& groupFile,
                        const std::vector<RawLine>& lines,
                        const std::shared_ptr<const CodePage>& codePage,
                        std::vector<std::string>& warnings, LoadedFiles& loaded,
                        const std::function<void(const fs::path&)>& recover) {
    GroupProjects out;
    if (auto id = LoadedFiles::Of(groupFile)) loaded.ProjectFiles.push_back(*id);
    PathResolver resolver(*codePage);
    std::vector<LoadedFiles::Id> projectIds;
    for (size_t i = 1; i < lines.size(); ++i) {
        std::string_view key, value;
        if (!SplitSetting(lines[i].Text, key, value)) continue;
        bool startup = EqualsNoCase(key, "StartupProject");
        if (!startup && !EqualsNoCase(key, "Project")) continue;
        auto path = resolver.Resolve(groupFile.parent_path(), value);
        // Messages give 1-based line numbers: the third line, i == 2, shows as "(3)".
        std::string where = Display(file) + "(" + std::to_string(i + 1) + "): ";
        if (!path) {
            // A resolution that ran into a loop reports kLoop; any other failure reports a missing
            // file. Only for the startup project is this fatal, as error 53; any other project is
            // skipped with a warning and listed as unreadable.
            const std::string why = resolver.LastFailureWasALoop() ? kLoop : "was not found";
            if (startup)
                RaiseError(53, {},
                           where + "the startup project \"" + std::string(Trim(value)) + "\" " +
                               why);
            const std::string what = where + "\"" + std::string(Trim(value)) + "\" " + why;
            warnings.push_back(what + "; the project is not loaded");
            loaded.Unreadable.push_back(what);
            continue;
        }
        const auto id = LoadedFiles::Of(*path);
        // Duplicates are found by LoadedFiles::Of identity, not by path text, and a file without
        // an id is never taken as one. A duplicate StartupProject line still makes the project
        // already loaded the active one.
        if (id && std::find(projectIds.begin(), projectIds.end(), *id) != projectIds.end()) {
            warnings.push_back(where + "\"" + std::string(Trim(value)) +
                               "\" is already in the group; the line is ignored");
            if (startup)
                for (const auto& p : out.Projects)
                    if (LoadedFiles::Of(p->File()) == id) out.Active = p;
            continue;
        }
        if (id) projectIds.push_back(*id);
        recover(*path);
        auto p = Project::Load(*path, codePage, warnings, loaded);
        out.Projects.push_back(p);
        if (startup) out.Active = p;
    }
    // A group whose every line was skipped raises 321. Without a usable StartupProject line, the
    // first loaded project becomes active.
    if (out.Projects.empty()) RaiseError(321, {}, Display(file) + ": the group holds no project");
    if (!out.Active) out.Active = out.Projects.front();
    return out;
}

std::string SerializeGroupCopy(const std::string& bytes, const fs::path& groupFile,
                               const fs::path& copy, const fs::path& dir,
                               const std::function<fs::path(const fs::path&)>& target,
                               const CodePage& page) {
    std::vector<RawLine> lines = SplitLines(bytes);
    const PathResolver resolver(page);
    for (RawLine& l : lines) {
        std::string_view key, value;
        if (!SplitSetting(l.Text, key, value) ||
            !(EqualsNoCase(key, "Project") || EqualsNoCase(key, "StartupProject")))
            continue;
        auto project = resolver.Resolve(groupFile.parent_path(), value);
        // A project line that no longer resolves is kept unchanged.
        if (!project) continue;
        const fs::path to = target(*project);
        // Where the line's own text, read from the copy's folder inside dir, already reaches the
        // target, it stays as written. Otherwise it becomes the target's path relative to the
        // copy's folder, in project-file form for this code page.
        if (resolver.Reaches(copy.parent_path(), value, dir, to)) continue;
        l.Text = std::string(key) + "=" +
                 ProjectFilePath(to.lexically_relative(copy.parent_path()), page);
    }
    std::string group;
    for (const RawLine& l : lines)
        AppendLine(group, l);
    return group;
}

} // namespace tnwk::host
