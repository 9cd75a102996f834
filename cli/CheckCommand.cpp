// tnwk check PROJECT [--allow FILE] [--json]: the coverage gate of a build
// pipeline. Lists the procedures that have no error handling, neither the
// add-in's nor one of the user's own, with file and line, and exits 1 when
// there is any that the allow list does not accept.
//
// Which procedures count, and what counts as handled, follows the Project
// Information window's "Unprotected Proc.", except that each accessor of a
// property is a procedure of its own here (each gets its own handler).
#include "cli/CommandSupport.h"
#include "cli/Commands.h"
#include "cli/JsonArrayWriter.h"

#include "analysis/ProcedureList.h"
#include "generator/ErrorMode.h"
#include "generator/ProcedurePolicy.h"
#include "generator/SupportComponents.h"
#include "host/AtomicFile.h"
#include "shell/runtime/AsciiCase.h"
#include "shell/runtime/Err.h"

#include "platform/Paths.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <iostream>
#include <map>
#include <memory>
#include <set>

namespace tnwk {

namespace {

struct CheckOptions {
    Text Project;
    Text CodePage;
    Text Allow;
    bool Json = false;
    std::vector<std::string> Options; // KEY=VALUE, for this run
};

// "Component.Procedure" per line, letter case ignored as Basic ignores it;
// blank lines and lines starting with # or ' are comments. Each entry keeps
// its line, for the warning about one that matches nothing. A list that
// cannot be read or has a line of another form is an error in what the
// user gave (exit 2), not a verdict on the project.
struct AllowEntry {
    long Line;
    Text Written; // as the list writes it
};

std::map<Text, AllowEntry> ReadAllowList(const Text& path) {
    std::map<Text, AllowEntry> allowed;
    const auto bytes = host::ReadFileBytes(platform::PathFromUtf8(path));
    if (!bytes) throw InputError(path + ": the allow list cannot be read");
    long number = 0;
    for (std::size_t at = 0, end = 0; at < bytes->size(); at = end + 1) {
        end = std::min(bytes->find('\n', at), bytes->size());
        Text line = bytes->substr(at, end - at);
        ++number;
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
            line.pop_back();
        const auto start = line.find_first_not_of(" \t");
        if (start == Text::npos || line[start] == '#' || line[start] == '\'') continue;
        line = line.substr(start);
        if (line.find('.') == Text::npos || line.front() == '.' || line.back() == '.')
            throw InputError(path + "(" + std::to_string(number) +
                             "): expected Component.Procedure, got \"" + line + "\"");
        allowed.emplace(LowerAscii(line), AllowEntry{number, line});
    }
    return allowed;
}

// The kind of a procedure from its display name: "Property Get" of
// "Property Get Value".
Text KindOf(const Text& formatedName, const Text& member) {
    const Text tail = " " + member;
    if (formatedName.size() > tail.size() &&
        EqualsNoCase(std::string_view(formatedName).substr(formatedName.size() - tail.size()),
                     tail))
        return formatedName.substr(0, formatedName.size() - tail.size());
    return formatedName;
}

struct Uncovered {
    Text Component;
    Text Procedure; // the member's name
    Text Kind;      // "Sub", "Function", "Property Get"
    Text Shown;     // the display name, "Property Get Value"
    Text File;
    long Line = 0;
};

} // namespace

void RegisterCheckCommand(CLI::App& app) {
    auto options = std::make_shared<CheckOptions>();
    CLI::App* check = app.add_subcommand(
        "check", "List the procedures without error handling; exit 1 when there is any");
    check->add_option("PROJECT", options->Project, "The project (.vbp) or group (.vbg)")
        ->type_name("")
        ->required();
    check
        ->add_option("--allow", options->Allow,
                     "A file of procedures to accept, one Component.Procedure per line")
        ->check(NotEmpty, "")
        ->type_name("FILE");
    check->add_flag("--json", options->Json, "Print a JSON object instead of lines");
    AddCodePageOption(*check, options->CodePage);
    // The same options as the generation commands of the pipeline, read the
    // same way: a bad one fails the gate as a usage error.
    AddRunOptionsOption(*check, options->Options);
    check->callback([options] {
        RunCommand([&] {
            const RunOptions runOptions = ReadRunOptions(options->Project, options->Options);
            const RunOptionsScope useThem(runOptions);
            std::map<Text, AllowEntry> allowed = options->Allow.empty()
                                                     ? std::map<Text, AllowEntry>()
                                                     : ReadAllowList(options->Allow);
            // A module that cannot be read would be left out of the count,
            // and the gate pass without it: that is an error (Open's default).
            const auto session = ProjectSession::Open(options->Project, options->CodePage,
                                                      ProjectSession::Items::MustLoad,
                                                      ProjectSession::Code::WhenUsed);
            const auto project = session->Environment()->ActiveVBProject();
            const Utf8 utf8(options->CodePage);
            const ProjectErrorMode mode = ErrorModeOfProject(*project);

            // procedures counts each accessor of a property; firstKinds only
            // the first one a property has, as info and the Project
            // Information window count.
            long procedures = 0, firstKinds = 0, accepted = 0;
            std::vector<Uncovered> uncovered;
            std::set<Text> named; // every Component.Procedure of the project
            Text previous;
            // Each component read when it is listed and let go of after; only
            // what the verdict needs of its rows is kept.
            ForEachComponentsProcedures(*project, [&](vbide::VBComponent& c,
                                                      std::vector<ProcedureRow>& rows) {
                // The file line of each code line (the project as loaded
                // is the project on disk).
                const Text file = session->ShownName(session->FileOf(c));
                const std::vector<long> lines = vbide::Engine(*c.CodeModule()).FileLinesOfCode();
                session->Release(c);
                for (const ProcedureRow& r : rows) {
                    const Text key = LowerAscii(r.Component + "." + r.Member);
                    const bool firstKind = key != previous;
                    previous = key;
                    named.insert(key);
                    if (!ProcedurePolicy::Eligible(IsSupportComponent(r.Component), r)) continue;
                    ++procedures;
                    if (firstKind) ++firstKinds;
                    if (ProcedurePolicy::Covered(r)) continue;
                    if (allowed.count(key)) {
                        ++accepted;
                        continue;
                    }
                    const auto line = static_cast<std::size_t>(r.PrototypeLine);
                    uncovered.push_back({r.Component, r.Member, KindOf(r.FormatedName, r.Member),
                                         r.FormatedName, file,
                                         line < lines.size() ? lines[line] : 0});
                }
            });
            // An entry that names no procedure accepts nothing now, and would
            // silently accept a procedure of that name added later.
            std::vector<std::pair<long, Text>> stale;
            for (const auto& [key, entry] : allowed)
                if (!named.count(key)) stale.emplace_back(entry.Line, entry.Written);
            std::sort(stale.begin(), stale.end());
            for (const auto& [line, entry] : stale)
                std::cerr << Printable(options->Allow) << ':' << line
                          << ": warning: " << utf8.Shown(entry)
                          << " names no procedure of the project\n";

            if (options->Json) {
                // The keys in the order a dump gives them, the list streamed.
                std::cout << "{\n  \"accepted\": " << accepted << ",\n  \"errorMode\": "
                          << nlohmann::json(ErrorModeName(mode.Mode)).dump()
                          << ",\n  \"procedures\": " << procedures << ",\n  \"uncovered\": ";
                JsonArrayWriter list(std::cout, 1);
                for (const Uncovered& u : uncovered)
                    list.Add({{"component", utf8(u.Component)},
                              {"procedure", utf8(u.Procedure)},
                              {"kind", u.Kind},
                              {"file", u.File},
                              {"line", u.Line}});
                list.Finish();
                std::cout << "\n}\n";
            } else {
                // file:line: as compilers write it, so that editors jump there.
                for (const Uncovered& u : uncovered)
                    std::cout << Printable(u.File) << ':' << u.Line << ": "
                              << utf8.Shown(u.Component) << '.' << utf8.Shown(u.Procedure) << " ("
                              << utf8.Shown(u.Shown) << ") has no error handling\n";
            }
            // Beside the summary, out of the way of the file:line list.
            if (!options->Json) std::cerr << "check: " << ErrorModeLine(mode) << '\n';
            const long handled = procedures - accepted - static_cast<long>(uncovered.size());
            std::cerr << "check: " << handled << " of " << procedures
                      << (procedures == 1 ? " procedure has" : " procedures have")
                      << " error handling, " << accepted << " accepted by the allow list, "
                      << uncovered.size() << " without";
            if (firstKinds != procedures)
                std::cerr << " (each accessor of a property counts on its own; info, counting "
                             "a property once, finds "
                          << firstKinds << ")";
            std::cerr << ".\n";
            return uncovered.empty() ? 0 : kRunFailed;
        });
    });
}

} // namespace tnwk
