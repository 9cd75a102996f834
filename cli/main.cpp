// tnwk: the terminal front end of the add-in.
#include "cli/CommandSupport.h"
#include "cli/Commands.h"

#include "shell/modMaIN.h"
#include "shell/runtime/Err.h"

#include "platform/Startup.h"

#include <CLI/CLI.hpp>

#include <exception>
#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    tnwk::platform::PrepareHeapForProjects();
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
        return code == 0 ? 0 : tnwk::kUsageError;
    } catch (const tnwk::VBError& e) {
        std::cerr << "tnwk: " << e.Description << " (error " << e.Number << ")\n";
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "tnwk: " << e.what() << '\n';
        return 1;
    }
    if (argc <= 1) std::cout << app.help();
    return tnwk::ExitStatus();
}
