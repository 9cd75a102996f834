// insert-all, remove-all, insert-one, remove-one: the main tool window's four
// generation commands, played on the terminal. Each one runs the command a
// click on the toolbar button runs (RunGenerationCommand, the terminal as the
// progress display), then saves what changed.
#include "cli/GenerationCommands.h"
#include "cli/CommandSupport.h"
#include "cli/Commands.h"
#include "cli/TerminalProgress.h"

#include "generator/Engine.h"
#include "generator/SupportComponents.h"
#include "platform/Console.h"
#include "platform/Process.h"
#include "shell/runtime/AsciiCase.h"
#include "shell/runtime/Err.h"
#include "shell/runtime/StringTable.h"
#include "shell/runtime/UiServices.h"
#include "support_form/frmErrMn.h"

#include <CLI/CLI.hpp>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>

namespace tnwk {

namespace {

// Counts the error reports shown during a run, and shows them as the terminal
// does.
class CountingPresenter : public ReportPresenter {
public:
    explicit CountingPresenter(std::shared_ptr<ReportPresenter> inner) : inner_(std::move(inner)) {}
    int ShowModal(frmErrMn& form, const Text& text) override {
        ++Reports;
        return inner_->ShowModal(form, text);
    }
    void Update(const Text& text) override {
        ++Reports;
        inner_->Update(text);
    }
    int Reports = 0;

private:
    std::shared_ptr<ReportPresenter> inner_;
};

// Builds the copy of the project that --out wrote, with the build command
// (none: the host's default).
void BuildCopy(const Text& copy, const Text& codePage, const Text& command) {
    std::unique_ptr<ProjectSession> session = ProjectSession::Open(copy, codePage);
    if (!command.empty()) session->SetBuildCommand(command);
    session->Environment()->ActiveVBProject()->MakeCompiledFile();
}

// Whether the active project (or, with every project, any of them) has a
// component of this name.
bool HasComponent(ProjectSession& session, const Text& name, bool everyProject) {
    const long count = everyProject ? session.ProjectCount() : 0;
    for (long p = count == 0 ? 0 : 1; p <= count; ++p) {
        if (p > 0) session.ActivateProject(p);
        const auto components = session.Environment()->ActiveVBProject()->VBComponents();
        for (long i = 1; i <= components->Count(); ++i)
            if (EqualsNoCase(components->Item(i)->Name(), name)) return true;
    }
    return false;
}

// Once the walk of a whole project has left a component, its code waits for
// the save in the host's scratch file: besides what was read, memory holds
// the instrumented code of the one component being worked on, however large
// the project.
class SpillBehindWalk : public CodeGeneratorEvents {
public:
    explicit SpillBehindWalk(ProjectSession& session) : session_(session) {}
    void Start(bool&, bool&) override {}
    void OnProcessProcedure(std::shared_ptr<vbide::VBComponent>&, clsProc&, bool&) override {}
    void OnProcessComponent(std::shared_ptr<vbide::VBComponent>& component, bool&) override {
        SpillLast();
        last_ = component;
    }
    void OnDone(bool&, bool&) override { SpillLast(); }
    // In a parallel walk each component is spilled by its own part, as soon
    // as its walk ends.
    std::unique_ptr<CodeGeneratorEvents> ForComponent() override {
        return std::make_unique<SpillBehindWalk>(session_);
    }

private:
    void SpillLast() {
        if (last_) session_.Spill(*last_);
        last_.reset();
    }
    ProjectSession& session_;
    std::shared_ptr<vbide::VBComponent> last_;
};

} // namespace

bool SplitAt(const Text& at, Text& file, long& line) {
    const auto colon = at.rfind(':');
    if (colon == Text::npos || colon == 0 || colon + 1 == at.size()) return false;
    const Text number = at.substr(colon + 1);
    if (number.find_first_not_of("0123456789") != Text::npos || number.size() > 9) return false;
    file = at.substr(0, colon);
    line = std::stol(number);
    return line >= 1;
}

int RunGeneration(const GenerationRequest& r) {
    const RunOptions runOptions = ReadRunOptions(r.Project, r.Options);
    // Also the readers outside the engine's command (the progress display).
    const RunOptionsScope useThem(runOptions);
    // --build-command, else the variable that sets the user's default.
    const Text buildCommand = !r.BuildCommand.empty()
                                  ? r.BuildCommand
                                  : platform::GetEnv("TNWK_BUILD_COMMAND").value_or(Text());
    auto progress = TerminalProgress::ForStandardError();
    progress->SetNameCodePage(r.CodePage);
    // Loading a large project takes seconds before the walk shows anything.
    progress->Phase("Loading " + Printable(r.Project) + "...");
    std::unique_ptr<ProjectSession> session = ProjectSession::Open(r.Project, r.CodePage);
    progress->EndPhase();
    session->WriteHardLinksInPlace(r.HardLinksInPlace);
    if (!buildCommand.empty()) session->SetBuildCommand(buildCommand);
    if (!r.OutDir.empty()) session->CheckCopyTarget(r.OutDir); // before any work is done
    if (!r.AllProject) {
        Text file;
        long line = 0;
        SplitAt(r.At, file, line); // validated when parsed
        session->PlaceCursor(file, line);
    }
    if (!r.Component.empty() && !HasComponent(*session, r.Component, r.AllProjects))
        RaiseError(5, {}, r.Project + ": no component of the project is named " + r.Component);

    auto presenter =
        std::make_shared<CountingPresenter>(std::make_shared<TerminalReportPresenter>());
    // The program's form: an error outside the walk (checking the project
    // before it) is counted as one inside.
    SupportForm().SetPresenter(presenter);
    // Ctrl+C is the Cancel button; the signal only marks it, the run's
    // DoEvents delivers it. It stays so through the save, which stops
    // before it replaces any file when one comes first.
    SetInterruptHandler([progress] { progress->Cancel(); });
    struct StopWatching {
        ~StopWatching() { SetInterruptHandler(nullptr); }
    } stopWatching;

    // The projects to walk: the active one, or with --all-projects every
    // project of the group in turn (0 stands for "the active one as it is").
    std::vector<long> projects{0};
    if (r.AllProjects) {
        projects.clear();
        for (long p = 1; p <= session->ProjectCount(); ++p)
            projects.push_back(p);
    }
    // A component named as the support form that is not a form is an error
    // in the project, told before the walk: the add-in's error report would
    // ask Abort, Retry or Ignore, and a build must never wait on a question.
    if (r.Add) {
        for (long project : projects) {
            if (project > 0) session->ActivateProject(project);
            const auto components = session->Environment()->ActiveVBProject()->VBComponents();
            for (long i = 1; i <= components->Count(); ++i) {
                const auto c = components->Item(i);
                if (!IsSupportClass(c->Name()) || c->Type() == vbide::vbext_ct_VBForm) continue;
                const Text file = session->ShownName(session->FileOf(*c));
                RaiseError(5, {},
                           (file.empty() ? r.Project : file) + ": the component " + c->Name() +
                               " is not a form, but the inserted code calls the support form "
                               "frmErrMn. Rename that component (or remove it) and run the "
                               "command again; nothing was written.");
            }
        }
        if (r.AllProjects) session->ActivateProject(projects.front());
    }

    long procedures = 0, names = 0;
    bool cancelled = false;
    std::vector<GenerationWarning> warnings;
    // The projects whose build the option MakeEXE asked for. They are built
    // once every project has been walked and everything is written, in one
    // batch: a report or a full disk in a later project must not leave an
    // earlier one written and built.
    std::vector<long> toBuild;
    SpillBehindWalk spill(*session);
    const GenerationCommand command =
        r.AllProject ? (r.Add ? GenerationCommand::InsertAll : GenerationCommand::RemoveAll)
                     : (r.Add ? GenerationCommand::InsertOne : GenerationCommand::RemoveOne);
    for (long project : projects) {
        if (project > 0) session->ActivateProject(project);
        CommandContext context(session->Environment());
        context.ReportThrough(SupportForm());
        context.Progress = progress;
        if (r.AllProject) {
            context.Listeners.push_back(&spill);
            // Nothing else reads the project while the walk goes on.
            context.Parallel = true;
        }
        context.RunValues = runOptions;
        context.ComponentScope = r.Component;
        if (!r.LineNumbers.empty()) context.SourceLineNumbers = r.LineNumbers == "source";
        context.BuildProject = [&toBuild, project] { toBuild.push_back(project); };
        RunGenerationCommand(context, command);
        procedures += context.Report.ProceduresChanged;
        names += context.Report.ProcedureNamesChanged;
        warnings.insert(warnings.end(), context.Report.Warnings.begin(),
                        context.Report.Warnings.end());
        cancelled = context.Report.Cancelled || progress->Cancelled();
        if (cancelled) break;
    }

    // FILE:LINE: as compilers write it, so that editors jump there: the file
    // as the project names it, the line as it is on disk.
    const Utf8 utf8(r.CodePage);
    for (const GenerationWarning& w : warnings)
        std::cerr << (w.File.empty() ? utf8.Shown(w.Component)
                                     : Printable(session->ShownName(w.File)))
                  << ':' << w.FileLine << ": warning: " << utf8.Shown(w.Detail) << '\n';

    if ((cancelled || presenter->Reports > 0) && !toBuild.empty())
        std::cerr << "tnwk: the project was not built, as nothing is written.\n";
    if (cancelled) {
        std::cerr << "tnwk: " << r.Name << " cancelled; nothing was written.\n";
        return kCancelled;
    }
    if (presenter->Reports > 0) {
        std::cerr << "tnwk: " << r.Name << ": an error was reported; nothing was written.\n";
        return kRunFailed;
    }

    // How many procedures and files changed; serializing the project to
    // count its files is done once, by whatever writes (or shows) them.
    // Each accessor of a property counts, where info and the Project
    // Information window count a property once: the difference is named.
    const auto summary = [&](long files) {
        Text s = std::to_string(procedures) + (procedures == 1 ? " procedure" : " procedures");
        if (names != procedures)
            s.append(" (")
                .append(std::to_string(names))
                .append(" counting a property once, as info does)");
        return s + " in " + std::to_string(files) + (files == 1 ? " file" : " files");
    };
    if (r.DryRun) {
        if (!toBuild.empty()) std::cerr << "tnwk: the project is not built in a dry run.\n";
        const long files = session->ChangedFileCount();
        std::cout << session->UnifiedDiff();
        std::cout.flush();
        std::cerr << r.Name << " (dry run): " << summary(files)
                  << " would change; nothing was written.\n";
        return 0;
    }
    // A signal to stop that comes while the files are written leaves every
    // one as it was.
    const auto saving = [&](const std::function<long()>& save) -> std::optional<long> {
        progress->Phase("Saving...");
        struct EndPhase {
            TerminalProgress& Progress;
            ~EndPhase() { Progress.EndPhase(); }
        } endPhase{*progress};
        try {
            // A Ctrl+C noted after the walk's last look for one cancels too.
            if (platform::TakeInterrupt()) RaiseError(18);
            const long saved = save();
            // One held while the files were put in place was only noted:
            // the save ended first.
            if (platform::TakeInterrupt())
                std::cerr << "tnwk: Ctrl+C came while the files were being put in place: the "
                             "save was finished first, and every file holds its new contents.\n";
            for (const Text& file : session->WrittenInPlace())
                std::cerr << "tnwk: " << Printable(file)
                          << " has other names (hard links): it was written in place, so every "
                             "name holds the new text.\n";
            return saved;
        } catch (const VBError& e) {
            if (e.Number == 75 && !r.HardLinksInPlace &&
                e.Description.find("(a hard link)") != Text::npos)
                RaiseError(75, {},
                           e.Description + " (--write-hard-links-in-place writes such a file "
                                           "in place, so that every name sees the new text)");
            if (e.Number != 18) throw;
            std::cerr << "tnwk: " << r.Name << " cancelled; nothing was written.\n";
            return std::nullopt;
        }
    };

    // The builds, once everything is written. A pipeline must learn that one
    // failed, terminal or not; the files stay written all the same.
    const auto build = [&](const std::function<void(long)>& buildOne) {
        bool built = true;
        for (long project : toBuild) {
            try {
                buildOne(project);
            } catch (...) {
                built = false;
                std::cerr << "tnwk: " << LoadResString(20502) << "\n"
                          << "tnwk: " << CurrentError(std::current_exception()).Description << "\n";
            }
        }
        return built;
    };
    if (!r.OutDir.empty()) {
        const long files = session->ChangedFileCount();
        Text copy;
        std::vector<Text> kept;
        if (!saving([&] {
                copy = session->SaveAllTo(r.OutDir, &kept);
                return 0L;
            }))
            return kCancelled;
        // What an earlier copy left (a module since taken out of the project,
        // a build's output) would pass for part of this one.
        if (!kept.empty()) {
            std::cerr << "tnwk: warning: " << Printable(r.OutDir) << " holds " << kept.size()
                      << (kept.size() == 1 ? " file" : " files")
                      << " that this copy did not write, left as they are:";
            for (std::size_t i = 0; i < kept.size() && i < 5; ++i)
                std::cerr << (i ? ", " : " ") << Printable(kept[i]);
            std::cerr << (kept.size() > 5 ? ", ...\n" : "\n");
        }
        const bool built = build([&](long project) {
            if (project == 0) return BuildCopy(copy, r.CodePage, buildCommand);
            // The copy names the active project's file: this project's, so
            // the copy (unchanged since) is written again with it active.
            session->ActivateProject(project);
            BuildCopy(session->SaveAllTo(r.OutDir), r.CodePage, buildCommand);
        });
        // The copy's project file, which a build script goes on with: with
        // items outside the project's folder it lies below DIR.
        std::cout << r.Name << ": " << summary(files) << " changed; the project was written to "
                  << r.OutDir << ".\n"
                  << "Project file of the copy: " << copy << '\n';
        return built ? 0 : kRunFailed;
    }
    const std::optional<long> saved = saving([&] { return session->SaveChanged(); });
    if (!saved) return kCancelled;
    const long files = *saved;
    const bool built = build([&](long project) {
        if (project > 0) session->ActivateProject(project);
        session->Environment()->ActiveVBProject()->MakeCompiledFile();
    });
    std::cout << r.Name << ": " << summary(files) << " changed.\n";
    return built ? 0 : kRunFailed;
}

namespace {

void AddGenerationCommand(CLI::App& app, const char* name, const char* description, bool add,
                          bool allProject) {
    auto request = std::make_shared<GenerationRequest>();
    request->Name = name;
    request->Add = add;
    request->AllProject = allProject;
    CLI::App* c = app.add_subcommand(name, description);
    c->add_option("PROJECT", request->Project, "The project (.vbp) or project group (.vbg)")
        ->type_name("")
        ->required();
    AddCodePageOption(*c, request->CodePage);
    AddRunOptionsOption(*c, request->Options);
    c->add_option("--build-command", request->BuildCommand,
                  "The command that builds the project ({project} is the .vbp's path)")
        ->type_name("CMD");
    CLI::Option* dryRun = c->add_flag("--dry-run", request->DryRun,
                                      "Write nothing; print a unified diff of the changes");
    c->add_flag("--write-hard-links-in-place", request->HardLinksInPlace,
                "Write a file that has other names (hard links) in place, so that every name "
                "sees the new text, its old contents kept until the save is done; without "
                "this such a file stops the save");
    c->add_option("--line-numbers", request->LineNumbers,
                  "procedure: 1, 2, 3 ... in each procedure; source: the line in the file "
                  "(default: the option LineNoStyle)")
        ->check(CLI::IsMember({"procedure", "source"}).description(""))
        ->type_name("procedure|source");
    if (allProject) {
        // A dry run writes nothing, a copy everything: together they would
        // leave the reader guessing which one happened.
        c->add_option("--out", request->OutDir,
                      "Write the complete project, changes applied, into this folder")
            ->check(NotEmpty, "")
            ->type_name("DIR")
            ->excludes(dryRun);
        c->add_option("--component", request->Component,
                      "Only the procedures of this component (its name, as in the project)")
            ->type_name("NAME");
        c->add_flag("--all-projects", request->AllProjects,
                    "Every project of a group, not only the start-up project");
    } else {
        c->add_option("--at", request->At, "The cursor: a component file and a line of it")
            ->required()
            ->check(
                [](const std::string& v) {
                    Text file;
                    long line = 0;
                    return SplitAt(v, file, line) ? std::string()
                                                  : "expected FILE:LINE, got '" + v + "'";
                },
                "")
            ->type_name("FILE:LINE");
    }
    c->callback([request] { RunCommand([request] { return RunGeneration(*request); }); });
}

} // namespace

void RegisterGenerationCommands(CLI::App& app) {
    AddGenerationCommand(app, "insert-all", "Insert ErrorHandler in Entire Project", true, true);
    AddGenerationCommand(app, "remove-all", "Remove ErrorHandler in Entire Project", false, true);
    AddGenerationCommand(app, "insert-one", "Insert ErrorHandler In Current Procedure", true,
                         false);
    AddGenerationCommand(app, "remove-one", "Remove ErrorHandler In Current Procedure", false,
                         false);
}

} // namespace tnwk
