// The object model as the desktop environment hands it to add-ins: projects,
// components, code modules and code panes that forward to the file-backed
// host and tell the desktop about every change, so that an open code window
// shows an add-in's edit at once and the title knows about unsaved changes.
//
// Invariants:
//  - One wrapper per host object for the life of its project: Item(i) twice
//    gives the same pointer, and CodeModule().Parent() is the component that
//    Item gave.
//  - Every write (InsertLines, DeleteLines, ReplaceLine, Restore, a rename,
//    AddFile) reaches the host first; the desktop hears WillChange (or
//    WillAddComponent) before it and is told only after the host took it,
//    with the lines [start, start + oldCount) now being [start, start + newCount).
//  - Reads go straight to the host and copy nothing beyond what they return.
#pragma once

#include "shell/vbide/VBIDE.h"

#include <map>
#include <memory>
#include <vector>

namespace tnwk::ide {

class IdeProject;
class IdeComponent;
class IdeCodeModule;
class IdeCodePane;

// What the object model asks of the windows that show it. Every member may be
// called while an add-in runs a command.
class Desktop {
public:
    virtual ~Desktop() = default;
    // An add-in is about to write a module, or to add a component to a
    // project: what is there now can still be kept (a cancelled command puts
    // it back).
    virtual void WillChange(IdeCodeModule& module) = 0;
    virtual void WillAddComponent(IdeProject& project) = 0;
    virtual void LinesReplaced(IdeCodeModule& module, long start, long oldCount, long newCount) = 0;
    virtual void ComponentAdded(IdeComponent& component) = 0;
    virtual void ComponentRenamed(IdeComponent& component) = 0;
    // The project wrote its changed files (a build saves first).
    virtual void ProjectSaved(IdeProject& project) = 0;
    // The windows of a component, made on first use.
    virtual std::shared_ptr<vbide::Window> CodeWindow(IdeComponent& component) = 0;
    virtual std::shared_ptr<vbide::Window> DesignerWindow(IdeComponent& component) = 0;
    // Someone set a code pane's selection: the open code window moves its cursor.
    virtual void SelectionSet(IdeCodePane& pane) = 0;
};

class IdeProject : public vbide::VBProject, public std::enable_shared_from_this<IdeProject> {
public:
    IdeProject(std::shared_ptr<vbide::VBProject> host, Desktop* desktop);

    Text Name() const override { return host_->Name(); }
    std::shared_ptr<vbide::VBComponents> VBComponents() override;
    void MakeCompiledFile() override;

    const std::shared_ptr<vbide::VBProject>& Host() const { return host_; }
    // The wrapper of a host component of this project (made on first use).
    std::shared_ptr<IdeComponent> Wrap(const std::shared_ptr<vbide::VBComponent>& host);

    // Set by every write through the object model; the desktop clears it
    // after a save.
    bool Modified() const { return modified_; }
    void SetModified(bool on) { modified_ = on; }

    // The desktop goes away (the project is closed): later changes are still
    // made, but nobody is told.
    void Detach() { desktop_ = nullptr; }
    Desktop* GetDesktop() const { return desktop_; }

private:
    friend class IdeComponents;
    std::shared_ptr<vbide::VBProject> host_;
    Desktop* desktop_;
    bool modified_ = false;
    std::shared_ptr<vbide::VBComponents> components_;
    std::map<const vbide::VBComponent*, std::shared_ptr<IdeComponent>> wrappers_;
};

class IdeComponents : public vbide::VBComponents {
public:
    explicit IdeComponents(std::weak_ptr<IdeProject> project) : project_(std::move(project)) {}
    long Count() const override;
    std::shared_ptr<vbide::VBComponent> Item(long index) const override;
    std::shared_ptr<vbide::VBComponent> AddFile(const Text& path) override;

private:
    std::shared_ptr<IdeProject> Project() const;
    std::weak_ptr<IdeProject> project_;
};

class IdeComponent : public vbide::VBComponent, public std::enable_shared_from_this<IdeComponent> {
public:
    IdeComponent(std::shared_ptr<vbide::VBComponent> host, std::weak_ptr<IdeProject> project);

    Text Name() const override { return host_->Name(); }
    void SetName(const Text& name) override;
    vbide::vbext_ComponentType Type() const override { return host_->Type(); }
    std::shared_ptr<vbide::CodeModule> CodeModule() override;
    // Raises the host's error for components without a designer.
    std::shared_ptr<vbide::Window> DesignerWindow() override;

    const std::shared_ptr<vbide::VBComponent>& Host() const { return host_; }
    std::shared_ptr<IdeCodeModule> Module();
    std::shared_ptr<IdeProject> OwnerProject() const { return project_.lock(); }

private:
    std::shared_ptr<vbide::VBComponent> host_;
    std::weak_ptr<IdeProject> project_;
    std::shared_ptr<IdeCodeModule> module_;
};

class IdeCodeModule : public vbide::CodeModule, public std::enable_shared_from_this<IdeCodeModule> {
public:
    IdeCodeModule(std::shared_ptr<vbide::CodeModule> host, std::weak_ptr<IdeComponent> parent);

