// tnwk: the terminal front end of the add-in.
#include "cli/CommandSupport.h"
#include "cli/Commands.h"

#include "shell/addin/modMaIN.h"
#include "shell/runtime/Err.h"

#include "platform/Faults.h"
#include "platform/Startup.h"
#include "support_form/frmErrMn.h"

#include <CLI/CLI.hpp>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

namespace {

// What a command printed reaches its reader only if every write succeeded: a
// diff cut short by a full disk must fail the pipeline that keeps it, not
// pass as complete. The run's status stands unless the output was lost.
int FinishOutput(int status) {
    errno = 0;
    std::cout.flush();
    const bool flushed = std::fflush(stdout) == 0;
    const int err = errno;
    if (flushed && std::cout.good() && !std::ferror(stdout)) return status;
    std::cerr << "tnwk: cannot write the output: "
              << (err != 0 ? std::strerror(err) : "a write to standard output failed") << '\n';
    return status == 0 ? tnwk::kRunFailed : status;
}

} // namespace

int main(int argc, char** argv) {
    tnwk::platform::PrepareHeapForProjects();
    tnwk::platform::faults::ArmFromEnvironment(); // only tests set it
    CLI::App app{"Tarnwick Add-In: structured error handling for Visual Basic 5 and 6 projects",
                 "tnwk"};
    app.require_subcommand(0, 1);
    tnwk::RegisterVersionCommands(app);
    tnwk::RegisterGenerationCommands(app);
    tnwk::RegisterInfoCommand(app);
    tnwk::RegisterOptionsCommand(app);
    tnwk::RegisterShowErrFormCommand(app);
    tnwk::RegisterAboutHelpCommands(app);
    tnwk::RegisterListCommand(app);
    tnwk::RegisterCheckCommand(app);
    tnwk::RegisterLogCommand(app);

    tnwk::Main(); // the add-in's start-up routine
    // The add-in's own error reports are logged in the user's state folder:
    // the add-in's folder may be a source tree or a read-only share.
    tnwk::frmErrMn::LogInStateFolder();
    tnwk::platform::UseBinaryStandardStreams();
    // CLI11 takes the arguments after the program's name, last first.
    const std::vector<std::string> utf8 = tnwk::platform::Utf8Arguments(argc, argv);
    std::vector<std::string> args(utf8.rbegin(), utf8.rend());
    if (!args.empty()) args.pop_back();
    try {
        app.parse(args);
    } catch (const CLI::ParseError& e) {
        // Help and version end the parse with code 0; anything else is a usage error.
        const int code = app.exit(e);
        return FinishOutput(code == 0 ? 0 : tnwk::kUsageError);
    } catch (const tnwk::VBError& e) {
        std::cerr << "tnwk: " << tnwk::Printable(e.Description, true) << " (error " << e.Number
                  << ")\n";
        return FinishOutput(tnwk::kRunFailed);
    } catch (const std::exception& e) {
        std::cerr << "tnwk: " << tnwk::Printable(e.what(), true) << '\n';
        return FinishOutput(tnwk::kRunFailed);
    }
    // Without a command nothing was done: the usage, and the status of a
    // command line that asks for nothing the program does.
    if (argc <= 1) {
        std::cerr << app.help();
        return FinishOutput(tnwk::kUsageError);
    }
    return FinishOutput(tnwk::ExitStatus());
}
