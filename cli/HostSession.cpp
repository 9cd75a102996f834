// ProjectSession over the file-backed host.
#include "cli/CommandSupport.h"

#include "host/AtomicFile.h"
#include "host/TextLines.h"
#include "host/Workspace.h"
#include "platform/Files.h"
#include "shell/runtime/AsciiCase.h"
#include "shell/runtime/Err.h"

#include "platform/Paths.h"

#include <algorithm>
#include <filesystem>

namespace tnwk {

namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& file) {
    auto bytes = host::ReadFileBytes(file);
    if (!bytes) RaiseError(53, {}, "File not found: " + file.string());
    return std::move(*bytes);
}

bool SameFile(const fs::path& a, const fs::path& b) {
    const auto id = platform::IdOf(a);
    return id && id == platform::IdOf(b);
}

// The code line that an editor's file line stands for, 0 for a line of the
// hidden header. The visible lines are the file's lines without the hidden
// ones (header, Attribute lines), in order, and no visible line is an
// Attribute line; so matching from the end pairs them exactly. A hidden line
// after a member's declaration stands for the visible line above it.
long CodeLineOfFileLine(const fs::path& file, vbide::CodeModule& code, long fileLine) {
    const std::vector<host::RawLine> lines = host::SplitLines(ReadBytes(file));
    const long fileCount = static_cast<long>(lines.size());
    if (fileLine > fileCount)
        RaiseError(9, {},
                   file.string() + "(" + std::to_string(fileLine) + "): the file has only " +
                       std::to_string(fileCount) + " lines");
    std::vector<long> codeLineOf(static_cast<std::size_t>(fileCount) + 1, 0);
    long c = code.CountOfLines();
    long f = fileCount;
    std::vector<long> hiddenAfter; // file lines whose code line is decided after the walk
    for (; f >= 1 && c >= 1; --f) {
        if (lines[static_cast<std::size_t>(f - 1)].Text == code.Lines(c, 1)) {
            codeLineOf[static_cast<std::size_t>(f)] = c;
            for (long h : hiddenAfter)
                codeLineOf[static_cast<std::size_t>(h)] = c;
            hiddenAfter.clear();
            --c;
        } else {
            hiddenAfter.push_back(f);
        }
    }
    // What is left above the first visible line is the header: 0.
    return codeLineOf[static_cast<std::size_t>(fileLine)];
}

class HostSession : public ProjectSession {
public:
    explicit HostSession(std::unique_ptr<host::Workspace> ws) : ws_(std::move(ws)) {}

    std::shared_ptr<vbide::VBE> Environment() override { return ws_->VBE(); }

    void SetBuildCommand(const Text& command) override {
        for (const std::shared_ptr<host::Project>& p : ws_->Projects())
            p->SetBuildCommand(command);
    }

    long ProjectCount() const override { return static_cast<long>(ws_->Projects().size()); }
    void ActivateProject(long index) override {
        ws_->VBE()->SetActiveVBProject(ws_->Projects().at(static_cast<std::size_t>(index - 1)));
        ws_->VBE()->SetActiveCodePane(nullptr);
    }

    void PlaceCursor(const Text& file, long fileLine) override {
        std::shared_ptr<host::Component> found = Find(file);
        if (!found)
            RaiseError(5, {}, file + ": no component of the project is read from this file");
        auto module = found->CodeModule();
        if (!module) RaiseError(5, {}, file + ": the component has no code");
        long line = CodeLineOfFileLine(found->File(), *module, fileLine);
        auto vbe = ws_->VBE();
        if (auto owner = found->OwnerProject()) vbe->SetActiveVBProject(owner);
        vbe->SetSelectedVBComponent(found);
        if (line == 0) {
            // A line of the hidden header counts as the declarations. Without a
            // declarations section there is no such line: no code pane is
            // active then, which finds no procedure either.
            if (module->CountOfDeclarationLines() < 1) {
                vbe->SetActiveCodePane(nullptr);
                return;
            }
            line = 1;
        }
        auto pane = module->CodePane();
        pane->SetSelection(line, 1, line, 1);
        vbe->SetActiveCodePane(pane);
    }

