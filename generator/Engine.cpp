/*
 * Runs the add-in's commands over a CommandContext. Each entry point clears the context's report,
 * opens a CommandScope, builds a clsErrorHandler and prepares it from the context, then copies
 * what the inserter learned into the report and drops its generator. While the scope lives, error
 * reports on this thread go through the context's current support form and are counted in its
 * report, and option reads see the context's RunValues.
 */
#include "generator/Engine.h"

#include "shell/runtime/ErrorTrap.h"
#include "shell/runtime/UiServices.h"

namespace tnwk {

// ownForm_ is declared before form_, so form_ can take the owned form's address here;
// ReportThrough later repoints form_ while ownForm_ stays alive.
CommandContext::CommandContext(std::shared_ptr<vbide::VBE> environment)
    : Environment(std::move(environment)), ownForm_(std::make_unique<frmErrMn>()),
      form_(ownForm_.get()) {}

// scope_ registers this object as the thread's reporter, and options_ puts RunValues above the
// store; members are destroyed in reverse order, so both are undone when the scope ends.
CommandScope::CommandScope(CommandContext& context)
    : context_(context), scope_(*this), options_(context.RunValues) {}

CommandScope::~CommandScope() = default;

int CommandScope::ReportError(const char* moduleName, const char* title) {
    // The count goes up before the form reports, so it includes reports whose handling raises
    // again.
    ++context_.Report.ErrorReports;
    return context_.SupportForm().ReportError(moduleName, title);
}

namespace {

// The inserter of one command, its driver set up as the toolbar's buttons set
// it up: the context's environment, support form and progress display.
void Prepare(CommandContext& context, clsErrorHandler& inserter) {
    inserter.Initialize(context.Environment, &context.SupportForm());
    if (context.SourceLineNumbers) inserter.SetSourceLineNumbers(*context.SourceLineNumbers);
    inserter.BuildProject = context.BuildProject;
    // A null Out leaves the inserter without a generator, so there are no listeners or settings to
    // pass on.
    if (!inserter.Out) return; // reported
    for (CodeGeneratorEvents* listener : context.Listeners)
        inserter.Out->AddListener(*listener);
    inserter.Out->SetParallel(context.Parallel);
    inserter.Out->SetComponentScope(context.ComponentScope);
    inserter.Out->SetProgress(context.Progress);
}

} // namespace

void RunGenerationCommand(CommandContext& context, GenerationCommand command) {
    // Cleared first, so nothing from this context's previous command survives into this one.
    context.Report = {};
    // Opened before the inserter is built and destroyed after it, so errors raised while preparing
    // or tearing it down are still reported and counted.
    CommandScope scope(context);
    clsErrorHandler inserter;
    Prepare(context, inserter);
    context.Report.Options = inserter.Options();
    if (inserter.Out) {
        // Example: RemoveOne gives add false and all false, so only the procedure under the cursor
        // loses its blocks.
        const bool add =
            command == GenerationCommand::InsertAll || command == GenerationCommand::InsertOne;
        const bool all =
            command == GenerationCommand::InsertAll || command == GenerationCommand::RemoveAll;
        inserter.Out->SetIsAdd(add);
        inserter.Out->SetIsAllProject(all);
        inserter.Out->Generate();
    }
    CommandReport& r = context.Report;
    r.ProceduresChanged = inserter.ProceduresChanged();
    r.ProcedureNamesChanged = inserter.ProcedureNamesChanged();
    r.Warnings = inserter.Warnings();
    // A command whose generator never came up reports as not cancelled.
    r.Cancelled = inserter.Out && inserter.Out->Cancelled();
    r.BuildFailed = inserter.BuildFailed();
    r.BuildError = inserter.BuildError();
    // Released before the scope ends, so its teardown still reports through the context.
    inserter.Out.reset();
}

bool FindSupportForm(CommandContext& context, bool open) {
    context.Report = {};
    CommandScope scope(context);
    clsErrorHandler inserter;
    Prepare(context, inserter);
    context.Report.Options = inserter.Options();
    bool found = false;
    // Initialize is only asked when a generator exists; either failure beeps only when the form
    // was to be opened.
    if (inserter.Out && inserter.Out->Initialize())
        found = inserter.ThereIsSupportClass(open);
    else if (open)
        Beep();
    inserter.Out.reset();
    return found;
}

} // namespace tnwk
