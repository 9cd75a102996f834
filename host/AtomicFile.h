// Writing a file so that it is either wholly old or wholly new: a temporary
// file in the same folder, flushed to disk, then renamed over the original.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tnwk::host {

// Replaces (or, with mustBeNew, creates without ever replacing) `file`.
// Raises VBError 75 naming the file on failure; the original stays intact.
void WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes,
                         bool mustBeNew = false);
void WriteFileAtomically(const std::string& file, std::string_view bytes, bool mustBeNew) = delete;

struct AtomicWrite {
    std::filesystem::path File;
    std::string_view Bytes;
    bool MustBeNew = false;
    // The bytes, fetched as the file is written (see platform::AtomicWrite).
    std::function<std::string()> Fetch = {};
};

// Writes several files, each as WriteFileAtomically does, with the flushes
// batched: every temporary file is written first, then each is flushed, then
// all are moved into place and each folder is flushed once. A failure before
// the moves replaces no file; `replaced` hears of each file (by index) as it
// takes its new contents.
void WriteFilesAtomically(const std::vector<AtomicWrite>& files,
                          const std::function<void(size_t)>& replaced = {});

// The file's bytes; nullopt when it cannot be read.
std::optional<std::string> ReadFileBytes(const std::filesystem::path& file);
// A UTF-8 name in a std::string goes through platform::PathFromUtf8 first.
std::optional<std::string> ReadFileBytes(const std::string& file) = delete;

} // namespace tnwk::host
