#include "host/Project.h"

#include "host/AtomicFile.h"
#include "host/PathResolver.h"
#include "host/UnifiedDiff.h"
#include "platform/Parallel.h"
#include "shell/runtime/AsciiCase.h"
#include "shell/runtime/Err.h"

#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Process.h"

#include <algorithm>
#include <map>
#include <set>
#include <unordered_map>
#include <unordered_set>

namespace tnwk::host {

namespace fs = std::filesystem;
using vbide::vbext_ComponentType;

namespace {

// Why a path a project names reaches no file, when it is there by name.
constexpr const char* kLoop = "is a symbolic link that leads round in a loop";

// The item keys of a project file and what they hold.
struct ItemKind {
    std::string_view Key;
    vbext_ComponentType Type;
    bool NameFirst; // "Name; path" rather than a bare path
    bool HasCode;
};

constexpr ItemKind kItemKinds[] = {
    {"Form", vbide::vbext_ct_VBForm, false, true},
    {"Module", vbide::vbext_ct_StdModule, true, true},
    {"Class", vbide::vbext_ct_ClassModule, true, true},
    {"UserControl", vbide::vbext_ct_UserControl, false, true},
    {"PropertyPage", vbide::vbext_ct_PropPage, false, true},
    {"UserDocument", vbide::vbext_ct_DocObject, false, true},
    {"Designer", vbide::vbext_ct_ActiveXDesigner, false, true},
    {"RelatedDoc", vbide::vbext_ct_RelatedDocument, false, false},
    {"ResFile32", vbide::vbext_ct_ResFile, false, false},
};

const ItemKind* ItemKindOf(std::string_view key) {
    for (const ItemKind& k : kItemKinds)
        if (EqualsNoCase(k.Key, key)) return &k;
    return nullptr;
}

// Lines that carry components: a new component's line goes after the last of them.
bool IsComponentLine(std::string_view key) {
    const ItemKind* k = ItemKindOf(key);
    return k && k->Type != vbide::vbext_ct_ResFile;
}

bool HasDesigner(vbext_ComponentType t) {
    switch (t) {
    case vbide::vbext_ct_MSForm:
    case vbide::vbext_ct_VBForm:
    case vbide::vbext_ct_VBMDIForm:
    case vbide::vbext_ct_PropPage:
    case vbide::vbext_ct_UserControl:
    case vbide::vbext_ct_DocObject:
    case vbide::vbext_ct_ActiveXDesigner:
        return true;
    default:
        return false;
    }
}

std::string_view SidecarExtension(std::string_view ext) {
    std::string e = LowerAscii(ext);
    if (e == ".frm") return ".frx";
    if (e == ".ctl") return ".ctx";
    if (e == ".pag") return ".pgx";
    if (e == ".dob") return ".dox";
    if (e == ".dsr") return ".dsx";
    return {};
}

const ItemKind* ItemKindOfExtension(std::string_view ext) {
    std::string e = LowerAscii(ext);
    if (e == ".frm") return ItemKindOf("Form");
    if (e == ".bas") return ItemKindOf("Module");
    if (e == ".cls") return ItemKindOf("Class");
    if (e == ".ctl") return ItemKindOf("UserControl");
    if (e == ".pag") return ItemKindOf("PropertyPage");
    if (e == ".dob") return ItemKindOf("UserDocument");
    if (e == ".dsr") return ItemKindOf("Designer");
    return nullptr;
}

// The key and value of a "Key=Value" line before the first [section].
bool SplitSetting(std::string_view line, std::string_view& key, std::string_view& value) {
    size_t eq = line.find('=');
    if (eq == std::string_view::npos || eq == 0) return false;
    key = line.substr(0, eq);
    value = line.substr(eq + 1);
    return true;
}

// A sibling of `file` with the same stem and extension `ext`, any letter case.
std::optional<fs::path> FindSibling(const fs::path& file, std::string_view ext) {
    if (ext.empty()) return std::nullopt;
    const std::string want = FoldFileName(file.stem().string() + std::string(ext));
    std::error_code ec;
    for (fs::directory_iterator d(file.parent_path(), ec), end; !ec && d != end; d.increment(ec))
        if (FoldFileName(d->path().filename().string()) == want) return d->path();
    return std::nullopt;
}

bool IsValidComponentName(std::string_view name) {
    if (name.empty() || name.size() > 40) return false;
    auto c0 = static_cast<unsigned char>(name[0]);
    if (!((c0 >= 'A' && c0 <= 'Z') || (c0 >= 'a' && c0 <= 'z'))) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        auto u = static_cast<unsigned char>(c);
        return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') ||
               u == '_';
    });
}

std::string Display(const fs::path& p) {
    return p.string();
}

// A path as a project file writes it: backslashes, in the project's code page
// (kept in UTF-8 when a character has no byte there).
std::string ProjectFilePath(const fs::path& path, const CodePage& page) {
    std::string text = platform::Utf8FromPath(path);
    std::replace(text.begin(), text.end(), '/', '\\');
    if (auto encoded = page.FromUtf8(text)) text = std::move(*encoded);
    return text;
}

} // namespace

// ---------------------------------------------------------------- code pane

HostCodePane::HostCodePane(std::weak_ptr<vbide::CodeModule> module, Text caption)
    : module_(std::move(module)), window_(std::make_shared<HostWindow>(std::move(caption))) {}

