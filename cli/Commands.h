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

// insert-all, remove-all, insert-one, remove-one (GenerationCommands.cpp).
void RegisterGenerationCommands(CLI::App& app);
// info (InfoCommand.cpp).
void RegisterInfoCommand(CLI::App& app);
// options (OptionsCommand.cpp).
void RegisterOptionsCommand(CLI::App& app);
// show-err-form (SupportFormCommand.cpp).
void RegisterShowErrFormCommand(CLI::App& app);
// about and help (AboutHelpCommands.cpp).
void RegisterAboutHelpCommands(CLI::App& app);
// list (ListCommand.cpp).
void RegisterListCommand(CLI::App& app);
// check (CheckCommand.cpp).
void RegisterCheckCommand(CLI::App& app);
// log (LogCommand.cpp).
void RegisterLogCommand(CLI::App& app);

} // namespace tnwk
