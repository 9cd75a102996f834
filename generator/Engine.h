// One command of the add-in, from start to end, and what it needs: every
// front end (the main tool window's toolbar, the command line, the fuzzer,
// the tests) builds a CommandContext and calls the command's entry point
// below. What a command changes or learns lives in its context and in the
// project it works on, nowhere else: two commands on two projects, one after
// the other in one process, know nothing of each other.
#pragma once

#include "generator/GenerationOptions.h"
#include "generator/ProgressDisplay.h"
#include "generator/clsErrorHandler.h"
#include "shell/vbide/VBIDE.h"
#include "support_form/frmErrMn.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tnwk {

// What a generation command did.
struct CommandReport {
    long ProceduresChanged = 0;     // procedure kinds that received or lost the blocks
    long ProcedureNamesChanged = 0; // the same with a property's accessors counted once
    std::vector<GenerationWarning> Warnings;
    bool Cancelled = false;   // Cancel (or Ctrl+C) stopped the walk
    bool BuildFailed = false; // the build the options asked for failed ...
    Text BuildError;          // ... and the build's account of why
    long ErrorReports = 0;    // run-time errors reported on the support form
    // The options the command ran with, as read at its start.
    GenerationOptions Options;
};

class CommandContext {
public:
    // A context over the environment (the object model) whose active project
    // the command works on, with a support form of its own.
    explicit CommandContext(std::shared_ptr<vbide::VBE> environment);
    CommandContext(const CommandContext&) = delete;
    CommandContext& operator=(const CommandContext&) = delete;

    std::shared_ptr<vbide::VBE> Environment;
    // Drives the busy state, captions and steps; its Cancel stops the walk.
    // None: every use of it in a walk raises error 91, which is reported.
    std::shared_ptr<ProgressDisplay> Progress;

    // The support form that reports the add-in's own run-time errors during
    // the command and keeps its call stack; its dialog is its presenter.
    frmErrMn& SupportForm() { return *form_; }
    // Reports through the front end's own form instead (one that lives as
    // long as the program, like the desktop's).
    void ReportThrough(frmErrMn& form) { form_ = &form; }
    void SetPresenter(std::shared_ptr<ReportPresenter> presenter) {
        form_->SetPresenter(std::move(presenter));
    }

    // Option values for this command above the settings store (the command
    // line's --option, the project's options file); read at its start.
    RunOptions RunValues;
    // How lines are numbered for this command, whatever LineNoStyle says:
    // true each line's line in the file, false 1, 2, 3 ... (none: the option).
    std::optional<bool> SourceLineNumbers;
    // An entire-project walk goes through this component only (letter case
    // ignored); empty: every component.
    Text ComponentScope;
    // An entire-project walk may use every core (clsCodeGenerator::SetParallel).
    bool Parallel = false;
    // Hear the walk after the inserter; each must outlive the command.
    std::vector<CodeGeneratorEvents*> Listeners;
    // How the project is built when the option MakeEXE asks for it; none:
    // MakeCompiledFile of the active project. An error it raises is shown as
    // "Could not compile automatically.".
    std::function<void()> BuildProject;

    // What the latest command on this context did.
    CommandReport Report;

private:
    std::unique_ptr<frmErrMn> ownForm_;
    frmErrMn* form_;
};

enum class GenerationCommand { InsertAll, RemoveAll, InsertOne, RemoveOne };

// Inserts or removes the error handlers of the active project's procedures
// (All) or of the procedure under the cursor (One). Context.Report tells
// what it did.
void RunGenerationCommand(CommandContext& context, GenerationCommand command);

// The toolbar's "Support Form": true when the active project has the support
// form; with `open`, its designer window is shown (a beep sounds without a
// project or without the form).
bool FindSupportForm(CommandContext& context, bool open);

// For the command's duration: the add-in's traps on this thread report
// through the context's support form, counted in its report, and options
// read on it see the context's RunValues. Every entry
// point above opens one; a front end that runs a command of its own (the
// statistics) opens one for it.
class CommandScope : private ErrorReporter {
public:
    explicit CommandScope(CommandContext& context);
    ~CommandScope() override;
    CommandScope(const CommandScope&) = delete;
    CommandScope& operator=(const CommandScope&) = delete;

private:
    int ReportError(const char* moduleName, const char* title) override;
    CommandContext& context_;
    ReportErrorsTo scope_;
    RunOptionsScope options_;
};

} // namespace tnwk
