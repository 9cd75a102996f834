/*
 * Gives the engine the development environment's object model (windows, code panes, members, code
 * modules, components, the project and the VBE) over its COM objects, reached by name through
 * Dispatcher calls whose failures Calling turns into VB errors. Wrappers are made lazily and
 * cached, so the same component or module object is handed out each time and the edits it holds
 * stay in one place. A code module reads the environment's text once into a ModuleText, applies
 * edits there, and tracks which environment line each line came from. Flush compares that with the
 * last-synced text and writes only the changed runs back. Selection calls, builds and ComVBE::Sync
 * flush first, and Sync also drops every cached wrapper so the next use rereads the environment.
 */
#include "vb6/ComModel.h"

#include "host/ModuleText.h"
#include "host/SourceFile.h"
#include "host/TextLines.h"
#include "platform/Files.h"
#include "shell/runtime/Err.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tnwk::vb6 {

namespace {

// A failed call as the engine knows errors: the environment's own error
// number where it gave one (FACILITY_CONTROL), else the nearest VB error.
[[noreturn]] void Raise(const DispatchError& e, UINT codePage) {
    // Any failure not matched below becomes 5. For example, 0x800A0009 has facility
    // FACILITY_CONTROL (10), so its low word, 9, is raised as it is.
    long number = 5;
    if (HRESULT_FACILITY(e.Code) == FACILITY_CONTROL)
        number = e.Code & 0xFFFF;
    else if (e.Code == DISP_E_BADINDEX)
        number = 9;
    else if (e.Code == DISP_E_TYPEMISMATCH)
        number = 13;
    else if (e.Code == DISP_E_UNKNOWNNAME || e.Code == DISP_E_MEMBERNOTFOUND)
        number = 438;
    // The message arrives as UTF-8 and is re-encoded into the environment's code page, the
    // encoding the rest of the model uses for Text.
    RaiseError(number, "VBIDE", CodePageFromWide(WideFromCodePage(e.what(), CP_UTF8), codePage));
}

// Runs `call` and returns its result, turning a DispatchError into a VB error through Raise;
// because Raise never returns, the catch needs no value. Other exceptions pass through unchanged.
template <class F> auto Calling(UINT codePage, F&& call) -> decltype(call()) {
    try {
        return call();
    } catch (const DispatchError& e) {
        Raise(e, codePage);
    }
}

// Marks which bytes start a double-byte character in `codePage`, so the module text can tell a
// trail byte from a real character; bytes below 0x80 are left false.
host::LeadByteTable LeadBytesOf(UINT codePage) {
    host::LeadByteTable lead{};
    for (int b = 0x80; b < 0x100; ++b)
        lead[static_cast<size_t>(b)] = ::IsDBCSLeadByteEx(codePage, static_cast<BYTE>(b)) != 0;
    return lead;
}

// Every property is asked of the environment on each call; nothing is cached here.
class ComWindow : public vbide::Window {
public:
    ComWindow(ComRef<IDispatch> window, UINT codePage) : d_(std::move(window)), cp_(codePage) {}
    Text Caption() const override {
        return Calling(cp_, [&] { return CodePageFromWide(d_.Get(L"Caption").AsWide(), cp_); });
    }
    bool Visible() const override {
        return Calling(cp_, [&] { return d_.Get(L"Visible").AsBool(); });
    }
    void SetVisible(bool visible) override {
        Calling(cp_, [&] { d_.Put(L"Visible", ComVariant::Bool(visible)); });
    }
    void Close() override {
        Calling(cp_, [&] { d_.Call(L"Close"); });
    }

private:
    mutable Dispatcher d_;
    UINT cp_;
};

// A null window object gives null rather than a wrapper around nothing.
std::shared_ptr<vbide::Window> WindowOf(ComRef<IDispatch> window, UINT codePage) {
    if (!window) return nullptr;
    return std::make_shared<ComWindow>(std::move(window), codePage);
}

class ComComponent;
class ComCodeModule;

class ComCodePane : public vbide::CodePane {
public:
    ComCodePane(ComRef<IDispatch> pane, std::weak_ptr<ComCodeModule> module, UINT codePage)
        : d_(std::move(pane)), module_(std::move(module)), cp_(codePage) {}
    std::shared_ptr<vbide::CodeModule> CodeModule() const override;
    std::shared_ptr<vbide::Window> Window() override {
        return Calling(cp_, [&] { return WindowOf(d_.Get(L"Window").AsObject(), cp_); });
    }
    // The environment's line numbers: the module's edits are written first.
    void GetSelection(long& startLine, long& startColumn, long& endLine,
                      long& endColumn) const override;
    void SetSelection(long startLine, long startColumn, long endLine, long endColumn) override;

private:
    mutable Dispatcher d_;
    // Weak, because the module owns this pane through its pane_ member; a strong pointer back
    // would form a cycle that neither could free. CodeModule() returns null once the module is
    // gone.
    std::weak_ptr<ComCodeModule> module_;
    UINT cp_;
};

class ComMember : public vbide::Member {
public:
    ComMember(std::shared_ptr<const ComCodeModule> module, host::MemberInfo info)
        : module_(std::move(module)), info_(std::move(info)) {}
    Text Name() const override { return info_.Name; }
    vbide::vbext_MemberType Type() const override { return info_.Type; }
    long CodeLocation() const override;

private:
    // Held strongly so CodeLocation can still reach the text after the Members list is dropped;
    // info_ is a snapshot from the moment Members() was called.
    std::shared_ptr<const ComCodeModule> module_;
    host::MemberInfo info_;
};

class ComMembers : public vbide::Members {
public:
    ComMembers(std::shared_ptr<const ComCodeModule> module, std::vector<host::MemberInfo> list)
        : module_(std::move(module)), list_(std::move(list)) {}
    long Count() const override { return static_cast<long>(list_.size()); }
    std::shared_ptr<vbide::Member> Item(long index) const override {
        // 1-based as in VBIDE: index 1 is list_[0], and anything outside 1..Count raises 9.
        if (index < 1 || index > Count()) RaiseError(9);
        return std::make_shared<ComMember>(module_, list_[static_cast<size_t>(index - 1)]);
    }

private:
    std::shared_ptr<const ComCodeModule> module_;
    std::vector<host::MemberInfo> list_;
};

// A code module: the environment's text, read once, answered and edited here.
class ComCodeModule : public vbide::EngineCodeModule,
                      public std::enable_shared_from_this<ComCodeModule> {
public:
    // The text is not read here; Load reads it on the first use through Code().
    ComCodeModule(ComRef<IDispatch> module, std::weak_ptr<ComComponent> parent, UINT codePage)
        : d_(std::move(module)), parent_(std::move(parent)), cp_(codePage) {}

    Text Lines(long start, long count) const override { return Code().Lines(start, count); }
    long CountOfLines() const override { return Code().CountOfLines(); }
    long CountOfDeclarationLines() const override { return Code().CountOfDeclarationLines(); }
    unsigned long long TextVersion() const override { return Code().Version(); }
    void ForEachLine(long start, long count,
                     const std::function<void(long, std::string_view)>& visit) const override {
        Code().ForEachLine(start, count, visit);
    }

    void InsertLines(long line, const Text& text) override {
        Code().InsertLines(line, text);
        const size_t n = host::SplitInsertedTextViews(text).size();
        origin_.insert(origin_.begin() + (line - 1), n, kNew);
        CheckOrigin();
    }
    void DeleteLines(long start, long count = 1) override {
        const long before = Code().CountOfLines();
        Code().DeleteLines(start, count);
        // The lines actually removed are measured from the counts rather than taken from `count`,
        // so origin_ loses exactly as many entries as the text did; a range that does not fit is
        // left to CheckOrigin.
        const long gone = before - text_->CountOfLines();
        if (start >= 1 && start - 1 + gone <= static_cast<long>(origin_.size()))
            origin_.erase(origin_.begin() + (start - 1), origin_.begin() + (start - 1 + gone));
        CheckOrigin();
    }
    void ReplaceLine(long line, const Text& text) override {
        Code().ReplaceLine(line, text);
        const size_t n = host::SplitInsertedTextViews(text).size();
        const size_t at = static_cast<size_t>(line - 1);
        // The same text again leaves the line as the environment has it.
        if (!(n == 1 && origin_[at] >= 0 && synced_[static_cast<size_t>(origin_[at])] == text))
            origin_[at] = kNew;
        origin_.insert(origin_.begin() + static_cast<long>(at + 1), n - 1, kNew);
        CheckOrigin();
    }

    long ProcStartLine(const Text& n, vbide::vbext_ProcKind k) const override {
        return Range(n, k).Start;
    }
    long ProcCountLines(const Text& n, vbide::vbext_ProcKind k) const override {
        return Range(n, k).Count;
    }
    long ProcBodyLine(const Text& n, vbide::vbext_ProcKind k) const override {
        return Range(n, k).Body;
    }
    long ProcDeclarationEndLine(const Text& n, vbide::vbext_ProcKind k) const override {
        return Range(n, k).DeclarationEnd;
    }
    bool HasProc(const Text& n, vbide::vbext_ProcKind k) const override {
        // Unlike Range, an out-of-range kind or a missing procedure gives false instead of
        // raising.
        return k >= vbide::vbext_pk_Proc && k <= vbide::vbext_pk_Get &&
               Code().FindProc(n, k).has_value();
    }
    long ProcCount(const Text& n, vbide::vbext_ProcKind k) const override {
        return Code().CountProcs(n, k);
    }
    Text ProcOfLine(long line, vbide::vbext_ProcKind& kind) const override {
        return Code().ProcOfLine(line, kind);
    }
    bool Find(const Text& target, long& startLine, long& startColumn, long& endLine,
              long& endColumn, bool wholeWord, bool matchCase, bool patternSearch) const override {
        return Code().Find(target, startLine, startColumn, endLine, endColumn, wholeWord, matchCase,
                           patternSearch);
    }
    std::vector<long> FileLinesOfCode() const override;

    std::shared_ptr<vbide::CodePane> CodePane() override {
        // The pane wrapper is made once and kept, so the same object and its link back here are
        // returned each time; weak_from_this needs this module to be owned by a shared_ptr, as
        // ComComponent::Module makes it.
        if (!pane_) {
            auto pane = Calling(cp_, [&] { return d_.Get(L"CodePane").AsObject(); });
            pane_ = std::make_shared<ComCodePane>(std::move(pane), weak_from_this(), cp_);
        }
        return pane_;
    }
    std::shared_ptr<vbide::VBComponent> Parent() const override;
    std::shared_ptr<vbide::Members> Members() const override {
        // The list keeps this module alive through shared_from_this and is built afresh from the
        // current text on every call.
        return std::make_shared<ComMembers>(shared_from_this(), Code().Members());
    }

    // The text and where its lines came from, as Restore puts them back.
    struct Point {
        const ComCodeModule* Owner;
        std::vector<std::string> Lines;
        std::vector<long> Origin;
        unsigned long Generation;
    };
    std::shared_ptr<const void> Checkpoint() override {
        // The checkpoint copies every line rather than referring to the text, so later edits here
        // cannot alter it.
        auto p = std::make_shared<Point>();
        p->Owner = this;
        const host::ModuleText& code = Code();
        p->Lines.reserve(static_cast<size_t>(code.CountOfLines()));
        for (long i = 1; i <= code.CountOfLines(); ++i)
            p->Lines.emplace_back(code.Line(i));
        p->Origin = origin_;
        p->Generation = generation_;
        return p;
    }
    void Restore(const std::shared_ptr<const void>& point) override {
        const auto* p = static_cast<const Point*>(point.get());
        // An empty point, or one taken from another module, is refused with error 5.
        if (!p || p->Owner != this) RaiseError(5);
        Install(p->Lines);
        // origin_ holds indexes into synced_. A Flush since the checkpoint replaced synced_ and
        // bumped generation_, so the saved indexes would name the wrong lines; every line is
        // treated as new instead, and the next Flush compares the whole texts.
        origin_ =
            p->Generation == generation_ ? p->Origin : std::vector<long>(p->Lines.size(), kNew);
    }

    const host::ModuleText& Code() const {
        Load();
        return *text_;
    }
    host::ModuleText& Code() {
        Load();
        return *text_;
    }

    // Writes the edits made here into the environment's module.
    void Flush(WriteBack mode = WriteBack::ChangedLines);
    // Flush, then forget the text: the next use reads it again.
    void Forget(WriteBack mode) {
        // The edits live only in text_, which is dropped next, so they must be written first.
        Flush(mode);
        text_.reset();
        synced_.clear();
        origin_.clear();
    }

private:
    static constexpr long kNew = -1; // a line the environment does not have
    host::ProcRange Range(const Text& name, vbide::vbext_ProcKind kind) const {
        // Kinds outside vbext_pk_Proc..vbext_pk_Get raise 5; a procedure that is not found raises
        // 35.
        if (kind < vbide::vbext_pk_Proc || kind > vbide::vbext_pk_Get) RaiseError(5);
        auto r = Code().FindProc(name, kind);
        if (!r) RaiseError(35);
        return *r;
    }
    void Load() const;
    // Makes `lines` the module's text here.
    void Install(const std::vector<std::string>& lines) const;
    // An edit that raised half-way leaves no trust in where lines came from:
    // the next Flush compares the texts instead.
    void CheckOrigin() {
        // With every line kNew, Flush finds no anchors and makes a single hunk over the whole
        // module, trimmed of equal lines at both ends.
        if (origin_.size() != static_cast<size_t>(text_->CountOfLines()))
            origin_.assign(static_cast<size_t>(text_->CountOfLines()), kNew);
    }
    std::string ComponentName() const;

    mutable Dispatcher d_;
    std::weak_ptr<ComComponent> parent_;
    UINT cp_;
    // Empty until Load; Forget and a failed Install reset it, so the next Code() reads the
    // environment again.
    mutable std::optional<host::ModuleText> text_;
    // The environment's lines as last read or written, and for each line here
    // the index of the line of those it is (kNew for one it does not have).
    mutable std::vector<std::string> synced_;
    mutable std::vector<long> origin_;
    unsigned long generation_ = 0; // changes with every write
    // Owned here; the pane points back only weakly.
    std::shared_ptr<ComCodePane> pane_;
};

class ComComponent : public vbide::VBComponent, public std::enable_shared_from_this<ComComponent> {
public:
    ComComponent(ComRef<IDispatch> component, UINT codePage)
        : d_(std::move(component)), cp_(codePage) {}

