// A component's code module and its code pane in the file-backed host: the
// code of one component file, edited in memory until a save writes it.
#pragma once

#include "host/Environment.h"
#include "host/ProjectListener.h"
#include "host/ScratchStore.h"
#include "host/SourceFile.h"
#include "shell/vbide/VBIDE.h"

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
    HostCodePane(std::weak_ptr<HostCodeModule> module, Text caption);
    std::shared_ptr<vbide::CodeModule> CodeModule() const override;
    // The listener's code window of the component, else the host's own.
    std::shared_ptr<vbide::Window> Window() override;
    void GetSelection(long& startLine, long& startColumn, long& endLine,
                      long& endColumn) const override;
    // Tells the listener, which moves its code window's cursor.
    void SetSelection(long startLine, long startColumn, long endLine, long endColumn) override;
    // The listener's code window moved its cursor: the pane takes it without echo.
    void EditorSelection(long startLine, long startColumn, long endLine, long endColumn);
    std::shared_ptr<HostCodeModule> Module() const { return module_.lock(); }

private:
    std::weak_ptr<HostCodeModule> module_;
    std::shared_ptr<HostWindow> window_;
    long sl_ = 1, sc_ = 1, el_ = 1, ec_ = 1;
};

class HostCodeModule : public vbide::EngineCodeModule,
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
    std::shared_ptr<vbide::CodePane> CodePane() override { return Pane(); }
    std::shared_ptr<HostCodePane> Pane();
    std::shared_ptr<vbide::VBComponent> Parent() const override;
    std::shared_ptr<vbide::Members> Members() const override;
    // The code's bytes as a save would write them (shared with the code, so
    // an untouched module costs no copy), its lead bytes and the file's bytes
    // the owner compares with; Restore parses them back, as a read-back of
    // spilled code does.
    std::shared_ptr<const void> Checkpoint() override;
    void Restore(const std::shared_ptr<const void>& point) override;

    // The component that loaded the code (the owner when it is shared).
    std::shared_ptr<Component> OwnerComponent() const { return parent_.lock(); }
    // Who hears of edits: the listener of the owner's project, if any.
    ProjectListener* Listener() const;

    // An edit the listener's code window made itself: lines [start, start +
    // oldCount) become `lines` (start may be CountOfLines + 1 to append),
    // with as few line operations as it needs. The listener is not told.
    void EditorReplaceLines(long start, long oldCount, const std::vector<Text>& lines);
    // Drops the module's edits: the code becomes `bytes` (a component file's,
    // header included) again. The listener is not told.
    void RevertTo(std::shared_ptr<const std::string> bytes, const std::string& name);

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
    // Runs a write and tells the listener what it changed.
    template <class F> void Write(long start, long oldCount, F&& write);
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
    // whether it is still what was read). Code that is its file's bytes may
    // have no scratch copy at all (no Store): it is read from the file.
    struct Spilled {
        std::shared_ptr<const ScratchStore> Store;
        ScratchStore::Extent After;
        bool Changed = false;
        std::filesystem::path File; // the file a save writes
        std::size_t OnDiskSize = 0;
        std::size_t OnDiskHash = 0;
        LeadByteTable Lead{};

        std::string Bytes() const;
        // The bytes the file holds, as a save compares with them.
        std::string OnDisk() const;
    };

    mutable SourceFile source_; // empty while spilled
    mutable std::optional<Spilled> spilled_;
    std::weak_ptr<Component> parent_; // the component that loaded it (the owner when shared)
    std::shared_ptr<HostCodePane> pane_;
};

} // namespace tnwk::host
