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

#include "analysis/ProcedureList.h"
#include "generator/ErrorMode.h"
#include "host/AtomicFile.h"
#include "shell/modMaIN.h"
#include "shell/runtime/AsciiCase.h"
#include "shell/runtime/Err.h"

#include "platform/Paths.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <set>

namespace tnwk {

namespace {

namespace fs = std::filesystem;

struct CheckOptions {
    Text Project;
    Text CodePage;
    Text Allow;
    bool Json = false;
};

// "Component.Procedure" per line, letter case ignored as Basic ignores it;
// blank lines and lines starting with # or ' are comments.
std::set<Text> ReadAllowList(const Text& path) {
    std::set<Text> allowed;
    const auto bytes = host::ReadFileBytes(platform::PathFromUtf8(path));
    if (!bytes) RaiseError(53, {}, path + ": the allow list cannot be read");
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
            RaiseError(5, {},
                       path + "(" + std::to_string(number) +
                           "): expected Component.Procedure, got \"" + line + "\"");
        allowed.insert(LowerAscii(line));
    }
    return allowed;
}

struct Uncovered {
    Text Component;
    Text Procedure; // the member's name
    Text Kind;      // the display name, "Property Get Value"
    Text File;
    long Line = 0;
};

// A path as the user would type it from here: relative to the working folder
// when the file lies below it.
Text Shown(const Text& file) {
    std::error_code ec;
    const fs::path relative = platform::PathFromUtf8(file).lexically_relative(fs::current_path(ec));
    if (ec || relative.empty() || *relative.begin() == "..") return file;
    return relative.string();
}

} // namespace

void RegisterCheckCommand(CLI::App& app) {
    auto options = std::make_shared<CheckOptions>();
    CLI::App* check = app.add_subcommand(
        "check", "List the procedures without error handling; exit 1 when there is any");
    check->add_option("PROJECT", options->Project, "The project (.vbp) or group (.vbg)")
        ->required();
    check
        ->add_option("--allow", options->Allow,
                     "A file of procedures to accept, one Component.Procedure per line")
        ->check(NotEmpty, "FILE");
    check->add_flag("--json", options->Json, "Print a JSON object instead of lines");
    AddCodePageOption(*check, options->CodePage);
    check->callback([options] {
        RunCommand([&] {
            const std::set<Text> allowed =
                options->Allow.empty() ? std::set<Text>() : ReadAllowList(options->Allow);
            // A module that cannot be read would be left out of the count,
            // and the gate pass without it: that is an error (Open's default).
            const auto session = ProjectSession::Open(options->Project, options->CodePage);
            const auto project = session->Environment()->ActiveVBProject();
            const Utf8 utf8(options->CodePage);
            const ProjectErrorMode mode = ErrorModeOfProject(*project);

            long procedures = 0, accepted = 0;
            std::vector<Uncovered> uncovered;
            // Each component's file and the file line of each of its code
            // lines (the project as loaded is the project on disk).
            struct Where {
                Text File;
                std::vector<long> Lines;
            };
            std::map<Text, Where> files;
            const auto components = project->VBComponents();
            for (long i = 1; i <= components->Count(); ++i) {
                const auto c = components->Item(i);
                if (c->CodeModule())
                    files[c->Name()] = {Shown(session->FileOf(*c)),
                                        c->CodeModule()->FileLinesOfCode()};
            }
            for (const ProcedureRow& r : ListProcedures(*project)) {
                if (IsSupportComponent(r.Component) || !r.IsBodedProc || !r.IsExpandedProc)
                    continue;
                ++procedures;
                if (r.HasGotoHell || r.HasErrorHandler) continue;
                if (allowed.count(LowerAscii(r.Component + "." + r.Member))) {
                    ++accepted;
                    continue;
                }
                const Where& where = files[r.Component];
                const auto line = static_cast<std::size_t>(r.PrototypeLine);
                uncovered.push_back({r.Component, r.Member, r.FormatedName, where.File,
                                     line < where.Lines.size() ? where.Lines[line] : 0});
            }

            if (options->Json) {
                nlohmann::json list = nlohmann::json::array();
                for (const Uncovered& u : uncovered)
                    list.push_back({{"component", utf8(u.Component)},
                                    {"procedure", utf8(u.Procedure)},
                                    {"kind", utf8(u.Kind)},
                                    {"file", u.File},
                                    {"line", u.Line}});
                const nlohmann::json out = {{"procedures", procedures},
                                            {"accepted", accepted},
                                            {"uncovered", list},
                                            {"errorMode", ErrorModeName(mode.Mode)}};
                std::cout << out.dump(2, ' ', false, nlohmann::json::error_handler_t::replace)
                          << '\n';
            } else {
                // file:line: as compilers write it, so that editors jump there.
                for (const Uncovered& u : uncovered)
                    std::cout << Printable(u.File) << ':' << u.Line << ": "
                              << utf8.Shown(u.Component) << '.' << utf8.Shown(u.Procedure) << " ("
                              << utf8.Shown(u.Kind) << ") has no error handling\n";
            }
            // Beside the summary, out of the way of the file:line list.
            if (!options->Json) std::cerr << "check: " << ErrorModeLine(mode) << '\n';
            const long handled = procedures - accepted - static_cast<long>(uncovered.size());
            std::cerr << "check: " << handled << " of " << procedures
                      << (procedures == 1 ? " procedure has" : " procedures have")
                      << " error handling, " << accepted << " accepted by the allow list, "
                      << uncovered.size() << " without.\n";
            return uncovered.empty() ? 0 : kRunFailed;
        });
    });
}

} // namespace tnwk
