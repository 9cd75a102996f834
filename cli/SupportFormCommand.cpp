// show-err-form: does the project contain the support form?
#include "cli/CommandSupport.h"
#include "cli/Commands.h"

#include "generator/Engine.h"

#include <CLI/CLI.hpp>

#include <iostream>

namespace tnwk {

namespace {

struct ShowErrFormRequest {
    Text Project;
    Text CodePage;
};

// It prints whether the form was found and returns 0 if so and kRunFailed if not, so a script can
// go by the status alone.
int RunShowErrForm(const ShowErrFormRequest& r) {
    std::unique_ptr<ProjectSession> session = ProjectSession::Open(r.Project, r.CodePage);
    // As the toolbar's "Support Form" button, without opening the form.
    CommandContext context(session->Environment());
    context.ReportThrough(SupportForm());
    const bool found = FindSupportForm(context, false);
    if (found) {
        // The project is printed as it was given on the command line.
        std::cout << r.Project << ": the project contains the support form frmErrMn.\n";
        return 0;
    }
    std::cout << r.Project << ": the project has no support form frmErrMn.\n";
    return kRunFailed;
}

} // namespace

void RegisterShowErrFormCommand(CLI::App& app) {
    // The request is shared with the callback, which reads it after parsing.
    auto request = std::make_shared<ShowErrFormRequest>();
    CLI::App* c = app.add_subcommand("show-err-form", "Support Form: is frmErrMn in the project?");
    c->add_option("PROJECT", request->Project, "The project (.vbp) or project group (.vbg)")
        ->type_name("")
        ->required();
    AddCodePageOption(*c, request->CodePage);
    c->callback([request] { RunCommand([request] { return RunShowErrForm(*request); }); });
}

} // namespace tnwk
