// What one run opens: a project (.vbp) or a group (.vbg) whose startup
// project is the active one, and what a save, a diff or a copy of it writes.
#pragma once

#include "host/CodePage.h"
#include "host/Environment.h"
#include "host/Project.h"
#include "host/ScratchStore.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace tnwk::host {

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
        // For a run that only reads the code, one component after the other:
        // each component's code is read from its file when it is first used
        // (and again after Release), so that the whole project is never held.
        bool CodeWhenUsed = false;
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
    // WorkspaceCopy.cpp); returns where the active project's file went. On failure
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
    // Lets go of the component's code until it is used again: code that is
    // still its file's bytes is then read from the file (which must still hold
    // them), edited code is spilled.
    void Release(const Component& component);

private:
    std::shared_ptr<const CodePage> codePage_;
    // Its file is made at the first Spill.
    std::shared_ptr<ScratchStore> scratch_ = std::make_shared<ScratchStore>();
    // What a save would write, over all projects; a file shared by two
    // projects once.
    std::vector<Project::PendingWrite> PendingWrites() const;
    // Where a save keeps its journal: the folder of the file opened.
    std::filesystem::path JournalFolder() const;

    // Where each file of a copy in `dir` goes (see CopyPlan in WorkspaceCopy.cpp).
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
