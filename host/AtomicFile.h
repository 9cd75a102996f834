// Writing a file so that it is either wholly old or wholly new: a temporary
// file in the same folder, flushed to disk, then renamed over the original;
// and a batch of files so that all are old or all new (platform/Files.h).
#pragma once

#include "platform/Files.h"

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
    // What the file held when it was read: a file that holds anything else
    // by the time it would be replaced makes the batch write nothing.
    std::optional<platform::ReadStamp> Expected = {};
    // A file with other names (hard links) is written in place, under the
    // journal, instead of being refused (see platform::AtomicWrite).
    bool InPlaceIfLinked = false;
    // The bytes are those of this file, copied a piece at a time (see
    // platform::AtomicWrite).
    std::optional<std::filesystem::path> CopyOf = {};
};

// Writes several files all at once, under a journal in `journalFolder` (see
// platform::WriteFilesAtomically): on failure no file is changed, and VBError
// 75 names the file and says so; a signal to stop that came before the files
// were replaced raises VBError 18 (nothing written). `replaced` hears of each
// file (by index) once all took their new contents.
void WriteFilesAtomically(const std::vector<AtomicWrite>& files,
                          const std::function<void(size_t)>& replaced = {},
                          const std::filesystem::path& journalFolder = {});

// The file's bytes; nullopt when it cannot be read.
std::optional<std::string> ReadFileBytes(const std::filesystem::path& file);
// A UTF-8 name in a std::string goes through platform::PathFromUtf8 first.
std::optional<std::string> ReadFileBytes(const std::string& file) = delete;

} // namespace tnwk::host
