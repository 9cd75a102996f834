// tnwk log FILE... [--json] [--codepage NAME]: the error logs that an
// instrumented program wrote at its users' (<program>.ErrorLog.txt), read
// back and summed up: one row per place (module, procedure, line), the most
// frequent first, with its errors, count, first and last time (by the
// reports' dates) and the latest report's program, error source, values and
// call stack. Damaged reports are counted and named; a file that holds no
// report at all is named and makes the command fail.
#include "cli/CommandSupport.h"
#include "cli/Commands.h"

#include "host/AtomicFile.h"
#include "shell/runtime/Err.h"
#include "support_form/ErrorLogReader.h"

#include "platform/Paths.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <iostream>
#include <memory>

namespace tnwk {

namespace {

// Files keeps the command-line order, which is the order in which reports are read and damaged
// reports are listed.
struct LogOptions {
    std::vector<Text> Files;
    Text CodePage;
    bool Json = false;
};

// The whole file is read as bytes; an unreadable file raises error 53 naming its path, which stops
// the command before any output because every file is read before anything is printed.
Text ReadLog(const Text& path) {
    auto bytes = host::ReadFileBytes(platform::PathFromUtf8(path));
    if (!bytes) RaiseError(53, {}, path + ": the log cannot be read");
    return std::move(*bytes);
}

// Each value is written as name = value, with pairs separated by a comma and a space; an empty
// list gives empty text, which the summary never prints because it checks for emptiness first.
Text Values(const std::vector<LoggedValue>& values, const Utf8& utf8) {
    Text out;
    for (const LoggedValue& v : values) {
        if (!out.empty()) out += ", ";
        // As the log writes it: escaped, so that it stays on its line.
        out += utf8.Shown(v.Name + " = " + EscapeLogText(v.Value));
    }
    return out;
}

} // namespace

void RegisterLogCommand(CLI::App& app) {
    auto options = std::make_shared<LogOptions>();
    CLI::App* log = app.add_subcommand(
        "log", "Sum up the error logs an instrumented program wrote (<program>.ErrorLog.txt)");
    log->add_option("FILE", options->Files, "The error logs")->required();
    log->add_flag("--json", options->Json, "Print a JSON object instead of a summary");
    AddCodePageOption(*log, options->CodePage);
    log->callback([options] {
        RunCommand([&] {
            const Utf8 utf8(options->CodePage);
            std::vector<LoggedReport> reports;
            std::vector<Text> empty; // the files that hold no report
            // Reports from all the files go into one list before SummarizeErrorLog sees them, and
            // each file that yields none is remembered for the failure at the end.
            for (const Text& file : options->Files) {
                std::vector<LoggedReport> read = ReadErrorLog(ReadLog(file), file);
                if (read.empty()) empty.push_back(file);
                reports.insert(reports.end(), std::make_move_iterator(read.begin()),
                               std::make_move_iterator(read.end()));
            }
            // damaged counts the reports that have a non-empty Damage reason; they remain in
            // reports and are passed to the summary like the rest.
            const std::vector<LoggedPlace> places = SummarizeErrorLog(reports);
            long damaged = 0;
            for (const LoggedReport& r : reports)
                damaged += r.Damage.empty() ? 0 : 1;

            if (options->Json) {
                // Names and values go through utf8 like every text the log carries, while error
                // numbers and lines are written as numbers.
                auto values = [&](const std::vector<LoggedValue>& list) {
                    nlohmann::json a = nlohmann::json::array();
                    for (const LoggedValue& v : list)
                        a.push_back({{"name", utf8(v.Name)}, {"value", utf8(v.Value)}});
                    return a;
                };
                auto stack = [&](const std::vector<std::string>& entries) {
                    nlohmann::json a = nlohmann::json::array();
                    for (const std::string& e : entries)
                        a.push_back(utf8(e));
                    return a;
                };
                // reports is the count of every report read, damaged ones included.
                nlohmann::json out = {{"reports", reports.size()}, {"damaged", damaged}};
                out["places"] = nlohmann::json::array();
                for (const LoggedPlace& p : places) {
                    nlohmann::json errors = nlohmann::json::array();
                    for (const auto& [number, description] : p.Errors)
                        errors.push_back({{"number", number}, {"description", utf8(description)}});
                    out["places"].push_back({{"module", utf8(p.Module)},
                                             {"procedure", utf8(p.Procedure)},
                                             {"line", p.ProcedureLine},
                                             {"count", p.Count},
                                             {"errors", errors},
                                             {"first", utf8(p.FirstTime)},
                                             {"last", utf8(p.LastTime)},
                                             {"program", utf8(p.Last->Project)},
                                             {"source", utf8(p.Last->Source)},
                                             {"arguments", values(p.Last->Arguments)},
                                             {"variables", values(p.Last->Variables)},
                                             {"callStack", stack(p.Last->CallStack)}});
                }
                out["filesWithoutReports"] = nlohmann::json::array();
                for (const Text& file : empty)
                    out["filesWithoutReports"].push_back(file);
                out["damagedReports"] = nlohmann::json::array();
                for (const LoggedReport& r : reports)
                    if (!r.Damage.empty())
                        out["damagedReports"].push_back(
                            {{"file", r.File}, {"line", r.Line}, {"reason", r.Damage}});
                // The output is indented by two spaces; the replace handler substitutes a
                // replacement character for bytes that are not valid UTF-8 instead of throwing, so
                // a log with stray bytes still prints.
                std::cout << out.dump(2, ' ', false, nlohmann::json::error_handler_t::replace)
                          << '\n';
            } else {
                for (const LoggedPlace& p : places) {
                    // "1 report" is padded with two spaces to the width of "reports ", so the
                    // module name starts where it would after the plural for a count of the same
                    // number of digits.
                    std::cout << p.Count << (p.Count == 1 ? " report  " : " reports ")
                              << utf8.Shown(p.Module) << " [" << utf8.Shown(p.Procedure) << "]";
                    // A ProcedureLine of 0 is left out of the heading, while JSON still carries
                    // it.
                    if (p.ProcedureLine != 0) std::cout << " line " << p.ProcedureLine;
                    std::cout << '\n';
                    for (const auto& [number, description] : p.Errors)
                        std::cout << "    error " << number << ": " << utf8.Shown(description)
                                  << '\n';
                    std::cout << "    first " << utf8.Shown(p.FirstTime) << ", last "
                              << utf8.Shown(p.LastTime) << '\n';
                    std::cout << "    program " << utf8.Shown(p.Last->Project) << ", source "
                              << utf8.Shown(p.Last->Source) << '\n';
                    if (!p.Last->Arguments.empty())
                        std::cout << "    arguments: " << Values(p.Last->Arguments, utf8) << '\n';
                    if (!p.Last->Variables.empty())
                        std::cout << "    variables: " << Values(p.Last->Variables, utf8) << '\n';
                    if (!p.Last->CallStack.empty()) {
                        std::cout << "    call stack:";
                        // Entries are joined by " > "; the first entry is recognised by its
                        // address, so an equal string later in the stack still gets the arrow.
                        for (const std::string& e : p.Last->CallStack)
                            std::cout << (&e == &p.Last->CallStack.front() ? " " : " > ")
                                      << utf8.Shown(e);
                        std::cout << '\n';
                    }
                }
                // Damaged reports follow the places, each given with its file and line so it can
                // be found.
                for (const LoggedReport& r : reports)
                    if (!r.Damage.empty())
                        std::cout << Printable(r.File) << '(' << r.Line
                                  << "): damaged report: " << r.Damage << '\n';
            }
            // The counts go to standard error in both modes, so standard output holds only the
            // JSON or the summary.
            std::cerr << "log: " << reports.size() << (reports.size() == 1 ? " report" : " reports")
                      << " in " << places.size() << (places.size() == 1 ? " place" : " places")
                      << ", " << damaged << " damaged.\n";
            // A file without a single report is not an error log of this
            // add-in's, or the wrong file: say so, and fail.
            for (const Text& file : empty)
                std::cerr << Printable(file) << ": holds no error report.\n";
            // The status is 1 if any file gave no report, even when the other files were summed up
            // and printed.
            return empty.empty() ? 0 : 1;
        });
    });
}

} // namespace tnwk
