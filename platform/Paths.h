// File names cross our code as UTF-8 strings; std::filesystem::path holds
// the system's own form (UTF-16 on Windows). These two functions are where a
// name crosses between them: on Windows, a path made straight from a
// std::string takes its bytes as single characters, so "Café" read from a
// project file would name a file that does not exist.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tnwk::platform {

std::filesystem::path PathFromUtf8(std::string_view utf8);
std::string Utf8FromPath(const std::filesystem::path& path);

} // namespace tnwk::platform
