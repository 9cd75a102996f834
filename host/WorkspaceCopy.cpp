// The copy of a workspace in another folder (--out): where each file of it
// goes, the check that it overwrites nothing of the sources and writes
// through no link, and the writing, all or nothing.
#include "host/Workspace.h"

#include "host/AtomicFile.h"
#include "host/GroupFile.h"
#include "host/PathResolver.h"
#include "host/ProjectFormat.h"
#include "shell/runtime/Err.h"

#include "platform/Files.h"
#include "platform/Paths.h"

#include <algorithm>
#include <map>
#include <set>
#include <unordered_map>
#include <unordered_set>

namespace tnwk::host {

namespace fs = std::filesystem;

namespace {

// The folders that stand for an absolute path's root below External: none
// for "/", "C" for "C:\\", "server" for "\\\\server\\", so that C:\\x and D:\\x
// stay apart.
fs::path RootFolders(const fs::path& file) {
    std::string name = platform::Utf8FromPath(file.root_name());
    name.erase(std::remove_if(name.begin(), name.end(),
                              [](char c) { return c == ':' || c == '\\' || c == '/'; }),
               name.end());
    return platform::PathFromUtf8(name);
}

bool IsWithin(const fs::path& inner, const fs::path& outer) {
    const fs::path rel = inner.lexically_relative(outer);
    return !rel.empty() && *rel.begin() != "..";
}

} // namespace

// Where each file of a copy goes. The copy mirrors the folders below Root,
// the deepest folder that holds the group and project files and every file
// they name by a relative path (the project's own folder unless it references
// files outside it, e.g. "..\Shared\x.bas"). A file named by an absolute path
// outside Root goes into External ("External", or "External2", ...), the
// folders of its path below. One file on disk, however many paths name it,
// is one file of the copy: the first path that names it places it.
struct Workspace::CopyPlan {
    fs::path Dir;  // absolute
    fs::path Root; // the sources' folder that Dir stands for
    fs::path External;
    std::unordered_map<fs::path::string_type, fs::path> BySource; // by normal path
    std::map<platform::FileId, fs::path> ById;
    // Every file of the sources that exists, by identity, with a path to it.
    std::vector<std::pair<platform::FileId, fs::path>> Sources;
    std::vector<fs::path> Targets; // each once

