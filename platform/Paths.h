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

// Whether a path as a project file writes it (backslashes or slashes) is
// absolute on this system: "/x" on POSIX; "C:\\x" and "\\\\server\\share\\x" on
// Windows. Elsewhere such a path is foreign and names no file.
bool IsAbsolutePathHere(std::string_view path);

// A file name in lower case as the system's file names compare (each
// character of the Unicode tables; bytes that are not UTF-8 fold as ASCII),
// for finding "MODMAIN.BAS" when the project says "modMain.bas".
std::string FoldFileNameCase(std::string_view utf8);

} // namespace tnwk::platform
