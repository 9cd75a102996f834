// VB projects on disk as the object model's projects, components and code
// modules.
//
// A Workspace is what one run opens: a project (.vbp) or a group (.vbg) whose
// startup project is the active one. Loading never changes a file; saving
// writes only the files whose bytes changed, each atomically, and a load and
// save without edits leaves every file byte-identical.
#pragma once

#include "host/CodePage.h"
#include "host/Environment.h"
#include "host/ScratchStore.h"
#include "host/SourceFile.h"
#include "host/TextLines.h"
#include "platform/Files.h"
#include "shell/vbide/VBIDE.h"

#include <compare>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tnwk::host {

class Project;
class Component;
class Workspace;

class HostCodePane : public vbide::CodePane {
public:
    HostCodePane(std::weak_ptr<vbide::CodeModule> module, Text caption);
    std::shared_ptr<vbide::CodeModule> CodeModule() const override { return module_.lock(); }
    std::shared_ptr<vbide::Window> Window() override { return window_; }
    void GetSelection(long& startLine, long& startColumn, long& endLine,
                      long& endColumn) const override;
    void SetSelection(long startLine, long startColumn, long endLine, long endColumn) override;

private:
    std::weak_ptr<vbide::CodeModule> module_;
    std::shared_ptr<HostWindow> window_;
    long sl_ = 1, sc_ = 1, el_ = 1, ec_ = 1;
};

class HostCodeModule : public vbide::CodeModule,
                       public std::enable_shared_from_this<HostCodeModule> {
public:
    HostCodeModule(SourceFile source, std::weak_ptr<Component> parent);

    Text Lines(long startLine, long count) const override;
    void ForEachLine(long startLine, long count,
                     const std::function<void(long, std::string_view)>& visit) const override {
        Loaded().Code().ForEachLine(startLine, count, visit);
    }
    unsigned long long TextVersion() const override { return Loaded().Code().Version(); }
    long CountOfLines() const override;
    long CountOfDeclarationLines() const override;
    void InsertLines(long line, const Text& text) override;
    void DeleteLines(long startLine, long count = 1) override;
    void ReplaceLine(long line, const Text& text) override;
    long ProcStartLine(const Text& procName, vbide::vbext_ProcKind kind) const override;
    long ProcCountLines(const Text& procName, vbide::vbext_ProcKind kind) const override;
    long ProcBodyLine(const Text& procName, vbide::vbext_ProcKind kind) const override;
    long ProcDeclarationEndLine(const Text& procName, vbide::vbext_ProcKind kind) const override;
    bool HasProc(const Text& procName, vbide::vbext_ProcKind kind) const override;
    long ProcCount(const Text& procName, vbide::vbext_ProcKind kind) const override;
    std::vector<long> FileLinesOfCode() const override { return source_.FileLinesOfCode(); }
    Text ProcOfLine(long line, vbide::vbext_ProcKind& kind) const override;
    bool Find(const Text& target, long& startLine, long& startColumn, long& endLine,
              long& endColumn, bool wholeWord = false, bool matchCase = false,
              bool patternSearch = false) const override;
    std::shared_ptr<vbide::CodePane> CodePane() override;
    std::shared_ptr<vbide::VBComponent> Parent() const override;
    std::shared_ptr<vbide::Members> Members() const override;
    // The code's bytes as a save would write them (shared with the code, so
    // an untouched module costs no copy), its lead bytes and the file's bytes
    // the owner compares with; Restore parses them back, as a read-back of
    // spilled code does.
    std::shared_ptr<const void> Checkpoint() override;
    void Restore(const std::shared_ptr<const void>& point) override;

    SourceFile& Source() { return Loaded(); }
    const SourceFile& Source() const { return Loaded(); }
    const ModuleText& Text_() const { return Loaded().Code(); }

    // Whether the code is out of memory (see Workspace::Spill); any question
    // or edit reads it back first.
    bool IsSpilled() const { return spilled_.has_value(); }

private:
    friend class Project;
    friend class Workspace;
    ProcRange Range(const Text& procName, vbide::vbext_ProcKind kind) const;
    // The source, read back from the scratch file first when it was spilled;
    // the owning component then gets back the bytes of its file on disk.
    SourceFile& Loaded() const;
    // Makes `bytes` the code (parsed, with these lead bytes; `name` for
    // errors), no longer spilled, and gives the owning component `onDisk` as
    // the bytes of its file.
    SourceFile& Install(std::shared_ptr<const std::string> bytes, const LeadByteTable& lead,
                        const std::string& name, std::shared_ptr<const std::string> onDisk) const;
    // While spilled: what reads the bytes a save writes, when it is called.
    std::function<std::string()> FetchSpilled() const {
        return [this] { return spilled_->Bytes(); };
    }

    // Where spilled code is: the bytes a save would write, in the scratch
    // file. When they differ from the file's, the file itself holds those
    // (a diff or a read-back reads it again, and its size and hash tell
    // whether it is still what was read).
    struct Spilled {
        std::shared_ptr<const ScratchStore> Store;
        ScratchStore::Extent After;
        bool Changed = false;
        std::filesystem::path File; // the file a save writes
        std::size_t OnDiskSize = 0;
        std::size_t OnDiskHash = 0;
        LeadByteTable Lead{};

        std::string Bytes() const { return Store->Get(After); }
        // The bytes the file holds, as a save compares with them.
        std::string OnDisk() const;
    };

    mutable SourceFile source_; // empty while spilled
    mutable std::optional<Spilled> spilled_;
    std::weak_ptr<Component> parent_; // the component that loaded it (the owner when shared)
    std::shared_ptr<HostCodePane> pane_;
};