    Text Name() const override {
        // Name, type and file name are read once per wrapper and then kept.
        if (!name_)
            name_ = Calling(cp_, [&] { return CodePageFromWide(d_.Get(L"Name").AsWide(), cp_); });
        return *name_;
    }
    void SetName(const Text& name) override {
        Calling(cp_, [&] { d_.Put(L"Name", ComVariant::String(WideFromCodePage(name, cp_))); });
        // The cache changes only after the environment has accepted the new name.
        name_ = name;
    }
    vbide::vbext_ComponentType Type() const override {
        if (!type_)
            type_ = Calling(cp_, [&] {
                return static_cast<vbide::vbext_ComponentType>(d_.Get(L"Type").AsLong());
            });
        return *type_;
    }
    std::shared_ptr<vbide::CodeModule> CodeModule() override { return Module(); }
    std::shared_ptr<ComCodeModule> Module() {
        // moduleRead_ records that the environment was asked, so a component without a code module
        // (a null object) is not asked again and keeps returning null.
        if (!moduleRead_) {
            auto object = Calling(cp_, [&] { return d_.Get(L"CodeModule").AsObject(); });
            if (object)
                module_ = std::make_shared<ComCodeModule>(std::move(object), weak_from_this(), cp_);
            moduleRead_ = true;
        }
        return module_;
    }
    std::shared_ptr<vbide::Window> DesignerWindow() override {
        return Calling(cp_, [&] { return WindowOf(d_.Get(L"DesignerWindow").AsObject(), cp_); });
    }
    Text FileNames(short index) const override {
        // Only the first file name is cached, through FilePath; other indexes are asked each time.
        if (index != 1)
            return Calling(cp_, [&] {
                return CodePageFromWide(d_.Get(L"FileNames", {ComVariant::Long(index)}).AsWide(),
                                        cp_);
            });
        return CodePageFromWide(FilePath(), cp_);
    }
    // The component's file as the environment names it (no code page can
    // spoil a name it cannot hold).
    const std::wstring& FilePath() const {
        if (!file_)
            file_ =
                Calling(cp_, [&] { return d_.Get(L"FileNames", {ComVariant::Long(1)}).AsWide(); });
        return *file_;
    }
    // The module's edits written back, its text forgotten.
    void Forget(WriteBack mode) {
        // A component whose module was never read holds no edits.
        if (module_) module_->Forget(mode);
    }

private:
    mutable Dispatcher d_;
    UINT cp_;
    mutable std::optional<Text> name_;
    mutable std::optional<std::wstring> file_;
    mutable std::optional<vbide::vbext_ComponentType> type_;
    bool moduleRead_ = false;
    std::shared_ptr<ComCodeModule> module_;
};

class ComComponents : public vbide::VBComponents {
public:
    ComComponents(ComRef<IDispatch> list, UINT codePage) : d_(std::move(list)), cp_(codePage) {}
    long Count() const override {
        // A count_ of -1 means not yet asked; items_ is sized to match, its null slots filled by
        // At on demand.
        if (count_ < 0) {
            count_ = Calling(cp_, [&] { return d_.Get(L"Count").AsLong(); });
            items_.resize(static_cast<size_t>(count_));
        }
        return count_;
    }
    std::shared_ptr<vbide::VBComponent> Item(long index) const override { return At(index); }
    std::shared_ptr<ComComponent> At(long index) const {
        if (index < 1 || index > Count()) RaiseError(9);
        auto& item = items_[static_cast<size_t>(index - 1)];
        // Wrappers are kept per index, so each call returns the same ComComponent and with it the
        // same module text and edits.
        if (!item)
            item = std::make_shared<ComComponent>(
                Calling(cp_,
                        [&] { return d_.Call(L"Item", {ComVariant::Long(index)}).AsObject(); }),
                cp_);
        return item;
    }
    // The environment adds an imported component at the end of the collection.
    std::shared_ptr<vbide::VBComponent> AddFile(const Text& path) override {
        Count();
        auto object = Calling(cp_, [&] {
            return d_.Call(L"Import", {ComVariant::String(WideFromCodePage(path, cp_))}).AsObject();
        });
        auto added = std::make_shared<ComComponent>(std::move(object), cp_);
        // Count is reread and items_ grows to the new size; the last slot, if still empty, gets
        // the wrapper returned here, so At(Count()) hands out this same object. With 3 components
        // before, count_ becomes 4 and items_[3] is `added`.
        count_ = -1;
        Count();
        if (count_ > 0 && !items_.back()) items_.back() = added;
        return added;
    }
    std::shared_ptr<ComComponent> ByName(const Text& name) const {
        // Returns the first name matching without regard to ASCII case; the scan creates and
        // caches a wrapper for each component it passes, reading each name once.
        for (long i = 1; i <= Count(); ++i)
            if (EqualFolded(At(i)->Name(), name)) return At(i);
        return nullptr;
    }
    void Forget(WriteBack mode) {
        // Only wrappers already made can hold edits, so null slots are skipped.
        for (const auto& item : items_)
            if (item) item->Forget(mode);
    }

private:
    // Folds only A to Z; every other byte, including those of multi-byte characters, must match
    // exactly.
    static bool EqualFolded(std::string_view a, std::string_view b) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i) {
            auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
            if (lower(a[i]) != lower(b[i])) return false;
        }
        return true;
    }
    mutable Dispatcher d_;
    UINT cp_;
    mutable long count_ = -1;
    mutable std::vector<std::shared_ptr<ComComponent>> items_;
};

} // namespace

