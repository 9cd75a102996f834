// insert-all, remove-all, insert-one, remove-one: the main tool window's four
// generation commands, played on the terminal. Each one does what a click on
// the toolbar button does (the inserter's Initialize, the terminal as the
// progress display, IsAdd, IsAllProject, Generate), then saves what changed.
#include "cli/GenerationCommands.h"
#include "cli/CommandSupport.h"
#include "cli/Commands.h"
#include "cli/TerminalProgress.h"

#include "generator/clsErrorHandler.h"
#include "shell/modMaIN.h"
#include "shell/runtime/UiServices.h"
#include "support_form/frmErrMn.h"

#include <CLI/CLI.hpp>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>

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

// Builds the copy of the project that --out wrote.
void BuildCopy(const Text& copy, const Text& codePage) {
    ProjectSession::Open(copy, codePage)->Environment()->ActiveVBProject()->MakeCompiledFile();
}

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
    if (!r.BuildCommand.empty()) ::setenv("TNWK_BUILD_COMMAND", r.BuildCommand.c_str(), 1);
    std::unique_ptr<ProjectSession> session = ProjectSession::Open(r.Project, r.CodePage);
    if (!r.OutDir.empty()) session->CheckCopyTarget(r.OutDir); // before any work is done
    if (!r.AllProject) {
        Text file;
        long line = 0;
        SplitAt(r.At, file, line); // validated when parsed
        session->PlaceCursor(file, line);
    }
    gVBInstance = session->Environment();

    auto presenter =
        std::make_shared<CountingPresenter>(std::make_shared<TerminalReportPresenter>());
    SupportForm().SetPresenter(presenter);
    auto progress = TerminalProgress::ForStandardError();
    // Ctrl+C is the Cancel button; the signal only marks it, the run's
    // DoEvents delivers it.
    SetInterruptHandler([progress] { progress->Cancel(); });

    clsErrorHandler& inserter = ErrorHandlerInstance();
    inserter.Initialize();
    inserter.Out->SetProgress(progress);
    inserter.Out->SetIsAdd(r.Add);
    inserter.Out->SetIsAllProject(r.AllProject);
    // The build of the option MakeEXE: the host's saves the changed files in
    // place and builds them, which is right only for a plain run.
    inserter.BuildProject = [&] {
        if (progress->Cancelled() || presenter->Reports > 0) {
            std::cerr << "tnwk: the project was not built, as nothing is written.\n";
        } else if (r.DryRun) {
            std::cerr << "tnwk: the project is not built in a dry run.\n";
        } else if (!r.OutDir.empty()) {
            BuildCopy(session->SaveAllTo(r.OutDir), r.CodePage);
        } else {
            session->Environment()->ActiveVBProject()->MakeCompiledFile();
        }
    };
    inserter.Out->Generate();
    inserter.BuildProject = nullptr;

    SetInterruptHandler(nullptr);
    const bool cancelled = inserter.Out->Cancelled() || progress->Cancelled();
    const long procedures = inserter.ProceduresChanged();
    for (const Text& w : inserter.Warnings())
        std::cerr << "tnwk: warning: " << w << '\n';
    inserter.Out.reset();
    gVBInstance.reset();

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
    const auto summary = [&](long files) {
        return std::to_string(procedures) + (procedures == 1 ? " procedure" : " procedures") +
               " in " + std::to_string(files) + (files == 1 ? " file" : " files");
    };
    if (r.DryRun) {
        const long files = session->ChangedFileCount();
        std::cout << session->UnifiedDiff();
        std::cout.flush();
        std::cerr << r.Name << " (dry run): " << summary(files)
                  << " would change; nothing was written.\n";
        return 0;
    }
    if (!r.OutDir.empty()) {
        const long files = session->ChangedFileCount();
        session->SaveAllTo(r.OutDir);
        std::cout << r.Name << ": " << summary(files) << " changed; the project was written to "
                  << r.OutDir << ".\n";
        return 0;
    }
    const long files = session->SaveChanged();
    std::cout << r.Name << ": " << summary(files) << " changed.\n";
    return 0;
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
        ->required();
    AddCodePageOption(*c, request->CodePage);
    c->add_option("--build-command", request->BuildCommand,
                  "The command that builds the project ({project} is the .vbp's path)");
    c->add_flag("--dry-run", request->DryRun, "Write nothing; print a unified diff of the changes");
    if (allProject) {
        c->add_option("--out", request->OutDir,
                      "Write the complete project, changes applied, into this folder");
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
                "FILE:LINE");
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