class Component : public vbide::VBComponent, public std::enable_shared_from_this<Component> {
public:
    Text Name() const override { return name_; }
    void SetName(const Text& name) override;
    vbide::vbext_ComponentType Type() const override { return type_; }
    std::shared_ptr<vbide::CodeModule> CodeModule() override { return module_; }
    std::shared_ptr<vbide::Window> DesignerWindow() override;
    Text FileNames(short index) const override { return index == 1 ? file_.string() : Text(); }

    // The file the component is read from and written to.
    const std::filesystem::path& File() const { return file_; }
    // The binary sidecar (.frx, .ctx ...) beside the file, if there is one.
    const std::optional<std::filesystem::path>& Sidecar() const { return sidecar_; }
    std::shared_ptr<HostCodeModule> Module() const { return module_; }
    bool IsNew() const { return isNew_; }
    // The component of an earlier project of the group that reads the same
    // file: both share one code module, and the file is written once, by the
    // first project that saves.
    std::shared_ptr<Component> SharedWith() const { return sharedWith_; }
    std::shared_ptr<Project> OwnerProject() const { return project_.lock(); }

private:
    friend class Project;
    friend class Workspace;
    friend class HostCodeModule;
    Text name_;
    vbide::vbext_ComponentType type_ = vbide::vbext_ct_StdModule;
    std::string vbpKey_;        // "Form", "Module", ...
    size_t vbpLine_ = 0;        // index of its item line in the project file
    bool absolutePath_ = false; // the item line names the file by an absolute path
    std::shared_ptr<Component> sharedWith_;
    std::filesystem::path file_;
    std::optional<std::filesystem::path> sidecar_;
    std::optional<std::filesystem::path>
        sidecarSource_; // for a new component: where to copy it from
    // The file's bytes as loaded or last saved (empty for a new component);
    // the code module's lines are views into them until they are edited.
    std::shared_ptr<const std::string> original_ = std::make_shared<const std::string>();
    bool isNew_ = false;
    std::shared_ptr<HostCodeModule> module_;
    std::shared_ptr<HostWindow> designer_;
    std::weak_ptr<Project> project_;
};

class HostVBComponents;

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

private:
    friend class Component;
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
    };
    std::vector<PendingWrite> PendingWrites() const;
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
};

class HostVBComponents : public vbide::VBComponents {
public:
    explicit HostVBComponents(std::weak_ptr<Project> project) : project_(std::move(project)) {}
    long Count() const override;
    std::shared_ptr<vbide::VBComponent> Item(long index) const override;
    std::shared_ptr<vbide::VBComponent> AddFile(const Text& path) override;

private:
    std::weak_ptr<Project> project_;
};

class Workspace {
public:
    struct Options {
        std::string CodePage = "windows-1252";
        // For a run that writes or judges the project: an item line whose file
        // cannot be read (missing, not a regular file, a failed read) makes
        // Open raise, naming every such line and its reason. Otherwise each is
        // a warning and the component is left out, which suits a run that
        // only looks.
        bool EveryItemMustLoad = false;
    };