class ComProject : public vbide::VBProject {
public:
    ComProject(ComRef<IDispatch> project, UINT codePage) : d_(std::move(project)), cp_(codePage) {}
    Text Name() const override {
        // Read once and kept for the life of this wrapper.
        if (!name_)
            name_ = Calling(cp_, [&] { return CodePageFromWide(d_.Get(L"Name").AsWide(), cp_); });
        return *name_;
    }
    std::shared_ptr<vbide::VBComponents> VBComponents() override { return Components(); }
    std::shared_ptr<ComComponents> Components() {
        if (!components_)
            components_ = std::make_shared<ComComponents>(
                Calling(cp_, [&] { return d_.Get(L"VBComponents").AsObject(); }), cp_);
        return components_;
    }
    // vbext_pt_ActiveXExe and vbext_pt_ActiveXDll: servers, called by other programs.
    bool RunsUnattended() const override {
        // Read on every call, not cached.
        const long type = Calling(cp_, [&] { return d_.Get(L"Type").AsLong(); });
        return type == 1 || type == 2;
    }
    // The build compiles what the environment holds: the edits go there first.
    void MakeCompiledFile() override {
        // Also drops the texts here, so the next use rereads them from the environment.
        Forget(WriteBack::ChangedLines);
        Calling(cp_, [&] { d_.Call(L"MakeCompiledFile"); });
    }
    void Forget(WriteBack mode) {
        // Components never listed hold no edits and are left alone.
        if (components_) components_->Forget(mode);
    }

private:
    mutable Dispatcher d_;
    UINT cp_;
    mutable std::optional<Text> name_;
    std::shared_ptr<ComComponents> components_;
};

