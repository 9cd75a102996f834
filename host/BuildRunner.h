// The build of a project (MakeEXE): the command the user configured, run
// with the project file's path for {project}.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace tnwk::host {

// `configured` when given, else the environment variable TNWK_BUILD_COMMAND.
// Raises 5 when that is empty.
std::string ConfiguredBuildCommand(const std::optional<std::string>& configured);

// Runs `command` with `project` (as the system writes paths) for {project},
// quoted as the command quotes it. Raises 5 when it cannot start or fails.
void RunBuild(std::string command, const std::filesystem::path& project);

} // namespace tnwk::host
