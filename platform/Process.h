// The running process: its environment variables and executable, and the
// programs it starts (the build command, the desktop's "open").
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tnwk::platform {

// The variable's value; nullopt when it is not set. Names and values are UTF-8.
std::optional<std::string> GetEnv(const std::string& name);
// Sets the variable for this process and the programs it starts.
void SetEnv(const std::string& name, const std::string& value);
// Removes the variable (a variable that is not set stays so).
void UnsetEnv(const std::string& name);

// The running program's file; empty when the system does not tell.
std::filesystem::path ExecutablePath();

struct CommandOutcome {
    enum State {
        NotStarted, // the shell could not be started
        Lost,       // started, but its end could not be awaited
        Exited,     // ran to its end; ExitStatus holds its status
        Killed,     // ended by a signal (or, on Windows, terminated)
    } How = NotStarted;
    int ExitStatus = 0;
};

// Runs a command line through the system shell (/bin/sh -c; cmd.exe /c on
// Windows) and waits for it. The command's standard output goes to this
// process's standard error: standard output carries what the front end
// reports (a summary, a diff) and must stay clean.
CommandOutcome RunShellCommand(const std::string& commandLine);

// The argument quoted so that RunShellCommand's shell passes it on as one
// word, whatever characters it holds.
std::string QuoteShellArgument(std::string_view argument);

// `command` with each `placeholder` replaced so that the shell reads
// `argument` in its place exactly as it stands, whether the user wrote the
// placeholder bare, inside double quotes or (on POSIX) inside single quotes:
// the quoting around it is read as the shell reads it, and the argument is
// given the form that is literal there. Nothing the argument holds ($, `,
// quotes, &, ...) can end a quoted part early or run as a command.
std::string SubstituteShellArgument(std::string_view command, std::string_view placeholder,
                                    std::string_view argument);

// Hands an address (http, https, mailto; the caller checks it) to the
// desktop's opener and returns whether that succeeded.
bool OpenWithDesktop(const std::string& address);

} // namespace tnwk::platform
