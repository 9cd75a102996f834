// Writing a file so that it is either wholly old or wholly new: a temporary
// file in the same folder, flushed to disk, then renamed over the original.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tnwk::host {

// Replaces (or, with mustBeNew, creates without ever replacing) `file`.
// Raises VBError 75 naming the file on failure; the original stays intact.
void WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes,
                         bool mustBeNew = false);

// The file's bytes; nullopt when it cannot be read.
std::optional<std::string> ReadFileBytes(const std::filesystem::path& file);

} // namespace tnwk::host
