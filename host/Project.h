// A VB project (.vbp) in the file-backed host: its file's lines, the
// components its item lines load, and what a save of it writes.
//
// Loading never changes a file; saving writes only the files whose bytes
// changed, each atomically, and a load and save without edits leaves every
// file byte-identical.
#pragma once

#include "host/CodePage.h"
#include "host/Component.h"
#include "host/TextLines.h"
#include "platform/Files.h"
#include "shell/vbide/VBIDE.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tnwk::host {

// The files already loaded by a run, by identity (through symbolic links and
// other names): one file on disk is one component, however many item lines
// and projects name it.
struct LoadedFiles {
    using Id = platform::FileId;
    static std::optional<Id> Of(const std::filesystem::path& file);
    std::vector<std::pair<Id, std::shared_ptr<Component>>> Components;
    std::vector<Id> ProjectFiles; // the project and group files themselves
    // Item lines whose file could not be read (missing, not a regular file,
    // or a read that failed), each as "<file>(<line>): "<path>" <reason>".
    std::vector<std::string> Unreadable;
    // Set by the caller: each component's code is read and parsed for its
    // name and kind, and not held; it is read from its file again when it is
    // used (see Workspace::Options::CodeWhenUsed).
    bool CodeWhenUsed = false;
    std::shared_ptr<Component> Find(const Id& id) const;
    bool IsProjectFile(const Id& id) const;
};

// A file a save would write.
struct FileChange {
    std::filesystem::path File;
    std::optional<std::string> Before; // none for a new file
    std::string After;
    bool Binary = false;    // a sidecar copied as it is
    bool MustBeNew = false; // never replaces an existing file
};

class Project : public vbide::VBProject, public std::enable_shared_from_this<Project> {
public:
    // Loads a .vbp. Missing or unreadable component files are reported in
    // `warnings` ("<file>(<line>): ..."); malformed ones raise VBError 321.
    // A file is taken for a project file only by its content (a "Type=" line
    // or the item keys a project file has); anything else raises 321 naming it.
    static std::shared_ptr<Project> Load(const std::filesystem::path& vbp,
                                         std::shared_ptr<const CodePage> codePage,
                                         std::vector<std::string>& warnings);
    // The same within a run that has loaded `loaded` already: an item line
    // naming a file loaded before in this project (or a project file) is
    // reported and ignored, one loaded by another project is shared. Item
    // lines whose file cannot be read are listed in `loaded.Unreadable` too.
    static std::shared_ptr<Project> Load(const std::filesystem::path& vbp,
                                         std::shared_ptr<const CodePage> codePage,
                                         std::vector<std::string>& warnings, LoadedFiles& loaded);

    Text Name() const override;
    std::shared_ptr<vbide::VBComponents> VBComponents() override;
    // "Type=OleDll", "Type=OleExe" or "Unattended=-1" in the project file.
    bool RunsUnattended() const override;
    // Saves the changed files, then runs the build command with the project
    // file's path for {project}. Raises 5 when no command is configured or the
    // command fails.
    void MakeCompiledFile() override;

    const std::filesystem::path& File() const { return file_; }
    const std::vector<std::shared_ptr<Component>>& Components() const { return components_; }
    std::shared_ptr<Component> ComponentByName(std::string_view name) const;
    std::shared_ptr<Component> AddFile(const Text& path);

    // The project file's lines and the component list as they are now, which
    // RestoreList puts back (a command that added a component and was
    // cancelled leaves the project as it was). The code of the components is
    // checkpointed apart, module by module.
    struct ListCheckpoint {
        std::vector<RawLine> Lines;
        std::vector<std::pair<std::shared_ptr<Component>, size_t>> Components; // with item lines
    };
    ListCheckpoint CheckpointList() const {
        ListCheckpoint point{lines_, {}};
        for (const auto& c : components_)
            point.Components.emplace_back(c, c->vbpLine_);
        return point;
    }
    void RestoreList(const ListCheckpoint& point) {
        lines_ = point.Lines;
        components_.clear();
        for (const auto& [c, line] : point.Components) {
            c->vbpLine_ = line;
            components_.push_back(c);
        }
    }