namespace {

std::shared_ptr<vbide::CodeModule> ComCodePane::CodeModule() const {
    return module_.lock();
}

void ComCodePane::GetSelection(long& startLine, long& startColumn, long& endLine,
                               long& endColumn) const {
    // The pane reports the environment's line numbers, so the edits are written first to make them
    // match the lines here.
    if (auto m = module_.lock()) m->Flush();
    Calling(cp_, [&] {
        ComVariant sl, sc, el, ec;
        // The four values come back through by-reference arguments.
        d_.CallByRef(L"GetSelection", {&sl, &sc, &el, &ec});
        startLine = sl.AsLong();
        startColumn = sc.AsLong();
        endLine = el.AsLong();
        endColumn = ec.AsLong();
    });
}

void ComCodePane::SetSelection(long startLine, long startColumn, long endLine, long endColumn) {
    // The numbers given count lines of the text here, so the edits are written first for them to
    // name the same lines in the environment.
    if (auto m = module_.lock()) m->Flush();
    Calling(cp_, [&] {
        d_.Call(L"SetSelection", {ComVariant::Long(startLine), ComVariant::Long(startColumn),
                                  ComVariant::Long(endLine), ComVariant::Long(endColumn)});
    });
}

long ComMember::CodeLocation() const {
    // Located in the module's text as it is now.
    return module_->Code().MemberLocation(info_);
}

std::shared_ptr<vbide::VBComponent> ComCodeModule::Parent() const {
    return parent_.lock();
}

std::string ComCodeModule::ComponentName() const {
    const auto parent = parent_.lock();
    // Used only in error text; "?" when the component wrapper is gone.
    return parent ? parent->Name() : std::string("?");
}

void ComCodeModule::Install(const std::vector<std::string>& lines) const {
    // Every line, the last included, gets CR LF, so n lines split into n views; the buffer is
    // shared because the views point into it.
    auto bytes = std::make_shared<std::string>();
    for (const std::string& line : lines)
        bytes->append(line).append("\r\n");
    const auto views = host::SplitLineViews(*bytes);
    text_ = host::ModuleText::FromBody(bytes, views, host::Eol::CRLF);
    text_->SetLeadBytes(LeadBytesOf(cp_));
    // A line the module would hide (one that reads as an Attribute line)
    // would put every line after it out of step with the environment's.
    if (views.size() != lines.size() || text_->CountOfLines() != static_cast<long>(lines.size())) {
        size_t line = 0;
        while (line < lines.size() && static_cast<long>(line) < text_->CountOfLines() &&
               text_->Line(static_cast<long>(line) + 1) == lines[line])
            ++line;
        text_.reset();
        RaiseError(5, "VBIDE",
                   ComponentName() + ", line " + std::to_string(line + 1) +
                       ": the add-in cannot keep this line of the code module as it is (it reads "
                       "as a hidden Attribute line or holds a line break)");
    }
}

void ComCodeModule::Load() const {
    // Already loaded: edits made here stay until Forget.
    if (text_) return;
    long count = 0;
    // The count and the text are read in one guarded call; an empty module skips the Lines
    // request.
    const std::wstring wide = Calling(cp_, [&] {
        count = d_.Get(L"CountOfLines").AsLong();
        return count > 0 ? d_.Get(L"Lines", {ComVariant::Long(1), ComVariant::Long(count)}).AsWide()
                         : std::wstring();
    });
    std::vector<std::string> lines;
    const std::string bytes = CodePageFromWide(wide, cp_);
    // Lines joined by CR LF, none after the last: n lines, n - 1 separators.
    if (count > 0) {
        // "a\r\nb" gives [a, b] and "a\r\n" gives [a, ""]; when no separator is left, substr takes
        // the rest.
        size_t from = 0;
        for (;;) {
            const size_t at = bytes.find("\r\n", from);
            lines.emplace_back(bytes.substr(from, at == std::string::npos ? at : at - from));
            if (at == std::string::npos) break;
            from = at + 2;
        }
    }
    // Install runs before synced_ and origin_ are set, so if it raises they keep their previous
    // values.
    Install(lines);
    synced_ = std::move(lines);
    // At first each line here is the environment's line of the same index.
    origin_.resize(synced_.size());
    for (size_t i = 0; i < origin_.size(); ++i)
        origin_[i] = static_cast<long>(i);
}

void ComCodeModule::Flush(WriteBack mode) {
    // Nothing was read, so nothing was edited.
    if (!text_) return;
    const host::ModuleText& code = *text_;
    const long count = code.CountOfLines();
    struct Hunk {
        long Old;      // 0-based first line of the environment's text
        long OldCount; // its lines replaced
        long New;      // 0-based first line here
        long NewCount;
    };
    std::vector<Hunk> hunks;
    // The runs of lines here between the lines the environment has unchanged,
    // each against the environment's lines between the same two.
    long lastOld = -1, lastNew = -1;
    const auto close = [&](long old, long now) {
        // The gap between two anchors: old lines lastOld+1..old-1 against new lines
        // lastNew+1..now-1.
        Hunk h{lastOld + 1, old - lastOld - 1, lastNew + 1, now - lastNew - 1};
        // Lines equal at either end of a run stay as they are.
        while (h.OldCount > 0 && h.NewCount > 0 &&
               synced_[static_cast<size_t>(h.Old)] == code.Line(h.New + 1)) {
            ++h.Old, ++h.New, --h.OldCount, --h.NewCount;
        }
        while (h.OldCount > 0 && h.NewCount > 0 &&
               synced_[static_cast<size_t>(h.Old + h.OldCount - 1)] ==
                   code.Line(h.New + h.NewCount)) {
            --h.OldCount, --h.NewCount;
        }
        if (h.OldCount > 0 || h.NewCount > 0) hunks.push_back(h);
    };
    for (long j = 0; j < count; ++j) {
        const long o = origin_[static_cast<size_t>(j)];
        if (o == kNew || o <= lastOld) continue;
        close(o, j);
        lastOld = o;
        lastNew = j;
    }
    // The ends of both texts act as the final anchor, closing the run after the last matched line.
    close(static_cast<long>(synced_.size()), count);
    if (hunks.empty()) return;
    // OneRange merges the hunks into one span from the first to the last, rewriting the unchanged
    // lines between them too.
    if (mode == WriteBack::OneRange && hunks.size() > 1) {
        const Hunk& first = hunks.front();
        const Hunk& last = hunks.back();
        hunks = {Hunk{first.Old, last.Old + last.OldCount - first.Old, first.New,
                      last.New + last.NewCount - first.New}};
    }

    // A hunk's new lines joined by CR LF with none after the last, the form Load reads the
    // environment's text in.
    const auto joined = [&](const Hunk& h) {
        std::string text;
        for (long i = 0; i < h.NewCount; ++i) {
            if (i) text += "\r\n";
            text.append(code.Line(h.New + i + 1));
        }
        return ComVariant::String(WideFromCodePage(text, cp_));
    };
    // From the bottom up, so that each hunk's line numbers are the
    // environment's as they still are.
    ++generation_;
    Calling(cp_, [&] {
        for (auto h = hunks.rbegin(); h != hunks.rend(); ++h) {
            const ComVariant line = ComVariant::Long(h->Old + 1);
            // A one-for-one change uses ReplaceLine; otherwise the old lines are deleted and the
            // new ones inserted at the same place.
            if (h->OldCount == 1 && h->NewCount == 1) {
                d_.Call(L"ReplaceLine", {line, joined(*h)});
                continue;
            }
            if (h->OldCount > 0) d_.Call(L"DeleteLines", {line, ComVariant::Long(h->OldCount)});
            if (h->NewCount > 0) d_.Call(L"InsertLines", {line, joined(*h)});
        }
    });
    // After a complete write the environment holds this text, so it becomes synced_ and each
    // origin is again its own index; if the write raised, both keep their old values.
    synced_.clear();
    synced_.reserve(static_cast<size_t>(count));
    for (long i = 1; i <= count; ++i)
        synced_.emplace_back(code.Line(i));
    origin_.resize(synced_.size());
    for (size_t i = 0; i < origin_.size(); ++i)
        origin_[i] = static_cast<long>(i);
}

std::vector<long> ComCodeModule::FileLinesOfCode() const {
    const long count = Code().CountOfLines();
    std::vector<long> lines(static_cast<size_t>(count) + 1);
    for (long i = 0; i <= count; ++i)
        lines[static_cast<size_t>(i)] = i;
    // The environment hides the file's header and attributes; the file on
    // disk tells how many lines they take, when it holds this same code.
    const auto parent = parent_.lock();
    // The wide path keeps names the code page cannot hold.
    const std::wstring file = parent ? parent->FilePath() : std::wstring();
    if (file.empty()) return lines;
    auto bytes = platform::ReadFile(std::filesystem::path(file));
    if (!bytes) return lines;
    try {
        const host::SourceFile source =
            host::SourceFile::Parse(*bytes, CodePageFromWide(file, CP_UTF8));
        const host::ModuleText& saved = source.Code();
        // The saved file is used only when its code has the same number of lines and each one
        // matches; otherwise, or on a VB error while parsing, the identity map is returned.
        if (saved.CountOfLines() != count) return lines;
        for (long i = 1; i <= count; ++i)
            if (saved.Line(i) != Code().Line(i)) return lines;
        return source.FileLinesOfCode();
    } catch (const VBError&) {
        return lines;
    }
}

} // namespace

