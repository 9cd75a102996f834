// tnwk list PROJECT [--json] [--codepage NAME]: what the procedure model sees
// in every procedure of a project, without changing anything.
#include "cli/CommandSupport.h"
#include "cli/Commands.h"
#include "cli/JsonArrayWriter.h"

#include "analysis/ProcedureList.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <iostream>
#include <memory>

namespace tnwk {

namespace {

// CLI11 fills these fields when the command line is parsed, and the callback reads them afterwards
// through a shared pointer.
struct ListOptions {
    Text Project;
    Text CodePage;
    bool Json = false;
};

const char* YesNo(bool b) {
    return b ? "yes" : "no";
}

// Names are joined by commas with no space, and each is converted for display by utf8.Shown; an
// empty list gives an empty cell and a single name has no comma.
Text Joined(const std::vector<Text>& names, const Utf8& utf8) {
    Text out;
    for (const Text& n : names) {
        if (!out.empty()) out += ',';
        out += utf8.Shown(n);
    }
    return out;
}

// Where a component's code lies: its file as messages name it and the file
// line of each code line. A row's lines become lines of the file, which an
// editor shows and --at takes.
struct Where {
    Text File;
    std::vector<long> Lines;
    long operator()(long codeLine) const {
        const auto at = static_cast<std::size_t>(codeLine);
        return codeLine >= 1 && at < Lines.size() ? Lines[at] : codeLine;
    }
};

// The columns are in the order PrintTableRow writes them, separated by tabs, so a change to one
// must be made in both.
void PrintTableHeader() {
    std::cout << "component\tmember\tprocedure\tfile\tprototype\tbegin\tend\tboded\texpanded\t"
                 "gotohell\thandler\thidden\targuments\tvariables\n";
}

void PrintTableRow(const ProcedureRow& r, const Utf8& utf8, const Where& at) {
    std::cout << utf8.Shown(r.Component) << '\t' << utf8.Shown(r.Member) << '\t'
              << utf8.Shown(r.FormatedName) << '\t' << Printable(at.File) << '\t'
              << at(r.PrototypeLine) << '\t' << at(r.BeginLine) << '\t' << at(r.EndProcLine) << '\t'
              << YesNo(r.IsBodedProc) << '\t' << YesNo(r.IsExpandedProc) << '\t'
              << YesNo(r.HasGotoHell) << '\t' << YesNo(r.HasErrorHandler) << '\t'
              << YesNo(r.HasHiddenErrorHandler) << '\t' << Joined(r.Arguments, utf8) << '\t'
              << Joined(r.Variables, utf8) << '\n';
}

// The fields match the table row under camel-case keys, with flags as JSON booleans and names as
// arrays instead of comma-joined text.
nlohmann::json JsonRow(const ProcedureRow& r, const Utf8& utf8, const Where& at) {
    auto names = [&](const std::vector<Text>& list) {
        nlohmann::json a = nlohmann::json::array();
        for (const Text& n : list)
            a.push_back(utf8(n));
        return a;
    };
    return {
        {"component", utf8(r.Component)},       {"member", utf8(r.Member)},
        {"procedure", utf8(r.FormatedName)},    {"file", at.File},
        {"prototypeLine", at(r.PrototypeLine)}, {"beginLine", at(r.BeginLine)},
        {"endLine", at(r.EndProcLine)},         {"hasBody", r.IsBodedProc},
        {"multiLine", r.IsExpandedProc},        {"hasTarnwickHandler", r.HasGotoHell},
        {"hasOnError", r.HasErrorHandler},      {"hasResumeNextOrGoTo0", r.HasHiddenErrorHandler},
        {"arguments", names(r.Arguments)},      {"variables", names(r.Variables)},
    };
}

} // namespace

void RegisterListCommand(CLI::App& app) {
    // The options are shared with the callback, which runs only after parsing has filled them.
    auto options = std::make_shared<ListOptions>();
    CLI::App* list = app.add_subcommand(
        "list", "List every procedure with its lines, flags, arguments and variables");
    list->add_option("PROJECT", options->Project, "The project (.vbp) or group (.vbg)")
        ->type_name("")
        ->required();
    list->add_flag("--json", options->Json, "Print a JSON array instead of a table");
    AddCodePageOption(*list, options->CodePage);
    list->callback([options] {
        RunCommand([&] {
            const auto session = ProjectSession::Open(options->Project, options->CodePage,
                                                      ProjectSession::Items::MayLack,
                                                      ProjectSession::Code::WhenUsed);
            const auto project = session->Environment()->ActiveVBProject();
            const Utf8 utf8(options->CodePage);
            // Each component read when it is listed, printed and let go of:
            // one component's rows and code are held at a time.
            JsonArrayWriter json(std::cout);
            // Only the table has a header row, so nothing is printed ahead of the JSON array.
            if (!options->Json) PrintTableHeader();
            ForEachComponentsProcedures(
                *project, [&](vbide::VBComponent& c, std::vector<ProcedureRow>& rows) {
                    // This is built before Release(c) because FileOf and the code module's file
                    // lines are read from the component; the rows already carry everything else
                    // that gets printed.
                    const Where at{session->ShownName(session->FileOf(c)),
                                   vbide::Engine(*c.CodeModule()).FileLinesOfCode()};
                    session->Release(c);
                    for (const ProcedureRow& r : rows) {
                        if (options->Json)
                            json.Add(JsonRow(r, utf8, at));
                        else
                            PrintTableRow(r, utf8, at);
                    }
                });
            // Finish closes the JSON array, and the newline ends the output's last line.
            if (options->Json) {
                json.Finish();
                std::cout << '\n';
            }
            return 0;
        });
    });
}

} // namespace tnwk
