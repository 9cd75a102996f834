// Finds the files that a project names: paths relative to the project file,
// with backslashes, in the project's code page, matched case-insensitively
// against the names on disk (which may be UTF-8 or the code page's bytes).
// A drive-letter or UNC path names a file of another machine: it is missing.
#pragma once

#include "host/CodePage.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tnwk::host {

class PathResolver {
public:
    explicit PathResolver(const CodePage& codePage) : codePage_(codePage) {}

    // A path written in a project file, relative to `base` unless absolute.
    std::optional<std::filesystem::path> Resolve(const std::filesystem::path& base,
                                                 std::string_view projectPath) const;
    // A native path that may use backslashes as separators (AddFile's argument).
    std::optional<std::filesystem::path> ResolveNative(std::string_view path) const;

    // Whether the last Resolve or ResolveNative that found nothing met a
    // symbolic link that leads round in a loop (or through too many links):
    // the file is there by name, but no file can be reached through it.
    bool LastFailureWasALoop() const { return loop_; }

    // Whether `projectPath`, read from the folder `from` as Resolve reads it
    // but by the names alone (letter case ignored, the disk not asked), names
    // `file` and never leaves the folder `within` on the way there; `from`
    // lies inside `within`. An absolute path never does.
    bool Reaches(const std::filesystem::path& from, std::string_view projectPath,
                 const std::filesystem::path& within, const std::filesystem::path& file) const;

    // True for "C:\x" and "\\server\share" forms.
    static bool IsForeignAbsolute(std::string_view path);

private:
    std::optional<std::filesystem::path> Walk(std::filesystem::path at,
                                              const std::vector<std::string>& parts,
                                              const std::vector<std::string>& rawParts) const;
    const std::vector<std::string>& Entries(const std::filesystem::path& dir) const;

    const CodePage& codePage_;
    mutable std::map<std::filesystem::path, std::vector<std::string>> listings_;
    mutable bool loop_ = false;
};

// Case folding for file names: ASCII, and other characters of UTF-8 text
// through the C library's Unicode tables.
std::string FoldFileName(std::string_view utf8);

} // namespace tnwk::host
