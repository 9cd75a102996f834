// about and help.
#include "cli/CommandSupport.h"
#include "cli/Commands.h"

#include "host/AtomicFile.h"
#include "shell/addin/modMaIN.h"
#include "shell/runtime/App.h"
#include "shell/runtime/Err.h"
#include "util/HomePage.h"
#include "util/modUtil.h"

#include "platform/Paths.h"

#include <CLI/CLI.hpp>

#include <iostream>

namespace tnwk {

namespace {

// Prints "Title Major.Minor.Revision" on one line, then the home page on the next.
int RunAbout() {
    const AppObject& app = App();
    std::cout << FormatString("%s %s.%s.%s", {app.Title, app.Major, app.Minor, app.Revision})
              << '\n'
              << kHomePage << '\n';
    return 0;
}

int RunHelp() {
    Main(); // sets App().HelpFile
    const Text path = ToPosixPath(App().HelpFile);
    const auto text = host::ReadFileBytes(platform::PathFromUtf8(path));
    // An unreadable help file raises error 53 naming the path, which RunCommand prints.
    if (!text) RaiseError(53, {}, "File not found: " + path);
    std::cout << *text;
    return 0;
}

} // namespace

// Both callbacks go through RunCommand, so an error prints as "tnwk: ..." and sets the exit
// status.
void RegisterAboutHelpCommands(CLI::App& app) {
    app.add_subcommand("about", "About: the title, the version and the home page")->callback([] {
        RunCommand(RunAbout);
    });
    app.add_subcommand("help", "The manual of the commands and options (tnwk.HLP)")->callback([] {
        RunCommand(RunHelp);
    });
}

} // namespace tnwk
