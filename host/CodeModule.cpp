/*
 * Implements the code module and code pane of a file-backed component. Code lives parsed in
 * source_ or, once spilled, in a scratch store; every query and edit goes through Loaded(), which
 * parses spilled bytes back and hands the owning component the bytes of its file. Edits made
 * through the VBIDE interface go through Write, which brackets them with the listener's WillChange
 * and LinesReplaced. Edits and cursor moves coming from the listener's own code window use the
 * Editor* methods, which tell no one. Checkpoint and Restore snapshot the serialized bytes and
 * lead bytes and parse them back in.
 */
#include "host/CodeModule.h"

#include <algorithm>

#include "host/AtomicFile.h"
#include "host/Component.h"
#include "host/ProjectFormat.h"
#include "shell/runtime/Err.h"

namespace tnwk::host {

// ---------------------------------------------------------------- code pane

HostCodePane::HostCodePane(std::weak_ptr<HostCodeModule> module, Text caption)
    : module_(std::move(module)), window_(std::make_shared<HostWindow>(std::move(caption))) {}

std::shared_ptr<vbide::CodeModule> HostCodePane::CodeModule() const {
    return module_.lock();
}

// The listener's window is used only while the module, its owner component and a listener all
// exist; otherwise the window created with the pane is returned.
std::shared_ptr<vbide::Window> HostCodePane::Window() {
    const auto module = module_.lock();
    const auto component = module ? module->OwnerComponent() : nullptr;
    if (ProjectListener* l = module ? module->Listener() : nullptr; l && component)
        return l->CodeWindow(*component);
    return window_;
}

void HostCodePane::GetSelection(long& startLine, long& startColumn, long& endLine,
                                long& endColumn) const {
    startLine = sl_;
    startColumn = sc_;
    endLine = el_;
    endColumn = ec_;
}

// Stores first, so the listener reading the selection back in SelectionSet sees the new values.
void HostCodePane::SetSelection(long startLine, long startColumn, long endLine, long endColumn) {
    EditorSelection(startLine, startColumn, endLine, endColumn);
    const auto module = module_.lock();
    if (ProjectListener* l = module ? module->Listener() : nullptr) l->SelectionSet(*this);
}

void HostCodePane::EditorSelection(long startLine, long startColumn, long endLine, long endColumn) {
    sl_ = startLine;
    sc_ = startColumn;
    el_ = endLine;
    ec_ = endColumn;
}

// -------------------------------------------------------------- code module

namespace {

// Holds the module strongly and asks it for CodeLocation on each call, so the location reflects
// edits made after the member list was taken.
class HostMember : public vbide::Member {
public:
    HostMember(std::shared_ptr<const HostCodeModule> module, MemberInfo info)
        : module_(std::move(module)), info_(std::move(info)) {}
    Text Name() const override { return info_.Name; }
    vbide::vbext_MemberType Type() const override { return info_.Type; }
    long CodeLocation() const override { return module_->Text_().MemberLocation(info_); }

private:
    std::shared_ptr<const HostCodeModule> module_;
    MemberInfo info_;
};

class HostMembers : public vbide::Members {
public:
    HostMembers(std::shared_ptr<const HostCodeModule> module, std::vector<MemberInfo> list)
        : module_(std::move(module)), list_(std::move(list)) {}
    long Count() const override { return static_cast<long>(list_.size()); }
    std::shared_ptr<vbide::Member> Item(long index) const override {
        // One-based: with Count 3, Item(3) returns list_[2] and Item(0) or Item(4) raises 9.
        if (index < 1 || index > Count()) RaiseError(9);
        return std::make_shared<HostMember>(module_, list_[static_cast<size_t>(index - 1)]);
    }

private:
    std::shared_ptr<const HostCodeModule> module_;
    std::vector<MemberInfo> list_;
};

} // namespace

HostCodeModule::HostCodeModule(SourceFile source, std::weak_ptr<Component> parent)
    : source_(std::move(source)), parent_(std::move(parent)) {}

// When nothing changed since the spill, the read-back bytes double as the on-disk bytes and one
// buffer serves both; only a Changed spill reads the file separately.
SourceFile& HostCodeModule::Loaded() const {
    if (!spilled_) return source_;
    const Spilled& s = *spilled_;
    auto bytes = std::make_shared<const std::string>(s.Bytes());
    std::shared_ptr<const std::string> onDisk =
        s.Changed ? std::make_shared<const std::string>(s.OnDisk()) : bytes;
    return Install(std::move(bytes), s.Lead, Display(s.File), std::move(onDisk));
}

SourceFile& HostCodeModule::Install(std::shared_ptr<const std::string> bytes,
                                    const LeadByteTable& lead, const std::string& name,
                                    std::shared_ptr<const std::string> onDisk) const {
    // The parse runs before spilled_ is cleared, so a parse that raises leaves the module still
    // spilled.
    SourceFile parsed = SourceFile::Parse(std::move(bytes), name);
    parsed.Code().SetLeadBytes(lead);
    source_ = std::move(parsed);
    spilled_.reset();
    // The owner's on-disk bytes are replaced only while the owner is alive.
    if (auto owner = parent_.lock()) owner->original_ = std::move(onDisk);
    return source_;
}

namespace {
// Module records which module made the checkpoint, so Restore can refuse one from another module.
struct CodeCheckpoint {
    const HostCodeModule* Module;
    std::shared_ptr<const std::string> Bytes;
    LeadByteTable Lead{};
    std::shared_ptr<const std::string> OnDisk; // the owner's bytes of its file
};
} // namespace

std::shared_ptr<const void> HostCodeModule::Checkpoint() {
    // Loads spilled code first; OnDisk is taken before serializing because SerializeShared is
    // given it to share an unchanged module's bytes instead of copying.
    SourceFile& source = Loaded();
    const std::shared_ptr<Component> owner = parent_.lock();
    auto point = std::make_shared<CodeCheckpoint>();
    point->Module = this;
    point->OnDisk = owner ? owner->original_ : nullptr;
    point->Bytes = source.SerializeShared(point->OnDisk);
    point->Lead = source.Code().LeadBytes();
    return point;
}

void HostCodeModule::Restore(const std::shared_ptr<const void>& point) {
    const auto* p = static_cast<const CodeCheckpoint*>(point.get());
    // A null checkpoint or one made by another module raises 5.
    if (!p || p->Module != this) RaiseError(5);
    const std::shared_ptr<Component> owner = parent_.lock();
    Write(1, Listener() ? CountOfLines() : 0, [&] {
        Install(p->Bytes, p->Lead, owner ? Display(owner->file_) : std::string(), p->OnDisk);
    });
}

ProjectListener* HostCodeModule::Listener() const {
    const auto owner = parent_.lock();
    return owner ? owner->Listener() : nullptr;
}

// New count is derived from the change in total lines: DeleteLines(10, 3) on 50 lines leaves 47,
// so 3 + 47 − 50 = 0 lines replace the 3.
template <class F> void HostCodeModule::Write(long start, long oldCount, F&& write) {
    ProjectListener* l = Listener();
    if (!l) return write();
    l->WillChange(*this);
    const long before = CountOfLines();
    write();
    const long after = CountOfLines();
    l->LinesReplaced(*this, start, oldCount, oldCount + after - before);
}

// Lines in the common prefix are rewritten only where they differ. The extra lines are joined with
// CRLF into a single insert, or the surplus is deleted in one call. Example: oldCount 2 with 4 new
// lines compares two lines, then inserts two at start + 2.
void HostCodeModule::EditorReplaceLines(long start, long oldCount, const std::vector<Text>& lines) {
    ModuleText& code = Loaded().Code();
    const long newCount = static_cast<long>(lines.size());
    const long common = std::min(oldCount, newCount);
    for (long k = 0; k < common; ++k)
        if (code.Lines(start + k, 1) != lines[k]) code.ReplaceLine(start + k, lines[k]);
    if (newCount > oldCount) {
        Text joined;
        for (long k = common; k < newCount; ++k) {
            if (k > common) joined += "\r\n";
            joined += lines[k];
        }
        code.InsertLines(start + common, joined);
    } else if (oldCount > newCount) {
        code.DeleteLines(start + common, oldCount - newCount);
    }
}

// Keeps the current lead bytes (reading back spilled code for them) and leaves the owner's on-disk
// bytes as they are.
void HostCodeModule::RevertTo(std::shared_ptr<const std::string> bytes, const std::string& name) {
    SourceFile parsed = SourceFile::Parse(std::move(bytes), name);
    parsed.Code().SetLeadBytes(Loaded().Code().LeadBytes());
    source_ = std::move(parsed);
}

Text HostCodeModule::Lines(long startLine, long count) const {
    return Loaded().Code().Lines(startLine, count);
}
long HostCodeModule::CountOfLines() const {
    return Loaded().Code().CountOfLines();
}
long HostCodeModule::CountOfDeclarationLines() const {
    return Loaded().Code().CountOfDeclarationLines();
}
void HostCodeModule::InsertLines(long line, const Text& text) {
    Write(line, 0, [&] { Loaded().Code().InsertLines(line, text); });
}
void HostCodeModule::DeleteLines(long startLine, long count) {
    Write(startLine, count, [&] { Loaded().Code().DeleteLines(startLine, count); });
}
void HostCodeModule::ReplaceLine(long line, const Text& text) {
    Write(line, 1, [&] { Loaded().Code().ReplaceLine(line, text); });
}

ProcRange HostCodeModule::Range(const Text& procName, vbide::vbext_ProcKind kind) const {
    // Kinds outside Proc..Get raise 5; a procedure that is not found raises 35.
    if (kind < vbide::vbext_pk_Proc || kind > vbide::vbext_pk_Get) RaiseError(5);
    auto r = Loaded().Code().FindProc(procName, kind);
    if (!r) RaiseError(35);
    return *r;
}

long HostCodeModule::ProcStartLine(const Text& n, vbide::vbext_ProcKind k) const {
    return Range(n, k).Start;
}
long HostCodeModule::ProcCountLines(const Text& n, vbide::vbext_ProcKind k) const {
    return Range(n, k).Count;
}
long HostCodeModule::ProcBodyLine(const Text& n, vbide::vbext_ProcKind k) const {
    return Range(n, k).Body;
}
long HostCodeModule::ProcDeclarationEndLine(const Text& n, vbide::vbext_ProcKind k) const {
    return Range(n, k).DeclarationEnd;
}
bool HostCodeModule::HasProc(const Text& n, vbide::vbext_ProcKind k) const {
    // Range() without its errors: kind-by-kind probes of every member are common.
    return k >= vbide::vbext_pk_Proc && k <= vbide::vbext_pk_Get &&
           Loaded().Code().FindProc(n, k).has_value();
}
long HostCodeModule::ProcCount(const Text& n, vbide::vbext_ProcKind k) const {
    return Loaded().Code().CountProcs(n, k);
}
Text HostCodeModule::ProcOfLine(long line, vbide::vbext_ProcKind& kind) const {
    return Loaded().Code().ProcOfLine(line, kind);
}
bool HostCodeModule::Find(const Text& target, long& startLine, long& startColumn, long& endLine,
                          long& endColumn, bool wholeWord, bool matchCase,
                          bool patternSearch) const {
    return Loaded().Code().Find(target, startLine, startColumn, endLine, endColumn, wholeWord,
                                matchCase, patternSearch);
}

// Created once and cached. The caption uses the parent's name at creation time and is just "
// (Code)" without a parent. The pane holds the module weakly, so the module owning the pane makes
// no cycle.
std::shared_ptr<HostCodePane> HostCodeModule::Pane() {
    if (!pane_) {
        auto parent = parent_.lock();
        pane_ = std::make_shared<HostCodePane>(weak_from_this(),
                                               (parent ? parent->Name() : Text()) + " (Code)");
    }
    return pane_;
}

std::shared_ptr<vbide::VBComponent> HostCodeModule::Parent() const {
    return parent_.lock();
}

// The list is taken now; each Member keeps the module alive through shared_from_this, which
// requires the module to be owned by a shared_ptr.
std::shared_ptr<vbide::Members> HostCodeModule::Members() const {
    return std::make_shared<HostMembers>(shared_from_this(), Loaded().Code().Members());
}
} // namespace tnwk::host