    // Who hears of the edits made through the object model (none: nobody).
    void SetListener(ProjectListener* listener) { listener_ = listener; }
    ProjectListener* Listener() const { return listener_; }

    // The build command; defaults to the environment variable TNWK_BUILD_COMMAND.
    void SetBuildCommand(std::string command) { buildCommand_ = std::move(command); }

    // The files whose bytes a save would change, and the save itself.
    std::vector<FileChange> Changes() const;
    std::vector<std::filesystem::path> Save();
    // Every file the project references, with its bytes as a save would leave
    // them (a copy of the project elsewhere writes these): in Bytes, or for
    // spilled code through Fetch, when the copy is written.
    struct SnapshotFile {
        std::filesystem::path File;
        std::shared_ptr<const std::string> Bytes;
        std::function<std::string()> Fetch;
        // A file copied as it is, a piece at a time (Bytes is then null).
        std::optional<std::filesystem::path> CopyOf = {};
    };
    std::vector<SnapshotFile> Snapshot() const;
    // The project file as a copy of it at `copy`, inside the folder `dir`,
    // writes it: each item line names the copy of its file, `target(file)`. A
    // line whose text already reaches that file from the copy's folder without
    // leaving `dir` is kept as the user wrote it; any other (an absolute path,
    // a path that climbs out of `dir` and back) names it by the shortest
    // relative path instead.
    std::string SerializeCopy(
        const std::filesystem::path& copy, const std::filesystem::path& dir,
        const std::function<std::filesystem::path(const std::filesystem::path&)>& target) const;

    // The component's item line ("Module=Name; file") and the settings that
    // name it (Startup=, IconForm=) follow its rename from `oldName`.
    void ComponentRenamed(const Component& c, std::string_view oldName);

private:
    friend class Workspace;
    // A file a save would write, its bytes shared with the code modules.
    struct PendingWrite {
        std::filesystem::path File;
        std::shared_ptr<const std::string> Before; // null for a new file
        std::shared_ptr<const std::string> After;
        bool Binary = false;
        bool MustBeNew = false;
        Component* Owner = nullptr; // null for the project file and sidecars
        // Set for spilled code: Before and After are then null, and are read
        // (from the scratch file and from the file) when needed.
        const HostCodeModule* Spilled = nullptr;
        // Set for a binary file copied as it is: After is then null.
        std::optional<std::filesystem::path> CopyOf = {};
    };
    std::vector<PendingWrite> PendingWrites() const;
    std::shared_ptr<Component> AddFileQuietly(const Text& path);
    static FileChange ChangeOf(const PendingWrite& write);
    // Saves the projects' changed files in one batch, its journal in the
    // folder; with `inPlaceIfLinked`, a file with other names is written in
    // place (and added to `inPlace`) instead of being refused.
    static std::vector<std::filesystem::path>
    SaveTogether(const std::vector<std::shared_ptr<Project>>& projects,
                 const std::filesystem::path& journalFolder, bool inPlaceIfLinked = false,
                 std::vector<std::filesystem::path>* inPlace = nullptr);
    // Each component's bytes as a save would write them (null for one without
    // code), serialised on every core.
    std::vector<std::shared_ptr<const std::string>> SerializeComponents() const;
    void RenameInSettings(std::string_view oldName, std::string_view newName);
    std::string SerializeVbp() const;

    std::filesystem::path file_;
    std::shared_ptr<const CodePage> codePage_;
    std::vector<RawLine> lines_;
    std::string original_;
    std::vector<std::shared_ptr<Component>> components_;
    std::vector<std::filesystem::path> otherFiles_; // resource files and related documents
    std::optional<std::string> buildCommand_;
    std::shared_ptr<HostVBComponents> collection_;
    ProjectListener* listener_ = nullptr;
};

} // namespace tnwk::host
