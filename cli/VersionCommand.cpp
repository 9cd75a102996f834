/*
 * Registers a --version flag and a version subcommand that both print the application's title and
 * version on one line.
 */
#include "cli/Commands.h"

#include "shell/runtime/App.h"
#include "util/modUtil.h"

#include <CLI/CLI.hpp>

#include <iostream>

namespace tnwk {

namespace {

Text VersionLine() {
    const AppObject& app = App();
    // The parts are joined as title, space, then major.minor.revision, e.g. 1.2.3.
    return FormatString("%s %s.%s.%s", {app.Title, app.Major, app.Minor, app.Revision});
}

} // namespace

void RegisterVersionCommands(CLI::App& app) {
    app.set_version_flag("--version", VersionLine(), "Print the title and version and exit");
    CLI::App* version = app.add_subcommand("version", "Print the title and version");
    version->callback([] { std::cout << VersionLine() << '\n'; });
}

} // namespace tnwk