ComVBE::ComVBE(ComRef<IDispatch> vbe, UINT codePage) : vbe_(std::move(vbe)), codePage_(codePage) {}

std::shared_ptr<vbide::VBProject> ComVBE::ActiveVBProject() {
    if (!project_) {
        // The project wrapper is kept until Sync, so every edit goes through one tree; when there
        // is no project, null is returned and the environment is asked again next time.
        auto object = Calling(codePage_, [&] { return vbe_.Get(L"ActiveVBProject").AsObject(); });
        if (!object) return nullptr;
        project_ = std::make_shared<ComProject>(std::move(object), codePage_);
    }
    return project_;
}

namespace {

// The component of the active project named by `name` (the environment's
// objects are found again by their names).
std::shared_ptr<ComComponent> Named(const std::shared_ptr<ComProject>& project, const Text& name) {
    // No active project gives null.
    return project ? project->Components()->ByName(name) : nullptr;
}

} // namespace

std::shared_ptr<vbide::CodePane> ComVBE::ActiveCodePane() {
    // The active pane is found by its component's name and then looked up in the cached project,
    // so the pane returned belongs to the module that holds the edits made here; an empty name, or
    // one not in the active project, gives null.
    const Text name = Calling(codePage_, [&]() -> Text {
        auto pane = vbe_.Get(L"ActiveCodePane").AsObject();
        if (!pane) return {};
        auto module = Dispatcher(pane).Get(L"CodeModule").AsObject();
        auto component = Dispatcher(module).Get(L"Parent").AsObject();
        return CodePageFromWide(Dispatcher(component).Get(L"Name").AsWide(), codePage_);
    });
    if (name.empty()) return nullptr;
    // Makes sure project_ is set before the lookup.
    ActiveVBProject();
    const auto component = Named(project_, name);
    const auto module = component ? component->Module() : nullptr;
    return module ? module->CodePane() : nullptr;
}

std::shared_ptr<vbide::VBComponent> ComVBE::SelectedVBComponent() {
    // Looked up by name in the cached project for the same reason as ActiveCodePane.
    const Text name = Calling(codePage_, [&]() -> Text {
        auto component = vbe_.Get(L"SelectedVBComponent").AsObject();
        if (!component) return {};
        return CodePageFromWide(Dispatcher(component).Get(L"Name").AsWide(), codePage_);
    });
    if (name.empty()) return nullptr;
    ActiveVBProject();
    return Named(project_, name);
}

void ComVBE::Sync(WriteBack mode) {
    // Writes back every module read so far and drops the whole cached tree; the next call reads
    // the environment afresh.
    if (project_) project_->Forget(mode);
    project_.reset();
}

} // namespace tnwk::vb6