void HostCodePane::GetSelection(long& startLine, long& startColumn, long& endLine,
                                long& endColumn) const {
    startLine = sl_;
    startColumn = sc_;
    endLine = el_;
    endColumn = ec_;
}

void HostCodePane::SetSelection(long startLine, long startColumn, long endLine, long endColumn) {
    sl_ = startLine;
    sc_ = startColumn;
    el_ = endLine;
    ec_ = endColumn;
}

// -------------------------------------------------------------- code module

namespace {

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

std::string HostCodeModule::Spilled::OnDisk() const {
    if (!Changed) return Bytes();
    std::optional<std::string> bytes = ReadFileBytes(File);
    if (!bytes || bytes->size() != OnDiskSize ||
        std::hash<std::string_view>()(*bytes) != OnDiskHash)
        RaiseError(75, {},
                   "Path/File access error: \"" + Display(File) +
                       "\" changed on disk while the project was open; it is no longer what "
                       "the changes were made to");
    return std::move(*bytes);
}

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
    SourceFile parsed = SourceFile::Parse(std::move(bytes), name);
    parsed.Code().SetLeadBytes(lead);
    source_ = std::move(parsed);
    spilled_.reset();
    if (auto owner = parent_.lock()) owner->original_ = std::move(onDisk);
    return source_;
}

namespace {
struct CodeCheckpoint {
    const HostCodeModule* Module;
    std::shared_ptr<const std::string> Bytes;
    LeadByteTable Lead{};
    std::shared_ptr<const std::string> OnDisk; // the owner's bytes of its file
};
} // namespace

std::shared_ptr<const void> HostCodeModule::Checkpoint() {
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
    if (!p || p->Module != this) RaiseError(5);
    const std::shared_ptr<Component> owner = parent_.lock();
    Install(p->Bytes, p->Lead, owner ? Display(owner->file_) : std::string(), p->OnDisk);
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
    Loaded().Code().InsertLines(line, text);
}
void HostCodeModule::DeleteLines(long startLine, long count) {
    Loaded().Code().DeleteLines(startLine, count);
}
void HostCodeModule::ReplaceLine(long line, const Text& text) {
    Loaded().Code().ReplaceLine(line, text);
}