    long ChangedFileCount() override { return static_cast<long>(ws_->ChangeCount()); }
    Text UnifiedDiff() override { return ws_->Diff(); }
    long SaveChanged() override { return static_cast<long>(ws_->Save().size()); }
    void CheckCopyTarget(const Text& dir) override {
        // A copy into DIR that an earlier run was stopped in is finished or
        // undone first.
        for (const std::string& note : ws_->RecoverCopy(platform::PathFromUtf8(dir)))
            std::fprintf(stderr, "tnwk: warning: %s\n", Printable(note).c_str());
        ws_->CheckCopyTarget(platform::PathFromUtf8(dir));
    }
    Text SaveAllTo(const Text& dir, std::vector<Text>* kept) override {
        std::vector<fs::path> old;
        const fs::path copy = ws_->SaveTo(platform::PathFromUtf8(dir), kept ? &old : nullptr);
        for (const fs::path& f : old)
            kept->push_back(platform::Utf8FromPath(f));
        return platform::Utf8FromPath(copy);
    }

    void WriteHardLinksInPlace(bool on) override { ws_->SetWriteLinkedInPlace(on); }
    std::vector<Text> WrittenInPlace() const override {
        std::vector<Text> out;
        for (const fs::path& f : ws_->WrittenInPlace())
            out.push_back(platform::Utf8FromPath(f));
        return out;
    }

    Text FileOf(const vbide::VBComponent& component) override {
        for (const auto& project : ws_->Projects())
            for (const auto& c : project->Components())
                if (c.get() == &component) return c->File().string();
        return {};
    }

    Text ShownName(const Text& file) override {
        for (const auto& project : ws_->Projects())
            for (const auto& c : project->Components())
                if (!file.empty() && c->File().string() == file) {
                    Text shown = platform::Utf8FromPath(
                        c->File().lexically_relative(project->File().parent_path()));
                    std::replace(shown.begin(), shown.end(), '\\', '/');
                    if (!shown.empty()) return shown;
                }
        return file;
    }

    void Spill(const vbide::VBComponent& component) override {
        if (auto* c = dynamic_cast<const host::Component*>(&component)) ws_->Spill(*c);
    }
    void Release(const vbide::VBComponent& component) override {
        if (auto* c = dynamic_cast<const host::Component*>(&component)) ws_->Release(*c);
    }

private:
    // By path first (relative to the working folder), then by the path as the
    // project file writes it or by file name alone, when only one matches.
    std::shared_ptr<host::Component> Find(const Text& file) const {
        std::vector<std::shared_ptr<host::Component>> byName;
        Text posix = file; // as the project file writes it, with backslashes
        std::replace(posix.begin(), posix.end(), '\\', '/');
        const fs::path wanted = platform::PathFromUtf8(posix);
        for (const auto& project : ws_->Projects()) {
            for (const auto& component : project->Components()) {
                if (component->File().empty()) continue;
                if (SameFile(component->File(), wanted)) return component;
                const fs::path relative =
                    component->File().lexically_relative(project->File().parent_path());
                if (EqualsNoCase(relative.generic_string(), wanted.generic_string()) ||
                    EqualsNoCase(component->File().filename().string(), wanted.filename().string()))
                    byName.push_back(component);
            }
        }
        if (byName.size() > 1)
            RaiseError(5, {}, file + ": several components have this file name; give its path");
        return byName.empty() ? nullptr : byName.front();
    }

    std::unique_ptr<host::Workspace> ws_;
};

} // namespace

std::unique_ptr<ProjectSession> ProjectSession::Open(const Text& path, const Text& codePage,
                                                     Items items, Code code) {
    host::Workspace::Options options;
    if (!codePage.empty()) options.CodePage = codePage;
    options.EveryItemMustLoad = items == Items::MustLoad;
    options.CodeWhenUsed = code == Code::WhenUsed;
    auto ws = host::Workspace::Open(platform::PathFromUtf8(path), options);
    bool nonAscii = false;
    for (const std::string& w : ws->Warnings()) {
        std::fprintf(stderr, "tnwk: warning: %s\n", Printable(w).c_str());
        nonAscii = nonAscii || std::any_of(w.begin(), w.end(), [](char c) {
                       return static_cast<unsigned char>(c) >= 0x80;
                   });
    }
    // An item's file name decoded with the wrong code page names no file:
    // the project then seems empty, and the garbled name is the only clue.
    if (nonAscii)
        std::fprintf(stderr,
                     "tnwk: hint: a file name above holds characters beyond ASCII, decoded as %s; "
                     "if it looks garbled, give the project's code page with --codepage (cp932 "
                     "Japanese, cp936 Chinese, cp949 Korean, cp1251 Cyrillic, ...).\n",
                     codePage.empty() ? "Windows-1252" : Printable(codePage).c_str());
    if (!ws->ActiveProject()) RaiseError(5, {}, path + ": the file holds no project");
    return std::make_unique<HostSession>(std::move(ws));
}

} // namespace tnwk
