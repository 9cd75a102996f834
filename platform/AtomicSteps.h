// The steps of an atomic batch write that each system does its own way. The
// batch itself, the order of the steps and what a failure undoes, is the same
// everywhere (platform/Files.cpp); only platform/ includes this.
#pragma once

#include "platform/Error.h"

#include <filesystem>
#include <optional>
#include <string_view>

namespace tnwk::platform::steps {

// Where the bytes of `file` go: a symbolic link is written through to the
// file it names, so that the link stays a link; the temporary file then lies
// beside the target, on its file system.
std::filesystem::path WriteTarget(const std::filesystem::path& file, bool mustBeNew);

// A new temporary file beside `target` (".NAME.tnwk-XXXXXX") holding the
// bytes, with the permissions the target has (or a new file would get). On
// failure no temporary file is left.
Result<std::filesystem::path> WriteTemporary(const std::filesystem::path& target,
                                             std::string_view bytes);

// The file's bytes on the disk.
std::optional<Error> FlushFile(const std::filesystem::path& file);

// `temp` takes the name `target`: replacing a file of that name, or with
// `mustBeNew` failing when one exists (it is never replaced).
std::optional<Error> MoveIntoPlace(const std::filesystem::path& temp,
                                   const std::filesystem::path& target, bool mustBeNew);

void Discard(const std::filesystem::path& temp);

// The folder's new names on the disk, where the move did not see to that.
void FlushFolder(const std::filesystem::path& folder);

} // namespace tnwk::platform::steps
