// about and help.
#include "cli/CommandSupport.h"
#include "cli/Commands.h"

#include "shell/modMaIN.h"
#include "shell/runtime/App.h"
#include "shell/runtime/Err.h"
#include "util/HomePage.h"
#include "util/modUtil.h"

#include <CLI/CLI.hpp>

#include <fstream>
#include <iostream>
#include <sstream>

namespace tnwk {

namespace {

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
    std::ifstream in(path, std::ios::binary);
    if (!in) RaiseError(53, {}, "File not found: " + path);
    std::stringstream text;
    text << in.rdbuf();
    std::cout << text.str();
    return 0;
}

} // namespace

void RegisterAboutHelpCommands(CLI::App& app) {
    app.add_subcommand("about", "About: the title, the version and the home page")->callback([] {
        RunCommand(RunAbout);
    });
    app.add_subcommand("help", "The manual of the commands and options (tnwk.HLP)")->callback([] {
        RunCommand(RunHelp);
    });
}

} // namespace tnwk
