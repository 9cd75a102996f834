#include "host/BuildRunner.h"

#include "shell/runtime/Err.h"

#include "platform/Paths.h"
#include "platform/Process.h"

namespace tnwk::host {

namespace fs = std::filesystem;

std::string ConfiguredBuildCommand(const std::optional<std::string>& configured) {
    std::string command;
    if (configured)
        command = *configured;
    else if (auto env = platform::GetEnv("TNWK_BUILD_COMMAND"))
        command = *env;
    if (command.empty())
        RaiseError(5, {},
                   "No build command is configured: set TNWK_BUILD_COMMAND to a command "
                   "that builds {project} (for example a VB6 compiler under Wine)");
    return command;
}

void RunBuild(std::string command, const fs::path& project) {
    // In the system's own form: cmd takes "/" for the start of a switch. The
    // path is literal wherever the user put {project}, quoted or not: a
    // folder's name never becomes part of the command.
    command = platform::SubstituteShellArgument(
        command, "{project}", platform::Utf8FromPath(fs::path(project).make_preferred()));
    // The build's own output goes to standard error (see RunShellCommand).
    const platform::CommandOutcome outcome = platform::RunShellCommand(command);
    switch (outcome.How) {
    case platform::CommandOutcome::NotStarted:
        RaiseError(5, {}, "The build command could not be started: " + command);
    case platform::CommandOutcome::Lost:
        RaiseError(5, {}, "The build command was lost: " + command);
    case platform::CommandOutcome::Killed:
        RaiseError(5, {}, "The build command failed (killed by a signal): " + command);
    case platform::CommandOutcome::Exited:
        if (outcome.ExitStatus != 0)
            RaiseError(5, {},
                       "The build command failed (exit status " +
                           std::to_string(outcome.ExitStatus) + "): " + command);
        break;
    }
}

} // namespace tnwk::host
