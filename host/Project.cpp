/*
 * Loads a project file and the component files its item lines name, and edits the project's lines
 * afterwards. Each item line becomes one Component, which remembers its line index in vbpLine_. A
 * file that another project already loaded through the same LoadedFiles shares that project's
 * module. The component files are read and parsed in parallel, and the results are then handled in
 * line order, so warnings and the first error come out as one sequential reader would give them.
 * Renaming, AddFile and SerializeCopy rewrite the kept raw lines (or a copy of them) in place, and
 * inserting a line must shift every later vbpLine_.
 */
#include "host/Project.h"

#include "host/AtomicFile.h"
#include "host/BuildRunner.h"
#include "host/PathResolver.h"
#include "host/ProjectFormat.h"
#include "platform/Parallel.h"
#include "shell/runtime/Err.h"

#include "platform/Files.h"
#include "platform/Paths.h"
#include "shell/runtime/AsciiCase.h"

#include <algorithm>

namespace tnwk::host {

namespace fs = std::filesystem;

// ------------------------------------------------------------------ project

std::optional<LoadedFiles::Id> LoadedFiles::Of(const fs::path& file) {
    return platform::IdOf(file);
}

std::shared_ptr<Component> LoadedFiles::Find(const Id& id) const {
    // Linear search; the first component recorded with this identity answers.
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
    // Only lines before the first section header count; a NUL byte anywhere there marks binary
    // content and rejects the file at once.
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
    // A fresh LoadedFiles, so this project shares no component with any other.
    LoadedFiles loaded;
    return Load(vbp, std::move(codePage), warnings, loaded);
}

std::shared_ptr<Project> Project::Load(const fs::path& vbp,
                                       std::shared_ptr<const CodePage> codePage,
                                       std::vector<std::string>& warnings, LoadedFiles& loaded) {
    SiblingFinder siblings;
    auto bytes = ReadFileBytes(vbp);
    if (!bytes) {
        std::error_code ec;
        // A missing file raises 53; one that exists but cannot be read raises 75, with a message
        // that says whether it is a regular file at all.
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
    // Recorded so that an item line naming this or another loaded project file is refused below.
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
    // warningAt is warnings.size() when the line was seen, so during the first pass this appends.
    // In the second pass each insertion shifts later slots by one, and `moved` counts them.
    // Example: jobs queued at slots 2 and 3 that both fail go to 2, then to 3 + 1 = 4.
    const auto unreadable = [&](size_t line, size_t warningAt, const std::string& what) {
        warnings.insert(warnings.begin() + static_cast<long>(warningAt + moved),
                        what + "; the component is not loaded and its line is kept");
        unreadableLines.emplace_back(line, what);
    };
    for (size_t i = 0; i < p->lines_.size(); ++i) {
        const std::string& text = p->lines_[i].Text;
        // Everything from the first "[" section on is left alone, here and in every other scan of
        // the lines.
        if (!text.empty() && text[0] == '[') break; // settings of other tools from here on
        std::string_view key, value;
        if (!SplitSetting(text, key, value)) continue;
        const ItemKind* kind = ItemKindOf(key);
        if (!kind) continue;
        std::string name, pathText;
        if (kind->NameFirst) {
            size_t semi = value.find(';');
            // A "Name; path" key without its semicolon gets a warning, and its line stays in the
            // file untouched.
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
        // A file without an identity skips the project-file and duplicate checks and is never
        // offered for sharing.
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
        // Only code components share. sharedWith_ points at the first component of the file, never
        // at another sharer, so the chain stays one step long; a shared component gets no job.
        if (auto shared = id ? loaded.Find(*id) : nullptr; shared && kind->HasCode) {
            // Another project of the group reads the same file: one component's
            // code, edited once and written once, by that project.
            c->name_ = shared->name_;
            c->type_ = shared->type_;
            c->original_ = shared->original_;
            c->sidecar_ = siblings.Find(*file, SidecarExtension(file->extension().string()));
            c->module_ = shared->module_;
            c->sharedWith_ = shared->sharedWith_ ? shared->sharedWith_ : shared;
            p->components_.push_back(c);
            continue;
        }
        // A file without code is named by its file name and is never read.
        if (!kind->HasCode) {
            c->name_ = file->filename().string();
            p->components_.push_back(c);
            p->otherFiles_.push_back(*file);
            continue;
        }
        // The current warning count fixes where a read failure of this file will be reported
        // later.
        jobs.push_back(Job{c, *file, name, at, id, warnings.size()});
        p->components_.push_back(c);
    }

    struct Parsed {
        std::shared_ptr<const std::string> Bytes; // null when the file cannot be read
        std::string Reason;                       // why it cannot
        std::optional<SourceFile> Source;
        std::exception_ptr Error;
        // What the component takes from its file, known while it is parsed.
        bool Read = false;
        std::string DesignerClass, AttributeName, DesignerName;
        std::size_t Size = 0, Hash = 0;
    };
    std::vector<Parsed> parsed(jobs.size());
    const LeadByteTable& lead = p->codePage_->LeadBytes();
    // Each task writes only its own parsed[k], and exceptions are captured there rather than
    // escaping the worker.
    platform::ParallelFor(jobs.size(), [&](size_t k) {
        try {
            auto content = platform::ReadFile(jobs[k].File);
            if (!content) {
                parsed[k].Reason = content.error().Reason;
                return;
            }
            Parsed& out = parsed[k];
            out.Bytes = std::make_shared<const std::string>(std::move(*content));
            // Code read when used is parsed then: here only its header is.
            out.Source = loaded.CodeWhenUsed
                             ? SourceFile::ParseHeader(*out.Bytes, Display(jobs[k].File))
                             : SourceFile::Parse(out.Bytes, Display(jobs[k].File));
            out.Source->Code().SetLeadBytes(lead);
            out.Read = true;
            out.DesignerClass = out.Source->DesignerClass();
            out.AttributeName = out.Source->AttributeName();
            out.DesignerName = out.Source->DesignerName();
            // With CodeWhenUsed the parsed header and the bytes are dropped; only the size and
            // hash remain for checking later that the file has not changed.
            if (loaded.CodeWhenUsed) {
                // Only what tells the file is still the one read is kept.
                out.Size = out.Bytes->size();
                out.Hash = std::hash<std::string_view>()(*out.Bytes);
                out.Source.reset();
                out.Bytes.reset();
            }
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
        // The first failure in line order is raised; later results, including their unreadable
        // warnings, are then never processed.
        if (result.Error) std::rethrow_exception(result.Error);
        Component& c = *job.C;
        if (!result.Read) {
            unreadable(c.vbpLine_, job.WarningAt, job.At + "cannot be read: " + result.Reason);
            ++moved;
            // Collected here and removed from components_ only after the loop, because job.C
            // pointers must stay valid until then.
            unread.push_back(&c);
            continue;
        }
        // A form line is refined by its designer class: "VB.MDIForm" gives an MDI form, and a
        // class beginning with "{" gives an MSForm.
        if (c.type_ == vbide::vbext_ct_VBForm) {
            const std::string& cls = result.DesignerClass;
            if (EqualsNoCase(cls, "VB.MDIForm"))
                c.type_ = vbide::vbext_ct_VBMDIForm;
            else if (!cls.empty() && cls[0] == '{')
                c.type_ = vbide::vbext_ct_MSForm;
        }
        // Name precedence: the file's name attribute, then the item line's name, then the
        // designer's name, then the file stem.
        c.name_ = result.AttributeName;
        if (c.name_.empty()) c.name_ = !job.Name.empty() ? job.Name : result.DesignerName;
        if (c.name_.empty()) c.name_ = job.File.stem().string();
        c.sidecar_ = siblings.Find(job.File, SidecarExtension(job.File.extension().string()));
        if (result.Source) {
            c.original_ = std::move(result.Bytes);
            c.module_ = std::make_shared<HostCodeModule>(std::move(*result.Source), job.C);
        } else {
            // Read from the file when it is used (Spilled without a scratch copy).
            c.original_ = std::make_shared<const std::string>();
            c.module_ = std::make_shared<HostCodeModule>(SourceFile(), job.C);
            HostCodeModule::Spilled s;
            s.File = job.File;
            s.OnDiskSize = result.Size;
            s.OnDiskHash = result.Hash;
            s.Lead = lead;
            c.module_->spilled_ = std::move(s);
        }
        // Only components actually read, and with an identity, are offered to later projects of
        // the group.
        if (job.Id) loaded.Components.emplace_back(*job.Id, job.C);
    }
    std::erase_if(p->components_, [&](const std::shared_ptr<Component>& c) {
        return std::find(unread.begin(), unread.end(), c.get()) != unread.end();
    });
    // Resolve failures were recorded in the first pass and read failures in the second, so sorting
    // by line restores one order for loaded.Unreadable.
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
        // The first "Name" setting wins, unquoted; "Project1" is the answer when there is none.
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
        // Only the exact value "-1" turns this setting on.
        if (EqualsNoCase(Trim(key), "Unattended") && v == "-1") return true;
    }
    return false;
}

std::shared_ptr<vbide::VBComponents> Project::VBComponents() {
    // Made on first use and kept; it holds a weak pointer to this project, so the project must be
    // owned by a shared_ptr, as Load makes it.
    if (!collection_) collection_ = std::make_shared<HostVBComponents>(weak_from_this());
    return collection_;
}

std::shared_ptr<Component> Project::ComponentByName(std::string_view name) const {
    for (const auto& c : components_)
        if (EqualsNoCase(c->Name(), name)) return c;
    return nullptr;
}

void Project::ComponentRenamed(const Component& c, std::string_view oldName) {
    const ItemKind* kind = ItemKindOf(c.vbpKey_);
    // For "Name; path" lines, the text between "=" and the first ";" becomes the new name; the
    // path part is kept.
    if (kind && kind->NameFirst) {
        std::string& line = lines_[c.vbpLine_].Text;
        size_t eq = line.find('='), semi = line.find(';');
        if (eq != std::string::npos && semi != std::string::npos && semi > eq)
            line.replace(eq + 1, semi - eq - 1, c.Name());
    }
    RenameInSettings(oldName, c.Name());
}

void Project::RenameInSettings(std::string_view oldName, std::string_view newName) {
    for (RawLine& l : lines_) {
        if (!l.Text.empty() && l.Text[0] == '[') break;
        std::string_view key, value;
        if (!SplitSetting(l.Text, key, value)) continue;
        if (!EqualsNoCase(key, "Startup") && !EqualsNoCase(key, "IconForm")) continue;
        // The unquoted value must equal the old name exactly, case included; a matching line is
        // rewritten quoted, whatever its old form.
        if (Unquote(value) != oldName) continue;
        l.Text = std::string(key) + "=\"" + std::string(newName) + "\"";
    }
}

std::shared_ptr<Component> Project::AddFile(const Text& path) {
    // If AddFileQuietly raises, the listener hears WillAddComponent but never ComponentAdded.
    if (listener_) listener_->WillAddComponent(*this);
    auto added = AddFileQuietly(path);
    if (listener_) listener_->ComponentAdded(*added);
    return added;
}

std::shared_ptr<Component> Project::AddFileQuietly(const Text& path) {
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
    // Unlike Load, only the MDI form class is recognised here, not the "{" form class.
    if (kind->Type == vbide::vbext_ct_VBForm && EqualsNoCase(parsed.DesignerClass(), "VB.MDIForm"))
        c->type_ = vbide::vbext_ct_VBMDIForm;
    c->name_ = parsed.AttributeName();
    if (c->name_.empty()) c->name_ = parsed.DesignerName();
    if (c->name_.empty()) c->name_ = source->stem().string();
    // Raises before anything in the project has changed.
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
    // A name is taken if another component's file in this folder has it (compared folded), or if a
    // disk file with that name holds different bytes. An identical file on disk does not block it,
    // so a template already in the folder keeps its name.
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
    // Tries the stem as it is, then the stem with 1, 2, ... appended; both the file and its
    // sidecar must be free. Example: if "Form1.frm" is taken, the next try is "Form11.frm".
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
    // A sidecar is attached only when its bytes could be read.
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
    // The new line goes after the last component line. Until one is found, Reference, Object and
    // Type lines also move the point, so a project without items gets its first one after them.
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
    // A previous line without an ending gets the dominant one, so the new line does not run into
    // it.
    if (at > 0 && lines_[at - 1].Ending == Eol::None) lines_[at - 1].Ending = eol;
    lines_.insert(lines_.begin() + static_cast<long>(at), RawLine{item, eol});
    // Every component at or after the insertion point moves down one line; the new component is
    // added to the list only after this.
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
        // Components without a file, or with a line index past the end, keep their lines as they
        // are.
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
        // target gives where the component's file lies for the copy; a path that already reaches
        // it from the copy's folder, without leaving `dir`, keeps its original spelling.
        const fs::path to = target(c->file_.lexically_normal());
        if (resolver.Reaches(folder, std::string_view(text).substr(from), dir, to)) continue;
        // Leading blanks are kept and an opening quote is reproduced, but everything after the
        // path start is replaced by the new relative path.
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

void Project::MakeCompiledFile() {
    // The listener learns about the save even when the build itself fails
    // afterwards.
    struct Saved {
        Project& p;
        // The destructor runs on every exit once `saved` exists, so ProjectSaved is sent even when
        // ConfiguredBuildCommand, Save or RunBuild raises.
        ~Saved() {
            if (p.listener_) p.listener_->ProjectSaved(p);
        }
    } saved{*this};
    const std::string command = ConfiguredBuildCommand(buildCommand_);
    Save(); // the build reads the files from disk
    RunBuild(command, file_);
}

} // namespace tnwk::host
