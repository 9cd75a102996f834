// The commands of the `tnwk` program. Each command file defines one
// registration function that adds its subcommands (or flags) to the program;
// main.cpp calls them in the order the help lists them.
#pragma once

namespace CLI {
class App;
}

namespace tnwk {

// Exit status of a command line the program does not understand.
inline constexpr int kUsageError = 2;

// "--version" and "version": the title and version, "Tarnwick Add-In 1.0.0".
void RegisterVersionCommands(CLI::App& app);

} // namespace tnwk