    fs::path Placed(const fs::path& source) const {
        if (IsWithin(source, Root)) return Dir / source.lexically_relative(Root);
        return Dir / External / RootFolders(source) / source.relative_path();
    }
    fs::path Target(const fs::path& file) const {
        const fs::path source = file.lexically_normal();
        if (auto at = BySource.find(source.native()); at != BySource.end()) return at->second;
        if (auto id = platform::IdOf(source))
            if (auto at = ById.find(*id); at != ById.end()) return at->second;
        return Placed(source);
    }
};

Workspace::CopyPlan Workspace::PlanCopy(const fs::path& dir) const {
    CopyPlan plan;
    std::error_code ec;
    plan.Dir = fs::absolute(dir, ec).lexically_normal();
    if (ec) RaiseError(75, {}, "Cannot use the folder \"" + Display(dir) + "\": " + ec.message());
    if (plan.Dir.filename().empty()) plan.Dir = plan.Dir.parent_path(); // "out/"
    struct Named {
        fs::path File;
        bool Anchored; // named by a relative path, or a project or group file
    };
    std::vector<Named> named;
    if (!groupFile_.empty()) named.push_back({groupFile_.lexically_normal(), true});
    for (const auto& p : projects_) {
        named.push_back({p->File().lexically_normal(), true});
        for (const auto& c : p->Components()) {
            if (c->File().empty()) continue;
            named.push_back({c->File().lexically_normal(), !c->absolutePath_});
            if (c->Sidecar())
                named.push_back({c->Sidecar()->lexically_normal(), !c->absolutePath_});
        }
    }
    std::vector<fs::path> anchored;
    for (const Named& n : named)
        if (n.Anchored) anchored.push_back(n.File);
    plan.Root = CommonRoot(anchored);
    plan.External = "External";
    for (int n = 2; std::any_of(named.begin(), named.end(),
                                [&](const Named& f) {
                                    return f.Anchored &&
                                           IsWithin(f.File, plan.Root / plan.External);
                                });
         ++n)
        plan.External = "External" + std::to_string(n);
    std::unordered_set<fs::path::string_type> targets;
    for (const Named& n : named) {
        const auto [at, added] = plan.BySource.try_emplace(n.File.native());
        if (!added) continue;
        const std::optional<platform::FileId> id = platform::IdOf(n.File);
        if (id) {
            plan.Sources.emplace_back(*id, n.File);
            if (auto same = plan.ById.find(*id); same != plan.ById.end()) {
                at->second = same->second;
                continue;
            }
        }
        at->second = plan.Placed(n.File);
        if (id) plan.ById.emplace(*id, at->second);
        if (targets.insert(at->second.native()).second) plan.Targets.push_back(at->second);
    }
    std::sort(plan.Sources.begin(), plan.Sources.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    return plan;
}

void Workspace::CheckCopyPlan(const CopyPlan& plan) const {
    const auto refuse = [&](const std::string& why) {
        RaiseError(75, {}, "Cannot write the copy into \"" + Display(plan.Dir) + "\": " + why);
    };
    std::unordered_set<fs::path::string_type> looked; // paths below Dir already looked at
    for (const fs::path& target : plan.Targets) {
        // Nothing is written through a link inside the copy's folder: a link
        // there may lead anywhere, the sources included.
        fs::path at = plan.Dir;
        for (const fs::path& name : target.lexically_relative(plan.Dir)) {
            at /= name;
            if (!looked.insert(at.native()).second) continue;
            std::error_code ec;
            const fs::file_status status = fs::symlink_status(at, ec);
            if (ec || !fs::exists(status)) break; // nothing below it exists yet
            if (fs::is_symlink(status))
                refuse("\"" + Display(at) +
                       "\" is a symbolic link, and the copy never writes through one (remove "
                       "the link, or choose another folder)");
        }
        const std::optional<platform::FileId> id = platform::IdOf(target);
        if (!id) continue;
        const auto source = std::lower_bound(
            plan.Sources.begin(), plan.Sources.end(), *id,
            [](const auto& entry, const platform::FileId& want) { return entry.first < want; });
        if (source != plan.Sources.end() && source->first == *id)
            refuse("\"" + Display(target) + "\" is " +
                   (source->second == target ? std::string("a file of the project")
                                             : "the project's file \"" + Display(source->second) +
                                                   "\" under another name") +
                   ", which the copy would overwrite");
    }
}

void Workspace::CheckCopyTarget(const fs::path& dir) const {
    CheckCopyPlan(PlanCopy(dir));
}

std::vector<std::string> Workspace::RecoverCopy(const fs::path& dir) const {
    const CopyPlan plan = PlanCopy(dir);
    std::vector<std::string> notes = platform::RecoverInterruptedWrites(plan.Dir);
    for (std::string& note : platform::RemoveLeftoverTemporaries(plan.Targets, {plan.Dir}))
        notes.push_back(std::move(note));
    return notes;
}

// The copy: see CopyPlan. Each item line of the copy's project and group files
// names the copy of its file, by the user's own text where that still reaches
// it inside DIR.
fs::path Workspace::SaveTo(const fs::path& dir, std::vector<fs::path>* kept) const {
    const CopyPlan plan = PlanCopy(dir);
    CheckCopyPlan(plan);
    struct Source {
        fs::path File;
        std::shared_ptr<const std::string> Bytes;
        const Project* ProjectFile = nullptr;
        std::function<std::string()> Fetch = {}; // for spilled code, instead of Bytes
        std::optional<fs::path> CopyOf = {};     // for a file copied as it is
    };
    std::vector<Source> files;
    if (!groupFile_.empty()) {
        auto bytes = ReadFileBytes(groupFile_);
        if (!bytes) RaiseError(75, {}, "Cannot read \"" + groupFile_.string() + "\"");
        files.push_back({groupFile_.lexically_normal(),
                         std::make_shared<const std::string>(std::move(*bytes))});
    }
    for (const auto& p : projects_) {
        for (Project::SnapshotFile& snap : p->Snapshot()) {
            const fs::path f = snap.File.lexically_normal();
            const bool isProject = f == p->File().lexically_normal();
            files.push_back({f, std::move(snap.Bytes), isProject ? p.get() : nullptr,
                             std::move(snap.Fetch), std::move(snap.CopyOf)});
        }
    }
    const auto targetOf = [&](const fs::path& file) { return plan.Target(file); };
    std::vector<Project::SnapshotFile> out; // by target
    std::unordered_set<fs::path::string_type> written;
    fs::path activeCopy;
    for (Source& s : files) {
        const fs::path target = plan.Target(s.File);
        if (s.ProjectFile) {
            s.Bytes = std::make_shared<const std::string>(
                s.ProjectFile->SerializeCopy(target, plan.Dir, targetOf));
            if (s.ProjectFile == active_.get()) activeCopy = target;
        } else if (s.File == groupFile_.lexically_normal()) {
            s.Bytes = std::make_shared<const std::string>(
                SerializeGroupCopy(*s.Bytes, groupFile_, target, plan.Dir, targetOf, *codePage_));
        }
        if (!written.insert(target.native()).second) continue; // one file named twice
        out.push_back({target, std::move(s.Bytes), std::move(s.Fetch), std::move(s.CopyOf)});
    }

    // What this copy creates, folders and files, is taken away again when it
    // fails; nothing that was there before is.
    std::vector<fs::path> madeFolders, newFiles;
    for (const Project::SnapshotFile& t : out) {
        std::error_code ec;
        if (!fs::exists(fs::symlink_status(t.File, ec))) newFiles.push_back(t.File);
    }
    std::set<fs::path> folders;
    for (const Project::SnapshotFile& t : out)
        folders.insert(t.File.parent_path());
    std::vector<AtomicWrite> writes;
    for (const Project::SnapshotFile& t : out) {
        writes.push_back(
            AtomicWrite{t.File, t.Bytes ? *t.Bytes : std::string_view(), false, t.Fetch});
        writes.back().InPlaceIfLinked = writeLinkedInPlace_;
        writes.back().CopyOf = t.CopyOf;
    }
    writtenInPlace_.clear();
    try {
        for (const fs::path& folder : folders) {
            std::vector<fs::path> missing; // innermost first
            for (fs::path f = folder; f != f.parent_path(); f = f.parent_path()) {
                std::error_code ec;
                if (fs::exists(fs::symlink_status(f, ec))) break;
                missing.push_back(f);
            }
            for (auto f = missing.rbegin(); f != missing.rend(); ++f) {
                std::error_code ec;
                const bool made = fs::create_directory(*f, ec);
                if (ec)
                    RaiseError(75, {},
                               "Cannot create the folder \"" + Display(*f) + "\": " + ec.message());
                if (made) madeFolders.push_back(*f);
            }
        }
        // The journal lies in the copy's own folder, where the next copy
        // into it looks (RecoverCopy).
        WriteFilesAtomically(
            writes,
            [&](size_t i) {
                if (writeLinkedInPlace_ && platform::LinkCount(writes[i].File) > 1)
                    writtenInPlace_.push_back(writes[i].File);
            },
            plan.Dir);
    } catch (...) {
        std::error_code ec;
        for (const fs::path& f : newFiles)
            fs::remove(f, ec);
        for (auto f = madeFolders.rbegin(); f != madeFolders.rend(); ++f)
            fs::remove(*f, ec); // empty by now; a folder that is not stays
        throw;
    }
    if (kept) {
        std::error_code ec;
        for (auto it = fs::recursive_directory_iterator(
                 plan.Dir, fs::directory_options::skip_permission_denied, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            std::error_code statEc;
            if (it->is_regular_file(statEc) && !written.count(it->path().native()))
                kept->push_back(it->path());
        }
        std::sort(kept->begin(), kept->end());
    }
    return activeCopy;
}

} // namespace tnwk::host