ProcRange HostCodeModule::Range(const Text& procName, vbide::vbext_ProcKind kind) const {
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

std::shared_ptr<vbide::CodePane> HostCodeModule::CodePane() {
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

std::shared_ptr<vbide::Members> HostCodeModule::Members() const {
    return std::make_shared<HostMembers>(shared_from_this(), Loaded().Code().Members());
}

// ---------------------------------------------------------------- component

std::shared_ptr<vbide::Window> Component::DesignerWindow() {
    if (!HasDesigner(type_)) RaiseError(5);
    if (!designer_) designer_ = std::make_shared<HostWindow>(name_ + " (Designer)");
    return designer_;
}

void Component::SetName(const Text& name) {
    if (name == name_) return;
    if (!IsValidComponentName(name))
        RaiseError(380, {},
                   "Invalid property value: \"" + name + "\" is not a valid component name");
    auto project = project_.lock();
    if (project) {
        auto other = project->ComponentByName(name);
        if (other && other.get() != this)
            RaiseError(5, {}, "A component named \"" + name + "\" already exists in the project");
    }
    const Text old = name_;
    name_ = name;
    if (module_) module_->Source().SetName(name);
    if (!project) return;
    const ItemKind* kind = ItemKindOf(vbpKey_);
    if (kind && kind->NameFirst) {
        std::string& line = project->lines_[vbpLine_].Text;
        size_t eq = line.find('='), semi = line.find(';');
        if (eq != std::string::npos && semi != std::string::npos && semi > eq)
            line.replace(eq + 1, semi - eq - 1, name);
    }
    project->RenameInSettings(old, name);
}

// ------------------------------------------------------------------ project

std::optional<LoadedFiles::Id> LoadedFiles::Of(const fs::path& file) {
    return platform::IdOf(file);
}

std::shared_ptr<Component> LoadedFiles::Find(const Id& id) const {
    for (const auto& [known, c] : Components)
        if (known == id) return c;
    return nullptr;
}

bool LoadedFiles::IsProjectFile(const Id& id) const {
    return std::find(ProjectFiles.begin(), ProjectFiles.end(), id) != ProjectFiles.end();
}

namespace {

// A project file says what it is: VB writes "Type=" first, and a hand-made
// one has at least item lines. A module, a form or random bytes have neither.
bool LooksLikeProjectFile(const std::vector<RawLine>& lines) {
    for (const RawLine& l : lines) {
        if (!l.Text.empty() && l.Text[0] == '[') break;
        if (l.Text.find('\0') != std::string::npos) return false;
        std::string_view key, value;
        if (!SplitSetting(l.Text, key, value)) continue;
        if (EqualsNoCase(key, "Type") || EqualsNoCase(key, "Reference") ||
            EqualsNoCase(key, "Object") || ItemKindOf(key))
            return true;
    }
    return false;
}

} // namespace

std::shared_ptr<Project> Project::Load(const fs::path& vbp,
                                       std::shared_ptr<const CodePage> codePage,
                                       std::vector<std::string>& warnings) {
    LoadedFiles loaded;
    return Load(vbp, std::move(codePage), warnings, loaded);
}

std::shared_ptr<Project> Project::Load(const fs::path& vbp,
                                       std::shared_ptr<const CodePage> codePage,
                                       std::vector<std::string>& warnings, LoadedFiles& loaded) {
    auto bytes = ReadFileBytes(vbp);
    if (!bytes) {
        std::error_code ec;
        if (!fs::exists(vbp, ec)) RaiseError(53, {}, "File not found: \"" + Display(vbp) + "\"");
        RaiseError(75, {},
                   (fs::is_regular_file(vbp, ec) ? "Cannot read the project file \""
                                                 : "Not a project file (not a regular file): \"") +
                       Display(vbp) + "\"");
    }
    auto p = std::make_shared<Project>();
    p->file_ = fs::absolute(vbp);
    p->codePage_ = std::move(codePage);
    p->original_ = *bytes;
    p->lines_ = SplitLines(*bytes);
    if (!LooksLikeProjectFile(p->lines_))
        RaiseError(321, {},
                   Display(vbp) +
                       ": not a project file (it has no \"Type=\" line and no component lines)");
    if (auto id = LoadedFiles::Of(p->file_)) loaded.ProjectFiles.push_back(*id);
    PathResolver resolver(*p->codePage_);
    const fs::path base = p->file_.parent_path();
    const std::string where = Display(vbp);
    // The item line that loaded each file of this project, by identity.
    std::vector<std::pair<LoadedFiles::Id, size_t>> own;
    // The component files to read and parse, in the order of their lines;
    // that is done on every core once all lines are known.
    struct Job {
        std::shared_ptr<Component> C;
        fs::path File;
        std::string Name; // the name the item line gives, if any
        std::string At;   // the line, for a warning
        std::optional<LoadedFiles::Id> Id;
        size_t WarningAt = 0; // where its warning goes among the others
    };
    std::vector<Job> jobs;
    // An item line whose file cannot be read: a warning where its line
    // stands among the others, and a line the caller may refuse the project for.
    size_t moved = 0; // warnings inserted out of turn so far
    std::vector<std::pair<size_t, std::string>> unreadableLines;
    const auto unreadable = [&](size_t line, size_t warningAt, const std::string& what) {
        warnings.insert(warnings.begin() + static_cast<long>(warningAt + moved),
                        what + "; the component is not loaded and its line is kept");
        unreadableLines.emplace_back(line, what);
    };
    for (size_t i = 0; i < p->lines_.size(); ++i) {
        const std::string& text = p->lines_[i].Text;
        if (!text.empty() && text[0] == '[') break; // settings of other tools from here on
        std::string_view key, value;
        if (!SplitSetting(text, key, value)) continue;
        const ItemKind* kind = ItemKindOf(key);
        if (!kind) continue;
        std::string name, pathText;
        if (kind->NameFirst) {
            size_t semi = value.find(';');
            if (semi == std::string_view::npos) {
                warnings.push_back(where + "(" + std::to_string(i + 1) + "): \"" + text +
                                   "\" has no \"Name; path\" form; the line is kept as it is");
                continue;
            }
            name = Trim(value.substr(0, semi));
            pathText = Unquote(value.substr(semi + 1));
        } else {
            pathText = Unquote(value);
        }
        const std::string at = where + "(" + std::to_string(i + 1) + "): \"" + pathText + "\" ";
        auto file = resolver.Resolve(base, pathText);
        if (!file) {
            unreadable(i, warnings.size(),
                       at + (resolver.LastFailureWasALoop() ? kLoop : "was not found"));
            continue;
        }
        if (!platform::IsRegularFile(*file)) {
            unreadable(i, warnings.size(), at + "cannot be read: it is not a regular file");
            continue;
        }
        const auto id = LoadedFiles::Of(*file);
        if (id && loaded.IsProjectFile(*id)) {
            warnings.push_back(at + "is a project file, not a component; the line is ignored");
            continue;
        }
        if (id) {
            auto same =
                std::find_if(own.begin(), own.end(), [&](const auto& o) { return o.first == *id; });
            if (same != own.end()) {
                warnings.push_back(at + "is already listed on line " +
                                   std::to_string(same->second + 1) + "; the line is ignored");
                continue;
            }
            own.emplace_back(*id, i);
        }
        auto c = std::make_shared<Component>();
        c->project_ = p;
        c->vbpKey_ = std::string(kind->Key);
        c->vbpLine_ = i;
        c->type_ = kind->Type;
        c->absolutePath_ = platform::IsAbsolutePathHere(pathText);
        c->file_ = *file;
        if (auto shared = id ? loaded.Find(*id) : nullptr; shared && kind->HasCode) {
            // Another project of the group reads the same file: one component's
            // code, edited once and written once, by that project.
            c->name_ = shared->name_;
            c->type_ = shared->type_;
            c->original_ = shared->original_;
            c->sidecar_ = FindSibling(*file, SidecarExtension(file->extension().string()));
            c->module_ = shared->module_;
            c->sharedWith_ = shared->sharedWith_ ? shared->sharedWith_ : shared;
            p->components_.push_back(c);
            continue;
        }
        if (!kind->HasCode) {
            c->name_ = file->filename().string();
            p->components_.push_back(c);
            p->otherFiles_.push_back(*file);
            continue;
        }
        jobs.push_back(Job{c, *file, name, at, id, warnings.size()});
        p->components_.push_back(c);
    }

    struct Parsed {
        std::shared_ptr<const std::string> Bytes; // null when the file cannot be read
        std::string Reason;                       // why it cannot
        std::optional<SourceFile> Source;
        std::exception_ptr Error;
    };
    std::vector<Parsed> parsed(jobs.size());
    const LeadByteTable& lead = p->codePage_->LeadBytes();
    platform::ParallelFor(jobs.size(), [&](size_t k) {
        try {
            auto content = platform::ReadFile(jobs[k].File);
            if (!content) {
                parsed[k].Reason = content.error().Reason;
                return;
            }
            parsed[k].Bytes = std::make_shared<const std::string>(std::move(*content));
            parsed[k].Source = SourceFile::Parse(parsed[k].Bytes, Display(jobs[k].File));
            parsed[k].Source->Code().SetLeadBytes(lead);
        } catch (...) {
            parsed[k].Error = std::current_exception();
        }
    });
    // In the order of the lines, as one reader would: the first malformed
    // file raises, an unreadable one is reported where its line stands.
    std::vector<Component*> unread;
    for (size_t k = 0; k < jobs.size(); ++k) {
        Job& job = jobs[k];
        Parsed& result = parsed[k];
        if (result.Error) std::rethrow_exception(result.Error);
        Component& c = *job.C;
        if (!result.Source) {
            unreadable(c.vbpLine_, job.WarningAt, job.At + "cannot be read: " + result.Reason);
            ++moved;
            unread.push_back(&c);
            continue;
        }
        SourceFile& source = *result.Source;
        if (c.type_ == vbide::vbext_ct_VBForm) {
            std::string cls = source.DesignerClass();
            if (EqualsNoCase(cls, "VB.MDIForm"))
                c.type_ = vbide::vbext_ct_VBMDIForm;
            else if (!cls.empty() && cls[0] == '{')
                c.type_ = vbide::vbext_ct_MSForm;
        }
        c.name_ = source.AttributeName();
        if (c.name_.empty()) c.name_ = !job.Name.empty() ? job.Name : source.DesignerName();
        if (c.name_.empty()) c.name_ = job.File.stem().string();
        c.original_ = std::move(result.Bytes);
        c.sidecar_ = FindSibling(job.File, SidecarExtension(job.File.extension().string()));
        c.module_ = std::make_shared<HostCodeModule>(std::move(source), job.C);
        if (job.Id) loaded.Components.emplace_back(*job.Id, job.C);
    }
    std::erase_if(p->components_, [&](const std::shared_ptr<Component>& c) {
        return std::find(unread.begin(), unread.end(), c.get()) != unread.end();
    });
    std::stable_sort(unreadableLines.begin(), unreadableLines.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [line, what] : unreadableLines)
        loaded.Unreadable.push_back(std::move(what));
    return p;
}

Text Project::Name() const {
    for (const RawLine& l : lines_) {
        if (!l.Text.empty() && l.Text[0] == '[') break;
        std::string_view key, value;
        if (SplitSetting(l.Text, key, value) && EqualsNoCase(Trim(key), "Name"))
            return Unquote(value);
    }
    return "Project1";
}

bool Project::RunsUnattended() const {
    for (const RawLine& l : lines_) {
        if (!l.Text.empty() && l.Text[0] == '[') break;
        std::string_view key, value;
        if (!SplitSetting(l.Text, key, value)) continue;
        const std::string_view v = Trim(value);
        if (EqualsNoCase(Trim(key), "Type") &&
            (EqualsNoCase(v, "OleDll") || EqualsNoCase(v, "OleExe")))
            return true;
        if (EqualsNoCase(Trim(key), "Unattended") && v == "-1") return true;
    }
    return false;
}

std::shared_ptr<vbide::VBComponents> Project::VBComponents() {
    if (!collection_) collection_ = std::make_shared<HostVBComponents>(weak_from_this());
    return collection_;
}

std::shared_ptr<Component> Project::ComponentByName(std::string_view name) const {
    for (const auto& c : components_)
        if (EqualsNoCase(c->Name(), name)) return c;
    return nullptr;
}

void Project::RenameInSettings(std::string_view oldName, std::string_view newName) {
    for (RawLine& l : lines_) {
        if (!l.Text.empty() && l.Text[0] == '[') break;
        std::string_view key, value;
        if (!SplitSetting(l.Text, key, value)) continue;
        if (!EqualsNoCase(key, "Startup") && !EqualsNoCase(key, "IconForm")) continue;
        if (Unquote(value) != oldName) continue;
        l.Text = std::string(key) + "=\"" + std::string(newName) + "\"";
    }
}

std::shared_ptr<Component> Project::AddFile(const Text& path) {
    PathResolver resolver(*codePage_);
    auto source = resolver.ResolveNative(path);
    if (!source) RaiseError(53, {}, "File not found: \"" + path + "\"");
    const ItemKind* kind = ItemKindOfExtension(source->extension().string());
    if (!kind) RaiseError(5, {}, "Cannot add \"" + path + "\": not a component file");
    auto content = ReadFileBytes(*source);
    if (!content) RaiseError(75, {}, "Cannot read \"" + source->string() + "\"");
    SourceFile parsed = SourceFile::Parse(*content, Display(*source));
    parsed.Code().SetLeadBytes(codePage_->LeadBytes());

    auto c = std::make_shared<Component>();
    c->project_ = weak_from_this();
    c->vbpKey_ = std::string(kind->Key);
    c->type_ = kind->Type;
    if (kind->Type == vbide::vbext_ct_VBForm && EqualsNoCase(parsed.DesignerClass(), "VB.MDIForm"))
        c->type_ = vbide::vbext_ct_VBMDIForm;
    c->name_ = parsed.AttributeName();
    if (c->name_.empty()) c->name_ = parsed.DesignerName();
    if (c->name_.empty()) c->name_ = source->stem().string();
    if (ComponentByName(c->name_))
        RaiseError(5, {}, "A component named \"" + c->name_ + "\" already exists in the project");

    // A file name in the project's folder that holds no other file: the
    // template's own name, or the first free one of name1, name2, ...
    const fs::path folder = file_.parent_path();
    const std::string stem = source->stem().string(), ext = source->extension().string();
    const std::string_view sideExt = SidecarExtension(ext);
    auto sidecarSource = FindSibling(*source, sideExt);
    auto sameBytes = [](const fs::path& existing, const std::string& bytes) {
        auto b = ReadFileBytes(existing);
        return b && *b == bytes;
    };
    auto taken = [&](const std::string& fileName, const std::string& bytes) {
        for (const auto& other : components_)
            if (FoldFileName(other->file_.filename().string()) == FoldFileName(fileName) &&
                FoldFileName(other->file_.parent_path().string()) == FoldFileName(folder.string()))
                return true;
        std::error_code ec;
        for (fs::directory_iterator d(folder, ec), end; !ec && d != end; d.increment(ec))
            if (FoldFileName(d->path().filename().string()) == FoldFileName(fileName))
                return !sameBytes(d->path(), bytes);
        return false;
    };
    const std::string serialized = parsed.Serialize();
    std::string newStem = stem;
    std::optional<std::string> sidecarBytes;
    if (sidecarSource) sidecarBytes = ReadFileBytes(*sidecarSource);
    for (int n = 1;; ++n) {
        bool free = !taken(newStem + ext, serialized) &&
                    (!sidecarBytes || !taken(newStem + std::string(sideExt), *sidecarBytes));
        if (free) break;
        newStem = stem + std::to_string(n);
    }
    if (newStem != stem && sidecarSource)
        parsed.RenameSidecarReferences(sidecarSource->filename().string(),
                                       newStem + std::string(sideExt));
    c->file_ = folder / platform::PathFromUtf8(newStem + ext);
    if (sidecarSource && sidecarBytes) {
        c->sidecar_ = folder / platform::PathFromUtf8(newStem + std::string(sideExt));
        c->sidecarSource_ = sidecarSource;
    }
    c->isNew_ = true;
    c->module_ = std::make_shared<HostCodeModule>(std::move(parsed), c);

    // One item line after the last item line, shaped as the key wants it.
    const std::string fileName = ProjectFilePath(c->file_.filename(), *codePage_);
    std::string item =
        std::string(kind->Key) + "=" + (kind->NameFirst ? c->name_ + "; " + fileName : fileName);
    size_t at = 0;
    bool found = false;
    for (size_t i = 0; i < lines_.size(); ++i) {
        if (!lines_[i].Text.empty() && lines_[i].Text[0] == '[') break;
        std::string_view key, value;
        if (SplitSetting(lines_[i].Text, key, value) &&
            (IsComponentLine(key) ||
             (!found && (EqualsNoCase(key, "Reference") || EqualsNoCase(key, "Object") ||
                         EqualsNoCase(key, "Type"))))) {
            at = i + 1;
            found = found || IsComponentLine(key);
        }
    }
    const Eol eol = DominantEol(lines_);
    if (at > 0 && lines_[at - 1].Ending == Eol::None) lines_[at - 1].Ending = eol;
    lines_.insert(lines_.begin() + static_cast<long>(at), RawLine{item, eol});
    for (auto& other : components_)
        if (other->vbpLine_ >= at) ++other->vbpLine_;
    c->vbpLine_ = at;
    components_.push_back(c);
    return c;
}

std::string Project::SerializeVbp() const {
    std::string out;
    for (const RawLine& l : lines_)
        AppendLine(out, l);
    return out;
}

std::string Project::SerializeCopy(const fs::path& copy, const fs::path& dir,
                                   const std::function<fs::path(const fs::path&)>& target) const {
    std::vector<RawLine> lines = lines_;
    const PathResolver resolver(*codePage_);
    const fs::path folder = copy.parent_path();
    for (const auto& c : components_) {
        if (c->file_.empty() || c->vbpLine_ >= lines.size()) continue;
        std::string& text = lines[c->vbpLine_].Text;
        const size_t eq = text.find('=');
        if (eq == std::string::npos) continue;
        size_t from = eq + 1;
        if (const ItemKind* kind = ItemKindOf(c->vbpKey_); kind && kind->NameFirst) {
            from = text.find(';', eq);
            if (from == std::string::npos) continue;
            ++from;
        }
        const fs::path to = target(c->file_.lexically_normal());
        if (resolver.Reaches(folder, std::string_view(text).substr(from), dir, to)) continue;
        while (from < text.size() && (text[from] == ' ' || text[from] == '\t'))
            ++from;
        std::string path = ProjectFilePath(to.lexically_relative(folder), *codePage_);
        if (from < text.size() && text[from] == '"') path = '"' + path + '"';
        text.replace(from, std::string::npos, path);
    }
    std::string out;
    for (const RawLine& l : lines)
        AppendLine(out, l);
    return out;
}

FileChange Project::ChangeOf(const PendingWrite& w) {
    if (const HostCodeModule* m = w.Spilled) {
        const HostCodeModule::Spilled& s = *m->spilled_;
        return FileChange{w.File, s.OnDisk(), s.Bytes(), false, false};
    }
    return FileChange{w.File, w.Before ? std::optional<std::string>(*w.Before) : std::nullopt,
                      *w.After, w.Binary, w.MustBeNew};
}

std::vector<FileChange> Project::Changes() const {
    std::vector<FileChange> out;
    for (const PendingWrite& w : PendingWrites())
        out.push_back(ChangeOf(w));
    return out;
}

std::vector<std::shared_ptr<const std::string>> Project::SerializeComponents() const {
    std::vector<std::shared_ptr<const std::string>> out(components_.size());
    std::vector<std::exception_ptr> errors(components_.size());
    platform::ParallelFor(components_.size(), [&](size_t i) {
        Component& c = *components_[i];
        if (!c.module_ || c.module_->spilled_) return;
        // The code module moves its lines into the bytes, or back into the
        // file's own when they are the same, so that both are held once.
        const std::shared_ptr<const std::string> unchanged = c.sharedWith_
                                                                 ? c.sharedWith_->original_
                                                             : c.isNew_ ? nullptr
                                                                        : c.original_;
        try {
            out[i] = c.module_->Source().SerializeShared(unchanged);
        } catch (...) {
            errors[i] = std::current_exception();
        }
    });
    for (const std::exception_ptr& e : errors)
        if (e) std::rethrow_exception(e);
    return out;
}

std::vector<Project::PendingWrite> Project::PendingWrites() const {
    std::vector<PendingWrite> out;
    auto bytes = [](std::string s) { return std::make_shared<const std::string>(std::move(s)); };
    std::vector<std::shared_ptr<const std::string>> serialized = SerializeComponents();
    for (size_t i = 0; i < components_.size(); ++i) {
        const auto& c = components_[i];
        if (!c->module_) continue;
        if (const auto& spilled = c->module_->spilled_) {
            // Decided when it was spilled; written (once) as the owner's file.
            Component* owner = c->sharedWith_ ? c->sharedWith_.get() : c.get();
            if (spilled->Changed)
                out.push_back(
                    {owner->file_, nullptr, nullptr, false, false, owner, c->module_.get()});
            continue;
        }
        std::shared_ptr<const std::string>& after = serialized[i];
        if (Component* owner = c->sharedWith_.get()) {
            // Written as the other project's component: whichever project
            // saves first (a build saves only its own) writes it, once.
            if (after != owner->original_)
                out.push_back(
                    {owner->file_, owner->original_, std::move(after), false, false, owner});
            continue;
        }
        if (c->isNew_) {
            auto existing = ReadFileBytes(c->file_);
            if (!existing || *existing != *after)
                out.push_back({c->file_, nullptr, std::move(after), false, true, c.get()});
            if (c->sidecarSource_ && c->sidecar_) {
                auto sidecar = ReadFileBytes(*c->sidecarSource_);
                auto there = ReadFileBytes(*c->sidecar_);
                if (sidecar && (!there || *there != *sidecar))
                    out.push_back({*c->sidecar_, nullptr, bytes(std::move(*sidecar)), true, true});
            }
        } else if (after != c->original_) {
            out.push_back({c->file_, c->original_, std::move(after), false, false, c.get()});
        }
    }
    std::string vbp = SerializeVbp();
    if (vbp != original_) out.push_back({file_, bytes(original_), bytes(std::move(vbp))});
    return out;
}

std::vector<fs::path> Project::Save() {
    return SaveTogether({shared_from_this()}, file_.parent_path());
}

std::vector<fs::path> Project::SaveTogether(const std::vector<std::shared_ptr<Project>>& projects,
                                            const fs::path& journalFolder, bool inPlaceIfLinked,
                                            std::vector<fs::path>* inPlace) {
    // Each file is serialised once: the bytes written become the bytes the
    // next comparison starts from, shared with the code module. A file
    // shared by two projects is written once.
    std::vector<PendingWrite> changes;
    std::set<fs::path> files;
    for (const auto& p : projects)
        for (PendingWrite& w : p->PendingWrites())
            if (files.insert(w.File).second) changes.push_back(std::move(w));
    // Each file the batch replaces must still be what was read: an edit made
    // meanwhile by another program is never overwritten.
    std::vector<AtomicWrite> writes;
    for (const PendingWrite& ch : changes) {
        if (ch.Spilled) {
            const HostCodeModule::Spilled& s = *ch.Spilled->spilled_;
            writes.push_back(AtomicWrite{ch.File,
                                         {},
                                         false,
                                         ch.Spilled->FetchSpilled(),
                                         platform::ReadStamp{s.OnDiskSize, s.OnDiskHash}});
        } else {
            std::optional<platform::ReadStamp> expected;
            if (ch.Before && !ch.MustBeNew) expected = platform::ReadStamp::Of(*ch.Before);
            writes.push_back(AtomicWrite{ch.File, *ch.After, ch.MustBeNew, {}, expected});
        }
    }
    for (AtomicWrite& w : writes)
        w.InPlaceIfLinked = inPlaceIfLinked;
    std::vector<fs::path> written;
    WriteFilesAtomically(
        writes,
        [&](size_t i) {
            PendingWrite& ch = changes[i];
            written.push_back(ch.File);
            // Still more than one name: the file was written in place.
            if (inPlace && inPlaceIfLinked && platform::LinkCount(ch.File) > 1)
                inPlace->push_back(ch.File);
            if (ch.Spilled) {
                // The file now holds what was spilled.
                HostCodeModule::Spilled& s = *ch.Spilled->spilled_;
                s.Changed = false;
            } else if (ch.Owner) {
                ch.Owner->original_ = ch.After;
            } else if (!ch.Binary) {
                for (const auto& p : projects)
                    if (ch.File == p->file_) p->original_ = *ch.After;
            }
        },
        journalFolder);
    for (const auto& p : projects) {
        for (const auto& c : p->components_) {
            // A new component whose file already held its bytes was not written.
            if (c->isNew_ && c->module_ &&
                std::none_of(changes.begin(), changes.end(),
                             [&](const PendingWrite& ch) { return ch.Owner == c.get(); }))
                c->original_ = c->module_->Source().SerializeShared();
            c->isNew_ = false;
            c->sidecarSource_.reset();
        }
    }
    return written;
}

std::vector<Project::SnapshotFile> Project::Snapshot() const {
    std::vector<SnapshotFile> out;
    auto bytes = [](std::string s) { return std::make_shared<const std::string>(std::move(s)); };
    out.push_back({file_, bytes(SerializeVbp()), {}});
    std::vector<std::shared_ptr<const std::string>> serialized = SerializeComponents();
    for (size_t i = 0; i < components_.size(); ++i) {
        const auto& c = components_[i];
        if (c->module_ && c->module_->spilled_) {
            out.push_back({c->file_, nullptr, c->module_->FetchSpilled()});
        } else if (c->module_) {
            out.push_back({c->file_, std::move(serialized[i]), {}});
        } else if (auto read = ReadFileBytes(c->file_)) {
            out.push_back({c->file_, bytes(std::move(*read)), {}});
        }
        if (!c->sidecar_) continue;
        auto read = ReadFileBytes(c->sidecarSource_ ? *c->sidecarSource_ : *c->sidecar_);
        if (read) out.push_back({*c->sidecar_, bytes(std::move(*read)), {}});
    }
    return out;
}

void Project::MakeCompiledFile() {
    std::string command;
    if (buildCommand_)
        command = *buildCommand_;
    else if (auto env = platform::GetEnv("TNWK_BUILD_COMMAND"))
        command = *env;
    if (command.empty())
        RaiseError(5, {},
                   "No build command is configured: set TNWK_BUILD_COMMAND to a command "
                   "that builds {project} (for example a VB6 compiler under Wine)");
    Save(); // the build reads the files from disk
    // In the system's own form: cmd takes "/" for the start of a switch. The
    // path is literal wherever the user put {project}, quoted or not: a
    // folder's name never becomes part of the command.
    command = platform::SubstituteShellArgument(
        command, "{project}", platform::Utf8FromPath(fs::path(file_).make_preferred()));
    // The build's own output goes to standard error (see RunShellCommand).
    const platform::CommandOutcome outcome = platform::RunShellCommand(command);
    switch (outcome.How) {
    case platform::CommandOutcome::NotStarted:
        RaiseError(5, {}, "The build command could not be started: " + command);
    case platform::CommandOutcome::Lost:
        RaiseError(5, {}, "The build command was lost: " + command);
    case platform::CommandOutcome::Killed:
        RaiseError(5, {}, "The build command failed (killed by a signal): " + command);
    case platform::CommandOutcome::Exited:
        if (outcome.ExitStatus != 0)
            RaiseError(5, {},
                       "The build command failed (exit status " +
                           std::to_string(outcome.ExitStatus) + "): " + command);
        break;
    }
}

// ------------------------------------------------------------- components

long HostVBComponents::Count() const {
    auto p = project_.lock();
    return p ? static_cast<long>(p->Components().size()) : 0;
}

std::shared_ptr<vbide::VBComponent> HostVBComponents::Item(long index) const {
    auto p = project_.lock();
    if (!p || index < 1 || index > Count()) RaiseError(9);
    return p->Components()[static_cast<size_t>(index - 1)];
}

std::shared_ptr<vbide::VBComponent> HostVBComponents::AddFile(const Text& path) {
    auto p = project_.lock();
    if (!p) RaiseError(91);
    return p->AddFile(path);
}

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
    // A group is told by its first line, whatever the file's name.
    std::optional<std::string> bytes = ReadFileBytes(file);
    std::vector<RawLine> lines;
    if (bytes) lines = SplitLines(*bytes);
    const bool group = !lines.empty() && EqualsNoCase(FirstWord(lines[0].Text), "VBGROUP");
    if (!group && EqualsNoCase(file.extension().string(), ".vbg")) {
        if (!bytes) Project::Load(file, ws->codePage_, ws->warnings_); // raises naming the file
        RaiseError(321, {}, Display(file) + "(1): not a project group file (no VBGROUP line)");
    }
    if (group) {
        ws->groupFile_ = fs::absolute(file);
        if (auto id = LoadedFiles::Of(ws->groupFile_)) loaded.ProjectFiles.push_back(*id);
        PathResolver resolver(*ws->codePage_);
        std::vector<LoadedFiles::Id> projectIds;
        for (size_t i = 1; i < lines.size(); ++i) {
            std::string_view key, value;
            if (!SplitSetting(lines[i].Text, key, value)) continue;
            bool startup = EqualsNoCase(key, "StartupProject");
            if (!startup && !EqualsNoCase(key, "Project")) continue;
            auto path = resolver.Resolve(ws->groupFile_.parent_path(), value);
            std::string where = Display(file) + "(" + std::to_string(i + 1) + "): ";
            if (!path) {
                const std::string why = resolver.LastFailureWasALoop() ? kLoop : "was not found";
                if (startup)
                    RaiseError(53, {},
                               where + "the startup project \"" + std::string(Trim(value)) + "\" " +
                                   why);
                const std::string what = where + "\"" + std::string(Trim(value)) + "\" " + why;
                ws->warnings_.push_back(what + "; the project is not loaded");
                loaded.Unreadable.push_back(what);
                continue;
            }
            const auto id = LoadedFiles::Of(*path);
            if (id && std::find(projectIds.begin(), projectIds.end(), *id) != projectIds.end()) {
                ws->warnings_.push_back(where + "\"" + std::string(Trim(value)) +
                                        "\" is already in the group; the line is ignored");
                if (startup)
                    for (const auto& p : ws->projects_)
                        if (LoadedFiles::Of(p->File()) == id) ws->active_ = p;
                continue;
            }
            if (id) projectIds.push_back(*id);
            recover(*path);
            auto p = Project::Load(*path, ws->codePage_, ws->warnings_, loaded);
            ws->projects_.push_back(p);
            if (startup) ws->active_ = p;
        }
        if (ws->projects_.empty())
            RaiseError(321, {}, Display(file) + ": the group holds no project");
        if (!ws->active_) ws->active_ = ws->projects_.front();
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

namespace {

// The deepest folder that holds every one of the files.
fs::path CommonRoot(const std::vector<fs::path>& files) {
    fs::path root = files.front().parent_path();
    auto within = [](const fs::path& file, const fs::path& folder) {
        auto rel = file.lexically_relative(folder);
        return !rel.empty() && *rel.begin() != "..";
    };
    for (const fs::path& f : files)
        while (!within(f, root) && root != root.root_path())
            root = root.parent_path();
    return root;
}

} // namespace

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

void Workspace::Spill(const Component& c) {
    const std::shared_ptr<HostCodeModule>& module = c.module_;
    if (!module || module->spilled_) return;
    // The component that loaded the file: the one whose bytes a save compares.
    const std::shared_ptr<Component> loader =
        c.sharedWith_ ? c.sharedWith_ : module->parent_.lock();
    if (!loader) return;
    Component& owner = *loader;
    if (owner.isNew_) return; // its save compares with whatever its file holds then
    const std::string after = module->source_.Serialize();
    const std::string& onDisk = *owner.original_;
    HostCodeModule::Spilled s;
    s.Store = scratch_;
    s.After = scratch_->Put(after);
    s.Changed = after != onDisk;
    s.File = owner.file_;
    s.OnDiskSize = onDisk.size();
    s.OnDiskHash = std::hash<std::string_view>()(onDisk);
    s.Lead = module->source_.Code().LeadBytes();
    module->source_ = SourceFile();
    module->spilled_ = std::move(s);
    // Every component that held the file's bytes lets go of them; the owner
    // gets them back with the code.
    for (const auto& p : projects_)
        for (const auto& other : p->components_)
            if (other.get() == &owner || other->sharedWith_.get() == &owner)
                other->original_ = std::make_shared<const std::string>();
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
            files.push_back(
                {f, std::move(snap.Bytes), isProject ? p.get() : nullptr, std::move(snap.Fetch)});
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
            std::vector<RawLine> lines = SplitLines(*s.Bytes);
            const PathResolver resolver(*codePage_);
            for (RawLine& l : lines) {
                std::string_view key, value;
                if (!SplitSetting(l.Text, key, value) ||
                    !(EqualsNoCase(key, "Project") || EqualsNoCase(key, "StartupProject")))
                    continue;
                auto project = resolver.Resolve(groupFile_.parent_path(), value);
                if (!project) continue;
                const fs::path to = plan.Target(*project);
                if (resolver.Reaches(target.parent_path(), value, plan.Dir, to)) continue;
                l.Text = std::string(key) + "=" +
                         ProjectFilePath(to.lexically_relative(target.parent_path()), *codePage_);
            }
            std::string group;
            for (const RawLine& l : lines)
                AppendLine(group, l);
            s.Bytes = std::make_shared<const std::string>(std::move(group));
        }
        if (!written.insert(target.native()).second) continue; // one file named twice
        out.push_back({target, std::move(s.Bytes), std::move(s.Fetch)});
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