    Text Lines(long startLine, long count) const override { return host_->Lines(startLine, count); }
    void ForEachLine(long startLine, long count,
                     const std::function<void(long, std::string_view)>& visit) const override {
        host_->ForEachLine(startLine, count, visit);
    }
    unsigned long long TextVersion() const override { return host_->TextVersion(); }
    long CountOfLines() const override { return host_->CountOfLines(); }
    long CountOfDeclarationLines() const override { return host_->CountOfDeclarationLines(); }
    void InsertLines(long line, const Text& text) override;
    void DeleteLines(long startLine, long count = 1) override;
    void ReplaceLine(long line, const Text& text) override;
    long ProcStartLine(const Text& n, vbide::vbext_ProcKind k) const override {
        return host_->ProcStartLine(n, k);
    }
    long ProcCountLines(const Text& n, vbide::vbext_ProcKind k) const override {
        return host_->ProcCountLines(n, k);
    }
    long ProcBodyLine(const Text& n, vbide::vbext_ProcKind k) const override {
        return host_->ProcBodyLine(n, k);
    }
    long ProcDeclarationEndLine(const Text& n, vbide::vbext_ProcKind k) const override {
        return host_->ProcDeclarationEndLine(n, k);
    }
    long ProcCount(const Text& n, vbide::vbext_ProcKind k) const override {
        return host_->ProcCount(n, k);
    }
    std::vector<long> FileLinesOfCode() const override { return host_->FileLinesOfCode(); }
    Text ProcOfLine(long line, vbide::vbext_ProcKind& kind) const override {
        return host_->ProcOfLine(line, kind);
    }
    bool HasProc(const Text& n, vbide::vbext_ProcKind k) const override {
        return host_->HasProc(n, k);
    }
    bool Find(const Text& target, long& startLine, long& startColumn, long& endLine,
              long& endColumn, bool wholeWord = false, bool matchCase = false,
              bool patternSearch = false) const override {
        return host_->Find(target, startLine, startColumn, endLine, endColumn, wholeWord, matchCase,
                           patternSearch);
    }
    std::shared_ptr<const void> Checkpoint() override { return host_->Checkpoint(); }
    // Puts the code back through the host and shows it, as any write.
    void Restore(const std::shared_ptr<const void>& point) override;
    std::shared_ptr<vbide::CodePane> CodePane() override;
    std::shared_ptr<vbide::VBComponent> Parent() const override { return parent_.lock(); }
    std::shared_ptr<vbide::Members> Members() const override { return host_->Members(); }

    const std::shared_ptr<vbide::CodeModule>& Host() const { return host_; }
    std::shared_ptr<IdeCodePane> Pane();
    std::shared_ptr<IdeComponent> Component() const { return parent_.lock(); }

    // An edit the desktop's code window made: lines [start, start + oldCount)
    // become `lines` (start may be CountOfLines + 1 to append). The host takes
    // it with as few line operations as it needs; the project counts as
    // modified; the desktop is not told (it made the edit).
    void EditorReplaceLines(long start, long oldCount, const std::vector<Text>& lines);

private:
    // Runs a write on the host and tells the desktop what it changed.
    template <class F> void Write(long start, long oldCount, F&& write);
    Desktop* GetDesktop() const;
    void MarkModified() const;

    std::shared_ptr<vbide::CodeModule> host_;
    std::weak_ptr<IdeComponent> parent_;
    std::shared_ptr<IdeCodePane> pane_;
};

class IdeCodePane : public vbide::CodePane {
public:
    IdeCodePane(std::shared_ptr<vbide::CodePane> host, std::weak_ptr<IdeCodeModule> module);
    std::shared_ptr<vbide::CodeModule> CodeModule() const override { return module_.lock(); }
    std::shared_ptr<vbide::Window> Window() override;
    void GetSelection(long& startLine, long& startColumn, long& endLine,
                      long& endColumn) const override {
        host_->GetSelection(startLine, startColumn, endLine, endColumn);
    }
    void SetSelection(long startLine, long startColumn, long endLine, long endColumn) override;

    // The code window's cursor moved: the pane takes it without echo.
    void EditorSelection(long startLine, long startColumn, long endLine, long endColumn) {
        host_->SetSelection(startLine, startColumn, endLine, endColumn);
    }
    std::shared_ptr<IdeCodeModule> Module() const { return module_.lock(); }

private:
    std::shared_ptr<vbide::CodePane> host_;
    std::weak_ptr<IdeCodeModule> module_;
};

} // namespace tnwk::ide
