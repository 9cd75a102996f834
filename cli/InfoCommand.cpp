// info: the Project Information window's nine counts, on the terminal.
#include "cli/CommandSupport.h"
#include "cli/Commands.h"
#include "cli/TerminalProgress.h"

#include "generator/ErrorMode.h"
#include "project_info/ProjectStatistics.h"
#include "shell/runtime/StringTable.h"
#include "shell/runtime/UiServices.h"
#include "support_form/frmErrMn.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <iostream>

namespace tnwk {

namespace {

// Filled by the options in RegisterInfoCommand; Json switches RunInfo from the aligned table to a
// single JSON object.
struct InfoRequest {
    Text Project;
    Text CodePage;
    bool Json = false;
};

// Stable keys of the --json object, in row order.
constexpr const char* kJsonKeys[9] = {
    "procedures",           "variablesInProcedures", "lines",
    "blankLines",           "commentedLines",        "codeLines",
    "tarnwickHandlerProcs", "userHandlerProcs",      "unprotectedProcs"};

// Loads the project, counts it, then prints the rows and the error mode; returns 0, or kCancelled
// when counting was interrupted.
int RunInfo(const InfoRequest& r) {
    auto progress = TerminalProgress::ForStandardError();
    progress->SetNameCodePage(r.CodePage);
    progress->Phase("Loading " + Printable(r.Project) + "...");
    // Each component is read when it is counted and let go of after.
    std::unique_ptr<ProjectSession> session = ProjectSession::Open(
        r.Project, r.CodePage, ProjectSession::Items::MayLack, ProjectSession::Code::WhenUsed);
    progress->EndPhase();
    // An interrupt while counting only marks the progress as cancelled; the handler is removed
    // before the result is checked.
    SetInterruptHandler([progress] { progress->Cancel(); });
    const ProjectErrorMode mode = ErrorModeOfProject(*session->Environment()->ActiveVBProject());
    ProjectStatistics stats;
    // Releasing each component once it is counted, together with Code::WhenUsed, keeps the code of
    // only one component loaded at a time.
    stats.Counted = [&session](const vbide::VBComponent& c) { session->Release(c); };
    CommandContext context(session->Environment());
    context.ReportThrough(SupportForm());
    context.Progress = progress;
    stats.Count(context);
    SetInterruptHandler(nullptr);
    const bool cancelled = progress->Cancelled();
    stats.Out.reset();
    if (cancelled) {
        std::cerr << "tnwk: info cancelled.\n";
        return kCancelled;
    }

    const auto rows = stats.Rows();
    // Rows are paired with kJsonKeys by position, so Rows() must give no more than nine rows, in
    // the keys' order.
    if (r.Json) {
        std::cout << "{";
        for (std::size_t i = 0; i < rows.size(); ++i)
            std::cout << (i ? ", " : "") << '"' << kJsonKeys[i] << "\": " << rows[i].Value;
        std::cout << ", \"errorMode\": \"" << ErrorModeName(mode.Mode) << "\"}\n";
        return 0;
    }
    std::vector<Text> labels;
    std::vector<Text> values;
    std::size_t labelWidth = 0, valueWidth = 0;
    for (const auto& row : rows) {
        labels.push_back(LoadResString(row.LabelId));
        values.push_back(std::to_string(row.Value));
        labelWidth = std::max(labelWidth, labels.back().size());
        valueWidth = std::max(valueWidth, values.back().size());
    }
    // Each label is padded to the widest label plus two spaces, and each value is right-aligned: a
    // label of 5 characters beside a widest of 12 gets 9 spaces, and the value "7" in a width of 3
    // gets 2 leading spaces.
    for (std::size_t i = 0; i < rows.size(); ++i)
        std::cout << labels[i] << Text(labelWidth - labels[i].size() + 2, ' ')
                  << Text(valueWidth - values[i].size(), ' ') << values[i] << '\n';
    std::cout << ErrorModeLine(mode) << '\n';
    return 0;
}

} // namespace

void RegisterInfoCommand(CLI::App& app) {
    auto request = std::make_shared<InfoRequest>();
    CLI::App* c =
        app.add_subcommand("info", "Project Information: lines, procedures, variables, handlers");
    c->add_option("PROJECT", request->Project, "The project (.vbp) or project group (.vbg)")
        ->type_name("")
        ->required();
    AddCodePageOption(*c, request->CodePage);
    c->add_flag("--json", request->Json, "Print the counts as one JSON object");
    // The request is shared so that it outlives this function; the callback runs after parsing has
    // filled it and hands RunInfo's exit status to RunCommand.
    c->callback([request] { RunCommand([request] { return RunInfo(*request); }); });
}

} // namespace tnwk
