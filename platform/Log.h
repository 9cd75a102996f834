// A log file that several processes add to at once and that never grows
// without bound.
#pragma once

#include "platform/Error.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

namespace tnwk::platform {

// Adds `bytes` at the end of `file` in one write that the system places at
// the end whatever other processes add meanwhile, so two runs' entries never
// interleave. A missing file is created (its folder must exist), readable by
// its owner only: a log holds the values of a program's
// variables. When the file would grow past `limit`, it is first renamed to
// "<file>.1", replacing the one before, so the log keeps at most about twice
// the limit.
[[nodiscard]] std::optional<Error> AppendToLog(const std::filesystem::path& file,
                                               std::string_view bytes, std::uint64_t limit);

} // namespace tnwk::platform