    // Opens a .vbp or a .vbg (its StartupProject becomes the active project).
    // Raises VBError with a text naming the file (and line) when it cannot.
    static std::unique_ptr<Workspace> Open(const std::filesystem::path& file,
                                           const Options& options);
    static std::unique_ptr<Workspace> Open(const std::filesystem::path& file) {
        return Open(file, Options{});
    }

    const std::vector<std::string>& Warnings() const { return warnings_; }
    const std::vector<std::shared_ptr<Project>>& Projects() const { return projects_; }
    std::shared_ptr<Project> ActiveProject() const { return active_; }
    std::shared_ptr<HostVBE> VBE() const { return vbe_; }
    const CodePage& Page() const { return *codePage_; }

    // What a save would write, over all projects.
    std::vector<FileChange> Changes() const;
    // How many files that is (without copies of their bytes).
    size_t ChangeCount() const { return PendingWrites().size(); }
    // Writes the changed files of every project, all of them or none (see
    // WriteFilesAtomically); returns them. Raises VBError 75 naming the file
    // on failure, VBError 18 when a signal to stop came first.
    std::vector<std::filesystem::path> Save();
    // A unified diff of every file a save would change, byte for byte (git
    // apply and patch take it), paths relative to the folder of the projects
    // and the changed files.
    std::string Diff() const;
    // Writes the whole workspace, as it is now, into `dir` (see SaveTo in
    // Project.cpp); returns where the active project's file went. On failure
    // the files and folders it created are removed again. `kept`, when
    // given, receives the files below `dir` that the copy did not write (an
    // earlier copy's, a build's output), which stay as they are.
    std::filesystem::path SaveTo(const std::filesystem::path& dir,
                                 std::vector<std::filesystem::path>* kept = nullptr) const;
    // Raises 75 naming the file when a copy in `dir` would overwrite one of
    // the workspace's files, or would write through a symbolic link inside
    // `dir` (at a file of the copy or a folder on the way to one). `dir`
    // may lie inside the sources, or hold them.
    void CheckCopyTarget(const std::filesystem::path& dir) const;
    // A copy keeps its save's journal in `dir` itself: this finishes or
    // undoes a copy into `dir` that an earlier run was stopped in, and
    // removes the temporary files it left beside the copy's files, before a
    // new copy is written there. One line for the user for each thing done.
    std::vector<std::string> RecoverCopy(const std::filesystem::path& dir) const;

    // Whether a save (or a copy) writes a file that has other names (hard
    // links) in place, so that every name sees the new text, its old bytes
    // kept under the journal until the save is done; otherwise such a file
    // stops the save, which names it. Off unless the user asks.
    void SetWriteLinkedInPlace(bool on) { writeLinkedInPlace_ = on; }
    // The files the last Save or SaveTo wrote in place.
    const std::vector<std::filesystem::path>& WrittenInPlace() const { return writtenInPlace_; }

    // Moves a component's code out of memory into the run's scratch file:
    // the bytes a save would write (those its file holds are read from the
    // file again when needed). Saves, copies, diffs and changes read them
    // from there; any use of the code module reads the code back, as it was.
    // For a long run that is done with a component (the command line's walk
    // of a whole project), so that memory holds only the one it works on. A new component (not
    // yet saved) stays. Raises 75 when the scratch file cannot be written;
    // the code then stays in memory. Components of different files may be
    // spilled from several threads at once.
    void Spill(const Component& component);

private:
    std::shared_ptr<const CodePage> codePage_;
    // Its file is made at the first Spill.
    std::shared_ptr<ScratchStore> scratch_ = std::make_shared<ScratchStore>();
    // What a save would write, over all projects; a file shared by two
    // projects once.
    std::vector<Project::PendingWrite> PendingWrites() const;
    // Where a save keeps its journal: the folder of the file opened.
    std::filesystem::path JournalFolder() const;

    // Where each file of a copy in `dir` goes (see CopyPlan in Project.cpp).
    struct CopyPlan;
    CopyPlan PlanCopy(const std::filesystem::path& dir) const;
    void CheckCopyPlan(const CopyPlan& plan) const;

    std::filesystem::path groupFile_;
    std::vector<std::string> warnings_;
    std::vector<std::shared_ptr<Project>> projects_;
    std::shared_ptr<Project> active_;
    std::shared_ptr<HostVBE> vbe_;
    bool writeLinkedInPlace_ = false;
    mutable std::vector<std::filesystem::path> writtenInPlace_;
};

} // namespace tnwk::host
