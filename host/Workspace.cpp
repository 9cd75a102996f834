#include "host/Workspace.h"

#include "host/AtomicFile.h"
#include "host/GroupFile.h"
#include "host/PathResolver.h"
#include "host/ProjectFormat.h"
#include "host/UnifiedDiff.h"
#include "shell/runtime/Err.h"

#include "platform/Files.h"
#include "shell/runtime/AsciiCase.h"

#include <algorithm>
#include <set>

namespace tnwk::host {

namespace fs = std::filesystem;

// ---------------------------------------------------------------- workspace

std::unique_ptr<Workspace> Workspace::Open(const fs::path& file, const Options& options) {
    auto ws = std::make_unique<Workspace>();
    ws->codePage_ = std::make_shared<const CodePage>(options.CodePage);
    ws->vbe_ = std::make_shared<HostVBE>();
    // A save an earlier run was stopped in is finished or undone before
    // anything is read.
    std::vector<fs::path> journalFolders;
    const auto recover = [&](const fs::path& read) {
        const fs::path folder = fs::absolute(read).parent_path();
        if (std::find(journalFolders.begin(), journalFolders.end(), folder) != journalFolders.end())
            return;
        journalFolders.push_back(folder);
        for (std::string& note : platform::RecoverInterruptedWrites(folder))
            ws->warnings_.push_back(std::move(note));
    };
    recover(file);
    LoadedFiles loaded;
    loaded.CodeWhenUsed = options.CodeWhenUsed;
    // A group is told by its first line, whatever the file's name.
    std::optional<std::string> bytes = ReadFileBytes(file);
    std::vector<RawLine> lines;
    if (bytes) lines = SplitLines(*bytes);
    const bool group = IsGroupFile(lines);
    if (!group && EqualsNoCase(file.extension().string(), ".vbg")) {
        if (!bytes) Project::Load(file, ws->codePage_, ws->warnings_); // raises naming the file
        RaiseError(321, {}, Display(file) + "(1): not a project group file (no VBGROUP line)");
    }
    if (group) {
        ws->groupFile_ = fs::absolute(file);
        GroupProjects read =
            LoadGroup(file, ws->groupFile_, lines, ws->codePage_, ws->warnings_, loaded, recover);
        ws->projects_ = std::move(read.Projects);
        ws->active_ = std::move(read.Active);
    } else {
        ws->active_ = Project::Load(file, ws->codePage_, ws->warnings_, loaded);
        ws->projects_.push_back(ws->active_);
    }
    if (options.EveryItemMustLoad && !loaded.Unreadable.empty()) {
        // A run that writes or judges the project would do so without these
        // files: a copy without them, a coverage figure that skips them.
        std::string report;
        for (const std::string& what : loaded.Unreadable)
            report += what + "\n";
        RaiseError(75, {},
                   report + Display(file) + ": the project lists " +
                       (loaded.Unreadable.size() == 1 ? "a file" : "files") +
                       " that cannot be read; nothing was done");
    }
    ws->vbe_->SetActiveVBProject(ws->active_);
    // Temporary files a run left when it was stopped before its save began
    // to replace files.
    std::vector<fs::path> files;
    if (!ws->groupFile_.empty()) files.push_back(ws->groupFile_);
    for (const auto& p : ws->projects_) {
        files.push_back(p->File());
        for (const auto& c : p->Components()) {
            if (!c->File().empty()) files.push_back(c->File());
            if (c->Sidecar()) files.push_back(*c->Sidecar());
        }
    }
    for (std::string& note : platform::RemoveLeftoverTemporaries(files, journalFolders))
        ws->warnings_.push_back(std::move(note));
    return ws;
}

std::vector<Project::PendingWrite> Workspace::PendingWrites() const {
    std::vector<Project::PendingWrite> out;
    std::set<fs::path> files;
    for (const auto& p : projects_)
        for (Project::PendingWrite& w : p->PendingWrites())
            if (files.insert(w.File).second) out.push_back(std::move(w));
    return out;
}

std::vector<FileChange> Workspace::Changes() const {
    std::vector<FileChange> out;
    for (const Project::PendingWrite& w : PendingWrites())
        out.push_back(Project::ChangeOf(w));
    return out;
}

std::vector<fs::path> Workspace::Save() {
    // One batch for every project: all of the group's files, or none.
    writtenInPlace_.clear();
    return Project::SaveTogether(projects_, JournalFolder(), writeLinkedInPlace_, &writtenInPlace_);
}

fs::path Workspace::JournalFolder() const {
    return (groupFile_.empty() ? active_->File() : groupFile_).parent_path();
}

std::string Workspace::Diff() const {
    std::vector<fs::path> all;
    for (const auto& p : projects_)
        all.push_back(p->File());
    if (!groupFile_.empty()) all.push_back(groupFile_);
    const std::vector<FileChange> changes = Changes();
    // A changed file outside the project's folder (..\shared\x.bas) moves
    // the root up to the folder that holds them all: the paths then never
    // climb, and the diff applies in that folder.
    for (const FileChange& ch : changes)
        all.push_back(ch.File.lexically_normal());
    const fs::path root = CommonRoot(all);
    std::string out;
    for (const FileChange& ch : changes) {
        std::string rel = ch.File.lexically_normal().lexically_relative(root).generic_string();
        if (ch.Binary) {
            out += "Binary file b/" + rel + " is new\n";
            continue;
        }
        out += UnifiedDiff("a/" + rel, "b/" + rel, ch.Before ? *ch.Before : std::string(), ch.After,
                           !ch.Before, DiffLines::Bytes);
    }
    return out;
}

} // namespace tnwk::host
